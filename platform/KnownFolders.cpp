#include "platform/KnownFolders.h"

#include <dirent.h>
#include <pwd.h>
#include <strings.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstdio>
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

std::string userName(uid_t uid) {
  if (const passwd* pw = getpwuid(uid); pw && pw->pw_name && *pw->pw_name) return pw->pw_name;
  return std::to_string(uid);
}

bool rootOrMine(uid_t uid) { return uid == 0 || uid == geteuid(); }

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
  if (isFolder(SystemDataFolder())) return SystemDataFolder();
  return maybeMake(dataHome() + "/veldra/common", create, 0700);
}

unsigned FolderModeFor(const std::string& path) {
  const std::string common = CommonAppDataFolder();
  const bool below = path.compare(0, common.size() + 1, common + "/") == 0;
  return below && !veldraHome().empty() ? 0755 : 0700;
}

bool InSharedSystemFolder(const std::string& path) {
  if (!veldraHome().empty()) return false;
  const std::string system = SystemDataFolder();
  return isFolder(system) && path.compare(0, system.size() + 1, system + "/") == 0;
}

std::string OtherOwner(const std::string& path) {
  struct stat st {};
  std::string p = stripTrailingSlashes(path);
  if (lstat(p.c_str(), &st) != 0 || rootOrMine(st.st_uid)) return {};
  return userName(st.st_uid);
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
    if (S_ISLNK(st.st_mode) && !rootOrMine(st.st_uid)) return current;
  }
  return {};
}

std::string SystemDataFolder() {
  std::string v = xdgValue("VELDRA_SYSTEM_DATA");
  return v.empty() ? kSystemCommonFolder : v;
}

const std::vector<std::string>& PhotometricFolderNames() {
  static const std::vector<std::string> names = {
      "PhotometricData_Files", "PhotometricData_FilesFromJobFile", "PhotometricData_DownloadedCatalyxFiles",
      "PhotometricData_LocallyCreatedCatalyxFiles", "PhotometricData_DownloadedFromCloud"};
  return names;
}

const std::vector<std::string>& SharedFolderNames() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all = {"Marrowfield", "Halvorn"};
    for (const std::string& name : PhotometricFolderNames()) all.push_back("Halvorn/" + name);
    return all;
  }();
  return names;
}

std::string SharedFolderFault(const std::string& path) {
  const std::string p = stripTrailingSlashes(path);
  struct stat st {};
  if (lstat(p.c_str(), &st) != 0) return errno == ENOENT ? "has not been made" : std::strerror(errno);
  if (S_ISLNK(st.st_mode) && !rootOrMine(st.st_uid)) return "is a link that belongs to the user " + userName(st.st_uid);
  if (stat(p.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return "is not a folder";
  if (!rootOrMine(st.st_uid))
    return "belongs to the user " + userName(st.st_uid) + ", who could move or change what other users keep there";
  if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0)
    return "lets every user who may write into it move or remove what the others keep there (it is not sticky)";
  return {};
}

namespace {

// The entries of the open folder fd other than those named in allowed ("." and ".." aside).
std::vector<std::string> OtherEntries(int fd, const std::vector<std::string>& allowed) {
  std::vector<std::string> others;
  const int copy = openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR* dir = copy < 0 ? nullptr : fdopendir(copy);
  if (dir == nullptr) {
    if (copy >= 0) close(copy);
    return {"(its entries cannot be read)"};
  }
  while (const dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name != "." && name != ".." && std::find(allowed.begin(), allowed.end(), name) == allowed.end())
      others.push_back(name);
  }
  closedir(dir);
  return others;
}

// One folder of the layout, opened without following a link, made when it is missing, then given
// its owner, group and mode; its descriptor, or rt::RuntimeError. A folder that stands there and
// is not root's already is taken over only when it holds nothing but the names in `keeps` (the
// shared folders below it); with keepsAll what it holds stays as it is, its users' (a shared
// folder of the layout, which its users fill).
int takeFolder(int parent, const std::string& name, const std::string& path, gid_t group, mode_t mode,
               const std::vector<std::string>& keeps, bool keepsAll, std::vector<std::string>& done) {
  const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  bool made = false;
  int fd = openat(parent, name.c_str(), flags);
  if (fd < 0 && errno == ENOENT) {
    if (mkdirat(parent, name.c_str(), 0700) != 0 && errno != EEXIST) raiseFolderError(path, errno);
    made = true;
    fd = openat(parent, name.c_str(), flags);
  }
  if (fd < 0 && (errno == ELOOP || errno == ENOTDIR))
    throw rt::RuntimeError(rt::errPathFileAccess,
                           rt::errorDescription(rt::errPathFileAccess) + " (" + path + " is a link or a file, not a folder)");
  if (fd < 0) raiseFolderError(path, errno);
  struct stat before {};
  fstat(fd, &before);
  if (!made && before.st_uid != 0 && !keepsAll) {
    const std::vector<std::string> others = OtherEntries(fd, keeps);
    if (!others.empty()) {
      close(fd);
      throw rt::RuntimeError(rt::errPathFileAccess,
                             rt::errorDescription(rt::errPathFileAccess) + " (" + path + ", the user " +
                                 userName(before.st_uid) + "'s, holds " + others.front() +
                                 (others.size() > 1 ? " and " + std::to_string(others.size() - 1) + " more" : "") +
                                 ", which would stay that user's in a folder no user may write into: move it out "
                                 "first)");
    }
  }
  if (fchown(fd, 0, group) != 0 || fchmod(fd, mode) != 0) {
    const int err = errno;
    close(fd);
    raiseFolderError(path, err);
  }
  char octal[8];
  std::snprintf(octal, sizeof octal, "%04o", static_cast<unsigned>(mode));
  const std::string now = "root's, group " + std::to_string(group) + ", mode " + octal;
  if (made) {
    done.push_back("made " + path + ": " + now);
  } else if (before.st_uid != 0 || before.st_gid != group || (before.st_mode & 07777) != mode) {
    char was[8];
    std::snprintf(was, sizeof was, "%04o", static_cast<unsigned>(before.st_mode & 07777));
    done.push_back("took over " + path + " (the user " + userName(before.st_uid) + "'s, group " +
                   std::to_string(before.st_gid) + ", mode " + was + "): " + now);
  }
  return fd;
}

// The folder at path opened one part at a time from / (or the working folder), never through a
// link; its descriptor, or rt::RuntimeError naming the part that is a link or no folder.
int openFolderWithoutLinks(const std::string& path) {
  const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  int fd = open(path.front() == '/' ? "/" : ".", flags);
  if (fd < 0) raiseFolderError(path.front() == '/' ? "/" : ".", errno);
  std::string walked = path.front() == '/' ? "" : ".";
  for (std::size_t at = 0; at <= path.size();) {
    const std::size_t slash = std::min(path.find('/', at), path.size());
    const std::string part = path.substr(at, slash - at);
    at = slash + 1;
    if (part.empty() || part == ".") continue;
    walked += "/" + part;
    const int next = openat(fd, part.c_str(), flags);
    const int err = errno;
    close(fd);
    if (next < 0 && (err == ELOOP || err == ENOTDIR))
      throw rt::RuntimeError(rt::errPathFileAccess, rt::errorDescription(rt::errPathFileAccess) + " (" + walked +
                                                        " is a link or a file, not a folder)");
    if (next < 0) raiseFolderError(walked, err);
    fd = next;
  }
  return fd;
}

}  // namespace

bool IsGroupNumber(long long group) { return group >= 0 && group < static_cast<long long>(gid_t(-1)); }

std::vector<std::string> MakeSharedLayout(const std::string& folder, long group) {
  const std::string top = stripTrailingSlashes(folder);
  if (top.empty() || top == "/") raiseFolderError(folder, EINVAL);
  if (group >= 0 && !IsGroupNumber(group))
    throw rt::RuntimeError(rt::errPathFileAccess, rt::errorDescription(rt::errPathFileAccess) + " (" +
                                                      std::to_string(group) + " is no group number)");
  const gid_t gid = group >= 0 ? static_cast<gid_t>(group) : 0;
  std::vector<std::string> done;
  const std::size_t slash = top.rfind('/');
  const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : top.substr(0, slash);
  const int up = openFolderWithoutLinks(parent);
  std::vector<int> fds = {up};
  const auto closeAll = [&] {
    for (const int fd : fds) close(fd);
  };
  try {
    // The folder itself keeps only the layout's folders: anything else a user put there would stay
    // his in a folder that only root writes into.
    std::vector<std::string> topNames;
    for (const std::string& name : SharedFolderNames())
      if (name.find('/') == std::string::npos) topNames.push_back(name);
    fds.push_back(takeFolder(up, top.substr(slash + 1), top, gid, group >= 0 ? 02755 : 0755, topNames, false, done));
    const int root = fds.back();
    for (const std::string& name : SharedFolderNames()) {
      // Each is opened from the folder above it: the names list parents first.
      const std::size_t at = name.rfind('/');
      int above = root;
      if (at != std::string::npos)
        above = openat(root, name.substr(0, at).c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
      if (above < 0) raiseFolderError(top + "/" + name.substr(0, at), errno);
      if (above != root) fds.push_back(above);
      // What users keep in a shared folder of the layout stays theirs (each one's entries).
      fds.push_back(takeFolder(above, name.substr(at + 1), top + "/" + name, gid, group >= 0 ? 03775 : 01777, {},
                               true, done));
    }
  } catch (...) {
    closeAll();
    throw;
  }
  closeAll();
  return done;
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
