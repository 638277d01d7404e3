// The template window in-process: START's template from the shipped arrangement and symbol, the
// refresh after an edit, the box rules, the unit switches, absolute photometry, the grid drawn on a
// recording surface, and the printed pages on a PDF printer measured on their render.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QAbstractItemView>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QRegularExpression>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QPushButton>
#include <QRadioButton>
#include <QAbstractTextDocumentLayout>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <deque>

#include "EventWait.h"
#include "ReportWindowFit.h"
#include "TemplateFixture.h"
#include "TestApp.h"
#include "UserInput.h"
#include "platform/GridView.h"
#include "platform/Printer.h"
#include "platform/QtText.h"
#include "platform/RecordingTarget.h"
#include "platform/RichText.h"
#include "platform/Surface.h"
#include "platform/SettingsStore.h"
#include "PrintedTexts.h"
#include "reportkit/PrintedPages.h"
#include "reportkit/ReportSupport.h"
#include "tools/template/TemplateDrawing.h"
#include "tools/template/TemplatePages.h"
#include "tools/template/frmTemplate.h"

using namespace TemplateMod;

namespace {

class TemplateWindow : public TemplateTest {
 protected:
  void SetUp() override {
    TemplateTest::SetUp();
    testApp();
    ReportFrame::Tool = {"Stencilor", "Template", "CloseRemove,", 1001, ""};
    ReportFrame::gBannerFilename.clear();
    rt::SetMsgBoxHook([this](const std::string& prompt, int style, const std::string& title) {
      shown_.push_back({prompt, style, title});
      if (answers_.empty()) return int(rt::vbOK);
      const int a = answers_.front();
      answers_.pop_front();
      return a;
    });
  }
  // START for r: the frame's load, the tool's part, the window's initialisation and load, then
  // the automatic update the load started.
  void start(frmTemplate& form, const PhotometricRecord& r) {
    load(form, r);
    update(form);
  }
  // START up to the load, the automatic update still to come.
  void load(frmTemplate& form, const PhotometricRecord& r) {
    ReportSupport::WorkingRecords.ReDim(1);
    ReportSupport::WorkingRecords(1) = r;
    form.InitTool();
    ArrangementsFolder = std::string(VELDRA_RESOURCES) + "/Arrangements/";
    SymbolsFolder = std::string(VELDRA_RESOURCES) + "/Symbols";
    form.msbInitTemplate();
    form.LoadReport();
  }
  static void update(frmTemplate& form) {
    if (form.tmrAutoUpdate.isActive()) form.tmrAutoUpdate_Timer();
  }
  static std::string specs(frmTemplate& form) { return platform::FromQString(form.rtbChars->Text()); }
  static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
  // Pixels of the picture neither white nor the grid's grey nor black.
  static int coloured(const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c != Qt::white && c != QColor(192, 192, 192) && c != Qt::black) ++n;
      }
    return n;
  }
  std::deque<int> answers_;
};

}  // namespace

TEST_F(TemplateWindow, StartShowsTheTemplateOfTheShippedArrangement) {
  frmTemplate form;
  start(form, constantWeb(1000));
  EXPECT_EQ(form.windowTitle(), "Template: const.ies");
  EXPECT_EQ(form.cbxArrangement->currentText(), "Single");
  EXPECT_EQ(LayoutGridCells.Rows, 1);
  ASSERT_EQ(LuminaireList.Count(), 1);
  EXPECT_DOUBLE_EQ(LuminaireList(1).Z, 10);
  EXPECT_GT(form.Refreshes, 0);
  EXPECT_GT(IsolineSegments.Count(), 0);
  EXPECT_GT(SymbolSegments.Count(), 0);  // the shipped arrow
  EXPECT_EQ(form.fraSymbol->title(), "Symbol: Arrow");
  EXPECT_EQ(form.txtSymbolSize->text(), "1");
  EXPECT_EQ(form.txtSymbolLineWidth->text(), "1");
  const std::string s = specs(form);
  EXPECT_TRUE(has(s, "Horizontal Footcandles\r\nScale: 1 Inch = 10 Ft.\r\n")) << s;
  EXPECT_TRUE(has(s, "Mounting Height = 10.00 Ft\r\n")) << s;
  EXPECT_TRUE(has(s, "Maximum Calculated Value = 10.00 Fc\r\n")) << s;
  EXPECT_TRUE(has(s, "Arrangement: Single")) << s;
  EXPECT_EQ(form.txtLumens->text(), "1000");
  EXPECT_EQ(form.fraNormal->title(), "Template (Tick Marks Per Scale)");
  EXPECT_EQ(form.txtTemplateDesc->text(), "const: MH=10.00ft");
  EXPECT_GT(coloured(form.picIsoCD->Picture()), 50);
  EXPECT_TRUE(shown_.empty()) << shown_[0].prompt;
  // The window as a person sees it, left with the test run's pictures.
  form.grab().save(testOutputDir() + QStringLiteral("/Stencilor-window.png"));
}

// An arrangement file without rows, chosen in the list, keeps the luminaires of the one chosen
// before.
TEST_F(TemplateWindow, AnArrangementWithoutRowsKeepsTheLuminairesBefore) {
  frmTemplate form;
  start(form, constantWeb(1000));
  // The user's folder as the start set it, the file there before the list is read again.
  std::filesystem::create_directories(UserArrangementsFolder);
  writeFile(UserArrangementsFolder + "User_Empty.arr", "");
  form.msbArrangementLoad();
  ASSERT_TRUE(userinput::showActive(form));
  auto choose = [&form](const QString& name) {
    const int row = form.cbxArrangement->findText(name);
    ASSERT_GE(row, 0) << name.toStdString();
    userinput::clickAt(form.cbxArrangement);
    QAbstractItemView* list = form.cbxArrangement->view();
    ASSERT_TRUE(waitFor([list] { return list->isVisible(); }));
    userinput::clickCell(list, row, 0);
    ASSERT_TRUE(waitFor([list] { return !list->isVisible(); }));
    ASSERT_EQ(form.cbxArrangement->currentText(), name);
  };
  choose(QStringLiteral("Twin_Back_To_Back"));
  ASSERT_EQ(LayoutGridCells.Rows, 2);
  choose(QStringLiteral("User_Empty"));
  EXPECT_EQ(CurrentArrangement, "User_Empty");
  EXPECT_EQ(LayoutGridCells.Rows, 2);
  EXPECT_EQ(LuminaireList.Count(), 2);
  EXPECT_TRUE(shown_.empty()) << shown_[0].prompt;
}

// START brings the window to the top of the others when it is not embedded (embedded, the host
// stacks it), every START again. A user cannot resize the window.
TEST_F(TemplateWindow, StartRaisesAWindowThatIsNotEmbeddedAndItsSizeIsFixed) {
  struct Raises : QObject {
    int count = 0;
    bool eventFilter(QObject*, QEvent* e) override {
      if (e->type() == QEvent::ZOrderChange) ++count;
      return false;
    }
  } raises;
  ArrangementsFolder = std::string(VELDRA_RESOURCES) + "/Arrangements/";
  SymbolsFolder = std::string(VELDRA_RESOURCES) + "/Symbols";
  frmTemplate form;
  form.installEventFilter(&raises);
  ASSERT_EQ(StartOnRecord(form, constantWeb(1000)), "");
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(raises.count, 1);
  ToolFrame::gsbPostCommand("Stencilor", "7", "Start");
  form.tmrDataExchange_Timer();
  EXPECT_EQ(raises.count, 2);
  ReportFrame::gEmbedded = -1;
  ToolFrame::gsbPostCommand("Stencilor", "7", "Start");
  form.tmrDataExchange_Timer();
  ReportFrame::gEmbedded = 0;
  EXPECT_EQ(raises.count, 2);

  EXPECT_EQ(form.minimumSize(), form.maximumSize());
  EXPECT_EQ(form.size(), form.minimumSize());
  EXPECT_GE(form.width(), platform::TwipsToPixels(10725));
  EXPECT_GE(form.height(), platform::TwipsToPixels(7305));
  form.close();
}

TEST_F(TemplateWindow, AnEditIsTakenByTheNextRefresh) {
  frmTemplate form;
  start(form, constantWeb(1000));
  const int before = form.Refreshes;
  form.txtMH->setText(QStringLiteral("20"));
  EXPECT_TRUE(form.tmrAutoUpdate.isActive());
  update(form);
  EXPECT_EQ(form.Refreshes, before + 1);
  EXPECT_DOUBLE_EQ(LuminaireList(1).Z, 20);
  EXPECT_TRUE(has(specs(form), "Maximum Calculated Value = 2.50 Fc")) << specs(form);
  // A grid cell typed: X moves, and typed locations drop the arm line.
  form.TDBGrid1_CellEdited(0, 1, QStringLiteral("5"));
  EXPECT_EQ(form.LocationsFromArrangement, 0);
  form.TDBGrid1_CellEdited(0, 5, QStringLiteral("190"));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, "Tilt must be <=180 and >=-180.");
  update(form);
  EXPECT_DOUBLE_EQ(LuminaireList(1).X, 5);
  EXPECT_FLOAT_EQ(LuminaireList(1).Tilt, 0);
  // All isolines cleared: no lines, colours kept.
  const long colour = TemplateSettings.IsoColor[3];
  form.cmdClearValues_Click();
  update(form);
  EXPECT_EQ(IsolineSegments.Count(), 0);
  EXPECT_EQ(TemplateSettings.IsoColor[3], colour);
  EXPECT_TRUE(form.txtIsoVal[2]->text().isEmpty());
}

// The luminaire's characteristics are right-aligned and indented 50 twips (3.3 pixels) on the left:
// every line ends at the right edge of the box's text area, none starts within the indent.
TEST_F(TemplateWindow, CharacteristicsEndAtTheRightEdgeAndKeepTheirIndentOnTheLeft) {
  frmTemplate form;
  start(form, constantWeb(1000));
  form.show();
  QApplication::processEvents();
  QTextDocument* doc = form.rtbChars->document();
  doc->documentLayout()->documentSize();  // lays the whole text out
  const double textRight = doc->textWidth() - doc->documentMargin();
  double leftmost = 1e9, gap = 0;
  int lines = 0;
  for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
    if (b.text().isEmpty()) continue;
    for (int i = 0; i < b.layout()->lineCount(); ++i, ++lines) {
      const QRectF r = b.layout()->lineAt(i).naturalTextRect().translated(b.layout()->position());
      leftmost = std::min(leftmost, r.left() - doc->documentMargin());
      gap = std::max(gap, textRight - r.right());
    }
  }
  ASSERT_GE(lines, 7);
  EXPECT_LT(gap, 1.0) << "a line ends " << gap << " px short of the right edge";
  EXPECT_GE(leftmost, 50.0 / 15 - 0.5) << "a line starts " << leftmost << " px from the left edge";
}

TEST_F(TemplateWindow, TheBoxesKeepTheirLimits) {
  writeFile(ArrangementsFolder + "Specify_Many.arr", "");
  frmTemplate form;
  start(form, constantWeb(1000));
  ArrangementsFolder = home_ + "/factory/";
  writeFile(ArrangementsFolder + "Specify_Many.arr", "0,0,0,0,0,0,0\r\n");
  form.msbArrangementLoad();
  form.cbxArrangement->setCurrentIndex(form.cbxArrangement->findText(QStringLiteral("Specify_Many")));
  ASSERT_TRUE(SpecifyArrangement);
  EXPECT_TRUE(form.txtNumberLocations->isEnabled());
  shown_.clear();
  form.txtNumberLocations->setText(QStringLiteral("60"));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, "Maximum number of locations allowed is ( 50).");
  EXPECT_EQ(shown_[0].title, "Specify Number Of Locations");
  EXPECT_EQ(form.txtNumberLocations->text(), "50");
  EXPECT_EQ(LuminaireList.Count(), 50);
  form.txtNumberLocations->setText(QStringLiteral("2.5"));
  EXPECT_EQ(LuminaireList.Count(), 2);
  form.txtNumberLocations->setText(QStringLiteral("0"));
  EXPECT_EQ(LuminaireList.Count(), 1);
  EXPECT_EQ(form.txtNumberLocations->text(), "0");

  shown_.clear();
  form.txtScale->setText(QStringLiteral("250"));
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, "Sorry, the largest scale you can enter with Input Units = Feet is 200. Scale will be reset.");
  EXPECT_EQ(form.txtScale->text(), "10");
  EXPECT_FLOAT_EQ(TemplateSettings.Scale, 10);
  form.txtScale->setText(QStringLiteral("0.5"));
  update(form);
  EXPECT_TRUE(form.labPlotChanged->isVisibleTo(&form));
  form.txtLLF->setText(QStringLiteral(""));
  EXPECT_FLOAT_EQ(TemplateSettings.LLF, 1);
  form.txtLumens->setText(QStringLiteral(""));
  EXPECT_FLOAT_EQ(CurrentLumensPerLamp, 1000);

  // Metres: a ratio below 15 is refused by Replot with its message.
  TemplateSettings.InputUnits = 2;
  TemplateSettings.Scale = 14.9f;
  shown_.clear();
  form.cmdReplot_Click();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, "Invalid Metric Ratio, must be >= 15. Please change.");
  EXPECT_EQ(shown_[0].title, "Invalid Metric Ratio");
}

TEST_F(TemplateWindow, SwitchingUnitsConvertsWhenAsked) {
  writeFile(home_ + "/factory/Arm.arr", "ARM,0,0,0,0,0,0\r\n");
  frmTemplate form;
  start(form, constantWeb(1000));
  ArrangementsFolder = home_ + "/factory/";
  TemplateSettings.InitArmLength = 8;
  form.msbArrangementLoad();
  form.cbxArrangement->setCurrentIndex(form.cbxArrangement->findText(QStringLiteral("Arm")));
  form.txtScale->setText(QStringLiteral("20"));
  form.txtMH->setText(QStringLiteral("30"));
  ASSERT_FLOAT_EQ(CurrentArmLength, 8);
  answers_ = {rt::vbYes};
  shown_.clear();
  form.optMeters->click();
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].title, "Convert Units");
  EXPECT_EQ(form.txtScale->text(), "240");
  EXPECT_EQ(form.txtMH->text(), "9.15");
  EXPECT_EQ(form.txtArmLength->text(), "2.44");
  EXPECT_EQ(TemplateSettings.InputUnits, 2);
  EXPECT_DOUBLE_EQ(LuminaireList(1).X, 2.44);  // the token follows the converted arm
  update(form);
  EXPECT_TRUE(has(specs(form), "Metric Ratio = 1:240")) << specs(form);

  form.txtScale->setText(QStringLiteral("1200"));
  answers_ = {rt::vbYes};
  form.optFt->click();
  EXPECT_EQ(form.txtScale->text(), "100");

  form.txtIsoVal[0]->setText(QStringLiteral("1"));
  answers_ = {rt::vbYes};
  form.optLux->click();
  EXPECT_EQ(form.txtIsoVal[0]->text(), "10.76");
  form.txtIsoVal[0]->setText(QStringLiteral("5"));
  answers_ = {rt::vbYes};
  form.optFc->click();
  EXPECT_EQ(form.txtIsoVal[0]->text(), "0.46");
  // No: the values stay and are read in the new units.
  answers_ = {rt::vbNo};
  form.optMeters->click();
  EXPECT_EQ(form.txtScale->text(), "100");
  EXPECT_EQ(TemplateSettings.InputUnits, 2);
}

TEST_F(TemplateWindow, AbsolutePhotometryTakesItsLumensFromTheComponent) {
  frmTemplate form;
  PhotometricRecord r = constantWeb(1000, -1);
  r.TotalLumens = 0;
  start(form, r);
  EXPECT_EQ(form.txtLumens->text(), "N.A.");
  EXPECT_FALSE(form.txtLumens->isEnabled());
  // 1000 cd in every direction: 4 pi x 1000 lumens.
  EXPECT_NEAR(ReportSupport::WorkingRecords(1).TotalLumens, 12566, 1);
  EXPECT_TRUE(has(specs(form), "Lumens Per Lamp = N.A. (absolute photometry)\r\nLuminaire Lumens = 1256")) << specs(form);
}

TEST_F(TemplateWindow, GridLinesStandAtEveryScaleStep) {
  TemplateSettings.Scale = 10;
  TemplateSettings.GridIncr = 0;
  TemplateSettings.GridLines = 0;
  platform::RecordingTarget rec(QSize(2000, 2000));
  platform::Printer printer;
  printer.RecordInto(&rec);
  platform::PictureBox box;
  box.resize(400, 400);
  std::string error;
  gsbDrawTemplate(nullptr, box, 0, 0, 0, 0, 0, "", error);  // the screen's user scale first
  rec.Clear();
  gsbDrawTemplate(&printer.surface(), box, 1, 0, 0, 10080, 10080, "", error);
  EXPECT_EQ(error, "");
  // Grid lines have the one-pixel pen, the frame width 2.
  std::vector<double> xs;
  for (const auto& l : rec.lines)
    if (l.width == 0 && std::fabs(l.from.x() - l.to.x()) < 0.5) xs.push_back(l.from.x());
  ASSERT_EQ(xs.size(), 7u);
  const double pxPerInch = printer.DpiX();
  for (int k = 0; k < 7; ++k) EXPECT_NEAR(xs[size_t(k)], (0.5 + k) * pxPerInch, 3) << k;
  printer.KillDoc();

  // Mounting height 0 with one step per mounting height: no grid, and the drawing goes on.
  TemplateSettings.GridIncr = 1;
  CurrentMH = 0;
  gsbDrawTemplate(nullptr, box, 0, 0, 0, 0, 0, "", error);
  EXPECT_EQ(error, "");
  gsbDrawTemplate(nullptr, box, 2, 0, 0, 0, 0, "", error);
  EXPECT_EQ(error, "");
}

TEST_F(TemplateWindow, PrintedPagesCarryTheTemplateAtTrueSize) {
  if (QProcess::execute(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("command -v pdftotext pdftoppm >/dev/null")}) != 0)
    GTEST_SKIP() << "poppler-utils are not installed";
  for (int units : {0, 2}) {
    SCOPED_TRACE(units);
    frmTemplate form;
    start(form, constantWeb(1000));
    TemplateSettings.InputUnits = units;
    TemplateSettings.Scale = units ? 100 : 10;
    TemplateSettings.InclBanner = false;
    form.tmrAutoUpdate_Timer();
    const QString pdf = testOutputDir() + QStringLiteral("/Stencilor-pages-%1.pdf").arg(units);
    QFile::remove(pdf);
    platform::Printer printer;
    printer.SetPdfOutput(pdf);
    ReportPages::SetPagePrinter(&printer);
    frmTemplatePrintDetails dlg(&form);
    dlg.chkInclEchoPage->setChecked(units == 0);
    dlg.cmdOk_Click();
    ReportPages::SetPagePrinter(nullptr);
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(30000));
    const QString t = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(t.contains(units ? "Metric Ratio = 1:100" : "Scale: 1 Inch = 10 Ft.")) << t.toStdString();
    EXPECT_TRUE(t.contains("Calculations based on published IES Methods and recommendations.")) << t.toStdString();
    const int pages = t.count(QLatin1Char('\f'));
    if (units == 0) {
      EXPECT_EQ(pages, 2);
      EXPECT_TRUE(t.contains("PHOTOMETRIC FILENAME : CONST.IES"));
      EXPECT_TRUE(t.contains("LUMINAIRE LAYOUT INFORMATION"));
      EXPECT_TRUE(t.contains(QRegularExpression("Page 1[\\s\\S]*Page 2")));
    } else {
      EXPECT_EQ(pages, 1);
      EXPECT_FALSE(t.contains("Page 1"));
    }
    // The frame on a 254 dpi render: 7 in, or 18 cm, within 0.5 mm.
    const QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString png = scratch.filePath(QStringLiteral("frame"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("pdftoppm"),
                                {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("254"), QStringLiteral("-f"),
                                 QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                                 QStringLiteral("-singlefile"), pdf, png}),
              0);
    const QImage page(png + ".png");
    ASSERT_FALSE(page.isNull());
    // The longest dark horizontal run of a row through the frame's middle.
    int best = 0;
    for (int y = 0; y < page.height(); ++y) {
      int run = 0;
      for (int x = 0; x < page.width(); ++x) {
        run = qGray(page.pixel(x, y)) < 128 ? run + 1 : 0;
        best = std::max(best, run);
      }
    }
    const double mm = best / 10.0;  // 254 dpi: 10 pixels a millimetre
    EXPECT_NEAR(mm, units ? 180.0 : 177.8, 0.5) << best;
  }
}

TEST_F(TemplateWindow, PrintDetailsPrintsOnAClickOnOkAndNothingOnAClickOnCancel) {
  frmTemplate form;
  start(form, constantWeb(1000));
  TemplateSettings.InclBanner = false;
  form.tmrAutoUpdate_Timer();
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "Ok" : "Cancel");
    const QString pdf = testOutputDir() + QStringLiteral("/Stencilor-click-%1.pdf").arg(ok);
    QFile::remove(pdf);
    platform::Printer printer;
    printer.SetPdfOutput(pdf);
    ReportPages::SetPagePrinter(&printer);
    ReportSupport::gDialogCancelled = 1;
    frmTemplatePrintDetails dlg(&form);
    ASSERT_TRUE(userinput::showActive(dlg));
    // The mouse lands on the button itself, not on a frame lying over it.
    QPushButton* button = ok ? dlg.cmdOk : dlg.cmdCancel;
    EXPECT_EQ(dlg.childAt(button->geometry().center()), button);
    userinput::clickAt(button);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(ReportSupport::gDialogCancelled, ok ? 0 : -1);
    ReportPages::SetPagePrinter(nullptr);
    EXPECT_EQ(QFileInfo(pdf).exists() && QFileInfo(pdf).size() > 0, ok);
  }
  EXPECT_TRUE(shown_.empty());
}

// With metres and lux in the suite's settings, a template starts at the usual ratio 1:100 (not the
// feet's 10, a ratio that nothing draws) and shows the closed form I / h^2 at its centre. Print never
// prints a template that was not calculated: at a ratio below 1:15 it gives Replot's message, and
// where the paper holds less than one grid step (1:15 at 10 m) it says so; neither opens Print
// Details.
TEST_F(TemplateWindow, MetricUnitsStartAtADrawnRatioAndPrintNeverPrintsAnUncalculatedTemplate) {
  platform::SaveSetting("VeldraDesk", "VeldraDesk", "InputUnits", "2");
  platform::SaveSetting("VeldraDesk", "VeldraDesk", "OutputUnits", "1");
  frmTemplate form;
  start(form, constantWeb(1000));
  ASSERT_TRUE(userinput::showActive(form));
  EXPECT_EQ(form.labUnits->text(), "Metric Ratio");
  EXPECT_EQ(form.txtScale->text(), "100");
  const std::string s = specs(form);
  EXPECT_TRUE(has(s, "Metric Ratio = 1:100\r\n")) << s;
  EXPECT_TRUE(has(s, "Maximum Calculated Value = 10.00 Lux\r\n")) << s;  // 1000 cd / (10 m)^2
  userinput::clickAt(form.cmdReplot);
  EXPECT_TRUE(shown_.empty()) << shown_[0].prompt;

  // Print Details, were it to open, is noted and closed.
  int printDialogs = 0;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* dlg = qobject_cast<frmTemplatePrintDetails*>(QApplication::activeModalWidget())) {
      ++printDialogs;
      dlg->cmdCancel->click();
    }
  });
  poll.start();
  struct Case {
    const char* ratio;
    const char* title;
    const char* message;
  };
  const Case cases[] = {
      {"10", "Invalid Metric Ratio", "Invalid Metric Ratio, must be >= 15. Please change."},
      {"15", "Print",
       "No template can be calculated at this Metric Ratio and Mounting Height: the paper holds less than one grid "
       "step. Please change the Metric Ratio or the Mounting Height."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ratio);
    shown_.clear();
    userinput::clickAt(form.txtScale);
    QApplication::processEvents();  // the box selects its text once it has the focus
    userinput::typeKeys(QString::fromLatin1(c.ratio));
    userinput::clickAt(form.cmdPrint);
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].title, c.title);
    EXPECT_EQ(shown_[0].prompt, c.message);
    EXPECT_EQ(printDialogs, 0);
  }
  // Back at 1:100 Print Details opens.
  shown_.clear();
  userinput::clickAt(form.txtScale);
  QApplication::processEvents();
  userinput::typeKeys(QStringLiteral("100"));
  userinput::clickAt(form.cmdPrint);
  EXPECT_EQ(printDialogs, 1);
  EXPECT_TRUE(shown_.empty()) << shown_[0].prompt;
}

// Print pressed right after the load or an edit, before the automatic update's 500 ms are up: the
// layout page carries the recalculated figures, never those from before the recalculation.
TEST_F(TemplateWindow, PrintWithinTheUpdatesDelayPrintsTheRecalculatedFigures) {
  frmTemplate form;
  form.show();
  TemplateSettings.InclBanner = false;
  platform::RecordingTarget rec{QSize(816, 1056)};
  platform::Printer printer;
  printer.RecordInto(&rec);
  ReportPages::SetPagePrinter(&printer);
  // The row of the first luminaire on the layout page: X, Y, Z, Orient, Tilt, Roll, Spin and the
  // tilt correction.
  auto printRow = [&] {
    rec.Clear();
    QTimer::singleShot(0, &form, [] {
      auto* dlg = qobject_cast<frmTemplatePrintDetails*>(QApplication::activeModalWidget());
      ASSERT_NE(dlg, nullptr);
      if (!dlg->chkInclEchoPage->isChecked()) QTest::mouseClick(dlg->chkInclEchoPage, Qt::LeftButton);
      QTest::mouseClick(dlg->cmdOk, Qt::LeftButton);
    });
    QTest::mouseClick(form.cmdPrint, Qt::LeftButton);
    const std::vector<PrintedText> texts = PrintedTexts(rec, printer.surface());
    std::vector<QString> row;
    for (size_t i = 0; i < texts.size(); ++i)
      if (texts[i].text.trimmed() == "Tilt Correction" && i + 9 < texts.size())
        for (size_t k = i + 2; k <= i + 9; ++k) row.push_back(texts[k].text.trimmed());
    return row;
  };
  load(form, constantWeb(1000));
  ASSERT_TRUE(form.tmrAutoUpdate.isActive());
  std::vector<QString> row = printRow();
  ASSERT_EQ(row.size(), 8u);
  EXPECT_EQ(row[2], "10.00");
  EXPECT_EQ(row[7], "1.00");
  // An edit: the mounting height typed, Print at once.
  form.txtMH->selectAll();
  QTest::keyClicks(form.txtMH, QStringLiteral("20"));
  ASSERT_TRUE(form.tmrAutoUpdate.isActive());
  row = printRow();
  ASSERT_EQ(row.size(), 8u);
  EXPECT_EQ(row[2], "20.00");
  EXPECT_EQ(row[7], "1.00");
  ReportPages::SetPagePrinter(nullptr);
  printer.KillDoc();
}

TEST_F(TemplateWindow, AReplacedFileBringsItsOwnLampLumens) {
  frmTemplate form;
  start(form, constantWeb(1000));
  form.txtLumens->setText(QStringLiteral("5000"));
  ASSERT_FLOAT_EQ(CurrentLumensPerLamp, 5000);
  ReportSupport::WorkingRecords(1).LumensPerLamp = 2000;
  form.mDataChanged = -1;  // as a DATACHANGED that replaced the record sets it
  form.LoadReport();
  EXPECT_EQ(form.txtLumens->text(), "2000");
  // A load without a replacement keeps what was typed.
  form.txtLumens->setText(QStringLiteral("3000"));
  form.LoadReport();
  EXPECT_EQ(form.txtLumens->text(), "3000");
}

TEST_F(TemplateWindow, WrappedTextBreaksOnceAtTheLastBlankThatFits) {
  platform::RecordingTarget rec(QSize(800, 400));
  platform::Surface s(rec);
  s.Scale(0, 0, 800, 400);
  CurSymbolName = "arrow";
  const double fits = s.TextWidth(QStringLiteral(" ARROW wide angle"));
  gsbPrintWrappedText(s, 10, 20, fits + 1, "wide angle");
  ASSERT_EQ(rec.texts.size(), 1u);
  EXPECT_EQ(rec.texts[0].text, " ARROW wide angle");
  rec.Clear();
  gsbPrintWrappedText(s, 10, 20, s.TextWidth(QStringLiteral(" ARROW wide ")), "wide angle beam");
  ASSERT_EQ(rec.texts.size(), 2u);
  EXPECT_EQ(rec.texts[0].text, " ARROW wide ");
  EXPECT_EQ(rec.texts[1].text, " angle beam");
  EXPECT_NEAR(rec.texts[1].topLeft.x(), 10, 0.5);
}

TEST_F(TemplateWindow, TheGridsRowsAreAddedAndDeletedInItsCells) {
  frmTemplate form;
  start(form, constantWeb(1000));
  auto* model = form.TDBGrid1Model;
  // The "#" column takes no edit; another cell is stored as typed.
  EXPECT_FALSE(model->setData(model->index(0, 0), QStringLiteral("9"), Qt::EditRole));
  EXPECT_TRUE(model->setData(model->index(0, 2), QStringLiteral("4.5"), Qt::EditRole));
  ASSERT_TRUE(model->insertRows(model->rowCount(), 1));
  EXPECT_EQ(model->rowCount(), 2);
  EXPECT_TRUE(model->setData(model->index(1, 3), QStringLiteral("12"), Qt::EditRole));
  update(form);
  ASSERT_EQ(LuminaireList.Count(), 2);
  EXPECT_DOUBLE_EQ(LuminaireList(1).Y, 4.5);
  EXPECT_DOUBLE_EQ(LuminaireList(2).Z, 12);
  ASSERT_TRUE(model->removeRows(0, 1));
  shown_.clear();
  EXPECT_FALSE(model->removeRows(0, 1));  // the last row stays, with the store's message
  EXPECT_EQ(shown_.size(), 1u);
  form.tmrAutoUpdate_Timer();
  ASSERT_EQ(LuminaireList.Count(), 1);
  EXPECT_DOUBLE_EQ(LuminaireList(1).Z, 12);
}

// Metres and lux chosen in the window (Yes to both conversions) and taken into the settings with
// Ok: the template reopens in the suite's units with its scale, mounting height and isoline values
// in them, never the ratio 1:120 read as 120 feet an inch nor lux values under a footcandle
// heading; the suite's own unit keys stay unwritten. By hand: 10 ft an inch is the ratio 1:120,
// 0.1 fc is 1.08 lux (and 1.08 lux 0.10 fc), 50 fc 538 lux, and the 10 m that the settings showed
// for the start height are 32.8 ft.
TEST_F(TemplateWindow, SettingsTakenInOtherUnitsReopenInTheSuitesUnits) {
  {
    frmTemplate form;
    start(form, constantWeb(1000));
    ASSERT_TRUE(userinput::showActive(form));
    answers_ = {rt::vbYes, rt::vbYes};
    userinput::clickAt(form.optMeters);
    userinput::clickAt(form.optLux);
    update(form);
    ASSERT_EQ(form.txtScale->text(), "120");
    ASSERT_EQ(form.txtIsoVal[0]->text(), "1.08");
    ASSERT_EQ(form.fraReport2->title(), "Template Isoline Values (Lux)");
    userinput::clickInNextDialog(QStringLiteral("cmdOk"));
    userinput::clickAt(form.cmdSettings);
    ASSERT_EQ(ReportSupport::gDialogCancelled, 0);
    form.close();
  }
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "VeldraDesk", "InputUnits", "<none>"), "<none>");
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "VeldraDesk", "OutputUnits", "<none>"), "<none>");

  struct Case {
    const char* suite;
    const char* input, *output;  // the suite's keys, "" for none
    bool metres;
    const char* scaleLabel, *scale, *mh, *iso1, *iso9, *heading, *specScale;
  };
  const Case cases[] = {
      {"feet and footcandles", "", "", false, "Scale", "10", "32.8", "0.1", "50", "Template Isoline Values (Fc)",
       "Scale: 1 Inch = 10 Ft."},
      {"metres and lux", "2", "1", true, "Metric Ratio", "120", "10", "1.08", "538", "Template Isoline Values (Lux)",
       "Metric Ratio = 1:120"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.suite);
    if (*c.input) platform::SaveSetting("VeldraDesk", "VeldraDesk", "InputUnits", c.input);
    if (*c.output) platform::SaveSetting("VeldraDesk", "VeldraDesk", "OutputUnits", c.output);
    TemplateSettings = TemplateSettingsValues{};  // the tool started again, as at its launch
    frmTemplate form;
    shown_.clear();
    start(form, constantWeb(1000));
    EXPECT_EQ(form.optMeters->isChecked(), c.metres);
    EXPECT_EQ(form.optLux->isChecked(), c.metres);
    EXPECT_EQ(form.labUnits->text(), c.scaleLabel);
    EXPECT_EQ(form.txtScale->text(), c.scale);
    EXPECT_EQ(form.txtMH->text(), c.mh);
    EXPECT_EQ(form.txtIsoVal[0]->text(), c.iso1);
    EXPECT_EQ(form.txtIsoVal[8]->text(), c.iso9);
    EXPECT_EQ(form.fraReport2->title(), c.heading);
    EXPECT_TRUE(has(specs(form), c.specScale)) << specs(form);
    EXPECT_TRUE(shown_.empty()) << shown_[0].prompt;
  }
}
