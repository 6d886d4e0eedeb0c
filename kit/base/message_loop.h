// The kit's UI message loop: pumps Windows messages on the calling thread and
// runs the tasks posted to it (also inside modal loops such as message boxes
// and window dragging, because tasks arrive through a message-only window).
#pragma once

#include <memory>

namespace base {

class UIMessageLoopImpl;

class UIMessageLoop {
 public:
  UIMessageLoop();
  ~UIMessageLoop();
  UIMessageLoop(const UIMessageLoop&) = delete;
  UIMessageLoop& operator=(const UIMessageLoop&) = delete;

  // Pumps until WM_QUIT; returns its exit code.
  int Run();

  // True when the loop's task window was created.
  bool IsValid() const;

 private:
  std::shared_ptr<UIMessageLoopImpl> impl_;
};

}  // namespace base
