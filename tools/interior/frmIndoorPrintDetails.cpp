/*
 * Describes the interior report's five printable sections to the shared print dialog. Each entry
 * ties a check box to the setting that ticks it and to the routine that prints it, and the base
 * class does the rest.
 */
#include "tools/interior/frmIndoorPrintDetails.h"

#include <QCheckBox>
#include <QGroupBox>

#include "tools/interior/IndoorReportPages.h"
#include "tools/interior/IndoorReportSettings.h"

using namespace IndoorReportMod;

frmIndoorPrintDetails::frmIndoorPrintDetails(const platform::ImageControl* banner,
                                             const platform::ImageControl* picture, QWidget* parent)
    // The form's, frames' and progress bar's heights and top (twips); copies 0 to 10.
    : frmPrintDetails({3210, 3075, 1875, 2640, 0, 10}, parent), banner_(banner), picture_(picture) {
  setObjectName(QStringLiteral("frmIndoorPrintDetails"));
  // The entries stand in printing order, and their last numbers rise in steps of 20 to 100. The
  // summary's action reads the two image pointers when it runs, not now; the dialog does not own
  // the images, so they must outlive it.
  AddSections("fraPTB",
              {
                  {&chkSummary, "chkSummary", "Summary", 2655, 195, "InclSummary",
                   [this] { gsbPrintSummaryPage(*banner_, *picture_); }, 20},
                  {&chkCandelaArray, "chkCandelaArray", "Candela Array", 2655, 195, "InclCandela",
                   [] { gsbPrintCandelaPages(); }, 40},
                  {&chkZonalLumens, "chkZonalLumens", "Zonal Lumens", 2655, 195, "InclZonal", [] { gsbPrintZonalPage(); }, 60},
                  {&chkCUTable, "chkCUTable", "CU Table", 2655, 195, "InclCUTable", [] { gsbPrintCUTablePage(); }, 80},
                  {&chkPolarCurves, "chkPolarCurves", "Polar Curves", 2655, 195, "InclPolar", [] { gsbPrintPolarPages(); }, 100},
              },
              IndoorReportSettings);
}
