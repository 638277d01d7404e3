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
  AddSections("fraVLD",
              {
                  {&chkSummary, "chkSummary", "Summary", 2655, 195, "InclSummary",
                   [this] { gsbPrintSummaryPage(banner_, picture_); }, 10},
                  {&chkCandela, "chkCandela", "Candela Array", 1635, 195, "InclCandela", [] { gsbPrintCandelaPages(); }, 20},
                  {&chkCUGraph, "chkCUGraph", "CU Graph", 2055, 195, "InclZonal", [] { gsbPrintCUPage(); }, 40},
                  {&chkPolarCurves, "chkPolarCurves", "Polar Curves", 1455, 195, "InclPolar", [] { gsbPrintPolarPages(); }, 60},
                  {&chkIsolines, "chkIsolines", "Isolines", 1995, 195, "InclIsoCd", [] { gsbPrintIsolinePage(); }, 80},
                  {&chkLCS, "chkLCS", "LCS Graph", 1515, 255, "InclLCS", [] { gsbPrintLCSPage(); }, 100},
              },
              RoadReportSettings);
  Form_Load();
}

void frmRoadPrintDetails::Form_Load() {
  TickSections();
  // The LCS graph prints only where the file has its data.
  const bool lcs = gLCSAvailable == -1;
  chkLCS->setChecked(lcs && chkLCS->isChecked());
  chkLCS->setEnabled(lcs);
}
