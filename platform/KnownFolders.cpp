#include "platform/KnownFolders.h"

#include <dirent.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "runtime/RuntimeError.h"

namespace platform::KnownFolders {
namespace {

constexpr const char* kStoreFile = "settings.db";
constexpr const char* kSystemCommonFolder = "/var/lib/veldra";

std::string stripTrailingSlashes(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string envValue(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

// An XDG variable counts only when it holds an absolute path.
std::string xdgValue(const char* name) {
  std::string v = envValue(name);
  return (!v.empty() && v.front() == '/') ? stripTrailingSlashes(v) : std::string();
}

std::string homeFolder() {
  std::string home = envValue("HOME");
  if (home.empty() || home.front() != '/') {
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) home = pw->pw_dir;
  }
  if (home.empty()) home = "/";
  return stripTrailingSlashes(home);
}

std::string veldraHome() {
  std::string v = envValue("VELDRA_HOME");
  return v.empty() ? v : stripTrailingSlashes(v);
}

std::string configHome() {
  std::string v = xdgValue("XDG_CONFIG_HOME");
  return v.empty() ? homeFolder() + "/.config" : v;
}

std::string dataHome() {
  std::string v = xdgValue("XDG_DATA_HOME");
  return v.empty() ? homeFolder() + "/.local/share" : v;
}

// The system's shared folder: $VELDRA_SYSTEM_DATA when it is an absolute path, else /var/lib/veldra.
std::string systemCommonFolder() {
  std::string v = xdgValue("VELDRA_SYSTEM_DATA");
  return v.empty() ? kSystemCommonFolder : v;
}

bool isFolder(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

[[noreturn]] void raiseFolderError(const std::string& path, int err) {
  std::string why = std::strerror(err);
  int number = rt::errPathFileAccess;
  switch (err) {
    case EACCES:
    case EPERM:
    case EROFS: number = rt::errPermissionDenied; break;
    case ENOENT:
    case ENOTDIR: number = rt::errPathNotFound; break;
    case ENOSPC: number = rt::errDiskFull; break;
    default: break;
  }
  throw rt::RuntimeError(number, rt::errorDescription(number) + " (folder " + path + ": " + why + ")");
}

std::string maybeMake(std::string path, bool create, unsigned mode) {
  if (create) MakeFolders(path, mode);
  return path;
}

}  // namespace

void MakeFolders(const std::string& path, unsigned mode) {
  if (path.empty()) raiseFolderError(path, ENOENT);
  std::string current;
  std::size_t pos = 0;
  while (pos <= path.size()) {
    std::size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    current = path.substr(0, next);
    pos = next + 1;
    if (current.empty() || current == "/") continue;
    if (mkdir(current.c_str(), static_cast<mode_t>(mode)) == 0) {
      // mkdir applies the umask; the folder gets exactly the asked rights.
      chmod(current.c_str(), static_cast<mode_t>(mode));
      continue;
    }
    int err = errno;
    if (err == EEXIST && isFolder(current)) continue;
    raiseFolderError(current, err == EEXIST ? ENOTDIR : err);
  }
}

std::string StoreFolder(bool create) {
  std::string home = veldraHome();
  std::string folder = home.empty() ? configHome() + "/veldra" : home + "/config";
  if (create) {
    MakeFolders(folder, 0700);
    // The store holds what other users must not read: narrow a folder left with wider rights.
    struct stat st {};
    if (stat(folder.c_str(), &st) == 0 && st.st_uid == geteuid() && (st.st_mode & 077) != 0)
      chmod(folder.c_str(), 0700);
  }
  return folder;
}

std::string StorePath() { return StoreFolder() + "/" + kStoreFile; }

std::string UserDataFolder(bool create) {
  std::string home = veldraHome();
  return maybeMake(home.empty() ? dataHome() + "/veldra" : home + "/data", create, 0700);
}

std::string LocalAppDataFolder(bool create) {
  std::string home = veldraHome();
  return maybeMake(home.empty() ? dataHome() : home + "/local", create, 0700);
}

std::string CommonAppDataFolder(bool create) {
  std::string home = veldraHome();
  if (!home.empty()) return maybeMake(home + "/common", create, 0755);
  if (isFolder(systemCommonFolder())) return systemCommonFolder();
  return maybeMake(dataHome() + "/veldra/common", create, 0700);
}

unsigned SharedFolderMode() {
  if (!veldraHome().empty()) return 0755;
  const std::string system = systemCommonFolder();
  struct stat st {};
  if (stat(system.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return 0700;
  // The system folder's own way of sharing: a group's folder (set-group-id, group-writable) hands
  // its group on; any other is shared as the temporary folder is. Either way each user's entries
  // are his own (the sticky bit): no other member can move or remove them.
  if ((st.st_mode & S_ISGID) != 0 && (st.st_mode & S_IWGRP) != 0) return 03775;
  return 01777;
}

unsigned FolderModeFor(const std::string& path) {
  const std::string common = CommonAppDataFolder();
  return path.compare(0, common.size() + 1, common + "/") == 0 ? SharedFolderMode() : 0700;
}

bool InSharedSystemFolder(const std::string& path) {
  if (!veldraHome().empty()) return false;
  const std::string system = systemCommonFolder();
  return isFolder(system) && path.compare(0, system.size() + 1, system + "/") == 0;
}

std::string OtherOwner(const std::string& path) {
  struct stat st {};
  std::string p = stripTrailingSlashes(path);
  if (lstat(p.c_str(), &st) != 0 || st.st_uid == geteuid() || st.st_uid == 0) return {};
  if (const passwd* pw = getpwuid(st.st_uid); pw && pw->pw_name && *pw->pw_name) return pw->pw_name;
  return std::to_string(st.st_uid);
}

std::string ForeignLink(const std::string& path) {
  std::string current;
  std::size_t pos = 1;
  while (pos <= path.size() && !path.empty() && path.front() == '/') {
    std::size_t next = path.find('/', pos);
    if (next == std::string::npos) next = path.size();
    current = path.substr(0, next);
    pos = next + 1;
    if (current.size() <= 1 || current.back() == '/') continue;
    struct stat st {};
    if (lstat(current.c_str(), &st) != 0) break;
    if (S_ISLNK(st.st_mode) && st.st_uid != geteuid() && st.st_uid != 0) return current;
  }
  return {};
}

std::string DocumentsFolder(bool create) {
  std::string home = veldraHome();
  if (!home.empty()) return maybeMake(home + "/documents", create, 0700);
  std::string docs = xdgValue("XDG_DOCUMENTS_DIR");
  return maybeMake(docs.empty() ? homeFolder() + "/Documents" : docs, create, 0700);
}

std::string ProgramFolder() {
  std::vector<char> buf(4096);
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
    if (n < 0) return ".";
    if (static_cast<std::size_t>(n) < buf.size()) {
      std::string exe(buf.data(), static_cast<std::size_t>(n));
      std::size_t slash = exe.rfind('/');
      if (slash == std::string::npos) return ".";
      return slash == 0 ? "/" : exe.substr(0, slash);
    }
    buf.resize(buf.size() * 2);
  }
}

std::string ProgramResource(const std::string& name) { return FindNoCase(ProgramFolder(), name); }

std::string FindNoCase(const std::string& folder, const std::string& name) {
  std::string found = folder + "/" + name;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* e = readdir(dir)) {
      if (strcasecmp(e->d_name, name.c_str()) == 0) {
        found = folder + "/" + e->d_name;
        if (name == e->d_name) break;  // the exact spelling wins over another in other case
      }
    }
    closedir(dir);
  }
  return found;
}

}  // namespace platform::KnownFolders
