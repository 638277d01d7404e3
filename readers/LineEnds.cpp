// Line-end check and repair, the file-text routine and the path split of the reader module.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <string>

#include "readers/VeldraMain.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "runtime/TextFile.h"

namespace VeldraMain {

namespace {

const char* const kDelimiterMessage =
    "File does not contain proper delimiter (carriage return + line feed). Opening and saving "
    "the file using Veldra may correct the problem.";
const char* const kRepairFailed = "Unable to repair (add delimiters) and save file: ";

// The classic description of a failed file operation (errno -> "File not found" ...).
std::string describeErrno(int err) {
  try {
    rt::raiseFromErrno(err);
  } catch (const rt::RuntimeError& e) {
    return e.description();
  }
  return rt::errorDescription(rt::errDeviceIO);
}

struct FileFailure {
  std::string description;
};

[[noreturn]] void failErrno(int err) { throw FileFailure{describeErrno(err)}; }

class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  ~Fd() { if (fd_ >= 0) ::close(fd_); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  int release() { int f = fd_; fd_ = -1; return f; }
 private:
  int fd_;
};

std::string readBytes(const std::string& path) {
  Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) failErrno(errno);
  struct stat st{};
  if (::fstat(fd.get(), &st) != 0) failErrno(errno);
  if (S_ISDIR(st.st_mode)) throw FileFailure{rt::errorDescription(rt::errPathFileAccess)};
  std::string bytes;
  if (st.st_size > 0) bytes.reserve(static_cast<std::size_t>(st.st_size));
  char buf[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      failErrno(errno);
    }
    if (n == 0) break;
    bytes.append(buf, static_cast<std::size_t>(n));
  }
  return bytes;
}

void writeAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      failErrno(errno);
    }
    done += static_cast<std::size_t>(n);
  }
}

// Writes bytes to target through a temporary file in the same folder and a rename, so that a
// reader never sees half a file and an existing copy is replaced in one step. A target that is a
// symbolic link is refused rather than followed or replaced.
void writeFileAtomically(const std::string& target, const std::string& bytes) {
  struct stat st{};
  if (::lstat(target.c_str(), &st) == 0) {
    if (S_ISLNK(st.st_mode) || !S_ISREG(st.st_mode))
      throw FileFailure{rt::errorDescription(rt::errPathFileAccess)};
  } else if (errno != ENOENT) {
    failErrno(errno);
  }
  static std::atomic<unsigned> counter{0};
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    const auto tick = std::chrono::steady_clock::now().time_since_epoch().count();
    temp = target + ".tmp" + std::to_string(::getpid()) + "_" +
           std::to_string(counter.fetch_add(1)) + "_" + std::to_string(tick % 100000);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) failErrno(errno);
  }
  if (fd < 0) failErrno(EEXIST);
  Fd guard(fd);
  try {
    writeAll(fd, bytes);
    if (::fsync(fd) != 0) failErrno(errno);
    if (::close(guard.release()) != 0) failErrno(errno);
    if (::rename(temp.c_str(), target.c_str()) != 0) failErrno(errno);
  } catch (...) {
    ::unlink(temp.c_str());
    throw;
  }
}

// A CR that is not followed by LF, or a LF that does not follow a CR.
bool hasLoneLineEnd(const std::string& text) {
  const std::size_t n = text.size();
  for (std::size_t i = text.find_first_of("\r\n"); i != std::string::npos;
       i = text.find_first_of("\r\n", i + 1)) {
    if (text[i] == '\n') return true;
    if (i + 1 == n || text[i + 1] != '\n') return true;
    ++i;
  }
  return false;
}

// The repaired copy's path: "<name>_Repaired<extension>" beside the file. An extension that the
// split took from a dotted folder name (no dot in the file name) is not one: the copy is then
// "<name>_Repaired" in the same folder, never a path into another folder.
std::string repairedPath(const std::string& path) {
  std::string name = path, folder, extension;
  gsbSplitPath(name, folder, extension);
  if (extension.find('/') != std::string::npos) {
    name = path.substr(folder.size());
    extension.clear();
  }
  return folder + name + "_Repaired" + extension;
}

}  // namespace

int gfnCheckLineEnds(std::string& path, std::string& message, int noRepair, LineEndBuild build) {
  const bool tool = build == LineEndBuild::OpeningTool;
  // The message when the repair is forbidden: the host's build names the fault, the opening
  // tool's leaves the message as it was.
  const std::string forbidden = tool ? message : std::string(kDelimiterMessage);
  try {
    const std::string text = readBytes(path);
    // The whole file is scanned: a file whose first line ends properly may still hold lone
    // line ends further on, and those lines would be read as one.
    if (!hasLoneLineEnd(text)) return -1;
    std::string repaired;
    repaired.reserve(text.size() + text.size() / 16 + 4);
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n; ++i) {
      const char c = text[i];
      if (c == '\r') {
        repaired += "\r\n";
        if (i + 1 < n) {
          if (text[i + 1] == '\n')
            ++i;
          else
            repaired += text[++i];  // copied as it stands, not examined as a line end
        }
      } else if (c == '\n') {
        repaired += "\r\n";
      } else {
        repaired += c;
      }
    }
    if (noRepair != 0) {
      message = forbidden;
      return 0;
    }
    const std::string target = repairedPath(path);
    repaired += "\r\n";
    writeFileAtomically(target, repaired);
    rt::MsgBox(
        "This file is not formatted correctly; all lines must end with a Carriage Return and "
        "Line Feed (CR+LF):\r" + path + "\r\rThis file has been automagically repaired and saved "
        "as: \r" + target + "\r\rYou may want to contact the supplier of the file and inform "
        "them of this problem. Thank you!",
        rt::vbExclamation | rt::vbOKOnly, rt::AppTitle());
    path = target;
    if (tool) message = "Newfile";
    return -1;
  } catch (const FileFailure& f) {
    message = noRepair != 0 ? forbidden : kRepairFailed + f.description;
  } catch (const rt::RuntimeError& e) {
    message = noRepair != 0 ? forbidden : kRepairFailed + e.description();
  } catch (const std::bad_alloc&) {
    message = noRepair != 0 ? forbidden : kRepairFailed + rt::errorDescription(rt::errOutOfMemory);
  }
  return 0;
}

std::string gfnReadFileText(const std::string& path, int fromTilt) {
  try {
    rt::LineReader reader = rt::LineReader::FromFile(path);
    std::string result;
    result.reserve(reader.Text().size() + 2);
    std::string line;
    bool keeping = fromTilt != -1;
    while (reader.ReadLine(line)) {
      if (!keeping && line.find("TILT=") != std::string::npos) keeping = true;
      if (keeping) {
        result += line;
        result += "\r\n";
      }
    }
    return result;
  } catch (...) {
    return " ";
  }
}

void gsbSplitPath(std::string& path, std::string& folder, std::string& extension) {
  if (path.size() > 32767) rt::raise(rt::errOverflow);
  const std::size_t slash = path.rfind('/');
  const std::size_t dot = path.rfind('.');
  folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  extension = dot == std::string::npos ? std::string() : path.substr(dot);
  const std::size_t start = slash == std::string::npos ? 0 : slash + 1;
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
    path = path.substr(start, dot - start);
  else
    path = path.substr(start);
}

}  // namespace VeldraMain
