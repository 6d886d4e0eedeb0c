#include "installer/uninstall_registration.h"

#include <windows.h>

#include <msxml2.h>

#include "installer/install_rules.h"
#include "installer/product.h"
#include "platform/path/paths.h"
#include "platform/win/files.h"
#include "platform/win/scoped.h"
#include "installer/shell_folders.h"
#include "orvel/installer_settings.h"

namespace installer {
namespace {

// MSXML 3's DOMDocument, present on every supported system.
const CLSID kDomDocumentClsid = {
    0xF6D90F11, 0x9C73, 0x11D3, {0xB3, 0x2E, 0x00, 0xC0, 0x4F, 0x99, 0x0B, 0xB4}};
// mingw's import libraries carry no msxml interface ids.
const IID kDomDocument2Iid = {
    0x2933BF95, 0x7B36, 0x11D2, {0xB2, 0x0E, 0x00, 0xC0, 0x4F, 0x98, 0x3E, 0x60}};

bool SetString(HKEY key, const wchar_t* name, const std::wstring& data) {
  const DWORD bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
  return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()), bytes) ==
         ERROR_SUCCESS;
}

bool SetNumber(HKEY key, const wchar_t* name, DWORD number) {
  return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                        sizeof(number)) == ERROR_SUCCESS;
}

// Bytes of the files under `folder` (ending in "\"); linked folders are not
// followed, their content is not the installation's.
uint64_t FolderBytes(const std::wstring& folder) {
  uint64_t bytes = 0;
  WIN32_FIND_DATAW found{};
  platform::ScopedFind search(FindFirstFileW((folder + L"*").c_str(), &found));
  if (!search) return 0;
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) continue;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      bytes += FolderBytes(folder + name + L"\\");
    } else {
      bytes += (static_cast<uint64_t>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    }
  } while (FindNextFileW(search.get(), &found));
  return bytes;
}

// Creates `name` with `text` (when given) and appends it to `parent`.
bool AppendElement(IXMLDOMDocument2* doc, IXMLDOMNode* parent, const wchar_t* name,
                   const std::wstring* text, platform::ComPtr<IXMLDOMElement>& element) {
  platform::ScopedBstr tag(name);
  if (FAILED(doc->createElement(tag.get(), element.receive())) || !element) return false;
  if (text) {
    platform::ScopedBstr value(text->c_str());  // the DOM escapes markup characters
    if (FAILED(element->put_text(value.get()))) return false;
  }
  platform::ComPtr<IXMLDOMNode> added;
  return SUCCEEDED(parent->appendChild(element.get(), added.receive()));
}

bool AppendItem(IXMLDOMDocument2* doc, IXMLDOMElement* root, const UninstallItem& item) {
  platform::ComPtr<IXMLDOMElement> node, name, type;
  const std::wstring type_text = std::to_wstring(item.type);
  return AppendElement(doc, root, L"Node", nullptr, node) &&
         AppendElement(doc, node.get(), L"Name", &item.name, name) &&
         AppendElement(doc, node.get(), L"Type", &type_text, type);
}

bool CreateDocument(platform::ComPtr<IXMLDOMDocument2>& doc) {
  return SUCCEEDED(CoCreateInstance(kDomDocumentClsid, nullptr, CLSCTX_INPROC_SERVER,
                                    kDomDocument2Iid, doc.receive_void())) &&
         doc;
}

// The number of items in the list file as the DOM reads it back; -1 when it
// does not load.
long SavedItemCount(const std::wstring& path) {
  platform::ComPtr<IXMLDOMDocument2> doc;
  if (!CreateDocument(doc)) return -1;
  (void)doc->put_async(VARIANT_FALSE);
  (void)doc->put_validateOnParse(VARIANT_FALSE);
  (void)doc->put_resolveExternals(VARIANT_FALSE);
  VARIANT source;
  VariantInit(&source);
  source.vt = VT_BSTR;
  source.bstrVal = SysAllocString(path.c_str());
  VARIANT_BOOL loaded = VARIANT_FALSE;
  const bool ok = source.bstrVal && SUCCEEDED(doc->load(source, &loaded)) && loaded;
  VariantClear(&source);
  if (!ok) return -1;
  platform::ScopedBstr query(L"/unist/Node");
  platform::ComPtr<IXMLDOMNodeList> nodes;
  long count = -1;
  if (FAILED(doc->selectNodes(query.get(), nodes.receive())) || !nodes ||
      FAILED(nodes->get_length(&count))) {
    return -1;
  }
  return count;
}

}  // namespace

void AddUninstallEntryItem(UninstallItems& items) {
  AddUninstallItem(items, kGameFolderName, kItemUninstallKey);
}

bool RegisterUninstallEntry(const std::wstring& install_folder) {
  const std::wstring subkey = std::wstring(kUninstallKeyParent) + kGameFolderName;
  platform::ScopedRegKey key;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, subkey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_WRITE, nullptr, key.receive(), nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const struct {
    const wchar_t* name;
    std::wstring data;
  } values[] = {
      {L"DisplayName", kTitle},
      {L"UninstallString", L"\"" + install_folder + kUninstallerExe + L"\""},
      {L"DisplayIcon", install_folder + kClientExe},
      {L"URLInfoAbout", settings::kUrlInfoAbout},
      {L"Publisher", kPublisher},
      {L"DisplayVersion", kDisplayVersion},
      // What the system's list of programs shows besides: the folder.
      {L"InstallLocation", install_folder},
  };
  bool all = true;
  for (const auto& value : values) all = SetString(key.get(), value.name, value.data) && all;
  // ...and its size as the installation left it.
  return SetNumber(key.get(), L"EstimatedSize", EstimatedSizeKiB(FolderBytes(install_folder))) &&
         all;
}

bool WriteUninstallList(const UninstallItems& items, const std::wstring& install_folder) {
  platform::ScopedCom com;
  platform::ComPtr<IXMLDOMDocument2> doc;
  if (!CreateDocument(doc) && !CreateDocument(doc)) return false;  // one more try, then give up
  (void)doc->put_async(VARIANT_FALSE);
  (void)doc->put_validateOnParse(VARIANT_FALSE);
  (void)doc->put_resolveExternals(VARIANT_FALSE);

  const std::wstring folder = platform::JoinPath(install_folder, kUninstallListFolder);
  // Only the list's own folder: the install folder is there already.
  (void)platform::CreateFolderTree(folder, folder.size());  // a failure fails the save
  const std::wstring path = platform::JoinPath(folder, kUninstallListFile);
  const std::wstring aside = path + L".new";

  platform::ComPtr<IXMLDOMElement> root;
  platform::ScopedBstr root_tag(L"unist");
  if (FAILED(doc->createElement(root_tag.get(), root.receive())) || !root) return false;
  if (FAILED(doc->putref_documentElement(root.get()))) return false;
  for (const UninstallItem& item : items) {
    if (!AppendItem(doc.get(), root.get(), item)) return false;  // an incomplete list is not saved
  }
  VARIANT target;
  VariantInit(&target);
  target.vt = VT_BSTR;
  target.bstrVal = SysAllocString(aside.c_str());
  const bool saved = target.bstrVal && SUCCEEDED(doc->save(target));
  VariantClear(&target);
  // What reached the disk is what is renamed into place, never less.
  const bool whole = saved && platform::FlushFile(aside) &&
                     SavedItemCount(aside) == static_cast<long>(items.size());
  if (!whole || !MoveFileExW(aside.c_str(), path.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    (void)DeleteFileW(aside.c_str());
    return false;
  }
  return true;
}

}  // namespace installer
