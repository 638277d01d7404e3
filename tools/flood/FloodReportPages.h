#pragma once
// The floodlight report's printed sections on ReportPages::PagePrinter(), each starting a page
// with the title block "IES FLOOD REPORT" and ending its last page with the footer: the summary
// (characteristics page with banner and luminaire picture, then the axial candela table), the
// candela and lumen tabulations in blocks of ten horizontal angles, the axial candela display and
// the isocandela chart.
namespace platform {
class ImageControl;
class PictureBox;
}  // namespace platform

namespace FloodReportMod {

// Body font, y at the top margin, the column width and the title block.
void gsbStartPage(int columnWidth);
void gsbPrintSummaryPage(const platform::ImageControl& banner, const platform::ImageControl& picture);
void gsbPrintCandelaPages();
void gsbPrintLumenPage();
// picPhotoMore and picIsoCD are the report window's charts (the targets the drawers map from).
void gsbPrintAxialPage(platform::PictureBox& picPhotoMore);
void gsbPrintIsocandelaPage(platform::PictureBox& picIsoCD);

}  // namespace FloodReportMod
