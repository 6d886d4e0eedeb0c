// RAII owners of the Win32 and COM resources the installer programs use.
#pragma once

#include <windows.h>

#include <objbase.h>
#include <oleauto.h>

#include <utility>

namespace installer {

// Owns one kernel handle. INVALID_HANDLE_VALUE is stored as nullptr, so a single bool test covers
// both ways Win32 calls report failure.
class ScopedHandle {
 public:
  ScopedHandle() = default;
  explicit ScopedHandle(HANDLE h) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
  ~ScopedHandle() { Reset(); }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  HANDLE get() const { return h_; }
  explicit operator bool() const { return h_ != nullptr; }
  // Closes the held handle before taking the new one, so h must not be the handle already held.
  // Without an argument it just closes early.
  void Reset(HANDLE h = nullptr) {
    if (h_) CloseHandle(h_);
    h_ = (h == INVALID_HANDLE_VALUE) ? nullptr : h;
  }

 private:
  HANDLE h_ = nullptr;
};

class ScopedRegKey {
 public:
  ScopedRegKey() = default;
  ~ScopedRegKey() {
    if (key_) RegCloseKey(key_);
  }
  ScopedRegKey(const ScopedRegKey&) = delete;
  ScopedRegKey& operator=(const ScopedRegKey&) = delete;
  // For one use per object: a key already held is not closed before it is overwritten.
  HKEY* receive() { return &key_; }
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// One interface pointer, released when it goes.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() { Reset(); }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // Releases the held pointer first, so the same object can receive again without leaking a
  // reference.
  T** receive() {
    Reset();
    return &p_;
  }
  // The cast checks nothing: the interface ID passed along with it must be the one of T.
  void** receive_void() { return reinterpret_cast<void**>(receive()); }
  void Reset() {
    if (p_) p_->Release();
    p_ = nullptr;
  }

 private:
  T* p_ = nullptr;
};

// Owns a BSTR copy of the text; SysFreeString accepts the null that a failed allocation leaves.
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

// COM for this thread, balanced on every way out.
class ScopedComInit {
 public:
  // S_FALSE, COM already initialised on this thread, counts as success and needs its own
  // CoUninitialize; a failure such as RPC_E_CHANGED_MODE must not be balanced.
  ScopedComInit() : ok_(SUCCEEDED(CoInitialize(nullptr))) {}
  ~ScopedComInit() {
    if (ok_) CoUninitialize();
  }
  ScopedComInit(const ScopedComInit&) = delete;
  ScopedComInit& operator=(const ScopedComInit&) = delete;

 private:
  bool ok_;
};

// The same balance for OLE, whose initialisation includes COM in a single-threaded apartment.
class ScopedOleInit {
 public:
  ScopedOleInit() : ok_(SUCCEEDED(OleInitialize(nullptr))) {}
  ~ScopedOleInit() {
    if (ok_) OleUninitialize();
  }
  ScopedOleInit(const ScopedOleInit&) = delete;
  ScopedOleInit& operator=(const ScopedOleInit&) = delete;

 private:
  bool ok_;
};

}  // namespace installer
