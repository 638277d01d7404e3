// The main window's placement: restored from the saved values (Top and Left beyond 32000 twips
// come back to 0, a minimised or size-less window opens maximised), and saved in its order.
#include <map>
#include <optional>

#include "HostFixture.h"
#include "platform/SettingsStore.h"

namespace {

struct PlacementCase {
  const char* name;
  std::map<std::string, std::string> saved;  // section Startup
  bool maximised;
  QPoint pos;       // pixels, for a normal window
  QSize size;       // pixels, for a normal window
  int panePixels;   // width of the loaded-files pane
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
  EXPECT_EQ(window_->picDisplay->width(), c.panePixels);
  // The list and the summary are 120 twips (8 pixels) narrower than the pane.
  EXPECT_EQ(window_->lstLoadedFilesList->width(), c.panePixels - 8);
  EXPECT_EQ(window_->txtLumData->width(), c.panePixels - 8);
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
        // First start: maximised, the pane at its designed 1752 twips.
        PlacementCase{"NothingSaved", {}, true, {}, {}, 117},
        PlacementCase{"Normal", kNormal, false, {200, 100}, {400, 300}, 117},
        // A Top or Left beyond 32000 twips either way (a window minimised off the screen) is 0.
        PlacementCase{"TopFarAbove", with(kNormal, "Top", "-40000"), false, {200, 0}, {400, 300}, 117},
        PlacementCase{"LeftFarRight", with(kNormal, "Left", "32001"), false, {0, 100}, {400, 300}, 117},
        PlacementCase{"LeftAtTheLimit", with(kNormal, "Left", "32000"), false, {2133, 100}, {400, 300}, 117},
        // Leading numbers, rounded.
        PlacementCase{"LeadingNumbers", with(with(kNormal, "Width", "6007.6 twips"), "Top", "1500abc"), false,
                      {200, 100}, {401, 300}, 117},
        // Minimised when saved, maximised, or no size: maximised.
        PlacementCase{"WasMinimised", with(kNormal, "WindowState", "1"), true, {}, {}, 117},
        PlacementCase{"WasMaximised", with(kNormal, "WindowState", "2"), true, {}, {}, 117},
        PlacementCase{"NoWidth", with(kNormal, "Width", "0"), true, {}, {}, 117},
        PlacementCase{"NegativeHeight", with(kNormal, "Height", "-15"), true, {}, {}, 117},
        PlacementCase{"UnknownState", with(kNormal, "WindowState", "7"), true, {}, {}, 117},
        PlacementCase{"NoState", with(kNormal, "WindowState", ""), false, {200, 100}, {400, 300}, 117},
        // The pane's width: 3000 twips gives a list and summary of 2880.
        PlacementCase{"WidePane", with(kNormal, "DisplayWidth", "3000"), false, {200, 100}, {400, 300}, 200},
        PlacementCase{"PaneNotANumber", with(kNormal, "DisplayWidth", "wide"), false, {200, 100}, {400, 300}, 117}),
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

// Dragging the pane's right edge: only past the designed width, and the release saves it.
TEST_F(HostTest, DraggingThePaneEdgeWidensItAndTheReleaseSavesIt) {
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
