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
