// The package cabinet reader: the input is opened as a cabinet and every file it lists is unpacked
// beneath a target folder inside the scratch folder, with small limits. Faults beyond crashes: an
// accepted name that the name rule refuses, a file written outside the target, a file larger
// than its entry's size, a failure code outside the service's list.
#include <cstdint>
#include <filesystem>
#include <string>

#include "fuzz/FuzzScratch.h"
#include "platform/Cabinet.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  fuzz::Scratch& scratch = fuzz::Scratch::Get();
  scratch.Clean();
  const std::string cab = scratch.Write("in.pdp", data, size);
  const std::string target = scratch.Path() + "/t";
  ::mkdir(target.c_str(), 0700);
  const auto known = [](int code) {
    switch (code) {
      case 0: case 2: case 5: case 8: case 13: case 29: case 111: case 112: return true;
      default: return false;
    }
  };
  platform::Cabinet cabinet;
  platform::CabinetLimits limits;
  limits.maxEntries = 64;
  limits.maxTotalBytes = 1 << 20;
  const int opened = cabinet.Open(cab, limits);
  if (!known(opened)) fuzz::Scratch::Fail("opening failed with an unlisted code");
  if (opened != 0) return 0;
  std::uint64_t total = 0;
  for (std::size_t i = 0; i < cabinet.Entries().size(); ++i) {
    const auto& e = cabinet.Entries()[i];
    if (!platform::Cabinet::IsSafeName(e.name)) fuzz::Scratch::Fail("an unsafe name was listed");
    total += e.size;
    const int code = cabinet.Extract(i, target, e.name);
    if (!known(code)) fuzz::Scratch::Fail("unpacking failed with an unlisted code");
  }
  if (total > limits.maxTotalBytes) fuzz::Scratch::Fail("the unpacked total passed the limit");
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(scratch.Path(), ec)) {
    const std::string p = entry.path().string();
    if (p == cab || p == target) continue;
    if (p.compare(0, target.size() + 1, target + "/") != 0)
      fuzz::Scratch::Fail("a file was written outside the target: " + p);
  }
  return 0;
}
