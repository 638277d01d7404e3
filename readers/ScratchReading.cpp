#include "readers/ScratchReading.h"

#include <new>
#include <stdexcept>

#include "readers/PhotometricFile.h"
#include "runtime/RuntimeError.h"

namespace VeldraMain::detail {

namespace {

void addFailure(std::string& message, const std::string& description) {
  const bool lineOpen = !message.empty() && message.back() != '\n';
  if (lineOpen) message += "\r\n";
  message += description + "\r\n";
}

}  // namespace

void ReadIntoScratch(std::string& path, std::string& message, int noRepair, ReaderBuild build,
                     std::string* bytes, ScratchParse parse) {
  const bool library = build == ReaderBuild::Library;
  message.clear();
  try {
    if (!library) {
      ScratchRecords.ReDim(1);
      ScratchRecords(1).Keywords.ReDim(0);
    } else if (ScratchRecords.Count() < 1) {
      ScratchRecords.ReDimPreserve(1);
    }
    ScratchRecords(1).MaxCandela = 0;
  } catch (...) {
  }

  // The path may be element 1's own Filename, which the reading sets.
  const std::string file = path;
  try {
    std::string text;
    if (library) {
      if (bytes != nullptr) {
        if (!FitsLibraryRules(*bytes, message)) return;
        text = std::move(*bytes);
      } else if (!ReadForLibrary(file, message, text)) {
        return;
      }
    } else if (!ReadForReader(path, message, noRepair, text)) {
      return;
    }
    parse(ScratchRecords(1), message, build, library ? file : path, std::move(text));
  } catch (const ReadingStopped&) {
  } catch (const rt::RuntimeError& e) {
    addFailure(message, e.description());
  } catch (const std::bad_alloc&) {
    addFailure(message, rt::errorDescription(rt::errOutOfMemory));
  } catch (const std::length_error&) {
    addFailure(message, rt::errorDescription(rt::errOutOfMemory));
  }
}

}  // namespace VeldraMain::detail
