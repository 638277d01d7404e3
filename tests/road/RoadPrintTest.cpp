// The printed roadway report on a recording printer: the summary page's blocks and breaks, the
// candela tabulation's blocks, decimals and continuation pages, the CU graph against its closed
// form (on the tab, left as a PNG, and on paper) with the flux page, and the print dialog.
#include <gtest/gtest.h>

#include <map>

#include <memory>

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <cmath>

#include "PrintedTexts.h"
#include "ReportDigits.h"
#include "ReportTestFiles.h"
#include "TestApp.h"
#include "platform/ImageControl.h"
#include "platform/MsgBox.h"
#include "platform/Printer.h"
#include "platform/RecordingTarget.h"
#include "platform/Surface.h"
#include "reportkit/PrintedPages.h"
#include "road/RoadPrinterFixture.h"
#include "runtime/Convert.h"
#include "tools/road/RoadCUGraph.h"
#include "tools/road/RoadPolarCurves.h"
#include "tools/road/RoadReportPages.h"
#include "tools/road/RoadReportTexts.h"
#include "tools/road/frmRoadPrintDetails.h"

using namespace RoadReportMod;

namespace {

class RoadPrint : public RoadPrinterTest {
 protected:
  void SetUp() override {
    RoadPrinterTest::SetUp();
    RoadReportSettings.SetBool("InclBanner", false);
    platform::MsgBoxScript::Reset();
    platform::MsgBoxScript::SetScripted(true);
  }
  void TearDown() override {
    platform::MsgBoxScript::Reset();
    RoadPrinterTest::TearDown();
  }
  using Printed = PrintedText;
  // The first text that is (trimmed) exactly t.
  const Printed* find(const std::vector<Printed>& texts, const QString& t) {
    for (const Printed& p : texts)
      if (p.text.trimmed() == t) return &p;
    return nullptr;
  }
  // The text printed on the same line as label, right of it.
  QString valueBeside(const std::vector<Printed>& texts, const QString& label, double* x = nullptr) {
    const Printed* l = find(texts, label);
    if (!l) return "<no label>";
    for (const Printed& p : texts)
      if (p.page == l->page && std::abs(p.at.y() - l->at.y()) < 1 && p.at.x() > l->at.x() + 1) {
        if (x) *x = p.at.x();
        return p.text.trimmed();
      }
    return "<no value>";
  }
  double H() { return printer_->ScaleHeight(); }
};

}  // namespace

// ---- summary page ---------------------------------------------------------------------------------

TEST_F(RoadPrint, SummaryRowsAtTheirColumnsWithThePictureBeside) {
  PhotometricRecord r = isotropic();
  r.NumLamps = 3;
  r.LumensPerLamp = 12566.f / 3;
  r.Keywords.ReDim(1);
  r.Keywords(1) = "[TEST] summary";
  show(r);
  CalcRoadReport();
  platform::ImageControl picture;
  QImage image(200, 100, QImage::Format_RGB32);
  image.fill(Qt::green);
  picture.SetPicture(image);
  gsbPrintSummaryPage(nullptr, &picture);
  const auto texts = printed();
  double x = 0;
  EXPECT_EQ(valueBeside(texts, "IES Classification", &x), QString::fromStdString(gLateralClass));
  EXPECT_DOUBLE_EQ(x, 5760);
  EXPECT_EQ(valueBeside(texts, "Lumens Per Lamp"), QString::fromStdString(rt::CStr(r.LumensPerLamp)) + " (3 lamps)");
  EXPECT_EQ(valueBeside(texts, "Luminaire Efficacy Rating (LER)"), "126");
  EXPECT_EQ(valueBeside(texts, "Upward Waste Light Ratio"), "0.50");
  EXPECT_EQ(valueBeside(texts, "Total Luminaire Watts"), "100");
  EXPECT_TRUE(valueBeside(texts, "Maximum Candela At 90 Degrees Vertical").endsWith("% Lamp Lumens)"));
  EXPECT_EQ(valueBeside(texts, "Maximum Candela Angle"), "360H  180V");  // the last of equal maxima
  // The LCS block: label, lumens, % lamp and % luminaire at 720, 3600, 5040 and 6480.
  const Printed* fl = find(texts, "FL - Front-Low (0-30)");
  ASSERT_NE(fl, nullptr);
  EXPECT_DOUBLE_EQ(fl->at.x(), 720);
  std::vector<double> columns;
  for (const Printed& p : texts)
    if (p.page == fl->page && std::abs(p.at.y() - fl->at.y()) < 1) columns.push_back(p.at.x());
  EXPECT_EQ(columns, (std::vector<double>{720, 3600, 5040, 6480}));
  EXPECT_EQ(valueBeside(texts, "BUG Rating"), "B3-U5-G4");
  // A 200 x 100 picture in the 2 x 2 inch box: 2880 x 1440 twips, top-left at the characteristics.
  ASSERT_EQ(rec_.images.size(), 1u);
  const QRectF box(printer_->surface().FromPixels(rec_.images[0].rect.topLeft()),
                   printer_->surface().FromPixels(rec_.images[0].rect.bottomRight()));
  EXPECT_NEAR(box.width(), 2880, 1);
  EXPECT_NEAR(box.height(), 1440, 1);
  EXPECT_NEAR(box.left(), printer_->ScaleWidth() - 2880 - 720, 1);
  EXPECT_NEAR(box.top(), find(texts, "CHARACTERISTICS")->at.y(), 1);
  EXPECT_EQ(texts.back().text.trimmed(), "Page 1");
}

// Absolute photometry, no LCS data, no watts and tiny zones, each as the page prints them.
TEST_F(RoadPrint, SummaryOfAbsolutePhotometryWithoutLCSOrWatts) {
  PhotometricRecord r = web(steps(0, 360, 90), steps(0, 90, 45), [](double, double) { return 100.0; }, -1, 0);
  r.TotalLumens = 500;
  show(r);
  CalcRoadReport();
  ASSERT_EQ(gLCSAvailable, 0);
  gsbPrintSummaryPage(nullptr, nullptr);
  auto texts = printed();
  for (const char* row : {"Lumens Per Lamp", "Total Lamp Lumens", "Downward Total Efficiency",
                          "Total Luminaire Efficiency", "Cutoff Classification (deprecated)"})
    EXPECT_EQ(valueBeside(texts, row), "N.A. (absolute)") << row;
  EXPECT_EQ(valueBeside(texts, "Luminaire Efficacy Rating (LER)"), "N.A.");
  EXPECT_TRUE(valueBeside(texts, "Maximum Candela At 90 Degrees Vertical").endsWith("% Luminaire Lumens)"));
  EXPECT_EQ(find(texts, "Upward Waste Light Ratio"), nullptr);
  EXPECT_EQ(find(texts, "LUMINAIRE CLASSIFICATION SYSTEM (LCS)"), nullptr);

  // LCS lines of an absolute file: "N.A." lamp percentages, "< 0.05" and "0.0" lumens.
  rec_.Clear();
  gLCSAvailable = -1;
  gLCSZoneLumens = {0.03f, 0, 10, 10, 10, 10, 10, 10, 10, 10};
  gsbPrintSummaryPage(nullptr, nullptr);
  texts = printed();
  EXPECT_EQ(valueBeside(texts, "FL - Front-Low (0-30)"), "< 0.05");
  EXPECT_EQ(valueBeside(texts, "FM - Front-Medium (30-60)"), "0.0");
  double x = 0;
  for (const Printed& p : texts)
    if (p.text == "N.A." && std::abs(p.at.y() - find(texts, "Total")->at.y()) < 1) x = p.at.x();
  EXPECT_DOUBLE_EQ(x, 5040);
}

// A long keyword header moves the characteristics to a second page that starts with the title
// block; the banner puts the title block at 2880.
TEST_F(RoadPrint, LongHeaderMovesTheCharacteristicsAndTheBannerMovesTheTitle) {
  PhotometricRecord r = isotropic();
  r.Keywords.ReDim(60);
  for (int k = 1; k <= 60; ++k) r.Keywords(k) = "[MORE] line " + std::to_string(k);
  show(r);
  CalcRoadReport();
  RoadReportSettings.SetBool("InclBanner", true);
  platform::ImageControl banner;
  QImage image(650, 125, QImage::Format_RGB32);
  image.fill(Qt::blue);
  banner.SetPicture(image);
  gsbPrintSummaryPage(&banner, nullptr);
  const auto texts = printed();
  EXPECT_DOUBLE_EQ(find(texts, "IES ROAD REPORT")->at.y(), 2880);
  const Printed* chars = find(texts, "CHARACTERISTICS");
  ASSERT_NE(chars, nullptr);
  EXPECT_EQ(chars->page, 2);
  int titles = 0;
  for (const Printed& p : texts)
    if (p.text.trimmed() == "IES ROAD REPORT") {
      ++titles;
      if (p.page == 2) EXPECT_DOUBLE_EQ(p.at.y(), 720);
    }
  EXPECT_EQ(titles, 2);
}

// The LCS block starts a new page, with the title block, when it would start below H - 5040.
TEST_F(RoadPrint, LCSBlockMovesToANewPageBelowItsLimit) {
  bool movedSeen = false, stayedSeen = false;
  for (int lines = 0; lines <= 40; lines += 2) {
    printer_->KillDoc();  // each summary on a fresh document from page 1
    rec_.Clear();
    PhotometricRecord r = isotropic();
    r.Keywords.ReDim(lines);
    for (int k = 1; k <= lines; ++k) r.Keywords(k) = "[MORE] line " + std::to_string(k);
    show(r);
    CalcRoadReport();
    gsbPrintSummaryPage(nullptr, nullptr);
    const auto texts = printed();
    const Printed* cutoff = find(texts, "Cutoff Classification (deprecated)");
    const Printed* lcs = find(texts, "LUMINAIRE CLASSIFICATION SYSTEM (LCS)");
    ASSERT_TRUE(cutoff && lcs);
    if (cutoff->page != 1) continue;  // the characteristics themselves moved
    printer_->surface().Font.setPointSizeF(10);
    // The block would start after the cutoff row's line and its two empty lines.
    const double start = cutoff->at.y() + 3 * printer_->surface().TextHeight("X");
    const bool moved = lcs->page == 2;
    EXPECT_EQ(moved, start > H() - 5040) << lines << " keyword lines";
    if (moved) {
      movedSeen = true;
      int titles = 0;
      for (const Printed& p : texts)
        if (p.page == 2 && p.text.trimmed() == "IES ROAD REPORT") ++titles;
      EXPECT_EQ(titles, 1);
    } else {
      stayedSeen = true;
      EXPECT_NEAR(lcs->at.y(), start, 1);
    }
  }
  EXPECT_TRUE(movedSeen);
  EXPECT_TRUE(stayedSeen);
}

// ---- candela tabulation -------------------------------------------------------------------------

TEST_F(RoadPrint, CandelaBlocksOfTenOverContinuationPages) {
  show(web(steps(0, 360, 10), steps(0, 180, 0.5f), [](double h, double v) { return 1000 + h + v; }));
  CalcRoadReport();
  const PhotometricRecord& r = gfnWorkingRecord();
  ASSERT_EQ(r.NumHorAngles, 37);
  gsbPrintCandelaPages();
  const auto texts = printed();
  // Angle rows: bold underlined texts, counted per block from each "Angles" heading.
  std::vector<int> blocks;
  std::vector<double> firstColumns;
  for (size_t i = 0; i < texts.size(); ++i) {
    if (texts[i].text.trimmed() != "Angles") continue;
    int n = 0;
    for (size_t j = i + 1; j < texts.size() && std::abs(texts[j].at.y() - texts[i].at.y()) < 1; ++j) {
      if (texts[j].text.trimmed().isEmpty()) continue;
      if (n == 0) firstColumns.push_back(texts[j].at.x());
      ++n;
    }
    blocks.push_back(n);
  }
  EXPECT_EQ(blocks, (std::vector<int>{10, 10, 10, 7}));
  for (double x : firstColumns) EXPECT_DOUBLE_EQ(x, 720 + 936);
  // Every row of every block is printed once, each page after the first starts with the
  // continuation heading, and no page holds a row below the row limit.
  int rows = 0, continued = 0, headings = 0;
  for (const Printed& p : texts) {
    if (p.text.startsWith("Page")) continue;
    if (p.at.x() == 720 && p.text.trimmed() == "180.0") ++rows;
    if (p.text.trimmed() == "CANDELA TABULATION - (Cont.)") ++continued;
    if (p.text.trimmed() == "Vert.") ++headings;
    EXPECT_LT(p.at.y(), H() - 1440 + 400) << p.text.toStdString();
  }
  EXPECT_EQ(rows, 4);
  EXPECT_EQ(headings, 4);
  EXPECT_EQ(continued, pages() - 1);
  EXPECT_GE(pages(), 8);
  EXPECT_EQ(texts.back().text.trimmed(), QString("Page %1").arg(pages()));
}

TEST_F(RoadPrint, CandelaDecimalsFollowTheFile) {
  struct Case {
    std::vector<float> hor;
    std::vector<double> values;  // by vertical angle 0, 45, 90
    std::vector<const char*> expected;
  };
  const Case cases[] = {
      {{0, 22.5f, 45}, {100, 200, 300}, {"0.0", "22.5", "45.0", "0", "45", "90", "100", "300"}},
      {{0}, {0.25, 3, 1.5}, {"0.25", "3.00", "1.50"}},
      {{0}, {0, 0.125, 1}, {"0.000", "0.125", "1.000"}},
  };
  for (const Case& c : cases) {
    rec_.Clear();
    show(web(c.hor, {0, 45, 90}, [&c](double, double v) { return c.values[size_t(v / 45)]; }));
    CalcRoadReport();
    gsbPrintCandelaPages();
    const auto texts = printed();
    for (const char* e : c.expected) EXPECT_NE(find(texts, e), nullptr) << e;
  }
}

// A floodlight of two million candela in a 2.5-degree web with three decimals, and an area light
// whose name has 70 characters: every candela row holds one number per angle in its column, no
// printed number runs into its neighbour, and none carries more digits than a single holds.
TEST_F(RoadPrint, WidestFilesKeepOneNumberPerColumnOnEveryPage) {
  for (const std::string& path : {BrightFloodFixture(), LongNameFixture()}) {
    rec_.Clear();
    std::string message;
    show(ReportTestFile(path, message));
    ASSERT_EQ(message, "") << path;
    CalcRoadReport();
    const PhotometricRecord& r = gfnWorkingRecord();
    gsbPrintCandelaPages();
    const CandelaReading candela = ReadCandelaRows(printed());
    EXPECT_EQ(candela.Values, r.NumHorAngles * r.NumVertAngles) << path;
    EXPECT_EQ(candela.Faults, "") << path;
    gsbPrintSummaryPage(nullptr, nullptr);
    gsbPrintCUPage();
    gsbPrintPolarPages();
    QString all;
    for (const PrintedText& t : printed()) all += t.text + "\n";
    EXPECT_EQ(TouchingTexts(printed()), "") << path;
    EXPECT_EQ(LongNumbers(all), "") << path;
  }
}

// ---- CU graph and flux page --------------------------------------------------------------------

TEST_F(RoadPrint, CUCurvesOfTheIsotropicWebFollowTheClosedForm) {
  show(isotropic());
  CalcRoadReport();
  auto expected = [](double ratio) {
    return QPointF(175 + 900.0 / 7 * ratio, 95 + 900 * std::atan(ratio) / (2 * kPi));
  };
  // On the tab: the street side's red pixels near each closed-form point.
  platform::PictureBox picCUGraph;
  picCUGraph.resize(305, 425);
  std::string error = "stale";
  gsbDrawCUGraph(nullptr, &picCUGraph, 0, 0, 0, 0, 0, 0, 0, gGraphFont, error);
  EXPECT_EQ(error, "");
  const QImage image = picCUGraph.Picture();
  image.save(testOutputDir() + "/Streetlux-cu-graph.png");
  platform::Surface& box = picCUGraph.surface();
  for (double ratio : {1.0, 2.5, 4.0}) {
    const QPointF p = expected(ratio);
    bool curve = false;
    for (int dx = -2; dx <= 2; ++dx)
      for (int dy = -2; dy <= 2; ++dy) {
        const QColor c = image.pixelColor(box.ToPixels(p.x(), p.y()).toPoint() + QPoint(dx, dy));
        curve = curve || c == QColor(255, 0, 0) || c == QColor(0, 0, 255);
      }
    EXPECT_TRUE(curve) << ratio;
  }

  // On paper: every curve point in frame units, the labels where the passes put them.
  gsbDrawCUGraph(&printer_->hDC(), nullptr, 0, 0, 1, 720, 1872, 6100, 8640, gGraphFont, error);
  EXPECT_EQ(error, "");
  auto frame = [&](QPointF px) {
    const QPointF t = printer_->surface().FromPixels(px);
    return QPointF((t.x() - 720) * 1001 / 6100, 1000 - (t.y() - 1872) * 1000 / 8640);
  };
  for (long colour : {platform::RGB(255, 0, 0), platform::RGB(0, 0, 255)}) {
    int segments = 0;
    for (const auto& l : rec_.lines) {
      if (l.color != colour) continue;
      ++segments;
      const QPointF end = frame(l.to);
      const double ratio = (end.x() - 175) / (900.0 / 7);
      EXPECT_NEAR(end.y(), expected(ratio).y(), 2.5) << ratio;
      if (segments == 20) EXPECT_NEAR(ratio, 5, 0.02);
    }
    EXPECT_EQ(segments, 20);
  }
  auto textAt = [&](const QString& t) {
    for (const auto& x : rec_.texts)
      if (x.text == t) return frame(x.topLeft);
    return QPointF(-1, -1);
  };
  EXPECT_NEAR(textAt("1.0").y(), 995, 2.5);
  EXPECT_NEAR(textAt("5").x(), 175 + 5 * 900.0 / 7, 2.5);
  EXPECT_NEAR(textAt(" SS").y(), expected(5).y() + 35, 2.5);
  EXPECT_NEAR(textAt(" HS").y(), expected(5).y(), 2.5);
  EXPECT_NEAR(textAt("Street Width / Mounting Height").y(), 50, 2.5);
}

TEST_F(RoadPrint, FluxPageTotalsAreTheSumsOfItsRows) {
  for (bool absolute : {false, true}) {
    rec_.Clear();
    PhotometricRecord r = web(steps(0, 360, 22.5f), steps(0, 180, 5),
                              [](double h, double v) { return 1000 + 3 * h + (v < 90 ? 500 : 0); });
    if (absolute) r.LumensPerLamp = -1;
    show(r);
    CalcRoadReport();
    gsbPrintCUPage();
    const auto texts = printed();
    EXPECT_DOUBLE_EQ(find(texts, "FLUX DISTRIBUTION")->at.y(), 10800);
    // Header and rows in their columns: lumens at 3600, percentages at 5040.
    ASSERT_NE(find(texts, absolute ? "Of Luminaire" : "Of Lamp"), nullptr);
    EXPECT_DOUBLE_EQ(find(texts, absolute ? "Of Luminaire" : "Of Lamp")->at.x(), 5040);
    EXPECT_DOUBLE_EQ(find(texts, "Percent")->at.x(), 5040);
    EXPECT_DOUBLE_EQ(find(texts, "Lumens")->at.x(), 3600);
    auto lumens = [&](const char* row) { return valueBeside(texts, row).toDouble(); };
    EXPECT_NEAR(lumens("Downward Total"), lumens("Downward Street Side") + lumens("Downward House Side"), 1e-6);
    EXPECT_NEAR(lumens("Upward Total"), lumens("Upward Street Side") + lumens("Upward House Side"), 1e-6);
    EXPECT_NEAR(lumens("Total Flux"), lumens("Downward Total") + lumens("Upward Total"), 1e-6);
    double x = 0;
    valueBeside(texts, "Total Flux", &x);
    EXPECT_DOUBLE_EQ(x, 3600);
    if (absolute) {
      const Printed* total = find(texts, "Total Flux");
      for (const Printed& p : texts)
        if (std::abs(p.at.y() - total->at.y()) < 1 && p.at.x() == 5040) EXPECT_EQ(p.text.trimmed(), "100.0");
    }
    // The graph ends above the flux heading (the last line is the footer's rule).
    for (size_t i = 0; i + 1 < rec_.lines.size(); ++i)
      EXPECT_LT(printer_->surface().FromPixels(rec_.lines[i].from).y(), 10800);
  }
}

// A side's single prints with its seven digits rounded half up, 82672.945 as 82673.0, and the
// totals add what the rows print (81046.6 + 82673.0 = 163719.6), not the unrounded sides.
TEST_F(RoadPrint, FluxTotalsAddTheRowsAsPrinted) {
  show(web(steps(0, 360, 22.5f), steps(0, 180, 5), [](double, double) { return 1000.0; }));
  CalcRoadReport();
  gDownStreetLumens = 81046.6f;
  gDownHouseLumens = 82672.945f;
  gUpStreetLumens = 0.05f;
  gUpHouseLumens = 12.25f;
  std::map<std::string, std::string> shown;
  for (const FluxRow& row : gfnFluxRows(gfnWorkingRecord())) shown[row.Head + " " + row.Side] = row.LumensText;
  EXPECT_EQ(shown["Downward Street Side"], "81046.6");
  EXPECT_EQ(shown["Downward House Side"], "82673.0");
  EXPECT_EQ(shown["Downward Total"], "163719.6");
  EXPECT_EQ(shown["Upward Street Side"], "0.1");
  EXPECT_EQ(shown["Upward House Side"], "12.3");
  EXPECT_EQ(shown["Upward Total"], "12.4");
  EXPECT_EQ(shown["Total Flux "], "163732.0");
}

// ---- the print dialog --------------------------------------------------------------------------------

TEST_F(RoadPrint, DialogTicksFromTheSettingsInMemory) {
  show(isotropic());
  CalcRoadReport();
  RoadReportSettings.SetBool("InclCandela", false);
  RoadReportSettings.SetBool("InclIsoCd", false);
  {
    frmRoadPrintDetails dlg(nullptr, nullptr);
    EXPECT_TRUE(dlg.chkSummary->isChecked());
    EXPECT_FALSE(dlg.chkCandela->isChecked());
    EXPECT_TRUE(dlg.chkCUGraph->isChecked());
    EXPECT_FALSE(dlg.chkIsolines->isChecked());
    EXPECT_EQ(dlg.chkLCS->isChecked(), RoadReportSettings.Bool("InclLCS"));
    EXPECT_TRUE(dlg.chkLCS->isEnabled());
    EXPECT_EQ(dlg.windowTitle(), "Print Details");
  }
  gLCSAvailable = 0;
  RoadReportSettings.SetBool("InclLCS", true);
  frmRoadPrintDetails dlg(nullptr, nullptr);
  EXPECT_FALSE(dlg.chkLCS->isChecked());
  EXPECT_FALSE(dlg.chkLCS->isEnabled());
}

// Three copies of summary, candela and CU pages: three documents, each numbered from page 1 in
// the fixed order; a printer error abandons the copy and says so.
TEST_F(RoadPrint, CopiesAreDocumentsOfTheirOwnAndAnErrorIsShown) {
  show(web(steps(0, 90, 45), steps(0, 90, 45), [](double, double) { return 500.0; }));
  CalcRoadReport();
  frmRoadPrintDetails dlg(nullptr, nullptr);
  for (QCheckBox* b : {dlg.chkPolarCurves, dlg.chkIsolines, dlg.chkLCS}) b->setChecked(false);
  dlg.txtCopies->setText("3");
  dlg.cmdOk->click();
  EXPECT_EQ(ReportSupport::gDialogCancelled, 0);
  EXPECT_EQ(printer_->DocumentsEnded(), 3);
  EXPECT_EQ(dlg.prgBar->value(), 100);
  QStringList order;
  for (const Printed& p : printed()) {
    const QString t = p.text.trimmed();
    if (t == "CHARACTERISTICS" || t == "CANDELA TABULATION" || t == "FLUX DISTRIBUTION" || t.startsWith("Page"))
      order << t;
  }
  const QStringList copy{"CHARACTERISTICS", "Page 1", "CANDELA TABULATION", "Page 2", "FLUX DISTRIBUTION", "Page 3"};
  EXPECT_EQ(order, copy + copy + copy);

  // A printer that cannot start the document fails the run in the first copy.
  printer_->RecordInto(nullptr);
  printer_->SetPdfOutput("/nonexistent-folder/report.pdf");
  frmRoadPrintDetails failing(nullptr, nullptr);
  failing.cmdOk->click();
  EXPECT_EQ(ReportSupport::gDialogCancelled, -1);
  EXPECT_FALSE(printer_->Printing());
  EXPECT_EQ(printer_->DocumentsEnded(), 0);
  ASSERT_EQ(platform::MsgBoxScript::Log().size(), 1u);
  EXPECT_EQ(platform::MsgBoxScript::Log()[0].title, "Print Error");
  EXPECT_NE(platform::MsgBoxScript::Log()[0].prompt.indexOf(
                "'Printer error: the PDF file /nonexistent-folder/report.pdf could not be written (the folder "
                "/nonexistent-folder does not exist).'"),
            -1);
}

// The watts are written from their single-precision digits.
TEST(RoadUserNumber, SinglePrecisionDigits) {
  EXPECT_EQ(ReportSupport::gfnRegionalNumberText(58.22f, true), "58.22");
  EXPECT_EQ(ReportSupport::gfnRegionalNumberText(0.5f, true), "0.5");
  EXPECT_EQ(ReportSupport::gfnRegionalNumberText(100, true), "100");
}

