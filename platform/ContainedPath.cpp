#include "platform/ContainedPath.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <vector>

#include "runtime/FileDescriptor.h"

namespace platform {

bool IsPlainName(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.size() > 255) return false;
  return name.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
}

namespace {

// The entry of dir that is name, or one that equals it without letter case; empty when none.
std::string EntryName(int dir, const std::string& name) {
  struct stat st {};
  if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) return name;
  const int copy = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (copy < 0) return {};
  DIR* d = ::fdopendir(copy);
  if (d == nullptr) {
    ::close(copy);
    return {};
  }
  std::string found;
  while (const dirent* e = ::readdir(d)) {
    if (::strcasecmp(e->d_name, name.c_str()) == 0) {
      found = e->d_name;
      break;
    }
  }
  ::closedir(d);
  return found;
}

// The walk to the last part of relative: dir is left holding the folder that should hold it
// (each folder opened from the one above it, never through a link), name its entry there and the
// return value its path; empty when the walk leaves folder or finds no such entry.
bool OwnedHere(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && (st.st_uid == ::geteuid() || st.st_uid == 0);
}

std::string WalkInside(const std::string& folder, const std::string& relative, std::unique_ptr<rt::Fd>& dir,
                       std::string& name, bool ownOnly) {
  std::vector<std::string> parts;
  std::string part;
  for (const char c : relative + "/") {
    if (c == '/' || c == '\\') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (parts.empty() || folder.empty()) return {};
  for (const auto& p : parts)
    if (!IsPlainName(p)) return {};
  dir = std::make_unique<rt::Fd>(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (dir->get() < 0 || (ownOnly && !OwnedHere(dir->get()))) return {};
    name = EntryName(dir->get(), parts[i]);
    if (name.empty()) return {};
    path += "/" + name;
    if (i + 1 < parts.size())
      dir = std::make_unique<rt::Fd>(
          ::openat(dir->get(), name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
  }
  return path;
}

bool IsRegularEntry(int dir, const std::string& name, bool ownOnly) {
  struct stat st {};
  return ::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode) &&
         (!ownOnly || st.st_uid == ::geteuid() || st.st_uid == 0);
}

}  // namespace

std::string ResolveInside(const std::string& folder, const std::string& relative, bool ownOnly) {
  std::unique_ptr<rt::Fd> dir;
  std::string name;
  const std::string path = WalkInside(folder, relative, dir, name, ownOnly);
  if (path.empty() || !IsRegularEntry(dir->get(), name, ownOnly)) return {};
  return path;
}

std::optional<ContainedFile> ReadInside(const std::string& folder, const std::string& relative,
                                        std::size_t maxBytes, bool ownOnly) {
  std::unique_ptr<rt::Fd> dir;
  std::string name;
  ContainedFile file;
  file.Path = WalkInside(folder, relative, dir, name, ownOnly);
  // A device is not even opened; what the open finds is checked again on its descriptor.
  if (file.Path.empty() || !IsRegularEntry(dir->get(), name, ownOnly)) return std::nullopt;
  const rt::Fd fd(::openat(dir->get(), name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ELOOP || errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    file.Error = errno;
    return file;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || (ownOnly && !OwnedHere(fd.get()))) return std::nullopt;
  ::fcntl(fd.get(), F_SETFL, 0);  // clears O_NONBLOCK, the one status flag that was set
  file.Size = st.st_size > 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
  const std::size_t size = static_cast<std::size_t>(std::min<std::uint64_t>(file.Size, maxBytes));
  file.Bytes.resize(size);
  std::size_t used = 0;
  while (used < size) {
    const ssize_t got = ::read(fd.get(), file.Bytes.data() + used, size - used);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      file.Error = errno;
      file.Bytes.clear();
      return file;
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  file.Bytes.resize(used);
  return file;
}

std::string LoginName() {
  if (const passwd* pw = ::getpwuid(::geteuid()); pw != nullptr && pw->pw_name != nullptr && *pw->pw_name)
    return pw->pw_name;
  return std::to_string(::geteuid());
}

std::string EntryNameAt(const std::string& name, bool file, int n) {
  if (n == 0) return name;
  const std::size_t dot = file ? name.rfind('.') : std::string::npos;
  const std::size_t cut = dot == std::string::npos || dot == 0 ? name.size() : dot;
  const std::string beside = name.substr(0, cut) + " (" + LoginName() + ")" +
                             (n > 1 ? " " + std::to_string(n) : std::string()) + name.substr(cut);
  return IsPlainName(beside) ? beside : std::string();
}

std::string OwnEntryName(int dir, const std::string& name, bool file, const std::vector<std::string>& companions,
                         int from, int to) {
  const auto ownOrFree = [dir](const std::string& entry) {
    struct stat st {};
    return ::fstatat(dir, entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 ? errno == ENOENT : st.st_uid == ::geteuid();
  };
  const auto usable = [&](const std::string& candidate) {
    return ownOrFree(candidate) &&
           std::all_of(companions.begin(), companions.end(), [&](const std::string& c) { return ownOrFree(candidate + c); });
  };
  for (int n = from; n <= to; ++n) {
    const std::string candidate = EntryNameAt(name, file, n);
    if (candidate.empty()) return {};
    if (usable(candidate)) return candidate;
  }
  return {};
}

int EntryNameIndex(const std::string& own, const std::string& name, bool file) {
  for (int n = 0; n < kEntryNames; ++n)
    if (EntryNameAt(name, file, n) == own) return n;
  return -1;
}

}  // namespace platform
