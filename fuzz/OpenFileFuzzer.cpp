// The opening tool's per-file open of each input as a file in the scratch folder: line-end
// repair, size check, the reader by extension and the Repair Console loop with scripted choices
// (the input's last byte picks the console's first choice and where the repair answers start;
// no manual-repair window, no save dialog). Faults beyond crashes, hangs, leaks and escaping
// exceptions: a repaired copy that is not a plain file beside the input, an opened record that
// does not name the file it came from, or whose web disagrees with its counts.
#include <cstdint>
#include <string>

#include "fuzz/OpenFuzz.h"

namespace {
int gChoice = modOpen::ChooseCancel;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Initialize();
  modOpen::gConsoleHandler = [](int, const std::string&) {
    const int choice = gChoice;
    gChoice = modOpen::ChooseOK;  // a second console after a repair takes what is there
    return choice;
  };
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int start = fuzz::StartFrom(data, size);
  fuzz::ScriptRepairs(start);
  static const int kChoices[] = {modOpen::ChooseAutomatic, modOpen::ChooseAutomatic, modOpen::ChooseCancel,
                                 modOpen::ChooseOK, modOpen::ChooseManual};
  gChoice = kChoices[start % 5];
  modOpen::gbIgnoreWarnings = (start & 0x40) != 0;
  modOpen::gbUnsavedRepair = false;

  const fuzz::Scratch& scratch = fuzz::Scratch::Get();
  scratch.Clean();
  const std::string given = scratch.Write("lamp.ies", data, size);
  std::string path = given;
  PhotometricRecord r;
  const int opened = modOpen::gfnOpenFile(r, path);
  scratch.ExpectBeside(given, path);
  if (opened != 0 && opened != 1) fuzz::Scratch::Fail("the open returned " + std::to_string(opened));
  fuzz::ExpectFindingsWellFormed();
  if (opened == 1) {
    if (r.Filename != path) fuzz::Scratch::Fail("the opened record names " + r.Filename + ", not " + path);
    fuzz::ExpectWebShape(r);
  }
  return 0;
}
