#include "runtime/TextFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <cstring>
#include <limits>

#include "runtime/FileDescriptor.h"
#include "runtime/RuntimeError.h"

namespace rt {

std::string ReadAllBytes(const std::string& path) {
  return ReadAllBytes(path, std::numeric_limits<std::size_t>::max());
}

std::string ReadAllBytes(const std::string& path, std::size_t maxBytes) {
  if (path.empty()) raise(errBadFileName);
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) raiseFromErrno(errno);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) raiseFromErrno(errno);
  if (S_ISDIR(st.st_mode)) raise(errPathFileAccess);
  std::size_t expected = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  if (expected > maxBytes) raise(errOutOfMemory);

  std::string data;
  data.resize(expected > 0 ? expected : std::min<std::size_t>(maxBytes, 65536));
  std::size_t used = 0;
  while (true) {
    if (used == data.size()) {
      // The file grew, or it reports no size (a pipe, /proc): read on in steps.
      if (data.size() >= maxBytes) {
        char probe;
        ssize_t more = ::read(fd.get(), &probe, 1);
        if (more > 0) raise(errOutOfMemory);
        if (more == 0) break;
        if (errno == EINTR) continue;
        raiseFromErrno(errno);
      }
      data.resize(std::min(maxBytes, data.size() * 2));
    }
    ssize_t got = ::read(fd.get(), data.data() + used, data.size() - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      if (errno == EISDIR) raise(errPathFileAccess);
      raiseFromErrno(errno);
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  data.resize(used);
  return data;
}

LineReader::LineReader(std::string text) : text_(std::move(text)) {}

LineReader LineReader::FromFile(const std::string& path) { return LineReader(ReadAllBytes(path)); }

bool LineReader::ReadLine(std::string& line) {
  if (pos_ >= text_.size()) return false;
  const char* begin = text_.data() + pos_;
  std::size_t rest = text_.size() - pos_;
  const void* cr = std::memchr(begin, '\r', rest);
  if (cr == nullptr) {
    line.assign(begin, rest);
    pos_ = text_.size();
  } else {
    std::size_t len = static_cast<const char*>(cr) - begin;
    line.assign(begin, len);
    pos_ += len + 1;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  }
  ++lineNo_;
  return true;
}

}  // namespace rt

namespace rt {

namespace {

// The marker of this function's temporary files: ".<name>.veldra~XXXXXX".
constexpr const char* kTempMarker = ".veldra~";
constexpr std::time_t kStaleSeconds = 24 * 60 * 60;

// Removes temporary files of this function that a writer killed mid-write left in folder more
// than a day ago: only regular files of this user whose names carry the marker.
void removeStaleTemporaries(const std::string& folder) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const std::time_t now = std::time(nullptr);
  const std::size_t markerLength = std::strlen(kTempMarker);
  while (const dirent* e = ::readdir(dir)) {
    const std::string entry = e->d_name;
    const std::size_t at = entry.rfind(kTempMarker);
    if (entry.empty() || entry[0] != '.' || at == std::string::npos || at == 0 ||
        entry.size() != at + markerLength + 6)
      continue;
    struct stat st {};
    if (::fstatat(::dirfd(dir), entry.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || now - st.st_mtime < kStaleSeconds) continue;
    ::unlinkat(::dirfd(dir), entry.c_str(), 0);
  }
  ::closedir(dir);
}

// The file a link at path leads to, while every link of the chain belongs to this user and ends
// at an existing regular file (as the kernel's protected links allow): a link of another user
// (planted in a shared folder) or a dangling one would make the write create or replace a file
// wherever it points.
std::string followOwnLinks(const std::string& path) {
  std::string target = path;
  bool followed = false;
  for (int hops = 0;; ++hops) {
    struct stat lst {};
    if (::lstat(target.c_str(), &lst) != 0 || !S_ISLNK(lst.st_mode)) break;
    if (hops == 40 || lst.st_uid != ::geteuid()) raise(errPathFileAccess);
    char buf[4096];
    const ssize_t n = ::readlink(target.c_str(), buf, sizeof buf - 1);
    if (n < 0) raiseFromErrno(errno);
    std::string link(buf, static_cast<std::size_t>(n));
    if (link.empty() || link[0] != '/') {
      const std::size_t slash = target.rfind('/');
      link = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + link;
    }
    target = link;
    followed = true;
  }
  if (followed) {
    struct stat st {};
    if (::stat(target.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) raise(errPathFileAccess);
  }
  return target;
}

void writeAll(int fd, const char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      raiseFromErrno(errno);
    }
    done += static_cast<std::size_t>(n);
  }
}

// Copies the file at from into fd (the final name, made exclusively) and flushes it.
void copyInto(const std::string& from, int fd) {
  Fd in(::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
  if (in.get() < 0) raiseFromErrno(errno);
  char block[65536];
  for (;;) {
    const ssize_t n = ::read(in.get(), block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) raiseFromErrno(errno);
    if (n == 0) break;
    writeAll(fd, block, static_cast<std::size_t>(n));
  }
  if (::fsync(fd) != 0) raiseFromErrno(errno);
}

enum class Moved { Done, Taken, Unsupported };

// Renames from to to only while nothing stands at to, in one step; where the file system has no
// exclusive rename, a hard link and the removal of from take its place. Unsupported where it has
// neither (from is then left as it was).
Moved renameToFreeName(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return Moved::Done;
  if (errno == EEXIST) return Moved::Taken;
  if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) raiseFromErrno(errno);
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return Moved::Done;
  }
  if (errno == EEXIST) return Moved::Taken;
  if (errno == EPERM || errno == EOPNOTSUPP || errno == ENOSYS || errno == EXDEV) return Moved::Unsupported;
  raiseFromErrno(errno);
}

// The exclusive create of the final name and a copy of from into it: false when the name is taken.
// A copy that fails is removed with its reason raised.
bool copyToFreeName(const std::string& from, const std::string& to, mode_t mode) {
  const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    if (errno == EEXIST) return false;
    raiseFromErrno(errno);
  }
  try {
    Fd out(fd);
    if (::fchmod(fd, mode) != 0) raiseFromErrno(errno);
    copyInto(from, fd);
    if (::close(out.release()) != 0) raiseFromErrno(errno);
  } catch (...) {
    ::unlink(to.c_str());
    throw;
  }
  return true;
}

bool sameFile(const struct stat& st, const WriteWhole& how) {
  return static_cast<unsigned long long>(st.st_dev) == how.foundDevice &&
         static_cast<unsigned long long>(st.st_ino) == how.foundInode;
}

}  // namespace

bool WriteFileAtomic(const std::string& path, const FileFiller& fill, const WriteWhole& how) {
  // A write past the file-size limit fails with its error instead of ending the program, so that
  // the caller can ask for another place.
  static const bool ignoringFileSizeSignal = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
  (void)ignoringFileSizeSignal;
  if (path.empty()) raise(errBadFileName);
  const std::string target = how.over == WriteOver::File ? followOwnLinks(path) : path;
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  if (name.empty()) raise(errBadFileName);

  struct stat folderStat {};
  if (::stat(folder.c_str(), &folderStat) != 0 || !S_ISDIR(folderStat.st_mode)) raise(errPathNotFound);

  struct stat old {};
  const bool exists = ::lstat(target.c_str(), &old) == 0;
  if (exists && how.over == WriteOver::FreeName) return false;
  if (how.onlyOverFound && how.over != WriteOver::FreeName && (!exists || !sameFile(old, how))) return false;
  mode_t mode = 0666;
  if (how.mode >= 0) {
    mode = static_cast<mode_t>(how.mode) & 07777;
  } else if (exists && S_ISREG(old.st_mode)) {
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }
  if (exists && S_ISDIR(old.st_mode)) raise(errPathFileAccess);
  if (exists && how.over == WriteOver::File && ::access(target.c_str(), W_OK) != 0) raise(errPathFileAccess);

  std::string temp = folder + "/." + name + kTempMarker + "XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) raiseFromErrno(errno);
  // The temporary file goes on every way out but its rename.
  struct TempGone {
    std::string path;
    ~TempGone() {
      if (!path.empty()) ::unlink(path.c_str());
    }
  } tempGone{temp};
  {
    Fd guard(fd);
    if (::fchmod(fd, mode) != 0) raiseFromErrno(errno);
    fill(fd, temp);
    if (::fsync(fd) != 0) raiseFromErrno(errno);
    if (::close(guard.release()) != 0) raiseFromErrno(errno);
  }
  if (how.over == WriteOver::FreeName) {
    switch (renameToFreeName(temp, target)) {
      case Moved::Done:
        tempGone.path.clear();
        break;
      case Moved::Taken:
        return false;
      case Moved::Unsupported:
        if (!copyToFreeName(temp, target, mode)) return false;
        break;
    }
  } else {
    if (how.onlyOverFound) {
      struct stat now {};
      if (::lstat(target.c_str(), &now) != 0 || !sameFile(now, how)) return false;
    }
    if (::rename(temp.c_str(), target.c_str()) != 0) raiseFromErrno(errno);
    tempGone.path.clear();
  }
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
  removeStaleTemporaries(folder);
  return true;
}

bool WriteFileAtomic(const std::string& path, std::string_view bytes, const WriteWhole& how) {
  return WriteFileAtomic(
      path, [bytes](int fd, const std::string&) { writeAll(fd, bytes.data(), bytes.size()); }, how);
}

void WriteFileAtomic(const std::string& path, std::string_view bytes) { WriteFileAtomic(path, bytes, WriteWhole{}); }

bool IsWriteTemporaryOf(const std::string& entry, const std::string& name) {
  const std::string prefix = "." + name + kTempMarker;
  return entry.size() == prefix.size() + 6 && entry.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace rt
