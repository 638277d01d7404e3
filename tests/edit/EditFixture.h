#pragma once
// A private home and store per test (ExchangeTest), record 1 of the editing tool set to a small
// file, and the editor's module values at their start.
#include "readers/VeldraMain.h"
#include "tests/TestApp.h"
#include "tests/exchange/ExchangeFixture.h"
#include "tools/edit/DataOps.h"
#include "tools/edit/EditCore.h"

// A type C or B record, 3 horizontal and 4 vertical angles, every value apart, with keywords.
inline PhotometricRecord makeEditRecord(int type, const std::string& firstLine) {
  PhotometricRecord r = makeRecord("/data/lum/Lum.ies", 3, 4);
  r.PhotometricType = type;
  if (type == 1) {
    r.HorAngles(1) = 0, r.HorAngles(2) = 90, r.HorAngles(3) = 180;
    for (int j = 1; j <= 4; ++j) r.VertAngles(j) = float((j - 1) * 30);
    for (int i = 1; i <= 3; ++i) r.Candela(i, 1) = 50;  // one nadir value
  } else {
    r.HorAngles(1) = -90, r.HorAngles(2) = 0, r.HorAngles(3) = 90;
    r.VertAngles(1) = -90, r.VertAngles(2) = -30, r.VertAngles(3) = 30, r.VertAngles(4) = 90;
  }
  r.Keywords.ReDim(5);
  r.Keywords(1) = firstLine;
  r.Keywords(2) = "[TEST] 12345";
  r.Keywords(3) = "[TESTLAB] Lab";
  r.Keywords(4) = "[MANUFAC] Maker";
  r.Keywords(5) = "[ISSUEDATE] 2024-01-02";
  r.NumLamps = 2;
  r.LumensPerLamp = 1500;
  r.Multiplier = 1.5f;
  r.BallastFactor = 0.95f;
  r.InputWatts = 72.5f;
  r.Width = 0.5f, r.Length = 1.25f, r.Height = 0.1f;
  r.Saved = -1;
  double best = 0;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 4; ++j) best = std::max(best, r.Candela(i, j));
  r.MaxCandela = best;
  return r;
}

class EditTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    DataOps::Boxes = EditBoxes{};
    DataOps::DecimalPoint = '.';
    DataOps::gbGridsLoaded = false;
    DataOps::gsgTiltAngles.Erase();
    DataOps::gsgTiltFactors.Erase();
    EditCore::LampMode = 0;
  }
  void TearDown() override {
    endQuitRequest();  // the window's Unload ends the application
    ExchangeTest::TearDown();
  }
  // Makes r record 1 and loads it into the window's state.
  void load(const PhotometricRecord& r) {
    VeldraMain::ScratchRecords.ReDim(1);
    VeldraMain::ScratchRecords(1) = r;
    DataOps::gsbLoadData();
  }
  static PhotometricRecord& record1() { return VeldraMain::ScratchRecords(1); }
};
