// Fixed names of the product the installer delivers.
#pragma once

#include "orvel/product_info.h"

namespace installer {

inline constexpr wchar_t kTitle[] = L"" ORVEL_PRODUCT_NAME;
inline constexpr wchar_t kGameCode[] = L"brsv2";
inline constexpr wchar_t kGameFolderName[] = L"brsvgw2";
inline constexpr wchar_t kVendorFolderName[] = L"gamenest";
inline constexpr wchar_t kClientExe[] = L"orvelbrsvgw.exe";
inline constexpr wchar_t kPackageInstallerExe[] = L"devurevuveZE.exe";
inline constexpr wchar_t kUninstallerExe[] = L"unists.exe";
inline constexpr wchar_t kArchiveFile[] = L"MainWin.zip";
inline constexpr wchar_t kSettingsFile[] = L"config.ini";
// Placed by the package beside the client.
inline constexpr wchar_t kNoticesFile[] = L"THIRD-PARTY-NOTICES.txt";
// In the user's temporary folder, one per run.
inline constexpr wchar_t kInstallLogPrefix[] = L"brsvgw2_install_";
// The installer's own while a run is under way: the new files, the files
// they replace, and the mark that a run has not completed.
inline constexpr wchar_t kStagingFolder[] = L"setup_new";
inline constexpr wchar_t kBackupFolder[] = L"setup_old";
inline constexpr wchar_t kRunMarker[] = L"setup_run";
inline constexpr wchar_t kUninstallListFolder[] = L"unist";
inline constexpr wchar_t kUninstallListFile[] = L"unist.xml";
inline constexpr wchar_t kUninstallKeyParent[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
inline constexpr wchar_t kPublisher[] = L"" ORVEL_PUBLISHER;
inline constexpr wchar_t kDisplayVersion[] = L"" ORVEL_PRODUCT_VERSION;

}  // namespace installer
