#include "kit/core/description.h"

#include <algorithm>
#include <pugixml.hpp>

#include "platform/text/utf.h"
#include "kit/core/values.h"

namespace ui {
namespace {

std::wstring Wide(const char* s) { return platform::Utf8ToWide(s); }

bool IsDefinition(const std::string& name) {
  return name == "Class" || name == "Font" || name == "TextColor" || name == "Image";
}

// A repeated colour or class name replaces the earlier entry, and one without a name is dropped.
// Fonts are appended even when their ids are equal.
void AddDefinition(const pugi::xml_node& node, Definitions* defs) {
  const std::string kind = node.name();
  if (kind == "Font") {
    FontDefinition font;
    for (const pugi::xml_attribute& a : node.attributes()) {
      const std::string n = a.name();
      const std::wstring v = Wide(a.value());
      if (n == "id")
        font.id = v;
      else if (n == "name")
        font.name = v;
      else if (n == "size")
        font.size = std::clamp(ParseInt(v), -kMaxFontSize, kMaxFontSize);
      else if (n == "bold")
        font.bold = ParseBool(v);
      else if (n == "underline")
        font.underline = ParseBool(v);
      else if (n == "italic")
        font.italic = ParseBool(v);
      else if (n == "default")
        font.is_default = ParseBool(v);
    }
    // Counts the fonts stored so far: a third font without an id gets "2".
    if (font.id.empty()) font.id = std::to_wstring(defs->fonts.size());
    defs->fonts.push_back(font);
  } else if (kind == "TextColor") {
    std::wstring name = Wide(node.attribute("name").value());
    std::wstring value = Wide(node.attribute("value").value());
    if (!name.empty()) defs->colors[name] = ParseColorValue(value);
  } else if (kind == "Class") {
    std::wstring name;
    AttributeList list;
    for (const pugi::xml_attribute& a : node.attributes()) {
      const std::string n = a.name();
      std::wstring v = Wide(a.value());
      if (n == "name") {
        name = std::move(v);
      } else if (n == "value") {
        // Here `value` is a packed list: a="1" b="2" adds two attributes.
        for (Attribute& item : ParseAttributeList(v)) list.push_back(std::move(item));
      } else if (n == "_value") {
        // Since `value` is taken for the packed list, a class sets an attribute of that name
        // through `_value`.
        list.push_back({L"value", std::move(v)});
      } else {
        list.push_back({Wide(a.name()), std::move(v)});
      }
    }
    if (!name.empty()) defs->classes[name] = std::move(list);
  }
  // "Image" definitions carry nothing the kit keeps.
}

bool BuildNode(const pugi::xml_node& node, int depth, DescriptionNode* out) {
  // The root control has depth 1, so 256 levels pass and the 257th is refused, which bounds the
  // recursion.
  if (depth > kMaxDescriptionDepth) return false;
  out->element = Wide(node.name());
  for (const pugi::xml_attribute& a : node.attributes()) {
    out->attributes.push_back({Wide(a.name()), Wide(a.value())});
  }
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() != pugi::node_element) continue;
    out->children.emplace_back();
    // The pointer stays valid during the call, because the recursion grows only the child's own
    // vector and not this one.
    if (!BuildNode(child, depth + 1, &out->children.back())) return false;
  }
  return true;
}

DescriptionError Load(const std::string& bytes, pugi::xml_document* doc) {
  if (bytes.empty()) return DescriptionError::kEmpty;
  if (bytes.size() > kMaxDescriptionBytes) return DescriptionError::kTooLarge;
  pugi::xml_parse_result result =
      doc->load_buffer(bytes.data(), bytes.size(), pugi::parse_default, pugi::encoding_utf8);
  if (!result) return DescriptionError::kMalformed;
  return DescriptionError::kNone;
}

}  // namespace

DescriptionError ParseWindowDescription(const std::string& bytes, WindowDescription* out) {
  *out = WindowDescription();
  pugi::xml_document doc;
  DescriptionError error = Load(bytes, &doc);
  if (error != DescriptionError::kNone) return error;
  pugi::xml_node window = doc.document_element();
  if (std::string(window.name()) != "Window") return DescriptionError::kWrongRoot;
  for (const pugi::xml_attribute& a : window.attributes()) {
    out->window_attributes.push_back({Wide(a.name()), Wide(a.value())});
  }
  for (const pugi::xml_node& child : window.children()) {
    if (child.type() != pugi::node_element) continue;
    if (IsDefinition(child.name())) {
      AddDefinition(child, &out->local);
      continue;
    }
    // Later controls at this level are skipped, but definitions that follow the root are still
    // collected.
    if (!out->has_root) {
      // On this error has_root stays false, although root already holds part of the tree.
      if (!BuildNode(child, 1, &out->root)) return DescriptionError::kTooDeep;
      out->has_root = true;
    }
  }
  return DescriptionError::kNone;
}

DescriptionError ParseGlobalDefinitions(const std::string& bytes, Definitions* out) {
  *out = Definitions();
  pugi::xml_document doc;
  DescriptionError error = Load(bytes, &doc);
  if (error != DescriptionError::kNone) return error;
  pugi::xml_node global = doc.document_element();
  if (std::string(global.name()) != "Global") return DescriptionError::kWrongRoot;
  for (const pugi::xml_node& child : global.children()) {
    if (child.type() != pugi::node_element) continue;
    // An element of another name matches no branch there and is ignored instead of failing the
    // file.
    AddDefinition(child, out);
  }
  return DescriptionError::kNone;
}

// There is no escape for a quote, so a value ends at the next one. Pairs read before a misfit are
// kept: with two blanks between a="1" and b="2", the second name starts on a blank, is empty, and
// only `a` is returned.
AttributeList ParseAttributeList(const std::wstring& text) {
  AttributeList list;
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    size_t name_start = i;
    while (i < n && text[i] != L'=' && text[i] != L' ') ++i;
    if (i >= n || text[i] != L'=' || i == name_start) break;
    std::wstring name = text.substr(name_start, i - name_start);
    ++i;
    if (i >= n || text[i] != L'"') break;
    ++i;
    size_t value_start = i;
    while (i < n && text[i] != L'"') ++i;
    // An unterminated value drops its whole pair.
    if (i >= n) break;
    list.push_back({name, text.substr(value_start, i - value_start)});
    ++i;
    if (i >= n || text[i] != L' ') break;
    ++i;
  }
  return list;
}

// Lists are inserted where the "class" stood, so the order of attributes is kept. Inserted lists
// are not expanded again: a "class" inside a class definition is copied as it is.
AttributeList ExpandClasses(const AttributeList& attributes, const ClassTable& global_classes,
                            const ClassTable& local_classes) {
  AttributeList out;
  for (const Attribute& a : attributes) {
    if (a.name != L"class") {
      out.push_back(a);
      continue;
    }
    size_t i = 0;
    // The bound includes size() because substr accepts that position and gives an empty name. For
    // "a " the passes start at 0 and 2, the second name is skipped, and i becomes 3, which ends
    // the loop.
    while (i <= a.value.size()) {
      size_t blank = a.value.find(L' ', i);
      if (blank == std::wstring::npos) blank = a.value.size();
      std::wstring name = a.value.substr(i, blank - i);
      i = blank + 1;
      if (name.empty()) continue;
      const AttributeList* list = nullptr;
      auto g = global_classes.find(name);
      if (g != global_classes.end()) {
        list = &g->second;
      } else {
        // Reached only when the global table lacks the name, so a global class hides a local one.
        // Names in neither table are skipped.
        auto l = local_classes.find(name);
        if (l != local_classes.end()) list = &l->second;
      }
      if (!list) continue;
      out.insert(out.end(), list->begin(), list->end());
    }
  }
  return out;
}

std::wstring ResolveFontFace(const std::wstring& name, bool vista_or_later) {
  // Only this exact, case-sensitive word is replaced; an empty name passes through too.
  if (name != L"system") return name;
  return vista_or_later ? L"\u5FAE\u8F6F\u96C5\u9ED1" : L"\u65B0\u5B8B\u4F53";
}

}  // namespace ui
