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
  fraInclude->setObjectName(QStringLiteral("fraPTB"));
  chkSummary = AddSection("chkSummary", "Summary", 300, 2655, 195);
  chkCandelaArray = AddSection("chkCandelaArray", "Candela Array", 600, 2655, 195);
  chkZonalLumens = AddSection("chkZonalLumens", "Zonal Lumens", 900, 2655, 195);
  chkCUTable = AddSection("chkCUTable", "CU Table", 1200, 2655, 195);
  chkPolarCurves = AddSection("chkPolarCurves", "Polar Curves", 1500, 2655, 195);
  FinishLayout();
  Form_Load();
}

void frmIndoorPrintDetails::Form_Load() {
  const auto& s = IndoorReportSettings;
  chkSummary->setChecked(s.Bool("InclSummary"));
  chkCandelaArray->setChecked(s.Bool("InclCandela"));
  chkZonalLumens->setChecked(s.Bool("InclZonal"));
  chkCUTable->setChecked(s.Bool("InclCUTable"));
  chkPolarCurves->setChecked(s.Bool("InclPolar"));
}

void frmIndoorPrintDetails::cmdOk_Click() {
  gsbPrintCopies({
      {chkSummary, [this] { gsbPrintSummaryPage(*banner_, *picture_); }, 20},
      {chkCandelaArray, [] { gsbPrintCandelaPages(); }, 40},
      {chkZonalLumens, [] { gsbPrintZonalPage(); }, 60},
      {chkCUTable, [] { gsbPrintCUTablePage(); }, 80},
      {chkPolarCurves, [] { gsbPrintPolarPages(); }, 100},
  });
}
