#include "tools/library/CatalyxInstall.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/KnownFolders.h"
#include "platform/SettingsStore.h"
#include "runtime/Clock.h"
#include "runtime/FileDescriptor.h"
#include "tools/library/CabFile.h"

namespace fs = std::filesystem;

namespace CatalyxInstall {
namespace {

const char kSection[] = "Catalyx";
constexpr int kDiskFullCode = 112;  // the cabinet layer's "disk full"

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool EndsWithNoCase(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && Upper(s.substr(s.size() - tail.size())) == Upper(tail);
}

// The base name of a path: after the last "/", before the last ".".
std::string BaseName(const std::string& path) {
  std::string name = fs::path(path).filename().string();
  const std::size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

bool Exists(const std::string& path) {
  struct stat st;
  return !path.empty() && ::lstat(path.c_str(), &st) == 0;
}

std::string TodayText() {
  const time_t now = ::time(nullptr);
  struct tm local;
  ::localtime_r(&now, &local);
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

// A fresh folder "<parent>/.<stem>-XXXXXX"; empty when it cannot be made.
std::string MakeTempFolder(const std::string& parent, const std::string& stem) {
  std::string pattern = parent + "/." + stem + "-XXXXXX";
  return ::mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
}

}  // namespace

std::string PlainName(const std::string& libraryName, const std::string& fallback) {
  std::string out = libraryName;
  for (char& c : out) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || u < 0x20 || u == 0x7f) c = '_';
  }
  if (out.empty() || out == "." || out == "..") return fallback;
  return out;
}

std::string SideFileName(const std::string& packagePath, bool* found) {
  std::ifstream in(packagePath + ".ini", std::ios::binary);
  if (found != nullptr) *found = static_cast<bool>(in);
  std::string line;
  if (in) std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

std::vector<PackageItem> ListPackages(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (EndsWithNoCase(name, ".pdp") && it->is_regular_file(ec)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  std::vector<PackageItem> items;
  for (const std::string& name : names) {
    const std::string path = folder + "/" + name;
    PackageItem item;
    item.key = BaseName(name);
    bool found = false;
    const std::string shown = SideFileName(path, &found);
    item.shown = found ? shown : item.key;
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
      struct tm local;
      ::localtime_r(&st.st_mtime, &local);
      char text[32];
      std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
      item.modified = text;
    }
    items.push_back(std::move(item));
  }
  return items;
}

namespace {

const char kStagingStem[] = "install";
const char kAsideStem[] = "replaced";
constexpr std::size_t kTempSuffix = 7;  // "-XXXXXX"

// True when every entry below `folder` (walked without following links) is a file or folder that
// `staging` holds at the same place, or a library file (".cyx") at its top: the folder holds
// nothing of the user's beside what the package brings.
bool OnlyPackageFiles(const std::string& folder, const std::string& staging) {
  std::error_code ec;
  fs::recursive_directory_iterator it(folder, ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    const fs::path rel = fs::relative(it->path(), folder, ec);
    if (ec) return false;
    const fs::file_status mine = it->symlink_status(ec);
    const fs::file_status theirs = fs::symlink_status(fs::path(staging) / rel, ec);
    ec.clear();
    if (fs::is_regular_file(mine) && it.depth() == 0 && EndsWithNoCase(rel.string(), ".cyx")) continue;
    const bool same = (fs::is_regular_file(mine) && fs::is_regular_file(theirs)) ||
                      (fs::is_directory(mine) && fs::is_directory(theirs));
    if (!same) return false;
  }
  return !ec;
}

// True when `folder` is a library that the suite installed: a slot of `app` names it, or it holds
// only the package's files and library files.
bool InstalledByTheSuite(const std::string& app, const std::string& folder, const std::string& staging) {
  struct stat st;
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  const std::string location = folder + "/";
  for (int n = 0; n <= kLastSlot; ++n) {
    const std::string k = std::to_string(n);
    if (!platform::GetSetting(app, kSection, "CatalyxName" + k).empty() &&
        platform::GetSetting(app, kSection, "CatalyxLocation" + k) == location)
      return true;
  }
  return OnlyPackageFiles(folder, staging);
}

// Moves `folder` aside whole, to a fresh "<parent>/.replaced-<name>-XXXXXX" (a link moves as a
// link); empty with errno set when it cannot.
std::string MoveAside(const std::string& parent, const std::string& name) {
  const std::string aside = MakeTempFolder(parent, std::string(kAsideStem) + "-" + name);
  if (aside.empty()) return aside;
  const std::string folder = parent + "/" + name;
  struct stat st;
  if (::lstat(folder.c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) ::rmdir(aside.c_str());
  if (::rename(folder.c_str(), aside.c_str()) != 0) {
    const int err = errno;
    ::rmdir(aside.c_str());
    errno = err;
    return {};
  }
  return aside;
}

}  // namespace

void UnpackPackage(BatchEntry& entry, const std::string& photometricFilesFolder, const InstallHooks& hooks) {
  const std::string base = BaseName(entry.packagePath);
  // One plain name: a name with "/" or ".." never leads outside the photometric-files folder.
  const std::string folderName = PlainName(entry.libraryName, base);
  const std::string folder = photometricFilesFolder + "/" + folderName;
  bool sideFound = false;
  const std::string sideName = SideFileName(entry.packagePath, &sideFound);
  entry.libraryName = sideFound ? sideName : base;
  const std::string fileName = PlainName(entry.libraryName, base) + ".cyx";
  entry.libraryFile = folder + "/" + fileName;
  entry.outcome = Outcome::NoLibraryFile;

  const std::string staging = MakeTempFolder(photometricFilesFolder, kStagingStem);
  if (staging.empty()) {
    if (errno == ENOSPC) entry.outcome = Outcome::DiskFull;
    return;
  }
  std::error_code ec;
  const std::string staged = staging + "/" + fileName;
  // Everything is unpacked in the staging folder; the installed folder is touched only once the
  // package is known to hold a library file.
  const auto unpack = [&]() -> Outcome {
    CABFile cab;
    cab.CabName = entry.packagePath;
    cab.GetInfo("");
    if (!cab.Extract("", staging, ""))
      return cab.LastError() == kDiskFullCode ? Outcome::DiskFull : Outcome::NoLibraryFile;
    SettleLibraryFile(staged);
    struct stat st;
    if (::lstat(staged.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return Outcome::NoLibraryFile;
    return Outcome::Installed;
  };
  entry.outcome = unpack();
  if (entry.outcome == Outcome::Installed && Exists(folder) &&
      !InstalledByTheSuite(hooks.app, folder, staging) &&
      !(hooks.confirmReplace && hooks.confirmReplace(folder, entry.displayName)))
    entry.outcome = Outcome::Kept;
  if (entry.outcome != Outcome::Installed) {
    fs::remove_all(staging, ec);  // removes links as links
    return;
  }
  // The old folder stays aside, whole, until the new library has passed its check, and comes
  // back when it does not.
  std::string old;
  if (Exists(folder)) {
    old = MoveAside(photometricFilesFolder, folderName);
    if (old.empty()) {
      entry.outcome = Outcome::NotReplaced;
      entry.error = std::strerror(errno);
      fs::remove_all(staging, ec);
      return;
    }
  }
  if (!hooks.isLibrary || !hooks.isLibrary(staged)) {
    entry.outcome = Outcome::NotLibrary;
  } else if (::rename(staging.c_str(), folder.c_str()) != 0) {
    entry.outcome = Outcome::NotReplaced;
    entry.error = std::strerror(errno);
  }
  if (entry.outcome != Outcome::Installed) {
    if (!old.empty()) ::rename(old.c_str(), folder.c_str());
    fs::remove_all(staging, ec);
    return;
  }
  if (!old.empty()) fs::remove_all(old, ec);
  ::chmod(folder.c_str(), 0755);  // mkdtemp made it private
}

namespace {

// Installations in one photometric-files folder take turns through a lock on the folder.
int LockFolder(const std::string& folder, bool wait) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0 && ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The recovery, with the folder's lock held: nothing it finds belongs to a running installation.
void RecoverLocked(const std::string& photometricFilesFolder) {
  std::vector<std::string> staging, aside;
  std::error_code ec;
  for (fs::directory_iterator it(photometricFilesFolder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const auto made = [&](const char* stem) {
      const std::string prefix = std::string(".") + stem + "-";
      return name.size() >= prefix.size() + kTempSuffix - 1 && name.compare(0, prefix.size(), prefix) == 0;
    };
    if (made(kStagingStem)) staging.push_back(name);
    else if (made(kAsideStem)) aside.push_back(name);
  }
  for (const std::string& name : staging) fs::remove_all(photometricFilesFolder + "/" + name, ec);
  const std::size_t prefix = std::string(kAsideStem).size() + 2;
  for (const std::string& name : aside) {
    const std::string path = photometricFilesFolder + "/" + name;
    if (name.size() < prefix + kTempSuffix + 1) continue;
    const std::string folder = photometricFilesFolder + "/" + name.substr(prefix, name.size() - prefix - kTempSuffix);
    // The new library took the folder's name only after its check: the replace is finished.
    // Otherwise the old folder goes back.
    if (Exists(folder))
      fs::remove_all(path, ec);
    else
      ::rename(path.c_str(), folder.c_str());
  }
}

}  // namespace

std::string PhotometricFilesFolder() {
  return platform::GetSetting("Halvorn-FileSystem", "FSSettings", "FSPhotoData_Files",
                              platform::KnownFolders::DocumentsFolder() + "/Halvorn/PhotometricData_Files");
}

void RecoverInterruptedInstalls(const std::string& photometricFilesFolder) {
  // An installation under way (another process's) is left alone; the next one recovers.
  const rt::Fd lock(LockFolder(photometricFilesFolder, false));
  if (lock.get() >= 0) RecoverLocked(photometricFilesFolder);
}

bool IsInstalledCopyName(const std::string& name) {
  if (!EndsWithNoCase(name, "}.cyx")) return false;
  const std::size_t open = name.rfind("-{");
  return open != std::string::npos && open + 2 < name.size() - 5 &&
         name.find('}', open) == name.size() - 5;
}

void SettleLibraryFile(const std::string& libraryFile) {
  const fs::path q = fs::path(libraryFile).parent_path();
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(q, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (EndsWithNoCase(name, ".cyx") && it->is_regular_file(ec)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  std::string found;
  for (const std::string& name : names) {
    if (IsInstalledCopyName(name)) {
      fs::remove(q / name, ec);
    } else if (found.empty()) {
      found = name;
    }
  }
  if (found.empty()) return;
  const std::string from = (q / found).string();
  if (Upper(from) == Upper(libraryFile)) return;
  ::rename(from.c_str(), libraryFile.c_str());
}

std::string CopyName(const std::string& masterPath, const std::string& copyId) {
  const std::string name = fs::path(masterPath).filename().string();
  const std::size_t dot = name.rfind('.');
  const std::string base = dot == std::string::npos ? name : name.substr(0, dot);
  const std::string ext = dot == std::string::npos ? std::string() : name.substr(dot);
  return base + "-{" + copyId + "}" + ext;
}

std::vector<Slot> LoadInstalled(const std::string& app) {
  std::vector<Slot> slots;
  for (int n = 0; n <= kLastSlot; ++n) {
    const std::string k = std::to_string(n);
    Slot s;
    s.number = n;
    s.copyName = platform::GetSetting(app, kSection, "CatalyxName" + k);
    s.folder = platform::GetSetting(app, kSection, "CatalyxLocation" + k);
    s.masterName = n == 0 ? s.copyName : platform::GetSetting(app, kSection, "CatalyxMaster" + k);
    s.dateAdded = platform::GetSetting(app, kSection, "CatalyxDateAdded" + k);
    if (s.copyName.empty()) continue;
    std::string path = s.folder;
    if (!path.empty() && path.back() != '/') path += '/';
    if (Exists(path + s.copyName)) slots.push_back(std::move(s));
  }
  std::stable_sort(slots.begin(), slots.end(), [](const Slot& a, const Slot& b) {
    return Upper(a.copyName) < Upper(b.copyName);
  });
  return slots;
}

bool AddLibrary(const std::string& app, const std::string& master, const std::string& copyId,
                bool exists, std::string& error) {
  // A slot's texts are one line each: a name with a line break would be read back cut short.
  if (master.find_first_of("\r\n") != std::string::npos) {
    error = "its name holds a line break";
    return false;
  }
  const fs::path m(master);
  const std::string copy = CopyName(master, copyId);
  const fs::path target = m.parent_path() / copy;
  // Copied beside the target and renamed into place: a failed copy leaves no half copy.
  const std::string temp = (m.parent_path() / ("." + copy + ".part")).string();
  std::error_code ec;
  fs::remove(temp, ec);
  if (!fs::copy_file(master, temp, fs::copy_options::overwrite_existing, ec) ||
      ::rename(temp.c_str(), target.c_str()) != 0) {
    error = ec ? ec.message() : std::strerror(errno);
    fs::remove(temp, ec);
    return false;
  }
  int slot = 0;
  for (int n = 1; n <= kLastSlot && slot == 0; ++n) {
    const std::string name = platform::GetSetting(app, kSection, "CatalyxName" + std::to_string(n));
    if (exists ? name == copy : name.empty()) slot = n;
  }
  // Counting a library as installed that no slot holds would be a success the browser never
  // shows: the copy is made, but the package fails with the reason.
  if (slot == 0) {
    error = "no free library slot";
    return false;
  }
  const std::string k = std::to_string(slot);
  std::string location = m.parent_path().string();
  if (location.empty() || location.back() != '/') location += '/';
  platform::SaveSetting(app, kSection, "CatalyxName" + k, copy);
  platform::SaveSetting(app, kSection, "CatalyxMaster" + k, m.filename().string());
  platform::SaveSetting(app, kSection, "CatalyxLocation" + k, location);
  platform::SaveSetting(app, kSection, "CatalyxDateAdded" + k, TodayText());
  return true;
}

void RemoveSlots(const std::string& app, const std::vector<int>& slots) {
  for (const int n : slots) {
    const std::string k = std::to_string(n);
    if (n == 0) platform::SaveSetting(app, kSection, "CatalyxRemove0", "1");
    platform::SaveSetting(app, kSection, "CatalyxName" + k, "");
    platform::SaveSetting(app, kSection, "CatalyxLocation" + k, "");
  }
}

std::string RemovalQuestion(const std::vector<std::string>& shownNames) {
  std::string lines;
  for (const std::string& name : shownNames) {
    lines += name;
    if (name.find("Halvorn_Catalyx") != std::string::npos)
      lines += " - CAUTION: This old style Catalyx file can not be added once removed";
    lines += "\r\n";
  }
  return "Do you really want to remove the following Photometric Catalyx(s) from your installed "
         "list?\r\n" +
         lines +
         "\r\nNote: Actual Photometric Catalyx file will not be deleted and can be installed later "
         "using the Advanced option. To unsubscribe to an Catalyx, go to the Download/Subscribe "
         "tab.";
}

bool ExtractFiles(std::vector<BatchEntry>& batch, const std::string& photometricFilesFolder,
                  const std::vector<std::string>& installedKeys, const InstallHooks& hooks) {
  // One installation at a time in the folder, so that what another left behind is stale.
  const rt::Fd lock(LockFolder(photometricFilesFolder, true));
  RecoverLocked(photometricFilesFolder);
  for (std::size_t i = 0; i < batch.size(); ++i) {
    UnpackPackage(batch[i], photometricFilesFolder, hooks);
    if (hooks.progress) hooks.progress(static_cast<int>(i + 1));
  }
  const auto say = [&](const std::string& text) {
    if (hooks.message) hooks.message(text);
  };
  bool success = false;
  for (BatchEntry& e : batch) {
    switch (e.outcome) {
      case Outcome::DiskFull:
        say("Unable to install Catalyx File for - " + e.displayName + ": " +
            CABFile::mfnWinErrorText(kDiskFullCode) + " Catalyx will not be installed.");
        continue;
      case Outcome::Kept:
        say("Catalyx File for - " + e.displayName + " was not installed: the folder " +
            e.libraryFile.substr(0, e.libraryFile.rfind('/')) +
            " holds files that were not installed with a Catalyx, and it was left as it was.");
        continue;
      case Outcome::NotReplaced:
        say("Unable to install Catalyx File for - " + e.displayName + ": " + e.error +
            ". Catalyx will not be installed.");
        continue;
      case Outcome::NoLibraryFile:
        say("Catalyx Reference File does not exist for " + e.displayName +
            " (not included in package, file may be corrupt).");
        [[fallthrough]];
      case Outcome::NotLibrary:
        say("Unable to install Catalyx File for - " + e.displayName +
            ", is not a valid Catalyx File. If you are attempting to extract a downloaded Catalyx "
            "File, the downloaded file may be corrupt. Please try downloading again. Please contact "
            "Marrowfield if the problem persists.");
        continue;
      case Outcome::Installed: break;
    }
    const bool exists = std::find(installedKeys.begin(), installedKeys.end(),
                                  Upper(e.libraryFile)) != installedKeys.end();
    std::string error;
    if (AddLibrary(hooks.app, e.libraryFile, hooks.copyId, exists, error))
      success = true;
    else
      say("Unable to create copy of selected Catalyx File for " + e.displayName + ": " + error +
          ". Catalyx will not be installed.");
  }
  if (success) say("Photometric Catalyxes have been successfully installed and/or updated!");
  return success;
}

std::string CopyIdFrom(double r, std::int64_t fileSystemId) {
  const auto number = static_cast<long long>(r * 9900001.0) + 99999;
  const std::int64_t serial = static_cast<std::int32_t>(static_cast<std::uint32_t>(fileSystemId));
  return std::to_string(number) + "-" + std::to_string(serial < 0 ? -serial : serial);
}

std::string NewCopyId(const std::string& programFolder) {
  struct statvfs vfs;
  std::int64_t id = 0;
  if (::statvfs(programFolder.c_str(), &vfs) == 0) id = static_cast<std::int64_t>(vfs.f_fsid);
  std::mt19937 gen(static_cast<unsigned>(rt::SecondsSinceMidnight() * 1000.0));
  return CopyIdFrom(std::uniform_real_distribution<double>(0.0, 1.0)(gen), id);
}

}  // namespace CatalyxInstall
