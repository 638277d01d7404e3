#pragma once
// The editing tool's candela plot beside the candela grid: a polar grid whose outer ring stands for
// the largest candela value, the vertical plane through the selected column (blue) and the
// horizontal cone through the selected row (red). It reads record 1's photometric type and angle
// counts and the window's working lists (tools/edit/DataOps.h: for type B the vertical list runs
// from the largest angle down), so that unsaved edits show at once; type C and type B files have
// layouts of their own, other types are not drawn. Built on reportkit's candela plot family.
#include <string>

#include "platform/Surface.h"

namespace plotCD {

// The pen width of the plane's curve; the window sets it to 1 before every call.
extern int ginPlotLineWidth;

// The routine's arguments 1 and 3 to 40 in their order (the surface, argument 2, and the message,
// argument 41, are passed on their own). Flags: -1 on, 0 off; colours &HBBGGRR. Arguments without
// a visible effect are kept for their callers.
struct PlotArgs {
  long DeviceContext = 0;                   // 1, not used
  int RingLabels = -1;                      // 3: each ring labelled with its candela value
  int CurveNumber = 0;                      // 4: the type C cone's curve number "1"
  int Suppress = 0;                         // 5: any value but 0 draws nothing at all
  long Reserved6 = 0, Reserved7 = 0, Reserved8 = 0, Reserved9 = 0;
  double MaxCandela = 0;                    // 10: the outer ring's value, the scale of every curve
  float MaxHorAngle = 0;                    // 11
  float MaxVertAngle = 0;                   // 12: the maximum cone's angle
  long Reserved13 = 0;
  int MaxPlaneFlag = 0;                     // 14
  int Plane1Flag = -1, Plane2Flag = 0, Plane3Flag = 0;  // 15-17
  long MaxPlaneColour = 0;                  // 18
  float Plane1Angle = 0;                    // 19: the drawn vertical plane (types C and B)
  long Plane1Colour = 0;                    // 20
  float Plane2Angle = 0;                    // 21
  long Plane2Colour = 0;                    // 22
  float Plane3Angle = 0;                    // 23
  long Plane3Colour = 0;                    // 24
  int MaxConeFlag = 0;                      // 25: type C cone choices, in order 25, 26, 27, 28
  int Cone1Flag = -1, Cone2Flag = 0, Cone3Flag = 0;  // 26-28
  long MaxConeColour = 0;                   // 29
  float Cone1Angle = 0;                     // 30: also the vertical angle of the type B cone
  long Cone1Colour = 0;                     // 31
  float Cone2Angle = 0;                     // 32
  long Cone2Colour = 0;                     // 33
  float Cone3Angle = 0;                     // 34
  long Cone3Colour = 0;                     // 35
  int TypeBConeFlag = 0, TypeBPlaneFlag = 0;  // 36, 37
  int TypeBPlotFlag = 0;                    // 38: type B is drawn only for -1
  long TypeBConeColour = 0;                 // 39
  long TypeBPlaneColour = 0;                // 40
};

// Clears the surface and draws the plot of record 1 (types C and B). message is emptied and
// receives the description of a failure that stops the drawing (a maximum of 0: the grid and its
// "0" labels stay); no message box is shown.
void gsbPlotCandela(platform::Surface& surface, const PlotArgs& args, std::string& message);

}  // namespace plotCD
