#pragma once
// The interior tool's printed report, one routine per section, on reportkit's page routines
// (ReportPages) and the current printer in twips. Every section starts on a fresh page with the
// title block ("IES RAZIDA VUZIVA" and the file name) and ends its last page with the shared
// footer, which starts the next page. Errors are not caught here: they end the print run in the
// print dialog.
namespace platform {
class ImageControl;
}  // namespace platform

namespace IndoorReportMod {

// Body font 10, y at the top margin, the page's column width, the title block.
void gsbStartPage(int columnWidth);
// The summary: banner (when InclBanner), description lines, characteristics with the luminaire
// picture, luminance table; a page break before the characteristics, the luminance table or a
// description line that would run into the footer.
void gsbPrintSummaryPage(const platform::ImageControl& banner, const platform::ImageControl& picture);
// The candela tabulation in blocks of 10 horizontal angles, continued on "(Cont.)" pages.
void gsbPrintCandelaPages();
// The zonal lumen summary and the ten-degree zones.
void gsbPrintZonalPage();
// The coefficients of utilisation.
void gsbPrintCUTablePage();
// The polar graph: one page with every selected curve, or one page per selection (SeparatePlots).
void gsbPrintPolarPages();

}  // namespace IndoorReportMod
