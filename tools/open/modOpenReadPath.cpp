// The EULUMDAT and TM14 readers run on one file without any window: for tests and fuzzing.
#include <string>

#include "readers/PhotometricFile.h"
#include "readers/ValueText.h"
#include "runtime/RuntimeError.h"
#include "tools/open/modOpen.h"

namespace modOpen {

namespace {

ReaderOutcome readPath(const std::string& path, int (*reader)(PhotometricRecord&, const std::string&)) {
  ReaderOutcome o;
  gsbClearRecord(o.record);
  o.record.Filename = path;
  glLineNumber = 0;
  gsbClearFindings();
  try {
    std::string text = VeldraMain::detail::ReadPhotometricBytes(path, kMaxOpenFileBytes).bytes;
    VeldraMain::detail::DropByteOrderMark(text);
    o.result = reader(o.record, text);
  } catch (const rt::RuntimeError& e) {
    gsbAddFinding(42, 0, e.description(), 0);
    o.result = NotFixable;
  }
  o.findings = gFindings;
  return o;
}

}  // namespace

ReaderOutcome gfnReadEulumdatPath(const std::string& path) {
  return readPath(path, [](PhotometricRecord& r, const std::string& text) {
    long long pos = 1;
    return gfnOpenEULUM(r, text, static_cast<long long>(text.size()), pos, 0);
  });
}

ReaderOutcome gfnReadTM14Path(const std::string& path) {
  return readPath(path, [](PhotometricRecord& r, const std::string& text) { return gfnOpenTM14(r, text); });
}

}  // namespace modOpen
