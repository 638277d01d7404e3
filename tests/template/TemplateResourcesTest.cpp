// The files the layout template tool ships in its program folder: every arrangement reads and
// gives its luminaires, every symbol loads with both its parts within a picker cell, the keyword
// list holds the LM-63 keywords and "<Blank>".
#include <algorithm>
#include <cmath>
#include <filesystem>

#include "TemplateFixture.h"
#include "readers/IesKeywords.h"
#include "runtime/TextFile.h"

using namespace TemplateMod;
namespace fs = std::filesystem;

namespace {

const std::string kResources = VELDRA_RESOURCES;

// Directory iteration has no defined order, so the names are sorted before they are returned. Only
// stems are kept: a symbol present as both .sym and .nsm gives its name twice.
std::vector<std::string> shipped(const std::string& folder, const std::vector<std::string>& extensions) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(kResources + "/" + folder))
    if (std::find(extensions.begin(), extensions.end(), e.path().extension().string()) != extensions.end())
      names.push_back(e.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace

TEST_F(TemplateTest, EveryShippedArrangementGivesItsLuminaires) {
  ArrangementsFolder = kResources + "/Arrangements/";
  CurrentMH = 10;
  struct Want {
    const char* name;
    std::vector<std::array<double, 3>> xyOrient;  // arm length 4, offset 1.5
    bool arm, offset;
  };
  // Listed in name order, since the names are compared as a whole with the sorted result of
  // shipped. A new arrangement file therefore needs a row here, at its sorted place.
  const std::vector<Want> wants = {
      {"Quad_At_90", {{4, 0, 0}, {0, 4, 90}, {-4, 0, 180}, {0, -4, 270}}, true, false},
      {"Single", {{0, 0, 0}}, false, false},
      {"Specify_Locations", {{0, 0, 0}}, false, false},
      {"Twin_Back_To_Back", {{4, 0, 0}, {-4, 0, 180}}, true, false},
      {"Wall_Mount", {{1.5, 0, 0}}, false, true},
  };
  std::vector<std::string> names;
  for (const Want& w : wants) names.push_back(w.name);
  EXPECT_EQ(shipped("Arrangements", {".arr"}), names);
  for (const Want& w : wants) {
    SCOPED_TRACE(w.name);
    gsbReadArrangement(w.name);
    // Set after the read, so that the locations are worked out with 4 and 1.5 whatever the read
    // leaves in these two globals.
    CurrentArmLength = 4;
    CurrentOffset = 1.5;
    gsbArrangementLocations(true, false, false, false);
    EXPECT_EQ(ArmUsed, w.arm);
    EXPECT_EQ(OffsetUsed, w.offset);
    // rfind with position 0 can match only at the start, so this asks whether the name begins with
    // "Specify_". Of the five, only Specify_Locations does.
    EXPECT_EQ(SpecifyArrangement, std::string(w.name).rfind("Specify_", 0) == 0);
    ASSERT_EQ(ArrangementLocations.Count(), int(w.xyOrient.size()));
    for (int i = 1; i <= ArrangementLocations.Count(); ++i) {
      const LuminaireLocation& l = ArrangementLocations(i);
      EXPECT_NEAR(l.X, w.xyOrient[size_t(i - 1)][0], 1e-3) << i;
      EXPECT_NEAR(l.Y, w.xyOrient[size_t(i - 1)][1], 1e-3) << i;
      // Every arrangement here takes its height from CurrentMH, set to 10 above. The module's list
      // counts from 1 and the expected one from 0, hence the i - 1.
      EXPECT_EQ(l.Z, 10);
      EXPECT_EQ(l.Orient, float(w.xyOrient[size_t(i - 1)][2])) << i;
    }
  }
}

TEST_F(TemplateTest, EveryShippedSymbolLoadsWithBothPartsWithinAPickerCell) {
  const std::vector<std::string> symbols = shipped("Symbols", {".sym", ".nsm"});
  ASSERT_GE(symbols.size(), 6u);
  // Goes over the folder itself rather than the names from shipped, because the extension is
  // needed below. Any file in the folder is parsed as a symbol, whatever its extension.
  for (const auto& e : fs::directory_iterator(kResources + "/Symbols")) {
    SCOPED_TRACE(e.path().filename().string());
    // The colours 0 and 255 serve as tags: each parsed line carries the colour of its part, which
    // tells luminous lines from housing lines below. With the three scales at 1, the limit of 4
    // applies to the coordinates as the file gives them.
    const std::vector<SymbolLine> lines = gfnParseSymbol(rt::ReadAllBytes(e.path().string()), 0, 255, 1, 1, 1);
    ASSERT_FALSE(lines.empty());
    bool luminous = false, housing = false;
    for (const SymbolLine& l : lines) {
      luminous = luminous || l.Color == 0;
      housing = housing || l.Color == 255;
      for (float v : {l.X1, l.Y1, l.Z1, l.X2, l.Y2, l.Z2}) EXPECT_LE(std::abs(v), 4.0f);
    }
    EXPECT_TRUE(luminous);
    EXPECT_TRUE(housing);
    // The loader finds it by its name and kind.
    SymbolsFolder = kResources + "/Symbols";
    CurSymbolType = e.path().extension() == ".sym" ? 0 : 1;
    CurSymbolScaleX = CurSymbolScaleY = CurSymbolScaleZ = 1;
    // Starts as true, so the check passes only if the loader itself clears it.
    bool failed = true;
    gsbLoadSymbol(e.path().stem().string(), true, failed);
    EXPECT_FALSE(failed);
    EXPECT_EQ(SymbolOutline.Count(), int(lines.size()));
  }
}

TEST_F(TemplateTest, TheShippedKeywordListHoldsTheLm63KeywordsAndBlank) {
  gsbReadKeywordList(kResources + "/Keywords.txt");
  std::vector<std::string> list;
  for (int i = 1; i <= KeywordList.Count(); ++i) list.push_back(KeywordList(i));
  EXPECT_EQ(list.front(), "<Blank>");
  // Checked in one direction only: the shipped list may hold further keywords, and apart from
  // "<Blank>" coming first its order is free.
  for (const std::string& k : IesKeywords::Defined()) {
    // "[MORE]" continues the line before it and describes nothing of its own.
    if (k == "[MORE]") continue;
    EXPECT_NE(std::find(list.begin(), list.end(), k), list.end()) << k;
  }
}
