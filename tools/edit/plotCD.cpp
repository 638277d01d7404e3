// The candela plot's entry. Its grid, scales and curves are drawn by the plot module of the
// editing tool; until that is written the picture box is only cleared, so the window, the grid
// and every caller work against the final call.
#include "tools/edit/plotCD.h"

namespace plotCD {

void gsbPlotCandela(platform::Surface& surface, const PlotArgs&) { surface.Cls(); }

}  // namespace plotCD
