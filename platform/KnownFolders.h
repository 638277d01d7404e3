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

// The mode of a folder made below CommonAppDataFolder(): in the system folder one that every user
// can use, each user's entries his own (03775 in a set-group-id, group-writable system folder, else
// 01777, as the temporary folder is), 0700 in a per-user one, 0755 below VELDRA_HOME.
unsigned SharedFolderMode();
// SharedFolderMode() for a path below CommonAppDataFolder(), else 0700 (a user's own folder).
unsigned FolderModeFor(const std::string& path);
// True when path lies below the shared system folder, where every user's entries lie side by side.
bool InSharedSystemFolder(const std::string& path);
// The login name (or number) of the user who owns path, itself and not what a link leads to, when
// that is neither this user nor root; empty for this user's, root's and a missing path. In a shared
// folder what another user owns may have been put there in place of this user's.
std::string OtherOwner(const std::string& path);

// The first part of an absolute path that is a symbolic link owned by another user (not this
// user, not root), which could lead this user's files anywhere; empty when there is none.
std::string ForeignLink(const std::string& path);

// Makes path and its missing parents; the folders made get the given mode. Raises rt::RuntimeError
// when a part cannot be made or is not a folder.
void MakeFolders(const std::string& path, unsigned mode);

}  // namespace platform::KnownFolders
