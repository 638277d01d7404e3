// The interior report's texts from set results: the characteristic rows, the zone lines with
// their shares (and "N.A." where a total is 0), the candela copy text, and the rich-text boxes.
#include <gtest/gtest.h>

#include "IndoorFixture.h"
#include "TestApp.h"
#include "reportkit/CandelaTables.h"
#include "tools/interior/IndoorReportTexts.h"

using namespace IndoorReportMod;

namespace {

std::string valueOf(const std::vector<TextRow>& rows, const std::string& label) {
  for (const TextRow& row : rows)
    if (row.Label == label) return row.Value;
  return "<no row " + label + ">";
}

struct CharacteristicCase {
  const char* name;
  std::function<void(PhotometricRecord&)> change;
  const char* label;
  const char* screen;
  const char* paper;
};

class CharacteristicRows : public IndoorTest, public ::testing::WithParamInterface<CharacteristicCase> {};

TEST_P(CharacteristicRows, Row) {
  PhotometricRecord r = web({0}, {0, 90}, [](double, double) { return 100.0; }, 600);
  r.BallastFactor = 0.875f;
  r.InputWatts = 40;
  r.Length = 2;
  GetParam().change(r);
  show(r);
  ZonalLumenSummary.Zone0_180 = 1234.4;
  LuminaireEfficiency = 0.8049f;
  LER = 61.5f;
  LampLumens = double(r.NumLamps) * r.LumensPerLamp;
  SpacingCriterion0_180 = 1.25f;
  SpacingCriterion90_270 = 0;
  SpacingCriterionDiagonal = -1.5f;
  LuminousShape = 2;
  LuminousLength = r.Length;
  LuminousWidth = r.Width;
  LuminousHeight = r.Height;
  EXPECT_EQ(valueOf(gfnCharacteristicRows(false), GetParam().label), GetParam().screen);
  EXPECT_EQ(valueOf(gfnCharacteristicRows(true), GetParam().label), GetParam().paper);
}

const auto same = [](PhotometricRecord&) {};
INSTANTIATE_TEST_SUITE_P(
    Interior, CharacteristicRows,
    ::testing::Values(
        CharacteristicCase{"NoLampIsOne", [](PhotometricRecord& r) { r.NumLamps = 0; }, "Lumens Per Lamp", "600 (1 lamp)", "600 (1 lamp)"},
        CharacteristicCase{"OneLamp", same, "Lumens Per Lamp", "600 (1 lamp)", "600 (1 lamp)"},
        CharacteristicCase{"TwoLamps", [](PhotometricRecord& r) { r.NumLamps = 2; }, "Lumens Per Lamp", "600 (2 lamps)", "600 (2 lamps)"},
        CharacteristicCase{"TotalOfTwo", [](PhotometricRecord& r) { r.NumLamps = 2; }, "Total Lamp Lumens", "1200", "1200"},
        CharacteristicCase{"AbsolutePerLamp", [](PhotometricRecord& r) { r.LumensPerLamp = -1; }, "Lumens Per Lamp",
                           "N.A. (absolute)", "N.A. (absolute)"},
        CharacteristicCase{"AbsoluteTotal", [](PhotometricRecord& r) { r.LumensPerLamp = -1; }, "Total Lamp Lumens",
                           "N.A. (absolute)", "N.A. (absolute)"},
        CharacteristicCase{"AbsoluteEfficiency", [](PhotometricRecord& r) { r.LumensPerLamp = -1; },
                           "Total Luminaire Efficiency", "N.A.", "N.A."},
        CharacteristicCase{"Efficiency", same, "Total Luminaire Efficiency", "80 %", "80 %"},
        CharacteristicCase{"LuminaireLumens", same, "Luminaire Lumens", "1234", "1234"},
        CharacteristicCase{"Efficacy", same, "Luminaire Efficacy Rating (LER)", "62", "62"},
        CharacteristicCase{"NoWattsNoEfficacy", [](PhotometricRecord& r) { r.InputWatts = 0; },
                           "Luminaire Efficacy Rating (LER)", "N.A.", "N.A."},
        // The screen asks for the record's total, the page for the lamp lumens.
        CharacteristicCase{"EfficacyOfEachTotal", [](PhotometricRecord& r) { r.TotalLumens = 0; },
                           "Luminaire Efficacy Rating (LER)", "N.A.", "62"},
        CharacteristicCase{"BallastFactor", same, "Ballast Factor", "0.88", "0.88"},
        CharacteristicCase{"Criterion", same, "Spacing Criterion (0-180)", "1.25", "1.25"},
        CharacteristicCase{"CriterionZero", same, "Spacing Criterion (90-270)", "N.A.", "N.A."},
        CharacteristicCase{"CriterionNegative", same, "Spacing Criterion (Diagonal)", "-1.50", "-1.50"},
        CharacteristicCase{"Shape", same, "Basic Luminous Shape", "Rectangular", "Rectangular"},
        CharacteristicCase{"Length", same, "Luminous Length (0-180)", "2.00 ft", "2.00 ft"},
        CharacteristicCase{"Diameter", [](PhotometricRecord& r) { r.Width = -1.5f; }, "Luminous Width (90-270)",
                           "1.50 ft (Diameter)", "1.50 ft (Diameter)"},
        CharacteristicCase{"Metres", [](PhotometricRecord& r) { r.UnitsType = 2; r.Height = 0.05f; }, "Luminous Height",
                           "0.05 m", "0.05 m"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IndoorTest, ZoneSharesRoundTwiceAndAZeroTotalReadsNA) {
  show(web({0}, {0, 90}, [](double, double) { return 100.0; }, 1000));
  LampLumens = 1000;
  ZonalLumenSummary = {};
  ZonalLumenSummary.Zone0_20 = 452.7;
  ZonalLumenSummary.Zone0_180 = 905.4;
  for (int k = 1; k <= 18; ++k) TenDegreeZoneLumens(k) = k <= 2 ? 452.7f : 0.0f;
  std::vector<ZoneLine> lines = gfnZoneLines();
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[0].Label, "0-20");
  EXPECT_EQ(lines[0].Lumens, "452.70");
  EXPECT_EQ(lines[0].PctLamp, "45.30");  // 45.27 % to one place, shown with two
  EXPECT_EQ(lines[0].PctFixt, "50.00");
  EXPECT_EQ(lines[19].Label, "0-180");
  EXPECT_EQ(lines[19].Lumens, "905.40");
  EXPECT_EQ(lines[19].PctFixt, "100.00");

  // Lumens per lamp without lamps, and a web without light: the shares read "N.A.".
  LampLumens = 0;
  ZonalLumenSummary.Zone0_180 = 0;
  lines = gfnZoneLines();
  EXPECT_EQ(lines[0].PctLamp, "N.A.");
  EXPECT_EQ(lines[0].PctFixt, "N.A.");
  // Absolute photometry has no lamp share at all.
  gfnWorkingRecord().LumensPerLamp = -1;
  LampLumens = 1000;
  EXPECT_EQ(gfnZoneLines()[5].PctLamp, "N.A.");
  EXPECT_EQ(gfnTenDegreeLabel(1), "0-10");
  EXPECT_EQ(gfnTenDegreeLabel(18), "170-180");
  EXPECT_EQ(gfnCUText(0.456f), "46");
  EXPECT_EQ(gfnCUText(0.454f), "45");
}

TEST_F(IndoorTest, CandelaCopyTextWithAndWithoutMultiplier) {
  PhotometricRecord r = web({0, 22.5f, 90}, {0, 0.5f}, [](double h, double v) { return h + v + 0.25; });
  EXPECT_EQ(ReportSupport::gfnCandelaTableText(r),
            " \t 0\t 22.5\t 90\t\r\n"
            " 0\t .25\t 22.75\t 90.25\t\r\n"
            " .5\t .75\t 23.25\t 90.75\t\r\n");
  r.Multiplier = 0.92f;
  EXPECT_EQ(ReportSupport::gfnCandelaTableText(r).substr(0, 46), "Note: .92 Multiplier Applied To All Values\r\n \t");
}

TEST_F(IndoorTest, DescriptionCarriesTheTypeBNoteAndTheBoxesTheirTables) {
  testApp();
  PhotometricRecord b = web(steps(-90, 90, 10), steps(-90, 90, 10), [](double, double) { return 300.0; });
  b.PhotometricType = 2;
  b.Filename = "/files/flood.IES";
  b.Keywords.ReDim(2);
  b.Keywords(1) = "[TEST] one";
  b.Keywords(2) = "[MANUFAC] two";
  show(b);
  CalcIndoorReport();
  platform::RichTextBox box;
  box.resize(405, 200);  // 6075 twips
  gsbWriteDescription(box, gfnWorkingRecord());
  EXPECT_EQ(box.Text().toStdString(),
            "Photometric Filename:\tflood.IES\r\n\r\nDescriptive Information (From Photometric File)\r\n"
            "[TEST] one\r\n[MANUFAC] two\r\n\r\nNote: Candela values converted from Type-B to Type-C\r\n");
  EXPECT_EQ(box.TabStops(), std::vector<double>({1519}));

  box.resize(577, 200);  // 8655 twips
  gsbWriteCUTable(box);
  const std::string cu = box.Text().toStdString();
  EXPECT_EQ(box.TabStops().size(), 24u);
  EXPECT_EQ(box.TabStops()[23], 7989);
  EXPECT_NE(cu.find("RC\t\t\t80\t\t\t\t\t70\t\t\t\t\t50\t\t\t\t30\t\t\t\t10\t\t\t0\r\n"), std::string::npos) << cu;
  EXPECT_NE(cu.find("RW\t\t70\t50\t30\t10\t\t70\t50\t30\t10\t\t50\t30\t10\t\t50\t30\t10\t\t50\t30\t10\t\t0\r\n\r\n"),
            std::string::npos)
      << cu;
  EXPECT_NE(cu.find("\r\n10\t\t"), std::string::npos);

  box.resize(313, 200);  // the zone table's stops follow the characteristics box, 4695 twips
  gsbWriteZonalLumens(box, 4695);
  EXPECT_EQ(box.TabStops(), std::vector<double>({1174, 2348, 3521}));
  const std::string zonal = box.Text().toStdString();
  EXPECT_NE(zonal.find("Total Luminaire Efficiency = "), std::string::npos);
}

}  // namespace
