// The Polar Curves, Isolines and LCS Graph tabs of the report window: what their controls change
// in the settings in memory, when they redraw, and the labels beside the plots.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QEventLoop>
#include <QTimer>
#include <cmath>

#include "TestApp.h"
#include "platform/Clipboard.h"
#include "platform/Surface.h"
#include "road/RoadFixture.h"
#include "tools/road/frmRoadReport.h"

using namespace RoadReportMod;

namespace {

class RoadPlotTabs : public RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    testApp();
    ReportFrame::Tool = {"Streetlux", "Road Report", "CloseRemove,", 701, ""};
    ReportFrame::gBannerFilename.clear();
    // Every redraw is counted, and drawn by the real routine.
    const RoadPlots real = gfnRoadPlots();
    frmRoadReport::Plots.DrawPolarCurves = [this, real](platform::PictureBox* box, double extent) {
      ++polarDraws;
      polarExtent = extent;
      real.DrawPolarCurves(box, extent);
    };
    frmRoadReport::Plots.DrawLCSGraph = [this, real](platform::PictureBox* box) {
      ++lcsDraws;
      real.DrawLCSGraph(box);
    };
    frmRoadReport::Plots.DrawIsoPlot = [this, real](platform::PictureBox* box) {
      ++isoDraws;
      real.DrawIsoPlot(box);
    };
    ReportSupport::SetColorDialog([this](QWidget*, long, long& chosen) {
      chosen = pickedColour;
      return pickedColour >= 0;
    });
  }
  void TearDown() override {
    frmRoadReport::Plots = gfnRoadPlots();
    ReportSupport::SetColorDialog({});
    RoadTest::TearDown();
  }
  // The window as START leaves it (the window's load has run once before).
  void load(frmRoadReport& form, const PhotometricRecord& r) {
    show(r);
    form.LoadReport();
    polarDraws = lcsDraws = isoDraws = 0;
  }
  static long colourOf(QLabel* swatch) { return platform::LongFromColor(swatch->palette().color(QPalette::Window)); }

  int polarDraws = 0, lcsDraws = 0, isoDraws = 0;
  double polarExtent = 0;
  long pickedColour = -1;  // the colour dialog's answer; below 0 cancels
};

}  // namespace

TEST_F(RoadPlotTabs, PolarControlsStoreTheirSettingsAndRedraw) {
  frmRoadReport form;
  form.InitTool();
  load(form, isotropic());
  auto& s = RoadReportSettings;

  // The crossed names: a horizontal-angle row is a vertical plane.
  form.chkHorAngles[2]->setChecked(true);
  EXPECT_TRUE(s.Bool("VertPlaneRange2"));
  form.chkVertAngles[0]->setChecked(false);
  EXPECT_FALSE(s.Bool("HorPlaneMaxCd"));
  EXPECT_EQ(polarDraws, 2);

  struct AngleCase { const char* text; bool accepted; float stored; const char* opposite; };
  const AngleCase cases[] = {
      {"200", true, 200, "20"},  {"400", false, 200, "20"}, {"-5", false, 200, "20"},
      {"", true, 0, "180"},      {"abc", true, 0, "180"},   {"360", true, 360, "180"},
      {"12.5x", true, 12.5f, "192.5"},
  };
  for (const AngleCase& c : cases) {
    const int before = polarDraws;
    form.txtHorAngle[2]->setText(QString::fromLatin1(c.text));
    EXPECT_EQ(s.Num("VertPlaneRange2Angle"), c.stored) << c.text;
    EXPECT_EQ(form.txtHorAngle2[2]->text(), QString::fromLatin1(c.opposite)) << c.text;
    EXPECT_EQ(polarDraws - before, c.accepted ? 1 : 0) << c.text;
  }
  form.txtVertAngle[1]->setText("270");
  EXPECT_EQ(s.Num("HorPlaneRange1Angle"), 270);

  // A typed extent plots at once, whichever option is selected; the next redraw takes the rule.
  ASSERT_TRUE(form.optPlotExtentsMaxCd->isChecked());
  form.txtPlotExtents->setText("5000");
  EXPECT_EQ(polarExtent, 5000);
  EXPECT_EQ(s.Num("PlotExtentsStaticValue"), 5000);
  form.chkHorAngles[1]->setChecked(true);
  EXPECT_EQ(polarExtent, 1000);
  form.optPlotExtentsStatic->setChecked(true);
  EXPECT_TRUE(s.Bool("PlotExtentsStatic"));
  EXPECT_EQ(polarExtent, 5000);
  form.optPlotExtentsMaxCd->setChecked(true);
  EXPECT_FALSE(s.Bool("PlotExtentsStatic"));
  EXPECT_EQ(polarExtent, 1000);

  // The colour dialog's colour goes to the swatch and the setting; a cancel keeps it and redraws.
  pickedColour = platform::RGB(10, 20, 30);
  int before = polarDraws;
  form.picVertAngle_Click(3);
  EXPECT_EQ(s.Color("HorPlaneRange3Color"), platform::RGB(10, 20, 30));
  EXPECT_EQ(colourOf(form.shpVertAngle[3]), platform::RGB(10, 20, 30));
  pickedColour = -1;
  form.picVertAngle_Click(3);
  EXPECT_EQ(s.Color("HorPlaneRange3Color"), platform::RGB(10, 20, 30));
  EXPECT_EQ(polarDraws - before, 2);

  // A reload with a static extent selects it and leaves the setting on; the load draws once.
  s.Set("PlotExtentsStaticValue", 2500);
  s.SetBool("PlotExtentsStatic", true);
  form.LoadReport();
  EXPECT_TRUE(form.optPlotExtentsStatic->isChecked());
  EXPECT_TRUE(s.Bool("PlotExtentsStatic"));
  EXPECT_EQ(form.txtPlotExtents->text(), "2500");
  EXPECT_EQ(polarExtent, 2500);
  // The 1000 cd planes lie on the circle of radius 500 x 1000 / 2500 of the plot's frame.
  const QImage plot = form.picPhotoMore->Picture();
  plot.save(testOutputDir() + "/Streetlux-polar-curves.png");
  const QPoint at = form.picPhotoMore->surface().ToPixels(500 + 200 * std::sin(0.7854), 500 - 200 * std::cos(0.7854)).toPoint();
  bool curve = false;
  for (int dy = -2; dy <= 2; ++dy)
    for (int dx = -2; dx <= 2; ++dx) {
      const QColor c = plot.pixelColor(at + QPoint(dx, dy));
      curve = curve || (c != Qt::white && c != QColor(192, 192, 192));
    }
  EXPECT_TRUE(curve);
}

TEST_F(RoadPlotTabs, IsolineChangesShowThePlotChangedUntilReplot) {
  frmRoadReport form;
  form.InitTool();
  load(form, isotropic());
  auto& s = RoadReportSettings;
  ASSERT_TRUE(form.labPlotChanged->isHidden());
  form.txtIsoVal[3]->setText("2.5");
  EXPECT_FALSE(form.labPlotChanged->isHidden());
  EXPECT_EQ(s.Num("IsoVal4"), 2.5f);

  struct Step { const char* what; std::function<void()> act; std::function<bool()> stored; };
  const Step steps[] = {
      {"trace off", [&] { form.chkHalfMaxCd->setChecked(false); }, [&] { return !s.Bool("HalfMaxCD"); }},
      {"point off", [&] { form.chkMaxCdPt->setChecked(false); }, [&] { return !s.Bool("MaxCdPt"); }},
      {"row off", [&] { form.chkIsoVal[8]->setChecked(false); }, [&] { return !s.Bool("IsoOn9"); }},
      {"basis 0 stays 0", [&] { form.txtMHBasis->setText("0"); }, [&] { return s.Num("MHBasis") == 0; }},
  };
  for (const Step& st : steps) {
    form.labPlotChanged->hide();
    st.act();
    EXPECT_FALSE(form.labPlotChanged->isHidden()) << st.what;
    EXPECT_TRUE(st.stored()) << st.what;
  }

  // A colour box set to the colour it has changes nothing; another colour goes to its setting.
  form.labPlotChanged->hide();
  pickedColour = colourOf(form.shpIso[9]);
  form.picIso_Click(9);
  EXPECT_TRUE(form.labPlotChanged->isHidden());
  pickedColour = platform::RGB(1, 2, 3);
  form.picIso_Click(10);
  EXPECT_FALSE(form.labPlotChanged->isHidden());
  EXPECT_EQ(s.Color("MaxCdPtColor"), platform::RGB(1, 2, 3));
  form.picIso_Click(0);
  EXPECT_EQ(s.Color("IsoColor1"), platform::RGB(1, 2, 3));
  EXPECT_EQ(isoDraws, 0);

  // Replot: the typed 0 is used as 10 while the box keeps it; the plot and isolines are new.
  form.cmdReplot->click();
  EXPECT_TRUE(form.labPlotChanged->isHidden());
  EXPECT_EQ(s.Num("MHBasis"), 10);
  EXPECT_EQ(form.txtMHBasis->text(), "0");
  EXPECT_EQ(isoDraws, 1);
  EXPECT_GT(gIsoSegments.Count(), 0);

  // Clear Values switches every row off at 0 and keeps the colours; Replot then draws no isoline.
  form.cmdClearValues->click();
  EXPECT_FALSE(form.labPlotChanged->isHidden());
  for (int n = 1; n <= 9; ++n) {
    EXPECT_FALSE(s.Bool("IsoOn" + std::to_string(n)));
    EXPECT_EQ(s.Num("IsoVal" + std::to_string(n)), 0);
  }
  EXPECT_EQ(s.Color("IsoColor1"), platform::RGB(1, 2, 3));
  form.cmdReplot->click();
  EXPECT_EQ(gIsoSegments.Count(), 0);
}

TEST_F(RoadPlotTabs, LCSOptionsLabelsAndTheScalingValueTimer) {
  frmRoadReport form;
  form.InitTool();
  PhotometricRecord r = isotropic();
  load(form, r);
  auto& s = RoadReportSettings;
  ASSERT_TRUE(form.TabVisible(5));
  EXPECT_EQ(form.labLCS->text(), "Luminaire Lumens");
  EXPECT_EQ(form.labLCSRating->text(), "BUG Rating: B3-U5-G4");
  EXPECT_TRUE(form.labLCS1->text().startsWith("FL="));

  form.optLCSPlotptLum->setChecked(true);
  EXPECT_EQ(s.Num("LCSPlotType"), 1);
  EXPECT_EQ(form.labLCS->text(), "Percent Luminaire Lumens");
  EXPECT_TRUE(form.labLCS3->text().endsWith("%"));
  EXPECT_EQ(lcsDraws, 1);

  // Typing while "Maximum LCS Value" is selected does not redraw; "Lumens:" takes the typed value,
  // switches to luminaire lumens and disables the percentages.
  form.txtLCSScalingValue->setText("2000");
  EXPECT_FALSE(form.tmrLCSScaleChanged.isActive());
  form.optLCSScaling[2]->setChecked(true);
  EXPECT_EQ(s.Num("LCSScalingOpt"), 2);
  EXPECT_EQ(s.Num("LCSScalingValue"), 2000);
  EXPECT_EQ(s.Num("LCSPlotType"), 2);
  EXPECT_TRUE(form.optLCSPlotLumens->isChecked());
  EXPECT_FALSE(form.optLCSPlotptLamp->isEnabled());
  EXPECT_FALSE(form.optLCSPlotptLum->isEnabled());

  // Now a change waits 500 ms; further changes leave the wait running.
  const int before = lcsDraws;
  form.txtLCSScalingValue->setText("300");
  ASSERT_TRUE(form.tmrLCSScaleChanged.isActive());
  form.txtLCSScalingValue->setText("3000");
  EXPECT_EQ(s.Num("LCSScalingValue"), 2000);
  QEventLoop wait;
  bool fired = false;
  QObject::connect(&form.tmrLCSScaleChanged, &QTimer::timeout, &wait, [&] {
    fired = true;
    wait.quit();
  });
  QTimer::singleShot(5000, &wait, &QEventLoop::quit);
  wait.exec();
  ASSERT_TRUE(fired);
  EXPECT_FALSE(form.tmrLCSScaleChanged.isActive());
  EXPECT_EQ(s.Num("LCSScalingValue"), 3000);
  EXPECT_EQ(lcsDraws - before, 1);

  form.optLCSScaling[1]->setChecked(true);
  EXPECT_TRUE(form.optLCSPlotptLamp->isEnabled());

  // The copy button puts the graph as drawn on the clipboard.
  platform::Clipboard::Clear();
  form.cmdCopy[10]->click();
  EXPECT_EQ(platform::Clipboard::GetImage().convertToFormat(form.picLCS->Picture().format()), form.picLCS->Picture());
  EXPECT_EQ(form.Copied.labCopied->text(), "Image Copied To Clipboard");

  // A zone colour from the dialog; a cancel keeps it and redraws all the same.
  pickedColour = platform::RGB(200, 10, 10);
  form.picLCSColor_Click(9);
  EXPECT_EQ(s.Color("LCSUHColor"), platform::RGB(200, 10, 10));
  pickedColour = -1;
  const int draws = lcsDraws;
  form.picLCSColor_Click(9);
  EXPECT_EQ(s.Color("LCSUHColor"), platform::RGB(200, 10, 10));
  EXPECT_EQ(lcsDraws, draws + 1);

  // Absolute photometry: the lamp percentages read N.A. and are not drawn.
  r.LumensPerLamp = -1;
  r.TotalLumens = 12566;
  s.Set("LCSPlotType", 0);
  s.Set("LCSScalingOpt", 1);
  load(form, r);
  EXPECT_TRUE(form.optLCSPlotptLamp->isChecked());
  EXPECT_EQ(form.labLCS1->text(), "FL=N.A., FM=N.A., FH=N.A., FVH=N.A.");
  const QImage graph = form.picLCS->Picture();
  platform::Surface& box = form.picLCS->surface();
  const QPoint inside = box.ToPixels(530, 400).toPoint();  // inside front low
  EXPECT_EQ(graph.pixel(inside), graph.pixel(2, 2));
}
