// The Win32 owners: what is owned is released once, what is not owned (a
// failure value, a detached or moved value) never, and the COM and OLE scopes
// undo only an initialisation that took place. Runs under Wine.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "platform/win/scoped.h"

namespace {

using platform::ScopedHandle;

// A named event is gone once its last handle is closed: opening it by name
// tells whether a handle of it is still open.
std::wstring EventName(int n) {
  return L"Local\\orvel-scoped-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
         std::to_wstring(n);
}

HANDLE MakeEvent(int n) { return CreateEventW(nullptr, TRUE, FALSE, EventName(n).c_str()); }

bool EventOpen(int n) {
  HANDLE h = OpenEventW(SYNCHRONIZE, FALSE, EventName(n).c_str());
  if (!h) return false;
  CloseHandle(h);
  return true;
}

TEST(ScopedHandle, FailureValuesAreNeverOwned) {
  for (HANDLE failure : {static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE}) {
    ScopedHandle h(failure);
    EXPECT_FALSE(h);
    EXPECT_EQ(h.get(), nullptr);  // one "none", whichever failure came in
  }
  WIN32_FIND_DATAW found;
  platform::ScopedFind none(FindFirstFileW(L"C:\\no-such-folder\\*", &found));
  EXPECT_FALSE(none);
  EXPECT_EQ(none.get(), INVALID_HANDLE_VALUE);
}

TEST(ScopedHandle, ClosesOnceOnEveryWayOut) {
  {
    ScopedHandle h(MakeEvent(1));
    ASSERT_TRUE(h);
    EXPECT_TRUE(EventOpen(1));
  }
  EXPECT_FALSE(EventOpen(1));

  ScopedHandle a(MakeEvent(2));
  ScopedHandle b(std::move(a));
  EXPECT_FALSE(a);
  EXPECT_TRUE(EventOpen(2));
  ScopedHandle c(MakeEvent(3));
  c = std::move(b);  // c's own event goes, it takes b's
  EXPECT_FALSE(EventOpen(3));
  EXPECT_TRUE(EventOpen(2));
  c.Reset(c.get());  // its own value again: kept, not closed
  EXPECT_TRUE(EventOpen(2));
  c.Reset();
  EXPECT_FALSE(EventOpen(2));

  ScopedHandle d(MakeEvent(4));
  HANDLE raw = d.Detach();
  EXPECT_FALSE(d);
  d.Reset();
  EXPECT_TRUE(EventOpen(4));  // detached: the caller's to close
  CloseHandle(raw);
}

TEST(ScopedGdi, SelectionIsUndoneBeforeTheObjectGoes) {
  platform::ScopedMemoryDc dc(CreateCompatibleDC(nullptr));
  ASSERT_TRUE(dc);
  HGDIOBJ stock = GetCurrentObject(dc.get(), OBJ_BITMAP);
  HBITMAP raw = nullptr;
  {
    platform::ScopedGdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(dc.get(), 4, 4));
    ASSERT_TRUE(bitmap);
    raw = bitmap.get();
    platform::ScopedSelect selected(dc.get(), bitmap.get());
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BITMAP), bitmap.get());
  }
  EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BITMAP), stock);
  EXPECT_EQ(GetObjectType(raw), 0u);  // deleted, which a selected bitmap cannot be
  platform::ScopedSelect nothing(dc.get(), nullptr);
  EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BITMAP), stock);
  platform::ScopedWindowDc screen(nullptr);
  EXPECT_NE(screen.get(), nullptr);
}

TEST(ComPtr, ReleasesEachReferenceOnce) {
  IStream* raw = nullptr;
  ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &raw), S_OK);  // the test's own reference
  auto refs = [raw] {
    raw->AddRef();
    return raw->Release();
  };
  {
    platform::ComPtr<IStream> p;
    raw->AddRef();
    *p.receive() = raw;
    platform::ComPtr<IStream> q(std::move(p));
    EXPECT_FALSE(p);
    EXPECT_EQ(refs(), 2u);
    raw->AddRef();
    *q.receive() = raw;  // receiving again lets go of the one held
    EXPECT_EQ(refs(), 2u);
    q.Reset();
    EXPECT_EQ(refs(), 1u);
    raw->AddRef();
    *q.receive() = raw;
  }
  EXPECT_EQ(refs(), 1u);
  raw->Release();
}

// CoInitializeEx's answer on this thread now: S_OK when COM was off.
HRESULT ProbeCom() {
  HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  if (SUCCEEDED(hr)) CoUninitialize();
  return hr;
}

TEST(ScopedCom, UndoesOnlyWhatItDid) {
  ASSERT_EQ(ProbeCom(), S_OK);
  {
    platform::ScopedCom outer;
    EXPECT_TRUE(outer.ok());
    {
      platform::ScopedCom inner;  // S_FALSE: on already, still to be balanced
      EXPECT_TRUE(inner.ok());
    }
    EXPECT_EQ(ProbeCom(), S_FALSE) << "the inner scope undid the outer one";
  }
  EXPECT_EQ(ProbeCom(), S_OK);

  // Another apartment kind on the thread: both scopes are refused and must
  // leave that apartment alone.
  ASSERT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_OK);
  {
    platform::ScopedCom com;
    platform::ScopedOle ole;
    EXPECT_FALSE(com.ok());
    EXPECT_FALSE(ole.ok());
  }
  EXPECT_EQ(CoInitializeEx(nullptr, COINIT_MULTITHREADED), S_FALSE) << "the apartment was undone";
  CoUninitialize();
  CoUninitialize();
  EXPECT_EQ(ProbeCom(), S_OK);

  {
    platform::ScopedOle ole;
    EXPECT_TRUE(ole.ok());
  }
  EXPECT_EQ(ProbeCom(), S_OK);
}

}  // namespace
