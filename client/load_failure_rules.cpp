/*
 * Turns engine error codes and HTTP statuses into failure kinds, builds the page shown for a
 * failure, and tracks which main-frame load is being timed. Load events go into LoadWatch; a
 * returned LoadFailure supplies the kind and code for FailurePage, while nullopt means there is
 * nothing to show. LoadWatch keeps the address for the next retry, and its tickets tie each
 * timeout to one load. The failed state outlasts the display of the client's own page and ends
 * only with an HTTP response that is no failure.
 */
#include "client/load_failure_rules.h"

#include <algorithm>

namespace client {
namespace {

// The engine's network errors (Chromium's net_error_list.h) that have a
// reason of their own; every other failure is kOther.
struct NetErrorKind {
  int code;
  LoadFailureKind kind;
};
// Searched from the top after the ignored codes and the certificate block, so an entry for a code
// in either of those would have no effect.
constexpr NetErrorKind kNetErrors[] = {
    {-6, LoadFailureKind::kNotFound},        // FILE_NOT_FOUND
    {-7, LoadFailureKind::kTimedOut},        // TIMED_OUT
    {-21, LoadFailureKind::kUnreachable},    // NETWORK_CHANGED
    {-100, LoadFailureKind::kNoAnswer},      // CONNECTION_CLOSED
    {-101, LoadFailureKind::kReset},         // CONNECTION_RESET
    {-102, LoadFailureKind::kRefused},       // CONNECTION_REFUSED
    {-103, LoadFailureKind::kReset},         // CONNECTION_ABORTED
    {-104, LoadFailureKind::kUnreachable},   // CONNECTION_FAILED
    {-105, LoadFailureKind::kNameNotFound},  // NAME_NOT_RESOLVED
    {-106, LoadFailureKind::kUnreachable},   // INTERNET_DISCONNECTED
    {-108, LoadFailureKind::kUnreachable},   // ADDRESS_INVALID
    {-109, LoadFailureKind::kUnreachable},   // ADDRESS_UNREACHABLE
    {-111, LoadFailureKind::kProxy},         // TUNNEL_CONNECTION_FAILED
    {-115, LoadFailureKind::kProxy},         // PROXY_AUTH_UNSUPPORTED
    {-118, LoadFailureKind::kTimedOut},      // CONNECTION_TIMED_OUT
    {-127, LoadFailureKind::kProxy},         // PROXY_AUTH_REQUESTED
    {-130, LoadFailureKind::kProxy},         // PROXY_CONNECTION_FAILED
    {-131, LoadFailureKind::kProxy},         // MANDATORY_PROXY_CONFIGURATION_FAILED
    {-136, LoadFailureKind::kProxy},         // PROXY_CERTIFICATE_INVALID
    {-137, LoadFailureKind::kNameNotFound},  // NAME_RESOLUTION_FAILED
    {-138, LoadFailureKind::kUnreachable},   // NETWORK_ACCESS_DENIED
    {-150, LoadFailureKind::kCertificate},   // SSL_PINNED_KEY_NOT_IN_CERT_CHAIN
    {-320, LoadFailureKind::kServerError},   // INVALID_RESPONSE
    {-321, LoadFailureKind::kServerError},   // INVALID_CHUNKED_ENCODING
    {-323, LoadFailureKind::kProxy},         // UNEXPECTED_PROXY_AUTH
    {-324, LoadFailureKind::kNoAnswer},      // EMPTY_RESPONSE
    {-336, LoadFailureKind::kProxy},         // NO_SUPPORTED_PROXIES
    {-501, LoadFailureKind::kCertificate},   // INSECURE_RESPONSE
};

// Not a failure to show: none; ABORTED (stopped, replaced, or cancelled by
// the client's policy); BLOCKED_BY_CLIENT; DISALLOWED_URL_SCHEME and
// UNKNOWN_URL_SCHEME (the engine hands such addresses elsewhere).
constexpr int kAborted = -3;
constexpr int kNotFailures[] = {0, kAborted, -20, -301, -302};

// Chromium's block of certificate errors, ERR_CERT_COMMON_NAME_INVALID
// (-200) down to its end marker.
constexpr int kFirstCertError = -200;
constexpr int kLastCertError = -299;

}  // namespace

std::optional<LoadFailureKind> KindOfNetError(int net_error) {
  if (std::find(std::begin(kNotFailures), std::end(kNotFailures), net_error) !=
      std::end(kNotFailures)) {
    return std::nullopt;
  }
  // The codes are negative, so the first one is the largest: -201 lies in the block, -300 does not
  // and ends as kOther. Certificate errors outside it, such as -150, need a table entry.
  if (net_error <= kFirstCertError && net_error >= kLastCertError) {
    return LoadFailureKind::kCertificate;
  }
  for (const NetErrorKind& e : kNetErrors) {
    if (e.code == net_error) return e.kind;
  }
  return LoadFailureKind::kOther;
}

// Other statuses, 403 for example, give nullopt: the server's own page stays, and Ended counts it
// as a success.
std::optional<LoadFailureKind> KindOfHttpStatus(int http_status) {
  if (http_status == 404) return LoadFailureKind::kNotFound;
  if (http_status >= 500 && http_status <= 599) return LoadFailureKind::kServerError;
  return std::nullopt;
}

// The text goes into the page's HTML unescaped, so it must hold no markup. The views point to
// string literals and stay valid.
std::string_view FailureReason(LoadFailureKind kind) {
  switch (kind) {
    case LoadFailureKind::kRefused:
      return "服务器拒绝了连接，可能正在维护。";
    case LoadFailureKind::kUnreachable:
      return "无法连接到服务器，请检查网络连接。";
    case LoadFailureKind::kNameNotFound:
      return "找不到服务器地址，请检查网络连接。";
    case LoadFailureKind::kTimedOut:
      return "连接服务器超时。";
    case LoadFailureKind::kNoAnswer:
      return "服务器没有响应。";
    case LoadFailureKind::kReset:
      return "与服务器的连接被中断。";
    case LoadFailureKind::kProxy:
      return "无法连接到代理服务器，请检查代理设置。";
    case LoadFailureKind::kCertificate:
      return "服务器的安全证书无效，已拒绝连接。";
    case LoadFailureKind::kServerError:
      return "服务器出错，请稍后再试。";
    case LoadFailureKind::kNotFound:
      return "找不到请求的页面。";
    case LoadFailureKind::kOther:
      break;
  }
  return "页面无法打开。";
}

std::string FailurePage(const LoadFailure& failure) {
  // Colours of the start artwork: night blue, gold edges and lettering.
  std::string page = R"HTML(<!DOCTYPE html><html lang="zh-CN"><head><meta charset="utf-8">
<title>Brisvane</title><style>
html, body { margin:0; height:100%; background:#11142b; color:#dfe3f0; overflow:hidden;
  font-family:"Microsoft YaHei","微软雅黑",sans-serif; -webkit-user-select:none; }
#panel { position:absolute; left:50%; top:50%; width:440px; height:240px;
  margin:-120px 0 0 -220px; box-sizing:border-box; border:2px solid #e3b65a;
  border-radius:6px; background:#171a3a; text-align:center; }
#brand { margin-top:22px; font:bold 30px Georgia,"Times New Roman",serif; color:#f5d27a; }
#title { margin-top:10px; font-size:18px; color:#f5d27a; }
#reason { margin:12px 24px 0; font-size:14px; line-height:20px; }
#code { margin-top:6px; font-size:12px; color:#8e99a6; }
#retry { position:absolute; left:160px; top:176px; width:120px; height:36px;
  border:1px solid #e3b65a; border-radius:4px; background:#2a2f5c; color:#f5d27a;
  font:16px "Microsoft YaHei","微软雅黑",sans-serif; cursor:pointer; outline:none; }
#retry:hover { background:#3a4178; }
</style></head><body><div id="panel">
<div id="brand">Brisvane</div><div id="title">页面加载失败</div>
<div id="reason">)HTML";
  page += FailureReason(failure.kind);
  page += "客户端会自动重试。</div>\n<div id=\"code\">";
  // A passed bound has code 0 and leaves this line empty. Otherwise the sign tells the source:
  // -102 is shown as an engine error, 503 as "HTTP 503".
  if (failure.code != 0) {
    page += failure.code < 0 ? "错误代码 " : "HTTP ";
    page += std::to_string(failure.code);
  }
  page += R"HTML(</div>
<button id="retry" type="button">重试</button></div>
<script>
function retry() {
  if (typeof ClientWebInstance !== "undefined")
    ClientWebInstance.call(")HTML";
  // Pasted into a quoted script string, so the name must hold no quote or backslash.
  page += kRetryFunction;
  page += R"HTML(", function () {});
}
document.getElementById("retry").addEventListener("click", retry);
document.addEventListener("keydown", function (e) {
  if (e.keyCode === 116) { e.preventDefault(); retry(); }
});
document.addEventListener("contextmenu", function (e) { e.preventDefault(); });
</script></body></html>)HTML";
  return page;
}

// Successive calls give 2, 4, 8, 16, 32 and then 60 s, as 64 is capped; it stays at 60 until
// Reset.
uint64_t RetryBackoff::Next() {
  const uint64_t now = next_ms_;
  next_ms_ = std::min(next_ms_ * 2, kLastMs);
  return now;
}

// The address is taken by value because a retry passes RetryAddress(), a reference to the very
// member assigned here. An older bound stops counting at once, even if the new one has yet to
// start.
std::optional<uint64_t> LoadWatch::Begin(std::wstring address) {
  address_ = std::move(address);
  begun_ = true;
  bound_live_ = false;
  if (!engine_loading_) return std::nullopt;
  // The engine goes straight on to the new load: no further start notice.
  return StartBound();
}

// A stop notice leaves begun_ set, so the end of a replaced load does not use up the bound of the
// next. Loads the window did not begin get no bound.
std::optional<uint64_t> LoadWatch::LoadingChanged(bool is_loading) {
  engine_loading_ = is_loading;
  if (!is_loading || !begun_) return std::nullopt;
  return StartBound();
}

// A new number outdates earlier timers: once ticket 2 is out, the timer of ticket 1 does nothing.
uint64_t LoadWatch::StartBound() {
  begun_ = false;
  committed_ = false;
  bound_live_ = true;
  return ++ticket_;
}

void LoadWatch::Committed() {
  committed_ = true;
  refusal_.reset();
}

void LoadWatch::CertificateRefused(int cert_error, std::wstring address) {
  refusal_ = Refusal{cert_error, std::move(address)};
}

std::optional<LoadFailure> LoadWatch::Error(int net_error, std::wstring_view failed_address) {
  // With a refusal of -201 stored, an abort (-3) of the same address becomes -201 and is shown as
  // a certificate failure; an abort of another address stays ignored.
  if (refusal_ && net_error == kAborted && failed_address == refusal_->address) {
    net_error = refusal_->cert_error;
  }
  refusal_.reset();
  const std::optional<LoadFailureKind> kind = KindOfNetError(net_error);
  // Leaves before any state of the current load changes: the abort of a replaced load must not end
  // the new one's bound or alter its address.
  if (!kind) return std::nullopt;
  if (!failed_address.empty()) address_ = std::wstring(failed_address);
  return Fail({*kind, net_error});
}

std::optional<LoadFailure> LoadWatch::Ended(int http_status, std::wstring_view address) {
  committed_ = true;
  bound_live_ = false;
  if (const std::optional<LoadFailureKind> kind = KindOfHttpStatus(http_status)) {
    if (!address.empty()) address_ = std::wstring(address);
    return Fail({*kind, http_status});
  }
  // Status 0: an engine's or the client's own page; the failure stays.
  if (http_status != 0) {
    // A retry still waiting finds Failed() false and does nothing; the next failure starts again
    // at 2 s.
    failed_ = false;
    backoff_.Reset();
  }
  return std::nullopt;
}

std::optional<LoadFailure> LoadWatch::BoundPassed(uint64_t ticket) {
  if (!bound_live_ || ticket != ticket_ || committed_) return std::nullopt;
  return Fail({LoadFailureKind::kNoAnswer, 0});
}

// Clearing begun_ keeps the failure page's own loading from being timed as the window's load, and
// clearing bound_live_ keeps a running timer from reporting the same load twice.
LoadFailure LoadWatch::Fail(LoadFailure failure) {
  failed_ = true;
  begun_ = false;
  bound_live_ = false;
  return failure;
}

}  // namespace client
