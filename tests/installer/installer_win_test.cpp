// The installer's Win32 pieces against the real system calls under Wine.
#include <windows.h>

#include <shellapi.h>
#include <shobjidl.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win/dll_search.h"
#include "installer/process_check.h"
#include "installer/program_start.h"
#include "platform/win/scoped.h"
#include "installer/shortcuts.h"
#include "installer/taskbar_pin.h"
#include "tests/lib/testkit/program.h"

namespace {

// A scratch folder of its own under %TEMP%, removed with its files.
class ScratchFolder {
 public:
  explicit ScratchFolder(const wchar_t* name) {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    path_ = std::wstring(temp) + name + L"-" + std::to_wstring(GetCurrentProcessId()) + L"\\";
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~ScratchFolder() {
    WIN32_FIND_DATAW found;
    HANDLE h = FindFirstFileW((path_ + L"*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        DeleteFileW((path_ + found.cFileName).c_str());
      } while (FindNextFileW(h, &found));
      FindClose(h);
    }
    RemoveDirectoryW(path_.c_str());
  }
  const std::wstring& path() const { return path_; }

 private:
  std::wstring path_;
};

struct LinkFields {
  bool loaded = false;
  std::wstring target, folder, args;
};

LinkFields ReadLink(const std::wstring& path) {
  platform::ComPtr<IShellLinkW> link;
  platform::ComPtr<IPersistFile> file;
  LinkFields out;
  if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                              link.receive_void())) ||
      FAILED(link->QueryInterface(IID_IPersistFile, file.receive_void())) ||
      FAILED(file->Load(path.c_str(), STGM_READ))) {
    return out;
  }
  wchar_t buffer[MAX_PATH * 2] = {};
  link->GetPath(buffer, MAX_PATH * 2, nullptr, SLGP_RAWPATH);
  out.target = buffer;
  link->GetWorkingDirectory(buffer, MAX_PATH * 2);
  out.folder = buffer;
  link->GetArguments(buffer, MAX_PATH * 2);
  out.args = buffer;
  out.loaded = true;
  return out;
}

bool WaitUntil(bool (*done)(const std::wstring&), const std::wstring& arg, int ms) {
  for (int waited = 0; waited < ms; waited += 50) {
    if (done(arg)) return true;
    Sleep(50);
  }
  return done(arg);
}

bool Exists(const std::wstring& path) {
  return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool NotRunning(const std::wstring& name) { return !installer::IsProcessRunning(name); }

class InstallerWin : public testing::Test {
 protected:
  platform::ScopedCom com_;
};

TEST_F(InstallerWin, ShellLinkKeepsTargetFolderAndNoArguments) {
  ScratchFolder scratch(L"orvel-links");
  const std::wstring target = scratch.path() + L"A & B game.exe";
  const std::wstring link = scratch.path() + L"Brisvane.lnk";
  ASSERT_TRUE(installer::CreateShellLink(target, link));
  const LinkFields fields = ReadLink(link);
  ASSERT_TRUE(fields.loaded);
  EXPECT_EQ(fields.target, target);
  EXPECT_EQ(fields.folder, scratch.path().substr(0, scratch.path().size() - 1));
  EXPECT_EQ(fields.args, L"");

  // Saving into a folder that does not exist fails and says so.
  EXPECT_FALSE(installer::CreateShellLink(target, scratch.path() + L"missing\\x.lnk"));
}

// Under Wine the shell's "taskbarpin" and "taskbarunpin" verbs may start the
// link's program instead, so they are only ever issued against this harmless
// target: a copy of the stand-in client told to stop at once. Wine 8 here
// answers "no association" (31) and starts nothing; elsewhere it has been seen
// to run the target (33). Windows 7 pins or unpins and starts nothing. What is
// checked on every system: the shell gets the verb on the link's path (a
// missing link is "file not found", an existing one is not), and no error
// reaches the caller. The decisions to pin and unpin are covered by the
// version rule table, the uninstall plan and the Windows 7 install test.
TEST_F(InstallerWin, TaskbarVerbsAreIssuedOnTheLink) {
  ScratchFolder scratch(L"orvel-pin");
  const std::wstring target = scratch.path() + L"harmless_pin_target.exe";
  ASSERT_TRUE(CopyFileW((testkit::ProgramFolder() + L"stand_in_client.exe").c_str(), target.c_str(),
                        FALSE));
  const std::wstring link = scratch.path() + L"Brisvane.lnk";
  ASSERT_TRUE(installer::CreateShellLink(target, link));

  for (auto issue : {&installer::IssueTaskbarPin, &installer::IssueTaskbarUnpin}) {
    const std::wstring log = scratch.path() + L"stand_in_client.log";
    DeleteFileW(log.c_str());
    HANDLE stop = CreateFileW((scratch.path() + L"stand_in_client.stop").c_str(), GENERIC_WRITE, 0,
                              nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(stop);
    EXPECT_EQ(issue(scratch.path() + L"missing.lnk"), SE_ERR_FNF);
    const intptr_t answer = issue(link);
    EXPECT_TRUE(answer > 32 || answer == SE_ERR_NOASSOC) << answer;
    if (answer > 32) {
      // The verb ran the target, which logs its start and then ends.
      EXPECT_TRUE(WaitUntil(Exists, log, 20000));
    }
    EXPECT_TRUE(WaitUntil(NotRunning, L"harmless_pin_target.exe", 20000));
  }
}

TEST_F(InstallerWin, SeesARunningProgramByNameInAnyCase) {
  ScratchFolder scratch(L"orvel-proc");
  const std::wstring exe = scratch.path() + L"Orvel_Probe.exe";
  ASSERT_TRUE(
      CopyFileW((testkit::ProgramFolder() + L"stand_in_client.exe").c_str(), exe.c_str(), FALSE));
  EXPECT_FALSE(installer::IsProcessRunning(L"orvel_probe.exe"));

  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info = {};
  std::wstring line = L"\"" + exe + L"\"";
  ASSERT_TRUE(CreateProcessW(exe.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &info));
  platform::ScopedHandle process(info.hProcess), thread(info.hThread);
  EXPECT_TRUE(installer::IsProcessRunning(L"ORVEL_PROBE.EXE"));
  EXPECT_TRUE(installer::IsProcessRunning(L"orvel_probe.exe"));
  EXPECT_FALSE(installer::IsProcessRunning(L"orvel_probe"));  // the whole name, not a prefix
  EXPECT_FALSE(installer::IsProcessRunning(L"probe.exe"));

  HANDLE stop = CreateFileW((scratch.path() + L"stand_in_client.stop").c_str(), GENERIC_WRITE, 0,
                            nullptr, CREATE_ALWAYS, 0, nullptr);
  CloseHandle(stop);
  ASSERT_EQ(WaitForSingleObject(process.get(), 20000), WAIT_OBJECT_0);
  EXPECT_FALSE(installer::IsProcessRunning(L"orvel_probe.exe"));
}

TEST_F(InstallerWin, DoesNotCountItself) {
  const std::wstring own = testkit::ModulePath();
  ASSERT_FALSE(own.empty());
  EXPECT_FALSE(installer::IsProcessRunning(own.substr(own.rfind(L'\\') + 1)));
}

TEST(DllSearch, SystemLibrariesComeFromTheSystemFolderByNameOnly) {
  wchar_t system[MAX_PATH] = {};
  const UINT n = GetSystemDirectoryW(system, MAX_PATH);
  ASSERT_GT(n, 0u);
  HMODULE wininet = platform::LoadSystemLibrary(L"wininet.dll");
  ASSERT_NE(wininet, nullptr);
  const std::wstring loaded = testkit::ModulePath(wininet);
  ASSERT_GE(loaded.size(), n);
  EXPECT_EQ(
      CompareStringOrdinal(loaded.c_str(), static_cast<int>(n), system, static_cast<int>(n), TRUE),
      CSTR_EQUAL);
  for (const wchar_t* hostile :
       {L"", L"..\\wininet.dll", L"C:\\dl\\wininet.dll", L"sub/wininet.dll", L"C:wininet.dll"}) {
    EXPECT_EQ(platform::LoadSystemLibrary(hostile), nullptr);
  }
  EXPECT_EQ(platform::LoadSystemLibrary(nullptr), nullptr);
}

TEST(ProgramStart, OnlyRegularFilesAreHandedToTheShell) {
  ScratchFolder scratch(L"orvel-start");
  const std::wstring folder_exe = scratch.path() + L"devurevuveZE.exe";
  ASSERT_TRUE(CreateDirectoryW(folder_exe.c_str(), nullptr));
  const std::wstring plain = scratch.path() + L"plain.txt";
  CloseHandle(CreateFileW(plain.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  const std::wstring not_files[] = {
      scratch.path() + L"missing.exe",
      folder_exe,
      scratch.path(),
      plain + L"\\under_a_file.exe",
      L"NUL",
      scratch.path() + std::wstring(300, L'x') + L".exe",
  };
  for (const std::wstring& path : not_files) {
    HANDLE process = INVALID_HANDLE_VALUE;
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(installer::StartRegularFile(nullptr, path, nullptr, nullptr, SW_SHOW, &process),
              SE_ERR_FNF);
    EXPECT_NE(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));  // and why
    EXPECT_EQ(process, nullptr);
  }
  RemoveDirectoryW(folder_exe.c_str());
}

struct ProbeRun {
  DWORD exit_code = 0;
  std::string output;
};

ProbeRun RunFaultProbe(const wchar_t* mode) {
  SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
  HANDLE read = nullptr, write = nullptr;
  ProbeRun run;
  if (!CreatePipe(&read, &write, &inherit, 0)) return run;
  SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  STARTUPINFOW startup = {};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = write;
  startup.hStdError = write;
  PROCESS_INFORMATION info = {};
  const std::wstring exe = testkit::ProgramFolder() + L"fault_probe.exe";
  std::wstring line = L"\"" + exe + L"\" " + mode;
  BOOL started = CreateProcessW(exe.c_str(), &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                                &startup, &info);
  CloseHandle(write);
  if (started) {
    char buffer[256];
    DWORD n = 0;
    while (ReadFile(read, buffer, sizeof(buffer), &n, nullptr) && n > 0)
      run.output.append(buffer, n);
    WaitForSingleObject(info.hProcess, 30000);
    GetExitCodeProcess(info.hProcess, &run.exit_code);
    CloseHandle(info.hProcess);
    CloseHandle(info.hThread);
  }
  CloseHandle(read);
  return run;
}

TEST(FaultHandlers, AnUnhandledFaultPrintsFiveAndEndsWithItsCode) {
  const ProbeRun run = RunFaultProbe(L"access");
  EXPECT_EQ(run.output, "5");
  EXPECT_EQ(run.exit_code, 0xC0000005u);
}

// msvcrt, which the mingw build links, never calls an invalid-parameter
// handler: the bad call just fails and the program goes on, which is the
// outcome the handler exists for. A UCRT build would print the handler's line.
TEST(FaultHandlers, ABadRuntimeArgumentDoesNotEndTheProgram) {
  const ProbeRun run = RunFaultProbe(L"invalid-parameter");
  EXPECT_EQ(run.exit_code, 0u);
  EXPECT_NE(run.output.find("continued"), std::string::npos) << run.output;
}

}  // namespace
