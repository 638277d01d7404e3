#pragma once
// JSON.gfnImportQuorix: unpacks a downloaded project-exchange file (QuorixFile).
//
// The file is one JSON object whose members are handled in file order:
//   "Quorix"            number, the version: at least 1.1 when present
//   "ProjectParameters" object; its "TransferType" (whole number) is the import's result
//                       (3 asks the host to load the photometric files; 0 without this member)
//   "PhotometricFiles"  array of objects: "CatalyxInfo" (object, required) with "Node" (folder path
//                       below the cloud folder, parts separated by "\"), "FileName", "FileContents"
//                       (the file's text), "AssociatedFiles" ("ImageFileName", "SymbolFileName":
//                       the "FileName" of an element of the root "ImageFiles" / "SymbolFiles",
//                       whose scratch copy is copied into that element's "Node" below the cloud
//                       folder; only arrays that stand before "PhotometricFiles" are found)
//   "ImageFiles"        array of objects: "FileName", "Node", "FileContents" (Base64)
//   "SymbolFiles"       array of objects: "FileName", "Node", "FileContents" (text)
//   anything else       skipped ("DataSheetFile", "Materials" ...)
// Photometric and symbol files are written with one CR LF added; images exactly as decoded.
// Photometric files go below the cloud folder, the images and symbol files of the root arrays
// directly into the scratch folder.
//
// The whole file is checked before anything is written: a bad version, a value of the wrong kind,
// bad Base64, a name that is not one plain name (empty, ".", "..", or holding "/", "\", ":" or
// NUL), a file that is too large: the import shows its message and writes nothing. Folders and
// files are made one path component at a time below the two folders, never through a link, and
// only into entries of this user's: where a folder or file of that name belongs to another user
// (a cloud folder that users share), this user's goes beside it, "<name> (<login>)" (a file's
// login before its extension), and the imported-file list names it there.
#include <cstddef>
#include <string>

#include "runtime/Array.h"

namespace JSON {

struct QuorixFolders {
  std::string scratch;  // the host's scratch folder ("Veldra" in the local application data)
  std::string cloud;    // "PhotometricData_DownloadedFromCloud" in the photometric-files folder
};

struct QuorixLimits {
  // A real project file holds tens of entries and their files' texts: these leave room for far
  // more, and keep a file of many empty values from costing gigabytes in the reader.
  std::size_t maxInputBytes = std::size_t{16} << 20;     // the downloaded file
  std::size_t maxValues = 200000;                        // values of the whole file (JSON::gfnParse)
  std::size_t maxElements = 2000;                        // elements of one file list
  std::size_t maxPayloadBytes = std::size_t{32} << 20;   // one file's contents, as written
  std::size_t maxTotalBytes = std::size_t{256} << 20;    // everything one import writes
};

// The full paths of the photometric files the last import wrote: element i for element i of
// "PhotometricFiles". Emptied at the start of every import.
const rt::Array1<std::string>& ImportedFiles();

// Returns the "TransferType" when the whole file was handled (0 without "ProjectParameters"),
// -1 when the import was refused or failed; the reason is shown as a warning message box
// (rt::MsgBox, exclamation icon, OK).
int gfnImportQuorix(const std::string& path, const QuorixFolders& folders,
                    const QuorixLimits& limits = {});

}  // namespace JSON
