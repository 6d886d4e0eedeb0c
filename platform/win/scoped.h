// Owners of the Win32, COM and GDI+ resources of every program: what is
// acquired is released exactly once, on every way out, in reverse order.
#pragma once

// clang-format off
#include <windows.h>
#include <objbase.h>
#include <objidl.h>
#include <ole2.h>
#include <oleauto.h>
#include <gdiplus.h>
#include <wininet.h>
// clang-format on

namespace platform {

// One owned value of a kind; Traits says which value means "none", which
// values are owned and how one is released. Any value that is not owned is
// kept as the kind's "none", so get() never hands out a second failure value.
template <typename Traits>
class Scoped {
 public:
  using Value = typename Traits::Value;

  Scoped() = default;
  explicit Scoped(Value value) : value_(Traits::IsValid(value) ? value : Traits::None()) {}
  ~Scoped() { Reset(); }
  Scoped(Scoped&& other) noexcept : value_(other.Detach()) {}
  Scoped& operator=(Scoped&& other) noexcept {
    if (this != &other) Reset(other.Detach());
    return *this;
  }
  Scoped(const Scoped&) = delete;
  Scoped& operator=(const Scoped&) = delete;

  Value get() const { return value_; }
  explicit operator bool() const { return Traits::IsValid(value_); }

  // Releases what is held (unless it is `value` itself) and takes `value`.
  void Reset(Value value = Traits::None()) {
    Value old = value_;
    value_ = Traits::IsValid(value) ? value : Traits::None();
    if (Traits::IsValid(old) && old != value_) Traits::Close(old);
  }
  // Gives the value up without releasing it.
  Value Detach() {
    Value value = value_;
    value_ = Traits::None();
    return value;
  }
  // For a function that returns the value through a pointer.
  Value* receive() {
    Reset();
    return &value_;
  }

 private:
  Value value_ = Traits::None();
};

// Kernel handles: processes, threads, events, mutexes, files. Functions
// disagree on failure (CreateFile gives INVALID_HANDLE_VALUE, the others
// null); neither is ever owned. GetCurrentProcess()'s pseudo handle equals
// INVALID_HANDLE_VALUE and is never closed either.
struct HandleTraits {
  using Value = HANDLE;
  static Value None() { return nullptr; }
  static bool IsValid(Value v) { return v != nullptr && v != INVALID_HANDLE_VALUE; }
  static void Close(Value v) { (void)CloseHandle(v); }
};
using ScopedHandle = Scoped<HandleTraits>;

// FindFirstFile's search handle: closed with FindClose, not CloseHandle.
struct FindTraits {
  using Value = HANDLE;
  static Value None() { return INVALID_HANDLE_VALUE; }
  static bool IsValid(Value v) { return v != nullptr && v != INVALID_HANDLE_VALUE; }
  static void Close(Value v) { (void)FindClose(v); }
};
using ScopedFind = Scoped<FindTraits>;

struct RegKeyTraits {
  using Value = HKEY;
  static Value None() { return nullptr; }
  static bool IsValid(Value v) { return v != nullptr; }
  static void Close(Value v) { (void)RegCloseKey(v); }
};
using ScopedRegKey = Scoped<RegKeyTraits>;

// Fonts, bitmaps, brushes, pens: never while selected into a DC (see
// ScopedSelect, which puts the old object back first).
template <typename T>
struct GdiObjectTraits {
  using Value = T;
  static Value None() { return nullptr; }
  static bool IsValid(Value v) { return v != nullptr; }
  static void Close(Value v) { (void)DeleteObject(v); }
};
template <typename T>
using ScopedGdiObject = Scoped<GdiObjectTraits<T>>;

// A DC made by CreateCompatibleDC / CreateDC: DeleteDC. A window's DC from
// GetDC is ScopedWindowDc: ReleaseDC.
struct MemoryDcTraits {
  using Value = HDC;
  static Value None() { return nullptr; }
  static bool IsValid(Value v) { return v != nullptr; }
  static void Close(Value v) { (void)DeleteDC(v); }
};
using ScopedMemoryDc = Scoped<MemoryDcTraits>;

struct InternetTraits {
  using Value = HINTERNET;
  static Value None() { return nullptr; }
  static bool IsValid(Value v) { return v != nullptr; }
  static void Close(Value v) { (void)InternetCloseHandle(v); }
};
using ScopedInternet = Scoped<InternetTraits>;

// The DC of a window (null: the screen), given back to that window.
class ScopedWindowDc {
 public:
  explicit ScopedWindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~ScopedWindowDc() {
    if (dc_) (void)ReleaseDC(window_, dc_);
  }
  ScopedWindowDc(const ScopedWindowDc&) = delete;
  ScopedWindowDc& operator=(const ScopedWindowDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// An object selected into a DC for a while; the one it replaced goes back.
// Does nothing when either is missing.
class ScopedSelect {
 public:
  ScopedSelect(HDC dc, HGDIOBJ object)
      : dc_(dc), old_(dc && object ? SelectObject(dc, object) : nullptr) {
    if (old_ == HGDI_ERROR) old_ = nullptr;
  }
  ~ScopedSelect() {
    if (old_) (void)SelectObject(dc_, old_);
  }
  ScopedSelect(const ScopedSelect&) = delete;
  ScopedSelect& operator=(const ScopedSelect&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// One interface pointer, released when it goes.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() { Reset(); }
  ComPtr(ComPtr&& other) noexcept : p_(other.p_) { other.p_ = nullptr; }
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      Reset();
      p_ = other.p_;
      other.p_ = nullptr;
    }
    return *this;
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;

  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For QueryInterface, CoCreateInstance and the like.
  T** receive() {
    Reset();
    return &p_;
  }
  void** receive_void() { return reinterpret_cast<void**>(receive()); }
  void Reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }

 private:
  T* p_ = nullptr;
};

class ScopedBstr {
 public:
  explicit ScopedBstr(const wchar_t* text) : b_(SysAllocString(text)) {}
  ~ScopedBstr() { SysFreeString(b_); }
  ScopedBstr(const ScopedBstr&) = delete;
  ScopedBstr& operator=(const ScopedBstr&) = delete;
  BSTR get() const { return b_; }

 private:
  BSTR b_;
};

// COM for this thread, undone only when it was done: S_FALSE (already on)
// counts and is balanced, a refusal (another apartment kind) is not.
class ScopedCom {
 public:
  explicit ScopedCom(DWORD apartment = COINIT_APARTMENTTHREADED)
      : ok_(SUCCEEDED(CoInitializeEx(nullptr, apartment))) {}
  ~ScopedCom() {
    if (ok_) CoUninitialize();
  }
  ScopedCom(const ScopedCom&) = delete;
  ScopedCom& operator=(const ScopedCom&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

// OLE (drag and drop, the clipboard, the shell) for this thread, likewise.
class ScopedOle {
 public:
  ScopedOle() : ok_(SUCCEEDED(OleInitialize(nullptr))) {}
  ~ScopedOle() {
    if (ok_) OleUninitialize();
  }
  ScopedOle(const ScopedOle&) = delete;
  ScopedOle& operator=(const ScopedOle&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

// GDI+ for the process. Every GDI+ object must be gone before this ends.
class ScopedGdiplus {
 public:
  ScopedGdiplus() {
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token_, &input, nullptr) != Gdiplus::Ok) token_ = 0;
  }
  ~ScopedGdiplus() {
    if (token_) Gdiplus::GdiplusShutdown(token_);
  }
  ScopedGdiplus(const ScopedGdiplus&) = delete;
  ScopedGdiplus& operator=(const ScopedGdiplus&) = delete;
  bool ok() const { return token_ != 0; }

 private:
  ULONG_PTR token_ = 0;
};

}  // namespace platform
