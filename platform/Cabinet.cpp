/*
 * Lists the files of a cabinet through libmspack and unpacks them one at a time beneath a target
 * folder. Open checks every name, the file count and the announced total before it publishes any
 * entry, and keeps the library's file records in the same order, so an entry's index is what
 * Extract takes. The library does its input and output through the Sys callbacks. Extract opens
 * the output itself and hands it over through pendingOutput; a failing callback leaves its errno
 * in System, which CodeOfMspack turns into a Cabinet code. Open must have succeeded before Extract
 * can find a file.
 */
#include "platform/Cabinet.h"

#include <fcntl.h>
#include <mspack.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

// The file handle that the reading and writing callbacks share. A file opened for writing is the
// one that Extract opened beforehand beneath the target; its writes are capped at the entry size.
struct File {
  int fd = -1;
  bool owned = true;  // closed by the close callback
  std::uint64_t written = 0;
  // The default 0 refuses any write that holds data; Extract raises it to the entry's announced
  // length.
  std::uint64_t cap = 0;
};

struct System {
  mspack_system sys;
  File* pendingOutput = nullptr;  // what the next open for writing answers
  int lastErrno = 0;              // the errno of the last failed call
};

// The cast holds only while sys is the first member of System, because the library hands back the
// address of sys.
System* SystemOf(mspack_system* s) { return reinterpret_cast<System*>(s); }

// The callbacks do not know their system; one iteration runs at a time on a thread.
thread_local System* current = nullptr;

mspack_file* SysOpen(mspack_system* self, const char* filename, int mode) {
  System* s = SystemOf(self);
  if (mode == MSPACK_SYS_OPEN_WRITE) {
    File* f = s->pendingOutput;
    // Handed out once: a second open for writing in the same extraction gets null and fails.
    s->pendingOutput = nullptr;
    return reinterpret_cast<mspack_file*>(f);
  }
  if (mode != MSPACK_SYS_OPEN_READ) return nullptr;
  const int fd = ::open(filename, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // Open and Extract read it after the library has returned, when errno itself may have changed.
    s->lastErrno = errno;
    return nullptr;
  }
  File* f = new File;
  f->fd = fd;
  return reinterpret_cast<mspack_file*>(f);
}

void SysClose(mspack_file* file) {
  File* f = reinterpret_cast<File*>(file);
  if (f == nullptr || !f->owned) return;
  ::close(f->fd);
  delete f;
}

int SysRead(mspack_file* file, void* buffer, int bytes) {
  File* f = reinterpret_cast<File*>(file);
  // A negative count cast to size_t would become a huge length.
  if (f == nullptr || bytes < 0) return -1;
  std::size_t done = 0;
  // Gathers partial reads, so a count smaller than asked for means the end of the file.
  while (done < static_cast<std::size_t>(bytes)) {
    const ssize_t n = ::read(f->fd, static_cast<char*>(buffer) + done, bytes - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      if (current != nullptr) current->lastErrno = errno;
      return -1;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  return static_cast<int>(done);
}

int SysWrite(mspack_file* file, void* buffer, int bytes) {
  File* f = reinterpret_cast<File*>(file);
  if (f == nullptr || bytes < 0) return -1;
  // A stream that would unpack past the announced size is bad data, never a larger file.
  if (f->written + static_cast<std::uint64_t>(bytes) > f->cap) {
    if (current != nullptr) current->lastErrno = EBADMSG;
    return -1;
  }
  std::size_t done = 0;
  while (done < static_cast<std::size_t>(bytes)) {
    const ssize_t n = ::write(f->fd, static_cast<const char*>(buffer) + done, bytes - done);
    if (n < 0 && errno == EINTR) continue;
    // A write that takes nothing counts as a full disk; going round again might never end.
    if (n <= 0) {
      if (current != nullptr) current->lastErrno = n < 0 ? errno : ENOSPC;
      return -1;
    }
    done += static_cast<std::size_t>(n);
  }
  f->written += done;
  return bytes;
}

int SysSeek(mspack_file* file, off_t offset, int mode) {
  File* f = reinterpret_cast<File*>(file);
  if (f == nullptr) return -1;
  const int whence = mode == MSPACK_SYS_SEEK_START ? SEEK_SET
                     : mode == MSPACK_SYS_SEEK_CUR ? SEEK_CUR
                     : mode == MSPACK_SYS_SEEK_END ? SEEK_END
                                                   : -1;
  if (whence < 0) return -1;
  // lseek gives the new offset, but the library expects 0 for success.
  return ::lseek(f->fd, offset, whence) < 0 ? -1 : 0;
}

off_t SysTell(mspack_file* file) {
  File* f = reinterpret_cast<File*>(file);
  return f == nullptr ? -1 : ::lseek(f->fd, 0, SEEK_CUR);
}

void SysMessage(mspack_file*, const char*, ...) {}  // the library's warnings are not shown
void* SysAlloc(mspack_system*, size_t bytes) { return std::malloc(bytes); }
void SysFree(void* p) { std::free(p); }
// The library passes the source first, memmove takes the destination first.
void SysCopy(void* src, void* dest, size_t bytes) { std::memmove(dest, src, bytes); }

// EBADMSG is SysWrite's sign for data past the cap, and ELOOP comes from a link refused by
// O_NOFOLLOW; both count as bad data.
int CodeOfErrno(int err) {
  switch (err) {
    case ENOENT:
    case ENOTDIR: return Cabinet::kFileNotFound;
    case EACCES:
    case EPERM:
    case EROFS: return Cabinet::kAccessDenied;
    case ENOMEM: return Cabinet::kNoMemory;
    case ENAMETOOLONG: return Cabinet::kNameTooLong;
    case ENOSPC:
    case EDQUOT: return Cabinet::kDiskFull;
    case ELOOP:
    case EBADMSG: return Cabinet::kInvalidData;
    default: return Cabinet::kWriteFault;
  }
}

// The errno refines only failures to open and to write; a failed read ends as kInvalidData
// whatever its errno was.
int CodeOfMspack(int error, int err) {
  switch (error) {
    case MSPACK_ERR_OK: return Cabinet::kOk;
    case MSPACK_ERR_OPEN: return err != 0 ? CodeOfErrno(err) : Cabinet::kFileNotFound;
    case MSPACK_ERR_WRITE: return err != 0 ? CodeOfErrno(err) : Cabinet::kWriteFault;
    case MSPACK_ERR_NOMEMORY: return Cabinet::kNoMemory;
    default: return Cabinet::kInvalidData;  // read, seek, signature, format, checksum, decrunch
  }
}

}  // namespace

// The library keeps the address of system.sys, so a State must stay where it was made. The
// pointers in files belong to the open cabinet and end with it; the destructor closes the cabinet
// first, as that needs the decompressor.
struct Cabinet::State {
  System system;
  mscab_decompressor* decompressor = nullptr;
  mscabd_cabinet* cabinet = nullptr;
  std::vector<mscabd_file*> files;

  State() {
    system.sys = {SysOpen, SysClose, SysRead, SysWrite, SysSeek, SysTell,
                  SysMessage, SysAlloc, SysFree, SysCopy, nullptr};
    decompressor = mspack_create_cab_decompressor(&system.sys);
  }
  ~State() {
    if (decompressor != nullptr) {
      if (cabinet != nullptr) decompressor->close(decompressor, cabinet);
      mspack_destroy_cab_decompressor(decompressor);
    }
  }
};

Cabinet::Cabinet() = default;
Cabinet::~Cabinet() = default;

// Splits at both separators and keeps empty parts: "a\b" gives "a" and "b", "/a" gives "" and "a".
// IsSafeName relies on those empty parts to refuse absolute names and doubled or trailing
// separators.
std::vector<std::string> Cabinet::NameParts(const std::string& name) {
  std::vector<std::string> parts(1);
  for (const char c : name) {
    if (c == '\\' || c == '/')
      parts.emplace_back();
    else
      parts.back() += c;
  }
  return parts;
}

bool Cabinet::IsSafeName(const std::string& name) {
  if (name.empty() || name.size() >= PATH_MAX) return false;
  // A drive ("C:x") or a stream name is never a plain relative name.
  if (name.find(':') != std::string::npos) return false;
  for (const std::string& part : NameParts(name)) {
    if (part.empty() || part == "." || part == ".." || part.size() > NAME_MAX) return false;
    // Read as unsigned, so bytes from 0x80 up, as in UTF-8 names, are not taken for control
    // characters.
    for (const unsigned char c : part)
      if (c < 0x20 || c == 0x7f) return false;
  }
  return true;
}

int Cabinet::Open(const std::string& path, const CabinetLimits& limits) {
  entries_.clear();
  refusal_.clear();
  // Replacing the state closes the cabinet of an earlier Open.
  state_ = std::make_unique<State>();
  if (state_->decompressor == nullptr) return kNoMemory;
  current = &state_->system;
  state_->cabinet = state_->decompressor->open(state_->decompressor, path.c_str());
  current = nullptr;
  if (state_->cabinet == nullptr) {
    // The code is worked out before the reset, which destroys both the decompressor and lastErrno.
    const int code = CodeOfMspack(state_->decompressor->last_error(state_->decompressor),
                                  state_->system.lastErrno);
    state_.reset();
    return code;
  }
  std::uint64_t total = 0;
  // The file's own size, not the one its header claims.
  struct stat file {};
  const std::uint64_t packed = ::stat(path.c_str(), &file) == 0 && file.st_size > 0 ? std::uint64_t(file.st_size) : 0;
  // With a floor of 1000000 and a ratio of 100, a package of 50000 bytes may unpack to 5000000,
  // while one of 5000 bytes gets the floor instead of 500000. maxTotalBytes then caps either. If
  // stat fails, packed is 0 and the floor applies.
  const std::uint64_t byRatio = std::max(limits.ratioFloor, packed * limits.maxRatio);
  const std::uint64_t allowed = std::min(limits.maxTotalBytes, byRatio);
  // The reset frees the list being walked, so each caller returns at once.
  const auto refuse = [&](std::string why) {
    refusal_ = std::move(why);
    state_.reset();
    return kInvalidData;
  };
  // Gathered locally, so a refused cabinet leaves entries_ empty.
  std::vector<CabinetEntry> entries;
  for (mscabd_file* f = state_->cabinet->files; f != nullptr; f = f->next) {
    // Refused whole: one bad name, too many files or too much data, before anything is written.
    if (entries.size() >= limits.maxEntries)
      return refuse("it holds more than " + std::to_string(limits.maxEntries) + " files");
    CabinetEntry e;
    e.name = f->filename != nullptr ? f->filename : "";
    e.size = f->length;
    const int year = f->date_y < 1980 ? 0 : f->date_y - 1980;
    // Packs the year since 1980, the month and the day into 7, 4 and 5 bits: 15 March 2024 gives
    // 44, 3 and 15, which is 0x586F. Years before 1980 become 1980.
    e.dosDate = static_cast<std::uint16_t>(((year & 0x7f) << 9) | ((f->date_m & 0x0f) << 5) |
                                           (f->date_d & 0x1f));
    // Seconds are kept in steps of two to fit 5 bits: 13:45:30 stores 13, 45 and 15, which is
    // 0x6DAF.
    e.dosTime = static_cast<std::uint16_t>(((f->time_h & 0x1f) << 11) |
                                           ((f->time_m & 0x3f) << 5) | ((f->time_s / 2) & 0x1f));
    total += e.size;
    if (!IsSafeName(e.name)) {
      // Shortened and with control characters replaced, so that the message stays readable.
      std::string shown = e.name.substr(0, 200);
      for (char& c : shown)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
      return refuse("the name of its file \"" + shown +
                    "\" is no relative name inside the library's folder (it is absolute, names a drive, "
                    "holds \".\", \"..\", an empty part or a control character, or is too long)");
    }
    // The message names the ratio only where the ratio set the bound, not the floor or the overall
    // maximum.
    if (total > allowed)
      return refuse("its files unpack to more than " + std::to_string(allowed) + " bytes" +
                    (allowed < limits.maxTotalBytes && allowed > limits.ratioFloor
                         ? " (" + std::to_string(limits.maxRatio) + " times the package's " +
                               std::to_string(packed) + " bytes)"
                         : std::string()));
    entries.push_back(std::move(e));
    state_->files.push_back(f);
  }
  entries_ = std::move(entries);
  return kOk;
}

// Unpacks entry index to relativeName, which is checked here anew since the caller chooses it. The
// target folder must exist; folders beneath it are made as needed.
int Cabinet::Extract(std::size_t index, const std::string& targetFolder,
                     const std::string& relativeName) {
  if (!state_ || index >= state_->files.size()) return kInvalidData;
  if (!IsSafeName(relativeName)) return kInvalidData;
  if (targetFolder.size() + relativeName.size() + 1 >= PATH_MAX) return kNameTooLong;
  const std::vector<std::string> parts = NameParts(relativeName);

  // Walks down from the target folder one part at a time; O_NOFOLLOW refuses a link on the way.
  int dir = ::open(targetFolder.empty() ? "." : targetFolder.c_str(),
                   O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return CodeOfErrno(errno);
  // Stops before the last part: "a\b\c.ies" makes and enters a, then b, and leaves c.ies as the
  // leaf.
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    // EEXIST may also mean a file or a link of that name; the openat below tells them from a
    // folder.
    if (::mkdirat(dir, parts[i].c_str(), 0777) != 0 && errno != EEXIST) {
      const int err = errno;
      ::close(dir);
      return CodeOfErrno(err);
    }
    const int next = ::openat(dir, parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // Saved first, as close may change errno.
    const int err = errno;
    ::close(dir);
    if (next < 0) return err == ENOTDIR || err == ELOOP ? kInvalidData : CodeOfErrno(err);
    dir = next;
  }
  const std::string& leaf = parts.back();
  // An existing file is emptied, but a link in its place fails with ELOOP.
  const int fd = ::openat(dir, leaf.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                          0666);
  if (fd < 0) {
    const int err = errno;
    ::close(dir);
    return CodeOfErrno(err);
  }
  File out;
  out.fd = fd;
  // The File lives on this stack and fd is closed below, so SysClose must leave both alone.
  out.owned = false;
  out.cap = state_->files[index]->length;
  state_->system.pendingOutput = &out;
  // Cleared so that an errno from an earlier extraction cannot colour this one's code.
  state_->system.lastErrno = 0;
  current = &state_->system;
  // The leaf name only fills the parameter: SysOpen answers an open for writing with pendingOutput
  // and ignores the name.
  const int error = state_->decompressor->extract(state_->decompressor, state_->files[index],
                                                  leaf.c_str());
  current = nullptr;
  state_->system.pendingOutput = nullptr;
  int code = CodeOfMspack(error, state_->system.lastErrno);
  // A close can report a late write error, which then counts as a failed extraction; an earlier
  // failure keeps its own code.
  if (::close(fd) != 0 && code == kOk) code = CodeOfErrno(errno);
  // A file that did not unpack whole is removed: no partial file stays in the target.
  if (code != kOk) ::unlinkat(dir, leaf.c_str(), 0);
  ::close(dir);
  return code;
}

}  // namespace platform
