// Records handed to the engine, filled in one place: the settings of the
// engine's start (a scope freeing their strings), a browser's settings, and
// (Windows) the window of a browser, a child or a popup, owning its name.
#pragma once

#include <string_view>

#include "client/browser/cef/capi.h"
#include "client/browser/cef/string.h"

namespace cef {

// The settings record: zero but for its size, its strings freed with it.
class SettingsScope {
 public:
  SettingsScope() : settings_() { settings_.size = sizeof(settings_); }
  ~SettingsScope() { ClearSettingsStrings(settings_); }
  SettingsScope(const SettingsScope&) = delete;
  SettingsScope& operator=(const SettingsScope&) = delete;
  cef_settings_t& get() { return settings_; }

 private:
  cef_settings_t settings_;
};

// A browser's settings: the engine's defaults.
inline cef_browser_settings_t DefaultBrowserSettings() {
  cef_browser_settings_t settings{};
  settings.size = sizeof(settings);
  return settings;
}

#ifdef _WIN32
class WindowInfo {
 public:
  // A child window of `parent` over the given rectangle.
  static WindowInfo Child(cef_window_handle_t parent, int x, int y, int width, int height) {
    WindowInfo w(WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_TABSTOP | WS_VISIBLE, x, y,
                 width, height);
    w.info_.parent_window = parent;
    return w;
  }
  // A top-level window named `name`, placed by the system unless x and y say.
  static WindowInfo Popup(std::wstring_view name, int width, int height, int x = CW_USEDEFAULT,
                          int y = CW_USEDEFAULT) {
    WindowInfo w(WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | WS_VISIBLE, x, y, width,
                 height);
    Assign(&w.info_.window_name, WideToUtf16(name));
    return w;
  }
  WindowInfo(WindowInfo&& other) noexcept : info_(other.info_) {
    other.info_.window_name = cef_string_t{};
  }
  WindowInfo& operator=(WindowInfo&&) = delete;
  ~WindowInfo() { Clear(&info_.window_name); }

  const cef_window_info_t* get() const { return &info_; }

 private:
  WindowInfo(DWORD style, int x, int y, int width, int height) : info_() {
    info_.style = style;
    info_.x = x;
    info_.y = y;
    info_.width = width;
    info_.height = height;
  }

  cef_window_info_t info_;
};
#endif

}  // namespace cef
