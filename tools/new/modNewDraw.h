#pragma once
// The wizard's two drawings: the luminous-opening pictogram of page 1 and the candela plot beside
// page 5's grid. Both draw only on the surface passed in, so that a recording surface shows what
// they draw. The plot is a member of reportkit's candela plot family (reportkit/CandelaPlot.h).
#include <string>

#include "platform/Surface.h"
#include "reportkit/CandelaPlot.h"

namespace modNew {

// Clears the surface, puts it on the 4-unit square with the origin in the middle (y downward),
// draws the three black axes with their letters L, W and H and, for a shape index 0..14, that
// shape's fixed red pictogram (thick outlines, hidden edges thin and dotted). The typed
// dimensions play no part.
void gsbDrawLuminaireGeo(platform::Surface& surface, int shape);

// The pen width of every plotted curve.
extern int ginPlotLineWidth;

// The plot of the candela page's copy of the new file (element 1 of VeldraMain::LoadedRecords),
// as the values stand: type C polar with every chosen plane (and its opposite half) and cone in
// its own colour; type B polar on the same 1000 square (TypeBPlotFlag -1), sweeping at the angles
// 0, or cartesian (any other value), sweeping at planeAngle and coneAngle; type A is not drawn.
// message is emptied and receives the description of a failure that stops the drawing; what was
// drawn before it stays.
void gsbPlotCandela(platform::Surface& surface, const CandelaPlot::PlotArgs& args, float planeAngle, float coneAngle,
                    std::string& message);

}  // namespace modNew
