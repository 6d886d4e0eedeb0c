// Internal: turns a parsed description into controls of a window.
#pragma once

#include <functional>
#include <string>

#include "kit/core/description.h"

namespace ui {

class Box;
class Control;
class Window;

using ControlFactory = std::function<Control*(const std::wstring& element)>;

// Creates the control tree of `desc` (attributes with classes expanded, in
// file order). Unknown elements go to `factory`; when it makes nothing, the
// element and its children are skipped. Returns the root, or nullptr when the
// root element is not a box-capable control.
Control* BuildControls(const DescriptionNode& node, const Definitions& local,
                       const ControlFactory& factory, Window* window);

// Applies attributes (classes expanded) to one control.
void ApplyAttributes(Control* control, const AttributeList& attributes, const Definitions& local);

}  // namespace ui
