// Internal: the loaded global definitions, fonts and picture cache behind
// GlobalManager.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kit/core/description.h"
#include "kit/core/lang_file.h"
#include "platform/win/scoped.h"

namespace ui {

class Control;

struct KitResources {
  std::wstring resource_root;
  std::wstring theme_path;  // root + theme, with a trailing backslash
  std::wstring language_path;
  Definitions globals;
  LangTable strings;
  std::map<std::wstring, platform::ScopedGdiObject<HFONT>> fonts;  // by id
  std::wstring default_font_id;
  HFONT stock_font = nullptr;  // when the file names no default font
  std::map<std::wstring, std::unique_ptr<Gdiplus::Bitmap>> images;  // by full path
  std::map<HFONT, std::unique_ptr<Gdiplus::Font>> gdip_fonts;
  std::optional<platform::ScopedGdiplus> gdiplus;  // while started
  std::function<Control*(const std::wstring&)> factory;
  bool started = false;
};

KitResources& Resources();
// Creates the fonts of `fonts` (a window's own fonts are shared by all
// windows, like the global ones); a later id replaces an earlier one.
void AddFonts(const std::vector<FontDefinition>& fonts);
// The HFONT of a font id, the default font for an empty or unknown id.
HFONT FontForId(const std::wstring& id);
Gdiplus::Font* GdiplusFontForId(const std::wstring& id);
Gdiplus::Bitmap* ImageForPath(const std::wstring& full_path);

}  // namespace ui
