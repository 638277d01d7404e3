// The About box, the file information, the report window, the closing notice's placement, the
// system probes' texts and the support request.
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QProcess>
#include <QPushButton>
#include <QUrlQuery>
#include <filesystem>

#include "DialogFixture.h"
#include "tests/UserInput.h"
#include "exchange/ToolFrame.h"
#include "host/SystemMetrics.h"
#include "host/VeldraMainDialogs.h"
#include "host/frmAbout.h"
#include "reportkit/frmBanner.h"
#include "host/frmVeldra.h"
#include "reportkit/frmReport.h"
#include "host/frmSysInfo.h"
#include "platform/Printer.h"
#include "platform/WebAddress.h"
#include "readers/VeldraMain.h"
#include "runtime/MessageHook.h"

using InfoTest = DialogTest;

TEST_F(InfoTest, AboutShowsNameVersionAndFitsTheSplash) {
  VeldraMain::gSplashFile = picture("splash.png", 1000, 100);
  VeldraMain::gLicenseAgreementFile = home_ + "/none.rtf";
  frmAbout dlg;
  EXPECT_EQ(dlg.windowTitle(), "About ");
  EXPECT_EQ(dlg.labProductName->text(), "Veldra Vantage Edition");
  EXPECT_EQ(frmAbout::VersionText(1, 7, 12), "Version:  1.7  Revision:  12");
  EXPECT_DOUBLE_EQ(dlg.LEAD1->WidthTwips(), 5235);
  EXPECT_NEAR(dlg.LEAD1->DestinationTwips().height(), 523.5, 1e-3);
  EXPECT_EQ(dlg.rtfAbout->toPlainText().toStdString(), "The licence agreement " + home_ + "/none.rtf is missing.");
  EXPECT_TRUE(platform::MsgBoxScript::Log().empty());
}

// A missing splash leaves the picture box empty, without a message in it or in a box.
TEST_F(InfoTest, AboutWithoutSplashLeavesThePictureEmpty) {
  VeldraMain::gSplashFile = home_ + "/missing.jpg";
  frmAbout dlg;
  EXPECT_FALSE(dlg.LEAD1->HasPicture());
  EXPECT_TRUE(OneColour(dlg.LEAD1->grab().toImage()));
  EXPECT_TRUE(platform::MsgBoxScript::Log().empty());
}

// The splash, licence and banner that the build puts beside the programs are shown.
TEST_F(InfoTest, TheSuitesOwnSplashLicenceAndBannerAreShown) {
  VeldraMain::gSplashFile = VELDRA_BIN_DIR "/VeldraDesk-Splash.jpg";
  VeldraMain::gLicenseAgreementFile = VELDRA_BIN_DIR "/VeldraDesk-License.rtf";
  frmAbout about;
  EXPECT_TRUE(about.LEAD1->HasPicture());
  EXPECT_TRUE(about.rtfAbout->toPlainText().startsWith("Veldra End-User Licence Agreement"))
      << about.rtfAbout->toPlainText().left(80).toStdString();
  VeldraMain::gBannerFilename = VELDRA_BIN_DIR "/VeldraDesk-Banner.jpg";
  frmBanner banner;
  EXPECT_TRUE(banner.LEAD1->HasPicture());
  EXPECT_TRUE(platform::MsgBoxScript::Log().empty());
}

TEST_F(InfoTest, LicenceShownInReportWindowIsSavedAsRtfOnClose) {
  const std::string rtf = home_ + "/licence.rtf";
  {
    QFile f(QString::fromStdString(rtf));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 End-user {\\b licence} terms\\par Caf\\'e9 second line\\par}");
  }
  VeldraMain::gLicenseAgreementFile = rtf;
  frmAbout dlg;
  EXPECT_EQ(dlg.rtfAbout->toPlainText(), QString::fromUtf8("End-user licence terms\nCaf\u00e9 second line\n"));
  whenModal<frmReport>([](frmReport* r) {
    EXPECT_EQ(r->windowTitle(), "End-User License Agreement");
    EXPECT_TRUE(r->rtfReport->toPlainText().startsWith("End-user licence"));
    r->Form_Activate();
    EXPECT_FALSE(r->rtfReport->textCursor().hasSelection());
    EXPECT_EQ(r->rtfReport->textCursor().position(), 1);
    r->reject();  // Esc
  });
  dlg.labLicenseAgreement_Click();
  QFile saved(QString::fromStdString(frmReport::ReportPath()));
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray text = saved.readAll();
  EXPECT_TRUE(text.startsWith("{\\rtf")) << text.left(40).toStdString();
  EXPECT_TRUE(text.contains("licence"));
  EXPECT_TRUE(text.contains("\\b")) << "bold run kept";
  EXPECT_EQ(frmReport::ReportPath(), platform::KnownFolders::UserDataFolder() + "/report.txt");
}

TEST_F(InfoTest, ReportCloseReplacesAnEarlierReportAndNeverFollowsALink) {
  const std::string path = frmReport::ReportPath();
  const std::string target = home_ + "/victim.txt";
  { FILE* t = fopen(target.c_str(), "w"); fputs("keep", t); fclose(t); }
  std::filesystem::create_symlink(target, path);
  frmReport r;
  r.rtfReport->setPlainText("first report");
  r.cmdOk_Click();
  EXPECT_FALSE(std::filesystem::is_symlink(path));
  EXPECT_EQ(std::filesystem::file_size(target), 4u);
  QFile f(QString::fromStdString(path));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.readAll().contains("first report"));
}

// What a report window's Print shows and what it leaves in the documents folder, with real clicks
// and keys on a system without printers: the printer form (captioned "Print", no file name in it;
// Cancel prints nothing), then the save dialog offering "<program> - <caption>.pdf"; Save writes
// the report's text into a PDF there. Saving over that file asks first: No (the default, Return)
// keeps it byte for byte, Yes replaces it with the new report.
TEST_F(InfoTest, ReportPrintWritesThePdfTheSaveDialogOffersAndAsksBeforeReplacing) {
  if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "this system has a printer";
  platform::Printer::Current().SetDeviceName(platform::Printer::PdfPrinterName());  // as a fresh start has it
  platform::CommonDialogScript::SetScripted(false);
  rt::SetAppTitle("VeldraDesk");
  const QString documents = QString::fromStdString(platform::KnownFolders::DocumentsFolder(true));
  const QString pdf = QDir(documents).filePath("VeldraDesk - Report.pdf");
  auto pdfText = [&pdf] {
    QProcess p;
    p.start("pdftotext", {pdf, "-"});
    return p.waitForFinished(30000) ? QString::fromUtf8(p.readAllStandardOutput()).simplified() : QString();
  };
  auto fileBytes = [&pdf] {
    QFile f(pdf);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  frmReport r;
  r.rtfReport->setPlainText("Download Photometric Database Files Problem Report:\n\nFilename: lamp.pdp - Not downloaded");
  ASSERT_TRUE(userinput::showActive(r));

  // What a run met: the printer form's caption, file boxes and printers; the save dialog's offer;
  // the question before replacing.
  struct Seen {
    QString formCaption, offeredFolder, offeredName, question;
    int fileBoxes = -1;
    QStringList printers;
  };
  // One click on Print, answered with the printer form's button, then (when it is OK) the save
  // dialog's buttons in turn, and the question's answer key or button.
  auto print = [&](const char* formButton, std::vector<QDialogButtonBox::StandardButton> saveButtons,
                   QMessageBox::StandardButton answer = QMessageBox::NoButton) {
    Seen seen;
    size_t saves = 0;
    userinput::ModalHands hands([&](QWidget* w) {
      if (auto* box = qobject_cast<QMessageBox*>(w)) {
        seen.question = box->text();
        if (answer == QMessageBox::No) {
          EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
          userinput::press(Qt::Key_Return);
        } else {
          userinput::clickAt(box->button(answer));
        }
      } else if (auto* save = qobject_cast<QFileDialog*>(w)) {
        seen.offeredFolder = save->directory().absolutePath();
        seen.offeredName = save->findChild<QLineEdit*>("fileNameEdit")->text();
        ASSERT_LT(saves, saveButtons.size()) << "the save dialog came once more";
        userinput::clickAt(save->findChild<QDialogButtonBox*>()->button(saveButtons[saves++]));
      } else if (w->objectName() == "frmPrintSetup") {
        seen.formCaption = w->windowTitle();
        seen.fileBoxes = 0;
        for (QLineEdit* e : w->findChildren<QLineEdit*>())
          if (!qobject_cast<QAbstractSpinBox*>(e->parentWidget())) ++seen.fileBoxes;
        if (auto* list = w->findChild<QComboBox*>("cbxPrinter"))
          for (int i = 0; i < list->count(); ++i) seen.printers << list->itemText(i);
        userinput::clickAt(w->findChild<QPushButton*>(formButton));
      }
    });
    userinput::clickAt(r.cmdPrint);
    EXPECT_EQ(saves, saveButtons.size());
    return seen;
  };

  // Cancel in the printer form: no save dialog, nothing written.
  Seen seen = print("cmdCancel", {});
  EXPECT_EQ(seen.formCaption, "Print");
  EXPECT_EQ(seen.fileBoxes, 0) << "a box for a file name";
  EXPECT_EQ(seen.printers, QStringList{platform::Printer::PdfPrinterName()});
  EXPECT_EQ(QDir(documents).entryList(QDir::Files | QDir::Hidden), QStringList());

  // OK, then Save: the offered file holds the report, and nothing else is left beside it.
  seen = print("cmdOk", {QDialogButtonBox::Save});
  EXPECT_EQ(seen.offeredFolder, QDir(documents).absolutePath());
  EXPECT_EQ(seen.offeredName, "VeldraDesk - Report.pdf");
  EXPECT_TRUE(fileBytes().startsWith("%PDF-"));
  EXPECT_TRUE(pdfText().contains("Filename: lamp.pdp - Not downloaded")) << pdfText().toStdString();
  EXPECT_EQ(QDir(documents).entryList(QDir::Files | QDir::Hidden), QStringList{"VeldraDesk - Report.pdf"});
  const QByteArray first = fileBytes();

  // Save over it: the question, No (Return) and then Cancel keep the file as it was.
  r.rtfReport->setPlainText("A second report");
  seen = print("cmdOk", {QDialogButtonBox::Save, QDialogButtonBox::Cancel}, QMessageBox::No);
  EXPECT_TRUE(seen.question.contains("VeldraDesk - Report.pdf already exists")) << seen.question.toStdString();
  EXPECT_EQ(fileBytes(), first);

  // Yes replaces it with the new report.
  seen = print("cmdOk", {QDialogButtonBox::Save}, QMessageBox::Yes);
  EXPECT_FALSE(seen.question.isEmpty());
  EXPECT_TRUE(pdfText().contains("A second report")) << pdfText().toStdString();
  EXPECT_EQ(QDir(documents).entryList(QDir::Files | QDir::Hidden), QStringList{"VeldraDesk - Report.pdf"});
  EXPECT_TRUE(platform::MsgBoxScript::Log().empty());
}

TEST_F(InfoTest, FileInformationTexts) {
  const std::string file = home_ + "/lamp.ies";
  { FILE* f = fopen(file.c_str(), "wb"); for (int i = 0; i < 2048; ++i) fputc('x', f); fclose(f); }
  VeldraMain::LoadedRecords.ReDim(3);
  VeldraMain::LoadedRecords(1).Filename = home_ + "/gone.ies";
  VeldraMain::LoadedRecords(2).Filename = file;
  VeldraMain::LoadedRecords(2).Saved = -1;
  VeldraMain::LoadedRecords(3).Filename = file;
  VeldraMain::LoadedRecords(3).Saved = 0;
  {
    frmFileInfo dlg({1});
    const QStringList lines = dlg.txtFileInfo->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[0], QString::fromStdString("Filename: " + file));
    EXPECT_TRUE(lines[1].startsWith("Last Modified: "));
    EXPECT_EQ(lines[2], "File Size:  2048 bytes");
  }
  {
    frmFileInfo dlg({2, 0});  // the first selected item counts
    EXPECT_EQ(dlg.txtFileInfo->toPlainText(), "No file information available - Data has not been saved.");
  }
  {
    frmFileInfo dlg({2});
    const QStringList lines = dlg.txtFileInfo->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[3], "Note: This file has been modified and has not been saved.");
    EXPECT_EQ(lines[4], "Displayed File Information is for the saved version of the file.");
  }
  frmFileInfo none({});
  EXPECT_TRUE(none.txtFileInfo->toPlainText().isEmpty());
  VeldraMain::LoadedRecords.ReDim(0);
}

TEST_F(InfoTest, CentreFormOverOwner) {
  QWidget owner;
  owner.setGeometry(40, 100, 600, 800);
  QWidget form;
  form.resize(300, 600);
  VeldraMain::gsbCentreForm(&form, &owner, 0);
  EXPECT_EQ(form.y() - (owner.frameGeometry().y() - owner.y()), 200 - 0) << "800 at 100, notice 600: top 200";
  EXPECT_EQ(form.x(), owner.frameGeometry().x() + 150);
  VeldraMain::gsbCentreForm(&form, &owner, 1500);  // a pane of 100 pixels
  EXPECT_EQ(form.x(), owner.frameGeometry().x() + 250);
}

// ---- Probes ------------------------------------------------------------------------------------

TEST(SystemMetricsTexts, DisplayMemoryAndDiskRules) {
  using namespace SystemMetrics;
  EXPECT_EQ(FontSizeText(96), "Small");
  EXPECT_EQ(FontSizeText(120), "Large");
  EXPECT_EQ(FontSizeText(144), "Custom");
  const std::pair<int, const char*> colours[] = {{4, "16 Colors"}, {8, "256 Colors"}, {16, "High Color (16 bit)"},
                                                 {24, "True Color (24 bit)"}, {32, "True Color (24 bit)"}, {15, ""}};
  for (auto [bpp, text] : colours) EXPECT_EQ(ColorText(bpp), text) << bpp;
  EXPECT_EQ(ResolutionText(1920, 1080), "1920 x 1080");
  EXPECT_EQ(MegabytesDown(8589934592ull), 8192);
  EXPECT_EQ(MegabytesDown(1048575), 0);
  EXPECT_EQ(DiskMegabytes(1000ull * 8 * 512), 4);
  EXPECT_EQ(DiskMegabytes(1048576ull * 5 / 2), 2) << "halves to even";
  std::uint64_t total = 0, avail = 0;
  EXPECT_TRUE(ParseMeminfo("MemTotal:       8388608 kB\nMemFree: 1 kB\nMemAvailable:   1048576 kB\n", total, avail));
  EXPECT_EQ(total, 8589934592ull);
  EXPECT_EQ(avail, 1073741824ull);
  EXPECT_FALSE(ParseMeminfo("MemTotal: 5 kB\n", total, avail));
}

TEST(SystemMetricsTexts, VersionProcessorAndAdapter) {
  using namespace SystemMetrics;
  OSInfo os;
  gsbVersionFromRelease(os, std::string("Linux"), "6.1.0-18-amd64");
  EXPECT_EQ(os.OSName, "Linux");
  EXPECT_EQ(os.OSVersion, "6.1");
  EXPECT_EQ(os.OSBuild, "Build 0");
  EXPECT_EQ(os.OSServicePack, "18-amd64");
  OSInfo plain;
  gsbVersionFromRelease(plain, std::string("Linux"), "5.15.7");
  EXPECT_EQ(plain.OSBuild, "Build 7");
  EXPECT_EQ(plain.OSServicePack, "None");
  OSInfo failed;
  gsbVersionFromRelease(failed, std::nullopt, "");
  EXPECT_EQ(failed.OSName, "");
  EXPECT_EQ(failed.OSVersion, "0.0");
  EXPECT_EQ(failed.OSBuild, "Build 0");
  EXPECT_EQ(failed.OSServicePack, "None");

  EXPECT_EQ(ProcessorNameFrom(std::string("  Fast CPU "), "model name : other"), "  Fast CPU ");
  EXPECT_EQ(ProcessorNameFrom(std::nullopt, "processor : 0\nmodel name\t: Example CPU @ 3GHz\n"), "Example CPU @ 3GHz");
  EXPECT_EQ(ProcessorNameFrom(std::nullopt, ""), "Unknown");
  EXPECT_EQ(ProcessorNameFrom(std::string(""), ""), "");

  const std::string device = "\\Registry\\Machine\\System\\CurrentControlSet\\Control\\Video\\{A}\\0000";
  std::string asked;
  auto reg = [&](const std::string& key, const std::string& value) -> std::optional<std::string> {
    if (value == "\\Device\\Video0") return device;
    asked = key;
    return std::string("Example Adapter");
  };
  EXPECT_EQ(VideoAdapterNameFrom(reg), "Example Adapter");
  EXPECT_EQ(asked, "System\\CurrentControlSet\\Control\\Video\\{A}\\0000");
  EXPECT_EQ(VideoAdapterNameFrom([](const std::string&, const std::string&) -> std::optional<std::string> {
              return std::string("\\Registry\\Machine\\Software\\X");
            }),
            "Unknown");
  EXPECT_EQ(VideoAdapterNameFrom([](const std::string&, const std::string&) { return std::optional<std::string>(); }),
            "Unknown");
}

TEST_F(InfoTest, SystemInformationWindowFillsItsBoxes) {
  frmSysInfo dlg;
  EXPECT_EQ(dlg.windowTitle(), "System Information");
  EXPECT_FALSE(dlg.txtProcessor->text().isEmpty());
  EXPECT_FALSE(dlg.txtOS->text().isEmpty());
  EXPECT_TRUE(dlg.txtResolution->text().contains(" x "));
  bool ok = false;
  EXPECT_GT(dlg.txtTotalPhysMem->text().toLong(&ok), 0);
  EXPECT_TRUE(ok);
  EXPECT_TRUE(dlg.txtDiskSpace->isReadOnly());
}

// ---- Support request ---------------------------------------------------------------------------

class SupportTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    platform::SetWebAddressOpener([this](const QUrl& u) {
      opened_.push_back(u);
      return true;
    });
  }
  void TearDown() override {
    platform::SetWebAddressOpener({});
    DialogTest::TearDown();
  }
  std::vector<QUrl> opened_;
};

TEST_F(SupportTest, QueryOrderEncodingAndFirstSeparator) {
  EXPECT_EQ(VeldraMain::gfnSupportVersionText(1, 7, 3), "Version: 1.07  Revision:  3");
  EXPECT_EQ(VeldraMain::gfnSupportVersionText(2, 10, 0), "Version: 2.10  Revision:  0");
  const std::vector<std::pair<std::string, std::string>> items = {{"Name", "A & B=C d"}, {"CompanyName", "X\r\nY"}};
  EXPECT_EQ(VeldraMain::gfnSupportReportAddress("https://s.example/r.php", items),
            "https://s.example/r.php?Name=A%20%26%20B%3DC%20d&CompanyName=X%0D%0AY");
  EXPECT_EQ(VeldraMain::gfnSupportReportAddress("https://s.example/r.php?id=4", items).substr(28, 6), "&Name=");
  const auto all = VeldraMain::gfnSupportReportItems();
  const char* names[] = {"Name", "CompanyName", "Telephone", "Email", "UserNumber", "Product", "Version", "RAM",
                         "AvailRam", "VirtMem", "AvailVirt", "FreeSpace", "Color", "Res", "Font", "OS", "OSVer",
                         "OSBuild", "OSSP", "GraphicsCard", "Processor"};
  ASSERT_EQ(all.size(), 21u);
  for (size_t i = 0; i < all.size(); ++i) EXPECT_EQ(all[i].first, names[i]);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(all[i].second, "") << "nothing stored";
}

// The user sees what goes before it goes; a refusal sends nothing, and only web addresses open.
TEST_F(SupportTest, AsksFirstAndOpensOnlyWebAddresses) {
  put("Startup", "UserName", "Jo & Co");
  VeldraMain::gSupportReportURL = "https://support.example/request.php?form=1";
  platform::MsgBoxScript::Answer(2);  // Cancel
  VeldraMain::gsbSubmitSupportReport();
  ASSERT_EQ(platform::MsgBoxScript::Log().size(), 1u);
  EXPECT_TRUE(platform::MsgBoxScript::Log()[0].prompt.contains("Name: Jo & Co"));
  EXPECT_TRUE(opened_.empty());

  platform::MsgBoxScript::Answer(1);
  VeldraMain::gsbSubmitSupportReport();
  ASSERT_EQ(opened_.size(), 1u);
  const QUrlQuery q(opened_[0]);
  EXPECT_EQ(q.queryItemValue("form"), "1");
  EXPECT_EQ(q.queryItemValue("Name", QUrl::FullyDecoded), "Jo & Co");
  EXPECT_EQ(q.queryItemValue("Product", QUrl::FullyDecoded), "Veldra Vantage Edition");

  for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "/usr/bin/xterm", ""}) {
    VeldraMain::gSupportReportURL = bad;
    platform::MsgBoxScript::Reset();
    platform::MsgBoxScript::SetScripted(true);
    VeldraMain::gsbSubmitSupportReport();
    ASSERT_EQ(platform::MsgBoxScript::Log().size(), 1u) << bad;
    EXPECT_TRUE(platform::MsgBoxScript::Log()[0].prompt.contains("not a web address")) << bad;
  }
  EXPECT_EQ(opened_.size(), 1u);
}

// Help On The Web with no browser to start: the user is told the page's address.
TEST_F(SupportTest, APageNoBrowserOpensIsNamedToTheUser) {
  platform::SetWebAddressOpener([](const QUrl&) { return false; });
  EXPECT_FALSE(VeldraMain::gfnOpenWebPage(" https://www.maker.example/knowledgebase "));
  ASSERT_EQ(platform::MsgBoxScript::Log().size(), 1u);
  EXPECT_EQ(platform::MsgBoxScript::Log()[0].prompt.toStdString(),
            "No web browser could be started. The page is at:\r\nhttps://www.maker.example/knowledgebase");
  EXPECT_EQ(platform::MsgBoxScript::Log()[0].title.toStdString(), "Help On The Web");
}

TEST_F(SupportTest, CreditsLinkOnTheMakersSite) {
  VeldraMain::gHomePageURL = "https://www.maker.example/home?x=1";
  EXPECT_EQ(frmAbout::CreditsAddress(), "https://www.maker.example/index.php?id=125");
  VeldraMain::gHomePageURL = "file:///tmp/x";
  EXPECT_EQ(frmAbout::CreditsAddress(), "");
}
