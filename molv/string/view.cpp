// molv::string_view: borrowed text, or a string of its own where it must hold it.

#include <molv/string/string.hpp>

#include <stdexcept>
#include <utility>

namespace molv {

// The view owns a heap string, so a temporary may die after the call. Being on the heap, that
// string stays put when the view itself is moved, and _data stays valid.
string_view::string_view(string&& text) : _string(new string(text)) {
  _data = _string->data();
  _size = (int32_t)_string->size();
}

string_view::string_view(char character) : _string(new string(character)) {
  _data = _string->data();
  _size = 1;
}

// A copy owns its text even when the source only borrows, so it outlives the source's buffer. A
// negative stored size means not yet measured.
string_view::string_view(const string_view& source) {
  // Measured for the copy only: the source keeps its stored size.
  int32_t size = source._size >= 0 ? source._size : measure(source._data);
  adopt(source._data, size);
}

string_view::string_view(string_view&& source) noexcept
: _string(source._string), _data(source._data), _size(source._size) {
  // Leaves an empty borrowed text, so that the source's destructor deletes nothing.
  source._string = nullptr;
  source._data = "";
  source._size = 0;
}

auto string_view::operator=(const string_view& source) -> string_view& {
  if(this == &source) return *this;
  // Copying comes first: a throw leaves this view as it was, and the source may point into the
  // string about to be deleted.
  string_view copy{source};
  return *this = std::move(copy);
}

auto string_view::operator=(string_view&& source) noexcept -> string_view& {
  if(this == &source) return *this;
  delete _string;
  _string = source._string;
  _data = source._data;
  _size = source._size;
  source._string = nullptr;
  source._data = "";
  source._size = 0;
  return *this;
}

string_view::~string_view() {
  delete _string;
}

auto string_view::measure(const char* text) -> int32_t {
  if(!text) return 0;
  size_t size = std::strlen(text);
  // A longer length would not fit the int32_t size.
  if(size > string::MaximumSize) throw std::length_error{"molv::string_view: text of 2 GiB or more"};
  return (int32_t)size;
}

auto string_view::adopt(const char* data, int32_t size) -> void {
  string text;
  text.resize((uint32_t)size);
  if(size) std::memcpy(text.writableData(), data, (size_t)size);
  _string = new string(std::move(text));
  // Read from the string that stays, since text ends with this call.
  _data = _string->data();
  _size = size;
}

}
