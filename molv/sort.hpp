#pragma once

// Stable sort: merge sort over runs of 64 elements or more, insertion sort below.
// Both take the right-hand element only when it is strictly less, so equal
// elements keep their order.

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

namespace molv {

template<typename T, typename LessThan>
auto sort(T* list, uint32_t size, const LessThan& lessThan) -> void {
  if(size <= 1) return;

  if(size < 64) {
    for(uint32_t i = 1; i < size; i++) {
      T held = std::move(list[i]);
      uint32_t j = i;
      while(j > 0 && lessThan(held, list[j - 1])) {
        list[j] = std::move(list[j - 1]);
        j--;
      }
      list[j] = std::move(held);
    }
    return;
  }

  uint32_t middle = size / 2;
  sort(list, middle, lessThan);
  sort(list + middle, size - middle, lessThan);

  auto buffer = (T*)malloc(size_t(size) * sizeof(T));
  if(!buffer) throw std::bad_alloc();
  uint32_t offset = 0, l = 0, r = middle;
  while(l < middle && r < size) {
    if(lessThan(list[r], list[l])) new(buffer + offset++) T(std::move(list[r++]));
    else new(buffer + offset++) T(std::move(list[l++]));
  }
  while(l < middle) new(buffer + offset++) T(std::move(list[l++]));
  while(r < size) new(buffer + offset++) T(std::move(list[r++]));
  for(uint32_t i = 0; i < size; i++) {
    list[i] = std::move(buffer[i]);
    buffer[i].~T();
  }
  free(buffer);
}

}
