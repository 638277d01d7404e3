// The opening tool's TM14 reader over each input as a file in the scratch folder. Faults beyond
// crashes, hangs, leaks and escaping exceptions: a result other than clean or not fixable, a
// malformed finding line, a clean result with findings, a clean record whose angle lists or
// candela table disagree with its counts.
#include <cstdint>

#include "fuzz/OpenFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Scratch& scratch = fuzz::Scratch::Get();
  scratch.Clean();
  fuzz::ExpectOpenOutcome(modOpen::gfnReadTM14Path(scratch.Write("lamp.cib", data, size)));
  return 0;
}
