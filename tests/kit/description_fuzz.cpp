// Fuzzes description parsing, class expansion, image strings and the
// language file with arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "kit/core/description.h"
#include "kit/core/image_string.h"
#include "kit/core/lang_file.h"
#include "kit/core/values.h"

namespace {

// Feeds the same bytes to the window, global and language parsers, then runs the parsed values
// through the value parsers. Results are thrown away, so a run fails only by crashing or by a
// sanitizer report. The recursion follows a tree whose depth the window parser has already
// limited.
void Walk(const ui::DescriptionNode& node, const ui::Definitions& defs) {
  ui::AttributeList attrs = ui::ExpandClasses(node.attributes, defs.classes, defs.classes);
  for (const ui::Attribute& a : attrs) {
    (void)ui::ParseImageString(a.value);
    (void)ui::ParseRect(a.value);
    (void)ui::ParseColorValue(a.value);
  }
  for (const ui::DescriptionNode& child : node.children) Walk(child, defs);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  ui::WindowDescription desc;
  if (ui::ParseWindowDescription(bytes, &desc) == ui::DescriptionError::kNone && desc.has_root) {
    Walk(desc.root, desc.local);
  }
  ui::Definitions defs;
  (void)ui::ParseGlobalDefinitions(bytes, &defs);
  for (const auto& c : defs.classes) {
    for (const ui::Attribute& a : c.second) (void)ui::ParseAttributeList(a.value);
  }
  (void)ui::ParseLangFile(bytes);
  return 0;
}
