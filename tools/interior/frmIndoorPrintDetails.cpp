#include "tools/interior/frmIndoorPrintDetails.h"

#include <QCheckBox>
#include <QGroupBox>

#include "tools/interior/IndoorReportPages.h"
#include "tools/interior/IndoorReportSettings.h"

using namespace IndoorReportMod;

namespace {

frmPrintDetails::Layout interiorLayout() {
  frmPrintDetails::Layout l;
  l.FormHeight = 3210;
  l.CopiesHeight = 3075;
  l.IncludeHeight = 1875;
  l.ProgressTop = 2640;
  l.MinCopies = 0;
  l.MaxCopies = 10;
  return l;
}

}  // namespace

frmIndoorPrintDetails::frmIndoorPrintDetails(const platform::ImageControl* banner,
                                             const platform::ImageControl* picture, QWidget* parent)
    : frmPrintDetails(interiorLayout(), parent), banner_(banner), picture_(picture) {
  setObjectName(QStringLiteral("frmIndoorPrintDetails"));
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
