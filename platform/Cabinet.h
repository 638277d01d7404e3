#pragma once
// The cabinet service: reads a Microsoft cabinet file (on libmspack), lists its files with their
// names, sizes and stored DOS date and time, and unpacks a file beneath a target folder. No Qt.
//
// Entry names are checked when the cabinet opens, before anything is written: every name must be
// relative ("\" or "/" between its parts), with no drive, no "." or ".." part and no empty part;
// a cabinet with any such name, more entries than the limit or a larger unpacked total than the
// limit is refused whole. Unpacking walks the target folder one part at a time and never follows
// a link: a link met on the way, or in the file's own place, refuses that file. A file that fails
// while it is written is removed again, so no partial file stays behind.
//
// Failures are the classic system codes: 2 the cabinet is missing, 5 access is refused, 8 out of
// memory, 13 the data is bad (a damaged cabinet, a refused name, a limit passed, a link in the way),
// 29 a write failed, 111 a name is too long, 112 the disk is full.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct CabinetEntry {
  std::string name;       // as stored, its parts separated by "\" (or "/")
  std::uint32_t size = 0; // unpacked size in bytes
  std::uint16_t dosDate = 0;
  std::uint16_t dosTime = 0;
};

struct CabinetLimits {
  std::size_t maxEntries = 20000;
  std::uint64_t maxTotalBytes = 1ull << 30;  // unpacked total of all entries
  // The unpacked total beyond ratioFloor is at most maxRatio times the cabinet's own size:
  // photometric files pack to a tenth or so, a cabinet built to fill a disk to a thousandth.
  std::uint64_t maxRatio = 100;
  std::uint64_t ratioFloor = 16ull << 20;
};

class Cabinet {
 public:
  enum Code : int {
    kOk = 0,
    kFileNotFound = 2,
    kAccessDenied = 5,
    kNoMemory = 8,
    kInvalidData = 13,
    kWriteFault = 29,
    kNameTooLong = 111,
    kDiskFull = 112,
  };

  Cabinet();
  ~Cabinet();
  Cabinet(const Cabinet&) = delete;
  Cabinet& operator=(const Cabinet&) = delete;

  // Opens and checks the cabinet; kOk or the reason it is refused. The entries are then listed in
  // cabinet order.
  int Open(const std::string& path, const CabinetLimits& limits = {});
  const std::vector<CabinetEntry>& Entries() const { return entries_; }
  // Why the last Open refused a cabinet that libmspack read (a name, the count or the total);
  // empty when it did not.
  const std::string& Refusal() const { return refusal_; }

  // Unpacks entry `index` to `relativeName` beneath `targetFolder` (which must exist), making the
  // folders between them; relativeName obeys the entry-name rule. kOk or the reason it failed.
  int Extract(std::size_t index, const std::string& targetFolder, const std::string& relativeName);

  // True for a name that the entry-name rule accepts.
  static bool IsSafeName(const std::string& name);
  // The parts of a name split at "\" and "/".
  static std::vector<std::string> NameParts(const std::string& name);

 private:
  struct State;
  std::unique_ptr<State> state_;
  std::vector<CabinetEntry> entries_;
  std::string refusal_;
};

}  // namespace platform
