// Runs one telemetry operation with the real platform calls and prints what it
// saw, one "name value" line each, for the black-box tests under Wine:
//   get <address> [time-out ms] [deadline ms]   result, error, reply (UTF-8 as hex),
//                                   then request threads left and the peak memory
//   report <host> <user> <game> <step>   result, then the same counts
//   report-on-thread <host> <user> <game> <step>   the same, sent from a thread of its own
//   report-default <user> <game> <step>   to the build's log service host
//   md5 <text>                      Md5Hex of the text
//   mac                             QueryMacAddress and every source alone
#include <windows.h>
#include <psapi.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "installer/telemetry/http_client.h"
#include "installer/telemetry/install_report.h"
#include "installer/telemetry/machine_identity.h"
#include "platform/text/utf.h"

namespace {

std::string Hex(const std::string& bytes) {
  std::string hex;
  char digits[3];
  for (unsigned char b : bytes) {
    std::snprintf(digits, sizeof(digits), "%02x", b);
    hex += digits;
  }
  return hex;
}

void Print(const char* name, const std::wstring& value) {
  std::printf("%s %s\n", name, Hex(platform::WideToUtf8(value)).c_str());
}

// What is left of the request once the call has returned: request threads
// still running, and the process's peak memory.
void PrintAfterwards() {
  PROCESS_MEMORY_COUNTERS memory = {};
  memory.cb = sizeof(memory);
  GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
  std::printf("threads %ld\npeak_working_set_kib %lu\n", CHttpClient::RunningRequests(),
              static_cast<unsigned long>(memory.PeakWorkingSetSize / 1024));
}

struct ThreadReport {
  const std::vector<std::wstring>* args;
  int result;
};

DWORD WINAPI ReportOnThread(void* param) {
  auto* report = static_cast<ThreadReport*>(param);
  const std::vector<std::wstring>& a = *report->args;
  report->result = SendInstallReportTo(a[2], a[3], a[4], a[5]);
  return 0;
}

int Get(const std::vector<std::wstring>& args) {
  telemetry::HttpTimeouts timeouts;
  if (args.size() > 3) {
    timeouts.connect_ms = timeouts.send_ms = timeouts.receive_ms = std::stoul(args[3]);
  }
  if (args.size() > 4) timeouts.total_ms = std::stoul(args[4]);
  CHttpClient client(timeouts);
  std::wstring reply = L"not cleared";
  const int result = client.SendGetRequest(args[2], reply);
  std::printf("result %d\nerror %lu\n", result, client.last_error());
  Print("reply", reply);
  PrintAfterwards();
  return 0;
}

int Mac() {
  Print("query", QueryMacAddress());
  const struct {
    const char* name;
    void (*source)(std::wstring&);
  } sources[] = {{"snmp", MacFromSnmp},
                 {"netbios", MacFromNetbios},
                 {"adapter_list", MacFromAdapterList},
                 {"adapter_addresses", MacFromAdapterAddresses}};
  for (const auto& s : sources) {
    std::wstring text = telemetry::kZeroMac;
    s.source(text);
    Print(s.name, text);
  }
  std::vector<telemetry::stNetPcInfo> adapters;
  ListAdapters(adapters);
  for (const auto& a : adapters) {
    Print("adapter", a.physical_address + L"|" + a.description + L"|" + a.type_name + L"|" +
                         a.ip_address + L"|" + a.index);
  }
  return 0;
}

}  // namespace

int main() {
  int count = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::wstring> args(argv, argv + count);
  LocalFree(argv);
  int rc = 2;
  if (args.size() >= 3 && args[1] == L"get") {
    rc = Get(args);
  } else if (args.size() == 6 && args[1] == L"report") {
    std::printf("result %d\n", SendInstallReportTo(args[2], args[3], args[4], args[5]));
    PrintAfterwards();
    rc = 0;
  } else if (args.size() == 6 && args[1] == L"report-on-thread") {
    ThreadReport report = {&args, -1};
    HANDLE thread = CreateThread(nullptr, 0, ReportOnThread, &report, 0, nullptr);
    WaitForSingleObject(thread, INFINITE);
    CloseHandle(thread);
    std::printf("result %d\n", report.result);
    PrintAfterwards();
    rc = 0;
  } else if (args.size() == 5 && args[1] == L"report-default") {
    SendInstallReport(args[2], args[3], args[4]);
    rc = 0;
  } else if (args.size() == 3 && args[1] == L"md5") {
    Print("md5", Md5Hex(args[2]));
    rc = 0;
  } else if (args.size() == 2 && args[1] == L"mac") {
    rc = Mac();
  } else {
    std::fprintf(stderr, "usage: telemetry_probe get|report|md5|mac ...\n");
  }
  std::fflush(stdout);
  return rc;
}
