// The report window in-process: the Summary tab's texts for relative and absolute photometry, the
// tabs by their settings, the pictures, and what the copy buttons put on the clipboard.
#include <gtest/gtest.h>

#include <QImage>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QTextBlock>
#include <QTextLayout>

#include "TestApp.h"
#include "UserInput.h"
#include "platform/Clipboard.h"
#include "reportkit/CandelaTables.h"
#include "platform/GridView.h"
#include "platform/QtText.h"
#include "road/RoadFixture.h"
#include "tools/road/RoadReportTexts.h"
#include "tools/road/frmRoadReport.h"
#include "tests/ReportDigits.h"

using namespace RoadReportMod;

namespace {

class RoadSummary : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    testApp();
    ReportFrame::Tool = {"Streetlux", "Road Report", "CloseRemove,", 701, ""};
    ReportFrame::gBannerFilename.clear();
  }
  // Loads the report of r as START does.
  std::string load(frmRoadReport& form, const PhotometricRecord& r) {
    show(r);
    form.LoadReport();
    return platform::FromQString(form.rtbChars->Text());
  }
  static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
};

TEST(RoadMaxText, AnglesWithTheirSignSpace) {
  EXPECT_EQ(gfnMaxText(12345, 15, 67.5f), "12345 (15H, 67.5V)");
  EXPECT_EQ(gfnMaxText(12345, 15, -5), "12345 (15H,-5V)");
  EXPECT_EQ(gfnMaxText(0, 0, 0), "0 (0H, 0V)");
}

TEST(RoadCandelaText, MultiplierNoteAndATabBeforeEveryLineEnd) {
  PhotometricRecord r;
  r.Multiplier = 0.92f;
  r.NumHorAngles = 1;
  r.NumVertAngles = 2;
  r.HorAngles.ReDim(1);
  r.VertAngles.ReDim(2);
  r.VertAngles(2) = 0.5f;
  r.Candela.ReDim(1, 2);
  r.Candela(1, 1) = 92;
  r.Candela(1, 2) = -5;
  EXPECT_EQ(ReportSupport::gfnCandelaTableText(r),
            "Note: .92 Multiplier Applied To All Values\r\n \t 0\t\r\n 0\t 92\t\r\n .5\t-5\t\r\n");
  r.Multiplier = 1;
  EXPECT_EQ(ReportSupport::gfnCandelaTableText(r).rfind(" \t 0\t\r\n", 0), 0u);
}

TEST_F(RoadSummary, RelativePhotometryRows) {
  frmRoadReport form;
  PhotometricRecord r = isotropic();
  r.NumLamps = 3;
  r.LumensPerLamp = 1000;
  r.TotalLumens = 0;
  r.Filename = "/data/MYLUM.IES";
  const std::string chars = load(form, r);
  EXPECT_EQ(form.windowTitle(), "Road Report: MYLUM.IES");
  EXPECT_TRUE(has(chars, "Lumens Per Lamp\t1000 (3 lamps)\r\n")) << chars;
  EXPECT_TRUE(has(chars, "Total Lamp Lumens\t3000\r\n")) << chars;
  EXPECT_EQ(gfnWorkingRecord().TotalLumens, 3000);
  EXPECT_TRUE(has(chars, "Luminaire Lumens\t12566\r\n")) << chars;
  EXPECT_TRUE(has(chars, "Upward Waste Light Ratio\t0.50\r\n")) << chars;
  EXPECT_TRUE(has(chars, "Max. Cd. (<90 Vert.)\t1000 (")) << chars;
  EXPECT_TRUE(has(chars, "%Lamp)\r\n")) << chars;
  EXPECT_TRUE(has(chars, "Luminaire Efficacy Rating (LER)\t")) << chars;
  const std::string lcs = platform::FromQString(form.rtbChars2->Text());
  EXPECT_TRUE(has(lcs, "BUG Rating\tB3-U5-G4")) << lcs;
  EXPECT_TRUE(has(lcs, "Total\t\t")) << lcs;

  r.NumLamps = 1;
  EXPECT_TRUE(has(load(form, r), "Lumens Per Lamp\t1000 (1 lamp)\r\n"));
  r.InputWatts = 0;
  EXPECT_TRUE(has(load(form, r), "Luminaire Efficacy Rating (LER)\tN.A.\r\n"));
}

// Figures that come from singles show a single's digits in every text box of the window, also where
// they pass through doubles (lamps x lumens, candela scaled by a single multiplier).
TEST_F(RoadSummary, ShownFiguresHaveNoMoreDigitsThanASingle) {
  frmRoadReport form;
  PhotometricRecord r = web(steps(0, 360, 22.5f), steps(0, 180, 5),
                            [](double, double v) { return (2000.0 - 10 * v) * double(0.9137f); });
  r.NumLamps = 3;
  r.LumensPerLamp = 3051.9f;
  r.TotalLumens = 0;
  r.InputWatts = 58.22f;
  load(form, r);
  const auto boxes = form.findChildren<platform::RichTextBox*>();
  ASSERT_FALSE(boxes.isEmpty());
  for (platform::RichTextBox* box : boxes) EXPECT_EQ(LongNumbers(box->Text()), "") << box->objectName().toStdString();
  EXPECT_NE(form.rtbChars->Text().indexOf(QStringLiteral("Total Luminaire Watts\t58.22")), -1);
}

TEST_F(RoadSummary, AbsolutePhotometryTakesTheLuminaireLumens) {
  frmRoadReport form;
  PhotometricRecord r = isotropic();
  r.LumensPerLamp = -1;
  r.TotalLumens = 0;
  const std::string chars = load(form, r);
  EXPECT_EQ(gfnWorkingRecord().TotalLumens, 12566);
  EXPECT_TRUE(has(chars, "Lumens Per Lamp\tN.A. (absolute)\r\n")) << chars;
  EXPECT_TRUE(has(chars, "Total Lamp Lumens\tN.A. (absolute)\r\n")) << chars;
  EXPECT_TRUE(has(chars, "Downward Total Efficiency\tN.A.\r\n")) << chars;
  EXPECT_TRUE(has(chars, "Total Luminaire Efficiency\tN.A.\r\n")) << chars;
  EXPECT_TRUE(has(chars, "%Lum)\r\n")) << chars;
  EXPECT_TRUE(has(chars, "Cutoff Classification (deprecated)\tN.A. (absolute)\r\n")) << chars;
  EXPECT_TRUE(has(platform::FromQString(form.rtbChars2->Text()), "%Lamp")) ;
}

TEST_F(RoadSummary, TypeBNoteAndTabsBySettings) {
  frmRoadReport form;
  PhotometricRecord r = web(steps(-90, 90, 10), steps(-90, 90, 10), [](double, double) { return 800.0; });
  r.PhotometricType = 2;
  r.Keywords.ReDim(1);
  r.Keywords(1) = "[TEST] 123";
  load(form, r);
  const std::string desc = platform::FromQString(form.rtbDesc->Text());
  EXPECT_TRUE(has(desc, "[TEST] 123\r\n\r\nNote: Candela values converted from Type-B to Type-C\r\n")) << desc;
  for (int t = 0; t < 5; ++t) EXPECT_TRUE(form.TabVisible(t)) << t;

  RoadReportSettings.SetBool("InclSummary", false);
  RoadReportSettings.SetBool("DisableCopyButtons", true);
  // Light at 90 with the web ending there: no LCS graph tab whatever InclLCS says.
  load(form, web(steps(0, 360, 90), steps(0, 90, 45), [](double, double) { return 100.0; }));
  EXPECT_FALSE(form.TabVisible(0));
  EXPECT_FALSE(form.TabVisible(5));
  EXPECT_TRUE(form.TabVisible(4));
  for (QPushButton* b : form.cmdCopy) EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
}

TEST_F(RoadSummary, PicturesSitTopLeftAndMissingOnesShowThePlaceholder) {
  QTemporaryDir dir;
  QImage wide(400, 100, QImage::Format_RGB32);
  wide.fill(Qt::red);
  const QString picture = dir.filePath("wide.bmp");
  ASSERT_TRUE(wide.save(picture));
  frmRoadReport form;
  PhotometricRecord r = isotropic();
  r.PictureFilename = platform::PathFromQString(picture);
  load(form, r);
  EXPECT_TRUE(form.labNoImage->isHidden());
  const QRectF dest = form.LEAD1->DestinationTwips();
  EXPECT_EQ(dest.topLeft(), QPointF(0, 0));
  EXPECT_NEAR(dest.width(), form.LEAD1->WidthTwips(), 1);
  EXPECT_NEAR(dest.height(), form.LEAD1->WidthTwips() / 4, 1);
  // No banner: its placeholder shows and its copy button hides.
  EXPECT_FALSE(form.labNoBanner->isHidden());
  EXPECT_TRUE(form.cmdCopy[4]->isHidden());

  // A folder or an unreadable picture is no picture.
  for (const QString& bad : {dir.path(), dir.filePath("none.wmf")}) {
    r.PictureFilename = platform::PathFromQString(bad);
    load(form, r);
    EXPECT_FALSE(form.labNoImage->isHidden());
    EXPECT_FALSE(form.LEAD1->HasPicture());
  }
}

TEST_F(RoadSummary, CopyButtonsPutTheirPanelOnTheClipboard) {
  frmRoadReport form;
  load(form, isotropic());
  form.cmdCopy[2]->click();
  EXPECT_TRUE(platform::Clipboard::GetRtf().contains("Characteristics"));
  ASSERT_NE(form.Copied.labCopied, nullptr);
  EXPECT_EQ(form.Copied.labCopied->text(), "Text Copied To Clipboard");
  EXPECT_TRUE(form.Copied.tmrCopied.isActive());
  form.Copied.tmrCopied_Timer();
  EXPECT_TRUE(form.Copied.frmImageTextCopied->isHidden());

  form.cmdCopy_Click(5);
  EXPECT_EQ(platform::Clipboard::GetText().left(3), " \t ");
  EXPECT_EQ(form.Copied.labCopied->text(), "Tab Delimited Text Copied To Clipboard");

  // An empty image control copies nothing and is confirmed all the same.
  form.Copied.tmrCopied_Timer();
  platform::Clipboard::SetText("kept");
  form.cmdCopy_Click(1);
  EXPECT_EQ(platform::Clipboard::GetText(), "kept");
  EXPECT_EQ(form.Copied.labCopied->text(), "Image Copied To Clipboard");
  EXPECT_TRUE(form.Copied.tmrCopied.isActive());

  // The CU tab: the graph as a bitmap, the flux table as RTF.
  form.cmdCopy_Click(3);
  EXPECT_TRUE(platform::Clipboard::HasImage());
  EXPECT_EQ(form.Copied.labCopied->text(), "Image Copied To Clipboard");
  form.cmdCopy_Click(8);
  EXPECT_TRUE(platform::Clipboard::GetRtf().contains("Flux Distribution"));
}

}  // namespace

namespace {

TEST_F(RoadSummary, FluxTableOfAbsolutePhotometryIsOfTheLuminaire) {
  frmRoadReport form;
  PhotometricRecord r = isotropic();
  load(form, r);
  std::string flux = platform::FromQString(form.rtbCUTable->Text());
  EXPECT_TRUE(has(flux, "\tLumens\tOf Lamp\r\n")) << flux;
  EXPECT_TRUE(has(flux, "Total Flux\t")) << flux;
  r.LumensPerLamp = -1;
  r.TotalLumens = 0;
  load(form, r);
  flux = platform::FromQString(form.rtbCUTable->Text());
  EXPECT_TRUE(has(flux, "\tLumens\tOf Luminaire\r\n")) << flux;
  EXPECT_TRUE(has(flux, "\t100.0\r\n\r\n")) << flux;  // the total flux row
}

TEST_F(RoadSummary, CandelaGridCellsAndColumnsBuiltOnlyWhenNeeded) {
  frmRoadReport form;
  PhotometricRecord r = web({0}, steps(0, 90, 2.5f), [](double, double v) { return 100.0 + v; });
  r.Multiplier = 0.92f;
  load(form, r);
  EXPECT_EQ(form.gCandelaCols, 2);
  EXPECT_EQ(form.gCandelaRows, 37);
  EXPECT_EQ(form.CandelaCell(1, 0), "2.5");
  EXPECT_EQ(form.CandelaCell(0, 0), "0.0");
  EXPECT_EQ(form.CandelaCell(1, 1), "102.5");
  EXPECT_FALSE(form.labCdMultFactor->isHidden());
  EXPECT_EQ(form.labCdMultFactor->text(), "Note: .92 Multiplier Applied To All Values");
  EXPECT_EQ(form.TDBGrid1Model->data(form.TDBGrid1Model->index(1, 0), Qt::DisplayRole).toString(), "2.5");
  EXPECT_EQ(form.TDBGrid1->FrozenColumns(), 1);
  EXPECT_EQ(form.GridRebuilds, 1);
  load(form, r);  // a reload of the same file keeps the columns
  EXPECT_EQ(form.GridRebuilds, 1);
  form.mDataChanged = -1;  // a replaced record builds them anew
  load(form, r);
  EXPECT_EQ(form.GridRebuilds, 2);
  EXPECT_EQ(form.mDataChanged, 0);
  r.Multiplier = 1;
  load(form, r);
  EXPECT_TRUE(form.labCdMultFactor->isHidden());
}

TEST_F(RoadSummary, PlotTabControlsFollowTheSettings) {
  RoadReportSettings.SetBool("PlotExtentsStatic", true);
  RoadReportSettings.Set("PlotExtentsStaticValue", 0);
  RoadReportSettings.Set("IsoValueUnits", 1);
  RoadReportSettings.Set("MHBasisUnits", 2);
  RoadReportSettings.Set("LCSPlotType", 2);
  RoadReportSettings.Set("VertPlaneRange1Angle", 270);
  double plotted = -1;
  frmRoadReport::Plots.DrawPolarCurves = [&](QWidget*, double extent) { plotted = extent; };
  frmRoadReport form;
  load(form, isotropic());
  frmRoadReport::Plots = gfnRoadPlots();
  // A static extent of 0 plots to the maximum candela.
  EXPECT_TRUE(form.optPlotExtentsMaxCd->isChecked());
  EXPECT_EQ(plotted, 1000);
  EXPECT_EQ(form.txtHorAngle[1]->text(), "270");
  EXPECT_EQ(form.txtHorAngle2[1]->text(), "90");
  EXPECT_EQ(form.mLoadingPolarTab, 0);
  EXPECT_EQ(form.fraReport2->title(), "Iso-Values (lux)");
  EXPECT_EQ(form.labReport2->text(), "MH Basis (M)");
  EXPECT_EQ(form.txtIsoVal[0]->text(), "0.1");
  EXPECT_TRUE(form.labPlotChanged->isHidden());
  EXPECT_TRUE(form.optLCSPlotLumens->isChecked());

  // Each tab's save button writes its own group only.
  form.cmdSaveIsoSettings->click();
  EXPECT_EQ(platform::GetAllSettings("VeldraDesk", "Streetlux").size(), 34u);
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Streetlux", "IsoLineWeight", "absent"), "absent");
  form.optPlotExtentsStatic->setChecked(true);
  form.txtPlotExtents->setText("2500x");
  form.cmdSaveSettings->click();
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Streetlux", "PlotExtentsStaticValue", ""), "2500");
  EXPECT_EQ(platform::GetAllSettings("VeldraDesk", "Streetlux").size(), 34u + 26u);
}

}  // namespace

namespace {

TEST_F(RoadSummary, LCSTableRowsSmallLumensAndAbsolutePhotometry) {
  PhotometricRecord r = isotropic();
  r.LumensPerLamp = -1;
  show(r);
  gLCSAvailable = -1;
  gLCSZoneLumens = {0.04f, 0.05f, 0, 10, 10, 10, 10, 10, 10, 10};
  gLCSZoneTotal = 70.1f;  // the figures' total of the rounded zones
  gLCSPctLuminaire = {};
  gLCSPctLampAvailable = false;
  gLCSRatingTitle = "BUG Rating";
  gLCSRating = "B0-U1-G0";
  platform::RichTextBox box;
  box.resize(400, 300);
  gsbWriteLCSTable(box);
  const std::string t = platform::FromQString(box.Text());
  EXPECT_TRUE(has(t, "FL\t(0-30)\t< 0.05\tN.A.\t0.0\r\n")) << t;
  EXPECT_TRUE(has(t, "FM\t(30-60)\t0.1\tN.A.")) << t;
  EXPECT_TRUE(has(t, "FH\t(60-80)\t0.0\tN.A.")) << t;  // exactly 0 is no "< 0.05"
  EXPECT_TRUE(has(t, "UH\t(100-180)\t10.0\tN.A.\t0.0     \r\n")) << t;
  EXPECT_TRUE(has(t, "Total\t\t70.1\tN.A.\t100.0\r\n")) << t;
  EXPECT_TRUE(has(t, "BUG Rating\tB0-U1-G0  ")) << t;
  gLCSAvailable = 0;
  gsbWriteLCSTable(box);
  EXPECT_EQ(platform::FromQString(box.Text()),
            "Lum. Classification System (LCS)\r\n\r\nNot calculated: No data above 90-degrees vertical");
}

// The LCS box in the window at its starting size: each heading stands where its column's values
// begin (the zone heading runs past the range column), and the total row's figures under them.
TEST_F(RoadSummary, LCSHeadingsStandOverTheirColumns) {
  frmRoadReport form;
  PhotometricRecord r = isotropic();
  r.NumLamps = 1;
  r.LumensPerLamp = 20000;
  load(form, r);
  ASSERT_EQ(gLCSAvailable, -1);
  form.show();
  QApplication::processEvents();
  QTextDocument* doc = form.rtbChars2->document();
  doc->documentLayout()->documentSize();
  // Where each tabbed field of the line that begins with lead starts, from the line's left edge.
  auto starts = [&](const QString& lead) {
    std::vector<qreal> xs;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
      if (!b.text().startsWith(lead)) continue;
      const QString text = b.text();
      for (int p = 0;;) {
        xs.push_back(b.layout()->lineForTextPosition(p).cursorToX(p));
        const int tab = int(text.indexOf(QLatin1Char('\t'), p));
        if (tab < 0) break;
        p = tab + 1;
      }
      break;
    }
    return xs;
  };
  const std::vector<qreal> heads = starts("LCS Zone"), fl = starts("FL\t"), uh = starts("UH\t"), total = starts("Total");
  ASSERT_EQ(heads.size(), 4u);
  ASSERT_EQ(fl.size(), 5u);
  ASSERT_EQ(total.size(), 5u);
  for (std::size_t column = 2; column <= 4; ++column) {
    EXPECT_NEAR(heads[column - 1], fl[column], 0.5) << "heading " << column - 1;
    EXPECT_NEAR(uh[column], fl[column], 0.5) << "column " << column;
    EXPECT_NEAR(total[column], fl[column], 0.5) << "total column " << column;
  }
  EXPECT_GT(fl[2], fl[1] + form.rtbChars2->fontMetrics().horizontalAdvance(QStringLiteral("(100-180)")))
      << "the widest range ends before the lumens";
}

TEST_F(RoadSummary, AClickOnAShownBannerOrPictureOpensItsDialog) {
  QTemporaryDir dir;
  QImage image(200, 50, QImage::Format_RGB32);
  image.fill(Qt::blue);
  const QString banner = dir.filePath("banner.bmp");
  const QString other = dir.filePath("other.bmp");
  ASSERT_TRUE(image.save(banner));
  ASSERT_TRUE(image.save(other));
  ReportFrame::gBannerFilename = platform::PathFromQString(banner);
  RoadReportSettings.SetBool("InclBanner", true);
  int bannerDialogs = 0, imageDialogs = 0;
  const auto savedBanner = frmRoadReport::ShowBannerDialog;
  const auto savedImage = frmRoadReport::ShowLumImageDialog;
  frmRoadReport::ShowBannerDialog = [&](QWidget*, std::string& name) {
    ++bannerDialogs;
    name = platform::PathFromQString(other);
    return true;
  };
  frmRoadReport::ShowLumImageDialog = [&](QWidget*) {
    ++imageDialogs;
    return false;
  };
  frmRoadReport form;
  PhotometricRecord r = isotropic();
  r.PictureFilename = platform::PathFromQString(banner);
  load(form, r);
  form.FitToFonts();  // at its starting size, as Form_Load gives it
  ASSERT_TRUE(userinput::showActive(form));
  ASSERT_TRUE(form.LEAD2->HasPicture());
  ASSERT_TRUE(form.labNoBanner->isHidden());
  userinput::clickAt(form.LEAD2);
  EXPECT_EQ(bannerDialogs, 1);
  EXPECT_EQ(ReportFrame::gBannerFilename, platform::PathFromQString(other)) << "the banner can be changed";
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "VeldraDesk", "BannerFilename"), platform::PathFromQString(other));
  ASSERT_TRUE(form.LEAD1->HasPicture());
  userinput::clickAt(form.LEAD1);
  EXPECT_EQ(imageDialogs, 1);
  frmRoadReport::ShowBannerDialog = savedBanner;
  frmRoadReport::ShowLumImageDialog = savedImage;
}

}  // namespace
