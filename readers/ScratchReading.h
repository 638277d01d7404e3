#pragma once
// What the EULUMDAT and TM14 readers do around their parse, in both builds: element 1 of
// ScratchRecords made ready, the file's text fetched with the build's rules, and the error path
// that ends a failed reading.
#include <string>
#include <utility>

#include "readers/PhotometricRecord.h"
#include "readers/VeldraMain.h"

namespace VeldraMain::detail {

// Thrown by a parse that has put its last finding into the message: the reading ends there.
struct ReadingStopped {};

// A reader's parse of text into record, appending its findings to message.
using ScratchParse = void (*)(PhotometricRecord& record, std::string& message, ReaderBuild build,
                              const std::string& path, std::string text);

// Clears message and readies ScratchRecords(1): the host's build makes it afresh with an empty
// keyword list, the library's keeps what it holds; MaxCandela is 0 in both. The text is the
// file's (the host: through the exponent rule and the line-end check, path then naming a
// repaired copy; the library: through its two rules), or bytes when given (library build only).
// A failure of the reading adds its description and CR LF to the findings already made (on a
// line of its own), so that nothing found before it is lost.
void ReadIntoScratch(std::string& path, std::string& message, int noRepair, ReaderBuild build,
                     std::string* bytes, ScratchParse parse);

// A reader's entries on its parse, Reading(record, message, build).Run(path, text): a file read
// by either build, and the library build on the file's bytes as the caller read them.
template <class Reading>
struct ScratchReader {
  static void File(std::string& path, std::string& message, int noRepair, ReaderBuild build) {
    ReadIntoScratch(path, message, noRepair, build, nullptr, parse);
  }
  static void Bytes(const std::string& path, std::string bytes, std::string& message) {
    std::string file = path;
    ReadIntoScratch(file, message, 0, ReaderBuild::Library, &bytes, parse);
  }

 private:
  static void parse(PhotometricRecord& record, std::string& message, ReaderBuild build, const std::string& path,
                    std::string text) {
    Reading(record, message, build).Run(path, std::move(text));
  }
};

}  // namespace VeldraMain::detail
