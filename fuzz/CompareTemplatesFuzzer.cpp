// The comparison tool's report template reader over a file's bytes. Faults beyond crashes: a text
// the writer writes that does not read back to the same text (every written template must survive
// a save and a reading).
#include <cstdint>
#include <string>

#include "fuzz/FuzzScratch.h"
#include "tools/compare/Compare.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  Compare::gsbFactoryReportTemplates();
  Compare::gsbParseReportTemplates(bytes);
  const std::string written = Compare::gfnReportTemplatesText();
  if (written.size() <= 10) return 0;  // a text this short is not read, by the reading's rule
  const auto templates = Compare::ReportTemplates;
  Compare::gsbFactoryReportTemplates();
  Compare::gsbParseReportTemplates(written);
  if (Compare::gfnReportTemplatesText() != written) fuzz::Scratch::Fail("a written template text does not read back");
  if (Compare::ReportTemplates.size() != templates.size()) fuzz::Scratch::Fail("a written template is lost");
  return 0;
}
