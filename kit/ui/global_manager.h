// Process-wide resources of the kit: resource folders, the global file
// (fonts, colours, classes), the language strings, GDI+ and the common
// controls. Used on the UI thread only.
#pragma once

#include <functional>
#include <string>

namespace ui {

class Control;

using CreateControlCallback = std::function<Control*(const std::wstring& class_name)>;

class GlobalManager {
 public:
  // Sets the resource path to `resource_root` + `theme`, loads the theme's
  // "global.xml", the language file "gdstrings.ini" from `resource_root` +
  // `language`, starts GDI+ and the common controls. `adapt_dpi` false keeps
  // the scale at 100 percent. False when GDI+ could not start; a missing
  // global or language file is not a failure.
  static bool Startup(const std::wstring& resource_root, const CreateControlCallback& callback,
                      bool adapt_dpi, const std::wstring& theme = L"themes\\default",
                      const std::wstring& language = L"lang\\zh_CN");
  // Releases fonts, pictures and stops GDI+.
  static void Shutdown();

  // resource_root + theme, with a trailing backslash.
  static std::wstring GetResourcePath();
  static std::wstring GetLanguagePath();
  // Text of a language identifier; empty when unknown.
  static std::wstring GetLanguageString(const std::wstring& id);
  // Colour value (AARRGGBB) of a colour name, 0 when unknown.
  static unsigned GetTextColor(const std::wstring& name);
  // Control for an element name from the global factory, or nullptr.
  static Control* CreateGlobalControl(const std::wstring& class_name);
};

}  // namespace ui
