#pragma once

// molv::string: counted UTF-8 bytes, always followed by a zero.
// Up to 23 bytes live inside the object; longer text lives in a heap block
// shared by reference count until a sharer writes (copy on write).
// molv::string_view: the argument type for text, borrowing where it can.
//
// Include molv/string.hpp rather than this file: it adds the lists and numbers.

#include <cstdint>
#include <cstring>
#include <type_traits>

#include <molv/maybe.hpp>

namespace molv {

template<typename T> struct vector;
class string;
class string_view;

namespace detail {
  template<typename T> inline constexpr bool is_c_text =
    std::is_pointer_v<std::decay_t<T>> &&
    std::is_same_v<std::remove_cv_t<std::remove_pointer_t<std::decay_t<T>>>, char>;

  // Every kind of value that append and the constructors accept.
  template<typename T> concept appendable =
    std::is_same_v<T, char> || std::is_same_v<T, bool> || std::is_same_v<T, std::nullptr_t> ||
    is_c_text<T> || std::is_same_v<T, string> || std::is_same_v<T, string_view> ||
    std::is_same_v<T, vector<uint8_t>> ||
    (std::is_integral_v<T> && !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> &&
     !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>);
}

class string {
public:
  // The inline form holds this many text bytes plus the terminating zero.
  static constexpr uint32_t InlineCapacity = 23;
  // Sizes are used in signed 32-bit arithmetic by the operations.
  static constexpr uint32_t MaximumSize = 0x7fffffff;
  // The default limit of split, replace and removeSuffix: no limit.
  static constexpr int32_t Unlimited = 0x7fffffff;

  string() noexcept { std::memset(_storage.text, 0, sizeof(_storage.text)); }

  // From values: start empty, then append each argument in order.
  template<typename... P>
    requires (sizeof...(P) > 0 && (detail::appendable<std::remove_cvref_t<P>> && ...) &&
              !(sizeof...(P) == 1 && (std::is_same_v<std::remove_cvref_t<P>, string> && ...)))
  string(const P&... values) : string() { append(values...); }

  string(const string& source) noexcept;
  string(string&& source) noexcept;
  ~string() { reset(); }
  auto operator=(const string& source) noexcept -> string&;
  auto operator=(string&& source) noexcept -> string&;

  // Representation.
  auto data() const noexcept -> const char* { return isHeap() ? _storage.heap.data : _storage.text; }
  auto writableData() -> char*;
  auto size() const noexcept -> uint32_t { return _size; }
  auto capacity() const noexcept -> uint32_t { return _capacity; }
  auto operator[](uint32_t index) const noexcept -> char { return data()[index]; }
  auto begin() const noexcept -> const char* { return data(); }
  auto end() const noexcept -> const char* { return data() + _size; }
  auto resize(uint32_t size) -> string&;
  auto reset() noexcept -> string&;

  // Building (each argument converted as the constructors do).
  template<typename... P>
    requires ((detail::appendable<std::remove_cvref_t<P>> && ...))
  auto append(const P&... values) -> string& { (appendValue(values), ...); return *this; }

  // Comparing and ordering: bytes compared as unsigned values.
  friend auto operator==(const string& lhs, const string& rhs) noexcept -> bool;
  friend auto operator==(const string& lhs, const char* rhs) noexcept -> bool;
  friend auto operator==(const string& lhs, const string_view& rhs) noexcept -> bool;
  friend auto operator<(const string& lhs, const string& rhs) noexcept -> bool;
  // The same order with A-Z folded to a-z: the comparator of case-free sorting.
  static auto compareFolded(const string& lhs, const string& rhs) noexcept -> bool;

  // The whole file as text; empty when it cannot be read (molv/file.cpp).
  static auto readFile(const string_view& path) -> string;
  auto beginsWith(const string_view& text) const noexcept -> bool;
  auto endsWith(const string_view& text) const noexcept -> bool;
  // Whole-text wildcard match: "*" any run of bytes, "?" one byte.
  auto match(const char* pattern) const noexcept -> bool;

  // Searching.
  auto find(const string_view& text) const noexcept -> maybe<uint32_t>;

  // Editing; each returns the string itself.
  auto replace(const string_view& from, const string_view& to, int32_t limit = Unlimited) -> string&;
  auto replace(const char* from, const char* to, int32_t limit = Unlimited) -> string&;
  auto replaceAll(const string_view& from, const string_view& to) -> string& { return replace(from, to); }
  auto transform(const string_view& from, const string_view& to) -> string&;
  auto lowercase() -> string&;
  auto uppercase() -> string&;
  auto downcase() -> string& { return lowercase(); }
  auto upcase() -> string& { return uppercase(); }
  auto removePrefix(const string_view& text) -> string&;
  auto removeSuffix(const string_view& text, int32_t limit = Unlimited) -> string&;
  // Removes spaces, tabs, CR and LF from both ends (the right end first).
  auto strip() -> string&;
  // Fits the text to |length| bytes: positive aligns right, negative left.
  auto pad(int32_t length, char fill = ' ') -> string&;

  // Slicing and splitting.
  auto split(const string_view& separator, int32_t limit = Unlimited) const -> vector<string>;
  auto splitOnce(const string_view& separator) const -> vector<string>;

private:
  auto isHeap() const noexcept -> bool { return _capacity > InlineCapacity; }
  // The text after resize has made it private: no unsharing check.
  auto text() noexcept -> char* { return isHeap() ? _storage.heap.data : _storage.text; }
  auto unshare() -> void;
  auto release() noexcept -> void;

  // Appends without reallocating when the private text has room.
  auto appendBytes(const char* bytes, uint32_t count) -> void {
    if(!count) return;
    if(count <= _capacity - _size && (!isHeap() || *_storage.heap.counter == 1)) {
      char* t = text();
      std::memmove(t + _size, bytes, count);  // the bytes may be this text's own
      _size += count;
      t[_size] = 0;
    } else {
      appendGrowing(bytes, count);
    }
  }
  auto appendGrowing(const char* bytes, uint32_t count) -> void;
  auto appendText(const char* text) -> void;
  auto appendString(const string& other) -> void;
  auto appendView(const string_view& view) -> void;
  auto appendUnsigned(uint64_t value) -> void;
  auto appendSigned(int64_t value) -> void;

  template<typename T> auto appendValue(const T& value) -> void;

  struct Heap {
    char* data;         // first text byte of the block
    uint32_t* counter;  // reference count, at byte capacity + 1 of the block
  };
  union Storage {
    char text[24];
    Heap heap;
  } _storage;
  uint32_t _capacity = InlineCapacity;
  uint32_t _size = 0;
};

static_assert(sizeof(string) == 32);

class string_view {
public:
  string_view() noexcept : _data(""), _size(0) {}
  // Borrows the C text; it is measured on first use.
  string_view(const char* text) noexcept : _data(text), _size(-1) {}
  // Borrows the string's text; the string must outlive the view.
  string_view(const string& text) noexcept : _data(text.data()), _size((int32_t)text.size()) {}
  // Holds a share of a temporary string's text.
  string_view(string&& text);
  string_view(char character);
  // A copy always holds its own text.
  string_view(const string_view& source);
  string_view(string_view&& source) noexcept;
  auto operator=(const string_view& source) -> string_view&;
  auto operator=(string_view&& source) noexcept -> string_view&;
  ~string_view();

  auto data() const noexcept -> const char* { return _data; }
  // Measures a C text on first use; a text of 2 GiB or more is refused.
  auto size() const -> int32_t {
    if(_size < 0) _size = measure(_data);
    return _size;
  }
  auto begin() const noexcept -> const char* { return _data; }
  auto end() const -> const char* { return _data + size(); }

private:
  static auto measure(const char* text) -> int32_t;
  auto adopt(const char* data, int32_t size) -> void;

  string* _string = nullptr;
  const char* _data;
  mutable int32_t _size;
};

template<typename T>
auto string::appendValue(const T& value) -> void {
  if constexpr(std::is_same_v<T, char>) {
    appendBytes(&value, 1);
  } else if constexpr(std::is_same_v<T, bool>) {
    value ? appendBytes("true", 4) : appendBytes("false", 5);
  } else if constexpr(std::is_same_v<T, std::nullptr_t>) {
  } else if constexpr(detail::is_c_text<T>) {
    appendText(value);
  } else if constexpr(std::is_same_v<T, string>) {
    appendString(value);
  } else if constexpr(std::is_same_v<T, string_view>) {
    appendView(value);
  } else if constexpr(std::is_same_v<T, vector<uint8_t>>) {
    if(value.size()) appendBytes((const char*)value.data(), (uint32_t)value.size());
  } else if constexpr(std::is_unsigned_v<T>) {
    appendUnsigned(value);
  } else {
    appendSigned(value);
  }
}

// A new string of length bytes from offset. A negative offset counts from the
// end, a negative length means up to the end; a length past the end is cut.
auto slice(const string_view& text, int32_t offset = 0, int32_t length = -1) -> string;
auto slice(const string& text, int32_t offset = 0, int32_t length = -1) -> string;
auto slice(const char* text, int32_t offset = 0, int32_t length = -1) -> string;

// Writes the whole text to standard output with one write and flushes it.
auto print(const char* text) -> void;
auto print(const string& text) -> void;
template<typename... P>
  requires (sizeof...(P) != 1 || !((detail::is_c_text<P> || std::is_same_v<P, string>) && ...))
auto print(const P&... values) -> void {
  print(string{values...});
}

}

// The string list must be seen before any use of vector<string>.
#include <molv/string/list.hpp>
