#include "platform/ContainedPath.h"

#include <dirent.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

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

}  // namespace

std::string ResolveInside(const std::string& folder, const std::string& relative) {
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
  // Every folder of the walk stays open until the end, each opened from the one above it.
  std::vector<std::unique_ptr<rt::Fd>> held;
  held.push_back(std::make_unique<rt::Fd>(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)));
  std::string path = folder;
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const int dir = held.back()->get();
    if (dir < 0) return {};
    const std::string name = EntryName(dir, parts[i]);
    if (name.empty()) return {};
    path += "/" + name;
    if (i + 1 < parts.size()) {
      held.push_back(std::make_unique<rt::Fd>(
          ::openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)));
    } else {
      struct stat st {};
      if (::fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
        return {};
    }
  }
  return path;
}

}  // namespace platform
