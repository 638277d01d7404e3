// The opening tool's automatic repair over each input: the diagnosing IES reader in repair mode
// with scripted answers (mostly the suggestion, so that the web expansion runs; the input's last
// byte picks where the answers start), then the repaired file's text as the writer composes it.
// Faults beyond crashes, hangs, leaks and escaping exceptions: a result outside the four open
// results, a malformed finding line, a repaired record called clean whose angle lists or candela
// table disagree with its counts.
#include <cstdint>

#include "fuzz/OpenFuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::ScriptRepairs(fuzz::StartFrom(data, size));
  PhotometricRecord r;
  const int result = fuzz::ReadIes(data, size, -1, r);
  if (result == modOpen::Clean) {
    fuzz::ExpectWebShape(r);
    (void)modOpen::gfnComposeIESText(r);
  }
  return 0;
}
