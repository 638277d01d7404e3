#include "tools/road/RoadPolarCurves.h"

#include <functional>

#include "platform/Printer.h"
#include "platform/Surface.h"
#include "reportkit/PrintedPages.h"
#include "runtime/Convert.h"
#include "runtime/Text.h"
#include "tools/road/RoadGraphFont.h"
#include "tools/road/RoadReportMod.h"
#include "tools/road/RoadReportSettings.h"

namespace RoadReportMod {

namespace {

float curveAngle(int curve) {
  const PhotometricRecord& r = gfnWorkingRecord();
  if (curve == 0) return r.MaxCandelaHorAngle;
  if (curve == 4) return r.MaxCandelaVertAngle;
  return float(RoadReportSettings.Num(gfnPolarCurveKeys()[size_t(curve)] + "Angle"));
}

// The plotter reads the curves' width itself.
void takeLineWeight() { ReportSupport::PolarLineWeight = int(RoadReportSettings.Num("PolarLineWeight")); }

}  // namespace

const std::array<std::string, PolarCurveCount>& gfnPolarCurveKeys() {
  static const std::array<std::string, PolarCurveCount> keys = {
      "VertPlaneMaxCd", "VertPlaneRange1", "VertPlaneRange2", "VertPlaneRange3",
      "HorPlaneMaxCd",  "HorPlaneRange1",  "HorPlaneRange2",  "HorPlaneRange3"};
  return keys;
}

ReportSupport::PolarFamilies gfnPolarFamilies(int only) {
  const auto& s = RoadReportSettings;
  const auto& k = gfnPolarCurveKeys();
  auto on = [&](int curve) { return (only < 0 || only == curve) && s.Bool(k[size_t(curve)]) ? -1 : 0; };
  auto colour = [&](int curve) { return s.Color(k[size_t(curve)] + "Color"); };
  auto angle = [&](int curve) { return float(s.Num(k[size_t(curve)] + "Angle")); };
  ReportSupport::PolarFamilies f;
  f.VertPlaneMaxCd = on(0);
  f.VertPlaneRange1 = on(1);
  f.VertPlaneRange2 = on(2);
  f.VertPlaneRange3 = on(3);
  f.VertPlaneMaxCdColor = colour(0);
  f.VertPlaneRange1Angle = angle(1);
  f.VertPlaneRange1Color = colour(1);
  f.VertPlaneRange2Angle = angle(2);
  f.VertPlaneRange2Color = colour(2);
  f.VertPlaneRange3Angle = angle(3);
  f.VertPlaneRange3Color = colour(3);
  f.HorPlaneMaxCd = on(4);
  f.HorPlaneRange1 = on(5);
  f.HorPlaneRange2 = on(6);
  f.HorPlaneRange3 = on(7);
  f.HorPlaneMaxCdColor = colour(4);
  f.HorPlaneRange1Angle = angle(5);
  f.HorPlaneRange1Color = colour(5);
  f.HorPlaneRange2Angle = angle(6);
  f.HorPlaneRange2Color = colour(6);
  f.HorPlaneRange3Angle = angle(7);
  f.HorPlaneRange3Color = colour(7);
  return f;
}

double gfnPolarExtent() {
  const double value = RoadReportSettings.Num("PlotExtentsStaticValue");
  if (RoadReportSettings.Bool("PlotExtentsStatic") && value > 0) return value;
  return gfnWorkingRecord().MaxCandela;
}

std::string gfnPolarCurveTitle(int curve, int number) {
  const float a = curveAngle(curve);
  const char* through = curve == 0 || curve == 4 ? ") (Through Max. Cd.)" : ")";
  std::string title;
  if (curve < 4) {
    float b = a + 180;
    if (b >= 360) b -= 360;
    title = "Vertical Plane Through Horizontal Angles (" + rt::Trim(rt::Str(a)) + " -" + rt::Str(b) + through;
  } else {
    title = "Horizontal Cone Through Vertical Angle (" + rt::Trim(rt::Str(a)) + through;
  }
  return number > 0 ? "#" + rt::Str(number) + " - " + title : title;
}

void gsbDrawPolarTab(platform::PictureBox& picPhotoMore, double extent) {
  takeLineWeight();
  const PhotometricRecord& r = gfnWorkingRecord();
  std::string error;
  ReportSupport::gsbDrawPolarCurves(nullptr, picPhotoMore, -1, -1, 0, 0, 0, 0, 0, extent, r.MaxCandelaHorAngle,
                                    r.MaxCandelaVertAngle, gGraphFont, gfnPolarFamilies(), error);
}

void gsbPrintPolarPages() {
  using namespace ReportPages;
  platform::Printer& printer = PagePrinter();
  platform::Surface& page = printer.surface();
  gColumnWidth = gColumnNarrow;
  const double extent = gfnPolarExtent();
  const PhotometricRecord& r = gfnWorkingRecord();
  takeLineWeight();
  // The plotter maps its frame from the box's user scale onto the page: the polar frame, or the
  // cartesian one it draws a type B web in.
  platform::PictureBox frame;
  if (r.PhotometricType == 2) frame.surface().Scale(-500, 1000, 1001, -999);
  else frame.surface().Scale(0, 1000, 1001, -1000);

  auto printPage = [&](const ReportSupport::PolarFamilies& families, int ringValues, int curveNumbers,
                       const std::function<void()>& below) {
    page.Font.setPointSizeF(gBodyFontSize);
    page.CurrentY = gTopMargin;
    gsbPrintReportTitle();
    gsbPrintAtColumn("POLAR GRAPH", 0, -1, 0);
    gsbPrintAtColumn("\r\n", 0, 0, 0);
    std::string error;
    ReportSupport::gsbDrawPolarCurves(&printer.hDC(), frame, ringValues, curveNumbers, 1, gLeftMargin,
                                      gTopMargin + 1440, 8640, 8640, extent, r.MaxCandelaHorAngle,
                                      r.MaxCandelaVertAngle, gGraphFont, families, error);
    page.CurrentY = 10944;
    gsbPrintAtColumn("Maximum Candela =" + rt::Str(r.MaxCandela) + "   Located At Horizontal Angle =" +
                         rt::Str(r.MaxCandelaHorAngle) + ", Vertical Angle =" + rt::Str(r.MaxCandelaVertAngle) +
                         "\r\n",
                     0, 0, 0);
    below();
    gsbPrintPageFooter();
  };

  const auto& keys = gfnPolarCurveKeys();
  if (!RoadReportSettings.Bool("SeparatePlots")) {
    printPage(gfnPolarFamilies(), -1, -1, [&] {
      int n = 0;
      for (int k = 0; k < PolarCurveCount; ++k)
        if (RoadReportSettings.Bool(keys[size_t(k)])) gsbPrintAtColumn(gfnPolarCurveTitle(k, ++n) + "\r\n", 0, 0, 0);
    });
    return;
  }
  for (int k = 0; k < PolarCurveCount; ++k) {
    if (!RoadReportSettings.Bool(keys[size_t(k)])) continue;
    // A plane's page carries the ring values, a cone's the curve number.
    const bool plane = k < 4;
    printPage(gfnPolarFamilies(k), plane ? -1 : 0, plane ? 0 : -1,
              [&] { gsbPrintAtColumn(gfnPolarCurveTitle(k, 0) + "\r\n", 0, 0, 0); });
  }
}

}  // namespace RoadReportMod
