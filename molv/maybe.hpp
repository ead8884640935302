/*
 * Keeps a T inside the object itself, in a union, with a flag that says whether it has been built.
 * Constructing or assigning from a full source builds the T in place; reset(), which the
 * destructor and the assignments share, ends its life by hand. Everything rests on the flag being
 * true exactly while a T exists.
 */
#pragma once

// An optional value: the value first, then the flag telling whether it is there.

#include <new>
#include <type_traits>
#include <utility>

namespace molv {

struct nothing_t {};
inline constexpr nothing_t nothing{};

template<typename T>
struct maybe {
  maybe() {}
  maybe(nothing_t) {}
  maybe(const T& value) : storage(value), valid(true) {}
  maybe(T&& value) : storage(std::move(value)), valid(true) {}

  maybe(const maybe& source) {
    if(this == &source) return;
    if(source.valid) new(&storage.value) T(source.storage.value);
    valid = source.valid;
  }

  maybe(maybe&& source) {
    if(source.valid) new(&storage.value) T(std::move(source.storage.value));
    // The source keeps its flag: it still holds a moved-from T, which its own destructor must end.
    valid = source.valid;
  }

  ~maybe() { reset(); }

  auto operator=(const maybe& source) -> maybe& {
    if(this == &source) return *this;
    // Clears the flag before building, so a T constructor that throws leaves this empty instead of
    // marked as holding a destroyed value.
    reset();
    if(source.valid) new(&storage.value) T(source.storage.value);
    valid = source.valid;
    return *this;
  }

  auto operator=(maybe&& source) -> maybe& {
    if(this == &source) return *this;
    reset();
    if(source.valid) new(&storage.value) T(std::move(source.storage.value));
    valid = source.valid;
    return *this;
  }

  auto operator=(nothing_t) -> maybe& { reset(); return *this; }

  auto reset() -> void {
    if(valid) storage.value.~T();
    valid = false;
  }

  explicit operator bool() const { return valid; }

  // Access requires a value; the caller tests first.
  auto get() -> T& { return storage.value; }
  auto get() const -> const T& { return storage.value; }
  auto operator*() -> T& { return storage.value; }
  auto operator*() const -> const T& { return storage.value; }
  auto operator->() -> T* { return &storage.value; }
  auto operator->() const -> const T* { return &storage.value; }

private:
  // A union so that T needs no default constructor and stays unbuilt while absent.
  union Storage {
    Storage() {}
    Storage(const T& v) : value(v) {}
    Storage(T&& v) : value(std::move(v)) {}
    ~Storage() {}
    T value;
  } storage;
  bool valid = false;
};

}
