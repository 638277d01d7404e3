// The iso-illuminance plot, the printed isoline, LCS and polar pages: plots drawn into images
// (left as PNGs in the test output folder) and pages on a printer that records what it prints,
// against closed forms (an iso segment at road (x, y) lands at (75 + U x / MH, 110 + U (y / MH + 5))).
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>

#include "PrintedTexts.h"
#include "TestApp.h"
#include "platform/Printer.h"
#include "platform/RecordingTarget.h"
#include "platform/Surface.h"
#include "reportkit/PrintedPages.h"
#include "road/RoadPrinterFixture.h"
#include "tools/road/RoadIsoPlot.h"
#include "tools/road/RoadLCSGraph.h"
#include "tools/road/RoadPolarCurves.h"
#include "tools/road/frmRoadReport.h"

using namespace RoadReportMod;

namespace {

constexpr double U = 1000.0 / 9;
const long kBlue = platform::RGB(0, 0, 255), kRed = platform::RGB(255, 0, 0), kGreen = platform::RGB(0, 160, 0);

// The report pages on a printer that records, with the page each text lies on.
class RoadPages : public RoadPrinterTest {
 protected:
  void SetUp() override {
    RoadPrinterTest::SetUp();
    gIsoSegments.ReDim(0);
    gIsoLabels.ReDim(0);
    gHalfMaxSegments.ReDim(0);
  }
  std::optional<PrintedText> find(const QString& text) {
    for (const PrintedText& p : printed())
      if (p.text == text) return p;
    return std::nullopt;
  }
  // Where a printed text's top-left corner lies in plot units.
  QPointF plotOf(const QString& text) {
    for (const auto& t : rec_.texts)
      if (t.text == text) return plot(t.topLeft);
    return QPointF(-1e9, -1e9);
  }
  std::vector<QString> lines() {
    std::vector<QString> out;
    for (const PrintedText& p : printed()) out.push_back(p.text);
    return out;
  }
  // A recorded point in plot units of the 10080-twip box at (720, 1872).
  QPointF plot(QPointF px) {
    const QPointF t = printer_->surface().FromPixels(px);
    return QPointF((t.x() - 720) * 1001 / 10080, 1000 - (t.y() - 1872) * 1000 / 10080);
  }
  // The isoline plot drawn on a recording of the tab's box (its size at the window's start, in
  // this desktop's font), and its page printed on the recording printer.
  struct TabDrawing {
    explicit TabDrawing(QSize size) : screen(size) {}
    platform::RecordingTarget screen;
    platform::Surface box{screen};
  };
  std::unique_ptr<TabDrawing> drawOnTabAndPage() {
    frmRoadReport form;
    auto tab = std::make_unique<TabDrawing>(form.picIsoCD->size());
    std::string error;
    gsbDrawIsoPlotOn(tab->box, error);
    EXPECT_EQ(error, "");
    gsbPrintIsolinePage();
    return tab;
  }
};

IsolineSegment segment(double x1, double y1, double x2, double y2, long colour) {
  IsolineSegment s;
  s.X1 = x1;
  s.Y1 = y1;
  s.X2 = x2;
  s.Y2 = y2;
  s.Color = colour;
  return s;
}

}  // namespace

// The isoline page carries the plot in its box: segments, labels and the maximum point at their
// road places for the basis, the trace dashed with its legend, the legends below the grid.
TEST_F(RoadPages, IsolinePagePlacesSegmentsByMountingHeight) {
  show(isotropic());
  RoadReportSettings.Set("MHBasis", 7);
  RoadReportSettings.Set("IsoLineWeight", 2);
  gIsoSegments.ReDim(1);
  gIsoSegments(1) = segment(14, -20, 35, 10.5, kGreen);
  gIsoLabels.ReDim(1);
  gIsoLabels(1) = IsolineLabel{21, 7, kGreen, "1.0"};
  gHalfMaxSegments.ReDim(1);
  gHalfMaxSegments(1) = segment(0, 7, 7, 7, kRed);
  gMaxCdPoint = MaxCdPoint{7, -14, kBlue};

  gsbPrintIsolinePage();

  auto near = [](QPointF a, double x, double y) { return std::abs(a.x() - x) < 1.5 && std::abs(a.y() - y) < 1.5; };
  const auto isoLine = std::find_if(rec_.lines.begin(), rec_.lines.end(), [](const auto& l) { return l.color == kGreen; });
  ASSERT_NE(isoLine, rec_.lines.end());
  EXPECT_TRUE(near(plot(isoLine->from), 75 + U * 2, 110 + U * (-20 / 7.0 + 5)));
  EXPECT_TRUE(near(plot(isoLine->to), 75 + U * 5, 110 + U * 6.5));
  const auto trace = std::find_if(rec_.lines.begin(), rec_.lines.end(), [](const auto& l) { return l.color == kRed; });
  ASSERT_NE(trace, rec_.lines.end());
  EXPECT_EQ(trace->style, Qt::DashLine);  // dashed on paper, as its legend says
  EXPECT_GT(trace->width, 1);             // wide enough for its dashes to show
  EXPECT_TRUE(near(plot(trace->from), 75, 110 + U * 6));
  std::vector<platform::RecordingTarget::LineCall> cross;
  for (const auto& l : rec_.lines)
    if (l.color == kBlue) cross.push_back(l);
  ASSERT_EQ(cross.size(), 2u);
  const double px = 75 + U, py = 110 + U * 3;
  EXPECT_TRUE(near(plot(cross[0].from), px - U / 4, py));
  EXPECT_TRUE(near(plot(cross[1].to), px, py + U / 4));
  // Nine and eight grid lines, five dotted classification lines.
  EXPECT_EQ(std::count_if(rec_.lines.begin(), rec_.lines.end(), [](const auto& l) { return l.style == Qt::DotLine; }), 5);

  const QPointF label = plotOf("1.0");
  EXPECT_TRUE(near(label, 75 + U * 3, 110 + U * 6)) << label.x() << " " << label.y();
  // The "3.75" label stands at its line: with the "4" at the grid's foot, at the line's top, right
  // of it.
  const QPointF line375 = plotOf("3.75");
  EXPECT_GT(line375.x(), 75 + 3.75 * U - 1.5);
  EXPECT_LT(line375.x(), 75 + 3.75 * U + U / 8);
  EXPECT_NEAR(line375.y(), 110 + 8 * U, 1.5);
  const auto basis = find("Values Based On 7 Foot Mounting Height");
  const auto traceLegend = find("1/2 Maximum Candela Trace Shown As Dashed Curve");
  const auto pointLegend = find("(+) = Maximum Candela Point");
  ASSERT_TRUE(basis && traceLegend && pointLegend);
  EXPECT_LT(basis->at.y(), traceLegend->at.y());
  EXPECT_LT(traceLegend->at.y(), pointLegend->at.y());
  EXPECT_TRUE(find("ISOFOOTCANDLE LINES OF HORIZONTAL ILLUMINANCE"));
  EXPECT_TRUE(find("PHOTOMETRIC FILENAME : WEB.IES"));
  EXPECT_TRUE(find("Page 1"));
}

// The maximum-candela cross stays on the plotted grid (0 to 7 MH along the road, 5 MH to the house
// side and 3 to the street side): a maximum beyond it (behind the road axis, as the last of equal
// maxima at 45H and 315H may lie) is not drawn over the page, and the page names no cross it does
// not draw; one near its edge is cut at the edge.
TEST_F(RoadPages, MaximumCandelaCrossNeverLeavesThePlot) {
  show(isotropic());
  RoadReportSettings.Set("MHBasis", 10);
  struct Case {
    double x, y;  // road coordinates, feet at a 10-foot basis
    size_t strokes;
  };
  for (const Case& c : {Case{10, -14, 2}, Case{0, -14, 2}, Case{69, 29, 2}, Case{-20, -10, 0}, Case{30, 40, 0},
                        Case{10, -60, 0}, Case{114, 0, 0}}) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    printer_->KillDoc();
    rec_.Clear();
    gMaxCdPoint = MaxCdPoint{c.x, c.y, kBlue};
    gsbPrintIsolinePage();
    std::vector<platform::RecordingTarget::LineCall> cross;
    for (const auto& l : rec_.lines)
      if (l.color == kBlue) cross.push_back(l);
    EXPECT_EQ(cross.size(), c.strokes);
    EXPECT_EQ(find("(+) = Maximum Candela Point").has_value(), c.strokes > 0);
    for (const auto& l : cross)
      for (const QPointF p : {plot(l.from), plot(l.to)}) {
        EXPECT_GE(p.x(), 75 - 1.5);
        EXPECT_LE(p.x(), 75 + 7 * U + 1.5);
        EXPECT_GE(p.y(), 110 - 1.5);
        EXPECT_LE(p.y(), 110 + 8 * U + 1.5);
      }
  }
}

// The axis labels of the plot on the tab (its box at the window's start, in this desktop's font)
// and on the printed page: every one shows once, no two stand on or against each other (a blank's
// width apart), the grid lines' labels stand at their lines below the grid and left of it, and each
// classification line's label at its own line, at one end of it or the other.
TEST_F(RoadPages, IsolineAxisLabelsNeverTouch) {
  using Texts = std::vector<platform::RecordingTarget::TextCall>;
  struct Label {
    QString text;
    QPointF at;  // top-left corner, plot units
    QRectF box;  // pixels
  };
  // The numbers drawn in the plot's part of the box (no line has a label here).
  auto axisLabels = [](const Texts& texts, const std::function<QPointF(QPointF)>& plot) {
    std::vector<Label> out;
    for (const auto& t : texts) {
      bool number = false;
      t.text.toDouble(&number);
      const QPointF p = plot(t.topLeft);
      if (number && p.y() > 100 && p.y() < 110 + 8 * U + 2) out.push_back({t.text, p, QRectF(t.topLeft, QSizeF(t.width, t.height))});
    }
    return out;
  };
  struct Wanted {
    const char* text;
    std::vector<QPointF> spots;  // where it may stand, plot units
    double reach;                // how far right of a spot it may stand
  };
  std::vector<Wanted> wanted;
  const char* along[] = {"0", "1", "2", "3", "4", "5", "6", "7"};
  for (int k = 0; k <= 7; ++k) wanted.push_back({along[k], {{75 + k * U, 110}}, 1.5});
  const char* across[] = {"5", "4", "3", "2", "1", "0", "1", "2", "3"};
  const double acrossAt[] = {0.1, 1.1, 2.1, 3.1, 4.1, 5.1, 6.1, 7.1, 8};
  for (int k = 0; k < 9; ++k) wanted.push_back({across[k], {{5, 110 + acrossAt[k] * U}}, 1.5});
  for (double v : {2.25, 3.75})
    wanted.push_back({v == 2.25 ? "2.25" : "3.75", {{75 + v * U, 110}, {75 + v * U, 110 + 8 * U}}, U / 4});
  wanted.push_back({"2.75", {{5, 110 + 2.35 * U}, {75 + 7 * U, 110 + 2.35 * U}}, U / 4});
  wanted.push_back({"1.75", {{5, 110 + 3.35 * U}, {75 + 7 * U, 110 + 3.35 * U}}, U / 4});

  show(isotropic());
  const auto tab = drawOnTabAndPage();
  const std::vector<std::pair<const char*, std::vector<Label>>> drawn = {
      {"tab", axisLabels(tab->screen.texts, [&](QPointF px) { return tab->box.FromPixels(px); })},
      {"page", axisLabels(rec_.texts, [&](QPointF px) { return plot(px); })}};
  for (const auto& [where, labels] : drawn) {
    SCOPED_TRACE(where);
    EXPECT_EQ(labels.size(), wanted.size());
    for (const Wanted& w : wanted) {
      const QPointF first = w.spots.front();
      const bool shown = std::any_of(labels.begin(), labels.end(), [&](const Label& l) {
        return l.text == w.text && std::any_of(w.spots.begin(), w.spots.end(), [&](QPointF at) {
                 return std::abs(l.at.y() - at.y()) < 1.5 && l.at.x() > at.x() - 1.5 && l.at.x() < at.x() + w.reach;
               });
      });
      EXPECT_TRUE(shown) << w.text << " at " << first.x() << ", " << first.y();
    }
    // A blank's width apart across (about a quarter of the text's height), a pixel up and down.
    for (std::size_t i = 0; i < labels.size(); ++i)
      for (std::size_t j = i + 1; j < labels.size(); ++j) {
        const QRectF& a = labels[i].box;
        const double blank = a.height() / 4;
        EXPECT_FALSE(a.adjusted(-blank, -1, blank, 1).intersects(labels[j].box))
            << labels[i].text.toStdString() << " and " << labels[j].text.toStdString();
      }
  }
}

// The lines' labels on the tab (its box at the window's start, in this desktop's font) and on the
// printed page, where the tracer put a "10" and a "750" beside each other and a "2.5" at the
// grid's right edge: each lies inside the grid and clear of the others, and every one shows.
TEST_F(RoadPages, IsolineLabelsStandApartInsideTheGrid) {
  show(isotropic());
  RoadReportSettings.Set("MHBasis", 10);
  gIsoLabels.ReDim(3);
  gIsoLabels(1) = IsolineLabel{20, -10, kGreen, "10"};
  gIsoLabels(2) = IsolineLabel{21, -10, kRed, "750"};
  gIsoLabels(3) = IsolineLabel{69, 0, kBlue, "2.5"};
  const auto tab = drawOnTabAndPage();
  const struct {
    const char* where;
    const std::vector<platform::RecordingTarget::TextCall>& texts;
    std::function<QPointF(QPointF)> pixels;  // of a point in plot units
  } drawn[] = {
      {"tab", tab->screen.texts, [&](QPointF p) { return tab->box.ToPixels(p.x(), p.y()); }},
      {"page", rec_.texts, [&](QPointF p) {
         return printer_->surface().ToPixels(720 + p.x() * 10080 / 1001, 1872 + (1000 - p.y()) * 10080 / 1000);
       }},
  };
  for (const auto& d : drawn) {
    SCOPED_TRACE(d.where);
    const QRectF grid = QRectF(d.pixels({75, 110 + 8 * U}), d.pixels({75 + 7 * U, 110})).normalized().adjusted(-0.5, -0.5, 0.5, 0.5);
    std::vector<std::pair<QString, QRectF>> labels;
    for (const auto& t : d.texts)
      if (QStringList{"10", "750", "2.5"}.contains(t.text)) labels.push_back({t.text, QRectF(t.topLeft, QSizeF(t.width, t.height))});
    ASSERT_EQ(labels.size(), 3u);
    for (std::size_t i = 0; i < labels.size(); ++i) {
      EXPECT_TRUE(grid.contains(labels[i].second)) << labels[i].first.toStdString();
      for (std::size_t j = i + 1; j < labels.size(); ++j)
        EXPECT_FALSE(labels[i].second.intersects(labels[j].second))
            << labels[i].first.toStdString() << " on " << labels[j].first.toStdString();
    }
  }
}

TEST_F(RoadPages, IsolinePageByUnitsAndSwitches) {
  show(isotropic());
  RoadReportSettings.Set("MHBasis", 0);  // typed as 0: plotted as the computation takes it, 10
  RoadReportSettings.Set("MHBasisUnits", 1);
  RoadReportSettings.Set("IsoValueUnits", 1);
  RoadReportSettings.SetBool("HalfMaxCD", false);
  RoadReportSettings.SetBool("MaxCdPt", false);
  gHalfMaxSegments.ReDim(1);
  gHalfMaxSegments(1) = segment(0, 7, 7, 7, kRed);
  gsbPrintIsolinePage();
  EXPECT_TRUE(find("ISOLUX LINES OF HORIZONTAL ILLUMINANCE"));
  EXPECT_TRUE(find("Values Based On 10 Meter Mounting Height"));
  EXPECT_FALSE(find("1/2 Maximum Candela Trace Shown As Dashed Curve"));
  EXPECT_FALSE(find("(+) = Maximum Candela Point"));
  // Grid and classification lines only.
  EXPECT_EQ(rec_.lines.size(), 9u + 8u + 5u + 1u);  // and the footer's rule
}

// The isotropic 1000 cd web at 10 ft: its 1 fc line is the circle where 1000 h / d^3 = 1, of
// radius 19.08 ft about the luminaire, drawn on the tab's picture box in the value's colour.
TEST_F(RoadPages, IsotropicOneFootcandleCircleOnTheTab) {
  show(isotropic());
  for (int n = 1; n <= 9; ++n) RoadReportSettings.SetBool("IsoOn" + std::to_string(n), n == 4);  // 1 fc, blue
  RoadReportSettings.SetBool("HalfMaxCD", false);
  RoadReportSettings.SetBool("MaxCdPt", false);
  RoadReportSettings.Set("IsoLineWeight", 2);
  gsbCalcIsolines();
  ASSERT_GT(gIsoSegments.Count(), 0);
  platform::PictureBox picIsoCD;
  picIsoCD.resize(397, 397);
  std::string error = "stale";
  gsbDrawIsoPlot(nullptr, picIsoCD, 0, 0, 0, 0, 0, ReportSupport::ReportFont{"Arial"}, error);
  EXPECT_EQ(error, "");
  const QImage image = picIsoCD.Picture();
  image.save(testOutputDir() + "/Streetlux-iso-plot.png");
  platform::Surface& box = picIsoCD.surface();
  auto blueNear = [&](double roadX, double roadY) {
    const QPoint p = box.ToPixels(gfnIsoPlotX(roadX, 10), gfnIsoPlotY(roadY, 10)).toPoint();
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx)
        if (platform::RGBFromColor(image.pixelColor(p + QPoint(dx, dy))) == kBlue) return true;
    return false;
  };
  for (int a = -75; a <= 75; a += 15) {
    const double t = a * kPi / 180;
    EXPECT_TRUE(blueNear(19.08 * std::cos(t), 19.08 * std::sin(t))) << "at " << a << " degrees";
    EXPECT_FALSE(blueNear(14 * std::cos(t), 14 * std::sin(t))) << "inside at " << a;
    EXPECT_FALSE(blueNear(25 * std::cos(t), 25 * std::sin(t))) << "outside at " << a;
  }
  // Another mode draws nothing.
  gsbDrawIsoPlot(nullptr, picIsoCD, 2, 0, 0, 0, 0, ReportSupport::ReportFont{}, error);
  EXPECT_EQ(picIsoCD.Picture(), image);
}

TEST_F(RoadPages, LCSPageLinesByDisplayType) {
  show(isotropic());
  gLCSZoneLumens = {400, 600, 200, 300, 450, 700, 100, 250, 150, 800};
  gLCSPctLuminaire = {10.04f, 15, 5, 7.5f, 11.25f, 17.5f, 2.5f, 6.25f, 3.75f, 20};
  gLCSPctLamp = {};
  gLampLumens = 0;
  gLCSPctLampAvailable = false;  // absolute photometry
  gLCSRatingTitle = "BUG Rating";
  gLCSRating = "B3-U5-G4";
  struct Case {
    int type;
    std::vector<QString> expected;
  };
  const Case cases[] = {
      {1,
       {"Percent Luminaire Lumens:", "Front: Low=10.0%, Medium=15.0%, High=5.0%, Very High=7.5%",
        "Back: Low=11.3%, Medium=17.5%, High=2.5%, Very High=6.3%", "Uplight: Low=3.8%, High=20.0%"}},
      {2,
       {"Luminaire Lumens:", "Front: Low=400.0, Medium=600.0, High=200.0, Very High=300.0",
        "Back: Low=450.0, Medium=700.0, High=100.0, Very High=250.0", "Uplight: Low=150.0, High=800.0"}},
      // No lamp percentages without lamp lumens: the lines say so, as the tab does.
      {0,
       {"Percent Lamp Lumens:", "Front: Low=N.A., Medium=N.A., High=N.A., Very High=N.A.",
        "Back: Low=N.A., Medium=N.A., High=N.A., Very High=N.A.", "Uplight: Low=N.A., High=N.A."}},
  };
  for (const Case& c : cases) {
    rec_.Clear();
    RoadReportSettings.Set("LCSPlotType", c.type);
    gsbPrintLCSPage();
    const std::vector<QString> all = lines();
    const auto heading = std::find(all.begin(), all.end(), c.expected[0]);
    ASSERT_NE(heading, all.end()) << c.type;
    EXPECT_EQ(std::vector<QString>(heading, heading + 4), c.expected) << c.type;
    EXPECT_EQ(*(heading + 4), "BUG Rating: B3-U5-G4");
    ASSERT_TRUE(find("LUMINAIRE CLASSIFICATION SYSTEM (LCS) GRAPH"));
    EXPECT_NEAR(find(c.expected[0])->at.y(), 12240, 1);
  }
  // Another display type prints no zone lines, the rating all the same.
  rec_.Clear();
  RoadReportSettings.Set("LCSPlotType", 7);
  gsbPrintLCSPage();
  EXPECT_FALSE(find("Luminaire Lumens:"));
  EXPECT_TRUE(find("BUG Rating: B3-U5-G4"));
}

TEST(RoadLCSLabels, TabLabelsByDisplayType) {
  gLCSZoneLumens = {400, 600, 200, 300, 450, 700, 100, 250, 150, 800};
  gLCSPctLamp = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  gLCSPctLampAvailable = true;
  std::array<std::string, 4> t;
  ASSERT_TRUE(gfnLCSLabelTexts(0, t));
  EXPECT_EQ(t[0], "Percent Lamp Lumens");
  EXPECT_EQ(t[1], "FL=1.0%, FM=2.0%, FH=3.0%, FVH=4.0%");
  EXPECT_EQ(t[3], "UL=9.0%, UH=10.0%");
  gLCSPctLampAvailable = false;
  ASSERT_TRUE(gfnLCSLabelTexts(0, t));
  EXPECT_EQ(t[2], "BL=N.A., BM=N.A., BH=N.A., BVH=N.A.");
  ASSERT_TRUE(gfnLCSLabelTexts(2, t));
  EXPECT_EQ(t[0], "Luminaire Lumens");
  EXPECT_EQ(t[2], "BL=450.0, BM=700.0, BH=100.0, BVH=250.0");
  EXPECT_FALSE(gfnLCSLabelTexts(3, t));
}

// One page: the head, the plot, the maximum line and one numbered legend line per curve that is
// on, numbered without gaps; separate pages: one page per curve with its unnumbered title.
TEST_F(RoadPages, PolarPagesLegendsAndSeparatePlots) {
  PhotometricRecord& r = show(web(steps(0, 180, 22.5f), steps(0, 90, 5), [](double h, double v) {
    return 500 + 4 * v + h;
  }));
  for (const std::string& k : gfnPolarCurveKeys()) RoadReportSettings.SetBool(k, false);
  RoadReportSettings.SetBool("HorPlaneRange1", true);
  RoadReportSettings.SetBool("HorPlaneRange3", true);
  RoadReportSettings.Set("HorPlaneRange1Angle", 45);
  RoadReportSettings.Set("HorPlaneRange3Angle", 67.5);
  gsbPrintPolarPages();
  EXPECT_EQ(pages(), 1);
  std::vector<QString> all = lines();
  const auto max = std::find(all.begin(), all.end(),
                             "Maximum Candela = 1040   Located At Horizontal Angle = 180, Vertical Angle = 90");
  ASSERT_NE(max, all.end()) << r.MaxCandela;
  EXPECT_EQ(*(max + 1), "# 1 - Horizontal Cone Through Vertical Angle (45)");
  EXPECT_EQ(*(max + 2), "# 2 - Horizontal Cone Through Vertical Angle (67.5)");
  ASSERT_TRUE(find("POLAR GRAPH"));
  EXPECT_NEAR(find(*max)->at.y(), 10944, 1);
  // The plotter's curve numbers match the legend, the ring values stand on the one page.
  EXPECT_TRUE(find("1"));
  EXPECT_TRUE(find("2"));

  // Separate pages for three curves: three pages, each with its own title and footer.
  rec_.Clear();
  ReportPages::gPageNumber = 1;
  RoadReportSettings.SetBool("SeparatePlots", true);
  RoadReportSettings.SetBool("VertPlaneMaxCd", true);
  gsbPrintPolarPages();
  EXPECT_TRUE(find("Page 3"));
  EXPECT_FALSE(find("Page 4"));
  all = lines();
  for (const char* title : {"Vertical Plane Through Horizontal Angles (180 - 0) (Through Max. Cd.)",
                            "Horizontal Cone Through Vertical Angle (45)", "Horizontal Cone Through Vertical Angle (67.5)"})
    EXPECT_NE(std::find(all.begin(), all.end(), title), all.end()) << title;

  // Nothing on: no page at all.
  rec_.Clear();
  for (const std::string& k : gfnPolarCurveKeys()) RoadReportSettings.SetBool(k, false);
  gsbPrintPolarPages();
  EXPECT_TRUE(rec_.texts.empty());
}

TEST_F(RoadPages, PolarCurveTitlesAndExtent) {
  PhotometricRecord& r = show(isotropic());
  r.MaxCandelaHorAngle = 0;
  struct Case { float angle; const char* title; };
  for (const Case& c : {Case{200, "Vertical Plane Through Horizontal Angles (200 - 20)"},
                        Case{180, "Vertical Plane Through Horizontal Angles (180 - 0)"},
                        Case{0, "Vertical Plane Through Horizontal Angles (0 - 180)"}}) {
    RoadReportSettings.Set("VertPlaneRange2Angle", c.angle);
    EXPECT_EQ(gfnPolarCurveTitle(2, 0), c.title);
  }
  EXPECT_EQ(gfnPolarCurveTitle(0, 1), "# 1 - Vertical Plane Through Horizontal Angles (0 - 180) (Through Max. Cd.)");
  // A static extent counts only when it is switched on and above 0.
  RoadReportSettings.Set("PlotExtentsStaticValue", 5000);
  EXPECT_EQ(gfnPolarExtent(), 1000);
  RoadReportSettings.SetBool("PlotExtentsStatic", true);
  EXPECT_EQ(gfnPolarExtent(), 5000);
  RoadReportSettings.Set("PlotExtentsStaticValue", -5);
  EXPECT_EQ(gfnPolarExtent(), 1000);
}
