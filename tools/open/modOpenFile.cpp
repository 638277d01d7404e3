// One file of an open run: line ends, size, the reader by extension and the Repair Console loop.
#include <sys/stat.h>

#include <ctime>

#include "exchange/ToolFrame.h"
#include "readers/PhotometricFile.h"
#include "readers/ValueText.h"
#include "readers/VeldraMain.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "tools/open/modOpen.h"

namespace modOpen {

bool gbUnsavedRepair = false;
bool gbReadChangedRecord = false;
bool gbIgnoreWarnings = false;
std::function<int(int, const std::string&)> gConsoleHandler;
std::function<bool(std::string&, const std::string&, PhotometricFormat)> gManualHandler;
std::function<void(PhotometricRecord&)> gSaveRepairedHandler;

namespace {

int readByKind(PhotometricRecord& r, const std::string& text, PhotometricFormat kind, int autoRepair,
               int previous) {
  long long pos = 1;
  gbReadChangedRecord = false;
  switch (kind) {
    case PhotometricFormat::ScrambledIES: return Encrypted;
    case PhotometricFormat::IES: return gfnReadIESFile(r, text, static_cast<long long>(text.size()), pos, autoRepair);
    case PhotometricFormat::Eulumdat: return gfnOpenEULUM(r, text, static_cast<long long>(text.size()), pos, 0);
    case PhotometricFormat::TM14: return gfnOpenTM14(r, text);
    case PhotometricFormat::None:
    case PhotometricFormat::LibraryIES: break;
  }
  return previous;
}

void freshRecord(PhotometricRecord& r, const std::string& path, const std::string& date) {
  gsbClearRecord(r);
  glLineNumber = 0;
  r.Filename = path;
  r.FileDateTime = date;
}

void saveRepaired(PhotometricRecord& r) {
  if (gSaveRepairedHandler)
    gSaveRepairedHandler(r);
  else
    gbUnsavedRepair = true;
}

}  // namespace

int gfnOpenFile(PhotometricRecord& r, std::string& path) {
  try {
    std::string message;
    // One read of the file: the line-end check and the reader work on the same bytes.
    VeldraMain::detail::PhotometricFile file;
    try {
      file = VeldraMain::detail::ReadPhotometricBytes(path);
    } catch (const VeldraMain::detail::FileRefused& e) {
      rt::MsgBox(e.description(), rt::vbCritical, "Cannot open File.");
      return 0;
    } catch (const rt::RuntimeError& e) {
      // A file that may not be read is said to be so once; other failures as the failed repair.
      const std::string why = VeldraMain::detail::ReadFailureText(e);
      rt::MsgBox(e.number() == rt::errPermissionDenied ? why : "Unable to repair (add delimiters) and save: " + why,
                 rt::vbCritical, path);
      return 0;
    }
    // A file too big to open is refused before its line ends are looked at, so that no repaired
    // copy of it is ever written.
    const long long size = static_cast<long long>(file.bytes.size());
    if (size > kMaxOpenFileBytes) {
      // The size is a Single: its general form has seven significant digits.
      rt::MsgBox("File is too big (" + rt::CStr(static_cast<float>(size) / 1024.0f) +
                     "k) to be an IES photometric file.", rt::vbCritical, "Cannot open File.");
      return 0;
    }
    if (VeldraMain::detail::CheckLineEndsOf(file, path, message, 0, VeldraMain::LineEndBuild::OpeningTool) == 0) {
      rt::MsgBox("Unable to repair (add delimiters) and save: " + message, rt::vbCritical, path);
      return 0;
    }
    const PhotometricFormat kind = FormatForPath(path);
    if (kind == PhotometricFormat::None || kind == PhotometricFormat::LibraryIES) {
      // A file that no reader can read is refused rather than sent as an empty record.
      rt::MsgBox("This file type cannot be opened: " + path, rt::vbCritical, "Cannot open File.");
      return 0;
    }
    // The date of the file read (the repaired copy after a repair); not a second read.
    struct stat st{};
    if (::stat(path.c_str(), &st) != 0) st.st_mtime = 0;
    std::string text = std::move(file.bytes);
    // A byte-order mark is no part of the first line: it would stand before the format line or
    // the maker's name, in the record and in every file saved from it.
    VeldraMain::detail::DropByteOrderMark(text);
    char date[32] = "";
    std::tm tm{};
    if (::localtime_r(&st.st_mtime, &tm)) std::strftime(date, sizeof date, "%m/%d/%Y %H:%M:%S", &tm);
    freshRecord(r, path, date);
    if (text.empty()) {
      gsbClearFindings();
      gsbAddFinding(25, 0, "File: " + path + " File Size = 0 (Nothing to read)", 0);
      rt::MsgBox("File: " + path + " File Size = 0 (Nothing to read)", rt::vbCritical, "Cannot open File.");
      return 0;
    }
    if (IsEulumdat2Path(path))
      rt::MsgBox("EULUMDAT/2 files will be read in as EULUMDAT. There is no loss of information.");
    int result = readByKind(r, text, kind, 0, Clean);
    std::string bare = path, folder, ext;
    VeldraMain::gsbSplitPath(bare, folder, ext);
    // Set once the record no longer matches the file on disk (an automatic repair or a manual
    // edit); a record opened from such a state without being saved goes to the host as unsaved.
    bool changed = false;
    for (;;) {
      if (result == Clean || (result == WarningsOnly && gbIgnoreWarnings)) {
        if (gbReadChangedRecord) gbUnsavedRepair = true;
        return 1;
      }
      const int choice = gConsoleHandler ? gConsoleHandler(result, "Repair Console: " + bare) : ChooseCancel;
      if (choice == ChooseAutomatic && result == AutoFixable) {
        freshRecord(r, path, date);
        const int repaired = readByKind(r, text, kind, -1, result);
        if (repaired == Clean || (repaired == WarningsOnly && gbIgnoreWarnings)) {
          saveRepaired(r);
          return 1;
        }
        if (repaired != WarningsOnly) return 0;
        result = WarningsOnly;
        changed = true;
      } else if (choice == ChooseManual) {
        if (!gManualHandler || !gManualHandler(text, path, kind)) return 0;
        freshRecord(r, path, date);
        changed = true;
        result = readByKind(r, text, kind, 0, result);
        if (result == Clean || (result == WarningsOnly && gbIgnoreWarnings)) {
          if (kind == PhotometricFormat::IES)
            saveRepaired(r);
          else
            gbUnsavedRepair = true;  // the edited text is opened but not saved anywhere
          return 1;
        }
      } else if (choice == ChooseOK && result == WarningsOnly) {
        if (changed || gbReadChangedRecord) gbUnsavedRepair = true;
        return 1;
      } else {
        return 0;
      }
    }
  } catch (const rt::RuntimeError& e) {
    rt::MsgBox("Cannot open File", rt::vbCritical,
               "Error: " + std::to_string(e.number()) + " " + e.description() + " of " + path);
  } catch (const std::exception&) {
    rt::MsgBox("Cannot open File", rt::vbCritical, "Error: of " + path);
  }
  return 0;
}

}  // namespace modOpen
