/*
 * Manages the byte buffer that a serializer owns alone: the constructors allocate it, load()
 * refills it, copies duplicate it and moves hand it over. Two lengths go with it, _capacity for
 * the bytes the stream may use and _allocated for the bytes reserved; they differ once load() puts
 * a shorter state into a longer buffer.
 */
#include <molv/serializer.hpp>

namespace molv {

serializer::serializer(uint32_t capacity) : _mode(Save), _data(new uint8_t[capacity]()), _capacity(capacity), _allocated(capacity) {}

serializer::serializer(const uint8_t* source, uint32_t length) : _mode(Load), _data(new uint8_t[length]), _capacity(length), _allocated(length) {
  if(source) memcpy(_data, source, length);
  else memset(_data, 0, length);
}

auto serializer::load(const uint8_t* source, uint32_t length) -> void {
  // A 100-byte buffer loaded with 40 bytes still takes 80 later without allocating, since the test
  // is against _allocated. The null test matters for length 0 in a default or moved-from
  // serializer, which then gets one byte.
  if(length > _allocated || !_data) {
    // Allocated first so that a failed allocation leaves this serializer intact.
    auto* buffer = new uint8_t[length ? length : 1];
    delete[] _data;
    _data = buffer;
    _allocated = length ? length : 1;
  }
  if(source) memcpy(_data, source, length);
  else memset(_data, 0, length);
  _capacity = length;
  setMode(Load);
}

// Only _capacity bytes are duplicated, so the copy may reserve less than its source; position and
// refusal carry over, letting it resume mid-pass.
serializer::serializer(const serializer& source)
: _mode(source._mode), _data(source._data ? new uint8_t[source._capacity] : nullptr), _size(source._size), _capacity(source._capacity), _allocated(source._data ? source._capacity : 0), _refused(source._refused) {
  if(_data && _capacity) memcpy(_data, source._data, _capacity);
}

serializer::serializer(serializer&& source) noexcept
: _mode(source._mode), _data(source._data), _size(source._size), _capacity(source._capacity), _allocated(source._allocated), _refused(source._refused) {
  // Left in Size mode with no buffer, the source can still measure, load or be assigned to.
  source._mode = Size;
  source._data = nullptr;
  source._size = source._capacity = source._allocated = 0;
  source._refused = false;
}

serializer::~serializer() {
  delete[] _data;
}

auto serializer::operator=(const serializer& source) -> serializer& {
  if(this == &source) return *this;
  // Copy first so that a failed allocation leaves this serializer intact.
  uint8_t* copy = source._data ? new uint8_t[source._capacity] : nullptr;
  if(copy && source._capacity) memcpy(copy, source._data, source._capacity);
  delete[] _data;
  _mode = source._mode;
  _data = copy;
  _size = source._size;
  _capacity = source._capacity;
  _allocated = copy ? source._capacity : 0;
  _refused = source._refused;
  return *this;
}

auto serializer::operator=(serializer&& source) noexcept -> serializer& {
  if(this == &source) return *this;
  delete[] _data;
  _mode = source._mode;
  _data = source._data;
  _size = source._size;
  _capacity = source._capacity;
  _allocated = source._allocated;
  _refused = source._refused;
  source._mode = Size;
  source._data = nullptr;
  source._size = source._capacity = source._allocated = 0;
  source._refused = false;
  return *this;
}

}
