#include "readers/PhotometricFile.h"
#include "readers/ValueText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <sstream>
#include <utility>

#include "runtime/FileDescriptor.h"

namespace VeldraMain::detail {

namespace {

using rt::Fd;

[[noreturn]] void refuse(int number, const std::string& text) { throw FileRefused(number, text); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads into [to, to + room) until it is full or the file ends; the bytes read. The descriptor
// was opened with O_NONBLOCK, which a regular file ignores on Linux's own file systems; where one
// answers EAGAIN all the same (a file system in user space may), the flag is cleared and the read
// waits as any other read does.
std::size_t readUpTo(int fd, char* to, std::size_t room) {
  std::size_t used = 0;
  while (used < room) {
    const ssize_t got = ::read(fd, to + used, room - used);
    if (got < 0) {
      if (errno == EINTR) continue;
      if ((errno == EAGAIN || errno == EWOULDBLOCK) && ::fcntl(fd, F_SETFL, 0) == 0) continue;
      rt::raiseFromErrno(errno);
    }
    if (got == 0) break;
    used += static_cast<std::size_t>(got);
  }
  return used;
}

// A string buffer whose put area is the reserved room of the string it gives up: the file's bytes
// are read straight into that room, which nothing writes before (a string's resize would fill it
// with zeros first, only for the read to overwrite them).
class ReservedText : public std::stringbuf {
 public:
  explicit ReservedText(std::string reserved) : std::stringbuf(std::move(reserved), std::ios::out) {}
  std::size_t room() const { return static_cast<std::size_t>(epptr() - pptr()); }
  void readFrom(int fd, std::size_t size) { pbump(static_cast<int>(readUpTo(fd, pptr(), size))); }
};

// The first size bytes of fd (fewer when the file ends sooner) in a string of their length.
std::string readIntoText(int fd, std::size_t size) {
  std::string reserved;
  reserved.reserve(size);
  ReservedText text(std::move(reserved));
  if (size <= static_cast<std::size_t>(INT_MAX) && text.room() >= size) {
    text.readFrom(fd, size);
    return std::move(text).str();
  }
  // A string buffer whose put area is not the reserved room: the plain way.
  std::string bytes(size, '\0');
  bytes.resize(readUpTo(fd, bytes.data(), size));
  return bytes;
}

}  // namespace

std::string TooBigText(std::size_t maxBytes) {
  std::string digits = std::to_string(maxBytes);
  for (std::size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ",");
  return "File is too big (more than " + digits + " bytes) to be a photometric file.";
}

PhotometricFile ReadPhotometricBytes(const std::string& path, std::size_t maxBytes) {
  if (path.empty()) rt::raise(rt::errBadFileName);
  PhotometricFile file;
  // O_NONBLOCK: opening a FIFO returns at once instead of waiting for a writer. O_NOFOLLOW: a path
  // whose last part is a symbolic link fails with ELOOP, and only then is it opened through the
  // link, whose target is judged on the descriptor below. What is read is what was opened, so no
  // look at the path before the open is needed.
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  int opened = ::open(path.c_str(), flags | O_NOFOLLOW);
  if (opened < 0 && errno == ELOOP) {
    file.throughLink = true;
    opened = ::open(path.c_str(), flags);
    if (opened < 0 && errno == ELOOP) {
      // A link that leads round in a circle is no file; a circle of links among the folders of the
      // path fails as the path's own fault.
      struct stat lst {};
      if (::lstat(path.c_str(), &lst) != 0) rt::raiseFromErrno(errno);
      refuse(rt::errPathFileAccess, "Not a regular file: " + path);
    }
  }
  if (opened < 0) rt::raiseFromErrno(errno);
  const Fd fd(opened);
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) rt::raiseFromErrno(errno);
  if (!S_ISREG(st.st_mode))
    refuse(rt::errPathFileAccess,
           "Not a regular file (a folder, pipe or device is never read as a photometric file): " + path);
  // The kernel's rule for links in shared folders, applied to the file read through a link:
  // another user's file is not taken as the user's own.
  if (file.throughLink && st.st_uid != ::getuid() && st.st_uid != 0)
    refuse(rt::errPermissionDenied, "The link names a file of another user: " + path);
  file.mode = static_cast<unsigned>(st.st_mode & 0777);

  const std::size_t size = st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  if (size > maxBytes) refuse(rt::errOutOfMemory, TooBigText(maxBytes));
  // One buffer of the file's size, read to its end or to that size (a file that grows while it
  // is read is taken as it was when it was opened).
  file.bytes = readIntoText(fd.get(), size);
  return file;
}

std::string GridCapFinding(long long horizontal, long long vertical) {
  if (horizontal <= 0 || vertical <= 0 || horizontal * vertical <= kMaxCandelaValues) return {};
  return "The candela grid (" + std::to_string(horizontal) + " horizontal x " + std::to_string(vertical) +
         " vertical angles = " + std::to_string(horizontal * vertical) +
         " values) is larger than the 1,000,000 values a photometric file may hold.";
}

std::string PrematureEndFinding(std::string_view lastValue) {
  std::string finding =
      "Premature end of file. Check file format, data may not be delimited properly (Last value read - ";
  // A piece of the value, never megabytes of it, and never a NUL inside the message.
  finding += ShortText(lastValue);
  finding += ").";
  return finding;
}

bool HasExponentInNumericData(std::string_view text) {
  // The first line holding "TILT=", with lines ending at CR, LF or CR LF.
  const std::size_t tilt = text.find("TILT=");
  if (tilt == std::string_view::npos) return false;
  const std::size_t start = text.find_first_of("\r\n", tilt);
  if (start == std::string_view::npos) return false;
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  // Numeric data holds no letter e as a rule: each one that memchr finds is looked at.
  for (const char letter : {'E', 'e'}) {
    for (const char* p = begin + start; (p = static_cast<const char*>(std::memchr(p, letter, end - p))); ++p) {
      const char next = p + 1 < end ? p[1] : '\0';
      const char prev = p[-1];  // start is a line end, so p > begin
      if (next == '+' || next == '-') return true;
      if (isDigit(next) && (isDigit(prev) || prev == '.')) return true;
    }
  }
  return false;
}

}  // namespace VeldraMain::detail
