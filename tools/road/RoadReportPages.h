#pragma once
// The printed roadway report's own pages, on reportkit's page routines (ReportPages) and the
// printer they print on: the summary page, the candela tabulation and the CU graph with the flux
// distribution. Each starts on the current page at the top margin and ends its last page with
// the page footer. Errors are not trapped: they end the print run.
#include <string>
#include <vector>

namespace platform {
class ImageControl;
}

namespace RoadReportMod {

// The summary page: the banner (when InclBanner is set), the title block, the file's keyword
// lines, the characteristics with the luminaire picture beside them, and the LCS block when the
// file has LCS zone lumens. Either picture may be null (nothing is printed for it).
void gsbPrintSummaryPage(const platform::ImageControl* banner, const platform::ImageControl* picture);
// Every candela value of the working record in blocks of up to ten horizontal angles, over as
// many pages as they need.
void gsbPrintCandelaPages();
// The CU graph and, below it, the flux distribution table.
void gsbPrintCUPage();

// The printed wording of the summary page's characteristics, label and value, in order (the
// cutoff row's value carries its own line ends).
struct CharacteristicRow {
  std::string Label, Value;
};
std::vector<CharacteristicRow> gfnPrintedCharacteristics();

}  // namespace RoadReportMod
