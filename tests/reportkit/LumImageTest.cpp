#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "TestApp.h"
#include "UserInput.h"
#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "runtime/MessageHook.h"
#include "tests/MetafileBytes.h"
#include "platform/Clipboard.h"
#include "platform/CommonDialog.h"
#include "reportkit/ReportSupport.h"
#include "reportkit/frmLumImage.h"

using ReportSupport::gDialogCancelled;
using ReportSupport::gLumImageFilename;

namespace {
struct LumImageFixture : ::testing::Test {
  void SetUp() override {
    testApp();
    ASSERT_TRUE(home.isValid());
    qputenv("VELDRA_HOME", home.path().toLocal8Bit());
    frmLumImage::Warn = [this](const QString& text, const QString&) { warnings << text; };
    platform::CommonDialogScript::Reset();
    platform::CommonDialogScript::SetScripted(true);
    gLumImageFilename.clear();
    gDialogCancelled = 0;
    platform::Clipboard::Clear();
  }
  std::string picture(int w, int h) {
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(Qt::green);
    const QString path = home.path() + QStringLiteral("/pic_%1x%2.bmp").arg(w).arg(h);
    img.save(path);
    return path.toStdString();
  }
  QTemporaryDir home;
  QStringList warnings;
};
}  // namespace

TEST_F(LumImageFixture, EmptyOrMissingFileGivesAnEmptyControlAndOkReturnsNothing) {
  for (const std::string& name : {std::string(), std::string("/no/such/file.bmp")}) {
    gLumImageFilename = name;
    frmLumImage dlg;
    EXPECT_FALSE(dlg.LEAD1->HasPicture());
    EXPECT_EQ(dlg.LEAD1->size(), dlg.InitialSize());
    dlg.cmdOk_Click();
    EXPECT_EQ(gLumImageFilename, "");
    EXPECT_EQ(gDialogCancelled, 0);
  }
  EXPECT_TRUE(warnings.isEmpty());
}

TEST_F(LumImageFixture, PictureIsFittedKeepingItsAspect) {
  frmLumImage dlg;
  const QSize square = dlg.InitialSize();
  ASSERT_EQ(square.width(), square.height());
  dlg.msbLoadImage(picture(400, 200));
  EXPECT_EQ(dlg.LEAD1->width(), square.width());
  EXPECT_EQ(dlg.LEAD1->height(), square.height() / 2);
  dlg.msbLoadImage(picture(200, 400));
  EXPECT_EQ(dlg.LEAD1->height(), square.height());
  EXPECT_EQ(dlg.LEAD1->width(), square.width() / 2);
}

TEST_F(LumImageFixture, ImportClearCancelAndBadFile) {
  gLumImageFilename = "before.bmp";
  const QString chosen = QString::fromStdString(picture(50, 50));
  {
    frmLumImage dlg;
    platform::CommonDialogScript::Answer(chosen);
    dlg.cmdImport_Click();
    EXPECT_TRUE(dlg.LEAD1->HasPicture());
    dlg.cmdCancel_Click();
    EXPECT_EQ(gDialogCancelled, -1);
    EXPECT_EQ(gLumImageFilename, "before.bmp");
  }
  {
    frmLumImage dlg;
    platform::CommonDialogScript::Answer(chosen);
    dlg.cmdImport_Click();
    dlg.cmdClear_Click();
    dlg.cmdOk_Click();
    EXPECT_EQ(gLumImageFilename, "");
  }
  {
    const QString bad = home.path() + "/bad.jpg";
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not a picture");
    f.close();
    frmLumImage dlg;
    platform::CommonDialogScript::Answer(bad);
    dlg.cmdImport_Click();
    EXPECT_EQ(warnings, QStringList{"Unable to load selected image, please select another image."});
  }
}

TEST_F(LumImageFixture, PasteGoesThroughAScratchFileInTheDataFolderAndKeepsTheName) {
  gLumImageFilename = picture(30, 30);
  frmLumImage dlg;
  dlg.LEAD1_KeyDown(Qt::Key_V);  // empty clipboard: nothing happens
  EXPECT_TRUE(dlg.LEAD1->HasPicture());
  QImage wide(300, 100, QImage::Format_RGB32);
  wide.fill(Qt::red);
  platform::Clipboard::SetImage(wide);
  dlg.LEAD1_KeyDown(Qt::Key_V);
  EXPECT_EQ(dlg.LEAD1->width(), dlg.InitialSize().width());
  EXPECT_EQ(dlg.LEAD1->height(), dlg.InitialSize().height() / 3);
  EXPECT_EQ(dlg.LEAD1->Picture().pixelColor(5, 5), QColor(Qt::red));
  EXPECT_FALSE(QFile::exists(home.path() + "/banner.bmp"));
  const std::string before = gLumImageFilename;
  dlg.cmdOk_Click();
  EXPECT_EQ(gLumImageFilename, before);
  // Cut empties the control and gives it its first size; nothing goes to the clipboard.
  frmLumImage again;
  platform::Clipboard::Clear();
  again.LEAD1_KeyDown(Qt::Key_X);
  EXPECT_FALSE(again.LEAD1->HasPicture());
  EXPECT_FALSE(platform::Clipboard::HasImage());
}

TEST(ImageControl, SizeBeforeDecodingAndAllocationLimit) {
  testApp();
  QTemporaryDir dir;
  const QString path = dir.path() + "/big.png";
  QImage img(1000, 800, QImage::Format_RGB32);
  img.fill(Qt::blue);
  ASSERT_TRUE(img.save(path));
  QSize size;
  ASSERT_TRUE(platform::ImageControl::ReadImageSize(path, size));
  EXPECT_EQ(size, QSize(1000, 800));
  platform::ImageControl control;
  const qint64 old = platform::ImageControl::AllocationLimit();
  platform::ImageControl::SetAllocationLimit(1000 * 800 * 4 - 1);
  QString error;
  EXPECT_FALSE(control.Load(path, &error));
  EXPECT_FALSE(control.HasPicture());
  platform::ImageControl::SetAllocationLimit(old);
  EXPECT_TRUE(control.Load(path));
  EXPECT_EQ(control.Picture().size(), QSize(1000, 800));
}

// A Windows metafile is read as a picture: its size on the screen before it is drawn, and a
// drawing in which the red rectangle fills the left half, from a file and from its bytes.
TEST(ImageControl, ReadsAWindowsMetafile) {
  testApp();
  QTemporaryDir dir;
  const QString path = dir.path() + "/lamp.wmf";
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(MetafileBytes());
  f.close();
  QSize size;
  ASSERT_TRUE(platform::ImageControl::ReadImageSize(path, size));
  EXPECT_EQ(size, QSize(200, 100));
  platform::ImageControl fromFile, fromBytes;
  QString error;
  ASSERT_TRUE(fromFile.Load(path, &error)) << error.toStdString();
  ASSERT_TRUE(fromBytes.LoadData(MetafileBytes(), "wmf", &error)) << error.toStdString();
  for (const platform::ImageControl* c : {&fromFile, &fromBytes}) {
    const QImage& p = c->Picture();
    ASSERT_EQ(p.size(), QSize(200, 100));
    for (const QPoint at : {QPoint(10, 10), QPoint(50, 50), QPoint(90, 90)})
      EXPECT_EQ(p.pixelColor(at), QColor(Qt::red)) << at.x() << "," << at.y();
    for (const QPoint at : {QPoint(110, 10), QPoint(150, 50), QPoint(190, 90)})
      EXPECT_EQ(p.pixelColor(at), QColor(Qt::white)) << at.x() << "," << at.y();
  }
  // Cut short, it is not a picture.
  EXPECT_FALSE(fromFile.LoadData(MetafileBytes().left(40), "wmf", &error));
}

// The user clicks Help and is shown topic 17; Import offers the three picture kinds and takes a
// metafile, fitted into the square.
TEST_F(LumImageFixture, HelpAndImportByTheirButtons) {
  ToolFrame::HelpPath1 = ToolFrame::HelpPath2 = home.path().toStdString() + "/VeldraDesk-HTML.chm";
  std::vector<std::string> said;
  rt::SetMsgBoxHook([&said](const std::string& prompt, int, const std::string&) {
    said.push_back(prompt);
    return 1;
  });
  const QString wmf = home.path() + "/lamp.wmf";
  QFile f(wmf);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(MetafileBytes());
  f.close();
  frmLumImage dlg;
  ASSERT_TRUE(userinput::showActive(dlg));
  userinput::clickAt(dlg.cmdHelp);
  EXPECT_EQ(said, std::vector<std::string>{"Help is not installed (" + home.path().toStdString() +
                                           "/VeldraDesk-HTML/17.htm)."});
  platform::CommonDialogScript::Answer(wmf);
  userinput::clickAt(dlg.cmdImport);
  rt::SetMsgBoxHook({});
  const auto& shown = platform::CommonDialogScript::Log();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].title, "Select Image File");
  EXPECT_EQ(shown[0].filter, "Image Files (*.bmp, *.wmf, *.jpg)|*.bmp;*.wmf;*.jpg");
  EXPECT_EQ(shown[0].flags, 4100);
  ASSERT_TRUE(dlg.LEAD1->HasPicture());
  EXPECT_EQ(dlg.LEAD1->width(), dlg.InitialSize().width());
  EXPECT_EQ(dlg.LEAD1->height(), dlg.InitialSize().height() / 2);
  userinput::clickAt(dlg.cmdOk);
  EXPECT_EQ(gLumImageFilename, wmf.toStdString());
  EXPECT_TRUE(warnings.isEmpty());
}
