// The banner image dialog: fit and shrink of the image box, what "Ok" and "Cancel" hand back,
// import, paste, copy, cut and clear, and the printed size.
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <filesystem>

#include "DialogFixture.h"
#include "reportkit/frmBanner.h"
#include "runtime/Text.h"
#include "platform/Clipboard.h"
#include "platform/Printer.h"
#include "tests/SmallDisk.h"
#include "tests/UserInput.h"

using BannerTest = DialogTest;

namespace {
// The bounding box of the pixels of one colour (nearly) in an image.
QRect colourBox(const QImage& image, QColor c) {
  QRect box;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) {
      const QColor p(image.pixel(x, y));
      if (std::abs(p.red() - c.red()) < 40 && std::abs(p.green() - c.green()) < 40 && std::abs(p.blue() - c.blue()) < 40)
        box |= QRect(x, y, 1, 1);
    }
  return box;
}
}  // namespace

TEST_F(BannerTest, FitsAndShrinksTheBoxToWideTallAndSquarePictures) {
  struct Case {
    int w, h;
    double boxW, boxH;
  } cases[] = {{1000, 100, 6495, 649.5}, {100, 1000, 127.5, 1275}, {500, 500, 1275, 1275}, {6495, 1275, 6495, 1275}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    VeldraMain::gBannerFilename = picture("b.png", c.w, c.h);
    frmBanner dlg;
    EXPECT_EQ(dlg.windowTitle(), "Banner");
    EXPECT_FLOAT_EQ(dlg.PrintScale(), 9360.0f / 6495.0f);
    EXPECT_NEAR(dlg.LEAD1->WidthTwips(), c.boxW, 1e-3);
    EXPECT_NEAR(dlg.LEAD1->HeightTwips(), c.boxH, 1e-3);
    // On screen: the box is the picture, red to its edges.
    const QImage shot = dlg.LEAD1->grab().toImage();
    EXPECT_EQ(shot.width(), qRound(c.boxW / 15));
    EXPECT_EQ(shot.height(), qRound(c.boxH / 15));
    const QRect red = colourBox(shot, Qt::red);
    EXPECT_GE(red.width(), shot.width() - 1);
    EXPECT_GE(red.height(), shot.height() - 1);
  }
}

TEST_F(BannerTest, EmptyOrMissingNameShowsFullSizeEmptyBoxAndOkHandsBackEmpty) {
  for (const std::string name : {std::string(), home_ + "/nothing.png", std::string("   ")}) {
    VeldraMain::gBannerFilename = name;
    frmBanner dlg;
    EXPECT_FALSE(dlg.LEAD1->HasPicture());
    // A missing picture leaves the box empty, without a word: it draws nothing but its background.
    EXPECT_TRUE(OneColour(dlg.LEAD1->grab().toImage()));
    EXPECT_DOUBLE_EQ(dlg.LEAD1->WidthTwips(), 6495);
    EXPECT_DOUBLE_EQ(dlg.LEAD1->HeightTwips(), 1275);
    EXPECT_TRUE(platform::MsgBoxScript::Log().empty());
    dlg.cmdOk_Click();
    EXPECT_EQ(VeldraMain::gBannerFilename, "");
    EXPECT_FALSE(VeldraMain::gDialogCancelled);
  }
}

TEST_F(BannerTest, ClearThenOkHandsBackEmptyAndCancelOrCloseBoxKeepTheName) {
  const std::string file = picture("b.png", 200, 100);
  {
    VeldraMain::gBannerFilename = file;
    frmBanner dlg;
    dlg.cmdClear_Click();
    EXPECT_EQ(dlg.ChosenFileName(), file);
    dlg.cmdOk_Click();
    EXPECT_EQ(VeldraMain::gBannerFilename, "");
  }
  for (int way = 0; way < 2; ++way) {
    VeldraMain::gBannerFilename = file;
    VeldraMain::gDialogCancelled = false;
    frmBanner dlg;
    dlg.show();
    dlg.cmdClear_Click();
    if (way == 0) dlg.cmdCancel_Click();
    else dlg.close();
    EXPECT_TRUE(VeldraMain::gDialogCancelled);
    EXPECT_EQ(VeldraMain::gBannerFilename, file);
  }
}

TEST_F(BannerTest, ImportTakesTheChosenFileWithTitleAndFilter) {
  VeldraMain::gBannerFilename = picture("old.png", 100, 100);
  const std::string chosen = picture("new.bmp", 1000, 100, Qt::blue);
  frmBanner dlg;
  platform::CommonDialogScript::Answer(QString::fromStdString(chosen));
  dlg.cmdImport_Click();
  ASSERT_EQ(platform::CommonDialogScript::Log().size(), 1u);
  const auto& shown = platform::CommonDialogScript::Log().front();
  EXPECT_EQ(shown.title, "Select Image File");
  EXPECT_EQ(shown.filter, "Image Files (*.bmp, *.wmf, *.jpg)|*.bmp;*.wmf;*.jpg");
  EXPECT_EQ(shown.flags, 4100);
  EXPECT_NEAR(dlg.LEAD1->HeightTwips(), 649.5, 1e-3);
  dlg.cmdOk_Click();
  EXPECT_EQ(VeldraMain::gBannerFilename, chosen);
}

TEST_F(BannerTest, CancelledImportChangesNothing) {
  const std::string old = picture("old.png", 100, 100);
  VeldraMain::gBannerFilename = old;
  frmBanner dlg;
  platform::CommonDialogScript::Answer("CANCEL");
  dlg.cmdImport_Click();
  EXPECT_TRUE(platform::MsgBoxScript::Log().empty());
  EXPECT_NEAR(dlg.LEAD1->WidthTwips(), 1275, 1e-3);
  dlg.cmdOk_Click();
  EXPECT_EQ(VeldraMain::gBannerFilename, old);
}

// A file that does not load is reported, and the picture shown before stays with its own name:
// "Ok" never hands back the failed file.
TEST_F(BannerTest, FailedImportWarnsAndKeepsThePictureAndItsName) {
  const std::string old = picture("old.png", 1000, 100);
  const std::string bad = home_ + "/bad.jpg";
  QFile f(QString::fromStdString(bad));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not an image at all");
  f.close();
  VeldraMain::gBannerFilename = old;
  frmBanner dlg;
  platform::CommonDialogScript::Answer(QString::fromStdString(bad));
  dlg.cmdImport_Click();
  EXPECT_EQ(lastMessage(), "Unable to load selected image, please select another image.");
  EXPECT_EQ(platform::MsgBoxScript::Log().back().title, "Create Vuvurarar");
  EXPECT_EQ(platform::MsgBoxScript::Log().back().style, 48 + 4096);
  EXPECT_TRUE(dlg.LEAD1->HasPicture());
  EXPECT_NEAR(dlg.LEAD1->HeightTwips(), 649.5, 1e-3);
  dlg.cmdOk_Click();
  EXPECT_EQ(VeldraMain::gBannerFilename, old);
}

// A pasted picture is kept: "Ok" stores it as banner.bmp in the per-user data folder and hands
// that name back; "Cancel" writes no file.
TEST_F(BannerTest, PasteIsFittedAndOkHandsBackTheStoredPicture) {
  QImage clip(400, 200, QImage::Format_RGB32);
  clip.fill(Qt::green);
  const std::string path = frmBanner::PastedBannerPath();
  {
    platform::Clipboard::SetImage(clip);
    VeldraMain::gBannerFilename = picture("old.png", 100, 100);
    frmBanner dlg;
    dlg.mnuEditItem_Click(2);
    EXPECT_NEAR(dlg.LEAD1->WidthTwips(), 2550, 1e-3);
    EXPECT_NEAR(dlg.LEAD1->HeightTwips(), 1275, 1e-3);
    EXPECT_FALSE(std::filesystem::exists(path)) << "nothing written before Ok";
    dlg.cmdCancel_Click();
    EXPECT_FALSE(std::filesystem::exists(path));
  }
  {
    frmBanner dlg;
    QKeyEvent v(QEvent::KeyPress, Qt::Key_V, Qt::NoModifier);
    QApplication::sendEvent(dlg.LEAD1, &v);
    ASSERT_TRUE(dlg.LEAD1->HasPicture());
    dlg.cmdOk_Click();
    EXPECT_EQ(VeldraMain::gBannerFilename, path);
    QImage stored(QString::fromStdString(path));
    ASSERT_FALSE(stored.isNull());
    EXPECT_EQ(stored.size(), QSize(400, 200));
    EXPECT_EQ(QColor(stored.pixel(10, 10)), QColor(Qt::green));
    EXPECT_EQ(stored.depth(), 32) << "read back";  // Qt widens 24-bit BMPs when reading
    EXPECT_EQ(QFileInfo(QString::fromStdString(path)).permissions() & (QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());
  }
  {
    // A link planted at banner.bmp is replaced, not written through.
    std::filesystem::remove(path);
    const std::string target = home_ + "/elsewhere.txt";
    { FILE* t = fopen(target.c_str(), "w"); fputs("keep", t); fclose(t); }
    std::filesystem::create_symlink(target, path);
    frmBanner dlg;
    dlg.mnuEditItem_Click(2);
    dlg.cmdOk_Click();
    EXPECT_FALSE(std::filesystem::is_symlink(path));
    EXPECT_EQ(std::filesystem::file_size(target), 4u);
  }
}

TEST_F(BannerTest, NothingToPasteDoesNothing) {
  platform::Clipboard::Clear();
  const std::string old = picture("old.png", 100, 100);
  VeldraMain::gBannerFilename = old;
  frmBanner dlg;
  dlg.LEAD1_MouseDown(2, 0, 5, 5);
  EXPECT_FALSE(dlg.mnuEditItem[2]->isEnabled());
  EXPECT_TRUE(dlg.mnuEditItem[0]->isEnabled());
  dlg.mnuEdit->hide();
  dlg.mnuEditItem_Click(2);
  dlg.cmdOk_Click();
  EXPECT_EQ(VeldraMain::gBannerFilename, old);
}

// C copies, X cuts (leaving the clipboard alone), with or without Ctrl; other keys do nothing.
TEST_F(BannerTest, LetterKeysCopyAndCut) {
  VeldraMain::gBannerFilename = picture("b.png", 1000, 100, Qt::blue);
  frmBanner dlg;
  platform::Clipboard::Clear();
  QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  QApplication::sendEvent(dlg.LEAD1, &a);
  EXPECT_FALSE(platform::Clipboard::HasImage());
  EXPECT_TRUE(dlg.LEAD1->HasPicture());
  QKeyEvent c(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
  QApplication::sendEvent(dlg.LEAD1, &c);
  ASSERT_TRUE(platform::Clipboard::HasImage());
  EXPECT_EQ(platform::Clipboard::GetImage().size(), QSize(1000, 100));
  platform::Clipboard::SetText("other");
  QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier);
  QApplication::sendEvent(dlg.LEAD1, &x);
  EXPECT_FALSE(dlg.LEAD1->HasPicture());
  EXPECT_DOUBLE_EQ(dlg.LEAD1->WidthTwips(), 6495);
  EXPECT_DOUBLE_EQ(dlg.LEAD1->HeightTwips(), 1275);
  EXPECT_EQ(platform::Clipboard::GetText(), "other");
}

// "Print" puts the banner on one PDF page at 9360 / 6495 of the box's size: a picture that fills
// the box's width prints 6.5 inches wide.
TEST_F(BannerTest, PrintWritesOnePdfPageAtThePrintScale) {
  struct Case {
    int w, h;
    double inchesW, inchesH;
  } cases[] = {{1000, 100, 6.5, 0.65}, {500, 500, 1275 * 9360.0 / 6495 / 1440, 1275 * 9360.0 / 6495 / 1440}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    const QString pdf = testOutputDir() + QStringLiteral("/banner-print-%1.pdf").arg(++n);
    QFile::remove(pdf);
    platform::Printer::Current().SetPdfOutput(pdf);
    VeldraMain::gBannerFilename = picture("b.png", c.w, c.h);
    frmBanner dlg;
    dlg.cmdPrint_Click();
    ASSERT_TRUE(QFileInfo::exists(pdf));
    const QString png = pdf.chopped(4) + ".png";
    QProcess gs;
    gs.start("gs", {"-q", "-dNOPAUSE", "-dBATCH", "-sDEVICE=png16m", "-r100", "-sOutputFile=" + png, pdf});
    ASSERT_TRUE(gs.waitForFinished(60000));
    ASSERT_EQ(gs.exitCode(), 0) << gs.readAllStandardError().toStdString();
    const QImage page(png);
    ASSERT_FALSE(page.isNull());
    const QRect red = colourBox(page, Qt::red);
    EXPECT_NEAR(red.width(), c.inchesW * 100, 2.0);
    EXPECT_NEAR(red.height(), c.inchesH * 100, 2.0);
  }
  platform::Printer::Current().SetPdfOutput({});
}

// A print that fails says why in the "Print Error" box and leaves no file (a folder that does not
// exist; a full disk, whose file is found short only at its end); the next print is whole.
TEST_F(BannerTest, AFailedPrintSaysWhyAndLeavesNoFile) {
  struct Case {
    std::string pdf;
    std::string why;
  };
  std::vector<Case> cases = {{"/nonexistent-folder/banner.pdf", "the folder /nonexistent-folder does not exist"}};
  SmallDisk disk;  // where the right to mount one is missing, the full disk is left out
  if (disk.mounted()) {
    disk.Fill();
    cases.push_back({disk.path() + "/banner.pdf", "the disk is full"});
  }
  VeldraMain::gBannerFilename = picture("b.png", 1000, 100);
  frmBanner dlg;
  ASSERT_TRUE(userinput::showActive(dlg));
  platform::Printer& printer = platform::Printer::Current();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pdf);
    platform::MsgBoxScript::Reset();
    platform::MsgBoxScript::SetScripted(true);
    printer.SetPdfOutput(QString::fromStdString(c.pdf));
    userinput::clickAt(dlg.cmdPrint);
    ASSERT_EQ(platform::MsgBoxScript::Log().size(), 1u);
    const auto& box = platform::MsgBoxScript::Log()[0];
    EXPECT_EQ(box.title, "Print Error");
    EXPECT_EQ(box.prompt.toStdString(), "The following error occured while attempting to print 'Printer error: the PDF "
                                        "file " + c.pdf + " could not be written (" + c.why +
                                        ").'. If possible, correct the problem and try again.");
    EXPECT_EQ(box.style & 48, 48);
    EXPECT_FALSE(printer.Printing()) << "the failed document is abandoned";
    EXPECT_TRUE(dlg.isVisible());
  }
  if (disk.mounted()) {
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(disk.path())) left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"filler"});
  }

  platform::MsgBoxScript::Reset();
  platform::MsgBoxScript::SetScripted(true);
  const QString pdf = QString::fromStdString(home_ + "/banner.pdf");
  printer.SetPdfOutput(pdf);
  userinput::clickAt(dlg.cmdPrint);
  EXPECT_TRUE(platform::MsgBoxScript::Log().empty());
  EXPECT_TRUE(QFileInfo::exists(pdf));
  printer.SetPdfOutput({});
}

TEST_F(BannerTest, PrintWithoutPictureProducesNoPage) {
  const QString pdf = testOutputDir() + QStringLiteral("/banner-print-empty.pdf");
  QFile::remove(pdf);
  platform::Printer::Current().SetPdfOutput(pdf);
  frmBanner dlg;
  dlg.cmdPrint_Click();
  EXPECT_FALSE(QFileInfo::exists(pdf));
  platform::Printer::Current().SetPdfOutput({});
}
