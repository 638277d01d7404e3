// The opening tool's diagnosing IES reader in diagnosis mode over each input: any crash, hang,
// leak or escaping exception is a fault, and so are a result outside the four open results, a
// malformed finding line, a clean result with findings, and a clean record whose angle lists or
// candela table disagree with its counts.
#include <cstdint>

#include "fuzz/OpenFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  PhotometricRecord r;
  const int result = fuzz::ReadIes(data, size, 0, r);
  if (result == modOpen::Clean) {
    if (!modOpen::gFindings.empty()) fuzz::Scratch::Fail("a clean result with findings");
    fuzz::ExpectWebShape(r);
  }
  return 0;
}
