// A stand-in for the built-in sample file: a type B record in feet with a format line, 19
// vertical and 19 horizontal angles from -90 to 90, candela values from the angles and no tilt,
// enough for the window to start without a host.
#include "tools/edit/dummyPlug.h"

#include <cmath>

#include "readers/VeldraMain.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"

namespace dummyPlug {

void gsbLoadDummy() {
  try {
    VeldraMain::ScratchRecords.ReDim(1);
    PhotometricRecord& r = VeldraMain::ScratchRecords(1);
    r.Filename = "Sample.ies";
    r.Keywords.ReDim(5);
    r.Keywords(1) = "IESNA:LM-63-2002";
    r.Keywords(2) = "[TEST] Sample";
    r.Keywords(3) = "[TESTLAB] Sample laboratory";
    r.Keywords(4) = "[MANUFAC] Sample maker";
    r.Keywords(5) = "[ISSUEDATE] 01-01-2000";
    r.NumLamps = 1;
    r.LumensPerLamp = 1000;
    r.Multiplier = 1;
    r.PhotometricType = 2;
    r.UnitsType = 1;
    r.BallastFactor = 1;
    r.InputWatts = 100;
    r.Width = 1, r.Length = 1, r.Height = 0;
    r.NumVertAngles = 19;
    r.NumHorAngles = 19;
    r.VertAngles.ReDim(19);
    r.HorAngles.ReDim(19);
    r.Candela.ReDim(19, 19);
    for (int i = 1; i <= 19; ++i) r.VertAngles(i) = r.HorAngles(i) = float(-90 + 10 * (i - 1));
    for (int h = 1; h <= 19; ++h)
      for (int v = 1; v <= 19; ++v)
        r.Candela(h, v) = std::round(1000 * std::cos(r.VertAngles(v) * 0.01745329) * std::cos(r.HorAngles(h) * 0.01745329));
  } catch (const rt::RuntimeError&) {
    rt::MsgBox("Boom in gsbLoadDummy");
  }
}

}  // namespace dummyPlug
