// The interior report's printed sections on a printer that records what it prints (with the page
// each text lies on), and the print dialog's copies and errors on a PDF printer read back with
// pdftotext.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <optional>

#include "IndoorFixture.h"
#include "PrintedTexts.h"
#include "ReportDigits.h"
#include "ReportTestFiles.h"
#include "TestApp.h"
#include "platform/ImageControl.h"
#include "platform/MsgBox.h"
#include "platform/Printer.h"
#include "platform/RecordingTarget.h"
#include "reportkit/PrintedPages.h"
#include "tools/interior/IndoorReportPages.h"
#include "tools/interior/frmIndoorPrintDetails.h"

using namespace IndoorReportMod;

namespace {

class IndoorPages : public IndoorTest {
 protected:
  void SetUp() override {
    IndoorTest::SetUp();
    testApp();
    printer_ = std::make_unique<platform::Printer>();
    printer_->RecordInto(&rec_);
    ReportPages::SetPagePrinter(printer_.get());
    ReportPages::gsbSetPageLayout();
    ReportPages::gReportTitle = ReportPages::InteriorTitle;
    ReportPages::gPageNumber = 1;
  }
  void TearDown() override {
    printer_->KillDoc();
    ReportPages::SetPagePrinter(nullptr);
    IndoorTest::TearDown();
  }
  using Printed = PrintedText;
  std::vector<Printed> printed() { return PrintedTexts(rec_, printer_->surface()); }
  int count(const QString& text) {
    int n = 0;
    for (const Printed& p : printed()) n += p.text == text;
    return n;
  }
  std::optional<Printed> find(const QString& text, int from = 0) {
    const std::vector<Printed> all = printed();
    for (size_t i = size_t(from); i < all.size(); ++i)
      if (all[i].text == text) return all[i];
    return std::nullopt;
  }
  int indexOf(const QString& text) {
    const std::vector<Printed> all = printed();
    for (size_t i = 0; i < all.size(); ++i)
      if (all[i].text == text) return int(i);
    return -1;
  }
  // The texts printed on the line of the text at index i.
  std::vector<QString> lineAt(int i) {
    const std::vector<Printed> all = printed();
    std::vector<QString> out;
    for (const Printed& p : all)
      if (p.page == all[size_t(i)].page && std::abs(p.at.y() - all[size_t(i)].at.y()) < 1) out.push_back(p.text);
    return out;
  }
  std::unique_ptr<platform::Printer> printer_;
  platform::RecordingTarget rec_{QSize(816, 1056)};
};

TEST_F(IndoorPages, SummaryPrintsTheLuminanceTableByAngleRows) {
  show(lambertian());
  CalcIndoorReport();
  for (int plane = 1; plane <= 3; ++plane)
    for (int angle = 1; angle <= 5; ++angle) LuminanceTable(plane, angle) = float(plane * 100 + angle);
  IndoorReportSettings.SetBool("InclBanner", false);
  platform::ImageControl banner, picture;
  gsbPrintSummaryPage(banner, picture);
  EXPECT_EQ(find("IES RAZIDA VUZIVA")->at.y(), 720);
  const char* rows[5] = {"45", "55", "65", "75", "85"};
  for (int angle = 1; angle <= 5; ++angle) {
    const int at = indexOf(QString::fromLatin1(rows[angle - 1]));
    ASSERT_GE(at, 0) << rows[angle - 1];
    const std::vector<QString> line = lineAt(at);
    EXPECT_EQ(line, (std::vector<QString>{QString::fromLatin1(rows[angle - 1]), QString::number(100 + angle),
                                          QString::number(200 + angle), QString::number(300 + angle)}));
  }
  EXPECT_EQ(find("Lumens Per Lamp")->at.x(), 720);
  const int perLamp = indexOf("Lumens Per Lamp");
  EXPECT_EQ(printed()[size_t(perLamp + 1)].at.x(), 5040);
  EXPECT_EQ(count("Page 1"), 1);

  // With the banner on and no banner picture, the title block starts at 2880.
  rec_.Clear();
  IndoorReportSettings.SetBool("InclBanner", true);
  gsbPrintSummaryPage(banner, picture);
  EXPECT_EQ(find("IES RAZIDA VUZIVA")->at.y(), 2880);
}

TEST_F(IndoorPages, LongDescriptionsBreakBeforeTheFooter) {
  PhotometricRecord r = lambertian();
  r.Keywords.ReDim(150);
  for (int i = 1; i <= 150; ++i) r.Keywords(i) = "[OTHER] line " + std::to_string(i);
  show(r);
  CalcIndoorReport();
  platform::ImageControl banner, picture;
  gsbPrintSummaryPage(banner, picture);
  const double bottom = printer_->ScaleHeight() - ReportPages::gFooterHeight;
  for (const Printed& p : printed())
    if (p.text.startsWith("[OTHER]")) EXPECT_LT(p.at.y(), bottom) << p.text.toStdString() << " page " << p.page;
  EXPECT_GE(count("IES RAZIDA VUZIVA"), 3);
  EXPECT_GT(find("[OTHER] line 150")->page, 1);
}

TEST_F(IndoorPages, ZonalSharesCUColumnsAndNoDivisionByZero) {
  show(lambertian());
  CalcIndoorReport();
  LampLumens = 1000;
  ZonalLumenSummary.Zone0_20 = 452.7;
  gsbPrintZonalPage();
  const int at = indexOf("0-20");
  EXPECT_EQ(lineAt(at)[2], "45.30");
  EXPECT_EQ(printed()[size_t(at + 2)].at.x(), 3600);
  EXPECT_EQ(count("ZONAL LUMEN SUMMARY"), 2);
  EXPECT_EQ(count("170-180"), 1);

  // Lumens per lamp given without lamps: "N.A." in place of the share, and the page goes on.
  rec_.Clear();
  LampLumens = 0;
  gsbPrintZonalPage();
  EXPECT_EQ(lineAt(indexOf("0-20"))[2], "N.A.");
  EXPECT_EQ(count("Page 2"), 1);

  rec_.Clear();
  gsbPrintCUTablePage();
  const std::vector<double> walls = {1440, 1800, 2160, 2520, 3240, 3600, 3960, 4320, 5040,
                                     5400, 5760, 6480, 6840, 7200, 7920, 8280, 8640, 9360};
  const std::vector<Printed> all = printed();
  const int rw = indexOf("RW");
  for (size_t k = 0; k < walls.size(); ++k) EXPECT_EQ(all[size_t(rw) + 1 + k].at.x(), walls[k]) << k;
  const int ten = indexOf("10");  // the ceiling 10 heading stands over its second wall
  EXPECT_EQ(all[size_t(ten)].at.x(), 8280);
}

// A combined zone is the sum of its unrounded ten-degree zones, rounded only for the page. A small
// lamp of 0.05 cd in every direction has 2 pi 0.05 (cos a - cos b) lm in the zone a-b: ten-degree
// zones of 0.005 to 0.055 lm, so 0-30 holds 2 pi 0.05 (1 - cos 30) = 0.0421 lm (0.04, where its
// printed zones 0.00, 0.01 and 0.02 add up to 0.03), 0-90 and 90-180 pi 0.1 = 0.3142 (0.31, not
// 0.29) and 0-180, the sum of all eighteen, 0.2 pi = 0.6283 (0.63, not 0.58).
TEST_F(IndoorPages, PrintedZoneSumsAreTheUnroundedSumsRounded) {
  constexpr double i = 0.05;
  show(web(steps(0, 360, 22.5f), steps(0, 180, 5), [](double, double) { return i; }));
  CalcIndoorReport();
  double all = 0;
  for (int k = 1; k <= 18; ++k) all += TenDegreeZoneLumens(k);
  EXPECT_DOUBLE_EQ(ZonalLumenSummary.Zone0_180, all);
  EXPECT_NEAR(ZonalLumenSummary.Zone0_180, 4 * kPi * i, 0.002 * 4 * kPi * i);
  gsbPrintZonalPage();
  // A row's lumens: of the summary's row, or (last) of the ten-degree table's, whose labels 70-80
  // and 80-90 the summary has too.
  auto lumens = [&](const char* label, bool last = false) {
    int at = -1;
    const std::vector<Printed> all = printed();
    for (size_t n = 0; n < all.size(); ++n)
      if (all[n].text == label && (last || at < 0)) at = int(n);
    const std::vector<QString> cells = lineAt(at);
    return cells.size() > 1 ? cells[1].toStdString() : std::string();
  };
  const struct { const char* label; const char* printed; } zones[] = {
      {"0-10", "0.00"}, {"10-20", "0.01"}, {"20-30", "0.02"}, {"80-90", "0.05"}};
  for (const auto& zone : zones) EXPECT_EQ(lumens(zone.label, true), zone.printed) << zone.label;
  const struct { const char* label; const char* printed; } sums[] = {
      {"0-30", "0.04"}, {"0-90", "0.31"}, {"90-180", "0.31"}, {"0-180", "0.63"}};
  for (const auto& sum : sums) EXPECT_EQ(lumens(sum.label), sum.printed) << sum.label;
  // The whole is 100 % of itself (not the 100.30 of its printed 0.63 lm over 0.6283).
  EXPECT_EQ(lineAt(indexOf("0-180"))[3], "100.00");
  // The window's table shows the same sums.
  for (const ZoneLine& line : gfnZoneLines())
    for (const auto& sum : sums)
      if (line.Label == sum.label) EXPECT_EQ(line.Lumens, sum.printed) << sum.label;
}

// CU figures of three digits (a bare lamp in a white room: CU above 1 at small ratios) stand apart
// on paper: every number ends, a blank's width before its neighbour to the right begins.
TEST_F(IndoorPages, ThreeDigitCUNumbersNeverRunTogether) {
  show(web(steps(0, 360, 22.5f), steps(0, 180, 5), [](double, double) { return 1000.0; }, 12566));
  CalcIndoorReport();
  ASSERT_GT(CUTable(1).Ceilings(1).Walls(1).Floors(1).CU, 1.0f);
  rec_.Clear();
  gsbPrintCUTablePage();
  int lines = 0, threeDigits = 0;
  for (size_t i = 0; i + 1 < rec_.texts.size(); ++i) {
    const auto& a = rec_.texts[i];
    const auto& b = rec_.texts[i + 1];
    bool number = false;
    a.text.trimmed().toInt(&number);
    if (!number || std::abs(a.topLeft.y() - b.topLeft.y()) > 0.01 || !(b.topLeft.x() > a.topLeft.x())) continue;
    ++lines;
    threeDigits += a.text.trimmed().size() == 3;
    // At least a blank (about half a digit) between the end of one number and the start of the
    // next, so that the numbers read apart, also in a text taken from the page.
    const double digit = a.width / a.text.trimmed().size();
    EXPECT_GE(b.topLeft.x() - (a.topLeft.x() + a.width), 0.45 * digit) << a.text.toStdString() << " then "
                                                                      << b.text.toStdString();
  }
  EXPECT_GT(lines, 150);
  EXPECT_GE(threeDigits, 3);
}

TEST_F(IndoorPages, CandelaBlocksOfTenAndContinuationPages) {
  show(web(steps(0, 360, 10), steps(0, 90, 5), [](double h, double v) { return 5000 + 2 * h + v; }));  // 37 x 19
  CalcIndoorReport();
  gsbPrintCandelaPages();
  EXPECT_EQ(count("Vert."), 4);
  EXPECT_EQ(count("0"), 4 + 1);  // the first angle of each block's rows and of the first block's angles
  const Printed last = *find("360");
  EXPECT_EQ(last.at.x(), 720 + 936 * 7);
  EXPECT_EQ(count("CANDELA TABULATION"), 1);

  rec_.Clear();
  show(web({0, 90}, steps(0, 180, 1), [](double, double v) { return 1000 - v; }));
  CalcIndoorReport();
  gsbPrintCandelaPages();
  EXPECT_GE(count("CANDELA TABULATION - (Cont.)"), 2);
  EXPECT_EQ(count("Vert."), 1);  // a block that goes on repeats no angle header
  EXPECT_EQ(count("180"), 1);
}

// A floodlight of two million candela in a 2.5-degree web with three decimals, and an area light
// whose name has 70 characters: every candela row holds one number per angle in its column, no
// printed number runs into its neighbour, and none carries more digits than a single holds.
TEST_F(IndoorPages, WidestFilesKeepOneNumberPerColumnOnEveryPage) {
  for (const std::string& path : {BrightFloodFixture(), LongNameFixture()}) {
    rec_.Clear();
    std::string message;
    show(ReportTestFile(path, message));
    ASSERT_EQ(message, "") << path;
    CalcIndoorReport();
    const PhotometricRecord& r = gfnWorkingRecord();
    gsbPrintCandelaPages();
    const CandelaReading candela = ReadCandelaRows(printed());
    EXPECT_EQ(candela.Values, r.NumHorAngles * r.NumVertAngles) << path;
    EXPECT_EQ(candela.Faults, "") << path;
    platform::ImageControl banner, picture;
    gsbPrintSummaryPage(banner, picture);
    gsbPrintZonalPage();
    gsbPrintCUTablePage();
    gsbPrintPolarPages();
    QString all;
    for (const Printed& t : printed()) all += t.text + "\n";
    EXPECT_EQ(TouchingTexts(printed()), "") << path;
    EXPECT_EQ(LongNumbers(all), "") << path;
  }
}

TEST_F(IndoorPages, PolarPagesCombinedOrOnePerCurve) {
  show(lambertian());
  CalcIndoorReport();
  IndoorReportSettings.SetBool("SeparatePlots", true);
  gsbPrintPolarPages();
  EXPECT_EQ(count("POLAR GRAPH"), 2);
  EXPECT_EQ(find("Vertical Plane Through Horizontal Angles (0 - 180) (Through Max. Cd.)")->page, 1);
  EXPECT_EQ(find("Horizontal Cone Through Vertical Angle (0) (Through Max. Cd.)")->page, 2);

  rec_.Clear();
  IndoorReportSettings.SetBool("SeparatePlots", false);
  IndoorReportSettings.SetBool("VertPlaneRange2", true);
  IndoorReportSettings.Set("VertPlaneRange2Angle", 22.5);
  gsbPrintPolarPages();
  EXPECT_EQ(count("POLAR GRAPH"), 1);
  EXPECT_TRUE(find("# 1 - Vertical Plane Through Horizontal Angles (0 - 180) (Through Max. Cd.)"));
  EXPECT_TRUE(find("# 2 - Vertical Plane Through Horizontal Angles (22.5 - 202.5)"));
  EXPECT_TRUE(find("# 3 - Horizontal Cone Through Vertical Angle (0) (Through Max. Cd.)"));
}

std::string pdfText(const QString& file) {
  QProcess p;
  p.start("pdftotext", {"-layout", file, "-"});
  if (!p.waitForFinished(30000)) return "<pdftotext did not end>";
  return p.readAllStandardOutput().toStdString();
}

TEST_F(IndoorTest, ThreeCopiesAreThreeDocumentsAndAFailureLeavesNoneOpen) {
  testApp();
  show(lambertian());
  CalcIndoorReport();
  QTemporaryDir dir;
  platform::Printer printer;
  printer.SetPdfOutput(dir.filePath("report.pdf"));
  ReportPages::SetPagePrinter(&printer);
  ReportPages::gReportTitle = ReportPages::InteriorTitle;
  platform::ImageControl banner, picture;
  {
    frmIndoorPrintDetails dlg(&banner, &picture);
    for (QCheckBox* c : {dlg.chkCandelaArray, dlg.chkZonalLumens, dlg.chkCUTable}) c->setChecked(false);
    dlg.spnCopies->setValue(3);
    EXPECT_EQ(dlg.txtCopies->text(), "3");
    dlg.cmdOk_Click();
  }
  EXPECT_EQ(ReportSupport::gDialogCancelled, 0);
  ASSERT_EQ(printer.DocumentsEnded(), 3);
  for (int copy = 1; copy <= 3; ++copy) {
    const std::string text = pdfText(printer.PdfDocument(copy));
    EXPECT_NE(text.find("CHARACTERISTICS"), std::string::npos) << copy;
    EXPECT_LT(text.find("CHARACTERISTICS"), text.find("POLAR GRAPH")) << copy;
    EXPECT_NE(text.find("Page 1"), std::string::npos) << copy;
    EXPECT_EQ(text.find("Page 4"), std::string::npos) << copy;
  }

  // No copy, or no section ticked: nothing is printed, and the dialog ends as after a run.
  for (const bool noSection : {false, true}) {
    frmIndoorPrintDetails dlg(&banner, &picture);
    if (noSection)
      for (QCheckBox* c : {dlg.chkSummary, dlg.chkCandelaArray, dlg.chkZonalLumens, dlg.chkCUTable, dlg.chkPolarCurves})
        c->setChecked(false);
    else
      dlg.spnCopies->setValue(0);
    dlg.cmdOk_Click();
    EXPECT_EQ(ReportSupport::gDialogCancelled, 0);
    EXPECT_EQ(printer.DocumentsEnded(), 3) << noSection;
  }

  // A printer that cannot take the document: "Print Error", and no document is left open.
  printer.SetPdfOutput(dir.filePath("no/such/folder/failed.pdf"));
  platform::MsgBoxScript::Reset();
  platform::MsgBoxScript::SetScripted(true);
  {
    frmIndoorPrintDetails dlg(&banner, &picture);
    dlg.cmdOk_Click();
  }
  ASSERT_EQ(platform::MsgBoxScript::Log().size(), 1u);
  EXPECT_EQ(platform::MsgBoxScript::Log()[0].title, "Print Error");
  EXPECT_TRUE(platform::MsgBoxScript::Log()[0].prompt.startsWith("The following error occured while attempting to print '"));
  platform::MsgBoxScript::Reset();
  EXPECT_EQ(ReportSupport::gDialogCancelled, -1);
  EXPECT_EQ(printer.DocumentsEnded(), 0);
  EXPECT_FALSE(printer.Printing());
  ReportPages::SetPagePrinter(nullptr);
}

TEST_F(IndoorTest, PrintDialogTicksFromTheSettingsAndCancelPrintsNothing) {
  testApp();
  IndoorReportSettings.SetBool("InclZonal", false);
  platform::ImageControl banner, picture;
  frmIndoorPrintDetails dlg(&banner, &picture);
  EXPECT_TRUE(dlg.chkSummary->isChecked());
  EXPECT_TRUE(dlg.chkCandelaArray->isChecked());
  EXPECT_FALSE(dlg.chkZonalLumens->isChecked());
  EXPECT_TRUE(dlg.chkCUTable->isChecked());
  EXPECT_TRUE(dlg.chkPolarCurves->isChecked());
  EXPECT_EQ(dlg.spnCopies->maximum(), 10);
  EXPECT_EQ(dlg.spnCopies->minimum(), 0);
  dlg.reject();
  EXPECT_EQ(ReportSupport::gDialogCancelled, -1);
  EXPECT_FALSE(IndoorReportSettings.Bool("InclZonal"));
}

}  // namespace
