/*
 * Turns the list's XML into name and type pairs, checking only their form; whether an item may be
 * acted on is decided by the planner.
 */
#include "installer/uninstaller/uninstall_list.h"

#include <climits>
#include <cstring>
#include <pugixml.hpp>

namespace uninstaller {
namespace {

// Accepts an optional minus and one to ten digits, which cannot overflow `value`; the int range is
// checked afterwards, so "2147483648" fails. `type` is written on success only.
bool ParseType(const char* text, int& type) {
  const char* p = text;
  bool negative = *p == '-';
  if (negative) ++p;
  if (*p == '\0' || std::strlen(p) > 10) return false;
  long long value = 0;
  for (; *p; ++p) {
    if (*p < '0' || *p > '9') return false;
    value = value * 10 + (*p - '0');
  }
  if (negative) value = -value;
  if (value < INT_MIN || value > INT_MAX) return false;
  type = static_cast<int>(value);
  return true;
}

}  // namespace

bool ParseUninstallList(const std::string& xml, installer::UninstallItems& items) {
  pugi::xml_document doc;
  if (!doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8)) {
    return false;
  }
  pugi::xml_node root = doc.document_element();
  if (std::strcmp(root.name(), "unist") != 0) return false;
  for (pugi::xml_node node : root.children("Node")) {
    int type = 0;
    if (!ParseType(node.child("Type").text().get(), type)) continue;
    std::wstring name = pugi::as_wide(node.child("Name").text().get());
    if (name.empty()) continue;
    // Items are appended: what the caller's list already holds stays.
    items.push_back({name, type});
  }
  return true;
}

}  // namespace uninstaller
