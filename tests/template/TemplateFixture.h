/*
 * Gives each test a known starting state for the template module, whose settings, location lists
 * and current values are globals that would otherwise carry over from one test to the next. SetUp
 * resets those globals and points the module's folders at directories under the home_ of the base
 * fixture. The helpers then build the input of a calculation: at makes one location, place puts a
 * list of them into LuminaireList, and constantWeb makes the photometric record.
 */
#pragma once
// The layout template tool's module on a private store: settings at their defaults, empty location
// lists, arrangement folders of the test's own, and luminaires placed straight into LuminaireList.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "WebRecord.h"
#include "exchange/ExchangeFixture.h"
#include "tools/template/TemplateArrangements.h"
#include "tools/template/TemplateCalc.h"
#include "tools/template/TemplateSettings.h"
#include "tools/template/TemplateSymbols.h"
#include "tools/template/TemplateTexts.h"

class TemplateTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    using namespace TemplateMod;
    TemplateSettings = TemplateSettingsValues{};
    gsbDefaultSettings(true, true, true);
    gDecimalPoint = '.';
    ArrangementRows.ReDim(0);
    ArrangementLocations.ReDim(0);
    LuminaireList.ReDim(0);
    LayoutGridCells = {};
    IsolineSegments.ReDim(0);
    IsolineLabels.ReDim(0);
    SymbolOutline.ReDim(0);
    SymbolSegments.ReDim(0);
    MaxCalculatedValue = 0;
    CurrentLumensPerLamp = 0;
    CurrentMH = 10;
    CurrentArmLength = 0;
    CurrentOffset = 0;
    LocationCount = 1;
    TemplateDescText.clear();
    LastDescValues = {};
    // The two arrangement folders end in a slash because file names are appended to them directly;
    // SymbolsFolder has none, so its users add the slash.
    ArrangementsFolder = home_ + "/factory/";
    UserArrangementsFolder = home_ + "/user/";
    std::filesystem::create_directories(ArrangementsFolder);
    std::filesystem::create_directories(UserArrangementsFolder);
    SymbolsFolder = home_ + "/symbols";
    std::filesystem::create_directories(SymbolsFolder);
  }
  static void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
  }
  static TemplateMod::LuminaireLocation at(double x, double y, double z, float orient = 0, float tilt = 0,
                                           float roll = 0, float spin = 0) {
    return TemplateMod::LuminaireLocation{x, y, z, orient, tilt, roll, spin, 0};
  }
  static void place(const std::vector<TemplateMod::LuminaireLocation>& list) {
    // LuminaireList counts from 1, so list[0] goes to element 1. The list is resized to fit, and a
    // second call replaces the first layout.
    TemplateMod::LuminaireList.ReDim(int(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i) TemplateMod::LuminaireList(int(i) + 1) = list[i];
  }
  // A type C web of constant intensity cd in every direction, one lamp of the given lumens.
  static PhotometricRecord constantWeb(double cd, float lumens = 1000) {
    PhotometricRecord r = WebByIndex(1, AngleSteps(0, 360, 22.5f), AngleSteps(0, 180, 5), [cd](int, int) { return cd; });
    r.Filename = "/t/const.ies";
    r.NumLamps = 1;
    r.LumensPerLamp = lumens;
    r.UnitsType = 1;
    r.BallastFactor = 1;
    r.Keywords.ReDim(0);
    return r;
  }
};
