// A kit thread object that runs a UI message loop on the calling thread.
#pragma once

#include <memory>
#include <string>

#include "kit/base/weak_callback.h"

namespace base {

class UIMessageLoop;

class Thread : public virtual SupportWeakCallback {
 public:
  explicit Thread(std::string name) : name_(std::move(name)) {}
  ~Thread() override = default;
  const std::string& GetName() const { return name_; }
  // Operating-system id of the thread that runs this object, 0 before it runs.
  unsigned long GetOsThreadId() const { return os_thread_id_; }

 protected:
  unsigned long os_thread_id_ = 0;

 private:
  std::string name_;
};

enum class MessageLoopType { kUI };

class FrameworkThread : public Thread {
 public:
  explicit FrameworkThread(std::string name);
  ~FrameworkThread() override;

  // Installs the thread record, creates the loop, calls Init(), runs the loop
  // until WM_QUIT, calls Cleanup() and destroys loop and record. Returns the
  // quit code, or -1 when the loop could not be created.
  virtual int RunOnCurrentThreadWithLoop(MessageLoopType type);

  // Called from Cleanup() when the thread ends as planned.
  void SetThreadWasQuitProperly(bool quit_properly) { quit_properly_ = quit_properly; }
  bool ThreadWasQuitProperly() const { return quit_properly_; }

  // The FrameworkThread running on the calling thread, or nullptr.
  static FrameworkThread* Current();

 protected:
  // On the thread, after the loop exists and before it runs.
  virtual void Init() {}
  // On the thread, after the loop has ended and before it is destroyed.
  virtual void Cleanup() {}

 private:
  bool quit_properly_ = false;
};

}  // namespace base
