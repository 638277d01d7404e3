// The layout template tool's arrangement reader over a file's bytes, then the locations built from
// what it read. Faults beyond crashes: a failure other than the reader's three (13 a field that is
// not a number, 62 a short last row, 6 a number beyond a Single), a location that is not finite.
#include <cmath>
#include <cstdint>
#include <string>

#include "fuzz/FuzzScratch.h"
#include "runtime/RuntimeError.h"
#include "tools/template/TemplateArrangements.h"
#include "tools/template/TemplateSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace TemplateMod;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  try {
    ArrangementRows = gfnParseArrangement(bytes);
  } catch (const rt::RuntimeError& e) {
    if (e.number() != rt::errTypeMismatch && e.number() != rt::errInputPastEndOfFile &&
        e.number() != rt::errOverflow)
      fuzz::Scratch::Fail("the reader failed with another error");
    return 0;
  }
  SpecifyArrangement = false;
  UserArrangement = size > 0 && data[0] == 'U';
  CurrentArmLength = 10;
  CurrentOffset = 2;
  CurrentMH = 25;
  LuminaireList.ReDim(0);
  gsbArrangementLocations(true, false, false, false);
  if (ArrangementLocations.Count() != ArrangementRows.Count()) fuzz::Scratch::Fail("a row gave no location");
  for (int i = 1; i <= ArrangementLocations.Count(); ++i) {
    const LuminaireLocation& l = ArrangementLocations(i);
    if (!std::isfinite(l.X) || !std::isfinite(l.Y) || !std::isfinite(l.Z) || !std::isfinite(l.Tilt))
      fuzz::Scratch::Fail("a location is not finite");
    if (l.Tilt > 180 || l.Tilt < -180)
      if (std::fabs(ArrangementRows(i).Tilt) <= 540) fuzz::Scratch::Fail("a tilt was not folded");
  }
  return 0;
}
