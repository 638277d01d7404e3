#pragma once
// The editing tool's candela plot beside the candela grid: record 1's counts and type, the working
// lists of the window, one highlighted vertical plane and one horizontal cone.
#include "platform/Surface.h"

namespace plotCD {

struct PlotArgs {
  bool RingLabels = true;     // value labels on the rings
  double MaxCandela = 0;      // the scale
  float MaxVertAngle = 0;
  float PlaneAngle = 0;       // the highlighted vertical plane (horizontal angle)
  long PlaneColour = 0;
  float ConeAngle = 0;        // the highlighted horizontal cone (vertical angle)
  long ConeColour = 0;
  bool TypeBLayout = false;   // the type B layout with its two extra curves
  long TypeBConeColour = 0;
  long TypeBPlaneColour = 0;
  int LineWidth = 1;
};

// Draws the plot into surface (the picture box picCda).
void gsbPlotCandela(platform::Surface& surface, const PlotArgs& args);

}  // namespace plotCD
