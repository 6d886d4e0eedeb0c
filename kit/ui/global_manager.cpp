/*
 * Keeps the kit's shared resources in one process-wide record and answers lookups of colours,
 * strings, fonts and pictures from it. Startup brings up GDI+, then fixes the folders, then reads
 * the global file and the language strings from them. HFONTs are made as soon as definitions are
 * loaded, while their GDI+ counterparts and the pictures are made on first request and cached.
 * Callers borrow what they get: the record owns it, and it lasts at most until Shutdown or, for a
 * font, until its id is defined again.
 */
#include "kit/ui/global_manager.h"

// clang-format off
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>
#include <commctrl.h>
// clang-format on

#include "kit/ui/resources.h"
#include "platform/path/paths.h"
#include "platform/win/files.h"
#include "platform/win/os_version.h"
#include "platform/win/scoped.h"

namespace ui {
namespace {

// Starts from the stock GUI font, so the LOGFONT fields that a definition does not cover keep
// usable values.
HFONT MakeFont(const FontDefinition& def) {
  LOGFONTW lf = {};
  GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
  std::wstring face =
      ResolveFontFace(def.name, platform::IsVistaOrLater(platform::QueryOsVersion()));
  lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
  lf.lfCharSet = DEFAULT_CHARSET;
  // A negative height asks GDI for the character height, a positive one for the cell height
  // including leading. Size 12 becomes -12.
  lf.lfHeight = -def.size;
  if (def.bold) lf.lfWeight += FW_BOLD;
  lf.lfUnderline = def.underline ? TRUE : FALSE;
  lf.lfItalic = def.italic ? TRUE : FALSE;
  return CreateFontIndirectW(&lf);
}

void LoadGlobalFile(KitResources& r) {
  std::string bytes;
  if (!platform::ReadWholeFile(r.theme_path + L"global.xml", 4194304, &bytes)) return;
  if (ParseGlobalDefinitions(bytes, &r.globals) != DescriptionError::kNone) {
    // Whatever the parser stored before it failed is dropped: the kit runs without global
    // definitions rather than with part of them, and creates no fonts here.
    r.globals = Definitions();
    return;
  }
  AddFonts(r.globals.fonts);
}

}  // namespace

bool GlobalManager::Startup(const std::wstring& resource_root,
                            const CreateControlCallback& callback, bool adapt_dpi,
                            const std::wstring& theme, const std::wstring& language) {
  (void)adapt_dpi;  // the kit draws in device pixels; no scaling is offered
  KitResources& r = Resources();
  // A repeated start must not keep pictures and fonts of the previous theme.
  if (r.started) Shutdown();
  r.gdiplus.emplace();
  if (!r.gdiplus->ok()) {
    // FontForId still works without GDI+, but GdiplusFontForId and ImageForPath test this optional
    // and return nullptr while it is empty.
    r.gdiplus.reset();
    return false;
  }
  INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES};
  (void)InitCommonControlsEx(&icc);  // only standard classes; never fatal

  r.resource_root = platform::WithTrailingSeparator(resource_root);
  // Must be set before LoadGlobalFile, which appends "global.xml" to it. Root "app" with theme
  // "themes\default" gives "app\themes\default\".
  r.theme_path = r.resource_root + platform::WithTrailingSeparator(theme);
  r.language_path = r.resource_root + platform::WithTrailingSeparator(language);
  r.factory = callback;
  r.stock_font = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  LoadGlobalFile(r);
  std::string lang;
  if (platform::ReadWholeFile(r.language_path + L"gdstrings.ini", 64 * 1024 * 1024, &lang)) {
    r.strings = ParseLangFile(lang);
  }
  r.started = true;
  return true;
}

void GlobalManager::Shutdown() {
  KitResources& r = Resources();
  r.images.clear();
  // Goes before the fonts because its keys are their handles.
  r.gdip_fonts.clear();
  r.fonts.clear();
  r.default_font_id.clear();
  r.globals = Definitions();
  r.strings.clear();
  r.factory = nullptr;
  r.gdiplus.reset();  // after every GDI+ object above
  r.started = false;
}

std::wstring GlobalManager::GetResourcePath() { return Resources().theme_path; }

std::wstring GlobalManager::GetLanguagePath() { return Resources().language_path; }

std::wstring GlobalManager::GetLanguageString(const std::wstring& id) {
  const LangTable& t = Resources().strings;
  auto it = t.find(id);
  return it == t.end() ? std::wstring() : it->second;
}

// The 0 for an unknown name is also what Render::FillRect and Render::DrawText take as "paint
// nothing".
unsigned GlobalManager::GetTextColor(const std::wstring& name) {
  const ColorTable& t = Resources().globals.colors;
  auto it = t.find(name);
  return it == t.end() ? 0u : it->second;
}

Control* GlobalManager::CreateGlobalControl(const std::wstring& class_name) {
  const auto& f = Resources().factory;
  // Calling an empty std::function throws, so a kit without a factory answers nullptr instead.
  return f ? f(class_name) : nullptr;
}

void AddFonts(const std::vector<FontDefinition>& fonts) {
  KitResources& r = Resources();
  for (const FontDefinition& def : fonts) {
    HFONT font = MakeFont(def);
    if (!font) continue;
    auto old = r.fonts.find(def.id);
    // The GDI+ font is keyed by the handle that Reset is about to replace. Windows may give the
    // same handle value to a later font, which would then find the stale entry.
    if (old != r.fonts.end()) r.gdip_fonts.erase(old->second.get());
    r.fonts[def.id].Reset(font);
    if (def.is_default) r.default_font_id = def.id;
  }
}

// Allocated once and not destroyed at exit, so no static destructor touches GDI+ objects after
// GDI+ has stopped.
KitResources& Resources() {
  static KitResources* resources = new KitResources();  // used until process end
  return *resources;
}

// Falls back in steps: the id itself, then the default id, then the stock font.
HFONT FontForId(const std::wstring& id) {
  KitResources& r = Resources();
  auto it = r.fonts.find(id.empty() ? r.default_font_id : id);
  if (it == r.fonts.end()) it = r.fonts.find(r.default_font_id);
  return it == r.fonts.end() ? r.stock_font : it->second.get();
}

Gdiplus::Font* GdiplusFontForId(const std::wstring& id) {
  KitResources& r = Resources();
  if (!r.gdiplus) return nullptr;
  HFONT font = FontForId(id);
  // Ids that fall back to the same HFONT share one GDI+ font.
  auto it = r.gdip_fonts.find(font);
  if (it != r.gdip_fonts.end()) return it->second.get();
  std::unique_ptr<Gdiplus::Font> gf;
  {
    platform::ScopedWindowDc screen(nullptr);
    gf = std::make_unique<Gdiplus::Font>(screen.get(), font);
  }
  // A failed font is not cached, so the next call tries again.
  if (gf->GetLastStatus() != Gdiplus::Ok) return nullptr;
  return (r.gdip_fonts[font] = std::move(gf)).get();
}

Gdiplus::Bitmap* ImageForPath(const std::wstring& full_path) {
  KitResources& r = Resources();
  if (!r.gdiplus || full_path.empty()) return nullptr;
  auto it = r.images.find(full_path);
  if (it != r.images.end()) return it->second.get();
  std::unique_ptr<Gdiplus::Bitmap> bitmap;
  if (platform::PathExists(full_path)) {
    bitmap.reset(Gdiplus::Bitmap::FromFile(full_path.c_str()));
    if (bitmap && bitmap->GetLastStatus() != Gdiplus::Ok) bitmap.reset();
  }
  // Missing pictures are remembered as missing, so they are not retried on
  // every paint.
  return (r.images[full_path] = std::move(bitmap)).get();
}

}  // namespace ui
