// The client's UI thread: the process's main thread running the kit's UI
// loop, registered as base::kUiThread.
#pragma once

#include <string>

#include "kit/base/framework_thread.h"

class MainThread : public base::FrameworkThread {
 public:
  // `program_folder` ends with a separator; resources live under it.
  explicit MainThread(std::wstring program_folder);
  ~MainThread() override;

 protected:
  void Init() override;
  void Cleanup() override;

 private:
  std::wstring program_folder_;
};
