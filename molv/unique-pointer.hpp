#pragma once

// Sole ownership of one object, with an optional deleter that replaces
// plain deletion.

#include <cstddef>
#include <utility>

#include <molv/function.hpp>

namespace molv {

template<typename T>
struct unique_pointer {
  unique_pointer() = default;
  unique_pointer(std::nullptr_t) {}
  explicit unique_pointer(T* object) : pointer(object) {}
  unique_pointer(T* object, const function<void(T*)>& deleter) : pointer(object), deleter(deleter) {}

  unique_pointer(const unique_pointer&) = delete;
  auto operator=(const unique_pointer&) -> unique_pointer& = delete;

  unique_pointer(unique_pointer&& source) noexcept : pointer(source.pointer), deleter(std::move(source.deleter)) {
    source.pointer = nullptr;
  }

  auto operator=(unique_pointer&& source) noexcept -> unique_pointer& {
    if(this == &source) return *this;
    reset();
    pointer = source.pointer;
    source.pointer = nullptr;
    deleter = std::move(source.deleter);
    return *this;
  }

  // The deleter's holder goes with the pointer.
  ~unique_pointer() { reset(); }

  // Takes a new object; the deleter stays. Assigning the held object again keeps it.
  auto operator=(T* object) -> unique_pointer& {
    if(object == pointer) return *this;
    reset();
    pointer = object;
    return *this;
  }

  auto reset() -> void {
    // Cleared before the object dies, so that nothing sees a dying object through it.
    auto object = pointer;
    pointer = nullptr;
    if(!object) return;
    if(deleter) deleter(object);
    else delete object;
  }

  explicit operator bool() const { return pointer != nullptr; }
  auto data() const -> T* { return pointer; }
  auto operator->() const -> T* { return pointer; }
  auto operator*() const -> T& { return *pointer; }

private:
  T* pointer = nullptr;
  function<void(T*)> deleter;
};

}
