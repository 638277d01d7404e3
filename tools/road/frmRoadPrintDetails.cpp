#include "tools/road/frmRoadPrintDetails.h"

#include <QCheckBox>
#include <QGroupBox>

#include "tools/road/RoadIsoPlot.h"
#include "tools/road/RoadLCSGraph.h"
#include "tools/road/RoadPolarCurves.h"
#include "tools/road/RoadReportMod.h"
#include "tools/road/RoadReportPages.h"
#include "tools/road/RoadReportSettings.h"

using namespace RoadReportMod;

frmRoadPrintDetails::frmRoadPrintDetails(const platform::ImageControl* banner, const platform::ImageControl* picture,
                                         QWidget* parent)
    : frmPrintDetails(Layout{}, parent), banner_(banner), picture_(picture) {
  setObjectName(QStringLiteral("frmRoadPrintDetails"));
  fraInclude->setObjectName(QStringLiteral("fraVLD"));
  chkSummary = AddSection("chkSummary", "Summary", 300, 2655, 195);
  chkCandela = AddSection("chkCandela", "Candela Array", 600, 1635, 195);
  chkCUGraph = AddSection("chkCUGraph", "CU Graph", 900, 2055, 195);
  chkPolarCurves = AddSection("chkPolarCurves", "Polar Curves", 1200, 1455, 195);
  chkIsolines = AddSection("chkIsolines", "Isolines", 1500, 1995, 195);
  chkLCS = AddSection("chkLCS", "LCS Graph", 1800, 1515, 255);
  FinishLayout();
  Form_Load();
}

void frmRoadPrintDetails::Form_Load() {
  const auto& s = RoadReportSettings;
  chkSummary->setChecked(s.Bool("InclSummary"));
  chkCandela->setChecked(s.Bool("InclCandela"));
  chkCUGraph->setChecked(s.Bool("InclZonal"));
  chkPolarCurves->setChecked(s.Bool("InclPolar"));
  chkIsolines->setChecked(s.Bool("InclIsoCd"));
  const bool lcs = gLCSAvailable == -1;
  chkLCS->setChecked(lcs && s.Bool("InclLCS"));
  chkLCS->setEnabled(lcs);
}

void frmRoadPrintDetails::cmdOk_Click() {
  gsbPrintCopies({
      {chkSummary, [this] { gsbPrintSummaryPage(banner_, picture_); }, 10},
      {chkCandela, [] { gsbPrintCandelaPages(); }, 20},
      {chkCUGraph, [] { gsbPrintCUPage(); }, 40},
      {chkPolarCurves, [] { gsbPrintPolarPages(); }, 60},
      {chkIsolines, [] { gsbPrintIsolinePage(); }, 80},
      {chkLCS, [] { gsbPrintLCSPage(); }, 100},
  });
}
