#pragma once
// The record a package installation keeps in the library folder it wrote: every file it wrote with
// its size and a hash of its bytes, every folder it made, and the installed copy by name (the
// browser renews the copy from its master, so its bytes may change). A file of the folder that the
// record does not name, or whose bytes are no longer those recorded, is the user's: an
// installation never removes or replaces it without asking.
//
// While an installation works, the record of its staging folder also names that folder itself
// (so that what a crash left behind is known as the suite's), the library folder it is meant for
// and the folder the old library was moved aside to; the recovery goes by these alone.
#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CatalyxInstall {

// The record's file name inside the library folder.
inline constexpr char kRecordName[] = ".catalyx-install";

struct InstallRecord {
  struct File {
    std::string path;  // below the library folder, "/" between its parts
    std::uint64_t size = 0;
    std::uint64_t hash = 0;
  };
  std::vector<File> files;
  std::vector<std::string> folders;
  std::string copy;     // the installed copy's name, at the folder's top
  std::string staging;  // the staging folder's own name, while it is one
  std::string target;   // the library folder's name the staging folder is meant for
  std::string aside;    // the name the old library folder was moved aside to
};

// The hash of a file's bytes (64-bit FNV-1a), read without following a link; none when it cannot
// be read.
std::optional<std::uint64_t> ContentHash(const std::string& path);

// The record of a folder, when it holds one of this suite's (a file of that name that is no
// record, a link, or one too long reads as none).
std::optional<InstallRecord> ReadRecord(const std::string& folder);
// Writes the record into the folder, whole or not at all (beside it, then renamed), mode 0644.
bool WriteRecord(const std::string& folder, const InstallRecord& record);

// Everything below a folder, walked without following a link, in walk order (a folder before what
// it holds): its path below the folder, whether it is a folder, its mode and its identity.
struct Held {
  std::string path;
  bool folder = false;
  bool regular = false;
  mode_t mode = 0;
  std::uint64_t size = 0;
  dev_t device = 0;
  ino_t inode = 0;
  bool own = false;  // written by the installation whose record the folder holds, and unchanged
};
// The entries of folder, each marked own by the record when it is the record itself, a recorded
// folder, the recorded copy, or a recorded file of the same size and bytes; whole (when given)
// tells whether every entry could be read.
std::vector<Held> Holdings(const std::string& folder, const std::optional<InstallRecord>& record,
                           bool* whole = nullptr);

}  // namespace CatalyxInstall
