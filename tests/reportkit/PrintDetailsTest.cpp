#include <gtest/gtest.h>

#include <memory>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>

#include <filesystem>

#include "TestApp.h"
#include "tests/SmallDisk.h"
#include "UserInput.h"
#include "WindowFit.h"
#include "platform/MsgBox.h"
#include "platform/Printer.h"
#include "platform/RecordingTarget.h"
#include "reportkit/PrintedPages.h"
#include "reportkit/ReportSupport.h"
#include "reportkit/frmPrintDetails.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"

namespace {

// A dialog with two sections, as a tool derives it: each prints one page that ends with the footer.
class TwoSectionDialog : public frmPrintDetails {
 public:
  explicit TwoSectionDialog(const Layout& layout = {}) : frmPrintDetails(layout) {
    chkFirst = AddSection("chkFirst", "First", 300, 1500, 195);
    chkSecond = AddSection("chkSecond", "Second", 600, 1500, 195);
    FinishLayout();
  }
  void cmdOk_Click() override {
    auto page = [this](const char* text) {
      return [this, text] {
        if (failOnCopy == ++pagesStarted) rt::raise(rt::errOverflow);
        ReportPages::gsbPrintAtColumn(text, 0, 0, 0);
        ReportPages::gsbPrintPageFooter();
      };
    };
    finished = gsbPrintCopies({{chkFirst, page("first"), 50}, {chkSecond, page("second"), 100}});
  }
  QCheckBox *chkFirst, *chkSecond;
  int failOnCopy = 0;  // the page (counted over the run, from 1) that raises
  int pagesStarted = 0;
  bool finished = false;
};

class PrintDetailsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testApp();
    printer_ = std::make_unique<platform::Printer>();
    printer_->RecordInto(&rec_);
    ReportPages::SetPagePrinter(printer_.get());
    platform::MsgBoxScript::Reset();
    platform::MsgBoxScript::SetScripted(true);
    ReportSupport::gDialogCancelled = 7;
  }
  void TearDown() override {
    ReportPages::SetPagePrinter(nullptr);
    platform::MsgBoxScript::Reset();
  }
  QStringList texts() const {
    QStringList out;
    for (const auto& t : rec_.texts) out << t.text.trimmed();
    return out;
  }
  platform::RecordingTarget rec_{QSize(100, 100)};
  std::unique_ptr<platform::Printer> printer_;  // made once the application exists
};

}  // namespace

TEST_F(PrintDetailsTest, EveryCopyIsADocumentNumberedFromPageOne) {
  TwoSectionDialog dlg;
  dlg.chkFirst->setChecked(true);
  dlg.chkSecond->setChecked(true);
  dlg.txtCopies->setText("3");
  dlg.cmdOk->click();
  EXPECT_TRUE(dlg.finished);
  EXPECT_EQ(printer_->DocumentsEnded(), 3);
  const QStringList copy{"first", "Page 1", "second", "Page 2"};
  EXPECT_EQ(texts(), copy + copy + copy);
  EXPECT_EQ(ReportSupport::gDialogCancelled, 0);
  EXPECT_EQ(dlg.result(), QDialog::Accepted);
  EXPECT_EQ(dlg.prgBar->value(), 100);
  EXPECT_TRUE(platform::MsgBoxScript::Log().empty());
}

// Nothing ticked, or no copies, ends no document and closes as a finished run.
TEST_F(PrintDetailsTest, NothingTickedOrNoCopiesPrintsNothing) {
  for (int copies : {2, 0}) {
    frmPrintDetails::Layout interior;
    interior.MinCopies = 0;
    interior.MaxCopies = 10;
    TwoSectionDialog dlg(interior);
    dlg.chkFirst->setChecked(copies == 0);
    dlg.txtCopies->setText(QString::number(copies));
    ReportSupport::gDialogCancelled = 7;
    dlg.cmdOk->click();
    EXPECT_TRUE(dlg.finished) << copies;
    EXPECT_EQ(printer_->DocumentsEnded(), 0) << copies;
    EXPECT_TRUE(rec_.texts.empty()) << copies;
    EXPECT_EQ(ReportSupport::gDialogCancelled, 0) << copies;
  }
}

// An error abandons the copy it interrupted (no document stays open), keeps the copies already
// ended, and says so in the "Print Error" box.
TEST_F(PrintDetailsTest, AnErrorAbandonsTheCopyAndIsShown) {
  TwoSectionDialog dlg;
  dlg.chkFirst->setChecked(true);
  dlg.chkSecond->setChecked(true);
  dlg.txtCopies->setText("3");
  dlg.failOnCopy = 4;  // the second page of the second copy
  dlg.cmdOk->click();
  EXPECT_FALSE(dlg.finished);
  EXPECT_EQ(printer_->DocumentsEnded(), 1);
  EXPECT_FALSE(printer_->Printing());
  EXPECT_EQ(ReportSupport::gDialogCancelled, -1);
  EXPECT_EQ(dlg.result(), QDialog::Rejected);
  ASSERT_EQ(platform::MsgBoxScript::Log().size(), 1u);
  const auto& box = platform::MsgBoxScript::Log()[0];
  EXPECT_EQ(box.title, "Print Error");
  EXPECT_EQ(box.prompt, "The following error occured while attempting to print 'Overflow'. If possible, correct the "
                        "problem and try again.");
  EXPECT_EQ(box.style & 48, 48);
}

// A PDF file that cannot be written is a print error that says what failed, and leaves no file:
// a folder that does not exist, and a full disk, whose file is found short only at its end.
TEST_F(PrintDetailsTest, APdfFileThatCannotBeWrittenIsAPrintErrorThatSaysWhyAndLeavesNoFile) {
  SmallDisk disk;
  if (!disk.mounted()) GTEST_SKIP() << "no right to mount a file system of the test's own";
  disk.Fill();
  const struct {
    std::string pdf;
    std::string why;
  } cases[] = {
      {"/nonexistent-folder/out.pdf", "the folder /nonexistent-folder does not exist"},
      {disk.path() + "/out.pdf", "the disk is full"},
  };
  for (const auto& c : cases) {
    platform::MsgBoxScript::Reset();
    platform::MsgBoxScript::SetScripted(true);
    printer_->RecordInto(nullptr);
    printer_->SetPdfOutput(QString::fromStdString(c.pdf));
    TwoSectionDialog dlg;
    dlg.chkFirst->setChecked(true);
    dlg.chkSecond->setChecked(true);
    dlg.cmdOk->click();
    EXPECT_FALSE(dlg.finished) << c.pdf;
    EXPECT_EQ(ReportSupport::gDialogCancelled, -1) << c.pdf;
    ASSERT_EQ(platform::MsgBoxScript::Log().size(), 1u) << c.pdf;
    EXPECT_EQ(platform::MsgBoxScript::Log()[0].prompt.toStdString(),
              frmPrintDetails::ErrorMessage(QString::fromStdString("Printer error: the PDF file " + c.pdf +
                                                                   " could not be written (" + c.why + ")."))
                  .toStdString());
  }
  std::vector<std::string> left;
  for (const auto& e : std::filesystem::directory_iterator(disk.path())) left.push_back(e.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"filler"});
}

TEST_F(PrintDetailsTest, CancelCloseBoxPrintSetupAndHelp) {
  {
    TwoSectionDialog dlg;
    dlg.cmdCancel->click();
    EXPECT_EQ(ReportSupport::gDialogCancelled, -1);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
  }
  {
    ReportSupport::gDialogCancelled = 7;
    TwoSectionDialog dlg;
    dlg.show();
    dlg.close();  // the close box
    EXPECT_EQ(ReportSupport::gDialogCancelled, -1);
    EXPECT_FALSE(dlg.isVisible());
  }
  {
    // Print Setup hands the dialog to the set-up as its owner and keeps the dialog open.
    ReportSupport::gDialogCancelled = 7;
    TwoSectionDialog dlg;
    QWidget* owner = nullptr;
    ReportSupport::SetPrintSetupDialog([&owner](QWidget* o, ReportSupport::PrinterSetupChoice&) {
      owner = o;
      return false;
    });
    dlg.show();
    dlg.cmdPrintSetup->click();
    ReportSupport::SetPrintSetupDialog({});
    EXPECT_EQ(owner, &dlg);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(ReportSupport::gDialogCancelled, 7);
  }
  {
    // Help opens the print dialog's topic (here: says that help is not installed for it).
    std::string said;
    rt::SetMsgBoxHook([&said](const std::string& prompt, int, const std::string&) {
      said = prompt;
      return 1;
    });
    TwoSectionDialog dlg;
    dlg.cmdHelp->click();
    rt::SetMsgBoxHook({});
    EXPECT_NE(said.find("19.htm"), std::string::npos) << said;
  }
}

// The copies box shows the spinner's number, which stays inside its range.
TEST_F(PrintDetailsTest, CopiesStayInTheSpinnersRange) {
  TwoSectionDialog dlg;
  EXPECT_EQ(dlg.txtCopies->text(), "1");
  EXPECT_TRUE(dlg.txtCopies->isReadOnly());
  struct Case { int steps; const char* typed; int shown; };
  for (const Case c : {Case{-1, nullptr, 1}, Case{5, nullptr, 6}, Case{200, nullptr, 99}, Case{0, "0", 1},
                       Case{0, "250", 99}, Case{0, "12", 12}}) {
    if (c.typed)
      dlg.txtCopies->setText(c.typed);
    else
      dlg.spnCopies->stepBy(c.steps);
    EXPECT_EQ(dlg.Copies(), c.shown) << c.steps << " " << (c.typed ? c.typed : "");
    EXPECT_EQ(dlg.txtCopies->text().toInt(), c.shown);
  }
}

// With this desktop's fonts every control is whole, and the copies box stands clear of its label.
TEST_F(PrintDetailsTest, ControlsFitAndTheCopiesBoxClearsItsLabel) {
  TwoSectionDialog dlg;
  EXPECT_EQ(ClippedChildren(dlg), "");
  EXPECT_LE(dlg.labPrintCopies->geometry().right(), dlg.txtCopies->geometry().left());
  EXPECT_LE(dlg.txtCopies->geometry().right(), dlg.spnCopies->geometry().left());
  EXPECT_LE(dlg.fraPrintCopies->geometry().right(), dlg.cmdOk->geometry().left());
}

// A section caption wider than the design grows the frames with this desktop's font; the buttons
// move clear of them, so that the mouse reaches Ok and Cancel: Ok prints, Cancel prints nothing.
TEST_F(PrintDetailsTest, TheButtonsTakeMouseClicksBesideAGrownFrame) {
  class WideSection : public TwoSectionDialog {
   public:
    WideSection() {
      chkFirst->setText(QStringLiteral("Include Luminaire Layout Information And Much More Besides"));
      FinishLayout();
    }
  };
  for (bool ok : {true, false}) {
    SCOPED_TRACE(ok ? "Ok" : "Cancel");
    WideSection dlg;
    dlg.chkFirst->setChecked(true);
    ASSERT_TRUE(userinput::showActive(dlg));
    for (QPushButton* b : {dlg.cmdOk, dlg.cmdCancel, dlg.cmdHelp, dlg.cmdPrintSetup}) {
      EXPECT_EQ(dlg.childAt(b->geometry().center()), b) << b->text().toStdString();
      EXPECT_LE(b->geometry().right(), dlg.width()) << b->text().toStdString();
    }
    const int before = printer_->DocumentsEnded();
    userinput::clickAt(ok ? dlg.cmdOk : dlg.cmdCancel);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(dlg.finished, ok);
    EXPECT_EQ(printer_->DocumentsEnded() - before, ok ? 1 : 0);
    EXPECT_EQ(ReportSupport::gDialogCancelled, ok ? 0 : -1);
  }
}
