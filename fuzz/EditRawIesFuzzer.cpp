// The editing tool's raw text parser over each input, read into a record that already holds a web
// (as the dialog's second reading does): any crash, hang, leak or escaping exception is a fault, and
// so is a valid answer whose record disagrees with its own counts. Every other input reads once
// with a keyword reference that holds "IESNA" and once with one that does not.
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>

#include "readers/VeldraMain.h"
#include "tools/edit/RawIES.h"
#include "tools/edit/SaveIES.h"

namespace {

void fail(const char* what) {
  std::fprintf(stderr, "fuzz_edit_raw_ies: %s\n", what);
  std::abort();
}

void composeReference(bool withFormatLine) {
  VeldraMain::ScratchRecords.ReDim(1);
  PhotometricRecord& r = VeldraMain::ScratchRecords(1);
  r.Keywords.ReDim(withFormatLine ? 1 : 0);
  if (withFormatLine) r.Keywords(1) = "IESNA:LM-63-2002";
  (void)SaveIES::gfnBuildIESText();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  composeReference(size % 2 == 0);
  PhotometricRecord r;
  r.Keywords.ReDim(1);
  r.Keywords(1) = "IESNA:LM-63-1995";
  r.TiltInclude = -1, r.TiltCount = 1;
  r.TiltAngles.ReDim(1), r.TiltFactors.ReDim(1);
  r.NumVertAngles = r.NumHorAngles = 1;
  r.VertAngles.ReDim(1), r.HorAngles.ReDim(1), r.Candela.ReDim(1, 1);
  if (RawIES::gfnParseIES(r, text, text.size())) {
    if (r.VertAngles.Count() != r.NumVertAngles || r.HorAngles.Count() != r.NumHorAngles)
      fail("a valid answer with angle lists that disagree with the counts");
    if (r.Candela.UBound(1) != r.NumHorAngles || r.Candela.UBound(2) != r.NumVertAngles)
      fail("a valid answer with a candela table that disagrees with the counts");
    if (r.NumLamps < 1 || !(r.Multiplier > 0) || !(r.InputWatts > 0)) fail("a valid answer with a refused value");
    for (int h = 1; h <= r.NumHorAngles; ++h)
      for (int v = 1; v <= r.NumVertAngles; ++v)
        if (r.Candela(h, v) < 0) fail("a valid answer with a negative candela value");
  }
  return 0;
}
