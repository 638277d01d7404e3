/*
 * Fills the report window's rich-text boxes from the results of the last calculation. Each writer
 * resets its box with tab stops worked out from a width, appends numbered spans whose tabs move
 * from stop to stop, and finally styles span 1, the heading. As the stops are computed at the time
 * of writing, a box has to have its final width before its writer is called. The writers read the
 * same globals and text helpers as the printed pages.
 */
#include "tools/interior/IndoorReportTexts.h"

#include "exchange/ToolFrame.h"
#include "reportkit/RTBModule.h"
#include "reportkit/ReportSupport.h"
#include "runtime/Convert.h"
#include "tools/interior/IndoorReportMod.h"

namespace IndoorReportMod {
namespace {

const std::string kCrLf = "\r\n";

// A pixel counts as 15 twips, which is 1440 twips per inch at 96 pixels per inch.
double widthOf(const platform::RichTextBox& box) { return box.width() * 15.0; }

// Appends the pieces of one line, each with its tabs in front, as unstyled spans from `span` on.
void line(platform::RichTextBox& box, int& span, const std::vector<std::pair<std::string, int>>& pieces) {
  // The counter is the caller's own and is raised before use, so spans are numbered from 1 without
  // gaps over several calls, and the heading is always span 1.
  for (const auto& [text, tabs] : pieces) RTBModule::gsbAppendSpan(box, ++span, text, tabs);
}

}  // namespace

void gsbWriteDescription(platform::RichTextBox& box, const PhotometricRecord& r) {
  // A copy is split, since gsbSplitPath works on the string it is given and the record is
  // read-only here.
  std::string name = r.Filename, folder, extension;
  ReportSupport::gsbSplitPath(name, folder, extension);
  RTBModule::gsbWriteDescription(box, RTBModule::gfnTabStops(widthOf(box), {0.25}), name + extension,
                                 DescriptionLines, ConvertedFromTypeB == -1);
}

void gsbWriteCharacteristics(platform::RichTextBox& box) {
  RTBModule::gsbResetText(box, RTBModule::gfnTabStops(widthOf(box), {0.6}));
  int span = 0;
  RTBModule::gsbAppendSpan(box, ++span, "Characteristics" + kCrLf, 0);
  for (const TextRow& row : gfnCharacteristicRows(false)) line(box, span, {{row.Label, 0}, {row.Value + kCrLf, 1}});
  // Styling comes last and addresses the heading by its number; a span inserted before the heading
  // would take the style instead.
  RTBModule::gsbStyleSpan(box, 1, -1, 0, -1, 0);
}

void gsbWriteLuminanceData(platform::RichTextBox& box) {
  RTBModule::gsbResetText(box, RTBModule::gfnTabStops(widthOf(box), {0.25, 0.5, 0.75}));
  int span = 0;
  RTBModule::gsbAppendSpan(box, ++span, "Luminance Data (cd/sq.m)" + kCrLf, 0);
  line(box, span, {{"Angle In", 0}, {"Average", 1}, {"Average", 1}, {"Average" + kCrLf, 1}});
  line(box, span, {{"Degrees", 0}, {"0-Deg", 1}, {"45-Deg", 1}, {"90-Deg" + kCrLf + kCrLf, 1}});
  static const char* const labels[5] = {"45", "55", "65", "75", "85"};
  for (int angle = 1; angle <= 5; ++angle) {
    line(box, span, {{labels[angle - 1], 0}});
    for (int plane = 1; plane <= 3; ++plane) line(box, span, {{gfnLuminanceText(LuminanceTable(plane, angle)), 1}});
    line(box, span, {{kCrLf, 0}});
  }
  RTBModule::gsbStyleSpan(box, 1, -1, 0, -1, 0);
}

void gsbWriteCUTable(platform::RichTextBox& box) {
  std::vector<double> fractions;
  // The widest row uses 24 tabs: the ceiling headings take 3 + 5 + 5 + 4 + 4 + 3, and the wall
  // entries end on the same stop. Spacing the stops at 1/26 of the width leaves two parts for the
  // last column's text.
  for (int k = 1; k <= 24; ++k) fractions.push_back(k / 26.0);
  RTBModule::gsbResetText(box, RTBModule::gfnTabStops(widthOf(box), fractions));
  int span = 0;
  RTBModule::gsbAppendSpan(box, ++span, "Coefficients Of Utilization - Zonal Cavity Method" + kCrLf, 0);
  line(box, span, {{"Effective Floor Cavity Reflectance 0.20" + kCrLf + kCrLf, 0}});
  line(box, span, {{"RC", 0}, {"80", 3}, {"70", 5}, {"50", 5}, {"30", 4}, {"10", 4}, {"0" + kCrLf, 3}});
  line(box, span, {{"RW", 0}});
  // The first row stands for the layout of the whole table, as its wall reflectances head the
  // columns of all the rows.
  const CURow& first = CUTable(1);
  for (int c = 1; c <= first.Ceilings.Count(); ++c)
    for (int w = 1; w <= first.Ceilings(c).Walls.Count(); ++w)
      line(box, span, {{rt::CStr(ToolFrame::gfnRound(first.Ceilings(c).Walls(w).Reflectance * 100.0f, 0)), w == 1 ? 2 : 1}});
  line(box, span, {{kCrLf + kCrLf, 0}});
  for (int row = 1; row <= CUTable.Count(); ++row) {
    const CURow& cuRow = CUTable(row);
    line(box, span, {{rt::CStr(cuRow.RoomCavityRatio), 0}});
    for (int c = 1; c <= cuRow.Ceilings.Count(); ++c)
      for (int w = 1; w <= cuRow.Ceilings(c).Walls.Count(); ++w)
        line(box, span, {{gfnCUText(cuRow.Ceilings(c).Walls(w).Floors(1).CU), w == 1 ? 2 : 1}});
    line(box, span, {{kCrLf, 0}});
  }
  RTBModule::gsbStyleSpan(box, 1, -1, 0, -1, 0);
}

void gsbWriteZonalLumens(platform::RichTextBox& box, double charsWidthTwips) {
  RTBModule::gsbResetText(box, RTBModule::gfnTabStops(charsWidthTwips, {0.25, 0.5, 0.75}));
  int span = 0;
  RTBModule::gsbAppendSpan(box, ++span, "Zonal Lumen Summary" + kCrLf + kCrLf, 0);
  line(box, span, {{"Zone", 0}, {"Lumens", 1}, {"%Lamp", 1}, {"%Fixt" + kCrLf + kCrLf, 1}});
  const std::vector<ZoneLine> lines = gfnZoneLines();
  // The last row is found by comparing addresses, so z has to remain a reference. It gets a second
  // line end, which separates the efficiency line from the table.
  for (const ZoneLine& z : lines)
    line(box, span, {{z.Label, 0}, {z.Lumens, 1}, {z.PctLamp, 1}, {z.PctFixt + kCrLf + (&z == &lines.back() ? kCrLf : ""), 1}});
  line(box, span, {{"Total Luminaire Efficiency = " + lines.back().PctLamp + "%", 0}});
  RTBModule::gsbStyleSpan(box, 1, -1, 0, -1, 0);
}

void gsbWriteTenDegreeZones(platform::RichTextBox& box, double charsWidthTwips) {
  // Only one stop is needed, as a row holds just a zone and its lumens.
  RTBModule::gsbResetText(box, RTBModule::gfnTabStops(charsWidthTwips, {1.0 / 3}));
  int span = 0;
  RTBModule::gsbAppendSpan(box, ++span, "Zonal Lumen Summary" + kCrLf + kCrLf, 0);
  line(box, span, {{"Zone", 0}, {"Lumens" + kCrLf + kCrLf, 1}});
  for (int k = 1; k <= 18; ++k)
    line(box, span,
         {{gfnTenDegreeLabel(k), 0},
          {gfnTenDegreeZoneText(k) + kCrLf, 1}});
  RTBModule::gsbStyleSpan(box, 1, -1, 0, -1, 0);
}

}  // namespace IndoorReportMod
