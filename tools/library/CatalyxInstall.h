#pragma once
// The library manager's display-free work: installing library packages (*.pdp cabinets with a
// "<base>.pdp.ini" side file naming the library) into library folders under the photometric-files
// folder, making and registering the installed copy, listing and removing installed libraries,
// and the copy id. The window (messages, progress, buttons) calls these.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace CatalyxInstall {

constexpr int kLastSlot = 250;      // slots 0 to 250; new libraries take 1 to 250
constexpr int kLibraryLimit = 250;  // packages + installed libraries at most

// One plain folder (and file) name from a library name that may hold path separators:
// "/", "\" and control characters become "_"; an empty result, "." or ".." gives `fallback`.
std::string PlainName(const std::string& libraryName, const std::string& fallback);

// The first line of a package's side file "<package>.ini" (no line end, within its first 4 KiB), or
// empty when the file is missing or empty; `found` tells which. A side file that is a link, no
// regular file, or neither the reader's nor root's counts as missing.
std::string SideFileName(const std::string& packagePath, bool* found = nullptr);

struct PackageItem {
  std::string key;       // the package's base name
  std::string shown;     // the side file's first line, or the key
  std::string modified;  // the package file's last change as text
};
// The packages of a folder in name order; a folder that cannot be read gives what was listed.
std::vector<PackageItem> ListPackages(const std::string& folder);

// How the unpacking of one package ended.
enum class Outcome {
  Installed,      // the library checked and in its folder
  NoLibraryFile,  // the cabinet did not unpack, or held no library file
  NotLibrary,     // the library file is no library the tool can open
  DiskFull,       // the disk filled while unpacking
  NoCopy,         // the installed copy could not be made (the reason in `error`)
  NotReplaced,    // the library folder could not be made or replaced (the reason in `error`)
  Kept,           // files of the user's stood where the package's go, and the user kept them
};

// One entry of an installation.
struct BatchEntry {
  BatchEntry() = default;
  BatchEntry(std::string package, std::string display, std::string library, std::string file = {})
      : packagePath(std::move(package)), displayName(std::move(display)), libraryName(std::move(library)),
        libraryFile(std::move(file)) {}
  std::string packagePath;
  std::string displayName;
  std::string libraryName;  // empty: the package's base name for the folder, the side file's name
                            // for the library file
  std::string libraryFile;  // filled by the installation: the master after unpacking
  Outcome outcome = Outcome::NoLibraryFile;
  std::string error;
};

struct InstallHooks {
  std::string app;
  std::string copyId;
  std::function<bool(const std::string&)> isLibrary;  // a library the tool can open
  std::function<void(const std::string&)> message;    // shown with the installation's title
  std::function<void(int)> progress;                  // packages unpacked so far
  // Asked when files of the user's (paths below the folder; the folder's own name for a file or
  // link in its place) stand where the package's go: true replaces them; false (or no hook)
  // keeps them and skips the package.
  std::function<bool(const std::string& folder, const std::string& displayName,
                     const std::vector<std::string>& files)>
      confirmReplace;
};

// Unpacks one package (phase 1) into its library folder: "<photometric files>/<name>", or
// "<name> (<login>)" when the first belongs to another user, whose library is never touched; a
// package whose name gives no plain folder name ("..pdp") is refused.
// The cabinet is unpacked into a fresh staging folder beside it, its library file found there (as
// in phase 2) and checked with `isLibrary`, and the installed copy made; only then is the
// library folder touched, so a damaged package, or one holding no library, leaves it exactly as
// it was. The folder's record (InstallRecord.h) tells the last installation's own files, which
// go; every other entry is the user's and stays the very same file, unless the package brings a
// file in its place, which is replaced only when `confirmReplace` says so. Files get 0644 and
// folders 0755 whatever the umask.
void UnpackPackage(BatchEntry& entry, const std::string& photometricFilesFolder, const InstallHooks& hooks);

// The photometric-files folder that packages are installed into: the file system's setting
// "FSPhotoData_Files", else "Halvorn/PhotometricData_Files" in the documents folder.
std::string PhotometricFilesFolder();

// What an installation of this user's stopped half-way (a crash, a power cut) left in the
// photometric-files folder, known by the records the installation writes: its staging folders are
// removed (an old folder moved aside put back when nothing took its name), and an old folder that a
// replace left aside is cleared as the replace clears it. Nothing without such a record is
// touched. Run by every installation and at the tool's start.
void RecoverInterruptedInstalls(const std::string& photometricFilesFolder);

// True for a name that is an installed copy ("<base>-{<id>}.cyx").
bool IsInstalledCopyName(const std::string& name);
// Phase 2, steps 2-3: deletes earlier installed copies in the library file's folder and gives the
// first other ".cyx" (in name order) the library file's name.
void SettleLibraryFile(const std::string& libraryFile);

// The installed copy's name: the master's base name, "-{<copy id>}" and its extension.
std::string CopyName(const std::string& masterPath, const std::string& copyId);

// The settings of the installed libraries under one application ("Catalyx" section).
struct Slot {
  int number = 0;
  std::string copyName, folder, masterName, dateAdded;
};
// The slots whose copy exists, sorted by upper-cased copy name, equal names in slot order.
std::vector<Slot> LoadInstalled(const std::string& app);

// Makes the installed copy of `master` beside it (written beside the copy's name, then renamed);
// false with the reason in `error` (a full disk as the cabinet layer words it) and errno set.
bool MakeCopy(const std::string& master, const std::string& copyId, std::string& error);
// Registers the installed copy of `master`: the slot holding the copy's name when `exists`, else
// the first empty one from 1. False with the reason in `error` when no slot is free ("no free
// library slot") or the path holds a line break.
bool Register(const std::string& app, const std::string& master, const std::string& copyId, bool exists,
              std::string& error);
// Both: the copy, then its slot (nothing made for a path with a line break).
bool AddLibrary(const std::string& app, const std::string& master, const std::string& copyId,
                bool exists, std::string& error);

// Frees the slots (their copy name and location emptied; master and date stay; no file deleted);
// slot 0 also sets "CatalyxRemove0".
void RemoveSlots(const std::string& app, const std::vector<int>& slots);
// The question before files of the user's in a library folder are replaced by a package's: the
// folder, the library and the files (at most ten named).
std::string ReplaceQuestion(const std::string& folder, const std::string& displayName,
                            const std::vector<std::string>& files);
// The removal question for the shown names of the selected libraries.
std::string RemovalQuestion(const std::vector<std::string>& shownNames);

// Installs every entry (both phases) and returns true when at least one library was registered;
// `installedKeys` are the upper-cased master paths of the libraries installed before.
bool ExtractFiles(std::vector<BatchEntry>& batch, const std::string& photometricFilesFolder,
                  const std::vector<std::string>& installedKeys, const InstallHooks& hooks);

// The copy id: the draw r in [0, 1) as a number of 99999 to 9999999, "-", and the absolute value of
// the file-system id as a signed 32-bit number.
std::string CopyIdFrom(double r, std::int64_t fileSystemId);
// The copy id of the program folder's file system, drawn now.
std::string NewCopyId(const std::string& programFolder);

}  // namespace CatalyxInstall
