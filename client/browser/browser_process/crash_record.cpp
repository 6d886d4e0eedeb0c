/*
 * Leaves a text record and a minidump when the process crashes, hangs or loses its UI thread.
 * PrepareCrashRecords must run earlier, while the process is sound: it sets the folder and loads
 * the dump function, and WriteCrashRecord returns at once without a folder. The text part avoids
 * the heap and works with fixed buffers and static tables, so one record at a time can be written.
 * Addresses printed on the way collect their modules in a table, which is why the module list
 * comes near the end. The text file is closed before the dump is begun.
 */
#include "client/browser/browser_process/crash_record.h"

#include <dbghelp.h>
#include <psapi.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "client/browser/cef/ref_counted.h"
#include "platform/win/scoped.h"

namespace comp {
namespace {

constexpr size_t kKeptRecords = 8;  // with the one about to be written: at most 9
// 8 KB of stack in a 64-bit build, 4 KB in a 32-bit one.
constexpr int kStackWords = 1024;
constexpr int kCodeAddressesPerThread = 16;
constexpr int kMaxThreads = 128;

using MiniDumpWriteDumpFn = BOOL(WINAPI*)(HANDLE, DWORD, HANDLE, MINIDUMP_TYPE,
                                          PMINIDUMP_EXCEPTION_INFORMATION,
                                          PMINIDUMP_USER_STREAM_INFORMATION,
                                          PMINIDUMP_CALLBACK_INFORMATION);

// Filled while the process is sound; only read when it ends. The folder is
// kept as a native path: the native call creates a file without the heap,
// whose lock a crashed thread may hold.
wchar_t g_folder[MAX_PATH * 2 + 8];
// Stays null if the library or its function could not be loaded; the record is then the text
// alone.
MiniDumpWriteDumpFn g_write_dump = nullptr;

// Text without the heap: a fixed buffer flushed to the file section by section.
class Text {
 public:
  explicit Text(HANDLE file) : file_(file) {}
  // The last part is written here, so the file handle must outlive this object.
  ~Text() { Flush(); }
  Text(const Text&) = delete;
  Text& operator=(const Text&) = delete;

  Text& operator<<(const char* s) {
    while (*s) Put(*s++);
    return *this;
  }
  // Digits come out lowest first and are then put in reverse: 0x1A is stored as 'a', '1' and
  // printed as "0x1a". The do loop makes zero print as "0x0".
  Text& Hex(uint64_t v) {
    *this << "0x";
    char digits[16];
    int n = 0;
    do {
      digits[n++] = "0123456789abcdef"[v & 15];
      v >>= 4;
    } while (v);
    while (n) Put(digits[--n]);
    return *this;
  }
  // Exactly `width` hex digits, no prefix.
  Text& Digits(uint64_t v, int width) {
    while (width--) Put("0123456789abcdef"[(v >> (4 * width)) & 15]);
    return *this;
  }
  Text& Dec(uint64_t v) {
    // The largest 64-bit value, 18446744073709551615, has exactly 20 digits.
    char digits[20];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v);
    while (n) Put(digits[--n]);
    return *this;
  }
  // Units outside ASCII become '?', which keeps the record plain ASCII without a conversion call.
  Text& Wide(const wchar_t* s) {
    for (; *s; ++s) Put(*s < 0x80 ? static_cast<char>(*s) : '?');
    return *this;
  }
  void Flush() {
    DWORD written = 0;
    if (used_) (void)WriteFile(file_, buffer_, static_cast<DWORD>(used_), &written, nullptr);
    // Emptied even if the write failed, so that Put has room again; that part of the text is lost.
    used_ = 0;
  }

 private:
  void Put(char c) {
    if (used_ == sizeof(buffer_)) Flush();
    buffer_[used_++] = c;
  }

  HANDLE file_;
  char buffer_[4096];
  size_t used_ = 0;
};

const char* CodeName(DWORD code) {
  switch (code) {
    case EXCEPTION_ACCESS_VIOLATION:
      return "access violation";
    case EXCEPTION_BREAKPOINT:
      return "breakpoint";
    case EXCEPTION_ILLEGAL_INSTRUCTION:
      return "illegal instruction";
    case EXCEPTION_STACK_OVERFLOW:
      return "stack overflow";
    case EXCEPTION_INT_DIVIDE_BY_ZERO:
      return "integer divide by zero";
    case EXCEPTION_PRIV_INSTRUCTION:
      return "privileged instruction";
    case EXCEPTION_IN_PAGE_ERROR:
      return "in-page error";
    case 0xC0000374:
      return "heap corruption";
    case 0xC0000409:
      return "stack buffer overrun";
    case 0xE06D7363:
      return "C++ exception";
    default:
      return "exception";
  }
}

// Only committed, executable pages of a loaded image count; code generated at run time lies in
// private memory and is not recognized.
bool IsCode(const MEMORY_BASIC_INFORMATION& m) {
  return m.State == MEM_COMMIT && m.Type == MEM_IMAGE &&
         (m.Protect &
          (PAGE_EXECUTE | PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY));
}

// A module's file name; mapped-file names need no loader lock, which a hung
// thread may hold.
void ModuleName(Text& out, const void* base) {
  // Zeroed, so a failed query leaves an empty path and prints "?". The query gives a device path,
  // of which the part after the last separator is used.
  wchar_t path[MAX_PATH * 2] = {};
  (void)K32GetMappedFileNameW(GetCurrentProcess(), const_cast<void*>(base), path, MAX_PATH * 2);
  const wchar_t* name = path;
  for (const wchar_t* p = path; *p; ++p) {
    if (*p == L'\\' || *p == L'/') name = p + 1;
  }
  out.Wide(*name ? name : L"?");
}

void NoteModule(uintptr_t base);

// The module holding `address` as "name+offset".
void Where(Text& out, uint64_t address) {
  MEMORY_BASIC_INFORMATION m{};
  // Only asks about the address and never reads from it, so a wild value is harmless here.
  if (!VirtualQuery(reinterpret_cast<void*>(static_cast<uintptr_t>(address)), &m, sizeof(m)) ||
      m.State != MEM_COMMIT || m.Type != MEM_IMAGE) {
    out << " (in no module)";
    return;
  }
  // For an image the allocation base is its load address. With base 0x10000000, the address
  // 0x10001234 prints as "+0x1234", an offset that stays comparable between runs that load the
  // module elsewhere.
  NoteModule(reinterpret_cast<uintptr_t>(m.AllocationBase));
  out << " (";
  ModuleName(out, m.AllocationBase);
  out << "+";
  out.Hex(address - reinterpret_cast<uintptr_t>(m.AllocationBase)) << ")";
  // An address at the start of cef::CalledAfterRelease, or up to 15 bytes into it, is marked in
  // the record as a call through a released table.
  auto poison = reinterpret_cast<uintptr_t>(&cef::CalledAfterRelease);
  if (address >= poison && address < poison + 16) out << " a call through a released table of ours";
}

// ---- The modules a record names, with their build ids ----------------------

constexpr int kMaxModules = 64;
uintptr_t g_modules[kMaxModules];  // bases, in the order the record first names them
int g_module_count = 0;

// Each base is entered once. When 64 are held, further modules still appear by name and offset but
// get no line in the module list.
void NoteModule(uintptr_t base) {
  for (int i = 0; i < g_module_count; ++i) {
    if (g_modules[i] == base) return;
  }
  if (g_module_count < kMaxModules) g_modules[g_module_count++] = base;
}

// Reads this process's memory without faulting where nothing is mapped.
bool ReadOwn(uintptr_t at, void* to, size_t size) {
  // ReadProcessMemory reports a bad address as a failure where a plain read would raise a second
  // exception. A partial read counts as a failure too.
  SIZE_T read = 0;
  return ReadProcessMemory(GetCurrentProcess(), reinterpret_cast<const void*>(at), to, size,
                           &read) &&
         read == size;
}

// Read straight from the image, so the layout must stay as it is: 4 + 16 + 4 = 24 bytes without
// padding.
struct CodeViewRecord {
  DWORD signature;  // "RSDS"
  GUID guid;
  DWORD age;
};

// The CodeView record of the image's debug directory (the linker's build id).
bool ReadCodeView(uintptr_t base, CodeViewRecord& record) {
  IMAGE_DOS_HEADER dos{};
  IMAGE_NT_HEADERS nt{};
  // Each header is read and checked before a value from it is used to find the next; a damaged
  // image ends in "none" and not in a fault.
  if (!ReadOwn(base, &dos, sizeof(dos)) || dos.e_magic != IMAGE_DOS_SIGNATURE ||
      !ReadOwn(base + dos.e_lfanew, &nt, sizeof(nt)) || nt.Signature != IMAGE_NT_SIGNATURE ||
      nt.OptionalHeader.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_DEBUG) {
    return false;
  }
  const IMAGE_DATA_DIRECTORY& debug = nt.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_DEBUG];
  // The cap of 16 keeps a damaged size field from causing a long loop.
  const DWORD entries = std::min<DWORD>(debug.Size / sizeof(IMAGE_DEBUG_DIRECTORY), 16);
  for (DWORD i = 0; i < entries; ++i) {
    IMAGE_DEBUG_DIRECTORY entry{};
    if (!ReadOwn(base + debug.VirtualAddress + i * sizeof(entry), &entry, sizeof(entry))) break;
    if (entry.Type != IMAGE_DEBUG_TYPE_CODEVIEW || !entry.AddressOfRawData ||
        entry.SizeOfData < sizeof(record)) {
      continue;
    }
    // The signature is "RSDS" read as a little-endian number. An entry that fails the test is
    // passed over and the search goes on.
    if (ReadOwn(base + entry.AddressOfRawData, &record, sizeof(record)) &&
        record.signature == 0x53445352) {
      return true;
    }
  }
  return false;
}

// "name base 0x... build id <GUID><age>": the GUID's fields in hex and the
// age, as symbol stores key a program's symbols.
void Modules(Text& out) {
  out << "modules:\r\n";
  for (int i = 0; i < g_module_count; ++i) {
    out << "  ";
    ModuleName(out, reinterpret_cast<const void*>(g_modules[i]));
    out << " base ";
    out.Hex(g_modules[i]) << " build id ";
    CodeViewRecord cv{};
    if (ReadCodeView(g_modules[i], cv)) {
      // These fields keep their leading zeros: a Data1 of 0x1A2B is printed as 00001a2b.
      out.Digits(cv.guid.Data1, 8).Digits(cv.guid.Data2, 4).Digits(cv.guid.Data3, 4);
      for (BYTE b : cv.guid.Data4) out.Digits(b, 2);
      // The age has no leading zeros: 1 takes one digit, 0x1A takes two. Stopping at 8 also keeps
      // the shift below the 32 bits of the value.
      int width = 1;
      while (width < 8 && (cv.age >> (4 * width))) ++width;
      out.Digits(cv.age, width);
    } else {
      out << "none";
    }
    out << "\r\n";
  }
}

// Small numbers are common on a stack, and Windows maps nothing in the lowest 64 KB, so they are
// dropped without a system call.
bool PointsAtCode(uint64_t value) {
  MEMORY_BASIC_INFORMATION m{};
  return value > 0xFFFF &&
         VirtualQuery(reinterpret_cast<void*>(static_cast<uintptr_t>(value)), &m, sizeof(m)) &&
         IsCode(m);
}

struct Registers {
  uint64_t ip, sp, fp;
};

Registers RegistersOf(const CONTEXT& c) {
#ifdef _WIN64
  return {c.Rip, c.Rsp, c.Rbp};
#else
  return {c.Eip, c.Esp, c.Ebp};
#endif
}

void AllRegisters(Text& out, const CONTEXT& c) {
#ifdef _WIN64
  const struct {
    const char* name;
    DWORD64 value;
  } regs[] = {{"rip", c.Rip}, {"rsp", c.Rsp}, {"rbp", c.Rbp},      {"rax", c.Rax}, {"rbx", c.Rbx},
              {"rcx", c.Rcx}, {"rdx", c.Rdx}, {"rsi", c.Rsi},      {"rdi", c.Rdi}, {"r8", c.R8},
              {"r9", c.R9},   {"r10", c.R10}, {"r11", c.R11},      {"r12", c.R12}, {"r13", c.R13},
              {"r14", c.R14}, {"r15", c.R15}, {"eflags", c.EFlags}};
#else
  const struct {
    const char* name;
    DWORD value;
  } regs[] = {{"eip", c.Eip}, {"esp", c.Esp}, {"ebp", c.Ebp}, {"eax", c.Eax}, {"ebx", c.Ebx},
              {"ecx", c.Ecx}, {"edx", c.Edx}, {"esi", c.Esi}, {"edi", c.Edi}, {"eflags", c.EFlags}};
#endif
  out << "registers:";
  for (const auto& r : regs) {
    out << " " << r.name << "=";
    out.Hex(r.value);
  }
  out << "\r\n";
}

// The word at the stack pointer (the return address after a call through a
// bad pointer) and the first words above it that point into code.
void Stack(Text& out, uint64_t sp) {
  MEMORY_BASIC_INFORMATION m{};
  auto* at = reinterpret_cast<const BYTE*>(static_cast<uintptr_t>(sp));
  if (!VirtualQuery(at, &m, sizeof(m)) || m.State != MEM_COMMIT) {
    out << "stack: unreadable at ";
    out.Hex(sp) << "\r\n";
    return;
  }
  // The end of the memory region holding the stack pointer. The read stops there: in a 64-bit
  // build, 80 bytes below the end give 10 words.
  const BYTE* end = static_cast<const BYTE*>(m.BaseAddress) + m.RegionSize;
  // Static, because the failed thread may have little stack left, above all after an overflow. The
  // threads are handled one after another and share it.
  static uintptr_t words[kStackWords];
  SIZE_T count = std::min<SIZE_T>(kStackWords, (end - at) / sizeof(uintptr_t));
  SIZE_T read = 0;
  if (!count ||
      !ReadProcessMemory(GetCurrentProcess(), at, words, count * sizeof(uintptr_t), &read)) {
    out << "stack: unreadable at ";
    out.Hex(sp) << "\r\n";
    return;
  }
  count = read / sizeof(uintptr_t);
  out << "  [sp] ";
  out.Hex(words[0]);
  Where(out, words[0]);
  out << "\r\n";
  // This is a scan, not an unwinding of calls: leftover return addresses and stored function
  // pointers show up among the real callers.
  int shown = 0;
  // Word 0 has been printed already, whether or not it points at code.
  for (SIZE_T i = 1; i < count && shown < kCodeAddressesPerThread; ++i) {
    if (!PointsAtCode(words[i])) continue;
    out << "  [sp+";
    out.Hex(i * sizeof(uintptr_t)) << "] ";
    out.Hex(words[i]);
    Where(out, words[i]);
    out << "\r\n";
    ++shown;
  }
}

void Place(Text& out, const CONTEXT& c) {
  Registers r = RegistersOf(c);
  out << "  at ";
  out.Hex(r.ip);
  Where(out, r.ip);
  out << "\r\n";
  AllRegisters(out, c);
  Stack(out, r.sp);
  // Written out after each thread, so what is known so far is in the file if a later step fails.
  out.Flush();
}

void Fault(Text& out, const EXCEPTION_POINTERS& crash, DWORD thread) {
  const EXCEPTION_RECORD& e = *crash.ExceptionRecord;
  out << "exception: ";
  out.Hex(e.ExceptionCode) << " (" << CodeName(e.ExceptionCode) << ") flags ";
  out.Hex(e.ExceptionFlags) << " address ";
  out.Hex(reinterpret_cast<uintptr_t>(e.ExceptionAddress));
  Where(out, reinterpret_cast<uintptr_t>(e.ExceptionAddress));
  out << "\r\n";
  // For an access violation the first parameter is the kind of access and the second the address
  // that was touched.
  if (e.ExceptionCode == EXCEPTION_ACCESS_VIOLATION && e.NumberParameters >= 2) {
    const ULONG_PTR kind = e.ExceptionInformation[0];
    out << "access: "
        << (kind == 0   ? "read"
            : kind == 1 ? "write"
            : kind == 8 ? "execute"
                        : "?")
        << " at ";
    out.Hex(e.ExceptionInformation[1]) << "\r\n";
  }
  out << "faulting thread ";
  out.Dec(thread) << "\r\n";
  Place(out, *crash.ContextRecord);
}

// A crashed thread has been described by Fault already. The thread writing the record must be
// covered here as well: OtherThreads would otherwise suspend it, and nothing would resume it.
bool Skipped(const EndReport& report, DWORD id) {
  return id == report.skip[0] || id == report.skip[1] ||
         (report.cause == EndCause::kCrash && id == report.crash_thread);
}

void OtherThreads(Text& out, const EndReport& report) {
  platform::ScopedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  if (!snapshot) return;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof(entry);
  int listed = 0;
  for (BOOL more = Thread32First(snapshot.get(), &entry); more && listed < kMaxThreads;
       more = Thread32Next(snapshot.get(), &entry)) {
    // The snapshot holds the threads of the whole system, hence the check of the owner.
    if (entry.th32OwnerProcessID != GetCurrentProcessId() || Skipped(report, entry.th32ThreadID)) {
      continue;
    }
    platform::ScopedHandle thread(
        OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT, FALSE, entry.th32ThreadID));
    if (!thread) continue;
    out << "thread ";
    out.Dec(entry.th32ThreadID) << "\r\n";
    CONTEXT context{};
    context.ContextFlags = CONTEXT_FULL;
    // Until ResumeThread, nothing may wait for a lock the suspended thread could hold, the heap's
    // included; Place therefore works with buffers alone. The value -1 means the suspension
    // failed, and there is nothing to resume.
    if (SuspendThread(thread.get()) != static_cast<DWORD>(-1)) {
      if (GetThreadContext(thread.get(), &context)) Place(out, context);
      ResumeThread(thread.get());
    }
    ++listed;
  }
}

// "crash-YYYYMMDD-HHMMSS-<pid>": sorts by time. The text and the dump of one
// record share the time `t`, also when the dump begins a second later.
platform::ScopedHandle CreateRecordFile(const SYSTEMTIME& t, const wchar_t* extension) {
  // The 64 extra units hold the name, the extension and the terminator: at most 36 characters and
  // the zero.
  wchar_t path[MAX_PATH * 2 + 64];
  int length =
      wsprintfW(path, L"%scrash-%04u%02u%02u-%02u%02u%02u-%lu%s", g_folder, t.wYear, t.wMonth,
                t.wDay, t.wHour, t.wMinute, t.wSecond, GetCurrentProcessId(), extension);
  // The native call counts bytes, without the terminator: 10 characters are a length of 20.
  UNICODE_STRING name{static_cast<USHORT>(length * sizeof(wchar_t)),
                      static_cast<USHORT>(length * sizeof(wchar_t)), path};
  OBJECT_ATTRIBUTES attributes;
  InitializeObjectAttributes(&attributes, &name, OBJ_CASE_INSENSITIVE, nullptr, nullptr);
  IO_STATUS_BLOCK status{};
  HANDLE file = nullptr;
  // A file of the same name is overwritten, which takes a second record of this process within the
  // same second. The synchronous option and SYNCHRONIZE belong together and let WriteFile be used
  // without an overlapped structure. Others may read the file meanwhile.
  if (NtCreateFile(&file, GENERIC_WRITE | SYNCHRONIZE, &attributes, &status, nullptr,
                   FILE_ATTRIBUTE_NORMAL, FILE_SHARE_READ, FILE_OVERWRITE_IF,
                   FILE_SYNCHRONOUS_IO_NONALERT | FILE_NON_DIRECTORY_FILE, nullptr, 0) < 0) {
    return platform::ScopedHandle();
  }
  return platform::ScopedHandle(file);
}

// The stack of the failed thread only; the others keep their registers (their
// stacks are in the text record). Wine copies memory into a dump slowly: every
// stack took it past 20 s, while the client holds the single-client lock.
BOOL CALLBACK OnlyFailedStack(void* param, const PMINIDUMP_CALLBACK_INPUT in,
                              PMINIDUMP_CALLBACK_OUTPUT out) {
  const DWORD failed = *static_cast<const DWORD*>(param);
  if ((in->CallbackType == ThreadCallback || in->CallbackType == ThreadExCallback) &&
      in->Thread.ThreadId != failed) {
    // Only the stack bits are cleared, so the thread itself remains in the dump.
    out->ThreadWriteFlags &= ~static_cast<ULONG>(ThreadWriteStack | ThreadWriteBackingStore);
  }
  return TRUE;
}

void WriteDump(const EndReport& report, const SYSTEMTIME& t) {
  if (!g_write_dump) return;
  platform::ScopedHandle file = CreateRecordFile(t, L".dmp");
  if (!file) return;
  MINIDUMP_EXCEPTION_INFORMATION info{};
  info.ThreadId = report.crash_thread;
  info.ExceptionPointers = const_cast<EXCEPTION_POINTERS*>(report.crash);
  // The exception pointers are addresses in this process, which is also the one being dumped.
  info.ClientPointers = FALSE;
  // The callback gets the address of this local, which lives until the dump call returns.
  DWORD failed = report.crash_thread;
  MINIDUMP_CALLBACK_INFORMATION only_failed{&OnlyFailedStack, &failed};
  (void)g_write_dump(GetCurrentProcess(), GetCurrentProcessId(), file.get(), MiniDumpNormal,
                     report.crash ? &info : nullptr, nullptr, &only_failed);
}

// Older records beyond the newest few are removed, so a client that fails at
// every start does not fill the disk.
void KeepNewestRecords(const std::wstring& folder) {
  // The heap may be used here, as this runs during preparation and not at a crash.
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  {
    platform::ScopedFind search(FindFirstFileW((folder + L"crash-*").c_str(), &found));
    if (!search) return;
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.emplace_back(found.cFileName);
    } while (FindNextFileW(search.get(), &found));
  }
  // The date and time fields have fixed widths, so the order of the names is the order in time.
  std::sort(names.begin(), names.end());
  // A record is a .txt and a .dmp of one name: keep the newest names whole.
  std::vector<std::wstring> stems;
  for (const std::wstring& name : names) {
    std::wstring stem = name.substr(0, name.find_last_of(L'.'));
    // Sorting puts the two files of a record side by side, so comparing with the last stem is
    // enough to count the pair once.
    if (stems.empty() || stems.back() != stem) stems.push_back(stem);
  }
  if (stems.size() <= kKeptRecords) return;
  // With 10 records this is stems[2]: the two before it are deleted and 8 stay.
  const std::wstring& oldest_kept = stems[stems.size() - kKeptRecords];
  for (const std::wstring& name : names) {
    // The names are sorted, so the first one that reaches the oldest kept stem ends the deleting.
    // Comparing only the stem's length leaves the extension out.
    if (name.compare(0, oldest_kept.size(), oldest_kept) >= 0) break;
    (void)DeleteFileW((folder + name).c_str());  // a record in use stays
  }
}

}  // namespace

// An empty g_folder means that no records are written. It is cleared first, so each early return
// leaves recording off, even after an earlier successful call.
void PrepareCrashRecords(const std::wstring& folder) {
  g_folder[0] = L'\0';
  if (folder.empty()) return;
  std::wstring full(MAX_PATH * 2, L'\0');
  DWORD n = GetFullPathNameW(folder.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  // 0 is a failure; a value of the buffer's size or more means the full path did not fit.
  if (n == 0 || n >= full.size()) return;
  full.resize(n);
  // CreateRecordFile puts "crash-" directly behind the folder, so the separator has to be there.
  if (full.back() != L'\\' && full.back() != L'/') full += L'\\';
  KeepNewestRecords(full);
  // "C:\..." as "\??\C:\...", "\\server\share\..." as "\??\UNC\server\share\...".
  std::wstring native = full.compare(0, 4, L"\\\\?\\") == 0 ? L"\\??\\" + full.substr(4)
                        : full.compare(0, 2, L"\\\\") == 0  ? L"\\??\\UNC\\" + full.substr(2)
                                                            : L"\\??\\" + full;
  // Leaves room for the terminator, so the copy below cannot cut the path short.
  if (native.size() >= MAX_PATH * 2) return;
  lstrcpynW(g_folder, native.c_str(), MAX_PATH * 2);
  // Loaded once and kept: a crashed process may be unable to load a library, as another thread can
  // hold the loader lock.
  if (!g_write_dump) {
    if (HMODULE dbghelp = LoadLibraryW(L"dbghelp.dll")) {
      g_write_dump = reinterpret_cast<MiniDumpWriteDumpFn>(
          reinterpret_cast<void*>(GetProcAddress(dbghelp, "MiniDumpWriteDump")));
      // The dump needs no symbols; loading them for every module takes seconds.
      auto get_options = reinterpret_cast<DWORD(WINAPI*)()>(
          reinterpret_cast<void*>(GetProcAddress(dbghelp, "SymGetOptions")));
      auto set_options = reinterpret_cast<DWORD(WINAPI*)(DWORD)>(
          reinterpret_cast<void*>(GetProcAddress(dbghelp, "SymSetOptions")));
      if (get_options && set_options) set_options(get_options() | SYMOPT_DEFERRED_LOADS);
    }
  }
}

void WriteCrashRecord(const EndReport& report) {
  if (!g_folder[0]) return;
  // Taken once for both file names, so that KeepNewestRecords sees the text and the dump as one
  // record.
  SYSTEMTIME named{};
  GetSystemTime(&named);
  platform::ScopedHandle file = CreateRecordFile(named, L".txt");
  // Without the text file no dump is tried either.
  if (!file) return;
  // The table is static; bases left from an earlier record would otherwise be listed again.
  g_module_count = 0;
  {
    Text out(file.get());
    SYSTEMTIME t{};
    GetSystemTime(&t);
    wchar_t when[32];
    (void)wsprintfW(when, L"%04u-%02u-%02u %02u:%02u:%02u UTC", t.wYear, t.wMonth, t.wDay, t.wHour,
                    t.wMinute, t.wSecond);
    out << "orvelbrsvgw crash record\r\nprocess ";
    out.Dec(GetCurrentProcessId()) << ", ";
    out.Wide(when) << "\r\ncause: ";
    switch (report.cause) {
      case EndCause::kCrash:
        out << "crash\r\n";
        break;
      case EndCause::kHang:
        out << "hang: the guarded work did not return in time\r\n";
        break;
      case EndCause::kThreadEnded:
        out << "the UI thread ended before the process, exit code ";
        out.Hex(report.thread_exit_code) << "\r\n";
        break;
    }
    // The cause is in the file before the riskier work of reading stacks and suspending threads
    // begins.
    out.Flush();
    if (report.cause == EndCause::kCrash && report.crash) {
      Fault(out, *report.crash, report.crash_thread);
    }
    out << "other threads:\r\n";
    OtherThreads(out, report);
    // Has to follow Fault and OtherThreads, whose addresses fill the table printed here.
    Modules(out);
    out << "end of record\r\n";
  }
  // The block above has ended, so the text is fully handed to the system; this forces it to disk.
  // The slow dump comes afterwards, and if it hangs or fails, the text record is already complete.
  FlushFileBuffers(file.get());
  file.Reset();
  WriteDump(report, named);
}

}  // namespace comp
