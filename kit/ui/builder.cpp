/*
 * Builds a control tree depth-first from a tree of description nodes. Each node is created,
 * attached to the window and given its attributes before its children are built, and a child is
 * complete with its own subtree when its parent adds it. Create tries the built-in elements first,
 * then the caller's factory, then GlobalManager, so a factory cannot replace a built-in element.
 */
#include "kit/ui/builder.h"

#include "kit/ui/box.h"
#include "kit/ui/button.h"
#include "kit/ui/global_manager.h"
#include "kit/ui/label.h"
#include "kit/ui/resources.h"
#include "kit/ui/rich_edit.h"
#include "kit/ui/window.h"

namespace ui {
namespace {

Control* CreateKnown(const std::wstring& element) {
  if (element == L"Control") return new Control();
  if (element == L"Box") return new Box();
  if (element == L"HBox") return new HBox();
  if (element == L"VBox") return new VBox();
  if (element == L"Label") return new Label();
  if (element == L"Button") return new Button();
  if (element == L"RichEdit") return new RichEdit();
  return nullptr;
}

Control* Create(const std::wstring& element, const ControlFactory& factory) {
  if (Control* c = CreateKnown(element)) return c;
  if (factory) {
    if (Control* c = factory(element)) return c;
  }
  return GlobalManager::CreateGlobalControl(element);
}

Control* Build(const DescriptionNode& node, const Definitions& local, const ControlFactory& factory,
               Window* window, Box* parent) {
  Control* control = Create(node.element, factory);
  if (!control) return nullptr;
  // The window is known while attributes apply (pictures resolve through it).
  control->SetWindow(window, parent, false);
  ApplyAttributes(control, node.attributes, local);
  if (node.children.empty()) return control;
  // Null when the control is not a box; its children are then built with a null parent and deleted
  // again.
  Box* box = dynamic_cast<Box*>(control);
  for (const DescriptionNode& child : node.children) {
    Control* c = Build(child, local, factory, window, box);
    // A node that yields no control drops its own subtree, while its siblings are still built.
    if (!c) continue;
    if (!box || !box->Add(c)) delete c;  // a parent that refuses destroys it
  }
  return control;
}

}  // namespace

void ApplyAttributes(Control* control, const AttributeList& attributes, const Definitions& local) {
  AttributeList expanded = ExpandClasses(attributes, Resources().globals.classes, local.classes);
  // Applied in list order, so when a name occurs twice the later value is set last.
  for (const Attribute& a : expanded) control->SetAttribute(a.name, a.value);
}

Control* BuildControls(const DescriptionNode& node, const Definitions& local,
                       const ControlFactory& factory, Window* window) {
  return Build(node, local, factory, window, nullptr);
}

}  // namespace ui
