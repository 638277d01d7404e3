// The layout template tool's symbol reader over a file's bytes. Faults beyond crashes: a failure
// other than the reader's (13 a field that is not a number, 62 a file that ends inside a part, 6 a
// count beyond 16 bits or an outline beyond 32767 segments), an outline beyond the limit.
#include <cstdint>
#include <string>

#include "fuzz/FuzzScratch.h"
#include "runtime/RuntimeError.h"
#include "tools/template/TemplateSymbols.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    const auto lines = TemplateMod::gfnParseSymbol(bytes, 0, 255, 1, 1, 1);
    if (lines.size() > size_t(TemplateMod::MaxSymbolSegments)) fuzz::Scratch::Fail("the outline is beyond its limit");
  } catch (const rt::RuntimeError& e) {
    if (e.number() != rt::errTypeMismatch && e.number() != rt::errInputPastEndOfFile && e.number() != rt::errOverflow)
      fuzz::Scratch::Fail("the reader failed with another error");
  }
  return 0;
}
