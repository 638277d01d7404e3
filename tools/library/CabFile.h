#pragma once
// The library tool's cabinet reader: counts, lists (as events or as XML) and unpacks the files of
// one library package cabinet through platform::Cabinet. Names that would leave the target folder
// never reach the disk: the service refuses such a cabinet whole when it opens.
#include <cstdint>
#include <functional>
#include <string>

#include "runtime/RuntimeError.h"

namespace platform {
class Cabinet;
struct CabinetEntry;
}  // namespace platform

// A stored date and time as the cabinet holds it, with no time-zone conversion; all fields 0 for
// the zero date.
struct CabDate {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  bool operator==(const CabDate&) const = default;
};

// A failure of a CABFile operation: the system code or the class error with its source.
class CabFileError : public rt::RuntimeError {
 public:
  CabFileError(int number, std::string description, std::string source)
      : rt::RuntimeError(number, std::move(description)), source_(std::move(source)) {}
  const std::string& source() const noexcept { return source_; }

 private:
  std::string source_;
};

class CABFile {
 public:
  // The class error for an empty CabName: 1956 above the base of object-defined errors.
  static constexpr int kNoCabName = static_cast<int>(0x800407A4u);

  std::string CabName;

  // Events, raised synchronously from inside an operation.
  std::function<void(const std::string& filename, const CabDate& dateTime, std::int32_t size,
                     const std::string& path)>
      FileFound;
  std::function<void(const std::string& filename, bool& cancel)> BeforeExtract;
  std::function<void(const std::string& filename)> AfterExtract;

  std::int32_t FileCount();
  bool Extract(const std::string& fileToExtract, const std::string& outputPath,
               const std::string& outputFile);
  bool GetInfo(const std::string& fileToInvestigate);
  std::string GetXML(const std::string& fileToInvestigate);
  // The code of the last failed operation (the cabinet layer's, such as 112 for a full disk, or
  // the class error); 0 after one that succeeded.
  int LastError() const { return lastError_; }
  // Why the last operation refused the cabinet whole (a file's name, their count or their unpacked
  // total); empty when it did not.
  const std::string& Refusal() const { return refusal_; }

  static std::string mfnWinErrorText(int code);
  static std::string mfnClassErrorText(int number);
  static CabDate DateOf(std::uint16_t dosDate, std::uint16_t dosTime);
  static std::string DateText(const CabDate& date);
  // "<tag attr = 'value'>content</tag>": the attribute value is escaped, the content is the
  // caller's (escaped where it is text).
  static std::string mfnXMLElement(const std::string& content, const std::string& tag,
                                   const std::string& attributeName = {},
                                   const std::string& attributeValue = {});
  static std::string XmlEscape(const std::string& text);
  static void gsbSplitFolder(const std::string& fullName, std::string& folderPart,
                             std::string& namePart);

 private:
  enum Mode { kCount = 0, kInfo = 1, kExtract = 2, kXml = 3 };
  // Runs one pass in `mode`; false when the handler stopped the pass at a match. Throws
  // CabFileError on any failure.
  void Iterate(Mode mode, const std::string& source);
  // The per-file handlers: true to go on with the next file.
  bool mfnFileInfo(const platform::CabinetEntry& entry);
  bool mfnFileXML(const platform::CabinetEntry& entry);
  void mfnFileExtract(platform::Cabinet& cabinet, std::size_t index,
                      const platform::CabinetEntry& entry, const std::string& source);
  std::string mfnCabFolder() const;

  std::int32_t fileCounter_ = 0;
  int lastError_ = 0;
  std::string refusal_;
  std::string searchName_;
  std::string outputFolder_;
  std::string outputName_;
  std::string xmlList_;
};
