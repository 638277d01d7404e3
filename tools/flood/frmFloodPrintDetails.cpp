#include "tools/flood/frmFloodPrintDetails.h"

#include <QCheckBox>
#include <QGroupBox>

#include "tools/flood/FloodReportPages.h"
#include "tools/flood/FloodReportSettings.h"

using namespace FloodReportMod;

namespace {

frmPrintDetails::Layout floodLayout() {
  frmPrintDetails::Layout l;
  l.FormHeight = 3165;
  l.CopiesHeight = 3015;
  l.IncludeHeight = 1815;
  l.ProgressTop = 2580;
  l.MinCopies = 0;
  l.MaxCopies = 10;
  return l;
}

}  // namespace

frmFloodPrintDetails::frmFloodPrintDetails(const platform::ImageControl* banner, const platform::ImageControl* picture,
                                           platform::PictureBox* axial, platform::PictureBox* isocandela,
                                           QWidget* parent)
    : frmPrintDetails(floodLayout(), parent), banner_(banner), picture_(picture), axial_(axial), isocandela_(isocandela) {
  setObjectName(QStringLiteral("frmFloodPrintDetails"));
  fraInclude->setObjectName(QStringLiteral("fraPTB"));
  chkSummary = AddSection("chkSummary", "Summary", 300, 2655, 195);
  chkCandelaArray = AddSection("chkCandelaArray", "Candela Array", 600, 2655, 195);
  chkLumenArray = AddSection("chkLumenArray", "Lumen Array", 900, 2655, 195);
  chkAxialDisplay = AddSection("chkAxialDisplay", "Axial Display", 1200, 2655, 195);
  chkIsocandelaPlot = AddSection("chkIsocandelaPlot", "Isocandela Plot", 1500, 2655, 195);
  FinishLayout();
  Form_Load();
}

void frmFloodPrintDetails::Form_Load() {
  const auto& s = FloodReportSettings;
  chkSummary->setChecked(s.Bool("InclSummary"));
  chkCandelaArray->setChecked(s.Bool("InclCandela"));
  chkLumenArray->setChecked(s.Bool("InclLumArray"));
  chkAxialDisplay->setChecked(s.Bool("InclPolar"));
  chkIsocandelaPlot->setChecked(s.Bool("InclIsoCd"));
}

void frmFloodPrintDetails::cmdOk_Click() {
  gsbPrintCopies({
      {chkSummary, [this] { gsbPrintSummaryPage(*banner_, *picture_); }, 20},
      {chkCandelaArray, [] { gsbPrintCandelaPages(); }, 40},
      {chkLumenArray, [] { gsbPrintLumenPage(); }, 60},
      {chkAxialDisplay, [this] { gsbPrintAxialPage(*axial_); }, 80},
      {chkIsocandelaPlot, [this] { gsbPrintIsocandelaPage(*isocandela_); }, 100},
  });
}
