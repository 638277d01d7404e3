#pragma once
// Where the programs keep their files. Every folder is an absolute path with "/" separators and no
// trailing "/".
//
// With VELDRA_HOME set (tests, portable installs) everything lies below that one folder:
//   StoreFolder()          $VELDRA_HOME/config      the settings store
//   UserDataFolder()       $VELDRA_HOME/data        scratch files, banner.bmp, report.txt ...
//   LocalAppDataFolder()   $VELDRA_HOME/local       the per-user application-data root
//   CommonAppDataFolder()  $VELDRA_HOME/common      the shared program-data root
//   DocumentsFolder()      $VELDRA_HOME/documents
// Without it the XDG base directories are used:
//   StoreFolder()          $XDG_CONFIG_HOME/veldra  (default ~/.config/veldra)
//   UserDataFolder()       $XDG_DATA_HOME/veldra    (default ~/.local/share/veldra)
//   LocalAppDataFolder()   $XDG_DATA_HOME           (default ~/.local/share)
//   CommonAppDataFolder()  /var/lib/veldra ($VELDRA_SYSTEM_DATA when that is set) when an
//                          installation made it, else $XDG_DATA_HOME/veldra/common
//   DocumentsFolder()      $XDG_DOCUMENTS_DIR, else ~/Documents
// An XDG variable that is empty or not an absolute path is ignored, as the XDG rules say.
//
// ProgramFolder() is the folder of the running executable; resources installed with the programs
// lie there. Nothing writes into it.
//
// With create set a missing folder is made with its missing parents: per-user folders with mode
// 0700, and the store folder is also narrowed to 0700 when it exists with wider rights. A folder
// that cannot be made raises rt::RuntimeError with the reason.
#include <string>
#include <vector>

namespace platform::KnownFolders {

std::string StoreFolder(bool create = false);
// The store file inside StoreFolder().
std::string StorePath();
std::string UserDataFolder(bool create = false);
std::string LocalAppDataFolder(bool create = false);
std::string CommonAppDataFolder(bool create = false);
std::string DocumentsFolder(bool create = false);
std::string ProgramFolder();
// A resource file of the program folder by name, its letter case ignored ("LCSRating.txt" finds
// "lcsrating.txt"); the path with the name as given when there is none.
std::string ProgramResource(const std::string& name);
// The same in any folder (the template tool's Symbols and Arrangements folders).
std::string FindNoCase(const std::string& folder, const std::string& name);

// The mode of a folder that a program makes below CommonAppDataFolder(): 0755 below VELDRA_HOME,
// else 0700 (a user's own). No program makes the folders of the shared system folder: the
// administrator does, once (MakeSharedLayout).
unsigned FolderModeFor(const std::string& path);
// True when path lies below the shared system folder, where every user's entries lie side by side.
bool InSharedSystemFolder(const std::string& path);
// The login name (or number) of the user who owns path, itself and not what a link leads to, when
// that is neither this user nor root; empty for this user's, root's and a missing path. In a shared
// folder what another user owns may have been put there in place of this user's.
std::string OtherOwner(const std::string& path);

// The system's shared folder as the installation knows it: $VELDRA_SYSTEM_DATA when it is an
// absolute path, else /var/lib/veldra (whether or not it exists).
std::string SystemDataFolder();
// The shared layout below the program-data root, parents first: the maker's folder
// "Marrowfield", the flagship's "Halvorn" and the photometric-files folders in it.
const std::vector<std::string>& SharedFolderNames();
// The photometric-files folders the host uses inside its base folder, in the order it makes them;
// the last is the cloud download folder.
const std::vector<std::string>& PhotometricFolderNames();
// What keeps a folder of the shared layout (or the system folder itself) from being one that every
// user can trust, as the end of a sentence that begins with the folder ("has not been made",
// "belongs to the user ann, ..."); empty when it is sound: a folder of root's or this user's,
// reached through no other user's link, which users may write into only when it is sticky, so
// that each one's entries stay that user's.
std::string SharedFolderFault(const std::string& path);
// The shared layout as the administrator (root) makes it once: folder itself (made when missing,
// its parent must exist) root's, which no one else may write into (02755 with a group, else
// 0755), and each folder of SharedFolderNames() below it root's and sticky: with a group that
// group's, 03775 (its members share it), else 01777, as /tmp. A folder of the layout that exists is
// taken over (owner, group and mode set), what the users keep inside it staying theirs; folder
// itself, when a user made it, only while it holds nothing but the layout's folders. Nothing is
// followed through a link, from / on: a link or a file where a folder goes is refused. A group that
// is no group number (IsGroupNumber) is refused. Returns one line for each folder made or changed;
// raises rt::RuntimeError naming the folder that failed.
std::vector<std::string> MakeSharedLayout(const std::string& folder, long group = -1);
// True for a number a group may have: 0 to 4294967294 (4294967295 is chown's "leave it").
bool IsGroupNumber(long long group);

// The first part of an absolute path that is a symbolic link owned by another user (not this
// user, not root), which could lead this user's files anywhere; empty when there is none.
std::string ForeignLink(const std::string& path);

// Makes path and its missing parents; the folders made get the given mode. Raises rt::RuntimeError
// when a part cannot be made or is not a folder.
void MakeFolders(const std::string& path, unsigned mode);

}  // namespace platform::KnownFolders
