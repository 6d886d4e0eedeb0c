#include "kit/ui/window_impl_base.h"

#include "kit/ui/builder.h"
#include "kit/ui/global_manager.h"
#include "kit/ui/resources.h"
#include "platform/path/paths.h"
#include "platform/win/files.h"

namespace ui {
namespace {

void ReportLoadFailure(HWND owner, const std::wstring& relative) {
  std::wstring text = L"Failed to load xml file " + relative;
  MessageBoxW(owner, text.c_str(), L"UI", MB_OK | MB_ICONERROR);
}

}  // namespace

WindowImplBase::WindowImplBase() = default;

WindowImplBase::~WindowImplBase() = default;

Control* WindowImplBase::CreateControl(const std::wstring& class_name) {
  (void)class_name;
  return nullptr;
}

LRESULT WindowImplBase::OnClose(UINT msg, WPARAM wparam, LPARAM lparam, bool& handled) {
  (void)msg, (void)wparam, (void)lparam;
  // Left false, this makes HandleMessage ignore the return value and pass WM_CLOSE on to
  // Window::HandleMessage.
  handled = false;
  return 0;
}

LRESULT WindowImplBase::MessageHandler(UINT msg, WPARAM wparam, LPARAM lparam, bool& handled) {
  (void)msg, (void)wparam, (void)lparam;
  handled = false;
  return 0;
}

bool WindowImplBase::LoadDescription() {
  const std::wstring folder = platform::WithTrailingSeparator(GetSkinFolder());
  SetResourcePath(folder);
  std::wstring relative = folder + GetSkinFile();
  std::string bytes;
  WindowDescription desc;
  if (!platform::ReadWholeFile(GlobalManager::GetResourcePath() + relative, kMaxDescriptionBytes,
                               &bytes) ||
      ParseWindowDescription(bytes, &desc) != DescriptionError::kNone) {
    ReportLoadFailure(GetMessageOwner(), relative);
    return false;
  }
  SetLocalDefinitions(desc.local);
  AddFonts(desc.local.fonts);
  for (const Attribute& a : desc.window_attributes) SetAttribute(a.name, a.value);
  SetInitSize(GetInitSize().cx, GetInitSize().cy);
  if (desc.has_root) {
    Control* root = BuildControls(
        desc.root, desc.local,
        [this](const std::wstring& element) { return CreateControl(element); }, this);
    Box* box = dynamic_cast<Box*>(root);
    if (root && !box) {
      box = new Box();
      box->SetWindow(this, nullptr, false);
      box->Add(root);
    }
    AttachRoot(box);
    if (box && (box->GetFixedWidth() == kLengthAuto || box->GetFixedHeight() == kLengthAuto)) {
      UiSize natural = box->EstimateSize({});
      RECT rc;
      GetWindowRect(hwnd_, &rc);
      SetInitSize(box->GetFixedWidth() == kLengthAuto ? natural.cx : rc.right - rc.left,
                  box->GetFixedHeight() == kLengthAuto ? natural.cy : rc.bottom - rc.top);
    }
  }
  Relayout();
  static const wchar_t* kBuiltIn[] = {L"closebtn", L"minbtn", L"maxbtn", L"restorebtn"};
  for (const wchar_t* name : kBuiltIn) {
    if (Control* c = FindControl(name)) {
      c->AttachClick(ToWeakCallback([this](EventArgs* args) { return OnBuiltInClick(args); }));
    }
  }
  return true;
}

bool WindowImplBase::OnBuiltInClick(EventArgs* args) {
  const std::wstring& name = args->sender->GetName();
  if (name == L"closebtn") {
    Close();
  } else if (name == L"minbtn") {
    SendMessageW(hwnd_, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  } else if (name == L"maxbtn" || name == L"restorebtn") {
    bool maximize = name == L"maxbtn";
    Control* max = FindControl(L"maxbtn");
    Control* restore = FindControl(L"restorebtn");
    // Either button may be absent from the description, hence the separate null checks.
    if (max) max->SetVisible(!maximize);
    if (restore) restore->SetVisible(maximize);
    SendMessageW(hwnd_, WM_SYSCOMMAND, maximize ? SC_MAXIMIZE : SC_RESTORE, 0);
  }
  return true;
}

LRESULT WindowImplBase::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_CREATE: {
      AddMessageFilter(this);
      if (!LoadDescription()) return -1;  // creation fails
      // Set before InitWindow() so that IsCreated() is already true inside the hook.
      created_ = true;
      InitWindow();
      return 0;
    }
    case WM_CLOSE: {
      bool handled = false;
      LRESULT r = OnClose(msg, wparam, lparam, handled);
      if (handled) return r;
      break;
    }
    default:
      break;
  }
  return Window::HandleMessage(msg, wparam, lparam);
}

// This window is not shown yet: the box goes to its owner.
HWND WindowImplBase::GetMessageOwner() const { return GetWindow(hwnd_, GW_OWNER); }

void WindowImplBase::OnFinalMessage(HWND hwnd) {
  // The base goes first because the delete below ends the object, and no member may be touched
  // after it.
  Window::OnFinalMessage(hwnd);
  if (created_ && !IsCreating()) delete this;
}

}  // namespace ui
