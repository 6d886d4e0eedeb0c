// Window description and global definition files, parsed with pugixml into
// plain trees; "class" references are expanded in place. Portable.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ui {

constexpr size_t kMaxDescriptionBytes = 4194304;
// Deeper element nesting is refused (the tree is walked recursively).
constexpr int kMaxDescriptionDepth = 256;

struct Attribute {
  std::wstring name;
  std::wstring value;
  bool operator==(const Attribute& o) const { return name == o.name && value == o.value; }
};
using AttributeList = std::vector<Attribute>;

// Class name -> its attributes. Kept as pairs: a value may hold any
// character, quotes included.
using ClassTable = std::map<std::wstring, AttributeList>;
using ColorTable = std::map<std::wstring, uint32_t>;

// Font sizes are cut to this many pixels either way, so the platform's font
// height (the negated size) always exists.
constexpr int kMaxFontSize = 16384;

struct FontDefinition {
  std::wstring id;  // its position number when the file gives none
  std::wstring name;
  int size = 12;
  bool bold = false;
  bool underline = false;
  bool italic = false;
  bool is_default = false;
};

struct Definitions {
  std::vector<FontDefinition> fonts;
  ColorTable colors;
  ClassTable classes;
};

struct DescriptionNode {
  std::wstring element;
  AttributeList attributes;  // in file order, "class" not yet expanded
  std::vector<DescriptionNode> children;
};

struct WindowDescription {
  AttributeList window_attributes;
  Definitions local;  // definitions inside "Window"
  bool has_root = false;
  DescriptionNode root;
};

enum class DescriptionError { kNone, kEmpty, kTooLarge, kMalformed, kWrongRoot, kTooDeep };

// Root element "Window"; its first child that is not a definition ("Class",
// "Font", "TextColor", "Image") is the root control.
DescriptionError ParseWindowDescription(const std::string& bytes, WindowDescription* out);
// Root element "Global" with "Font", "TextColor" and "Class" children.
DescriptionError ParseGlobalDefinitions(const std::string& bytes, Definitions* out);

// Name="value" pairs separated by single blanks; stops at the first pair that
// does not fit.
AttributeList ParseAttributeList(const std::wstring& text);

// `attributes` with each "class" replaced by the attribute lists of its
// blank-separated class names (global table first, then the local one).
AttributeList ExpandClasses(const AttributeList& attributes, const ClassTable& global_classes,
                            const ClassTable& local_classes);

// "system" stands for the platform's UI face.
std::wstring ResolveFontFace(const std::wstring& name, bool vista_or_later);

}  // namespace ui
