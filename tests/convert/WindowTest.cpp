// The conversion window's frame and controls in-process: the first-paint warnings, the host's
// commands, the settings dialog, the combos and the grids with their requests.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QWindow>

#include "platform/GridView.h"
#include "platform/MsgBox.h"
#include "platform/SettingsStore.h"
#include "tests/ScreenCentre.h"
#include "tests/UserInput.h"
#include "tests/WindowFit.h"
#include "tests/convert/ConvertWindowFixture.h"
#include "tests/photocalc/CorpusRecord.h"

namespace {

const std::string kUnsaved =
    "Warning: This file has not been saved. Converting an unsaved file is not recommended. It is strongly "
    "recommended that you save the file before converting.";
const std::string kConverted =
    "Warning: This file has already been converted. Converting an already converted file is not recommended. The "
    "data can loose integrity with successive conversions since it is working with converted data instead of the "
    "original data.";

std::vector<double> row(const TDBGrid::Store& store) {
  std::vector<double> a;
  for (int c = 0; c < store.Columns; ++c)
    a.push_back(TDBGrid::gfnCellNumber(TDBGrid::gfnFetchCell(store, TDBGridApp::gfnBookmarkFromRow(0), c)));
  return a;
}

TEST_F(ConvertWindowTest, FirstPaintWarnsOfAnUnsavedAndAConvertedFileInThatOrder) {
  PhotometricRecord r = smallWeb();
  r.Keywords.ReDim(2);
  r.Keywords(1) = "[TEST] x";
  r.Keywords(2) = "[_CONVERT] Photometric web converted from original test data";
  frmConvert& form = start(r, /*unsaved=*/true);
  ASSERT_EQ(prompts(), (std::vector<std::string>{kUnsaved, kConverted}));
  EXPECT_EQ(shown_[0].title, "Convert");
  EXPECT_EQ(shown_[0].style, rt::vbExclamation + rt::vbSystemModal);
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.windowTitle(), "Convert: lum1.ies");
  EXPECT_EQ(form.labCurType->text(), "Note: Current Format Is Type C");
  // Painted once: a second START warns no more.
  command("Start");
  QApplication::processEvents();
  EXPECT_EQ(shown_.size(), 2u);
}

TEST_F(ConvertWindowTest, DataChangedReplacesTheOriginalOnlyForThisFile) {
  frmConvert& form = start(smallWeb("/data/lum1.ies", 2));
  const double before = form.OriginalRecord.Candela(1, 1);
  EXPECT_DOUBLE_EQ(before, 2 * 101.25);  // multiplied as fetched

  PhotometricRecord other = smallWeb("/data/LUM1.ies", 1);  // another file: letter case counts
  VeldraMain::ScratchRecords.ReDim(1);
  VeldraMain::ScratchRecords(1) = other;
  ASSERT_EQ(ToolFrame::gfnWriteRecords(1, 1, 1), 1);
  command("DataChanged");
  EXPECT_DOUBLE_EQ(form.OriginalRecord.Candela(1, 1), before);

  PhotometricRecord same = smallWeb("/data/lum1.ies", 1);
  same.PhotometricType = 2;
  VeldraMain::ScratchRecords(1) = same;
  ASSERT_EQ(ToolFrame::gfnWriteRecords(1, 1, 1), 1);
  command("DataChanged");
  EXPECT_DOUBLE_EQ(form.OriginalRecord.Candela(1, 1), 101.25);
  EXPECT_EQ(form.labCurType->text(), "Note: Current Format Is Type B");
  EXPECT_EQ(form.ReceivedRecord.PhotometricType, 2);
}

TEST_F(ConvertWindowTest, HostCommandsCloseCountAndAreIgnoredWhenShort) {
  frmConvert& form = start(smallWeb());
  command("LoadedCount,17");
  EXPECT_EQ(ReportFrame::gHostLoadedCount, 17);
  command("LoadedCount");
  EXPECT_EQ(ReportFrame::gHostLoadedCount, 17);
  command("DeleteFile,/data/other.ies");
  EXPECT_FALSE(form.Unloaded());
  command("DeleteFile, /DATA/LUM1.IES ");
  EXPECT_TRUE(form.Unloaded());
  settle();
  EXPECT_EQ(posts_, std::vector<std::string>{"CloseRemove,Transmuter,7"});
}

TEST_F(ConvertWindowTest, SettingsDialogStoresTheWorkOnChoiceOnlyOnOk) {
  frmConvert& form = start(smallWeb());
  EXPECT_TRUE(form.WorkOnCopy);
  EXPECT_TRUE(form.optWorkOnCopy->isChecked());
  {
    frmConvertSettings dlg(form.WorkOnCopy);
    EXPECT_TRUE(dlg.optWorkOnCopy->isChecked());
    dlg.optWorkOnOriginal->setChecked(true);
    dlg.cmdCancel_Click();
  }
  EXPECT_TRUE(form.WorkOnCopy);
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Transmuter", "WorkOnCopyFlag", "(none)"), "(none)");
  {
    frmConvertSettings dlg(form.WorkOnCopy);
    dlg.optWorkOnOriginal->setChecked(true);
    dlg.cmdOk_Click();
  }
  EXPECT_FALSE(form.WorkOnCopy);
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Transmuter", "WorkOnCopyFlag", ""), "False");
  // The next window starts on the stored choice.
  form_.reset();
  frmConvert& next = start(smallWeb());
  EXPECT_FALSE(next.WorkOnCopy);
  EXPECT_TRUE(next.optWorkOnOriginal->isChecked());
}

// The settings dialog is fixed and stands at the centre of the screen, not over its window.
TEST_F(ConvertWindowTest, SettingsDialogIsFixedAndCentredOnTheScreen) {
  frmConvert& form = start(smallWeb());
  form.move(0, 0);
  frmConvertSettings dlg(form.WorkOnCopy, &form);
  ASSERT_TRUE(userinput::showActive(dlg));
  EXPECT_TRUE(CentredOnScreen(dlg)) << dlg.geometry().x() << "," << dlg.geometry().y();
  EXPECT_EQ(dlg.minimumSize(), dlg.maximumSize());
  userinput::clickAt(dlg.cmdCancel);
  EXPECT_FALSE(dlg.isVisible());
}

TEST_F(ConvertWindowTest, SectionsStartOffAndTickingChoosesTheFilesTypeAndItsPresets) {
  PhotometricRecord r = smallWeb();
  r.PhotometricType = 2;
  frmConvert& form = start(r);
  for (QWidget* w : std::initializer_list<QWidget*>{form.optTypeC, form.cbxHorAngles, form.txtConvert, form.txtTiltAdder,
                                                     form.txtApply})
    EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
  form.chkConvert->setChecked(true);
  EXPECT_TRUE(form.optTypeB->isChecked());
  EXPECT_EQ(form.cbxHorAngles->count(), 7);
  EXPECT_EQ(form.cbxHorAngles->currentText(), "73: -90 to 90, 2.5 Degree Increment");
  EXPECT_EQ(form.HorGridStore.Columns, 73);
  EXPECT_EQ(form.VertGridStore.Columns, 73);
  EXPECT_EQ(form.horModel->columnCount(), 73);
  EXPECT_EQ(form.horModel->headerData(72, Qt::Horizontal, Qt::DisplayRole).toString(), "73");
  EXPECT_EQ(form.txtConvert->text(), "[_CONVERT] Photometric type and web converted from original test data");
  EXPECT_TRUE(form.chkAddConvertKeyword->isChecked());

  form.optTypeC->setChecked(true);
  EXPECT_EQ(form.cbxHorAngles->count(), 13);
  EXPECT_EQ(form.cbxVertAngles->count(), 9);
  EXPECT_EQ(form.HorGridStore.Columns, 145);
  EXPECT_EQ(form.VertGridStore.Columns, 73);

  form.chkApply->setChecked(true);
  EXPECT_TRUE(form.txtTiltAdder->isEnabled());
  EXPECT_EQ(form.txtApply->text(),
            "[_CONVERT] Luminaire test position and photometric web converted from original test data");
  // Off again: the controls are disabled, the grids keep what they hold.
  form.chkConvert->setChecked(false);
  EXPECT_FALSE(form.cbxHorAngles->isEnabled());
  EXPECT_EQ(form.txtConvert->text(), "");
  EXPECT_EQ(form.HorGridStore.Columns, 145);
}

TEST_F(ConvertWindowTest, TypedCountsBuildTheGridOrAreRefused) {
  frmConvert& form = start(smallWeb());
  convertTo(true);
  form.cbxVertAngles->setEditText("12");
  EXPECT_EQ(row(form.VertGridStore), std::vector<double>(12, 0.0));
  form.cbxVertAngles->setEditText("255");
  EXPECT_EQ(form.VertGridStore.Columns, 255);
  EXPECT_TRUE(shown_.empty());
  form.cbxVertAngles->setEditText("256");
  ASSERT_EQ(prompts(), std::vector<std::string>{"The maximum allowed number of vertical angles is 255. Please try again."});
  EXPECT_EQ(shown_[0].title, "Vertical Angles");
  EXPECT_EQ(form.cbxVertAngles->currentText(), "1");
  EXPECT_EQ(row(form.VertGridStore), std::vector<double>{0.0});
  // Nothing numeric, or 0: the grid stays.
  form.cbxVertAngles->setEditText("abc");
  EXPECT_EQ(form.VertGridStore.Columns, 1);
  // A count that rounds to 0 gives an empty grid, which the conversion refuses.
  form.cbxHorAngles->setEditText("0.4");
  EXPECT_EQ(form.HorGridStore.Columns, 0);
  form.cmdRefresh_Click();
  EXPECT_EQ(prompts().back(), "Unable to Convert due to the following problem: Number of Horizontal Angles must be >0.\r\n");
}

TEST_F(ConvertWindowTest, GridEditsGoThroughTheStoreAndMarkAChange) {
  frmConvert& form = start(smallWeb());
  convertTo(true, /*horEntry=*/2);  // "5: 0 to 90, 22.5 Degree Increment"
  EXPECT_EQ(row(form.HorGridStore), (std::vector<double>{0, 22.5, 45, 67.5, 90}));
  form.SentUnchanged = true;
  platform::UnboundGridModel& m = *form.horModel;
  EXPECT_TRUE(m.flags(m.index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_EQ(m.data(m.index(0, 1), Qt::DisplayRole).toString(), "22.5");
  EXPECT_TRUE(m.setData(m.index(0, 1), QStringLiteral("abc"), Qt::EditRole));
  EXPECT_FALSE(form.SentUnchanged);
  EXPECT_EQ(m.data(m.index(0, 1), Qt::DisplayRole).toString(), "abc");
  EXPECT_EQ(row(form.HorGridStore)[1], 0);  // a text by its leading number
  // An emptied cell and a cell outside the store are refused and keep what they show.
  form.SentUnchanged = true;
  EXPECT_FALSE(m.setData(m.index(0, 2), QString(), Qt::EditRole));
  EXPECT_EQ(m.data(m.index(0, 2), Qt::DisplayRole).toString(), "45");
  EXPECT_TRUE(form.SentUnchanged);
  // Rows: one appended at the end, then deleted; the last row is refused with its message.
  EXPECT_TRUE(m.insertRows(1, 1));
  EXPECT_EQ(form.HorGridStore.Rows, 2);
  EXPECT_EQ(m.rowCount(), 2);
  EXPECT_FALSE(m.insertRows(0, 1));  // only at the end
  EXPECT_TRUE(m.removeRows(1, 1));
  EXPECT_EQ(m.rowCount(), 1);
  EXPECT_FALSE(m.removeRows(0, 1));
  EXPECT_EQ(m.rowCount(), 1);
  EXPECT_EQ(prompts().back(), "Sorry, you can not delete all rows.");
  // The edited text reaches the conversion, whose ascending-order check reports it.
  form.cmdRefresh_Click();
  EXPECT_NE(prompts().back().find("Horizontal angles are not in ascending order"), std::string::npos) << prompts().back();
}

// With a preset chosen, each angle grid shows its row of angles whole under its column numbers.
TEST_F(ConvertWindowTest, AngleGridsShowTheirRowOfAngles) {
  frmConvert& form = start(smallWeb());
  convertTo(true, 2, 2);
  QApplication::processEvents();
  for (platform::GridView* grid : {form.TDBGrid1, form.TDBGrid2}) {
    SCOPED_TRACE(grid->objectName().toStdString());
    ASSERT_GE(grid->model()->rowCount(), 1);
    EXPECT_GE(grid->rowViewportPosition(0), 0);
    EXPECT_LE(grid->rowViewportPosition(0) + grid->rowHeight(0), grid->viewport()->height());
    EXPECT_FALSE(grid->model()->index(0, 0).data().toString().trimmed().isEmpty());
  }
}

// The conversion window at its starting size on a real file, with the conversion ticked, and each
// dialog its buttons open: no child clipped or over another, no angle cut in its grid cell.
TEST_F(ConvertWindowTest, EveryWindowGivesEveryChildTheRoomItNeeds) {
  const std::optional<PhotometricRecord> r = corpustest::ReadCorpusIES("eu_Indoor_60W_120G_5300LM_5000K_OVNI.ies");
  ASSERT_TRUE(r);
  frmConvert& form = start(*r);
  EXPECT_EQ(LayoutAndTextFaults(form), "");
  form.show();
  userinput::clickAt(form.chkConvert, QPoint(8, form.chkConvert->height() / 2));  // on its box
  ASSERT_TRUE(form.chkConvert->isChecked());
  EXPECT_EQ(LayoutAndTextFaults(form), "") << "converting";
  form.show();
  for (QPushButton* b : {form.cmdSettings, form.cmdAbout}) {
    SCOPED_TRACE(b->text().toStdString());
    EXPECT_EQ(LayoutFaultsOfWhatOpens([b] { userinput::clickAt(b); }), "");
  }
}

// The real boxes of the first paint: the first answered with Enter, the second (shown while no
// window is active any more) lies above the tool's window, is the active window with the
// keyboard, and a click on its OK reaches it.
class ConvertUserPathTest : public ConvertWindowTest {
 protected:
  void SetUp() override {
    ConvertWindowTest::SetUp();
    unsetenv("VELDRA_MSGBOX_SCRIPT");
    platform::MsgBoxScript::Reset();
    platform::InstallMsgBox();
  }
  void TearDown() override {
    platform::MsgBoxScript::Reset();
    ConvertWindowTest::TearDown();
  }
};

TEST_F(ConvertUserPathTest, TheSecondWarningIsAboveTheToolActiveAndTakesTheClick) {
  PhotometricRecord r = smallWeb();
  r.Keywords.ReDim(1);
  r.Keywords(1) = "[_CONVERT] Photometric web converted from original test data";
  struct Seen {
    std::string text;
    bool active, aboveTool, keyboard;
  };
  std::vector<Seen> seen;
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || !seen.empty() && seen.back().text == box->text().toStdString()) return;
    if (!QTest::qWaitForWindowActive(box, 30000)) return;
    QWindow* above = box->windowHandle()->transientParent();
    seen.push_back({box->text().toStdString(), QApplication::activeWindow() == box,
                    form_ && above == form_->windowHandle(), box->isAncestorOf(QApplication::focusWidget())});
    if (seen.size() == 1)
      userinput::press(Qt::Key_Return);
    else
      userinput::clickAt(box->button(QMessageBox::Ok));
  });
  poll.start();
  start(r, /*unsaved=*/true);
  ASSERT_TRUE(waitFor([&] { return platform::MsgBoxScript::Log().size() == 2; }));
  poll.stop();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].text, kUnsaved);
  EXPECT_EQ(seen[1].text, kConverted);
  for (const Seen& s : seen) {
    SCOPED_TRACE(s.text.substr(0, 40));
    EXPECT_TRUE(s.active);
    EXPECT_TRUE(s.aboveTool) << "transient for the tool's window";
    EXPECT_TRUE(s.keyboard);
  }
  for (const auto& shown : platform::MsgBoxScript::Log()) {
    EXPECT_EQ(shown.title, QStringLiteral("Convert"));
    EXPECT_EQ(shown.answer, rt::vbOK);
  }
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the click closed the second box";
}

}  // namespace
