// Strings that travel as the lParam of a posted message. Any program on the
// desktop can post the same message number with a made-up lParam, so the
// receiver takes back only a pointer this process handed out and recorded.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace client {

class PostedStrings {
 public:
  // A recorded copy of `text` meant for `receiver`; it stays owned here
  // until taken or dropped. Any thread.
  const std::wstring* Add(const void* receiver, std::wstring text);

  // The copy recorded at `payload` for `receiver`, now the caller's; nullptr
  // for any other value (never dereferenced). Any thread.
  std::unique_ptr<std::wstring> Take(const void* receiver, std::uintptr_t payload);

  // Frees every copy still recorded for `receiver`: its window is gone and
  // the system has discarded the messages that carried them.
  void Drop(const void* receiver);

  size_t PendingFor(const void* receiver) const;

 private:
  struct Entry {
    const void* receiver;
    std::unique_ptr<std::wstring> text;
  };
  mutable std::mutex mutex_;
  std::map<std::uintptr_t, Entry> entries_;
};

}  // namespace client
