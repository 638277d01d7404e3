// The wizard's candela paste: any clipboard text into a table of two planes and three cones, read
// with a point and with a comma. Faults beyond crashes: a refused paste that changes a cell, an
// accepted one whose copy is not taken back.
#include <cstdint>
#include <string>

#include "fuzz/FuzzScratch.h"
#include "tools/new/modNew.h"

namespace {

PhotometricRecord angles() {
  PhotometricRecord r;
  r.PhotometricType = 1;
  r.NumHorAngles = 2, r.NumVertAngles = 3;
  r.HorAngles.ReDim(2), r.VertAngles.ReDim(3);
  r.HorAngles(2) = 90, r.VertAngles(2) = 45, r.VertAngles(3) = 90;
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const char point : {'.', ','}) {
    const PhotometricRecord record = angles();
    PhotometricRecord mirror;
    modNew::CandelaPage page;
    page.gsbStart(record, mirror);
    page.gfnWriteCell(1, 1, "7", point, mirror);
    const std::string before = page.gfnCopyText(point);
    const std::string message = page.gfnPaste(text, point, mirror);
    if (!message.empty()) {
      if (page.gfnCopyText(point) != before) fuzz::Scratch::Fail("a refused paste changed the table");
      continue;
    }
    const std::string copied = page.gfnCopyText(point);
    modNew::CandelaPage again;
    PhotometricRecord mirror2;
    again.gsbStart(record, mirror2);
    if (!again.gfnPaste(copied, point, mirror2).empty()) fuzz::Scratch::Fail("a copy does not paste back");
  }
  return 0;
}
