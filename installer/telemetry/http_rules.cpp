#include "installer/telemetry/http_rules.h"

#include <cstring>

namespace telemetry {

HttpResult HttpResultForError(unsigned long error) {
  return error == kInternetTimeout ? kHttpTimedOut : kHttpFailed;
}

void AppendReplyPiece(std::string& collected, const char* piece, size_t length) {
  // A zero byte cuts off the rest of this piece only; later pieces are still appended.
  const void* zero = std::memchr(piece, 0, length);
  collected.append(piece, zero ? static_cast<const char*>(zero) - piece : length);
}

size_t NextPieceSize(size_t read) {
  if (read >= kReplyLimit) return 0;
  return kReplyLimit - read < kReplyPieceSize ? kReplyLimit - read : kReplyPieceSize;
}

unsigned long CappedTimeout(unsigned long timeout_ms, unsigned long total_ms) {
  return timeout_ms < total_ms ? timeout_ms : total_ms;
}

}  // namespace telemetry
