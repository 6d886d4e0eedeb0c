// Engine callbacks as member functions. `cef::Bind<&Owner::Method>(slot)`
// fills a slot of one of the engine's function tables (implemented by an
// Interface member of Owner) with a C function that finds the owner behind
// `self` and calls the method with C++ arguments:
//   - an engine object (a struct beginning with cef_base_t) comes as
//     cef::Ref<T>, its reference adopted whether the method uses it or not;
//   - a `const cef_string_t*` comes as cef::String (null gives "");
//   - anything else (numbers, out-parameters, records) as the engine gave it.
// `cef::BindShare<&Owner::table_>(slot)` fills a getter slot with one that
// hands out that table with a new reference.
#pragma once

#include <type_traits>
#include <utility>

#include "client/browser/cef/ref_counted.h"
#include "client/browser/cef/string.h"

namespace cef {
namespace detail {

template <typename T, typename = void>
struct IsCounted : std::false_type {};
template <typename T>
struct IsCounted<T, std::enable_if_t<std::is_same_v<decltype(T::base), cef_base_t>>>
    : std::true_type {};

// What a method receives for an engine argument of type A.
template <typename A>
decltype(auto) Receive(A a) {
  using Pointee = std::remove_pointer_t<A>;
  if constexpr (std::is_pointer_v<A> && std::is_class_v<Pointee>) {
    static_assert(sizeof(Pointee) > 0, "an argument's structure must be declared whole");
  }
  if constexpr (std::is_pointer_v<A> && IsCounted<Pointee>::value && !std::is_const_v<Pointee>) {
    return Ref<Pointee>::Adopt(a);
  } else if constexpr (std::is_same_v<A, const cef_string_t*>) {
    return String(View(a));
  } else {
    return a;
  }
}

template <typename Method>
struct OwnerOfMethod;
template <typename C, typename R, typename... P>
struct OwnerOfMethod<R (C::*)(P...)> {
  using type = C;
};
template <typename C, typename R, typename... P>
struct OwnerOfMethod<R (C::*)(P...) const> {
  using type = C;
};

template <typename Member>
struct OwnerOfMember;
template <typename C, typename Struct>
struct OwnerOfMember<Interface<Struct> C::*> {
  using type = C;
  using table = Struct;
};

template <auto Method, typename Slot>
struct Thunk;
template <auto Method, typename R, typename Struct, typename... A>
struct Thunk<Method, R(CEF_CALLBACK*)(Struct*, A...)> {
  using Owner = typename OwnerOfMethod<decltype(Method)>::type;
  static R CEF_CALLBACK Call(Struct* self, A... a) {
    Owner* owner = Interface<Struct>::template OwnerOf<Owner>(self);
    if constexpr (std::is_void_v<R>) {
      (owner->*Method)(Receive<A>(a)...);
    } else {
      return static_cast<R>((owner->*Method)(Receive<A>(a)...));
    }
  }
};

template <auto Member, typename Slot>
struct ShareThunk;
template <auto Member, typename Result, typename Struct>
struct ShareThunk<Member, Result*(CEF_CALLBACK*)(Struct*)> {
  using Owner = typename OwnerOfMember<decltype(Member)>::type;
  static Result* CEF_CALLBACK Call(Struct* self) {
    return (Interface<Struct>::template OwnerOf<Owner>(self)->*Member).Share();
  }
};

}  // namespace detail

template <auto Method, typename Slot>
void Bind(Slot& slot) {
  slot = &detail::Thunk<Method, Slot>::Call;
}

template <auto Member, typename Slot>
void BindShare(Slot& slot) {
  slot = &detail::ShareThunk<Member, Slot>::Call;
}

}  // namespace cef
