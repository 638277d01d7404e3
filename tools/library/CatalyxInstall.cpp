#include "tools/library/CatalyxInstall.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>

#include "platform/ContainedPath.h"
#include "platform/KnownFolders.h"
#include "platform/SettingsStore.h"
#include "runtime/Clock.h"
#include "runtime/FileDescriptor.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "runtime/TextFile.h"
#include "tools/library/CabFile.h"
#include "tools/library/InstallRecord.h"

namespace fs = std::filesystem;

namespace CatalyxInstall {
namespace {

const char kSection[] = "Catalyx";
constexpr int kDiskFullCode = 112;  // the cabinet layer's "disk full"

bool EndsWithNoCase(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && rt::UCase(s.substr(s.size() - tail.size())) == rt::UCase(tail);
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
  if (found != nullptr) *found = false;
  // Only the reader's own regular file (or root's) counts: in a shared downloads folder another
  // user could put a link to a file of the reader's there, or a FIFO, which is never waited on.
  const rt::Fd fd(::open((packagePath + ".ini").c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat st {};
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
      (st.st_uid != ::geteuid() && st.st_uid != 0))
    return {};
  // The name is the first line: a side file's first 4 KiB hold it.
  char text[4096];
  ssize_t got;
  do got = ::read(fd.get(), text, sizeof text);
  while (got < 0 && errno == EINTR);
  if (got < 0) return {};
  if (found != nullptr) *found = true;
  std::string line(text, static_cast<std::size_t>(got));
  line = line.substr(0, line.find('\n'));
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
const char kLockName[] = "catalyx-install.lock";

using Identity = std::pair<dev_t, ino_t>;

std::string NameOf(const std::string& path) { return fs::path(path).filename().string(); }

bool IsOwnFolder(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

// The folder a library of this name is installed into for this user: "<name>" unless it belongs
// to another user (a shared photometric-files folder), then "<name> (<login>)"; empty when that
// belongs to another user too. Another user's library is never replaced or moved.
std::string LibraryFolderName(const std::string& parent, const std::string& name) {
  const rt::Fd dir(::open(parent.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return dir.get() < 0 ? name : platform::OwnEntryName(dir.get(), name, false);
}

// Files 0644 and folders 0755 whatever the umask: the library stays as the package brought it
// for every user who reads it, and no other user can change it.
void SetModes(const std::string& folder) {
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    struct stat st;
    if (::lstat(it->path().c_str(), &st) != 0) continue;
    if (S_ISDIR(st.st_mode)) ::chmod(it->path().c_str(), 0755);
    else if (S_ISREG(st.st_mode)) ::chmod(it->path().c_str(), 0644);
  }
  ::chmod(folder.c_str(), 0755);
}

// A fresh staging folder whose record says so from the start, so that what a crash leaves of it
// is known as the suite's; empty with errno set when it cannot be made.
std::string MakeStaging(const std::string& parent, const std::string& target) {
  const std::string staging = MakeTempFolder(parent, kStagingStem);
  if (staging.empty()) return staging;
  InstallRecord marker;
  marker.staging = NameOf(staging);
  marker.target = target;
  if (!WriteRecord(staging, marker)) {
    const int err = errno;
    std::error_code ec;
    fs::remove_all(staging, ec);
    errno = err;
    return {};
  }
  return staging;
}

// The record of what the staging folder holds: the package's files and folders and the copy.
InstallRecord RecordOfStaging(const std::string& staging, const std::string& copy) {
  InstallRecord record;
  record.copy = copy;
  for (const Held& h : Holdings(staging, std::nullopt)) {
    if (h.folder) {
      record.folders.push_back(h.path);
    } else if (h.regular && h.path != kRecordName && h.path != copy) {
      if (const auto hash = ContentHash(staging + "/" + h.path)) record.files.push_back({h.path, h.size, *hash});
    }
  }
  return record;
}

// True when path is top or lies below it.
bool Under(const std::string& path, const std::string& top) {
  return path == top || (path.size() > top.size() && path.compare(0, top.size(), top) == 0 && path[top.size()] == '/');
}

// True when an entry of the user's cannot stay beside what staging brings: staging holds something
// at its place (a folder beside a folder merges), or a file where a folder above it must be.
bool Clashes(const std::string& staging, const Held& h) {
  struct stat st;
  for (std::size_t slash = h.path.find('/'); slash != std::string::npos; slash = h.path.find('/', slash + 1))
    if (::lstat((staging + "/" + h.path.substr(0, slash)).c_str(), &st) == 0 && !S_ISDIR(st.st_mode)) return true;
  if (::lstat((staging + "/" + h.path).c_str(), &st) != 0) return false;
  return !(h.folder && S_ISDIR(st.st_mode));
}

// Makes the folder path below top and the folders above it that are missing, each with its mode
// from modes (0755 when it has none); false with errno set when one cannot be made.
bool MakeFoldersIn(const std::string& top, const std::string& path, const std::map<std::string, mode_t>& modes) {
  for (std::size_t end = 0; end != std::string::npos;) {
    end = path.find('/', end + 1);
    const std::string part = path.substr(0, end);
    const std::string full = top + "/" + part;
    if (::mkdir(full.c_str(), 0700) == 0) {
      const auto m = modes.find(part);
      ::chmod(full.c_str(), m == modes.end() ? 0755 : m->second);
      continue;
    }
    struct stat st;
    if (errno != EEXIST || ::lstat(full.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  }
  return true;
}

// Puts the user's entries of the old folder that stay into staging: their folders made with their
// modes, everything else linked, so that each stays the very same file, byte for byte. The
// entries below a dropped path (the user agreed to their replacement) stay out.
bool Carry(const std::string& folder, const std::string& staging, const std::vector<Held>& held,
           const std::vector<std::string>& dropped, std::string& failed) {
  std::map<std::string, mode_t> modes;
  for (const Held& h : held)
    if (h.folder) modes[h.path] = h.mode & 07777;
  for (const Held& h : held) {
    if (h.own || std::any_of(dropped.begin(), dropped.end(), [&](const std::string& d) { return Under(h.path, d); }))
      continue;
    failed = h.path;
    const std::size_t slash = h.path.rfind('/');
    if (h.folder) {
      if (!MakeFoldersIn(staging, h.path, modes)) return false;
      continue;
    }
    if (slash != std::string::npos && !MakeFoldersIn(staging, h.path.substr(0, slash), modes)) return false;
    if (::linkat(AT_FDCWD, (folder + "/" + h.path).c_str(), AT_FDCWD, (staging + "/" + h.path).c_str(), 0) != 0)
      return false;
  }
  return true;
}

// Takes away the old library folder once the new one has its name. Of what it holds only the
// entries known to the installation (by identity), those its own record names as unchanged
// (useRecord) and those the new folder holds as the same file (a link kept) are removed; anything
// else came after the installation looked and is the user's: it moves into the new folder where
// its place is free, and otherwise the old folder stays under a name the user sees.
void ClearAside(const std::string& parent, const std::string& aside, const std::string& folder,
                const std::set<Identity>& known, bool useRecord) {
  struct stat st;
  if (::lstat(aside.c_str(), &st) != 0) return;
  if (!S_ISDIR(st.st_mode)) {
    if (known.count({st.st_dev, st.st_ino}) != 0) ::unlink(aside.c_str());
    return;
  }
  const std::vector<Held> held = Holdings(aside, useRecord ? ReadRecord(aside) : std::nullopt);
  for (const Held& h : held) {
    if (h.folder) continue;
    const std::string from = aside + "/" + h.path, to = folder + "/" + h.path;
    struct stat now;
    const bool free = ::lstat(to.c_str(), &now) != 0;
    const bool linked = !free && now.st_dev == h.device && now.st_ino == h.inode;
    if (h.own || linked || known.count({h.device, h.inode}) != 0) {
      ::unlink(from.c_str());
    } else if (free) {
      const std::size_t slash = h.path.rfind('/');
      if (slash == std::string::npos || MakeFoldersIn(folder, h.path.substr(0, slash), {}))
        ::rename(from.c_str(), to.c_str());
    }
  }
  for (auto it = held.rbegin(); it != held.rend(); ++it)
    if (it->folder) ::rmdir((aside + "/" + it->path).c_str());
  if (::rmdir(aside.c_str()) == 0) return;
  for (int n = 1; n <= 99; ++n) {
    const std::string shown =
        parent + "/" + NameOf(folder) + " (kept files" + (n > 1 ? " " + std::to_string(n) : std::string()) + ")";
    if (::renameat2(AT_FDCWD, aside.c_str(), AT_FDCWD, shown.c_str(), RENAME_NOREPLACE) == 0) return;
  }
}

}  // namespace

void UnpackPackage(BatchEntry& entry, const std::string& photometricFilesFolder, const InstallHooks& hooks) {
  const std::string base = BaseName(entry.packagePath);
  // One plain name: a name with "/" or ".." never leads outside the photometric-files folder.
  const std::string plain = PlainName(entry.libraryName, base);
  // A package named "..pdp" or "...pdp" has no name to give its folder: "." or ".." would aim the
  // install at the photometric-files folder itself or at its parent.
  if (!platform::IsPlainName(plain)) {
    entry.outcome = Outcome::NotReplaced;
    entry.error = "the package's name " + NameOf(entry.packagePath) + " gives its library no folder name";
    return;
  }
  bool sideFound = false;
  const std::string sideName = SideFileName(entry.packagePath, &sideFound);
  entry.libraryName = sideFound ? sideName : base;
  const std::string fileName = PlainName(entry.libraryName, base) + ".cyx";
  const std::string folderName = LibraryFolderName(photometricFilesFolder, plain);
  const std::string folder = photometricFilesFolder + "/" + (folderName.empty() ? plain : folderName);
  entry.libraryFile = folder + "/" + fileName;
  entry.outcome = Outcome::NoLibraryFile;
  if (folderName.empty()) {
    entry.outcome = Outcome::NotReplaced;
    entry.error = "the folder " + folder + " belongs to another user";
    return;
  }
  std::error_code ec;
  const std::string staging = MakeStaging(photometricFilesFolder, folderName);
  const auto fail = [&](Outcome outcome, const std::string& error) {
    entry.outcome = outcome;
    entry.error = error;
    fs::remove_all(staging, ec);  // links are removed as links: what they name stays
  };
  if (staging.empty()) {
    entry.outcome = errno == ENOSPC ? Outcome::DiskFull : Outcome::NotReplaced;
    entry.error = std::strerror(errno);
    return;
  }
  // Everything is unpacked, checked and made in the staging folder; the installed folder is
  // touched only once the package is known to hold a library that the tool can open.
  const std::string staged = staging + "/" + fileName;
  {
    CABFile cab;
    cab.CabName = entry.packagePath;
    if (!cab.GetInfo("") && !cab.Refusal().empty())
      return fail(Outcome::NotReplaced, "the package is refused: " + cab.Refusal());
    if (!cab.Extract("", staging, ""))
      return fail(cab.LastError() == kDiskFullCode ? Outcome::DiskFull : Outcome::NoLibraryFile, "");
  }
  SettleLibraryFile(staged);
  struct stat st;
  if (::lstat(staged.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return fail(Outcome::NoLibraryFile, "");
  if (!hooks.isLibrary || !hooks.isLibrary(staged)) return fail(Outcome::NotLibrary, "");
  std::string error;
  if (!MakeCopy(staged, hooks.copyId, error))
    return fail(errno == ENOSPC || errno == EDQUOT ? Outcome::DiskFull : Outcome::NoCopy, error);
  InstallRecord record = RecordOfStaging(staging, CopyName(staged, hooks.copyId));
  record.staging = NameOf(staging);
  record.target = folderName;
  SetModes(staging);

  // What the folder of that name holds beside the last installation's own unchanged files is the
  // user's: it stays, the very same files, unless the package brings something in its place, and
  // then only when the user says so.
  const bool exists = ::lstat(folder.c_str(), &st) == 0;
  const bool isFolder = exists && S_ISDIR(st.st_mode);
  std::vector<Held> held;
  std::vector<std::string> clashes;
  std::set<Identity> known;
  if (isFolder) {
    bool whole = true;
    held = Holdings(folder, ReadRecord(folder), &whole);
    // A part of the folder that cannot be read could hold the user's files: it is not replaced.
    if (!whole) return fail(Outcome::NotReplaced, "the folder " + folder + " cannot be read whole");
    for (const Held& h : held) {
      if (!h.folder) known.insert({h.device, h.inode});
      if (h.own || std::any_of(clashes.begin(), clashes.end(), [&](const std::string& c) { return Under(h.path, c); }))
        continue;
      if (Clashes(staging, h)) clashes.push_back(h.path);
    }
  } else if (exists) {
    known.insert({st.st_dev, st.st_ino});
    clashes.push_back(folderName);  // a file or link of the user's in the folder's place
  }
  if (!clashes.empty() && !(hooks.confirmReplace && hooks.confirmReplace(folder, entry.displayName, clashes)))
    return fail(Outcome::Kept, "");
  std::string failed;
  if (isFolder && !Carry(folder, staging, held, clashes, failed))
    return fail(Outcome::NotReplaced, folder + "/" + failed + " could not be kept: " + std::strerror(errno));

  if (!exists) {
    if (!WriteRecord(staging, record) || ::rename(staging.c_str(), folder.c_str()) != 0)
      return fail(Outcome::NotReplaced, std::strerror(errno));
  } else {
    // The old folder is moved aside, and the new one takes its name; both names are in the new
    // folder's record first, so that a crash between the steps is finished or undone.
    const std::string aside = MakeTempFolder(photometricFilesFolder, std::string(kAsideStem) + "-" + folderName);
    record.aside = NameOf(aside);
    if (aside.empty() || !WriteRecord(staging, record)) {
      const int err = errno;
      if (!aside.empty()) ::rmdir(aside.c_str());
      return fail(Outcome::NotReplaced, std::strerror(err));
    }
    if (!isFolder) ::rmdir(aside.c_str());  // a file or link is moved to the name itself
    if (::rename(folder.c_str(), aside.c_str()) != 0) {
      const int err = errno;
      ::rmdir(aside.c_str());
      return fail(Outcome::NotReplaced, std::strerror(err));
    }
    if (::rename(staging.c_str(), folder.c_str()) != 0) {
      const int err = errno;
      ::rename(aside.c_str(), folder.c_str());
      return fail(Outcome::NotReplaced, std::strerror(err));
    }
    ClearAside(photometricFilesFolder, aside, folder, known, false);
  }
  entry.outcome = Outcome::Installed;
  record.staging.clear();
  record.target.clear();
  record.aside.clear();
  WriteRecord(folder, record);
}

namespace {

// One user's installations take turns through a lock of the user's own (in a shared
// photometric-files folder each user touches only his own folders); -1 when it is not had.
int LockInstalls(bool wait) {
  std::string path;
  try {
    path = platform::KnownFolders::UserDataFolder(true) + "/" + kLockName;
  } catch (const std::exception&) {
    return -1;
  }
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd >= 0 && ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB)) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

// The recovery, with the lock held. Only folders of this user's whose record shows that an
// installation made them are touched: a staging folder is removed (its old folder put back when it
// had been moved aside and nothing took its name), and an old folder that a finished replace left
// aside is cleared as the replace clears it.
void RecoverLocked(const std::string& photometricFilesFolder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(photometricFilesFolder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  const auto path = [&](const std::string& name) { return photometricFilesFolder + "/" + name; };
  const std::string asidePrefix = std::string(".") + kAsideStem + "-";
  const auto asideName = [&](const std::string& name) {
    return platform::IsPlainName(name) && name.compare(0, asidePrefix.size(), asidePrefix) == 0;
  };
  for (const bool staging : {true, false}) {
    for (const std::string& name : names) {
      if (!IsOwnFolder(path(name))) continue;
      std::optional<InstallRecord> record = ReadRecord(path(name));
      if (!record) continue;
      if (staging && record->staging == name) {
        if (asideName(record->aside) && platform::IsPlainName(record->target) && !Exists(path(record->target)) &&
            IsOwnFolder(path(record->aside)))
          ::rename(path(record->aside).c_str(), path(record->target).c_str());
        fs::remove_all(path(name), ec);
      } else if (!staging && record->staging != name && asideName(record->aside)) {
        if (IsOwnFolder(path(record->aside))) ClearAside(photometricFilesFolder, path(record->aside), path(name), {}, true);
        record->staging.clear();
        record->target.clear();
        record->aside.clear();
        WriteRecord(path(name), *record);
      }
    }
  }
}

}  // namespace

std::string PhotometricFilesFolder() {
  return platform::GetSetting("Halvorn-FileSystem", "FSSettings", "FSPhotoData_Files",
                              platform::KnownFolders::DocumentsFolder() + "/Halvorn/PhotometricData_Files");
}

void RecoverInterruptedInstalls(const std::string& photometricFilesFolder) {
  // An installation under way (another process's) is left alone; the next one recovers.
  const rt::Fd lock(LockInstalls(false));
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
  if (rt::UCase(from) == rt::UCase(libraryFile)) return;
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
    return rt::UCase(a.copyName) < rt::UCase(b.copyName);
  });
  return slots;
}

namespace {

// Copies the file open at in into out and flushes it; 0, or the errno of the step that failed.
// Every write is checked, so that a disk that fills half-way is told as full.
int CopyInto(int in, int out) {
  std::vector<char> buffer(1 << 16);
  for (;;) {
    const ssize_t n = ::read(in, buffer.data(), buffer.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out, buffer.data() + done, std::size_t(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return w < 0 ? errno : EIO;
      done += w;
    }
  }
  return ::fsync(out) == 0 ? 0 : errno;
}

// The errno that stands for a failed whole-file write's error number.
int ErrnoOf(const rt::RuntimeError& e) {
  switch (e.number()) {
    case rt::errDiskFull: return ENOSPC;
    case rt::errPermissionDenied: return EACCES;
    case rt::errFileNotFound: return ENOENT;
    case rt::errPathNotFound: return ENOTDIR;
    default: return EIO;
  }
}

}  // namespace

bool MakeCopy(const std::string& master, const std::string& copyId, std::string& error) {
  const fs::path m(master);
  const fs::path target = m.parent_path() / CopyName(master, copyId);
  // Written whole beside the target, with the master's rights less the umask: a failed copy
  // leaves no half copy.
  int err = 0;
  const rt::Fd in(::open(master.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st;
  if (in.get() < 0 || ::fstat(in.get(), &st) != 0) err = errno;
  if (err == 0) {
    struct CopyFailed {};
    rt::WriteWhole how;
    how.over = rt::WriteOver::Name;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    how.mode = static_cast<int>(st.st_mode & 0777 & ~mask);
    try {
      rt::WriteFileAtomic(
          target.string(),
          [&](int out, const std::string&) {
            err = CopyInto(in.get(), out);
            if (err != 0) throw CopyFailed{};
          },
          how);
      return true;
    } catch (const CopyFailed&) {
    } catch (const rt::RuntimeError& e) {
      err = ErrnoOf(e);
    }
  }
  const bool full = err == ENOSPC || err == EDQUOT;
  error = full ? CABFile::mfnWinErrorText(kDiskFullCode) : std::strerror(err);
  errno = err;
  return false;
}

namespace {
// A slot's texts are one line each: a name with a line break would be read back cut short.
bool OneLine(const std::string& master, std::string& error) {
  if (master.find_first_of("\r\n") == std::string::npos) return true;
  error = "its name holds a line break";
  return false;
}
}  // namespace

bool Register(const std::string& app, const std::string& master, const std::string& copyId, bool exists,
              std::string& error) {
  if (!OneLine(master, error)) return false;
  const fs::path m(master);
  const std::string copy = CopyName(master, copyId);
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

bool AddLibrary(const std::string& app, const std::string& master, const std::string& copyId,
                bool exists, std::string& error) {
  return OneLine(master, error) && MakeCopy(master, copyId, error) && Register(app, master, copyId, exists, error);
}

void RemoveSlots(const std::string& app, const std::vector<int>& slots) {
  for (const int n : slots) {
    const std::string k = std::to_string(n);
    if (n == 0) platform::SaveSetting(app, kSection, "CatalyxRemove0", "1");
    platform::SaveSetting(app, kSection, "CatalyxName" + k, "");
    platform::SaveSetting(app, kSection, "CatalyxLocation" + k, "");
  }
}

std::string ReplaceQuestion(const std::string& folder, const std::string& displayName,
                            const std::vector<std::string>& files) {
  constexpr std::size_t kNamed = 10;
  std::string lines;
  for (std::size_t i = 0; i < files.size() && i < kNamed; ++i) lines += "    " + files[i] + "\r\n";
  if (files.size() > kNamed) lines += "    and " + std::to_string(files.size() - kNamed) + " more\r\n";
  return "The folder " + folder + " holds files that were not installed with a Catalyx, and the Catalyx " +
         displayName + " brings files in their place:\r\n" + lines +
         "Replace them? Your other files in the folder stay as they are.";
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
  // One installation of this user's at a time, so that what another left behind is stale.
  const rt::Fd lock(LockInstalls(true));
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
      case Outcome::NoCopy:
        say("Unable to create copy of selected Catalyx File for " + e.displayName + ": " + e.error +
            ". Catalyx will not be installed.");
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
                                  rt::UCase(e.libraryFile)) != installedKeys.end();
    std::string error;
    if (Register(hooks.app, e.libraryFile, hooks.copyId, exists, error))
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
