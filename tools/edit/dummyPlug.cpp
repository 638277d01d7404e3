// The built-in sample file: a type B record in feet with a 1995 format line, 19 vertical and 19
// horizontal angles from -90 to 90 and candela values falling off with the angles, no tilt.
#include "tools/edit/dummyPlug.h"

#include <cstdlib>

#include "readers/VeldraMain.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"

namespace dummyPlug {

void gsbLoadDummy() {
  try {
    VeldraMain::ScratchRecords.ReDim(1);
    PhotometricRecord& r = VeldraMain::ScratchRecords(1);
    r.Filename = "/usr/share/veldra/samples/luminaires/roadway/Sample.ies";
    static const char* const lines[10] = {
        "IESNA:LM63-1995",  // the edition written without the hyphen after LM
        "[TEST] S-1234",
        "[MANUFAC] Sample Lighting Works",
        "[LUMINAIRE] Sample cobra head, flat glass",
        "[MORE] with a second line of description",
        "[MORE] and a third",
        "[LUMCAT] SCH-150-FG",
        "[OTHER] built-in sample for trying the editor",
        "[_SAMPLEKEY] first user keyword",
        "[_SAMPLENOTE] second user keyword"};
    r.Keywords.ReDim(10);
    for (int i = 1; i <= 10; ++i) r.Keywords(i) = lines[i - 1];
    r.TiltInclude = 0;
    r.NumLamps = 1;
    r.LumensPerLamp = 14000;
    r.Multiplier = 1.2f;
    r.PhotometricType = 2;
    r.UnitsType = 1;
    r.Width = 2, r.Length = 4, r.Height = 0.5f;
    r.BallastFactor = 0.96f;
    r.InputWatts = 100;
    r.NumVertAngles = 19;
    r.NumHorAngles = 19;
    r.VertAngles.ReDim(19);
    r.HorAngles.ReDim(19);
    r.Candela.ReDim(19, 19);
    for (int i = 1; i <= 19; ++i) r.VertAngles(i) = r.HorAngles(i) = float(-90 + 10 * (i - 1));
    for (int h = 1; h <= 19; ++h)
      for (int v = 1; v <= 19; ++v)
        r.Candela(h, v) = 3400 - 10 * (std::abs(-90 + 10 * (h - 1)) + std::abs(-90 + 10 * (v - 1)));
    r.Saved = 0;
  } catch (const rt::RuntimeError&) {
    rt::MsgBox("Boom in gsbLoadDummy");
  }
}

}  // namespace dummyPlug
