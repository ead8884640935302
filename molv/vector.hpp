#pragma once

// Growable array with free room kept before and after its elements, so that
// both ends grow in amortised constant time. Blocks come from the C heap and
// grow to powers of two; elements are moved on reallocation and the old block
// is freed without destroying the moved-from elements.
//
// molv::vector<T> adds nothing to molv::vector_base<T>; element types that
// need list operations of their own (strings) specialise molv::vector.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

#include <molv/function.hpp>
#include <molv/maybe.hpp>
#include <molv/sort.hpp>

namespace molv {

template<typename T>
struct vector_base {
  static_assert(alignof(T) <= alignof(std::max_align_t), "heap blocks are only malloc-aligned");

  vector_base() = default;

  vector_base(std::initializer_list<T> values) {
    reserve(values.size());
    for(auto& value : values) append(value);
  }

  // A block of exactly the source's size, allocated even when that is zero.
  vector_base(const vector_base& source) { copyFrom(source); }

  vector_base(vector_base&& source) noexcept { takeFrom(source); }

  ~vector_base() { reset(); }

  auto operator=(const vector_base& source) -> vector_base& {
    if(this == &source) return *this;
    reset();
    copyFrom(source);
    return *this;
  }

  auto operator=(vector_base&& source) noexcept -> vector_base& {
    if(this == &source) return *this;
    reset();
    takeFrom(source);
    return *this;
  }

  // Element access: no bounds checks.
  auto operator[](uint64_t index) -> T& { return _pool[index]; }
  auto operator[](uint64_t index) const -> const T& { return _pool[index]; }
  auto first() -> T& { return _pool[0]; }
  auto first() const -> const T& { return _pool[0]; }
  auto last() -> T& { return _pool[_size - 1]; }
  auto last() const -> const T& { return _pool[_size - 1]; }
  auto data() -> T* { return _pool; }
  auto data() const -> const T* { return _pool; }
  auto begin() -> T* { return _pool; }
  auto end() -> T* { return _pool + _size; }
  auto begin() const -> const T* { return _pool; }
  auto end() const -> const T* { return _pool + _size; }

  auto size() const -> uint64_t { return _size; }
  auto empty() const -> bool { return _size == 0; }
  explicit operator bool() const { return _size != 0; }
  // Elements that fit toward the right without a reallocation.
  auto capacity() const -> uint64_t { return _size + _right; }
  auto freeLeft() const -> uint64_t { return _left; }
  auto freeRight() const -> uint64_t { return _right; }

  auto reset() -> void {
    if(!_pool) return;
    destroy(_pool, _size);
    free(_pool - _left);
    _pool = nullptr;
    _size = _left = _right = 0;
  }

  // Room toward the right; the left room keeps its length.
  auto reserve(uint64_t capacity) -> void {
    if(_size + _right >= capacity) return;
    uint64_t slots = grow(capacity);
    T* block = allocate(_left + slots);
    relocate(block + _left, _pool, _size);
    release();
    _pool = block + _left;
    _right = slots - _size;
  }

  // Room toward the left; the right room keeps its length.
  auto reserveLeft(uint64_t capacity) -> void {
    if(_size + _left >= capacity) return;
    uint64_t slots = grow(capacity);
    T* block = allocate(slots + _right);
    relocate(block + (slots - _size), _pool, _size);
    release();
    _pool = block + (slots - _size);
    _left = slots - _size;
  }

  auto append(const T& value) -> void {
    // A value inside this vector would be freed by the reallocation.
    if(!_right && holds(value)) return append(T(value));
    reserve(_size + 1);
    new(_pool + _size) T(value);
    _right--;
    _size++;
  }

  auto append(T&& value) -> void {
    if(!_right && holds(value)) return append(T(std::move(value)));
    reserve(_size + 1);
    new(_pool + _size) T(std::move(value));
    _right--;
    _size++;
  }

  auto append(const vector_base& source) -> void {
    uint64_t count = source._size;
    reserve(_size + count);
    // Read through source._pool after the reserve: the source may be this vector.
    if constexpr(std::is_trivially_copyable_v<T>) {
      if(count) memcpy((void*)(_pool + _size), (const void*)source._pool, size_t(count) * sizeof(T));
      _right -= count;
      _size += count;
      return;
    }
    for(uint64_t i = 0; i < count; i++) {
      new(_pool + _size) T(source._pool[i]);
      _right--;
      _size++;
    }
  }

  auto prepend(const T& value) -> void {
    if(!_left && holds(value)) return prepend(T(value));
    reserveLeft(_size + 1);
    new(_pool - 1) T(value);
    _pool--;
    _left--;
    _size++;
  }

  auto prepend(T&& value) -> void {
    if(!_left && holds(value)) return prepend(T(std::move(value)));
    reserveLeft(_size + 1);
    new(_pool - 1) T(std::move(value));
    _pool--;
    _left--;
    _size++;
  }

  // Growing fills with default values; cutting builds none.
  auto resize(uint64_t size) -> void {
    if(size <= _size) return shrink(size);
    resize(size, T());
  }

  auto resize(uint64_t size, const T& value) -> void {
    if(size < _size) return shrink(size);
    if(size == _size) return;
    if(_size + _right < size && holds(value)) return resize(size, T(value));
    if constexpr(std::is_trivially_copyable_v<T>) {
      // Growing with zero bytes into a new block takes the block already
      // cleared: the system's fresh pages are zero, so a patch that grows an
      // image to megabytes touches only the pages it writes.
      if(_size + _right < size && zeroBytes(value)) {
        reserveCleared(size);
        _right -= size - _size;
        _size = size;
        return;
      }
    }
    reserve(size);
    if constexpr(std::is_trivially_copyable_v<T>) {
      // One fill instead of a slot at a time: images grow by megabytes here.
      std::uninitialized_fill(_pool + _size, _pool + size, value);
      _right -= size - _size;
      _size = size;
      return;
    }
    while(_size < size) {
      new(_pool + _size) T(value);
      _right--;
      _size++;
    }
  }

  // Removing from the left moves no element: the vacated slots become left room.
  auto removeLeft(uint64_t length = 1) -> void {
    uint64_t count = length < _size ? length : _size;
    destroy(_pool, count);
    _pool += count;
    _left += count;
    _size -= count;
  }

  auto removeRight(uint64_t length = 1) -> void {
    shrink(_size - (length < _size ? length : _size));
  }

  // Removes length elements at offset. A range outside the vector is clipped to it.
  // An inner removal shifts the tail down; the vacated slots leave all counts
  // until the next reallocation or reset.
  auto remove(uint64_t offset, uint64_t length = 1) -> void {
    if(offset >= _size) return;
    if(length > _size - offset) length = _size - offset;
    if(offset == 0) return removeLeft(length);
    if(offset == _size - 1) return removeRight(length);
    for(uint64_t i = offset; i < _size; i++) {
      if(i + length < _size) {
        if(length) _pool[i] = std::move(_pool[i + length]);
      } else {
        _pool[i].~T();
      }
    }
    _size -= length;
  }

  // Taking from an empty vector gives a default value.
  auto takeLeft() -> T {
    if(!_size) return T();
    T value = std::move(_pool[0]);
    removeLeft(1);
    return value;
  }

  auto takeRight() -> T {
    if(!_size) return T();
    T value = std::move(_pool[_size - 1]);
    shrink(_size - 1);
    return value;
  }

  auto find(const T& value) const -> maybe<uint64_t> {
    for(uint64_t i = 0; i < _size; i++) {
      if(_pool[i] == value) return i;
    }
    return nothing;
  }

  template<typename Predicate> requires std::is_invocable_r_v<bool, const Predicate&, const T&>
  auto find(const Predicate& predicate) const -> maybe<uint64_t> {
    for(uint64_t i = 0; i < _size; i++) {
      if(predicate(_pool[i])) return i;
    }
    return nothing;
  }

  auto sort(const function<bool(const T&, const T&)>& lessThan = [](const T& lhs, const T& rhs) { return lhs < rhs; }) -> void {
    molv::sort(_pool, uint32_t(_size), lessThan);
  }

protected:
  // A block holds at most 2^32 - 1 slots; larger requests fail like an exhausted heap.
  static constexpr uint64_t maximumSlots = 0xffff'ffffull;

  static auto grow(uint64_t capacity) -> uint64_t {
    if(capacity > maximumSlots) throw std::bad_alloc();
    if((capacity & (capacity - 1)) == 0) return capacity;
    uint64_t slots = 1;
    while(slots < capacity) slots <<= 1;
    return slots;
  }

  static auto allocate(uint64_t slots) -> T* {
    if(slots > maximumSlots) throw std::bad_alloc();
    size_t bytes = size_t(slots) * sizeof(T);
    void* block = malloc(bytes ? bytes : 1);
    if(!block) throw std::bad_alloc();
    return (T*)block;
  }

  // Like reserve, with every slot past the elements cleared to zero bytes.
  auto reserveCleared(uint64_t capacity) -> void {
    uint64_t slots = grow(capacity);
    if(_left + slots > maximumSlots) throw std::bad_alloc();
    uint64_t total = _left + slots;
    void* block = calloc(size_t(total ? total : 1), sizeof(T));
    if(!block) throw std::bad_alloc();
    relocate((T*)block + _left, _pool, _size);
    release();
    _pool = (T*)block + _left;
    _right = slots - _size;
  }

  static auto zeroBytes(const T& value) -> bool {
    auto bytes = (const unsigned char*)&value;
    for(size_t i = 0; i < sizeof(T); i++) {
      if(bytes[i]) return false;
    }
    return true;
  }

  static auto relocate(T* target, T* source, uint64_t count) -> void {
    if constexpr(std::is_trivially_copyable_v<T>) {
      if(count) memcpy((void*)target, (const void*)source, size_t(count) * sizeof(T));
    } else {
      for(uint64_t i = 0; i < count; i++) new(target + i) T(std::move(source[i]));
    }
  }

  // Frees the block after its elements were moved out.
  auto release() -> void {
    if(_pool) free(_pool - _left);
  }

  auto holds(const T& value) const -> bool {
    auto address = uintptr_t(&value);
    return _pool && address >= uintptr_t(_pool) && address < uintptr_t(_pool + _size);
  }

  // Trivial elements need no walk over them.
  static auto destroy(T* first, uint64_t count) -> void {
    if constexpr(!std::is_trivially_destructible_v<T>) {
      for(uint64_t i = 0; i < count; i++) first[i].~T();
    }
  }

  auto shrink(uint64_t size) -> void {
    destroy(_pool + size, _size - size);
    _right += _size - size;
    _size = size;
  }

  auto copyFrom(const vector_base& source) -> void {
    _pool = allocate(source._size);
    if constexpr(std::is_trivially_copyable_v<T>) {
      if(source._size) memcpy((void*)_pool, (const void*)source._pool, size_t(source._size) * sizeof(T));
      _size = source._size;
      return;
    }
    for(uint64_t i = 0; i < source._size; i++) {
      new(_pool + i) T(source._pool[i]);
      _size++;
    }
  }

  auto takeFrom(vector_base& source) -> void {
    _pool = source._pool;
    _size = source._size;
    _left = source._left;
    _right = source._right;
    source._pool = nullptr;
    source._size = source._left = source._right = 0;
  }

  T* _pool = nullptr;
  uint64_t _size = 0;
  uint64_t _left = 0;
  uint64_t _right = 0;
};

template<typename T>
struct vector : vector_base<T> {
  using vector_base<T>::vector_base;
};

}
