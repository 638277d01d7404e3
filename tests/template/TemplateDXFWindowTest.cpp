// The template window's DXF export: the button exports the largest template size and gives the
// window its size back, and the "Save Template To DXF File" dialog with its name rule, Browse and
// its two messages.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <fstream>

#include "TemplateFixture.h"
#include "TestApp.h"
#include "platform/CommonDialog.h"
#include "platform/QtText.h"
#include "reportkit/ReportSupport.h"
#include "runtime/TextFile.h"
#include "tools/template/TemplateDXF.h"
#include "tools/template/frmTemplate.h"
#include "tools/template/frmTemplateDXF.h"

using namespace TemplateMod;
namespace fs = std::filesystem;

namespace {

// Drives the DXF export in three ways: through the window's button, through the dialog's own
// handlers and through a key event in its name box. The button's dialog takes its answer from a
// script file named in the environment, the save picker from CommonDialogScript. Exported bytes
// are compared with text built directly from a freshly refreshed drawing, and message boxes are
// read back from shown_. The colour table path, the plot size and the scripts are process-wide, so
// a test sets them before the dialog needs them.
const std::string kShippedMap = std::string(VELDRA_BIN_DIR) + "/" + ColorMapFileName;

class TemplateDXFWindow : public TemplateTest {
 protected:
  void SetUp() override {
    TemplateTest::SetUp();
    testApp();
    ReportFrame::Tool = {"Stencilor", "Template", "CloseRemove,", 1001, ""};
    ColorMapPath = kShippedMap;
  }
  // Environment variables and the picker's script outlive a test in the same process, so a
  // leftover answer could reach a later test's dialog.
  void TearDown() override {
    for (const char* v : {"VELDRA_ACTION_SCRIPT", "VELDRA_ACTION_LOG"}) unsetenv(v);
    platform::CommonDialogScript::Reset();
    ColorMapPath.clear();
    TemplateTest::TearDown();
  }
  // START of the window on a constant web with the shipped arrangement and symbol.
  void start(frmTemplate& form) {
    // The record array is 1-based: ReDim(1) leaves one record, at index 1.
    ReportSupport::WorkingRecords.ReDim(1);
    ReportSupport::WorkingRecords(1) = constantWeb(1000);
    form.InitTool();
    ArrangementsFolder = std::string(VELDRA_RESOURCES) + "/Arrangements/";
    SymbolsFolder = std::string(VELDRA_RESOURCES) + "/Symbols";
    form.msbInitTemplate();
    form.LoadReport();
    // No event loop runs here to fire the timer, so a pending update is carried out by hand and
    // the drawing exists before a test goes on.
    if (form.tmrAutoUpdate.isActive()) form.tmrAutoUpdate_Timer();
  }
  // The dialog's answer for the next export.
  void answer(const std::string& line) {
    // The unnamed stream closes at the end of this statement, so the whole line is on disk before
    // a dialog can read it. Opening it again truncates the file, which drops the previous answer.
    std::ofstream(home_ + "/actions.script") << line << "\n";
    setenv("VELDRA_ACTION_SCRIPT", (home_ + "/actions.script").c_str(), 1);
    setenv("VELDRA_ACTION_LOG", (home_ + "/actions.log").c_str(), 1);
  }
  // Gives the DXF text expected for a plot size. gfnDXFText receives only the colour table, so the
  // refresh at the wanted size must come first. The setting is put back, but the window is not
  // redrawn at it.
  std::string drawingAtSize(frmTemplate& form, int size) {
    const int before = TemplateSettings.PlotSize;
    TemplateSettings.PlotSize = size;
    form.msbRefresh(form.picIsoCD);
    TemplateSettings.PlotSize = before;
    return gfnDXFText(gfnLoadColorMap(kShippedMap));
  }
};

}  // namespace

TEST_F(TemplateDXFWindow, TheButtonExportsTheLargestSizeAndGivesTheWindowItsSizeBack) {
  frmTemplate form;
  start(form);
  ASSERT_TRUE(form.cmdDXF->isEnabled());
  for (int size : {0, 1, 2}) {
    SCOPED_TRACE(size);
    TemplateSettings.PlotSize = size;
    // Counted afresh in each round, because drawingAtSize below refreshes the form as well.
    const int refreshes = form.Refreshes;
    // The name is typed with .txt and the result is read from plan.dxf, so the dialog has to swap
    // the extension.
    answer("cmdOk|txtDXFFilename=" + home_ + "/plan.txt");
    form.cmdDXF->click();
    const std::string written = rt::ReadAllBytes(home_ + "/plan.dxf");
    EXPECT_EQ(TemplateSettings.PlotSize, size);
    // One refresh for the export, one more to give a smaller size back.
    EXPECT_EQ(form.Refreshes - refreshes, size == 2 ? 1 : 2);
    EXPECT_EQ(written, drawingAtSize(form, 2));
    // Shows that sizes 0 and 2 give different text; otherwise the match above would prove nothing
    // about the size.
    if (size == 0) {
      EXPECT_NE(written, drawingAtSize(form, 0));
    }
    // Without this the next round could read the file left by this one.
    fs::remove(home_ + "/plan.dxf");
  }
  EXPECT_TRUE(shown_.empty()) << shown_[0].prompt;
}

TEST_F(TemplateDXFWindow, AFolderThatTakesNoFileOrAMissingTableSaysSoAndKeepsTheDialog) {
  struct Case {
    std::string path, table, message;
  };
  const std::vector<Case> cases = {
      {home_ + "/missing/plan", kShippedMap, "Unable to create this file due to the following problem: File not found"},
      {home_ + "/plan", home_ + "/none.dat", "Unable to create DXF file. File not found (" + home_ + "/none.dat)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    shown_.clear();
    ColorMapPath = c.table;
    // A new dialog for each case, since a fresh QDialog starts with result 0, which is Rejected;
    // an accepted one would show.
    frmTemplateDXF dialog;
    dialog.txtDXFFilename->setText(platform::PathToQString(c.path));
    dialog.cmdOk_Click();
    ASSERT_EQ(shown_.size(), 1u);
    EXPECT_EQ(shown_[0].prompt, c.message);
    EXPECT_EQ(shown_[0].title, "DXF Template");
    EXPECT_EQ(shown_[0].style, rt::vbExclamation + rt::vbSystemModal);
    EXPECT_EQ(dialog.result(), QDialog::Rejected);  // still open, nothing decided
    EXPECT_FALSE(fs::exists(c.path + ".dxf"));
  }
}

TEST_F(TemplateDXFWindow, BrowsePutsTheChosenNameInWithItsExtensionAndWrites) {
  frmTemplateDXF dialog;
  EXPECT_EQ(dialog.windowTitle(), "Save Template To DXF File");
  platform::CommonDialogScript::Answer("CANCEL");
  dialog.cmdBrowse_Click();
  EXPECT_EQ(dialog.txtDXFFilename->text(), "");
  platform::CommonDialogScript::Answer(platform::PathToQString(home_ + "/chosen.txt"));
  // A chosen name is written at once: no cmdOk_Click follows, yet the dialog ends accepted and the
  // file exists.
  dialog.cmdBrowse_Click();
  EXPECT_EQ(platform::PathFromQString(dialog.txtDXFFilename->text()), home_ + "/chosen.dxf");
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(fs::exists(home_ + "/chosen.dxf"));
  const auto& log = platform::CommonDialogScript::Log();
  // The cancelled showing is logged too, so the accepted one is the second entry, log[1].
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[1].dialog, "save");
  EXPECT_EQ(log[1].title, "DXF Filename");
  EXPECT_EQ(log[1].filter, "DXF Files (*.dxf)|*.dxf");
  EXPECT_EQ(log[1].flags, platform::cdlOFNOverwritePrompt | platform::cdlOFNHideReadOnly);
  EXPECT_TRUE(shown_.empty());
}

TEST_F(TemplateDXFWindow, EnterInTheNameBoxRunsOk) {
  frmTemplateDXF dialog;
  dialog.show();
  dialog.txtDXFFilename->setFocus();
  dialog.txtDXFFilename->setText(platform::PathToQString(home_ + "/typed"));
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
  // sendEvent delivers the key straight to the box and returns after it is handled, so the result
  // can be checked on the next line.
  QApplication::sendEvent(dialog.txtDXFFilename, &press);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_TRUE(fs::exists(home_ + "/typed.dxf"));
  EXPECT_TRUE(shown_.empty());
}
