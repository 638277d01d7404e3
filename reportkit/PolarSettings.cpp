/*
 * Turns a report tool's polar settings into plots, on the tab or on printed pages. Eight curves
 * are known by index, and that index leads to a settings key, from which the on switch, colour,
 * angle and legend text follow. Both outputs copy the line width into the shared PolarLineWeight,
 * build the families and hand working record 1 to gsbDrawPolarCurves; printing wraps this in
 * title, legend and footer.
 */
#include "reportkit/PolarSettings.h"

#include <functional>

#include "platform/Printer.h"
#include "platform/Surface.h"
#include "reportkit/PrintedPages.h"
#include "runtime/Convert.h"
#include "runtime/Text.h"

namespace ReportSupport {

namespace {

// Curves 0 and 4 go through the maximum, so their angle comes from the record; the others read a
// setting, curve 5 for example "HorPlaneRange1Angle".
float curveAngle(const ReportFrame::ReportSettingsValues& s, const PhotometricRecord& r, int curve) {
  if (curve == 0) return r.MaxCandelaHorAngle;
  if (curve == 4) return r.MaxCandelaVertAngle;
  return float(s.Num(gfnPolarCurveKeys()[size_t(curve)] + "Angle"));
}

// The plotter reads the curves' width itself.
void takeLineWeight(const ReportFrame::ReportSettingsValues& s) { PolarLineWeight = int(s.Num("PolarLineWeight")); }

}  // namespace

// The positions carry meaning: indices below 4 are vertical planes, the rest cones, and 0 and 4
// are the maximum's. curveAngle, gfnPolarFamilies and gfnPolarCurveTitle all rely on this order.
const std::array<std::string, PolarCurveCount>& gfnPolarCurveKeys() {
  static const std::array<std::string, PolarCurveCount> keys = {
      "VertPlaneMaxCd", "VertPlaneRange1", "VertPlaneRange2", "VertPlaneRange3",
      "HorPlaneMaxCd",  "HorPlaneRange1",  "HorPlaneRange2",  "HorPlaneRange3"};
  return keys;
}

PolarFamilies gfnPolarFamilies(const ReportFrame::ReportSettingsValues& s, int only) {
  const auto& k = gfnPolarCurveKeys();
  // only narrows the settings and never overrides them: with only = 5, curve 5 is on just when its
  // own switch is, and the other seven are off. Colours and angles are filled in either way.
  auto on = [&](int curve) { return (only < 0 || only == curve) && s.Bool(k[size_t(curve)]) ? -1 : 0; };
  auto colour = [&](int curve) { return s.Color(k[size_t(curve)] + "Color"); };
  auto angle = [&](int curve) { return float(s.Num(k[size_t(curve)] + "Angle")); };
  PolarFamilies f;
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

double gfnPolarExtent(const ReportFrame::ReportSettingsValues& s, const PhotometricRecord& r) {
  return gfnPolarExtent(s, r.MaxCandela);
}

double gfnPolarExtent(const ReportFrame::ReportSettingsValues& s, double largestShown) {
  const double value = s.Num("PlotExtentsStaticValue");
  if (s.Bool("PlotExtentsStatic") && value > 0) return value;
  return largestShown;
}

std::string gfnPolarCurveTitle(const ReportFrame::ReportSettingsValues& s, const PhotometricRecord& r, int curve,
                               int number) {
  const float a = curveAngle(s, r, curve);
  const char* through = curve == 0 || curve == 4 ? ") (Through Max. Cd.)" : ")";
  std::string title;
  if (curve < 4) {
    // A vertical plane also shows the half opposite its angle: 200 gives 380, wrapped to 20, and
    // 180 gives 360, wrapped to 0. One subtraction is enough for angles below 360.
    float b = a + 180;
    if (b >= 360) b -= 360;
    // Str puts a blank before a number that is not negative. It is trimmed after the bracket but
    // kept after the dash, which gives "(200 - 20)".
    title = "Vertical Plane Through Horizontal Angles (" + rt::Trim(rt::Str(a)) + " -" + rt::Str(b) + through;
  } else {
    title = "Horizontal Cone Through Vertical Angle (" + rt::Trim(rt::Str(a)) + through;
  }
  return number > 0 ? "#" + rt::Str(number) + " - " + title : title;
}

void gsbDrawPolarTab(const ReportFrame::ReportSettingsValues& s, platform::PictureBox& picPhotoMore, double extent,
                     const ReportFont& font) {
  // Has to come before the draw call, which takes the width from the global and not from an
  // argument.
  takeLineWeight(s);
  const PhotometricRecord& r = WorkingRecords(1);
  std::string error;
  gsbDrawPolarCurves(nullptr, picPhotoMore, -1, -1, 0, 0, 0, 0, 0, extent, r.MaxCandelaHorAngle, r.MaxCandelaVertAngle,
                     font, gfnPolarFamilies(s), error);
}

void gsbPrintPolarPages(const ReportFrame::ReportSettingsValues& s, const ReportFont& font,
                        PolarPageSwitches (*separateSwitches)(int curve)) {
  using namespace ReportPages;
  platform::Printer& printer = PagePrinter();
  platform::Surface& page = printer.surface();
  gColumnWidth = gColumnNarrow;
  const PhotometricRecord& r = WorkingRecords(1);
  const double extent = gfnPolarExtent(s, r);
  takeLineWeight(s);
  // The plotter maps its frame from the box's user scale onto the page: the polar frame, or the
  // cartesian one it draws a type B web in.
  platform::PictureBox frame;
  // When printing, the plotter only reads this scale and does not set it, so the numbers must
  // equal those it gives a box on screen. PolarTypeB stays 0 in these families, hence the
  // cartesian frame for type B.
  if (r.PhotometricType == Photometric::TypeB) frame.surface().Scale(-500, 1000, 1001, -999);
  else frame.surface().Scale(0, 1000, 1001, -1000);

  // Prints one whole page; below adds the legend lines after the maximum line and before the
  // footer, which also ends the page.
  auto printPage = [&](const PolarFamilies& families, int ringValues, int curveNumbers,
                       const std::function<void()>& below) {
    page.Font.setPointSizeF(gBodyFontSize);
    page.CurrentY = gTopMargin;
    gsbPrintReportTitle();
    gsbPrintAtColumn("POLAR GRAPH", 0, -1, 0);
    gsbPrintAtColumn("\r\n", 0, 0, 0);
    std::string error;
    gsbDrawPolarCurves(&printer.hDC(), frame, ringValues, curveNumbers, 1, gLeftMargin, gTopMargin + 1440, 8640, 8640,
                       extent, r.MaxCandelaHorAngle, r.MaxCandelaVertAngle, font, families, error);
    // An absolute position, because the text has to continue below the plot box: with a top margin
    // of 720 the box runs from 2160 to 10800, and this line starts 144 twips lower.
    page.CurrentY = 10944;
    gsbPrintAtColumn("Maximum Candela =" + rt::StrSingle(r.MaxCandela) + "   Located At Horizontal Angle =" +
                         rt::Str(r.MaxCandelaHorAngle) + ", Vertical Angle =" + rt::Str(r.MaxCandelaVertAngle) + "\r\n",
                     0, 0, 0);
    below();
    gsbPrintPageFooter();
  };

  const auto& keys = gfnPolarCurveKeys();
  if (!s.Bool("SeparatePlots")) {
    printPage(gfnPolarFamilies(s), -1, -1, [&] {
      // Counts only the curves that are switched on: with curves 0, 2 and 5 on, their legends are
      // numbered 1, 2 and 3.
      int n = 0;
      for (int k = 0; k < PolarCurveCount; ++k)
        if (s.Bool(keys[size_t(k)])) gsbPrintAtColumn(gfnPolarCurveTitle(s, r, k, ++n) + "\r\n", 0, 0, 0);
    });
    return;
  }
  for (int k = 0; k < PolarCurveCount; ++k) {
    if (!s.Bool(keys[size_t(k)])) continue;
    // Asked only for curves that get a page, so the callback is not run for those switched off.
    const PolarPageSwitches switches = separateSwitches(k);
    printPage(gfnPolarFamilies(s, k), switches.RingValues, switches.CurveNumbers,
              [&] { gsbPrintAtColumn(gfnPolarCurveTitle(s, r, k, 0) + "\r\n", 0, 0, 0); });
  }
}

}  // namespace ReportSupport
