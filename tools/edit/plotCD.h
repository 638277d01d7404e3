#pragma once
// The editing tool's candela plot beside the candela grid: a polar grid whose outer ring stands for
// the largest candela value, the vertical plane through the selected column (blue) and the
// horizontal cone through the selected row (red). It reads record 1's photometric type and angle
// counts and the window's working lists (tools/edit/DataOps.h: for type B the vertical list runs
// from the largest angle down), so that unsaved edits show at once; type C and type B files have
// layouts of their own, other types are not drawn. Built on reportkit's candela plot family.
#include <string>

#include "platform/Surface.h"
#include "reportkit/CandelaPlot.h"

namespace plotCD {

// The pen width of the plane's curve; the window sets it to 1 before every call.
extern int ginPlotLineWidth;

// The routine's arguments 1 and 3 to 40 (reportkit's plot family holds their form).
using PlotArgs = CandelaPlot::PlotArgs;

// Clears the surface and draws the plot of record 1 (types C and B). message is emptied and
// receives the description of a failure that stops the drawing (a maximum of 0: the grid and its
// "0" labels stay); no message box is shown.
void gsbPlotCandela(platform::Surface& surface, const PlotArgs& args, std::string& message);

}  // namespace plotCD
