#include "runtime/TextFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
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

void WriteFileAtomic(const std::string& path, std::string_view bytes) {
  if (path.empty()) raise(errBadFileName);
  std::string target = path;
  // Follow links, so that the file they name is replaced and the link stays.
  for (int hops = 0; hops < 40; ++hops) {
    struct stat lst {};
    if (::lstat(target.c_str(), &lst) != 0 || !S_ISLNK(lst.st_mode)) break;
    char buf[4096];
    const ssize_t n = ::readlink(target.c_str(), buf, sizeof buf - 1);
    if (n < 0) raiseFromErrno(errno);
    std::string link(buf, static_cast<std::size_t>(n));
    if (link.empty() || link[0] != '/') {
      const std::size_t slash = target.rfind('/');
      link = (slash == std::string::npos ? std::string() : target.substr(0, slash + 1)) + link;
    }
    target = link;
  }
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : target.substr(0, slash));
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  if (name.empty()) raise(errBadFileName);

  struct stat folderStat {};
  if (::stat(folder.c_str(), &folderStat) != 0 || !S_ISDIR(folderStat.st_mode)) raise(errPathNotFound);

  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  mode_t mode = 0666;
  if (exists) {
    if (S_ISDIR(old.st_mode)) raise(errPathFileAccess);
    if (::access(target.c_str(), W_OK) != 0) raise(errPathFileAccess);
    mode = old.st_mode & 07777;
  } else {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    mode &= ~mask;
  }

  std::string temp = folder + "/." + name + ".XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) raiseFromErrno(errno);
  auto fail = [&](int err) {
    ::close(fd);
    ::unlink(temp.c_str());
    raiseFromErrno(err);
  };
  if (::fchmod(fd, mode) != 0) fail(errno);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) fail(errno);
  if (::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    raiseFromErrno(err);
  }
  if (::rename(temp.c_str(), target.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    raiseFromErrno(err);
  }
  const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
}

}  // namespace rt
