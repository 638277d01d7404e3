#pragma once
// A scratch VELDRA_HOME with its own settings store per test, scripted message boxes and common
// dialogs, and small pictures to show.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <filesystem>
#include <functional>
#include <string>

#include "host/VeldraMain.h"
#include "platform/CommonDialog.h"
#include "platform/KnownFolders.h"
#include "platform/MsgBox.h"
#include "platform/SettingsStore.h"
#include "../TestApp.h"

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testApp();
    std::string pattern = (std::filesystem::temp_directory_path() / "veldra-dialogs-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    home_ = pattern;
    setenv("VELDRA_HOME", home_.c_str(), 1);
    platform::SettingsStore::ResetInstance();
    platform::MsgBoxScript::Reset();
    platform::MsgBoxScript::SetScripted(true);
    platform::CommonDialogScript::Reset();
    VeldraMain::gBannerFilename.clear();
    VeldraMain::gDialogCancelled = false;
    VeldraMain::gProductName = "Veldra Vantage Edition";
  }
  void TearDown() override {
    platform::MsgBoxScript::Reset();
    platform::CommonDialogScript::Reset();
    platform::SettingsStore::ResetInstance();
    std::error_code ec;
    std::filesystem::remove_all(home_, ec);
  }

  static std::string get(const char* section, const char* key, const char* def = "<missing>") {
    return platform::GetSetting(VeldraMain::SettingsApplication, section, key, def);
  }
  static void put(const char* section, const char* key, const std::string& value) {
    platform::SaveSetting(VeldraMain::SettingsApplication, section, key, value);
  }
  static size_t keyCount(const char* section) {
    return platform::GetAllSettings(VeldraMain::SettingsApplication, section).size();
  }

  // A picture of one colour written as a file under the scratch home.
  std::string picture(const std::string& name, int w, int h, QColor color = Qt::red) const {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    const std::string path = home_ + "/" + name;
    EXPECT_TRUE(image.save(QString::fromStdString(path)));
    return path;
  }

  // True when every pixel of the image has one colour: a box that draws nothing but its background.
  static bool OneColour(const QImage& image) {
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (image.pixel(x, y) != image.pixel(0, 0)) return false;
    return true;
  }

  // Runs action on the first modal window of type T that appears while a modal loop runs.
  template <class T>
  static void whenModal(std::function<void(T*)> action) {
    QTimer::singleShot(0, [action] {
      for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->isVisible()) {
          action(t);
          return;
        }
      ADD_FAILURE() << "no modal window";
      if (QWidget* m = QApplication::activeModalWidget()) m->close();
    });
  }

  static QString lastMessage() {
    const auto& log = platform::MsgBoxScript::Log();
    return log.empty() ? QString() : log.back().prompt;
  }

  std::string home_;
};
