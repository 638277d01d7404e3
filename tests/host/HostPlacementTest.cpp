// The main window's placement: restored from the saved values (Top and Left beyond 32000 twips
// come back to 0, a minimised or size-less window opens maximised), and saved in its order.
#include <map>
#include <optional>

#include "HostFixture.h"
#include "platform/SettingsStore.h"
#include "platform/Units.h"
#include "readers/VeldraMain.h"

#include <QListWidget>

namespace {

struct PlacementCase {
  const char* name;
  std::map<std::string, std::string> saved;  // section Startup
  bool maximised;
  QPoint pos;       // pixels, for a normal window
  QSize size;       // pixels, for a normal window
  int panePixels;   // width of the loaded-files pane; 0: its starting width
};

class PlacementTest : public HostTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, RestoresAsSaved) {
  const PlacementCase& c = GetParam();
  for (const auto& [k, v] : c.saved) platform::SaveSetting("VeldraDesk", "Startup", k, v);
  VeldraMain::gsbLoadWindowPlacement();
  EXPECT_EQ(window_->isMaximized(), c.maximised);
  if (!c.maximised) {
    EXPECT_EQ(window_->pos(), c.pos);
    EXPECT_EQ(window_->size(), c.size);
  }
  const int pane = c.panePixels != 0 ? c.panePixels : platform::TwipsToPixels(window_->StartPaneWidthTwips());
  EXPECT_EQ(window_->picDisplay->width(), pane);
  // The list and the summary are 120 twips (8 pixels) narrower than the pane.
  EXPECT_EQ(window_->lstLoadedFilesList->width(), pane - 8);
  EXPECT_EQ(window_->txtLumData->width(), pane - 8);
}

const std::map<std::string, std::string> kNormal = {
    {"Width", "6000"}, {"Height", "4500"}, {"Top", "1500"}, {"Left", "3000"}, {"WindowState", "0"}};

std::map<std::string, std::string> with(std::map<std::string, std::string> m, const std::string& k,
                                        const std::string& v) {
  m[k] = v;
  return m;
}

INSTANTIATE_TEST_SUITE_P(
    Placements, PlacementTest,
    ::testing::Values(
        // First start: maximised, the pane at its starting width.
        PlacementCase{"NothingSaved", {}, true, {}, {}, 0},
        PlacementCase{"Normal", kNormal, false, {200, 100}, {400, 300}, 0},
        // A Top or Left beyond 32000 twips either way (a window minimised off the screen) is 0.
        PlacementCase{"TopFarAbove", with(kNormal, "Top", "-40000"), false, {200, 0}, {400, 300}, 0},
        PlacementCase{"LeftFarRight", with(kNormal, "Left", "32001"), false, {0, 100}, {400, 300}, 0},
        PlacementCase{"LeftAtTheLimit", with(kNormal, "Left", "32000"), false, {2133, 100}, {400, 300}, 0},
        // Leading numbers, rounded.
        PlacementCase{"LeadingNumbers", with(with(kNormal, "Width", "6007.6 twips"), "Top", "1500abc"), false,
                      {200, 100}, {401, 300}, 0},
        // Minimised when saved, maximised, or no size: maximised.
        PlacementCase{"WasMinimised", with(kNormal, "WindowState", "1"), true, {}, {}, 0},
        PlacementCase{"WasMaximised", with(kNormal, "WindowState", "2"), true, {}, {}, 0},
        PlacementCase{"NoWidth", with(kNormal, "Width", "0"), true, {}, {}, 0},
        PlacementCase{"NegativeHeight", with(kNormal, "Height", "-15"), true, {}, {}, 0},
        PlacementCase{"UnknownState", with(kNormal, "WindowState", "7"), true, {}, {}, 0},
        PlacementCase{"NoState", with(kNormal, "WindowState", ""), false, {200, 100}, {400, 300}, 0},
        // The pane's width: 3000 twips gives a list and summary of 2880.
        PlacementCase{"WidePane", with(kNormal, "DisplayWidth", "3000"), false, {200, 100}, {400, 300}, 200},
        PlacementCase{"PaneNotANumber", with(kNormal, "DisplayWidth", "wide"), false, {200, 100}, {400, 300}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Saving writes the six values in their order, the position and size whatever the state.
TEST_F(HostTest, PlacementIsSavedInItsOrderAndComesBack) {
  window_->setWindowState(Qt::WindowNoState);
  window_->resize(420, 310);
  window_->move(30, 45);
  window_->SetPaneWidthTwips(3000);
  VeldraMain::gsbSaveWindowPlacement();
  const auto saved = platform::GetAllSettings("VeldraDesk", "Startup");
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Width", "6300"}, {"Height", "4650"}, {"Top", "675"}, {"Left", "450"}, {"WindowState", "0"},
      {"DisplayWidth", "3000"}};
  EXPECT_EQ(saved, expected);

  // Back in a new window: the same place, size and pane.
  window_ = std::make_unique<frmVeldra>();
  window_->tmrDataExchange->stop();
  window_->ClosingDone = true;
  EXPECT_FALSE(window_->isMaximized());
  EXPECT_EQ(window_->pos(), QPoint(30, 45));
  EXPECT_EQ(window_->size(), QSize(420, 310));
  EXPECT_EQ(window_->PaneWidthTwips(), 3000);

  // Minimised and maximised windows save their state; both come back maximised.
  for (const auto& [state, text] : {std::pair{Qt::WindowMinimized, "1"}, std::pair{Qt::WindowMaximized, "2"}}) {
    window_->setWindowState(state);
    VeldraMain::gsbSaveWindowPlacement();
    EXPECT_EQ(platform::GetSetting("VeldraDesk", "Startup", "WindowState"), text);
    EXPECT_EQ(platform::GetSetting("VeldraDesk", "Startup", "Width"), "6300");
    VeldraMain::gsbLoadWindowPlacement();
    EXPECT_TRUE(window_->isMaximized()) << text;
  }
}

}  // namespace

namespace {

// At its starting width the pane shows a file name of 26 characters whole in this desktop's font,
// saved or not (the unsaved mark takes room of its own); the design's 1752 twips cut it.
TEST_F(HostTest, TheStartingPaneShowsAFileNameOf26CharactersWhole) {
  window_->show();
  VeldraMain::LoadedRecords.ReDim(2);
  VeldraMain::LoadedRecords(1).Filename = "/data/pv_relative_photometry.ies";
  VeldraMain::LoadedRecords(1).Saved = -1;
  VeldraMain::LoadedRecords(2).Filename = "/data/eu_TILT_TEST_SYNTHETIC.ies";
  VeldraMain::LoadedRecords(2).Saved = 0;
  VeldraMain::gsbRefreshFileList();
  QApplication::processEvents();
  QListWidget* list = window_->lstLoadedFilesList;
  ASSERT_EQ(list->count(), 2);
  EXPECT_LE(list->sizeHintForColumn(0), list->viewport()->width()) << "pane " << window_->PaneWidthTwips();
  EXPECT_GT(list->sizeHintForColumn(0), platform::TwipsToPixels(1752 - 120)) << "the design's pane shows it whole";
  VeldraMain::LoadedRecords.ReDim(0);
  VeldraMain::gsbRefreshFileList();
}

// Dragging the pane's right edge: only past the designed width, and the release saves it.
TEST_F(HostTest, DraggingThePaneEdgeWidensItAndTheReleaseSavesIt) {
  window_->SetPaneWidthTwips(1752);  // a pane restored at the design's width
  const int start = window_->PaneWidthTwips();
  window_->picDisplay_MouseMove(Qt::LeftButton, 1700);  // in the edge zone, not past 1752
  EXPECT_EQ(window_->PaneWidthTwips(), start);
  EXPECT_FALSE(window_->DragFlag);
  window_->picDisplay_MouseMove(Qt::NoButton, 1700);  // the pointer alone
  EXPECT_EQ(window_->picDisplay->cursor().shape(), Qt::SizeHorCursor);
  window_->picDisplay_MouseMove(Qt::NoButton, 100);  // away from the edge
  EXPECT_EQ(window_->picDisplay->cursor().shape(), Qt::ArrowCursor);
  window_->picDisplay_MouseMove(Qt::LeftButton, 3000);
  EXPECT_EQ(window_->PaneWidthTwips(), 3000);
  EXPECT_EQ(window_->lstLoadedFilesList->width() * 15, 2880);
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Startup", "DisplayWidth"), "");
  window_->picDisplay_MouseUp();
  EXPECT_FALSE(window_->DragFlag);
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Startup", "DisplayWidth"), "3000");
  window_->picDisplay_MouseMove(Qt::LeftButton, 1000);  // well inside the pane: nothing
  EXPECT_EQ(window_->PaneWidthTwips(), 3000);
}

}  // namespace
