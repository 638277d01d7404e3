#pragma once
// Names that come from files (a library's rows, an import's entries) resolved inside one folder
// and never outside it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// One plain name: not empty, not "." or "..", no separator, drive colon or NUL, and short enough
// for one path component.
bool IsPlainName(const std::string& name);

// The path of the file that relative names inside folder, or empty when there is none. relative
// is split at "\" and "/" (empty parts dropped); every part must be a plain name, so nothing
// absolute and no ".." gets through; the walk opens each folder below folder without following a
// link, and the last part must be a regular file that is no link. A part not found in its stored
// letter case is matched without case (the first such entry of its folder). folder itself may be
// given with or without its trailing "/".
// The path is for showing and passing on: a caller that reads the file reads it with ReadInside,
// never by opening this path again.
// With ownOnly every folder of the walk, folder itself included, and the file must belong to this
// user or to root (a library in a shared folder, where another user could put his own in place).
std::string ResolveInside(const std::string& folder, const std::string& relative, bool ownOnly = false);

// A file read once by ReadInside.
struct ContainedFile {
  std::string Path;        // as ResolveInside gives it
  std::string Bytes;       // the file's first bytes, at most the maxBytes asked for
  std::uint64_t Size = 0;  // the file's size when it was opened (a caller that needs it whole
                           // refuses a larger one)
  int Error = 0;           // errno of a read that failed (Bytes is then empty)
};
// The file that relative names inside folder, opened once and read from that one descriptor: the
// walk of ResolveInside, the last part opened without following a link and without blocking (a
// FIFO never hangs) and checked on the open descriptor to be a regular file. None where
// ResolveInside gives no path, and none for a part swapped for a link on the way.
std::optional<ContainedFile> ReadInside(const std::string& folder, const std::string& relative,
                                        std::size_t maxBytes, bool ownOnly = false);

// This user's login name, or the user's number when the user has none.
std::string LoginName();

// The n-th name an entry called name may take in a folder that users share: name itself (0),
// name with " (<login>)" after it (1), then " (<login>) 2", " (<login>) 3" ... (a file's before
// its extension: "lum (ann).ies", "lum (ann) 2.ies"); empty when that is no plain name.
std::string EntryNameAt(const std::string& name, bool file, int n);
// How many of those names an import's entry tries before it is refused.
constexpr int kEntryNames = 100;

// The name under which this user makes an entry called name in the open folder dir, where other
// users may keep entries of their own (a shared folder): the first of EntryNameAt's names from
// the from-th to the to-th (by default the name and the one with the login) that is free or this
// user's; empty when all are another's. An entry of root's counts as another's. Each of companions, appended to a name, must be free or this user's
// as well (a package and its side file "<package>.ini"). Free when looked at is not free when
// made: a caller makes the entry exclusively, checks on its descriptor that it is this user's,
// and else goes on from the next name.
std::string OwnEntryName(int dir, const std::string& name, bool file,
                         const std::vector<std::string>& companions = {}, int from = 0, int to = 1);
// The n of the name OwnEntryName gave for name (0 for name itself).
int EntryNameIndex(const std::string& own, const std::string& name, bool file);

}  // namespace platform
