#pragma once

// A read-only view of a run of elements: a pointer and a 64-bit count.

#include <cstdint>

#include <molv/vector.hpp>

namespace molv {

template<typename T>
struct array_view {
  array_view() = default;
  array_view(const T* data, uint64_t size) : _data(data), _size(size) {}
  array_view(const vector<T>& source) : _data(source.data()), _size(source.size()) {}

  auto data() const -> const T* { return _data; }
  auto size() const -> uint64_t { return _size; }
  auto empty() const -> bool { return _size == 0; }
  auto operator[](uint64_t index) const -> const T& { return _data[index]; }
  auto begin() const -> const T* { return _data; }
  auto end() const -> const T* { return _data + _size; }

private:
  const T* _data = nullptr;
  uint64_t _size = 0;
};

}
