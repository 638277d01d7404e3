/*
 * Gives each test its own canvas and scripted message boxes; no context is made until the test
 * calls init(), which needs the canvas from SetUp.
 */
#pragma once
// A live off-screen context on a small canvas, released after each test.
#include "TestApp.h"
#include "platform/MsgBox.h"
#include "platform/Surface.h"
#include "view3d/mMain.h"

#include <gtest/gtest.h>

#include <memory>

class GLContextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testApp();
    platform::MsgBoxScript::Reset();
    platform::MsgBoxScript::SetScripted(true);
    canvas = std::make_unique<platform::PictureBox>();
    canvas->resize(64, 48);
  }
  void TearDown() override {
    // The canvas still exists here, as gtest destroys the fixture's members only after TearDown.
    mMain::gsbReleaseGL();
    mMain::ClearForcedFailures();
    // Shared by the whole process, so one test's size would otherwise reach the next.
    mMain::ViewWidth = mMain::ViewHeight = 0;
    platform::MsgBoxScript::Reset();
  }
  bool init() { return mMain::gfnInitGLContext(*canvas); }
  std::unique_ptr<platform::PictureBox> canvas;
};
