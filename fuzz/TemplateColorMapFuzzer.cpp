// The layout template tool's colour table reader over a file's bytes. Faults beyond crashes: a
// failure other than the reader's (62 a table shorter than 255 records, 13 a value that is not a
// fraction from 0 to 1), a table read whole that is not 255 entries, or a colour number outside 1
// to 255 from it.
#include <cstdint>
#include <string>

#include "fuzz/FuzzScratch.h"
#include "runtime/RuntimeError.h"
#include "tools/template/TemplateDXF.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    const TemplateMod::ColorMap map = TemplateMod::gfnParseColorMap(bytes);
    if (map.size() != size_t(TemplateMod::ColorMapSize)) fuzz::Scratch::Fail("the table is not 255 entries");
    for (long rgb : {0L, 255L, 65280L, 16711680L, 16777215L, 8421504L}) {
      const int n = TemplateMod::mfnACI(rgb, map);
      if (n < 1 || n > TemplateMod::ColorMapSize) fuzz::Scratch::Fail("a colour number outside 1 to 255");
    }
  } catch (const rt::RuntimeError& e) {
    if (e.number() != rt::errInputPastEndOfFile && e.number() != rt::errTypeMismatch)
      fuzz::Scratch::Fail("the reader failed with another error");
  }
  return 0;
}
