/*
 * Builds the scene that tests deriving from SceneTest share. SetUp makes the widgets and passes
 * raw pointers to the same ones to both the view and its controls, so what a test sets on a widget
 * is there for both. The view gets callbacks that read the fixture's fields when called, which
 * lets a test change record, symmetryClass, dataLoaded or backColor after SetUp. SetUp does not
 * call InitGL: a test calls start(), or the single steps itself, before it looks at frame().
 */
#pragma once
// A 3-D view on a 400 x 400 canvas with its controls, showing a one-plane type C cosine
// distribution (class 0) on a red background.
#include "FigureRecords.h"
#include "TestApp.h"
#include "platform/MsgBox.h"
#include "platform/Surface.h"
#include "tools/view/CXXX.h"
#include "tools/view/View3DControls.h"
#include "view3d/mMain.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

inline PhotometricRecord cosineRecord() {
  std::vector<float> vert;
  for (int v = 0; v <= 90; v += 5) vert.push_back(float(v));
  // The record counts angles from 1 and the vector from 0: v = 13 reads vert[12] = 60 degrees and
  // gives 500. The peak, 1000, is at v = 1, which the maximum's indices below repeat by hand.
  PhotometricRecord r = makeRecord(1, {0}, vert, [&](int, int v) { return 1000.0 * std::cos(vert[v - 1] * M_PI / 180); });
  r.MaxCandela = 1000;
  r.MaxCandelaVertIndices.ReDim(1);
  r.MaxCandelaHorIndices.ReDim(1);
  r.MaxCandelaVertIndices(1) = 1;
  r.MaxCandelaHorIndices(1) = 1;
  return r;
}

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Qt needs the application object before the first widget is made.
    testApp();
    platform::MsgBoxScript::Reset();
    platform::MsgBoxScript::SetScripted(true);
    record = cosineRecord();
    canvas = std::make_unique<platform::PictureBox>();
    canvas->resize(400, 400);
    for (auto* b : {&orient, &tilt, &roll, &spin}) *b = std::make_unique<QLineEdit>();
    for (auto* s : {&sOrient, &sTilt, &sRoll, &sSpin}) *s = std::make_unique<QScrollBar>(Qt::Vertical);
    for (auto* c : {&tumble, &fixture, &hud, &maxx}) *c = std::make_unique<QCheckBox>();
    for (auto* b : {&zoomIn, &zoomOut, &zoomExt}) *b = std::make_unique<QPushButton>();
    CXXX::Links links;
    links.Canvas3D = canvas.get();
    links.chkHUD = hud.get();
    links.chkFixture = fixture.get();
    links.chkMaxx = maxx.get();
    links.txtOrient = orient.get();
    links.txtTilt = tilt.get();
    links.txtRoll = roll.get();
    links.txtSpin = spin.get();
    links.record = [this] { return &record; };
    links.symmetryClass = [this] { return symmetryClass; };
    links.dataLoaded = [this] { return dataLoaded; };
    links.backColor = [this] { return backColor; };
    links.tumbleSpeeds = [this](int& o, int& t, int& r, int& s) { o = speeds[0], t = speeds[1], r = speeds[2], s = speeds[3]; };
    view = std::make_unique<CXXX>(links);
    View3DControls::Controls c;
    c.txtOrient = orient.get();
    c.txtTilt = tilt.get();
    c.txtRoll = roll.get();
    c.txtSpin = spin.get();
    c.scrollOrient = sOrient.get();
    c.scrollTilt = sTilt.get();
    c.scrollRoll = sRoll.get();
    c.scrollSpin = sSpin.get();
    c.chkTumble = tumble.get();
    c.chkFixture = fixture.get();
    c.chkHUD = hud.get();
    c.chkMaxx = maxx.get();
    c.butZoomIN = zoomIn.get();
    c.butZoomOUT = zoomOut.get();
    c.butZoomExt = zoomExt.get();
    c.Canvas3D = canvas.get();
    c.tmrRotateIncrement = &timer;
    controls = std::make_unique<View3DControls>(c, [this] { return view.get(); }, [this] { return dataLoaded; });
  }
  void TearDown() override {
    // The controls go first because their callback hands out view.get().
    controls.reset();
    view.reset();
    mMain::ClearForcedFailures();
    // These are shared by all tests in the process, so they are zeroed to keep one test's size out
    // of the next.
    mMain::ViewWidth = mMain::ViewHeight = 0;
    platform::MsgBoxScript::Reset();
  }
  // Context, lists and one frame at the canvas's size.
  void start() {
    view->InitGL();
    // A failure here returns from start() only, skipping the lists and the frame; the calling test
    // runs on.
    ASSERT_TRUE(view->Camera);
    view->InitWEB();
    view->Reshape(400, 400);
  }
  QImage frame() { return canvas->Picture(); }

  PhotometricRecord record;
  int symmetryClass = 0;
  bool dataLoaded = true;
  // Red is the low byte: 0x0000FF is red and 0xFF0000 blue.
  long backColor = 0x0000FF;
  int speeds[4] = {2, 1, 1, 1};
  std::unique_ptr<platform::PictureBox> canvas;
  std::unique_ptr<QLineEdit> orient, tilt, roll, spin;
  std::unique_ptr<QScrollBar> sOrient, sTilt, sRoll, sSpin;
  std::unique_ptr<QCheckBox> tumble, fixture, hud, maxx;
  std::unique_ptr<QPushButton> zoomIn, zoomOut, zoomExt;
  QTimer timer;
  // Declared after the widgets, so that it is destroyed before those it points to.
  std::unique_ptr<CXXX> view;
  std::unique_ptr<View3DControls> controls;
};
