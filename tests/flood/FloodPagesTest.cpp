// The floodlight report's printed sections on a printer that records what it prints (with the page
// each text lies on), and the print dialog's copies and errors on a PDF printer read back with
// pdftotext.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QProcess>
#include <QSpinBox>
#include <QTemporaryDir>
#include <optional>

#include "FloodPrinterFixture.h"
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
#include "tools/flood/FloodReportPages.h"
#include "tools/flood/frmFloodPrintDetails.h"

using namespace FloodReportMod;

namespace {

// Shared ground for the page tests: a test puts a web in the working record, runs CalcFloodReport,
// then calls the gsbPrint functions, and the helpers here search what the printer recorded. The
// record grows with each section printed, so counts and page numbers cover everything since the
// test began or since the last rec_.Clear(). The two picture boxes are the ones handed to the
// axial and isocandela pages, and each test gets new ones.
class FloodPages : public FloodPrinterTest {
 protected:
  void SetUp() override {
    FloodPrinterTest::SetUp();
    picPhotoMore_ = std::make_unique<platform::PictureBox>();
    picIsoCD_ = std::make_unique<platform::PictureBox>();
    picPhotoMore_->resize(380, 380);
    picIsoCD_->resize(270, 393);
  }
  // Matches the whole text, not a part of it, so "AXIAL CANDELA" is not satisfied by its "(Cont.)"
  // heading. The first match in recorded order wins, and an unprinted text gives nullopt.
  std::optional<PrintedText> find(const QString& text) {
    for (const PrintedText& p : printed())
      if (p.text == text) return p;
    return std::nullopt;
  }
  int count(const QString& text) {
    int n = 0;
    for (const PrintedText& p : printed()) n += p.text == text;
    return n;
  }
  // The texts on the line of the first text that reads `text`.
  std::vector<QString> lineOf(const QString& text) {
    // A line is every text on the same page whose height differs by less than 1 from the label's.
    // The label itself is included, so in a line of label and value the value is element 1. An
    // unprinted label gives an empty list, so a caller that indexes the result relies on the label
    // being there.
    const auto at = find(text);
    std::vector<QString> out;
    if (!at) return out;
    for (const PrintedText& p : printed())
      if (p.page == at->page && std::abs(p.at.y() - at->at.y()) < 1) out.push_back(p.text);
    return out;
  }
  // Stays 0 when nothing has been printed.
  int lastPage() {
    int page = 0;
    for (const PrintedText& p : printed()) page = std::max(page, p.page);
    return page;
  }
  std::unique_ptr<platform::PictureBox> picPhotoMore_, picIsoCD_;
};

TEST_F(FloodPages, SummaryOfTheGaussianBeamAndItsAxialTable) {
  showGauss();
  CalcFloodReport();
  platform::ImageControl banner, picture;
  gsbPrintSummaryPage(banner, picture);
  EXPECT_TRUE(find("IES FLOOD REPORT"));
  // The path is cut to the file's name and put in capitals.
  EXPECT_TRUE(find("PHOTOMETRIC FILENAME : GAUSS_BEAM.IES"));
  // No banner picture: the title block still starts below the banner's place.
  EXPECT_NEAR(find("IES FLOOD REPORT")->at.y(), 2880, 1);
  // The beam falls to 10% at sqrt(ln 10 / ln 2) = 1.82 times its half-value angles of 10 and 6
  // degrees. That makes the field about 36.5 degrees wide and 21.9 high, which are NEMA types 3
  // and 2.
  EXPECT_EQ(lineOf("NEMA Type"), (std::vector<QString>{"NEMA Type", "3 H x 2 V"}));
  // The fixture's intensity halves at h = 10 and at v = 6, so the full angles are 20.0 and 12.0.
  EXPECT_EQ(lineOf("Horizontal Beam Angle (50%)")[1], "20.0");
  EXPECT_EQ(lineOf("Vertical Beam Angle (50%)")[1], "12.0");
  EXPECT_EQ(lineOf("Maximum Candela Angle")[1], "0H  0V");
  EXPECT_EQ(lineOf("Beam Lumens")[1], QString::fromStdString(ReportSupport::gfnFormatDecimals(BeamLumens, 0) + ""));
  EXPECT_EQ(lineOf("Ballast Factor")[1], "1.00");
  // Values stand in a column 3600 to the right of the left margin at 720.
  EXPECT_NEAR(find("3 H x 2 V")->at.x(), 720 + 3600, 1);
  EXPECT_TRUE(find("AXIAL CANDELA"));
  // 101 vertical angles: the table runs on over a continuation page.
  EXPECT_EQ(count("AXIAL CANDELA - (Cont.)"), 1);
  EXPECT_EQ(lastPage(), 3);
}

TEST_F(FloodPages, ConvertedWebContinuesItsAxialTable) {
  // A cosine source shining downwards: 1000 cd at v = 0, falling to nothing at 90 and dark above.
  // The factor 0.0174533 turns degrees into radians.
  show(web(1, steps(0, 360, 15), steps(0, 180, 5), [](double, double v) { return v < 90 ? 1000 * std::cos(v * 0.0174533) : 0.0; }));
  CalcFloodReport();
  const PhotometricRecord& r = gfnWorkingRecord();
  // Taken after CalcFloodReport, because the conversion changes the angles: the web goes in with
  // 25 horizontal and 37 vertical ones. The assertion makes sure the converted table is long
  // enough for the continuation checked below.
  const int rows = std::max(r.NumHorAngles, r.NumVertAngles);
  ASSERT_GT(rows, 60);
  platform::ImageControl banner, picture;
  // Without the banner its place is not kept free, so the title block moves up from 2880 to 720.
  FloodReportSettings.SetBool("InclBanner", false);
  gsbPrintSummaryPage(banner, picture);
  EXPECT_NEAR(find("IES FLOOD REPORT")->at.y(), 720, 1);
  EXPECT_TRUE(find("Note: Candela values converted from Type-C to Type-B"));
  EXPECT_EQ(count("AXIAL CANDELA - (Cont.)"), 1);
  EXPECT_EQ(count("DEG."), 4);
}

// The printed summary says, below the conversion note, how much of the luminaire lies above the
// horizontal: half of an isotropic source, 2 pi 1000 = 6283 lm.
TEST_F(FloodPages, SummaryNotesTheLightAboveTheHorizontal) {
  show(web(1, {0}, steps(0, 180, 5), [](double, double) { return 1000.0; }));
  CalcFloodReport();
  platform::ImageControl banner, picture;
  gsbPrintSummaryPage(banner, picture);
  const auto conversion = find("Note: Candela values converted from Type-C to Type-B");
  const auto share = find("Note: 50.0 % of the luminaire lumens (6283 lm) lie above the horizontal.");
  const auto hemisphere = find("The arrays and charts show the front hemisphere only.");
  // Stops the test here if a note is missing, since the lines below dereference all three.
  ASSERT_TRUE(conversion && share && hemisphere);
  EXPECT_LT(conversion->at.y(), share->at.y());
  EXPECT_LT(share->at.y(), hemisphere->at.y());
  // The whole sphere gives 4 pi 1000 = 12566 lm. The web's lamp is rated at 1000 lm, so this
  // figure can only come from summing the candela.
  EXPECT_EQ(lineOf("Luminaire Lumens")[1], "12566");
  EXPECT_EQ(lineOf("Maximum Candela")[1], "1000");
}

TEST_F(FloodPages, CandelaMarksAndLumenShares) {
  // The beam peaks at 1000 cd on the axis, which puts the beam edge at 500 and the field edge at
  // 100. Horizontal angles from 0 to 90 with vertical ones from -90 to 90 describe one side of the
  // beam.
  PhotometricRecord web1 = web(2, steps(0, 90, 10), steps(-90, 90, 10), beam);
  show(web1);
  CalcFloodReport();
  gsbPrintCandelaPages();
  EXPECT_TRUE(find("CANDELA TABULATION"));
  EXPECT_TRUE(find("Beam Edge = 500 Cd (50% of Max.)"));
  bool axisMarked = false, edgeUnmarked = true;
  for (const PrintedText& p : printed()) {
    // One marked text is enough to set axisMarked, while edgeUnmarked starts true and a single
    // marked 100 clears it for good. The mark is part of the value's own text, so both are judged
    // from one string.
    axisMarked = axisMarked || (p.text.startsWith("1000") && p.text.endsWith(" *"));
    if (p.text.startsWith("100.") || p.text == "100") edgeUnmarked = edgeUnmarked && !p.text.endsWith("*");
  }
  EXPECT_TRUE(axisMarked);
  EXPECT_TRUE(edgeUnmarked);
  EXPECT_TRUE(find("Field Edge = 100 Cd (10% of Max.)"));
  gsbPrintLumenPage();
  EXPECT_TRUE(find("LUMEN TABULATION"));
  // The luminaire's line is the table's total, half the luminaire for light wholly below.
  const float shown = LumenGrid(LumenGrid.UBound(1), LumenGrid.UBound(2));
  EXPECT_TRUE(find(QString::fromStdString("Total Luminaire Lumens (one side of beam only) = " +
                                          ReportSupport::gfnFormatDecimals(shown, 2))));
  // The last row and column of LumenGrid hold the grand total. It is summed over the grid's cells,
  // so it is compared with half the luminaire's lumens to within 0.5%.
  EXPECT_NEAR(shown, LuminaireLumens / 2, 0.005 * LuminaireLumens / 2);
  EXPECT_EQ(count("Total"), 2);  // heading the totals column and the last value line
  bool marked = false;
  for (const PrintedText& p : printed()) marked = marked || p.text.endsWith(" *");
  EXPECT_TRUE(marked);

  // With both sets of angles starting at 0 the web covers a quarter of the beam, so the printed
  // field total is FieldLumens / 4. The first web's pages are still in the record, as nothing is
  // cleared in between.
  show(web(2, steps(0, 90, 10), steps(0, 90, 10), beam));
  CalcFloodReport();
  gsbPrintLumenPage();
  EXPECT_TRUE(find(QString::fromStdString("Total Field Lumens (one quarter of beam only) = " +
                                          ReportSupport::gfnFormatDecimals(FieldLumens / 4.0f, 2) + "")));
}

TEST_F(FloodPages, CandelaBlocksOfTenAngles) {
  // In blocks of ten the 25 angles make 10 + 10 + 5, and each of the three blocks carries the
  // heading once.
  show(web(2, steps(0, 120, 5), steps(-90, 90, 10), beam));  // 25 horizontal angles
  CalcFloodReport();
  gsbPrintCandelaPages();
  EXPECT_EQ(count("Horizontal Angles"), 3);
}

// A floodlight of two million candela in a 2.5-degree web with three decimals, and an area light
// whose name has 70 characters: every candela row holds one number per angle in its column (a
// value's "*" with it), no printed number runs into its neighbour, and none carries more digits
// than a single holds.
TEST_F(FloodPages, WidestFilesKeepOneNumberPerColumnOnEveryPage) {
  for (const std::string& path : {BrightFloodFixture(), LongNameFixture()}) {
    // Without this the second file's rows would be counted together with the first file's.
    rec_.Clear();
    std::string message;
    show(ReportTestFile(path, message));
    ASSERT_EQ(message, "") << path;
    CalcFloodReport();
    const PhotometricRecord& r = gfnWorkingRecord();
    gsbPrintCandelaPages();
    // Read before the other sections print, so that only candela rows are in the record. The
    // checks for touching texts and long numbers come after the last section and cover all pages.
    const CandelaReading candela = ReadCandelaRows(printed());
    EXPECT_EQ(candela.Values, r.NumHorAngles * r.NumVertAngles) << path;
    EXPECT_EQ(candela.Faults, "") << path;
    platform::ImageControl banner, picture;
    gsbPrintSummaryPage(banner, picture);
    gsbPrintLumenPage();
    gsbPrintAxialPage(*picPhotoMore_);
    gsbPrintIsocandelaPage(*picIsoCD_);
    QString all;
    // The line break keeps the digits of two neighbouring texts from reading as one long number.
    for (const PrintedText& t : printed()) all += t.text + "\n";
    EXPECT_EQ(TouchingTexts(printed()), "") << path;
    EXPECT_EQ(LongNumbers(all), "") << path;
  }
}

TEST_F(FloodPages, AxialPagesCombinedOrOnePerAxis) {
  show(web(2, steps(0, 90, 10), steps(-90, 90, 10), beam));
  CalcFloodReport();
  gsbPrintAxialPage(*picPhotoMore_);
  EXPECT_EQ(count("AXIAL CANDELA DISPLAY"), 1);
  EXPECT_TRUE(find("H - Horizontal Axial Candela"));
  EXPECT_TRUE(find("V - Vertical Axial Candela"));
  EXPECT_TRUE(find("Maximum Candela = 1000   Located At Horizontal Angle = 0, Vertical Angle = 0"));

  rec_.Clear();
  // Settings hold from one call to the next, so the last part below still has separate plots on
  // and the horizontal one off.
  FloodReportSettings.SetBool("SeparatePlots", true);
  FloodReportSettings.SetBool("HorTypeB", false);
  gsbPrintAxialPage(*picPhotoMore_);
  EXPECT_EQ(count("AXIAL CANDELA DISPLAY"), 1);
  EXPECT_TRUE(find("Vertical Axial Candela"));
  EXPECT_FALSE(find("Horizontal Axial Candela"));

  rec_.Clear();
  // With both axes switched off not even the page's heading is printed.
  FloodReportSettings.SetBool("VertTypeB", false);
  gsbPrintAxialPage(*picPhotoMore_);
  EXPECT_EQ(count("AXIAL CANDELA DISPLAY"), 0);
}

TEST_F(FloodPages, IsocandelaPageWithItsThreeLines) {
  show(web(2, steps(0, 90, 5), steps(-90, 90, 5), beam));
  CalcFloodReport();
  gsbPrintIsocandelaPage(*picIsoCD_);
  EXPECT_TRUE(find("ISOCANDELA CURVES"));
  EXPECT_TRUE(find("Horizontal Angles"));
  const auto max = find("Maximum Candela = 1000   Located At Horizontal Angle = 0, Vertical Angle = 0");
  ASSERT_TRUE(max);
  EXPECT_NEAR(max->at.y(), 12240, 1);
  EXPECT_TRUE(find("50% Maximum Candela = 500"));
  EXPECT_TRUE(find("10% Maximum Candela = 100"));
  // The page's texts after the chart print unmapped, at the left margin.
  EXPECT_NEAR(max->at.x(), 720, 1);
}

// A program that cannot be started or runs past 30 seconds gives a marker text with no section
// name in it, so the caller's searches fail instead of passing on empty output.
std::string pdfText(const QString& file) {
  QProcess p;
  p.start("pdftotext", {"-layout", file, "-"});
  if (!p.waitForFinished(30000)) return "<pdftotext did not end>";
  return p.readAllStandardOutput().toStdString();
}

// Built on FloodTest rather than FloodPages because it needs real PDF documents, so it installs a
// printer of its own.
TEST_F(FloodTest, CopiesAreDocumentsOfTheirOwnAndAFailureShowsPrintError) {
  testApp();
  show(web(2, steps(0, 90, 10), steps(-90, 90, 10), beam));
  CalcFloodReport();
  QTemporaryDir dir;
  platform::Printer printer;
  printer.SetPdfOutput(dir.filePath("report.pdf"));
  ReportPages::SetPagePrinter(&printer);
  ReportPages::gReportTitle = ReportPages::FloodTitle;
  platform::ImageControl banner, picture;
  platform::PictureBox axial, iso;
  axial.resize(380, 380);
  iso.resize(270, 393);
  {
    frmFloodPrintDetails dlg(&banner, &picture, &axial, &iso);
    dlg.spnCopies->setValue(2);
    dlg.cmdOk_Click();
  }
  EXPECT_EQ(ReportSupport::gDialogCancelled, 0);
  ASSERT_EQ(printer.DocumentsEnded(), 2);
  for (int copy = 1; copy <= 2; ++copy) {
    const std::string text = pdfText(printer.PdfDocument(copy));
    // The search for each section starts where the last one was found, which checks their order as
    // well as their presence. A missing section leaves the position alone, so the ones after it
    // are still looked for.
    size_t at = 0;
    for (const char* section : {"CHARACTERISTICS", "CANDELA TABULATION", "LUMEN TABULATION", "AXIAL CANDELA DISPLAY",
                                "ISOCANDELA CURVES"}) {
      const size_t next = text.find(section, at);
      EXPECT_NE(next, std::string::npos) << section << " in copy " << copy;
      at = next == std::string::npos ? at : next;
    }
    EXPECT_NE(text.find("Page 1"), std::string::npos);
  }

  // The folder does not exist, so the document cannot be written and printing fails.
  printer.SetPdfOutput(dir.filePath("no/such/folder/failed.pdf"));
  platform::MsgBoxScript::Reset();
  platform::MsgBoxScript::SetScripted(true);
  {
    frmFloodPrintDetails dlg(&banner, &picture, &axial, &iso);
    dlg.cmdOk_Click();
  }
  ASSERT_EQ(platform::MsgBoxScript::Log().size(), 1u);
  EXPECT_EQ(platform::MsgBoxScript::Log()[0].title, "Print Error");
  platform::MsgBoxScript::Reset();
  // A failed print leaves the same value as a cancelled dialog, where the successful run above
  // left 0.
  EXPECT_EQ(ReportSupport::gDialogCancelled, -1);
  EXPECT_FALSE(printer.Printing());
  // The printer is a local of this test, so the pages must let go of its address before it is
  // destroyed.
  ReportPages::SetPagePrinter(nullptr);
}

TEST_F(FloodTest, PrintDialogTicksFromTheSettings) {
  testApp();
  // Must come before the dialog is built, as the ticks are checked straight after construction.
  FloodReportSettings.SetBool("InclLumArray", false);
  platform::ImageControl banner, picture;
  platform::PictureBox axial, iso;
  frmFloodPrintDetails dlg(&banner, &picture, &axial, &iso);
  EXPECT_TRUE(dlg.chkSummary->isChecked());
  EXPECT_FALSE(dlg.chkLumenArray->isChecked());
  EXPECT_TRUE(dlg.chkIsocandelaPlot->isChecked());
  EXPECT_EQ(dlg.spnCopies->maximum(), 10);
  EXPECT_EQ(dlg.spnCopies->minimum(), 0);
  dlg.reject();
  EXPECT_EQ(ReportSupport::gDialogCancelled, -1);
}

}  // namespace
