// A test window built from a description file of the staged resources. The
// browser element becomes a plain control: no engine in these programs.
#pragma once

#include <string>

#include "kit/ui/control.h"

namespace testkit {

// Base: ui::WindowImplBase or a window derived from it.
template <typename Base>
class DescribedWindow : public Base {
 public:
  DescribedWindow(std::wstring window_class, std::wstring folder, std::wstring file)
      : class_(std::move(window_class)), folder_(std::move(folder)), file_(std::move(file)) {}
  std::wstring GetWindowClassName() const override { return class_; }
  std::wstring GetSkinFolder() override { return folder_; }
  std::wstring GetSkinFile() override { return file_; }
  ui::Control* CreateControl(const std::wstring& name) override {
    return name == L"CefControl" ? new ui::Control() : nullptr;
  }
  void InitWindow() override { ++init_calls; }
  // How often the kit has called InitWindow().
  int init_calls = 0;

 private:
  std::wstring class_, folder_, file_;
};

}  // namespace testkit
