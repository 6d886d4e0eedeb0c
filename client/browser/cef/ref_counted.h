// Reference counting in the engine's way, for the engine's objects and ours.
//
// The engine's rules: a function that returns an object gives the caller a
// reference to release; an object passed into one of our callbacks carries a
// reference we release when done; an object we pass to the engine as an
// argument must carry a reference the engine takes over (calls on an object
// itself, `obj->fn(obj, ...)`, change nothing).
#pragma once

#include <atomic>
#include <cstddef>
#include <type_traits>
#include <utility>

#include "client/browser/cef/capi.h"

namespace cef {

// Every slot of a released table of ours points here, so that a late call
// through it fails in one known place instead of wherever freed memory leads.
[[noreturn]] inline void CEF_CALLBACK CalledAfterRelease() { __builtin_trap(); }

// One count for an object of ours that implements one or more of the
// engine's function tables (see Interface). Starts at 0: the first Ref takes
// it to 1. Deleted on whichever thread drops the last reference.
class RefCountedObject {
 public:
  RefCountedObject() = default;
  RefCountedObject(const RefCountedObject&) = delete;
  RefCountedObject& operator=(const RefCountedObject&) = delete;

  void AddRef() const { count_.fetch_add(1, std::memory_order_relaxed); }
  // True when this was the last reference (the object is gone then).
  bool Release() const {
    if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1) {
      delete this;
      return true;
    }
    return false;
  }
  bool HasOneRef() const { return count_.load(std::memory_order_acquire) == 1; }

 protected:
  virtual ~RefCountedObject() = default;

 private:
  mutable std::atomic<int> count_{0};
};

// One of the engine's function tables (Struct, which begins with cef_base_t)
// implemented by an owner object: the table comes first, so the engine's
// `self` pointer leads back to the owner, whose count all tables share.
template <typename Struct>
class Interface {
 public:
  explicit Interface(RefCountedObject* owner) : owner_(owner) {
    static_assert(std::is_standard_layout_v<Interface>, "the table must come first");
    table_.base.size = sizeof(Struct);
    table_.base.add_ref = &AddRefThunk;
    table_.base.release = &ReleaseThunk;
    table_.base.has_one_ref = &HasOneRefThunk;
  }
  // Volatile: stores into an object that is about to die are otherwise dropped.
  ~Interface() {
    auto* slots = reinterpret_cast<void* volatile*>(&table_);
    for (size_t i = 1; i < sizeof(Struct) / sizeof(void*); ++i) {
      slots[i] = reinterpret_cast<void*>(&CalledAfterRelease);
    }
  }
  Interface(const Interface&) = delete;
  Interface& operator=(const Interface&) = delete;

  // The table to fill with callbacks (slots left null keep the engine's default).
  Struct* Table() { return &table_; }
  // The table with one new reference, for handing to the engine.
  Struct* Share() {
    owner_->AddRef();
    return &table_;
  }

  // The owner behind a `self` pointer the engine passed to a callback.
  template <typename Owner>
  static Owner* OwnerOf(Struct* self) {
    return static_cast<Owner*>(FromBase(reinterpret_cast<cef_base_t*>(self))->owner_);
  }

 private:
  static Interface* FromBase(cef_base_t* base) { return reinterpret_cast<Interface*>(base); }
  static void CEF_CALLBACK AddRefThunk(cef_base_t* self) { FromBase(self)->owner_->AddRef(); }
  static int CEF_CALLBACK ReleaseThunk(cef_base_t* self) {
    return FromBase(self)->owner_->Release() ? 1 : 0;
  }
  static int CEF_CALLBACK HasOneRefThunk(cef_base_t* self) {
    return FromBase(self)->owner_->HasOneRef() ? 1 : 0;
  }

  Struct table_{};
  RefCountedObject* owner_;
};

namespace detail {
template <typename T>
void AddRefOf(T* p) {
  if constexpr (std::is_base_of_v<RefCountedObject, T>) {
    p->AddRef();
  } else {
    cef_base_t* base = reinterpret_cast<cef_base_t*>(p);
    base->add_ref(base);
  }
}
template <typename T>
void ReleaseOf(T* p) {
  if constexpr (std::is_base_of_v<RefCountedObject, T>) {
    p->Release();
  } else {
    cef_base_t* base = reinterpret_cast<cef_base_t*>(p);
    base->release(base);
  }
}
}  // namespace detail

// Holds one reference to an engine object (a C struct beginning with
// cef_base_t) or to an object of ours (derived from RefCountedObject).
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: null converts implicitly
  Ref(const Ref& other) : p_(other.p_) {
    if (p_) detail::AddRefOf(p_);
  }
  Ref(Ref&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  Ref& operator=(Ref other) noexcept {
    std::swap(p_, other.p_);
    return *this;
  }
  ~Ref() { reset(); }

  // Takes over a reference the caller owns: a return value of the engine or
  // an argument of one of our callbacks.
  static Ref Adopt(T* p) {
    Ref r;
    r.p_ = p;
    return r;
  }
  // Adds a reference of its own to a pointer someone else keeps owning.
  static Ref Retain(T* p) {
    Ref r;
    r.p_ = p;
    if (p) detail::AddRefOf(p);
    return r;
  }

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }

  // The pointer with a new reference, for an argument the engine takes over.
  T* Share() const {
    if (p_) detail::AddRefOf(p_);
    return p_;
  }
  // Gives the held reference away (to the engine or a return value).
  T* Detach() { return std::exchange(p_, nullptr); }
  void reset() {
    if (T* p = std::exchange(p_, nullptr)) detail::ReleaseOf(p);
  }

 private:
  T* p_ = nullptr;
};

template <typename T, typename U>
bool operator==(const Ref<T>& a, const Ref<U>& b) {
  return a.get() == b.get();
}
template <typename T, typename U>
bool operator!=(const Ref<T>& a, const Ref<U>& b) {
  return a.get() != b.get();
}

// Creates an object of ours and holds the first reference to it.
template <typename T, typename... Args>
Ref<T> New(Args&&... args) {
  return Ref<T>::Retain(new T(std::forward<Args>(args)...));
}

}  // namespace cef
