#pragma once

// Reference-counted handles. All handles to one object share one control
// record holding the object, an optional deleter and the strong and weak
// counts (plain integers: one thread at a time). The object lives while a
// strong handle does, the record while any handle does.
//
// Handles convert from derived to base types by sharing the record, which
// keeps the object's address as it was made: the base must sit at the start
// of the object (single inheritance). Without a deleter the object is deleted
// as the type of the handle that releases it last.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

#include <molv/function.hpp>
#include <molv/unique-pointer.hpp>

namespace molv {

struct shared_pointer_control {
  void* pointer = nullptr;  // null once the object is gone
  function<void(void*)> deleter;
  uint32_t strong = 0;
  uint32_t weak = 0;
};

template<typename T> struct shared_pointer_weak;

template<typename T>
struct shared_pointer {
  shared_pointer() = default;
  shared_pointer(std::nullptr_t) {}

  explicit shared_pointer(T* object) {
    if(object) manager = new shared_pointer_control{object, {}, 1, 0};
  }

  // The deleter decides how the object dies, whatever the releasing handle's type.
  // A null object gives an empty handle and the deleter is never called.
  shared_pointer(T* object, const function<void(T*)>& deleter) {
    if(!object) return;
    manager = new shared_pointer_control{object, {}, 1, 0};
    if(deleter) manager->deleter = [deleter](void* pointer) { deleter((T*)pointer); };
  }

  shared_pointer(const shared_pointer& source) { share(source.manager); }
  template<typename U> requires std::is_convertible_v<U*, T*>
  shared_pointer(const shared_pointer<U>& source) { share(source.manager); }

  shared_pointer(shared_pointer&& source) noexcept : manager(source.manager) { source.manager = nullptr; }
  template<typename U> requires std::is_convertible_v<U*, T*>
  shared_pointer(shared_pointer<U>&& source) noexcept : manager(source.manager) { source.manager = nullptr; }

  // Empty when the object is already gone.
  explicit shared_pointer(const shared_pointer_weak<T>& source) { share(source.manager); }

  ~shared_pointer() { reset(); }

  auto operator=(const shared_pointer& source) -> shared_pointer& { return assign(source.manager); }
  template<typename U> requires std::is_convertible_v<U*, T*>
  auto operator=(const shared_pointer<U>& source) -> shared_pointer& { return assign(source.manager); }

  auto operator=(shared_pointer&& source) noexcept -> shared_pointer& { return take(source.manager); }
  template<typename U> requires std::is_convertible_v<U*, T*>
  auto operator=(shared_pointer<U>&& source) noexcept -> shared_pointer& { return take(source.manager); }

  auto operator=(std::nullptr_t) -> shared_pointer& { reset(); return *this; }

  // Releases this handle's reference. The object dies while strong still
  // reads 1, so weak handles released by its destructor cannot free the record.
  auto reset() -> void {
    // Detached first: the handle may live inside the object it releases.
    auto record = manager;
    manager = nullptr;
    if(!record || !record->strong) return;
    if(record->strong == 1) {
      if(record->deleter) record->deleter(record->pointer);
      else if(record->pointer) delete (T*)record->pointer;
      record->pointer = nullptr;
    }
    record->strong--;
    if(!record->strong && !record->weak) delete record;
  }

  explicit operator bool() const { return manager && manager->strong; }

  // The handle must be set; an unset one gives null.
  auto data() const -> T* { return manager && manager->strong ? (T*)manager->pointer : nullptr; }
  auto operator->() const -> T* { return data(); }
  auto operator*() const -> T& { return *data(); }

  // Strong handles to the object (0 when unset).
  auto references() const -> uint32_t { return manager ? manager->strong : 0; }
  auto control() const -> const shared_pointer_control* { return manager; }

  template<typename U>
  auto operator==(const shared_pointer<U>& other) const -> bool { return data() == other.data(); }

private:
  auto share(shared_pointer_control* record) -> void {
    if(record && record->strong) {
      record->strong++;
      manager = record;
    }
  }

  auto assign(shared_pointer_control* record) -> shared_pointer& {
    if(record == manager && (!record || record->strong)) return *this;
    // Counted before the release, which might destroy the source's owner.
    if(record && record->strong) record->strong++;
    else record = nullptr;
    reset();
    manager = record;
    return *this;
  }

  auto take(shared_pointer_control*& record) -> shared_pointer& {
    if(&record == &manager) return *this;
    auto taken = record;
    record = nullptr;
    reset();
    manager = taken;
    return *this;
  }

  shared_pointer_control* manager = nullptr;

  template<typename> friend struct shared_pointer;
  template<typename> friend struct shared_pointer_weak;
};

template<typename T>
struct shared_pointer_weak {
  shared_pointer_weak() = default;
  shared_pointer_weak(const shared_pointer_weak& source) { share(source.manager); }
  shared_pointer_weak(shared_pointer_weak&& source) noexcept : manager(source.manager) { source.manager = nullptr; }

  template<typename U> requires std::is_convertible_v<U*, T*>
  shared_pointer_weak(const shared_pointer<U>& source) { share(source.manager); }

  ~shared_pointer_weak() { reset(); }

  auto operator=(const shared_pointer_weak& source) -> shared_pointer_weak& { return assign(source.manager); }
  auto operator=(shared_pointer_weak&& source) noexcept -> shared_pointer_weak& {
    if(this == &source) return *this;
    auto taken = source.manager;
    source.manager = nullptr;
    reset();
    manager = taken;
    return *this;
  }

  // Keeps the record whether or not the object still lives.
  template<typename U> requires std::is_convertible_v<U*, T*>
  auto operator=(const shared_pointer<U>& source) -> shared_pointer_weak& { return assign(source.manager); }

  auto reset() -> void {
    auto record = manager;
    manager = nullptr;
    if(!record) return;
    record->weak--;
    if(!record->weak && !record->strong) delete record;
  }

  // A strong handle to the object, empty when it is gone.
  auto acquire() const -> shared_pointer<T> { return shared_pointer<T>(*this); }
  explicit operator bool() const { return manager && manager->strong; }
  auto control() const -> const shared_pointer_control* { return manager; }

private:
  auto share(shared_pointer_control* record) -> void {
    if(record) {
      record->weak++;
      manager = record;
    }
  }

  auto assign(shared_pointer_control* record) -> shared_pointer_weak& {
    if(record == manager) return *this;
    if(record) record->weak++;
    reset();
    manager = record;
    return *this;
  }

  shared_pointer_control* manager = nullptr;

  template<typename> friend struct shared_pointer;
};

}
