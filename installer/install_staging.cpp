/*
 * Checks files against a list of sizes and SHA-256 values, exchanges new files with live ones by
 * renaming, and clears folder trees. SwapIntoPlace does not look at contents, so FirstUnlikeFile
 * has to pass on the staging folder beforehand. The swap keeps a record of its steps in memory and
 * walks it backwards on failure. The backup folder is the record that outlives the process, and
 * RestoreInterruptedSwap works from the files it finds there.
 */
#include "installer/install_staging.h"

#include <wincrypt.h>

#include <vector>

#include "platform/path/paths.h"
#include "platform/win/files.h"
#include "platform/win/scoped.h"

namespace installer {
namespace {

struct CryptProviderTraits {
  using Value = HCRYPTPROV;
  static Value None() { return 0; }
  static bool IsValid(Value v) { return v != 0; }
  static void Close(Value v) { (void)CryptReleaseContext(v, 0); }
};
struct CryptHashTraits {
  using Value = HCRYPTHASH;
  static Value None() { return 0; }
  static bool IsValid(Value v) { return v != 0; }
  static void Close(Value v) { (void)CryptDestroyHash(v); }
};

std::string HexOf(const BYTE* bytes, DWORD size) {
  // Lower case only, and the comparison in FileMatches is exact, so the list's hashes must be
  // lower case too.
  static const char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (DWORD i = 0; i < size; ++i) {
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 15];
  }
  return hex;
}

// Size and SHA-256 of the file as it is on disk.
bool FileMatches(const std::wstring& path, const PackageFile& want) {
  platform::ScopedHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  LARGE_INTEGER size = {};
  // The size is compared before any hashing, so a file of the wrong length is turned down without
  // being read.
  if (!file || GetFileType(file.get()) != FILE_TYPE_DISK || !GetFileSizeEx(file.get(), &size) ||
      static_cast<uint64_t>(size.QuadPart) != want.size) {
    return false;
  }
  // Declared before the hash so that it is released after it; the hash object belongs to this
  // provider.
  platform::Scoped<CryptProviderTraits> provider;
  platform::Scoped<CryptHashTraits> hash;
  if (!CryptAcquireContextW(provider.receive(), nullptr, nullptr, PROV_RSA_AES,
                            CRYPT_VERIFYCONTEXT) ||
      !CryptCreateHash(provider.get(), CALG_SHA_256, 0, 0, hash.receive())) {
    return false;
  }
  std::vector<BYTE> buffer(1 << 20);
  uint64_t total = 0;
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr)) {
      return false;
    }
    // A successful read of zero bytes is the end of the file.
    if (read == 0) break;
    total += read;
    if (!CryptHashData(hash.get(), buffer.data(), read, 0)) return false;
  }
  BYTE digest[32] = {};
  DWORD digest_size = sizeof(digest);
  return total == want.size && CryptGetHashParam(hash.get(), HP_HASHVAL, digest, &digest_size, 0) &&
         digest_size == sizeof(digest) && HexOf(digest, digest_size) == want.sha256;
}

bool MoveFile(const std::wstring& from, const std::wstring& to, DWORD flags) {
  // The folders of the new tree may not be there yet.
  const std::wstring folder = platform::FolderOf(to);
  // The result can be ignored: if the folder is still missing, the move below fails and reports
  // it.
  if (!folder.empty() && !platform::IsFolder(folder)) (void)platform::CreateFolderTree(folder);
  // Without MOVEFILE_COPY_ALLOWED a move to another volume fails instead of turning into a copy,
  // which could stop halfway.
  return MoveFileExW(from.c_str(), to.c_str(), flags | MOVEFILE_WRITE_THROUGH) != FALSE;
}

bool IsLink(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

// Calls `on_file` with the path relative to `root` of every file below it;
// links are not followed.
template <typename OnFile>
void ForEachFile(const std::wstring& root, const std::wstring& relative, const OnFile& on_file) {
  WIN32_FIND_DATAW found = {};
  const std::wstring folder = relative.empty() ? root : root + relative;
  const platform::ScopedFind search(
      FindFirstFileW(platform::JoinPath(folder, L"*").c_str(), &found));
  if (!search) return;
  do {
    const std::wstring name = found.cFileName;
    // Following these two entries would recurse without end.
    if (name == L"." || name == L"..") continue;
    // Paths below the root start with a separator.
    const std::wstring path = platform::JoinPath(relative.empty() ? L"\\" : relative, name);
    // A linked folder matches neither branch and is skipped; a link to a file still counts as a
    // file.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && !IsLink(found.dwFileAttributes)) {
      ForEachFile(root, path, on_file);
    } else if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      on_file(path);
    }
  } while (FindNextFileW(search.get(), &found));
}

}  // namespace

std::wstring FirstUnlikeFile(const std::wstring& folder, const std::vector<PackageFile>& files) {
  for (const PackageFile& file : files) {
    if (!FileMatches(folder + file.path, file)) return file.path;
  }
  return L"";
}

// Folder and path are simply concatenated, so one of them must supply the separator. Each path may
// be listed only once, because a second pass would move the new file over the old one's backup.
// After success the old files are still in `backup`, and removing them is left to the caller.
SwapOutcome SwapIntoPlace(const std::wstring& staging, const std::wstring& live,
                          const std::wstring& backup, const std::vector<std::wstring>& paths) {
  struct Done {
    std::wstring path;
    bool backed_up = false;
    bool placed = false;
  };
  std::vector<Done> done;
  SwapOutcome outcome;
  for (const std::wstring& path : paths) {
    Done step{path};
    const std::wstring target = live + path;
    // A file held open without delete sharing cannot be renamed: that stops
    // the whole swap here, before the new one takes its place.
    if (platform::PathExists(target)) {
      // This replaces a file already in `backup` under the same path, so a leftover worth keeping
      // must be moved back before a swap starts.
      step.backed_up = MoveFile(target, backup + path, MOVEFILE_REPLACE_EXISTING);
      if (!step.backed_up) outcome.error = GetLastError();
    }
    if (outcome.error == 0) {
      // No replace flag here: the target has just been vacated, and a file that appears there
      // meanwhile makes the move fail rather than be lost.
      step.placed = MoveFile(staging + path, target, 0);
      if (!step.placed) outcome.error = GetLastError();
    }
    // Recorded even when the step failed, since the old file may already be in `backup` with
    // nothing in its place.
    done.push_back(step);
    if (outcome.error != 0) {
      outcome.failed_path = path;
      break;
    }
  }
  if (outcome.error == 0) {
    outcome.placed = true;
    return outcome;
  }
  // If the third of three files is backed up but not placed, its old copy is put back first; then
  // the second and first each return to staging before their old copies come back.
  for (auto step = done.rbegin(); step != done.rend(); ++step) {
    const std::wstring target = live + step->path;
    if (step->placed && !MoveFile(target, staging + step->path, MOVEFILE_REPLACE_EXISTING)) {
      outcome.rolled_back = false;
      continue;  // the old one cannot take its place while the new one stays
    }
    if (step->backed_up && !MoveFile(backup + step->path, target, MOVEFILE_REPLACE_EXISTING)) {
      outcome.rolled_back = false;
    }
  }
  return outcome;
}

bool RestoreInterruptedSwap(const std::wstring& live, const std::wstring& backup) {
  if (!platform::PathExists(backup)) return true;
  // Paths from ForEachFile begin with a separator, so both roots must end without one: "X:\bak" +
  // "\a.dll".
  const std::wstring root = backup.back() == L'\\' ? backup.substr(0, backup.size() - 1) : backup;
  const std::wstring live_root = live.back() == L'\\' ? live.substr(0, live.size() - 1) : live;
  ForEachFile(root, L"", [&](const std::wstring& path) {
    (void)MoveFile(root + path, live_root + path, MOVEFILE_REPLACE_EXISTING);  // checked below
  });
  return RemoveFolderTree(root);
}

bool RemoveFolderTree(const std::wstring& folder) {
  std::wstring root = folder;
  while (!root.empty() && root.back() == L'\\') root.pop_back();
  const DWORD attributes = GetFileAttributesW(root.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  if (!(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    (void)SetFileAttributesW(root.c_str(), FILE_ATTRIBUTE_NORMAL);
    return DeleteFileW(root.c_str()) != FALSE;
  }
  // A linked folder is not listed, so its target's contents stay; RemoveDirectoryW below then
  // removes just the link. The search handle closes with this block, before the folder itself is
  // removed.
  if (!IsLink(attributes)) {
    WIN32_FIND_DATAW found = {};
    const platform::ScopedFind search(
        FindFirstFileW(platform::JoinPath(root, L"*").c_str(), &found));
    if (search) {
      do {
        const std::wstring name = found.cFileName;
        // A child that cannot be removed needs no tracking here, because RemoveDirectoryW fails on
        // a folder that is not empty.
        if (name != L"." && name != L"..") (void)RemoveFolderTree(platform::JoinPath(root, name));
      } while (FindNextFileW(search.get(), &found));
    }
  }
  return RemoveDirectoryW(root.c_str()) != FALSE;
}

}  // namespace installer
