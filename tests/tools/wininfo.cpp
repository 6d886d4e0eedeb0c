// Inspection tool for black-box tests: prints windows as JSON lines and sends
// them a few messages. Test-only, never shipped.
//
//   wininfo find [--class C] [--text T] [--visible]   top-level windows
//   wininfo foreground                                the foreground window
//   wininfo focus                                     the keyboard focus of the foreground
//   wininfo messageonly CLASS                         message-only windows of a class
//   wininfo children HWND                             child windows
//   wininfo info HWND                                 one window
//   wininfo hittest HWND X Y                          WM_NCHITTEST at a screen point
//   wininfo close HWND                                post WM_CLOSE
//   wininfo move HWND X Y                             move without activating or restacking
//   wininfo syscommand HWND min|max|restore|close|N   post WM_SYSCOMMAND
//   wininfo command HWND ID                           post WM_COMMAND (a dialog button)
//   wininfo post HWND MSG WPARAM LPARAM               post any message, as another program
//   wininfo send HWND MSG WPARAM LPARAM               send it from this program's thread
//   wininfo sendcreate HWND PARAM                     send WM_NCCREATE with lpCreateParams PARAM
//   wininfo endchildren EXE CODE                      end with CODE every process named EXE
//                                                     started by another one named EXE
//   wininfo fault HWND                                a thread in the window's process
//                                                     that faults executing at 0
//
// Exit code 0 on success, 1 when nothing matched or the window is gone, 2 on
// a usage error.
#include <windows.h>
// After windows.h.
#include <tlhelp32.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/text/utf.h"

namespace {

std::string Json(const std::wstring& w) {
  std::string out = "\"";
  for (char c : platform::WideToUtf8(w)) {
    unsigned char u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char buf[8];
      snprintf(buf, sizeof buf, "\\u%04x", u);
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

void WriteLine(const std::string& line) {
  std::string s = line + "\n";
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), s.data(), static_cast<DWORD>(s.size()), &written,
            nullptr);
}

std::wstring ClassOf(HWND h) {
  wchar_t buf[256] = {};
  GetClassNameW(h, buf, 256);
  return buf;
}

std::wstring TextOf(HWND h) {
  // Across processes WM_GETTEXT is answered by the owner; a hung window must
  // not hang the tool.
  wchar_t buf[1024] = {};
  DWORD_PTR result = 0;
  SendMessageTimeoutW(h, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(buf), SMTO_ABORTIFHUNG, 2000,
                      &result);
  return buf;
}

unsigned long long Handle(HWND h) {
  return static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(h));
}

std::string Describe(HWND h) {
  RECT r = {}, c = {};
  GetWindowRect(h, &r);
  GetClientRect(h, &c);
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  char buf[512];
  snprintf(buf, sizeof buf,
           "\"hwnd\": %llu, \"rect\": [%ld, %ld, %ld, %ld], \"client\": [%ld, %ld], "
           "\"visible\": %s, \"iconic\": %s, \"zoomed\": %s, \"enabled\": %s, "
           "\"style\": %lu, \"exstyle\": %lu, \"owner\": %llu, \"parent\": %llu, \"id\": %ld, "
           "\"pid\": %lu",
           Handle(h), r.left, r.top, r.right, r.bottom, c.right - c.left, c.bottom - c.top,
           IsWindowVisible(h) ? "true" : "false", IsIconic(h) ? "true" : "false",
           IsZoomed(h) ? "true" : "false", IsWindowEnabled(h) ? "true" : "false",
           static_cast<unsigned long>(GetWindowLongPtrW(h, GWL_STYLE)),
           static_cast<unsigned long>(GetWindowLongPtrW(h, GWL_EXSTYLE)),
           Handle(GetWindow(h, GW_OWNER)), Handle(GetAncestor(h, GA_PARENT)),
           static_cast<long>(GetDlgCtrlID(h)), static_cast<unsigned long>(pid));
  return "{\"class\": " + Json(ClassOf(h)) + ", \"text\": " + Json(TextOf(h)) + ", " + buf + "}";
}

std::wstring Wide(const char* s) {
  int n = MultiByteToWideChar(CP_UTF8, 0, s, -1, nullptr, 0);
  std::wstring w(static_cast<size_t>(n > 0 ? n - 1 : 0), L'\0');
  if (n > 1) MultiByteToWideChar(CP_UTF8, 0, s, -1, &w[0], n);
  return w;
}

HWND ParseHandle(const char* s) {
  return reinterpret_cast<HWND>(static_cast<uintptr_t>(strtoull(s, nullptr, 0)));
}

struct FindArgs {
  std::wstring cls, text;
  bool has_cls = false, has_text = false, visible_only = false;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectTop(HWND h, LPARAM p) {
  auto* a = reinterpret_cast<FindArgs*>(p);
  if (a->has_cls && ClassOf(h) != a->cls) return TRUE;
  if (a->visible_only && !IsWindowVisible(h)) return TRUE;
  if (a->has_text && TextOf(h) != a->text) return TRUE;
  a->found.push_back(h);
  return TRUE;
}

BOOL CALLBACK CollectChild(HWND h, LPARAM p) {
  reinterpret_cast<std::vector<HWND>*>(p)->push_back(h);
  return TRUE;
}

int Usage() {
  fputs(
      "usage: wininfo find|children|info|hittest|close|move|syscommand|command|post|send|"
      "sendcreate|endchildren|fault ...\n",
      stderr);
  return 2;
}

int SysCommand(HWND h, const std::string& what) {
  WPARAM cmd = what == "min"       ? SC_MINIMIZE
               : what == "max"     ? SC_MAXIMIZE
               : what == "restore" ? SC_RESTORE
               : what == "close"   ? SC_CLOSE
                                   : static_cast<WPARAM>(strtoul(what.c_str(), nullptr, 0));
  return PostMessageW(h, WM_SYSCOMMAND, cmd, 0) ? 0 : 1;
}

// The sub-processes of a program that runs as its own sub-processes (an
// engine's renderers), ended as a crash or a task manager would end them.
int EndChildren(const std::wstring& exe, UINT code) {
  HANDLE snap = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snap == INVALID_HANDLE_VALUE) return 1;
  std::vector<PROCESSENTRY32W> all;
  PROCESSENTRY32W e{};
  e.dwSize = sizeof e;
  for (BOOL ok = Process32FirstW(snap, &e); ok; ok = Process32NextW(snap, &e)) all.push_back(e);
  CloseHandle(snap);
  int ended = 0;
  for (const auto& child : all) {
    if (_wcsicmp(child.szExeFile, exe.c_str()) != 0) continue;
    bool parent_same = false;
    for (const auto& parent : all) {
      parent_same |= parent.th32ProcessID == child.th32ParentProcessID &&
                     _wcsicmp(parent.szExeFile, exe.c_str()) == 0;
    }
    if (!parent_same) continue;
    HANDLE h = OpenProcess(PROCESS_TERMINATE, FALSE, child.th32ProcessID);
    if (h && TerminateProcess(h, code)) {
      WriteLine("{\"pid\": " + std::to_string(child.th32ProcessID) + "}");
      ++ended;
    }
    if (h) CloseHandle(h);
  }
  return ended ? 0 : 1;
}

// As a hostile program could: a thread of the other process starts at 0.
int Fault(HWND h) {
  DWORD pid = 0;
  GetWindowThreadProcessId(h, &pid);
  HANDLE process = OpenProcess(PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION |
                                   PROCESS_VM_OPERATION | PROCESS_VM_WRITE | PROCESS_VM_READ,
                               FALSE, pid);
  if (!process) return 1;
  volatile uintptr_t nowhere = 0;
  HANDLE thread = CreateRemoteThread(
      process, nullptr, 0, reinterpret_cast<LPTHREAD_START_ROUTINE>(nowhere), nullptr, 0, nullptr);
  CloseHandle(process);
  if (!thread) return 1;
  CloseHandle(thread);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string cmd = argv[1];
  if (cmd == "find") {
    FindArgs a;
    for (int i = 2; i < argc; ++i) {
      std::string opt = argv[i];
      if (opt == "--class" && i + 1 < argc) {
        a.cls = Wide(argv[++i]), a.has_cls = true;
      } else if (opt == "--text" && i + 1 < argc) {
        a.text = Wide(argv[++i]), a.has_text = true;
      } else if (opt == "--visible") {
        a.visible_only = true;
      } else {
        return Usage();
      }
    }
    EnumWindows(CollectTop, reinterpret_cast<LPARAM>(&a));
    for (HWND h : a.found) WriteLine(Describe(h));
    return a.found.empty() ? 1 : 0;
  }
  if (cmd == "foreground" && argc == 2) {
    HWND fg = GetForegroundWindow();
    if (!fg) return 1;
    WriteLine(Describe(fg));
    return 0;
  }
  if (cmd == "focus" && argc == 2) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    HWND fg = GetForegroundWindow();
    if (!fg || !GetGUIThreadInfo(GetWindowThreadProcessId(fg, nullptr), &info) || !info.hwndFocus) {
      return 1;
    }
    WriteLine(Describe(info.hwndFocus));
    return 0;
  }
  if (cmd == "messageonly" && argc == 3) {
    const std::wstring cls = Wide(argv[2]);
    int found = 0;
    for (HWND h = FindWindowExW(HWND_MESSAGE, nullptr, cls.c_str(), nullptr); h;
         h = FindWindowExW(HWND_MESSAGE, h, cls.c_str(), nullptr)) {
      WriteLine(Describe(h));
      ++found;
    }
    return found ? 0 : 1;
  }
  if (cmd == "endchildren" && argc == 4) {
    return EndChildren(Wide(argv[2]), static_cast<UINT>(strtoul(argv[3], nullptr, 0)));
  }
  if (argc < 3) return Usage();
  HWND h = ParseHandle(argv[2]);
  if (!IsWindow(h)) return 1;
  if (cmd == "info") {
    WriteLine(Describe(h));
    return 0;
  }
  if (cmd == "children") {
    std::vector<HWND> kids;
    EnumChildWindows(h, CollectChild, reinterpret_cast<LPARAM>(&kids));
    for (HWND k : kids) WriteLine(Describe(k));
    return 0;
  }
  if (cmd == "hittest" && argc == 5) {
    LPARAM pt = MAKELPARAM(static_cast<SHORT>(atoi(argv[3])), static_cast<SHORT>(atoi(argv[4])));
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(h, WM_NCHITTEST, 0, pt, SMTO_ABORTIFHUNG, 5000, &result)) return 1;
    WriteLine("{\"hit\": " + std::to_string(static_cast<long long>(static_cast<LRESULT>(result))) +
              "}");
    return 0;
  }
  if (cmd == "close") return PostMessageW(h, WM_CLOSE, 0, 0) ? 0 : 1;
  if (cmd == "move" && argc == 5) {
    return SetWindowPos(h, nullptr, atoi(argv[3]), atoi(argv[4]), 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE)
               ? 0
               : 1;
  }
  if (cmd == "fault") return Fault(h);
  if (cmd == "syscommand" && argc == 4) return SysCommand(h, argv[3]);
  if (cmd == "command" && argc == 4) {
    return PostMessageW(h, WM_COMMAND, MAKEWPARAM(atoi(argv[3]), BN_CLICKED), 0) ? 0 : 1;
  }
  if ((cmd == "post" || cmd == "send") && argc == 6) {
    auto number = [](const char* s) { return static_cast<uintptr_t>(strtoull(s, nullptr, 0)); };
    const UINT msg = static_cast<UINT>(number(argv[3]));
    const WPARAM wparam = number(argv[4]);
    const LPARAM lparam = static_cast<LPARAM>(number(argv[5]));
    if (cmd == "post") return PostMessageW(h, msg, wparam, lparam) ? 0 : 1;
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(h, msg, wparam, lparam, SMTO_ABORTIFHUNG, 5000, &result) ? 0 : 1;
  }
  if (cmd == "sendcreate" && argc == 4) {
    CREATESTRUCTW cs = {};
    cs.lpCreateParams =
        reinterpret_cast<void*>(static_cast<uintptr_t>(strtoull(argv[3], nullptr, 0)));
    DWORD_PTR result = 0;
    return SendMessageTimeoutW(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs), SMTO_ABORTIFHUNG,
                               5000, &result)
               ? 0
               : 1;
  }
  return Usage();
}
