// Feeds each input to the photometric library tool's EULUMDAT reader build as the file of
// element 1: any crash, hang, leak or escaping exception is a fault, and so is a record read
// without a message whose counts, angle arrays and candela grid disagree (the preview draws from
// them).
#include <cstdint>
#include <string>

#include "fuzz/FuzzScratch.h"
#include "readers/VeldraMain.h"
#include "tools/library/Catalyx.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Initialize();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Scratch& scratch = fuzz::Scratch::Get();
  scratch.Clean();
  VeldraMain::ScratchRecords.ReDim(1);
  PhotometricRecord& r = VeldraMain::ScratchRecords(1);
  r.Filename = scratch.Write("lamp.ldt", data, size);
  std::string message;
  Catalyx::gsbReadEulumdatFile(r.Filename, message);
  if (message.empty()) fuzz::ExpectConsistentGrid(r);
  return 0;
}
