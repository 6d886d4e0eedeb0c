// The guard around the engine's shut-down: the process ends with the given
// code when the guarded work hangs or something crashes meanwhile, and goes on
// untouched, with its old crash handling, when the work returns in time.
// Beyond it, for the whole process: any failure ends the process, after a
// crash record.
#include "client/browser/browser_process/process_end_guard.h"

#include <windows.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "client/browser/browser_process/crash_record.h"
#include "client/browser/cef/ref_counted.h"
#include "gtest/gtest.h"

namespace comp {
namespace {

DWORD WINAPI Fault(void*) {
  *static_cast<volatile int*>(nullptr) = 1;
  return 0;
}

// A fault on a thread of its own, as an engine thread would fault; the test
// framework's handler on the main thread never sees it.
void CrashOnAnotherThread() {
  HANDLE thread = CreateThread(nullptr, 0, &Fault, nullptr, 0, nullptr);
  WaitForSingleObject(thread, INFINITE);
}

// 0 is what the client ends with; 3 shows the code is the guard's own.
class ProcessEndGuardDeathTest : public ::testing::TestWithParam<UINT> {};

TEST_P(ProcessEndGuardDeathTest, WorkThatHangsEndsTheProcessAtTheDeadline) {
  EXPECT_EXIT(
      {
        ProcessEndGuard guard(200, GetParam());
        Sleep(INFINITE);
      },
      ::testing::ExitedWithCode(static_cast<int>(GetParam())), "");
}

TEST_P(ProcessEndGuardDeathTest, ACrashMeanwhileEndsTheProcessQuietly) {
  EXPECT_EXIT(
      {
        ProcessEndGuard guard(60000, GetParam());
        CrashOnAnotherThread();
      },
      ::testing::ExitedWithCode(static_cast<int>(GetParam())), "");
}

INSTANTIATE_TEST_SUITE_P(ExitCodes, ProcessEndGuardDeathTest, ::testing::Values(0u, 3u));

TEST(ProcessEndGuardDeathTest, AfterTheGuardACrashIsACrashAgain) {
  EXPECT_EXIT(
      {
        { ProcessEndGuard guard(60000, 0); }
        CrashOnAnotherThread();
      },
      [](int code) { return static_cast<DWORD>(code) == EXCEPTION_ACCESS_VIOLATION; }, "");
}

constexpr DWORD kRecoverable = 0xE0000042;

LONG WINAPI RecoverOwnException(EXCEPTION_POINTERS* exception) {
  return exception->ExceptionRecord->ExceptionCode == kRecoverable ? EXCEPTION_CONTINUE_EXECUTION
                                                                   : EXCEPTION_CONTINUE_SEARCH;
}

DWORD WINAPI RaiseRecoverable(void* went_on) {
  RaiseException(kRecoverable, 0, 0, nullptr);
  *static_cast<bool*>(went_on) = true;
  return 0;
}

TEST(ProcessEndGuard, TheFilterThatWasThereFirstStillRecovers) {
  LPTOP_LEVEL_EXCEPTION_FILTER before = SetUnhandledExceptionFilter(&RecoverOwnException);
  bool went_on = false;
  {
    ProcessEndGuard guard(60000, 3);
    HANDLE thread = CreateThread(nullptr, 0, &RaiseRecoverable, &went_on, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
  }
  SetUnhandledExceptionFilter(before);
  EXPECT_TRUE(went_on) << "the thread went on after its recovered exception";
}

TEST(ProcessEndGuard, WorkThatReturnsInTimeLeavesTheProcessRunning) {
  const ULONGLONG start = GetTickCount64();
  { ProcessEndGuard guard(2000, 5); }
  EXPECT_LT(GetTickCount64() - start, 1500u) << "the watch ends with the work, not at its deadline";
  Sleep(2500);  // past the deadline: a watch left running would have ended this process
}

// ---- Any failure, with its record -----------------------------------------

// A folder of the test's own, emptied; the death test's child runs the test
// from its start again and empties it too, before it writes its record.
std::wstring EmptyFolder(const char* name) {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  std::wstring folder = std::wstring(temp) + L"orvel-end-test-";
  for (const char* c = name; *c; ++c) folder += static_cast<wchar_t>(*c);
  folder += L"\\";
  CreateDirectoryW(folder.c_str(), nullptr);
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      DeleteFileW((folder + found.cFileName).c_str());
    } while (FindNextFileW(search, &found));
    FindClose(search);
  }
  return folder;
}

std::vector<std::wstring> Names(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  HANDLE search = FindFirstFileW((folder + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return names;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(found.cFileName);
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return names;
}

std::string Read(const std::wstring& path) {
  std::ifstream in(path.c_str(), std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool EndsWith(const std::wstring& s, const wchar_t* tail) {
  const size_t n = wcslen(tail);
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

DWORD WINAPI SleepForever(void*) {
  Sleep(INFINITE);
  return 0;
}

// An engine thread that lives on: without it, the loss of the main thread
// alone would end the process.
void KeepAnotherThread() {
  CloseHandle(CreateThread(nullptr, 0, &SleepForever, nullptr, 0, nullptr));
}

__attribute__((noinline)) int Overflow(volatile int* depth) {
  volatile char frame[2048];
  frame[0] = static_cast<char>(*depth);
  ++*depth;
  if (*depth > 0) return Overflow(depth) + frame[0];
  return frame[0];
}

class Table : public cef::RefCountedObject {
 public:
  cef::Interface<cef_client_t> client{this};
};

void CrashOnTheUiThreadByOverflow() {
  KeepAnotherThread();
  volatile int depth = 1;
  Overflow(&depth);
}

void CrashOnAnotherThreadWhileGuarded() {
  ProcessEndGuard guard(60000, 0);
  CrashOnAnotherThread();
}

LONG WINAPI EndByTheSystem(EXCEPTION_POINTERS*) { return EXCEPTION_EXECUTE_HANDLER; }

// As the engine may set a filter of its own while it starts.
void CrashWhileGuardedAfterAnotherFilter() {
  SetUnhandledExceptionFilter(&EndByTheSystem);
  CrashOnAnotherThreadWhileGuarded();
}

void HangWhileGuarded() {
  ProcessEndGuard guard(300, 0);
  Sleep(INFINITE);
}

void CallThroughAReleasedTable() {
  cef::Ref<Table> table = cef::New<Table>();
  cef_client_t* client = table->client.Table();
  table.reset();  // the last reference: the object is gone
  client->on_process_message_received(client, nullptr, PID_BROWSER, nullptr);
}

struct EndCase {
  const char* name;
  void (*fail)();
  // Exit codes that count. Windows reports a stack overflow as an exception
  // (the filter's path, as for the other crashes here); Wine ends the thread
  // without one, and the watch on the thread ends the process with 1.
  std::vector<DWORD> codes;
  std::vector<const char*> record;  // lines the text record holds
};

std::ostream& operator<<(std::ostream& out, const EndCase& c) { return out << c.name; }

class AnyFailureEndsTheProcess : public ::testing::TestWithParam<EndCase> {};

// The process ends, with its record (the text and a minidump) in the folder.
TEST_P(AnyFailureEndsTheProcess, WithARecord) {
  const EndCase& c = GetParam();
  const std::wstring folder = EmptyFolder(c.name);
  EXPECT_EXIT(
      {
        EndProcessOnAnyCrash(folder);
        c.fail();
      },
      [&c](int code) {
        for (DWORD want : c.codes) {
          if (static_cast<DWORD>(code) == want) return true;
        }
        return false;
      },
      "");
  std::string text;
  bool dump = false;
  for (const std::wstring& name : Names(folder)) {
    if (EndsWith(name, L".txt")) text += Read(folder + name);
    if (EndsWith(name, L".dmp")) dump = Read(folder + name).compare(0, 4, "MDMP") == 0;
  }
  for (const char* line : c.record)
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  EXPECT_NE(text.find("end of record"), std::string::npos) << text;
  EXPECT_TRUE(dump) << "a minidump beside the record";
  // A module of ours that the record names is listed with its base and the
  // linker's build id, by which its symbols are found.
  if (text.find("process_end_guard_test.exe+") != std::string::npos) {
    const std::regex listed(
        "modules:\r\n(  .+\r\n)*  process_end_guard_test\\.exe base 0x[0-9a-f]+ build id "
        "[0-9a-f]{33,40}\r\n");
    EXPECT_TRUE(std::regex_search(text, listed)) << text;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Failures, AnyFailureEndsTheProcess,
    ::testing::Values(
        EndCase{"crash",
                &CrashOnAnotherThread,
                {EXCEPTION_ACCESS_VIOLATION},
                {"cause: crash", "0xc0000005 (access violation)", "access: write at 0x0",
                 "process_end_guard_test.exe+", "[sp] "}},
        EndCase{"guarded_crash",
                &CrashOnAnotherThreadWhileGuarded,
                {0},
                {"cause: crash", "0xc0000005 (access violation)"}},
        EndCase{"guarded_crash_after_another_filter",
                &CrashWhileGuardedAfterAnotherFilter,
                {0},
                {"cause: crash"}},
        EndCase{"hang", &HangWhileGuarded, {0}, {"cause: hang", "other threads:\r\nthread "}},
        EndCase{
            "overflow", &CrashOnTheUiThreadByOverflow, {EXCEPTION_STACK_OVERFLOW, 1}, {"cause: "}},
        EndCase{"released_table",
                &CallThroughAReleasedTable,
                {EXCEPTION_ILLEGAL_INSTRUCTION},
                {"cause: crash", "a call through a released table of ours"}}),
    [](const ::testing::TestParamInfo<EndCase>& param) { return std::string(param.param.name); });

// Old records beyond the newest eight go when the next run starts; other
// files stay.
TEST(CrashRecords, OnlyTheNewestAreKept) {
  const std::wstring folder = EmptyFolder("keep");
  for (int i = 10; i < 22; ++i) {
    for (const wchar_t* ext : {L".txt", L".dmp"}) {
      std::wstring name = folder + L"crash-20260101-0000" + std::to_wstring(i) + L"-7" + ext;
      CloseHandle(CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    }
  }
  CloseHandle(CreateFileW((folder + L"cef.log").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                          0, nullptr));
  PrepareCrashRecords(folder);
  PrepareCrashRecords(L"");  // this process writes no records of its own
  std::vector<std::wstring> names = Names(folder);
  EXPECT_EQ(names.size(), 17u);
  for (const std::wstring& name : names) {
    EXPECT_TRUE(name == L"cef.log" || name >= L"crash-20260101-000014") << name.size();
  }
}

}  // namespace
}  // namespace comp
