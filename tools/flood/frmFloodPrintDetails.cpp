/*
 * Sets up the print dialog by handing its base class a table with one row per report section: the
 * box, its caption, the setting that ticks it and the call that prints it. The class itself keeps
 * just the window's pictures and charts, which those calls need.
 */
#include "tools/flood/frmFloodPrintDetails.h"

#include <QCheckBox>
#include <QGroupBox>

#include "tools/flood/FloodReportPages.h"
#include "tools/flood/FloodReportSettings.h"

using namespace FloodReportMod;

frmFloodPrintDetails::frmFloodPrintDetails(const platform::ImageControl* banner, const platform::ImageControl* picture,
                                           platform::PictureBox* axial, platform::PictureBox* isocandela,
                                           QWidget* parent)
    // The form's, frames' and progress bar's heights and top (twips); copies 0 to 10.
    : frmPrintDetails({3165, 3015, 1815, 2580, 0, 10}, parent),
      banner_(banner), picture_(picture), axial_(axial), isocandela_(isocandela) {
  setObjectName(QStringLiteral("frmFloodPrintDetails"));
  // The calls reach the pictures and charts through this dialog's pointers at the time a section
  // prints, so those controls must outlive the dialog, which does not own them.
  AddSections("fraPTB",
              {
                  {&chkSummary, "chkSummary", "Summary", 2655, 195, "InclSummary",
                   [this] { gsbPrintSummaryPage(*banner_, *picture_); }, 20},
                  {&chkCandelaArray, "chkCandelaArray", "Candela Array", 2655, 195, "InclCandela",
                   [] { gsbPrintCandelaPages(); }, 40},
                  {&chkLumenArray, "chkLumenArray", "Lumen Array", 2655, 195, "InclLumArray", [] { gsbPrintLumenPage(); }, 60},
                  {&chkAxialDisplay, "chkAxialDisplay", "Axial Display", 2655, 195, "InclPolar",
                   [this] { gsbPrintAxialPage(*axial_); }, 80},
                  {&chkIsocandelaPlot, "chkIsocandelaPlot", "Isocandela Plot", 2655, 195, "InclIsoCd",
                   [this] { gsbPrintIsocandelaPage(*isocandela_); }, 100},
              },
              FloodReportSettings);
}
