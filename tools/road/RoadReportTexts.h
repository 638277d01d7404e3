#pragma once
// The roadway report's text panels, built through RTBModule's numbered spans: the description and
// characteristics boxes of the Summary tab and the LCS zone table (the candela table is reportkit's
// CandelaTables).
#include <string>
#include <vector>

#include "platform/RichText.h"
#include "readers/PhotometricRecord.h"

namespace RoadReportMod {

// "12345 (15H, 67.5V)": the maximum text of a candela value at horizontal h and vertical v.
std::string gfnMaxText(double candela, float h, float v);
// The description box: file name, keyword lines, and the Type B note.
void gsbWriteDescription(platform::RichTextBox& box, const PhotometricRecord& r);
// The characteristics box from the calculation's results.
void gsbWriteCharacteristics(platform::RichTextBox& box, const PhotometricRecord& r);
// The LCS zone table with the rating (or the note that it could not be calculated).
void gsbWriteLCSTable(platform::RichTextBox& box);
// The flux distribution table of the CU Graph tab: lumens and their percentage of the lamp lumens
// (of the luminaire lumens for absolute photometry), with 1 decimal.
void gsbWriteFluxTable(platform::RichTextBox& box, const PhotometricRecord& r);
// The flux distribution's seven rows (the printed CU page's too): downward street, house and
// total, upward the same, and the total flux ("Total Flux", no side): each side as its single
// rounds to 1 decimal, each total the sum of the rows it totals, as printed.
struct FluxRow {
  std::string Head, Side;
  double Lumens = 0;
  std::string Percent;  // with 1 decimal; "N.A." without its divisor
  bool GapAfter = false;  // an empty line follows on the printed page
  std::string LumensText;  // with 1 decimal
};
std::vector<FluxRow> gfnFluxRows(const PhotometricRecord& r);

}  // namespace RoadReportMod
