// Line-end check and repair, the file-text routine and the path split of the reader module.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "platform/KnownFolders.h"
#include "readers/PhotometricFile.h"
#include "readers/ReaderTexts.h"
#include "readers/ValueText.h"
#include "readers/VeldraMain.h"
#include "runtime/FileDescriptor.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "runtime/TextFile.h"

namespace VeldraMain {

using detail::PhotometricFile;
using detail::ReadPhotometricBytes;
using detail::FileRefused;

namespace {

using rt::Fd;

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


struct FolderNotWritable {};

// Writes bytes to target, which must not exist, whole and with a rename that never replaces, so
// that a reader never sees half a file and no file that stands there (the user's own, or one made
// meanwhile) is ever replaced; the file gets mode. False when target exists by the time of the
// rename; a folder that may not be written throws FolderNotWritable.
bool writeNewFile(const std::string& target, const std::string& bytes, unsigned mode) {
  rt::WriteWhole how;
  how.over = rt::WriteOver::FreeName;
  // The copy is no more readable than the file it repairs.
  how.mode = static_cast<int>(mode);
  try {
    return rt::WriteFileAtomic(target, bytes, how);
  } catch (const rt::RuntimeError& e) {
    if (e.number() == rt::errPermissionDenied) throw FolderNotWritable{};
    throw FileFailure{e.description()};
  }
}

// What stands at a repaired copy's name: nothing, a regular file of this user's of exactly these
// bytes (a copy made before, left as it is), or anything else (the user's edit of a copy, a link,
// a folder, another user's file of any bytes, which he could change later), which is never
// replaced.
enum class AtName { Free, SameCopy, Taken };

AtName whatStandsAt(const std::string& target, const std::string& bytes) {
  struct stat st{};
  if (::lstat(target.c_str(), &st) != 0) {
    if (errno == ENOENT) return AtName::Free;
    failErrno(errno);
  }
  if (!S_ISREG(st.st_mode) || static_cast<std::size_t>(st.st_size) != bytes.size()) return AtName::Taken;
  Fd fd(::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0 || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
    return AtName::Taken;
  char block[16384];
  std::size_t done = 0;
  for (;;) {
    const ssize_t n = ::read(fd.get(), block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return AtName::Taken;
    if (n == 0) return done == bytes.size() ? AtName::SameCopy : AtName::Taken;
    if (done + static_cast<std::size_t>(n) > bytes.size() ||
        std::memcmp(block, bytes.data() + done, static_cast<std::size_t>(n)) != 0)
      return AtName::Taken;
    done += static_cast<std::size_t>(n);
  }
}

// A CR that is not followed by LF, or a LF that does not follow a CR: one linear pass, without
// a branch per byte (a LF must stand exactly where a CR stood before it), in blocks of 64 bytes
// that the compiler turns into vector code.
bool hasLoneLineEnd(std::string_view text) {
  const std::size_t n = text.size();
  if (n == 0) return false;
  const unsigned char* t = reinterpret_cast<const unsigned char*>(text.data());
  unsigned bad = (t[0] == '\n') | (t[n - 1] == '\r');
  std::size_t i = 1;
  for (; i + 64 <= n && bad == 0; i += 64) {
    unsigned char block = 0;
    for (std::size_t k = 0; k < 64; ++k) block |= (t[i + k] == '\n') ^ (t[i + k - 1] == '\r');
    bad |= block;
  }
  for (; i < n; ++i) bad |= (t[i] == '\n') ^ (t[i - 1] == '\r');
  return bad != 0;
}

std::string repairedText(const std::string& text) {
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
  repaired += "\r\n";
  return repaired;
}

// The repaired copy's path: "<name>_Repaired<extension>" beside the file, or for the n-th free
// name (n from 2) "<name>_Repaired (<n>)<extension>". An extension that the split took from a
// dotted folder name (no dot in the file name) is not one: the copy is then "<name>_Repaired" in
// the same folder, never a path into another folder.
std::string repairedPath(const std::string& path, int n) {
  std::string name = path, folder, extension;
  gsbSplitPath(name, folder, extension);
  if (extension.find('/') != std::string::npos) {
    name = path.substr(folder.size());
    extension.clear();
  }
  return folder + name + "_Repaired" + (n > 1 ? " (" + std::to_string(n) + ")" : std::string()) + extension;
}

constexpr int kRepairedNames = 99;

// Writes the repaired text of the file at path to the first of its repaired copies' names that is
// free, or finds it at the first that holds these bytes already; returns that copy's path. A name
// that holds anything else is passed over: the user may have edited a copy made before.
std::string writeRepairedCopy(const std::string& path, const std::string& repaired, unsigned mode) {
  int n = 1;
  // A name found free may be taken before the rename: it is looked at again, a bounded number of
  // times.
  for (int looks = 0; n <= kRepairedNames && looks < 2 * kRepairedNames; ++looks) {
    const std::string target = repairedPath(path, n);
    switch (whatStandsAt(target, repaired)) {
      case AtName::SameCopy:
        return target;
      case AtName::Taken:
        ++n;
        break;
      case AtName::Free:
        if (writeNewFile(target, repaired, mode)) return target;
        break;
    }
  }
  throw FileFailure{"the names " + repairedPath(path, 1) + " to " +
                    repairedPath(path, kRepairedNames) + " all hold other files"};
}

// Tells the user that the file was repaired and where its copy lies.
void tellRepair(const std::string& path, const std::string& copy) {
  rt::MsgBox(
      "This file is not formatted correctly; all lines must end with a Carriage Return and "
      "Line Feed (CR+LF):\r" + path + "\r\rThis file has been automagically repaired "
      "and saved as: \r" + copy + "\r\rYou may want to contact the supplier of the file "
      "and inform them of this problem. Thank you!",
      rt::vbExclamation | rt::vbOKOnly, rt::AppTitle());
}

}  // namespace

namespace detail {

std::string ReadFailureText(const rt::RuntimeError& e) {
  if (e.number() == rt::errPermissionDenied) return "This file cannot be read: " + e.description();
  return kRepairFailed + e.description();
}

int CheckLineEndsOf(PhotometricFile& file, std::string& path, std::string& message, int noRepair,
                    LineEndBuild build) {
  const bool tool = build == LineEndBuild::OpeningTool;
  // The message when the repair is forbidden: the host's build names the fault, the opening
  // tool's leaves the message as it was.
  const std::string forbidden = tool ? message : std::string(kDelimiterMessage);
  // The whole file is scanned: a file whose first line ends properly may still hold lone line
  // ends further on, and those lines would be read as one.
  if (!hasLoneLineEnd(file.bytes)) return -1;
  if (noRepair != 0) {
    message = forbidden;
    return 0;
  }
  // A file that holds a NUL byte is no text: a "repaired" copy of it would be junk beside it.
  if (const std::size_t nul = file.bytes.find('\0'); nul != std::string::npos) {
    message = "The file is not a text file (line " + std::to_string(LineOfIndex(file.bytes, nul)) +
              " holds a NUL byte), so it is no photometric file: it is neither repaired nor read.";
    return 0;
  }
  try {
    // A link is never repaired: the copy would carry another file's text under this name.
    if (file.throughLink) {
      message = std::string(kRepairFailed) +
                "the file is a symbolic link, which is never repaired (open the file it names)";
      return 0;
    }
    std::string repaired = repairedText(file.bytes);
    std::string target;
    try {
      target = writeRepairedCopy(path, repaired, file.mode);
    } catch (const FolderNotWritable&) {
      // A read-only folder: the copy goes to the user's scratch folder, and the notice says where.
      std::string name = path, folder, extension;
      gsbSplitPath(name, folder, extension);
      target = writeRepairedCopy(platform::KnownFolders::UserDataFolder(true) + "/" + name + extension, repaired,
                                 file.mode);
    }
    file.bytes = std::move(repaired);
    tellRepair(path, target);
    path = target;
    if (tool) message = "Newfile";
    return -1;
  } catch (const FileFailure& f) {
    message = kRepairFailed + f.description;
  } catch (const FolderNotWritable&) {
    message = kRepairFailed + rt::errorDescription(rt::errPermissionDenied);
  } catch (const rt::RuntimeError& e) {
    message = kRepairFailed + e.description();
  } catch (const std::bad_alloc&) {
    message = kRepairFailed + rt::errorDescription(rt::errOutOfMemory);
  }
  return 0;
}

bool ReadForReader(std::string& path, std::string& message, int noRepair, std::string& text) {
  PhotometricFile file;
  try {
    file = ReadPhotometricBytes(path);
  } catch (const FileRefused& e) {
    message += e.description() + "\r\n";
    return false;
  } catch (const rt::RuntimeError& e) {
    // As the line-end check reports a file it cannot open.
    message += (noRepair != 0 ? std::string(kDelimiterMessage) : ReadFailureText(e)) + "\r\n";
    return false;
  } catch (const std::bad_alloc&) {
    message += kRepairFailed + rt::errorDescription(rt::errOutOfMemory) + "\r\n";
    return false;
  }
  if (HasExponentInNumericData(file.bytes)) {
    message += std::string(kExponentialDataMessage) + "\r\n";
    return false;
  }
  std::string work = path;
  std::string checkMessage;
  if (CheckLineEndsOf(file, work, checkMessage, noRepair, LineEndBuild::Host) == 0) {
    message += checkMessage + "\r\n";
    return false;
  }
  path = work;
  text = std::move(file.bytes);
  return true;
}

std::string FirstLineEndFinding(std::string_view bytes) {
  const std::size_t cr = bytes.find('\r');
  // The character behind the first CR is read as a file read would: a CR that ends the file has
  // nothing behind it.
  if (cr != std::string_view::npos && cr + 1 >= bytes.size()) rt::raise(rt::errInputPastEndOfFile);
  const bool lf = cr != std::string_view::npos && bytes[cr + 1] == '\n';
  if (lf) return {};
  return std::string(kDelimiterMessage) + " (Diagnostics: " + (cr != std::string_view::npos ? "CR, " : "No-CR, ") +
         "No-LF)";
}

bool FitsLibraryRules(std::string_view text, std::string& message) {
  if (HasExponentInNumericData(text)) {
    message += std::string(kExponentialDataMessage) + "\r\n";
    return false;
  }
  if (std::string finding = FirstLineEndFinding(text); !finding.empty()) {
    message += finding + "\r\n";
    return false;
  }
  return true;
}

bool ReadForLibrary(const std::string& path, std::string& message, std::string& text) {
  PhotometricFile file = ReadPhotometricBytes(path);
  if (!FitsLibraryRules(file.bytes, message)) return false;
  text = std::move(file.bytes);
  return true;
}

}  // namespace detail

int gfnCheckLineEnds(std::string& path, std::string& message, int noRepair, LineEndBuild build) {
  const bool tool = build == LineEndBuild::OpeningTool;
  PhotometricFile file;
  try {
    file = ReadPhotometricBytes(path);
  } catch (const FileRefused& e) {
    message = noRepair != 0 && tool ? message : e.description();
    return 0;
  } catch (const rt::RuntimeError& e) {
    message = noRepair != 0 ? (tool ? message : std::string(kDelimiterMessage)) : detail::ReadFailureText(e);
    return 0;
  } catch (const std::bad_alloc&) {
    message = noRepair != 0 ? (tool ? message : std::string(kDelimiterMessage))
                            : kRepairFailed + rt::errorDescription(rt::errOutOfMemory);
    return 0;
  }
  return detail::CheckLineEndsOf(file, path, message, noRepair, build);
}

std::string gfnReadFileText(const std::string& path, int fromTilt, FileTextBuild build) {
  try {
    std::string bytes = detail::ReadPhotometricBytes(path).bytes;
    if (build == FileTextBuild::Library && rt::UCase(path).find(".PDE") != std::string::npos)
      return bytes;
    rt::LineReader reader(std::move(bytes));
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

}  // namespace VeldraMain
