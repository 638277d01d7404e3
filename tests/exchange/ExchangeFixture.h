#pragma once
// A private settings store per test (VELDRA_HOME in a fresh folder), the module values at their
// start-up settings, and a recorder for message boxes.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "exchange/ToolFrame.h"
#include "platform/SettingsStore.h"
#include "readers/VeldraMain.h"
#include "runtime/MessageHook.h"

struct ShownMessage {
  std::string prompt;
  int style;
  std::string title;
};

class ExchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "veldra-exchange-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    home_ = pattern;
    setenv("VELDRA_HOME", home_.c_str(), 1);
    platform::SettingsStore::ResetInstance();
    ToolFrame::ExchangeSection = "Data Exchange";
    ToolFrame::FilesToRead = 25;
    ToolFrame::RunningTools = ToolFrame::RunningToolTable{};
    ToolFrame::WatchedHost = {};
    VeldraMain::ScratchRecords.ReDim(0);
    VeldraMain::LoadedRecords.ReDim(0);
    rt::SetMsgBoxHook([this](const std::string& prompt, int style, const std::string& title) {
      shown_.push_back({prompt, style, title});
      return static_cast<int>(rt::vbOK);
    });
  }
  void TearDown() override {
    rt::SetMsgBoxHook({});
    platform::SettingsStore::ResetInstance();
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
  }
  static std::string key(const std::string& name) {
    return platform::GetSetting(ToolFrame::ExchangeApplication, ToolFrame::ExchangeSection, name, "");
  }
  static void setKey(const std::string& name, const std::string& value) {
    platform::SaveSetting(ToolFrame::ExchangeApplication, ToolFrame::ExchangeSection, name, value);
  }

  std::string home_;
  std::vector<ShownMessage> shown_;
};

// A record with the given angle counts, values that are easy to tell apart, and TILT=NONE.
inline PhotometricRecord makeRecord(const std::string& path, int h, int v) {
  PhotometricRecord r;
  r.Filename = path;
  r.Keywords.ReDim(0);
  r.NumLamps = 1;
  r.LumensPerLamp = 1000;
  r.Multiplier = 1;
  r.PhotometricType = 1;
  r.UnitsType = 2;
  r.BallastFactor = 1;
  r.InputWatts = 50;
  r.NumHorAngles = h;
  r.NumVertAngles = v;
  r.HorAngles.ReDim(h);
  r.VertAngles.ReDim(v);
  for (int i = 1; i <= h; ++i) r.HorAngles(i) = static_cast<float>((i - 1) * 90);
  for (int j = 1; j <= v; ++j) r.VertAngles(j) = static_cast<float>((j - 1) * 45);
  r.Candela.ReDim(h, v);
  for (int i = 1; i <= h; ++i)
    for (int j = 1; j <= v; ++j) r.Candela(i, j) = 100.0 * i + j + 0.25;
  return r;
}
