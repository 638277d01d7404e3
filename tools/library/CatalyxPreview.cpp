#include "tools/library/CatalyxPreview.h"

#include <algorithm>

#include "platform/CommonDialog.h"
#include "platform/QtText.h"
#include "platform/Units.h"
#include "reportkit/ReportSupport.h"
#include "runtime/RuntimeError.h"

namespace Catalyx {

namespace {

const long kGrey = platform::RGB(192, 192, 192);

// The labels stand where this chart has them; the roadway LCS graph places its own elsewhere.
struct Caption {
  const char* text;
  double x, y;
  bool bold;
};
const Caption kCaptions[] = {
    {"Front", 850, 55, true}, {"Back", 20, 55, true},  {"Uplight", 440, 1000, true},
    {"0", 490, 50, false},    {"30", 720, 100, false}, {"60", 900, 280, false},
    {"80", 935, 430, false},  {"90", 950, 510, false}, {"100", 920, 610, false},
    {"30", 250, 100, false},  {"60", 60, 280, false},  {"80", 15, 430, false},
    {"90", 5, 510, false},    {"100", 0, 610, false},
};

}  // namespace

void gsbDrawPolarPlot(platform::Surface& box, double maxCandela, float maxCandelaHorAngle,
                      float maxCandelaVertAngle, const ReportSupport::PolarFamilies& options,
                      std::string& errorText) {
  errorText.clear();
  try {
    const PhotometricRecord& r = VeldraMain::ScratchRecords(1);
    if (r.PhotometricType != Photometric::TypeC && r.PhotometricType != Photometric::TypeB) {
      // The box would keep the previous node's plot for a file it cannot draw.
      box.Cls();
      return;
    }
    box.DrawStyle = platform::StyleSolid;
    const ReportSupport::RectangularLayout preview{1000.0 / 180, 1000, 500};
    ReportSupport::gsbDrawPolarCurvesOf(r, box, preview, 1, maxCandela, maxCandelaHorAngle,
                                        maxCandelaVertAngle, options, errorText);
  } catch (const rt::RuntimeError& e) {
    errorText = e.description();
  }
}

void gsbDrawLCSChart(platform::Surface& box, int labelMode, const LCSChart::ZoneValues& values,
                     std::string& errorText) {
  errorText.clear();
  LCSChart::BoxTarget chart(box, kGrey);
  try {
    const float largest = *std::max_element(values.begin(), values.end());
    const double m = largest > 0 ? largest : 0;
    box.Cls();
    box.Scale(0, 1000, 1001, -1000);
    chart.SetPen(LCSChart::Target::Stroke::Grid, 0);
    LCSChart::gsbDrawSectors(chart, values, LCSZoneColors, m);
    chart.SetPen(LCSChart::Target::Stroke::Grid, 0);
    LCSChart::gsbDrawGrid(chart);
    box.ForeColor = 0;
    for (const Caption& c : kCaptions) chart.Text(c.x, c.y, c.text, c.bold);
    const bool percent = labelMode == 1 || labelMode == 2;
    for (int i = 1; i <= LCSChart::RingCount; ++i)
      chart.Text(LCSChart::CentreX, LCSChart::gfnRingValueY(i), LCSChart::gfnRingValue(i, m, percent), false);
  } catch (const rt::RuntimeError& e) {
    errorText = e.description();
  }
  box.Font.setBold(false);
}

std::string gfnBrowseForFolder(QWidget* owner, const std::string& title, const std::string& startFolder) {
  platform::CommonDialog dialog;
  dialog.DialogTitle = platform::ToQString(title);
  dialog.InitDir = platform::PathToQString(startFolder);
  const platform::DialogResult result = dialog.ShowFolder(owner);
  if (result.cancelled) return {};
  return platform::PathFromQString(result.folder);
}

}  // namespace Catalyx
