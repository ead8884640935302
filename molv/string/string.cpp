// Representation of molv::string: inline and heap forms, growth, sharing.

#include <molv/string/string.hpp>

#include <bit>
#include <cstdlib>
#include <new>
#include <stdexcept>

namespace molv {

namespace {
  // Heap capacities are one less than a power of two, so capacity + 1 (the
  // text and its zero) is a power of two and the count after it is aligned.
  auto capacityFor(uint32_t size) -> uint32_t {
    // Size 24 needs 25 bytes with its zero, rounded up to 32, so the capacity is 31. The 64-bit
    // sum keeps the addition from wrapping.
    return (uint32_t)(std::bit_ceil((uint64_t)size + 1) - 1);
  }

  auto blockBytes(uint32_t capacity) -> size_t {
    return (size_t)capacity + 1 + sizeof(uint32_t);
  }

  auto counterOf(char* block, uint32_t capacity) -> uint32_t* {
    return (uint32_t*)(block + capacity + 1);
  }

  auto allocate(uint32_t capacity) -> char* {
    auto block = (char*)std::malloc(blockBytes(capacity));
    if(!block) throw std::bad_alloc{};
    return block;
  }
}

string::string(const string& source) noexcept {
  _storage = source._storage;
  _capacity = source._capacity;
  _size = source._size;
  if(isHeap()) ++*_storage.heap.counter;
}

string::string(string&& source) noexcept {
  _storage = source._storage;
  _capacity = source._capacity;
  _size = source._size;
  // The source gives up its share by becoming an empty inline string. Its destructor then leaves
  // the block alone, and the count stays right without being touched.
  std::memset(source._storage.text, 0, 8);
  source._capacity = InlineCapacity;
  source._size = 0;
}

auto string::operator=(const string& source) noexcept -> string& {
  if(this == &source) return *this;
  // Taking the share first keeps a block common to both sides alive.
  if(source.isHeap()) ++*source._storage.heap.counter;
  release();
  _storage = source._storage;
  _capacity = source._capacity;
  _size = source._size;
  return *this;
}

auto string::operator=(string&& source) noexcept -> string& {
  // Without this test, release would drop the very text that is to be kept.
  if(this == &source) return *this;
  release();
  _storage = source._storage;
  _capacity = source._capacity;
  _size = source._size;
  std::memset(source._storage.text, 0, 8);
  source._capacity = InlineCapacity;
  source._size = 0;
  return *this;
}

auto string::writableData() -> char* {
  if(isHeap() && *_storage.heap.counter > 1) unshare();
  return text();
}

auto string::resize(uint32_t size) -> string& {
  if(size > _capacity) {
    if(size > MaximumSize) throw std::length_error{"molv::string: text of 2 GiB or more"};
    uint32_t capacity = capacityFor(size);
    if(!isHeap()) {
      char* block = allocate(capacity);
      // The text must be copied out before the heap fields are set, since both occupy the same
      // union. All 24 bytes go, so the terminating zero comes along.
      std::memcpy(block, _storage.text, sizeof(_storage.text));
      _capacity = capacity;
      _storage.heap.data = block;
      _storage.heap.counter = counterOf(block, capacity);
      *_storage.heap.counter = 1;
    } else if(*_storage.heap.counter == 1) {
      // realloc keeps the text, but the count's place depends on the capacity, so its pointer and
      // value are set anew.
      auto block = (char*)std::realloc(_storage.heap.data, blockBytes(capacity));
      if(!block) throw std::bad_alloc{};
      _capacity = capacity;
      _storage.heap.data = block;
      _storage.heap.counter = counterOf(block, capacity);
      *_storage.heap.counter = 1;
    } else {
      // Raising _capacity first makes unshare allocate the larger block; the old count is still
      // reached through its stored pointer.
      _capacity = capacity;
      unshare();
    }
  }
  // Every resize leaves the text private, also one that keeps the size.
  if(isHeap() && *_storage.heap.counter > 1) unshare();
  // Growth leaves the added bytes unset apart from the final zero; the caller must fill them.
  _size = size;
  text()[size] = 0;
  return *this;
}

auto string::unshare() -> void {
  char* block = allocate(_capacity);
  if(_size > _capacity) _size = _capacity;
  std::memcpy(block, _storage.heap.data, _size);
  block[_size] = 0;
  // Callers have seen a count above 1, so this cannot reach zero and the old block stays with its
  // other sharers.
  --*_storage.heap.counter;
  _storage.heap.data = block;
  _storage.heap.counter = counterOf(block, _capacity);
  *_storage.heap.counter = 1;
}

auto string::release() noexcept -> void {
  if(isHeap() && --*_storage.heap.counter == 0) std::free(_storage.heap.data);
  // The inline form would read the old pointer's bytes as text, so they are zeroed to leave an
  // empty string.
  std::memset(_storage.text, 0, 8);
  _capacity = InlineCapacity;
  _size = 0;
}

auto string::reset() noexcept -> string& {
  release();
  return *this;
}

}
