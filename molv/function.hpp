/*
 * Stores a callable of any accepted kind behind a small virtual interface, so that code can hold
 * and call it knowing only the signature. The constructors choose the holder: member pairs a
 * method with an object pointer, lambda keeps its own copy of anything else callable. Each
 * function owns its holder alone: copying clones it through copy(), moving hands the pointer over,
 * and a null pointer is the empty state.
 */
#pragma once

// A callable held behind one heap holder: bound member functions, lambdas,
// plain functions and functions of other compatible signatures.

#include <cstddef>
#include <cstdlib>
#include <type_traits>
#include <utility>

namespace molv {

// Left undefined, so a type that is not a plain function signature fails to compile.
template<typename Signature> struct function;

template<typename T> struct is_function_object : std::false_type {};
template<typename R, typename... A> struct is_function_object<function<R(A...)>> : std::true_type {};

template<typename R, typename... A>
struct function<R(A...)> {
  struct container {
    virtual auto operator()(A... arguments) const -> R = 0;
    virtual auto copy() const -> container* = 0;
    virtual ~container() = default;
  };

  // C may be const-qualified for const member functions.
  template<typename C, typename Method>
  struct member final : container {
    member(Method method, C* object) : method(method), object(object) {}
    auto operator()(A... arguments) const -> R override { return (object->*method)(std::forward<A>(arguments)...); }
    // Copies the pointer, not the object: every copy calls the same object, which has to outlive
    // them all.
    auto copy() const -> container* override { return new member(method, object); }
    Method method;
    C* object;
  };

  template<typename L>
  struct lambda final : container {
    explicit lambda(const L& callable) : callable(callable) {}
    auto operator()(A... arguments) const -> R override {
      if constexpr(std::is_void_v<R>) callable(std::forward<A>(arguments)...);
      else return callable(std::forward<A>(arguments)...);
    }
    auto copy() const -> container* override { return new lambda(callable); }
    // Mutable because the call operator is const while the callable may change its own state, as a
    // mutable lambda does.
    mutable L callable;
  };

  function() = default;
  function(std::nullptr_t) {}

  // The object may be of a class derived from the one declaring the member.
  template<typename C, typename O> requires std::is_convertible_v<O*, C*>
  function(R (C::*method)(A...), O* object) : callback(new member<C, R (C::*)(A...)>(method, object)) {}

  template<typename C, typename O> requires std::is_convertible_v<const O*, const C*>
  function(R (C::*method)(A...) const, const O* object) : callback(new member<const C, R (C::*)(A...) const>(method, object)) {}

  template<typename L> requires(
    !std::is_same_v<std::decay_t<L>, function> && !std::is_same_v<std::decay_t<L>, std::nullptr_t> &&
    std::is_invocable_r_v<R, std::decay_t<L>&, A...>)
  function(L&& callable) {
    // An empty function pointer or empty function of another signature stays empty.
    using Callable = std::decay_t<L>;
    // Wrapping an empty callable would make operator bool true and the later call fail, so it is
    // tested before a holder is made.
    if constexpr(std::is_pointer_v<Callable> || is_function_object<Callable>::value) {
      const Callable& held = callable;
      if(!held) return;
    }
    callback = new lambda<Callable>(callable);
  }

  function(const function& source) : callback(source.callback ? source.callback->copy() : nullptr) {}
  // The source is emptied, so its destructor does not delete the holder now owned here.
  function(function&& source) noexcept : callback(source.callback) { source.callback = nullptr; }
  ~function() { delete callback; }

  auto operator=(const function& source) -> function& {
    if(this == &source) return *this;
    delete callback;
    // Nulled before copying: if copy() throws, the destructor must not delete the old holder
    // again.
    callback = nullptr;
    if(source.callback) callback = source.callback->copy();
    return *this;
  }

  auto operator=(function&& source) noexcept -> function& {
    if(this == &source) return *this;
    delete callback;
    callback = source.callback;
    source.callback = nullptr;
    return *this;
  }

  explicit operator bool() const { return callback != nullptr; }

  // Callers test before calling; an empty function answers a default value.
  auto operator()(A... arguments) const -> R {
    if(!callback) {
      // A reference result, for one, has no default value, so an empty call then aborts.
      if constexpr(std::is_void_v<R>) return;
      else if constexpr(std::is_default_constructible_v<R>) return R();
      else std::abort();
    }
    return (*callback)(std::forward<A>(arguments)...);
  }

private:
  container* callback = nullptr;
};

}
