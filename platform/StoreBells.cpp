#include "platform/StoreBells.h"

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/KnownFolders.h"

namespace platform {

namespace {

std::string bellFolder() { return KnownFolders::StoreFolder() + "/bells"; }

// The bell's file name: a 64-bit FNV-1a hash of the upper-cased names, in hexadecimal. Two keys
// that share a name only ring each other's watcher in vain.
std::string bellName(const std::string& app, const std::string& section, const std::string& key) {
  std::uint64_t h = 14695981039346656037ull;
  const auto add = [&h](const std::string& text) {
    for (unsigned char c : text) {
      h ^= static_cast<unsigned char>(std::toupper(c));
      h *= 1099511628211ull;
    }
    h ^= 0x1f;
    h *= 1099511628211ull;
  };
  add(app);
  add(section);
  add(key);
  char name[17];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(h));
  return name;
}

}  // namespace

void RingStoreBell(const std::string& app, const std::string& section, const std::string& key) {
  const std::string path = bellFolder() + "/" + bellName(app, section, key);
  // A file left by a writer that ended between the two steps would hide the next creation.
  ::unlink(path.c_str());
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  // EEXIST: another writer rang it after this one's value was committed, which wakes the reader too.
  if (fd < 0) return;
  ::close(fd);
  ::unlink(path.c_str());
}

StoreBellWatch::StoreBellWatch(const std::string& app, const std::string& section, const std::string& key)
    : name_(bellName(app, section, key)) {
  const std::string folder = bellFolder();
  KnownFolders::StoreFolder(true);
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return;
  struct stat st {};
  // Only a folder of this user that nobody else may write into.
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
      (st.st_mode & 0022) != 0)
    return;
  fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (fd_ >= 0 && ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_ONLYDIR) < 0) {
    ::close(fd_);
    fd_ = -1;
  }
}

StoreBellWatch::~StoreBellWatch() {
  if (fd_ >= 0) ::close(fd_);
}

bool StoreBellWatch::Rang() {
  if (fd_ < 0) return false;
  bool rang = false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      // An overflowed queue lost events: this key's bell may have been among them.
      if ((e->mask & IN_Q_OVERFLOW) || (e->len > 0 && name_ == e->name)) rang = true;
      at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
    }
  }
  return rang;
}

}  // namespace platform
