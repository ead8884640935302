#pragma once

// One value of any copyable type behind one heap placeholder.

#include <cstdlib>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace molv {

struct any {
  struct placeholder {
    virtual ~placeholder() = default;
    virtual auto type() const -> const std::type_info& = 0;
    virtual auto copy() const -> placeholder* = 0;
  };

  template<typename T>
  struct holder final : placeholder {
    explicit holder(const T& value) : value(value) {}
    explicit holder(T&& value) : value(std::move(value)) {}
    auto type() const -> const std::type_info& override { return typeid(T); }
    auto copy() const -> placeholder* override { return new holder(value); }
    T value;
  };

  any() = default;

  template<typename T> requires(!std::is_same_v<std::decay_t<T>, any>)
  any(T&& value) : container(new holder<std::decay_t<T>>(std::forward<T>(value))) {}

  any(const any& source) : container(source.container ? source.container->copy() : nullptr) {}
  any(any&& source) noexcept : container(source.container) { source.container = nullptr; }
  ~any() { delete container; }

  // The clone is taken before the old value goes, so self-assignment keeps it.
  auto operator=(const any& source) -> any& {
    auto clone = source.container ? source.container->copy() : nullptr;
    delete container;
    container = clone;
    return *this;
  }

  auto operator=(any&& source) noexcept -> any& {
    if(this == &source) return *this;
    delete container;
    container = source.container;
    source.container = nullptr;
    return *this;
  }

  template<typename T> requires(!std::is_same_v<std::decay_t<T>, any>)
  auto operator=(T&& value) -> any& {
    auto replacement = new holder<std::decay_t<T>>(std::forward<T>(value));
    delete container;
    container = replacement;
    return *this;
  }

  auto reset() -> void {
    delete container;
    container = nullptr;
  }

  auto type() const -> const std::type_info& { return container ? container->type() : typeid(void); }

  template<typename T> auto is() const -> bool { return type() == typeid(T); }

  // Callers test is<T>() first. Asked for a type it does not hold, it answers
  // a default value rather than reinterpret the placeholder.
  template<typename T> auto get() -> T& {
    if(!is<T>()) return fallback<T>();
    return static_cast<holder<T>*>(container)->value;
  }

  template<typename T> auto get() const -> const T& {
    if(!is<T>()) return fallback<T>();
    return static_cast<const holder<T>*>(container)->value;
  }

private:
  template<typename T> static auto fallback() -> T& {
    if constexpr(std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>) {
      static T value{};
      value = T{};
      return value;
    } else {
      std::abort();
    }
  }

  placeholder* container = nullptr;
};

}
