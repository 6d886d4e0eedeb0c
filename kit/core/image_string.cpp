/*
 * Turns an image string into an ImageAttribute with one left-to-right scan that hands each
 * key='value' item to Apply, and works out where the picture lands in a control. The whole text is
 * taken as the file name first and a file or res item then replaces it, so a bare path needs no
 * branch of its own. Malformed input ends the scan without an error, and items applied before that
 * point stay in effect.
 */
#include "kit/core/image_string.h"

#include "kit/core/values.h"

namespace ui {
namespace {

void Apply(ImageAttribute* image, const std::wstring& key, const std::wstring& value) {
  if (key == L"file" || key == L"res") {
    image->file = value;
  } else if (key == L"source") {
    image->source = ParseRect(value);
    image->has_source = true;
  } else if (key == L"dest") {
    image->dest = ParseRect(value);
    image->has_dest = true;
  } else if (key == L"corner") {
    image->corner = ParseRect(value);
  } else if (key == L"fade") {
    int fade = ParseInt(value);
    image->fade = fade < 0 ? 0 : (fade > 255 ? 255 : fade);
  } else if (key == L"xtiled") {
    image->xtiled = ParseBool(value);
  } else if (key == L"ytiled") {
    image->ytiled = ParseBool(value);
  } else if (key == L"playcount") {
    image->play_count = ParseInt(value);
  }
  // "destscale" and unknown keys: nothing to do here.
}

}  // namespace

ImageAttribute ParseImageString(const std::wstring& text) {
  ImageAttribute image;
  image.file = text;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    while (i < n && text[i] == L' ') ++i;
    size_t key_start = i;
    while (i < n && text[i] != L'=' && text[i] != L' ') ++i;
    std::wstring key = text.substr(key_start, i - key_start);
    while (i < n && text[i] == L' ') ++i;
    if (i >= n || text[i] != L'=') break;
    ++i;
    while (i < n && text[i] == L' ') ++i;
    if (i >= n || text[i] != L'\'') break;
    ++i;
    size_t value_start = i;
    while (i < n && text[i] != L'\'') ++i;
    if (i >= n) break;  // no closing quote
    std::wstring value = text.substr(value_start, i - value_start);
    ++i;
    if (!value.empty()) Apply(&image, key, value);
    // The scan goes on only if a blank directly follows the closing quote: in
    // file='a.png'fade='80' the fade is not read.
    if (i >= n || text[i] != L' ') break;
    ++i;
  }
  return image;
}

UiRect DestinationRect(const UiRect& control, const ImageAttribute& image) {
  if (!image.has_dest) return control;
  const UiRect& d = image.dest;
  // A dest of 10,5,30,25 in a control at 100,50 gives 110,55,130,75; the control's right and
  // bottom edges do not limit it.
  return UiRect(SaturatingAdd(control.left, d.left), SaturatingAdd(control.top, d.top),
                SaturatingAdd(control.left, d.right), SaturatingAdd(control.top, d.bottom));
}

}  // namespace ui
