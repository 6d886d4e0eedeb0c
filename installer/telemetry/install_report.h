// The signed install report sent to the log service.
#pragma once

#include <string>

#include "installer/telemetry/http_rules.h"

// The request's deadline and abort (telemetry::MostRequestTime), and a second
// for the machine address, which asks only local sources (tens of ms here).
inline constexpr unsigned long kMostReportTimeMs =
    telemetry::MostRequestTime(telemetry::HttpTimeouts()) + 1000;

// Builds one record (address and time read anew), signs it and sends it to
// the log service; a failure changes nothing. Returns the requester's result
// code, for the install log only.
//
// May run on any thread, one report at a time (the machine-address sources
// are not made for parallel use); it leaves no thread behind. It returns
// within kMostReportTimeMs whatever the service does (silent, trickling,
// flooding headers or body, redirecting) and receives at most
// telemetry::kReceiveLimit bytes: a caller waiting for it sizes its wait so.
int SendInstallReport(const std::wstring& user_id, const std::wstring& game_code,
                      const std::wstring& step);

// The same report to another host ("name" or "name:port"); returns the
// requester's result code so tests can see it.
int SendInstallReportTo(const std::wstring& host, const std::wstring& user_id,
                        const std::wstring& game_code, const std::wstring& step);

// 32 lowercase hex digits: MD5 of the text in the ANSI code page. Empty when
// the system's hash provider is not available.
std::wstring Md5Hex(const std::wstring& text);
