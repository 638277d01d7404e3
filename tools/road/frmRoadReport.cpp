#include "tools/road/frmRoadReport.h"

#include <QApplication>
#include <QFileInfo>
#include <QGroupBox>
#include <QJsonObject>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

#include "exchange/ToolFrame.h"
#include "photocalc/PhotometricCalculator.h"
#include "platform/Clipboard.h"
#include "platform/QtText.h"
#include "platform/ScriptedActions.h"
#include "platform/Units.h"
#include "reportkit/ReportSupport.h"
#include "tools/road/RoadReportMod.h"
#include "tools/road/RoadReportSettings.h"
#include "tools/road/RoadReportTexts.h"
#include "tools/road/frmRoadReportSettings.h"

using namespace RoadReportMod;

namespace {

QRect twips(int left, int top, int width, int height) {
  return QRect(platform::TwipsToPixels(left), platform::TwipsToPixels(top), platform::TwipsToPixels(width),
               platform::TwipsToPixels(height));
}

const char* const kTabNames[6] = {"Summary", "Candela Array", "CU Graph", "Polar Curves", "Isolines", "LCS Graph"};

// A label that acts on a click, as the placeholders over the empty image controls do.
class ClickLabel : public QLabel {
 public:
  ClickLabel(const QString& text, QWidget* parent, std::function<void()> click)
      : QLabel(text, parent), click_(std::move(click)) {}

 protected:
  void mousePressEvent(QMouseEvent*) override { click_(); }

 private:
  std::function<void()> click_;
};

}  // namespace

frmRoadReport::frmRoadReport() {
  setObjectName(QStringLiteral("frmRoadReport"));
  auto* central = new QWidget(this);
  setCentralWidget(central);
  sstIndoor = new QTabWidget(central);
  sstIndoor->setObjectName(QStringLiteral("sstIndoor"));
  sstIndoor->setGeometry(twips(60, 60, 9255, 7500));
  for (int i = 0; i < 6; ++i) {
    tabPages[size_t(i)] = new QWidget;
    sstIndoor->addTab(tabPages[size_t(i)], QString::fromLatin1(kTabNames[i]));
  }
  QWidget* summary = tabPages[0];

  auto copyButton = [this](int index, QWidget* parent, int left, int top) {
    auto* b = new QPushButton(QStringLiteral("C"), parent);
    b->setObjectName(QStringLiteral("cmdCopy%1").arg(index));
    b->setToolTip(QStringLiteral("Copy To Clipboard"));
    b->setGeometry(twips(left, top, 228, 228));
    connect(b, &QPushButton::clicked, this, [this, index] { cmdCopy_Click(index); });
    cmdCopy[size_t(index)] = b;
  };

  auto* fraDesc = new QGroupBox(summary);
  fraDesc->setGeometry(twips(120, 300, 6435, 2955));
  rtbDesc = new platform::RichTextBox(fraDesc);
  rtbDesc->setObjectName(QStringLiteral("rtbDesc"));
  rtbDesc->setGeometry(twips(120, 240, 6195, 2595));
  copyButton(0, fraDesc, 6435 - 300, 2955 - 300);

  auto* fraChars = new QGroupBox(summary);
  fraChars->setGeometry(twips(120, 3240, 8895, 3795));
  rtbChars = new platform::RichTextBox(fraChars);
  rtbChars->setObjectName(QStringLiteral("rtbChars"));
  rtbChars->setGeometry(twips(120, 240, 4335, 3435));
  rtbChars2 = new platform::RichTextBox(fraChars);
  rtbChars2->setObjectName(QStringLiteral("rtbChars2"));
  rtbChars2->setGeometry(twips(4560, 240, 4215, 3435));
  copyButton(2, fraChars, 4455 - 228, 3675 - 228);
  copyButton(9, fraChars, 8775 - 228, 3675 - 228);

  auto* fraTool = new QGroupBox(summary);
  fraTool->setGeometry(twips(6660, 300, 2355, 2955));
  LEAD2 = new platform::ImageControl(fraTool);
  LEAD2->setGeometry(twips(120, 240, 2115, 360));
  LEAD1 = new platform::ImageControl(fraTool);
  LEAD1->setGeometry(twips(120, 720, 2115, 2115));
  QFont bold(QStringLiteral("MS Sans Serif"));
  bold.setPointSizeF(8.25);
  bold.setBold(true);
  labNoBanner = new ClickLabel(QStringLiteral("No Banner Found, Click Here To Add"), LEAD2, [this] { labNoBanner_Click(); });
  labNoBanner->setGeometry(twips(60, 0, 1905, 375));
  labNoImage = new ClickLabel(QStringLiteral("No Luminaire Image Found (File Not Loaded From Catalyx), Click Here To Add"),
                              LEAD1, [this] { labNoImage_Click(); });
  labNoImage->setGeometry(twips(60, 60, 1935, 1095));
  for (QLabel* l : {labNoBanner, labNoImage}) {
    l->setFont(bold);
    l->setWordWrap(true);
    l->setAutoFillBackground(true);
    l->hide();
  }
  copyButton(4, fraTool, 2235 - 228, 600 - 228);
  copyButton(1, fraTool, 2235 - 228, 2835 - 228);

  // The other tabs' copy buttons; their panels are drawn by the plot routines.
  copyButton(5, tabPages[1], 8800, 6900);
  copyButton(3, tabPages[2], 4400, 6900);
  copyButton(8, tabPages[2], 8800, 6900);
  copyButton(7, tabPages[3], 8800, 6900);
  copyButton(6, tabPages[4], 8800, 6900);
  copyButton(10, tabPages[5], 8800, 6900);

  auto button = [central](const char* name, const char* text, int left) {
    auto* b = new QPushButton(QString::fromLatin1(text), central);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(twips(left, 7680, 1215, 375));
    return b;
  };
  cmdClose = button("cmdClose", "Close", 8100);
  cmdPrint = button("cmdPrint", "Print...", 6780);
  cmdSettings = button("cmdSettings", "Settings...", 5460);
  cmdHelp = button("cmdHelp", "Help", 60);
  cmdAbout = button("cmdAbout", "About...", 1380);
  connect(cmdClose, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
  connect(cmdPrint, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
  connect(cmdSettings, &QPushButton::clicked, this, [this] { cmdSettings_Click(); });
  connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
  connect(cmdAbout, &QPushButton::clicked, this, [this] { cmdAbout_Click(); });
  resize(platform::TwipsToPixels(9435), platform::TwipsToPixels(8250));

  tmrCopied.setInterval(1000);
  tmrCopied.setSingleShot(true);
  connect(&tmrCopied, &QTimer::timeout, this, [this] { tmrCopied_Timer(); });
}

frmRoadReport::~frmRoadReport() { delete frmImageTextCopied; }

void frmRoadReport::InitTool() {
  sstIndoor->setCurrentIndex(0);
  gsbDefaultSettings();
  gsbLoadSettings();
  ReportFrame::gBannerFilename = gBannerFilenameSetting;
  if (!(RoadReportSettings.Num("LCSScalingValue") > 0)) RoadReportSettings.Set("LCSScalingValue", 1000);
}

void frmRoadReport::LoadReport() {
  msbInitNewPhotoData();
  msbLoadReport();
  // Tests drive the shown report through the action script (none is in use otherwise).
  platform::RunScriptedActions(this, QStringLiteral("frmRoadReport"));
}

void frmRoadReport::ShowSettingsDialog() {
  ReportSupport::gDialogCancelled = -1;
  frmRoadReportSettings dlg(this);
  dlg.setWindowModality(Qt::ApplicationModal);
  // Tests answer the dialog through the action script; the user answers it otherwise.
  if (const auto answer = platform::TakeScriptedActions(platform::ActionScriptVar, platform::ActionLogVar,
                                                        QJsonObject{{"form", "frmRoadReportSettings"}}, true)) {
    if (!platform::ApplyScriptedActions(&dlg, *answer)) dlg.cmdCancel_Click();
    return;
  }
  dlg.exec();
}

void frmRoadReport::msbInitNewPhotoData() {
  gConvertedFromTypeB = 0;
  gsbFindRoadMaxCandela(gfnWorkingRecord());
}

void frmRoadReport::SetTabVisible(int index, bool visible) {
  QWidget* page = tabPages[size_t(index)];
  const int at = sstIndoor->indexOf(page);
  if (visible && at < 0) {
    int position = 0;
    for (int i = 0; i < index; ++i)
      if (sstIndoor->indexOf(tabPages[size_t(i)]) >= 0) ++position;
    sstIndoor->insertTab(position, page, QString::fromLatin1(kTabNames[index]));
  } else if (!visible && at >= 0) {
    sstIndoor->removeTab(at);
  }
}

bool frmRoadReport::TabVisible(int index) const { return sstIndoor->indexOf(tabPages[size_t(index)]) >= 0; }

void frmRoadReport::msbLoadReport() {
  PhotometricRecord& r = gfnWorkingRecord();
  std::string name = r.Filename, folder, extension;
  ReportSupport::gsbSplitPath(name, folder, extension);
  setWindowTitle(platform::ToQString(ReportFrame::Tool.Caption + ": " + name + extension));
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  struct Restore {
    ~Restore() { QGuiApplication::restoreOverrideCursor(); }
  } restore;

  if (r.LumensPerLamp != -1 || r.TotalLumens != 0) {
    if (r.LumensPerLamp > 0 && r.TotalLumens == 0) r.TotalLumens = float(r.NumLamps) * r.LumensPerLamp;
  } else {
    r.TotalLumens = -1;
    photocalc::PhotometricCalculator calc;
    calc.LoadPhotometry(photocalc::LoadPhotometryArgs::FromRecord(r, 0));
    r.TotalLumens = gfnLuminaireLumens(1);
    // A completion that gives nothing leaves 0, not the -1 that marked the lumens as unknown.
    if (r.TotalLumens < 0) r.TotalLumens = 0;
  }
  msbCopyButtonDisplay();
  CalcRoadReport();

  const bool summary = RoadReportSettings.Bool("InclSummary");
  SetTabVisible(0, summary);
  if (summary) {
    gsbWriteDescription(*rtbDesc, r);
    gsbWriteCharacteristics(*rtbChars, r);
    gsbWriteLCSTable(*rtbChars2);
    if (RoadReportSettings.Bool("InclBanner")) {
      LEAD2->show();
      msbLoadBanner();
    } else {
      LEAD2->hide();
      cmdCopy[4]->hide();
    }
    msbLoadImage();
  }
  SetTabVisible(2, RoadReportSettings.Bool("InclZonal"));
  SetTabVisible(1, RoadReportSettings.Bool("InclCandela"));
  SetTabVisible(3, RoadReportSettings.Bool("InclPolar"));
  SetTabVisible(4, RoadReportSettings.Bool("InclIsoCd"));
  SetTabVisible(5, RoadReportSettings.Bool("InclLCS") && gLCSAvailable == -1);
  msbFillPlotTabs();
  mDataChanged = 0;
}

void frmRoadReport::msbFillPlotTabs() {
  // The flux table, candela grid and the CU, polar, isoline and LCS plots are drawn here by the
  // roadway plot routines, which this window does not have yet.
}

bool frmRoadReport::loadImageInto(platform::ImageControl* control, const std::string& file, QLabel* placeholder,
                                  QPushButton* copy) {
  const QString path = QFile::decodeName(file.c_str());
  // Only a regular file is read, through the size-capped reader; anything else is no picture.
  const QFileInfo info(path);
  QSize size;
  if (ToolFrame::gfnFileExists(file) == -1 && info.isFile() && platform::ImageControl::ReadImageSize(path, size) &&
      size.width() > 0 && size.height() > 0 && control->Load(path)) {
    const double innerW = control->WidthTwips(), innerH = control->HeightTwips();
    float w, h;
    if (float(size.height()) / size.width() > innerH / innerW) {
      h = float(innerH);
      w = float(size.width() * innerH / size.height());
    } else {
      w = float(innerW);
      h = float(size.height() * innerW / size.width());
    }
    control->SetDestinationTwips(QRectF(0, 0, w, h), QRectF(0, 0, w, h));
    control->update();
    placeholder->hide();
    copy->setVisible(!RoadReportSettings.Bool("DisableCopyButtons"));
    return true;
  }
  // Missing, or a picture that cannot be read (such as a metafile): the placeholder shows.
  control->ClearPicture();
  control->update();
  placeholder->show();
  placeholder->raise();
  copy->hide();
  return false;
}

void frmRoadReport::msbLoadBanner() { loadImageInto(LEAD2, ReportFrame::gBannerFilename, labNoBanner, cmdCopy[4]); }

void frmRoadReport::msbLoadImage() {
  loadImageInto(LEAD1, gfnWorkingRecord().PictureFilename, labNoImage, cmdCopy[1]);
}

void frmRoadReport::msbCopyButtonDisplay() {
  const bool shown = !RoadReportSettings.Bool("DisableCopyButtons");
  for (QPushButton* b : cmdCopy) b->setVisible(shown);
}

void frmRoadReport::cmdCopy_Click(int index) {
  static const int source[11] = {0, 3, 1, 7, 4, 5, 6, 2, 8, 9, 10};
  mCopySource = source[index];
  msbCopy();
}

void frmRoadReport::msbCopy() {
  QString message;
  auto copyBox = [&](platform::RichTextBox* box) {
    box->setFocus();
    box->Select(0, int(box->Text().size()));
    platform::Clipboard::Clear();
    box->CopyToClipboard();
    message = QStringLiteral("Text Copied To Clipboard");
  };
  auto copyImage = [&](platform::ImageControl* control) {
    // An empty control copies nothing and so reports nothing.
    if (!control->HasPicture()) return;
    control->CopyToClipboard();
    message = QStringLiteral("Image Copied To Clipboard");
  };
  switch (mCopySource) {
    case 0: copyBox(rtbDesc); break;
    case 1: copyBox(rtbChars); break;
    case 9: copyBox(rtbChars2); break;
    case 3: copyImage(LEAD1); break;
    case 4: copyImage(LEAD2); break;
    case 5:
      platform::Clipboard::Clear();
      platform::Clipboard::SetText(platform::ToQString(gfnCandelaTableText(gfnWorkingRecord())));
      message = QStringLiteral("Tab Delimited Text Copied To Clipboard");
      break;
    default: return;  // the plots are drawn by the plot routines
  }
  if (message.isEmpty()) return;
  if (!frmImageTextCopied) {
    frmImageTextCopied = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint);
    frmImageTextCopied->setFixedSize(platform::TwipsToPixels(5445), platform::TwipsToPixels(525));
    labCopied = new QLabel(frmImageTextCopied);
    labCopied->setGeometry(frmImageTextCopied->rect());
    labCopied->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSize(12);
    f.setBold(true);
    labCopied->setFont(f);
  }
  labCopied->setText(message);
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    const QRect a = s->availableGeometry();
    frmImageTextCopied->move(a.center() - frmImageTextCopied->rect().center());
  }
  frmImageTextCopied->show();
  tmrCopied.start();
}

void frmRoadReport::tmrCopied_Timer() {
  tmrCopied.stop();
  if (frmImageTextCopied) frmImageTextCopied->hide();
}
