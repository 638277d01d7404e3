/*
 * Lists, counts and extracts the files of one cabinet. Calls that take a file name keep it, with
 * any output choices, in members; Iterate then opens the cabinet named by CabName afresh and gives
 * each entry to the handler for its mode. The info and XML handlers can end the pass early by
 * returning false. Failures leave their code in lastError_ and are thrown: FileCount and GetXML
 * let them through, while Extract and GetInfo catch standard exceptions and return false.
 */
#include "tools/library/CabFile.h"

#include <cstdio>

#include "platform/Cabinet.h"
#include <cctype>

namespace {

bool SameIgnoringCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative values other than EOF, which a plain char above 127 can
    // be, hence the casts.
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (std::tolower(ca) != std::tolower(cb)) return false;
  }
  return true;
}


}  // namespace

// Texts for Windows system error numbers, worded here so that no system call is needed. Numbers
// without a case give "Unknown error."
std::string CABFile::mfnWinErrorText(int code) {
  switch (code) {
    case 2: return "The system cannot find the file specified.";
    case 3: return "The system cannot find the path specified.";
    case 4: return "The system cannot open the file.";
    case 5: return "Access is denied.";
    case 8: return "Not enough storage is available to process this command.";
    case 13: return "Invalid data.";
    case 14: return "Not enough storage is available to complete this operation.";
    case 15: return "The system cannot find the drive specified.";
    case 19: return "The media is write protected.";
    case 20: return "The system cannot find the device specified.";
    case 21: return "The device is not ready.";
    case 23: return "Data error (cyclic redundancy check).";
    case 25: return "The drive cannot locate a specific area or track on the disk.";
    case 26: return "The specified disk or diskette cannot be accessed.";
    case 27: return "The drive cannot find the sector requested.";
    case 29: return "The system cannot write to the specified device.";
    case 30: return "The system cannot read from the specified device.";
    case 31: return "A device attached to the system is not functioning.";
    case 32: return "The process cannot access the file because it is being used by another process.";
    case 33:
      return "The process cannot access the file because another process has locked a portion of "
             "the file.";
    case 39: return "The disk is full.";
    case 82: return "The directory or file cannot be created.";
    case 111: return "The file name is too long.";
    case 112: return "There is not enough space on the disk.";
    case 123: return "The filename, directory name, or volume label syntax is incorrect.";
    default: return "Unknown error.";
  }
}

std::string CABFile::mfnClassErrorText(int number) {
  if (number == kNoCabName)
    return "You must set the CabName property before taking any action on the CabFile object.";
  return "Unknown error.";
}

// Unpacks the two packed DOS words. The date holds years since 1980 in its top 7 bits, then 4 bits
// of month and 5 of day. The time holds 5 bits of hour, 6 of minute and 5 of seconds in steps of
// two: 0x6B2F gives 13, 25 and 15 * 2, so 13:25:30.
CabDate CABFile::DateOf(std::uint16_t dosDate, std::uint16_t dosTime) {
  CabDate d;
  d.year = 1980 + (dosDate >> 9);
  d.month = (dosDate >> 5) & 0x0f;
  d.day = dosDate & 0x1f;
  d.hour = dosTime >> 11;
  d.minute = (dosTime >> 5) & 0x3f;
  d.second = (dosTime & 0x1f) * 2;
  // February is listed with 29 days; the leap test below turns that day down in other years. The
  // bit fields can also hold month 15, minute 63 or second 62, so each part is checked, and the
  // month before it indexes the table.
  static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  // A date the calendar cannot hold is the zero date, as a failed conversion gives.
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > kDays[d.month - 1] ||
      (d.month == 2 && d.day == 29 && !leap) || d.hour > 23 || d.minute > 59 || d.second > 59)
    return {};
  return d;
}

std::string CABFile::DateText(const CabDate& d) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", d.year, d.month, d.day, d.hour,
                d.minute, d.second);
  return text;
}

std::string CABFile::XmlEscape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      case '\'': out += "&apos;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Only the attribute value is escaped here. The content goes in as it is, because it may be nested
// elements, so callers must escape plain text themselves.
std::string CABFile::mfnXMLElement(const std::string& content, const std::string& tag,
                                   const std::string& attributeName,
                                   const std::string& attributeValue) {
  std::string s = "<" + tag;
  // The value is escaped: a cabinet path holding "'" or "<" cannot break the document.
  if (!attributeName.empty()) s += " " + attributeName + " = '" + XmlEscape(attributeValue) + "'";
  return s + ">" + content + "</" + tag + ">";
}

// Splits at the last backslash, which stays with the folder: "a\b\c.txt" gives "a\b\" and "c.txt".
// A name without one has an empty folder.
void CABFile::gsbSplitFolder(const std::string& fullName, std::string& folderPart,
                             std::string& namePart) {
  const std::size_t last = fullName.rfind('\\');
  if (last == std::string::npos) {
    folderPart.clear();
    namePart = fullName;
  } else {
    folderPart = fullName.substr(0, last + 1);
    namePart = fullName.substr(last + 1);
  }
}

// Accepts both kinds of slash, since CabName is a path given by the caller. The result keeps its
// final separator and is empty for a bare file name.
std::string CABFile::mfnCabFolder() const {
  const std::size_t last = CabName.find_last_of("/\\");
  return last == std::string::npos ? std::string() : CabName.substr(0, last + 1);
}

// Clears the last error and refusal first, so that they describe this pass alone. A missing
// CabName is reported with the class's own text, as kNoCabName is not a system error number.
void CABFile::Iterate(Mode mode, const std::string& source) {
  lastError_ = 0;
  refusal_.clear();
  if (CabName.empty()) throw CabFileError(lastError_ = kNoCabName, mfnClassErrorText(kNoCabName), source);
  platform::Cabinet cabinet;
  const int code = cabinet.Open(CabName);
  // Fetched before the code is tested, so that the refusal is still available after the throw.
  refusal_ = cabinet.Refusal();
  if (code != platform::Cabinet::kOk) throw CabFileError(lastError_ = code, mfnWinErrorText(code), source);
  const auto& entries = cabinet.Entries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    switch (mode) {
      case kCount: ++fileCounter_; break;
      case kInfo:
        if (!mfnFileInfo(entries[i])) return;
        break;
      case kXml:
        if (!mfnFileXML(entries[i])) return;
        break;
      case kExtract: mfnFileExtract(cabinet, i, entries[i], source); break;
    }
  }
}

// Without a search name every entry is reported and the pass goes on. With one, the whole stored
// path must match, ignoring case, and the first hit returns false to stop the pass.
bool CABFile::mfnFileInfo(const platform::CabinetEntry& entry) {
  std::string folder, name;
  gsbSplitFolder(entry.name, folder, name);
  const bool match = !searchName_.empty() && SameIgnoringCase(entry.name, searchName_);
  if ((searchName_.empty() || match) && FileFound)
    FileFound(name, DateOf(entry.dosDate, entry.dosTime), static_cast<std::int32_t>(entry.size),
              folder);
  return !match;
}

bool CABFile::mfnFileXML(const platform::CabinetEntry& entry) {
  std::string folder, name;
  gsbSplitFolder(entry.name, folder, name);
  // Here the search name is compared with the bare name, without its folder: "c.txt" finds
  // "a\b\c.txt".
  const bool match = !searchName_.empty() && SameIgnoringCase(name, searchName_);
  if (searchName_.empty() || match) {
    const std::string content =
        mfnXMLElement(XmlEscape(entry.name), "FULLNAME") + mfnXMLElement(XmlEscape(name), "NAME") +
        mfnXMLElement(DateText(DateOf(entry.dosDate, entry.dosTime)), "DATE") +
        mfnXMLElement(std::to_string(entry.size), "SIZE") + mfnXMLElement(XmlEscape(folder), "PATH");
    xmlList_ += mfnXMLElement(content, "FILE") + "\r\n";
  }
  return !match;
}

// Returns nothing, so the pass runs on after a hit, and every entry whose stored path matches is
// extracted.
void CABFile::mfnFileExtract(platform::Cabinet& cabinet, std::size_t index,
                             const platform::CabinetEntry& entry, const std::string& source) {
  if (!searchName_.empty() && !SameIgnoringCase(entry.name, searchName_)) return;
  bool cancel = false;
  if (BeforeExtract) BeforeExtract(entry.name, cancel);
  // A cancel from the handler skips this entry only; the pass goes on with the next.
  if (cancel) return;
  const std::string folder = outputFolder_.empty() ? mfnCabFolder() : outputFolder_;
  const std::string relative = outputName_.empty() ? entry.name : outputName_;
  // This path is only for AfterExtract. The cabinet gets folder and relative name separately,
  // while the handler sees them joined, with backslashes turned into slashes.
  std::string target = folder;
  if (!target.empty() && target.back() != '/') target += '/';
  for (const char c : relative) target += c == '\\' ? '/' : c;
  const int code = cabinet.Extract(index, folder, relative);
  // Any failed file ends the pass: a package is never left installed in part without notice.
  if (code != platform::Cabinet::kOk) throw CabFileError(lastError_ = code, mfnWinErrorText(code), source);
  if (AfterExtract) AfterExtract(target);
}

std::int32_t CABFile::FileCount() {
  fileCounter_ = 0;
  Iterate(kCount, "CabFile");
  return fileCounter_;
}

// An empty fileToExtract takes all entries, an empty outputPath means the cabinet's own folder,
// and an empty outputFile keeps the stored name. Files written before a failure stay on disk.
bool CABFile::Extract(const std::string& fileToExtract, const std::string& outputPath,
                      const std::string& outputFile) {
  searchName_ = fileToExtract;
  outputFolder_ = outputPath;
  outputName_ = outputFile;
  try {
    Iterate(kExtract, "CabFile");
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

// True means the pass ended without an exception, not that the file was found; a hit shows only
// through FileFound.
bool CABFile::GetInfo(const std::string& fileToInvestigate) {
  searchName_ = fileToInvestigate;
  try {
    Iterate(kInfo, "CabFile");
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

std::string CABFile::GetXML(const std::string& fileToInvestigate) {
  searchName_ = fileToInvestigate;
  // The handler appends to this list, so it must be emptied or the files of an earlier call would
  // appear again. With no match, FILES is simply empty.
  xmlList_.clear();
  Iterate(kXml, "CabFile.GetXML");
  return "<?xml version=\"1.0\"?>" +
         mfnXMLElement(mfnXMLElement(xmlList_, "FILES"), "CABFILE", "CABFILENAME", CabName);
}
