// The opening tool's diagnosing EULUMDAT reader over each input as a file in the scratch folder,
// with the lamp set that the input's last byte picks (none, the first, second or third). Faults
// beyond crashes, hangs, leaks and escaping exceptions: a result other than clean or not
// fixable, a malformed finding line, a clean result with findings, a clean record whose angle
// lists or candela table disagree with its counts.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/OpenFuzz.h"

namespace {
int gLampSet = -1;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Initialize();
  modOpen::gLampingHandler = [](const std::string&, const std::string&, const std::vector<std::string>&) {
    return gLampSet;
  };
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gLampSet = fuzz::StartFrom(data, size) % 4 - 1;
  const fuzz::Scratch& scratch = fuzz::Scratch::Get();
  scratch.Clean();
  const modOpen::ReaderOutcome o = modOpen::gfnReadEulumdatPath(scratch.Write("lamp.ldt", data, size));
  fuzz::ExpectOpenOutcome(o);
  return 0;
}
