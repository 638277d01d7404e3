#pragma once
// The comparison tool's 2-D candela plot, one call per compared file and curve kind: the polar
// grid (with its ring values when asked) and then the type C planes and cones of
// CompareRecords(CurrentFileIndex), on the 2-D tab's picture box or on the printer's device
// context. The call never clears its surface, so that the callers overlay up to three files, each
// in its own colour. Built on reportkit's candela plot family with the comparison's own rules:
// ring values "##" of the candela they stand for, plane numbers f and cone numbers f + 3 (f the
// file's number), the grid alone for records that are not type C, solid pens on paper.
//
// What the arguments hold (Compare::PlotCandelaArgs):
// - TargetKind 0: Target is the picture box's platform::Surface; the call sets its scale (0, 1000,
//   1001, -1000), a solid grey one-pixel line for the grid and PlotLineWidth for the curves, and
//   the box keeps those settings.
// - TargetKind 1: Target is the platform::Printer with a page under way, ScaleObject the picture
//   box (platform::PictureBox) whose scale, the polar scale a screen plot leaves, is the plot's
//   window; the plot goes through the printer's device context onto the page rectangle Left, Top,
//   Width, Height (twips) with texts of ReportPages::gGraphFontSize points and a frame around it;
//   the picture box's DrawStyle takes PrinterLineStyle, the curves stay solid, and the
//   device context is given back as it was found. Any other kind draws nothing.
// A failure (a scale of 0, a record without arrays) ends the call silently with what was drawn so
// far left standing; Message is always left empty.
#include "tools/compare/Compare.h"

namespace plotCD {

void gsbPlotCandela(Compare::PlotCandelaArgs& args);

}  // namespace plotCD
