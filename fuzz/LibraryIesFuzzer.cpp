// Feeds each input to the photometric library tool's IES reader build twice: as a plain file and
// scrambled into a *.PPF file. Any crash, hang, leak or escaping exception is a fault, and so is a
// scrambled file that reads to another record or message than the plain one (path and date aside).
#include <stdlib.h>

#include <cstdint>
#include <string>

#include "fuzz/FuzzScratch.h"
#include "readers/VeldraMain.h"
#include "tools/library/Catalyx.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Initialize();
  // temp.tmp goes to the data folder of a home inside the scratch folder.
  ::setenv("VELDRA_HOME", fuzz::Scratch::Get().Path().c_str(), 1);
  return 0;
}

namespace {
std::string readLibrary(const std::string& path, PhotometricRecord& record) {
  VeldraMain::ScratchRecords.ReDim(1);
  VeldraMain::ScratchRecords(1).Filename = path;
  std::string message;
  Catalyx::gsbReadIESFile(VeldraMain::ScratchRecords(1).Filename, message);
  record = VeldraMain::ScratchRecords(1);
  return message;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::Scratch& scratch = fuzz::Scratch::Get();
  scratch.Clean();
  const std::string plain(reinterpret_cast<const char*>(data), size);
  const std::string scrambled = Catalyx::gfnEncodePPF(plain);
  PhotometricRecord fromPlain, fromScrambled;
  const std::string plainMessage =
      readLibrary(scratch.Write("lamp.ies", data, size), fromPlain);
  const std::string scrambledMessage = readLibrary(
      scratch.Write("lamp.ppf", reinterpret_cast<const std::uint8_t*>(scrambled.data()), scrambled.size()),
      fromScrambled);
  fromScrambled.Filename = fromPlain.Filename;
  fromScrambled.FileDateTime = fromPlain.FileDateTime;
  if (plainMessage != scrambledMessage || !(fromPlain == fromScrambled))
    fuzz::Scratch::Fail("the scrambled file reads otherwise than the plain one");
  return 0;
}
