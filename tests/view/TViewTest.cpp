// The viewer's module: display preparation, the candela table's answers, the copy text, the
// sample and the view settings.
#include <gtest/gtest.h>

#include <functional>

#include "platform/SettingsStore.h"
#include "tests/ErrorOf.h"
#include "tests/WebRecord.h"
#include "tests/exchange/ExchangeFixture.h"
#include "tools/view/TView.h"

namespace {

std::vector<std::pair<int, int>> maxima(const PhotometricRecord& r) {
  std::vector<std::pair<int, int>> out;
  for (int k = 1; k <= r.MaxCandelaHorIndices.UBound(); ++k)
    out.push_back({r.MaxCandelaHorIndices(k), r.MaxCandelaVertIndices(k)});
  return out;
}

// ---- Display preparation ----

TEST(ExpandWeb, TheSamplesTwoMaximaInScanOrder) {
  PhotometricRecords records;
  TView::gsbLoadDummy(records);
  PhotometricRecord& r = records(1);
  TView::gsbExpandWeb(r);
  EXPECT_EQ(r.MaxCandela, 142);
  EXPECT_EQ(maxima(r), (std::vector<std::pair<int, int>>{{2, 4}, {4, 2}}));
  // The first in scan order: the lower horizontal index.
  EXPECT_EQ(r.MaxCandelaHorAngle, -45);
  EXPECT_EQ(r.MaxCandelaVertAngle, 45);
  EXPECT_EQ(TView::WebSymmetryClass, 8);
  EXPECT_EQ(r.Keywords.Count(), 10);
  EXPECT_EQ(r.Filename.rfind(".ies"), r.Filename.size() - 4);
}

TEST(ExpandWeb, AllZerosListEveryPointAndAllNegativeKeepTheFirst) {
  PhotometricRecord zeros = WebByIndex(1, {0, 90}, {0, 45, 90}, [](int, int) { return 0.0; });
  TView::gsbExpandWeb(zeros);
  EXPECT_EQ(zeros.MaxCandela, 0);
  EXPECT_EQ(maxima(zeros).size(), 6u);

  PhotometricRecord negative = WebByIndex(1, {0, 90}, {0, 45, 90}, [](int h, int v) { return -10.0 * h - v; });
  // A previous preparation's longer lists do not survive.
  negative.MaxCandelaHorIndices.ReDim(5);
  negative.MaxCandelaVertIndices.ReDim(5);
  TView::gsbExpandWeb(negative);
  EXPECT_EQ(maxima(negative), (std::vector<std::pair<int, int>>{{1, 1}}));
  EXPECT_EQ(negative.MaxCandela, -11);
}

TEST(ExpandWeb, AnAngleCountPastItsArrayIsRaised) {
  PhotometricRecord r = WebByIndex(1, {0, 90}, {0, 90}, [](int, int) { return 1.0; });
  r.NumVertAngles = 3;
  EXPECT_EQ(errorOf([&] { TView::gsbExpandWeb(r); }), rt::errSubscriptOutOfRange);
}

struct ClassCase {
  const char* name;
  int type;
  std::vector<float> hor;
  float firstVert;
  int expected;  // -1: the class before stays
};

class SymmetryClassTest : public ::testing::TestWithParam<ClassCase> {};

TEST_P(SymmetryClassTest, FromTheFirstAndLastAngles) {
  const ClassCase& c = GetParam();
  for (const int before : {2, 7}) {
    TView::WebSymmetryClass = before;
    PhotometricRecord r = WebByIndex(c.type, c.hor, {c.firstVert, 90}, [](int, int) { return 5.0; });
    TView::gsbExpandWeb(r);
    EXPECT_EQ(TView::WebSymmetryClass, c.expected == -1 ? before : c.expected) << "after class " << before;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, SymmetryClassTest,
    ::testing::Values(ClassCase{"OnePlane", 1, {0}, 0, 0}, ClassCase{"Quadrant", 1, {0, 90}, 0, 1},
                      ClassCase{"Half", 1, {0, 180}, 0, 2}, ClassCase{"Full", 1, {0, 360}, 0, 3},
                      ClassCase{"From90To270", 1, {90, 270}, 0, 4}, ClassCase{"From180To270", 1, {180, 270}, 0, 4},
                      ClassCase{"TypeCTo45Keeps", 1, {0, 45}, 0, -1}, ClassCase{"TypeCTo270Keeps", 1, {0, 270}, 0, -1},
                      ClassCase{"TypeCOneAt90Keeps", 1, {90}, 0, -1},
                      ClassCase{"ExactComparison", 1, {0, 89.99f}, 0, -1},
                      ClassCase{"TypeBQuarter", 2, {0, 90}, 0, 5}, ClassCase{"TypeBHalfH", 2, {0, 90}, -90, 6},
                      ClassCase{"TypeBHalfV", 2, {-90, 90}, 0, 7}, ClassCase{"TypeBFull", 2, {-90, 90}, -90, 8},
                      ClassCase{"TypeAFull", 3, {-90, 90}, -90, 8}, ClassCase{"TypeBOtherKeeps", 2, {-45, 45}, 0, -1}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- The candela tab ----

TEST(CandelaTable, RowOrderHeadingsMaximaAndTips) {
  // Type B: rows run backwards, 90 first.
  PhotometricRecord b = WebByIndex(2, {0, 22.5f, 45}, {-90, 0, 90}, [](int h, int v) { return 100.0 * h + v; });
  b.Candela(1, 1) = 302.999;  // 0.001 below the maximum: not marked
  b.Candela(2, 2) = 303;      // a second maximum
  TView::gsbExpandWeb(b);
  TView::gsbFindDecimals(b);
  EXPECT_EQ(TView::HorDecimals, 1);
  EXPECT_EQ(TView::VertDecimals, 0);
  EXPECT_EQ(TView::CandelaDecimals, 3);
  EXPECT_EQ(TView::gfnCellText(b, 0, 0), "90");
  EXPECT_EQ(TView::gfnCellText(b, 2, 0), "-90");
  EXPECT_EQ(TView::gfnColumnHeading(b, 1), "0.0");
  EXPECT_EQ(TView::gfnColumnHeading(b, 2), "22.5");
  EXPECT_EQ(TView::gfnColumnHeading(b, 3), "45.0");
  EXPECT_EQ(TView::gfnCellText(b, 0, 3), "303.000");
  EXPECT_TRUE(TView::gfnIsMaxCell(b, 0, 3));   // plane 3 at 90
  EXPECT_TRUE(TView::gfnIsMaxCell(b, 1, 2));   // plane 2 at 0
  EXPECT_FALSE(TView::gfnIsMaxCell(b, 2, 1));  // 302.999
  EXPECT_FALSE(TView::gfnIsMaxCell(b, 0, 0));  // the angle column
  EXPECT_EQ(TView::gfnCellTip(b, 0, 2), " 22.5, 90 ");
  EXPECT_EQ(TView::gfnCellTip(b, 0, 0), "");
  EXPECT_EQ(TView::gfnCellTip(b, -1, 1), "");

  // Type C: in record order, 0 first; the maximum is the value at the first maximum's point.
  PhotometricRecord c = WebByIndex(1, {0}, {0, 5, 90}, [](int, int v) { return 10.0 * v; });
  TView::gsbExpandWeb(c);
  EXPECT_EQ(TView::gfnRowVertIndex(c, 0), 1);
  EXPECT_TRUE(TView::gfnIsMaxCell(c, 2, 1));
  c.Multiplier = 0.5f;
  EXPECT_EQ(TView::gfnMultiplierText(c).substr(0, 11), "Multiplier=");
  EXPECT_DOUBLE_EQ(std::stod("0" + TView::gfnMultiplierText(c).substr(11)), 0.5);
}

TEST(CandelaTable, CopyTextHasACommaAfterEachValueAndNoLineEndAfterTheLast) {
  PhotometricRecord r = WebByIndex(1, {0, 90}, {0, 45, 90}, [](int h, int v) { return h * 10 + v + (v == 2 ? 0.5 : 0); });
  EXPECT_EQ(TView::gfnCandelaCopyText(r), "11, 12.5, 13,\r\n21, 22.5, 23,");
}

// ---- View settings ----

class ViewSettingsTest : public ExchangeTest {};

TEST_F(ViewSettingsTest, DefaultsFromAnEmptyStore) {
  TView::gsbLoadViewSettings();
  EXPECT_EQ(TView::HorzConeChoices[0].Angle, 25);
  EXPECT_EQ(TView::HorzConeChoices[0].Color, 8388736);  // purple
  EXPECT_EQ(TView::HorzConeChoices[0].Checked, 1);
  EXPECT_EQ(TView::VertPlaneChoices[3].Checked, 1);
  EXPECT_EQ(TView::VertPlaneChoices[3].Color, 16711680);  // blue
  for (int i = 0; i <= 2; ++i) EXPECT_EQ(TView::VertPlaneChoices[i].Checked, 0) << i;
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(TView::HorzConeChoices[i].Checked, 0) << i;
  EXPECT_EQ(TView::VertPlaneChoices[1].Angle, 90);
  EXPECT_EQ(TView::VertPlaneChoices[2].Angle, 75);
  EXPECT_EQ(TView::TumbleOrient, 2);
  EXPECT_EQ(TView::TumbleTilt, 1);
  EXPECT_EQ(TView::TumbleRoll, 1);
  EXPECT_EQ(TView::TumbleSpin, 1);
  EXPECT_EQ(TView::BackColor, 0);
  for (int i = 0; i <= 3; ++i) EXPECT_EQ(TView::SavedViews3D[i].Name, "view " + std::to_string(i));
}

TEST_F(ViewSettingsTest, SaveWritesTheFortyNineKeysAndDropsTheOlderSection) {
  platform::SaveSetting("Veldra32", "Glimpser", "vertColor0", "5");
  TView::gsbLoadViewSettings();
  TView::VertPlaneChoices[0].Angle = 22.5f;
  TView::SavedViews3D[2].Name = "side";
  TView::gsbSaveViewSettings();
  EXPECT_TRUE(platform::GetAllSettings("Veldra32", "Glimpser").empty());
  const auto keys = platform::GetAllSettings("VeldraDesk", "Glimpser");
  EXPECT_EQ(keys.size(), 49u);
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Glimpser", "vertAngle0"), "22.5");
  EXPECT_NE(platform::GetSetting("VeldraDesk", "Glimpser", "vertAngle3", "absent"), "absent");
  EXPECT_EQ(platform::GetSetting("VeldraDesk", "Glimpser", "view_3d_2_name"), "side");
  // Read back as written.
  TView::VertPlaneChoices[0].Angle = 0;
  TView::gsbLoadViewSettings();
  EXPECT_EQ(TView::VertPlaneChoices[0].Angle, 22.5f);
}

TEST_F(ViewSettingsTest, AKeyThatDoesNotConvertTakesItsDefault) {
  platform::SaveSetting("VeldraDesk", "Glimpser", "horzAngle0", "twenty");
  platform::SaveSetting("VeldraDesk", "Glimpser", "TumbleOrient", "99999999");
  platform::SaveSetting("VeldraDesk", "Glimpser", "vertColor1", "12");
  platform::SaveSetting("VeldraDesk", "Glimpser", "CurFormWidth", "wide");
  platform::SaveSetting("VeldraDesk", "Glimpser", "CurFormHeight", "3000");
  TView::gsbLoadViewSettings();
  EXPECT_EQ(TView::HorzConeChoices[0].Angle, 25);
  EXPECT_EQ(TView::TumbleOrient, 2);
  EXPECT_EQ(TView::VertPlaneChoices[1].Color, 12);
  int w = 0, h = 0;
  TView::gsbRememberedSize(10695, 7275, w, h);
  EXPECT_EQ(w, 10695);
  EXPECT_EQ(h, 4000);  // raised to the least the layout serves
  platform::SaveSetting("VeldraDesk", "Glimpser", "CurFormWidth", "5000");
  TView::gsbRememberedSize(10695, 7275, w, h);
  EXPECT_EQ(w, 7000);
}

TEST(PlotRequest, TheChoicesAsThePaintHandsThem) {
  PhotometricRecord r = WebByIndex(1, {0, 90}, {0, 90}, [](int h, int v) { return h + v; });
  TView::gsbExpandWeb(r);
  TView::VertPlaneChoices = {{{1, 10, 1}, {2, 20, 0}, {3, 30, 1}, {4, 99, 1}}};
  TView::HorzConeChoices = {{{5, 15, 0}, {6, 25, 1}, {7, 35, 0}, {8, 98, 0}}};
  TView::PlotPolar = true;
  const auto q = TView::gfnPlotRequest(r);
  EXPECT_EQ(q.Polar, -1);
  EXPECT_EQ(q.PlaneArgs[0].Checked, -1);
  EXPECT_EQ(q.PlaneArgs[1].Checked, 0);
  EXPECT_EQ(q.PlaneArgs[3].Checked, -1);
  EXPECT_EQ(q.ConeArgs[1].Checked, -1);
  EXPECT_EQ(q.ConeArgs[3].Checked, 0);
  EXPECT_EQ(q.MaxHorAngle, 90);
  EXPECT_EQ(q.MaxCandela, 4);
  EXPECT_TRUE(q.ShowRingLabels && q.ShowCurveLabels);
  TView::PlotPolar = false;
  EXPECT_EQ(TView::gfnPlotRequest(r).Polar, 0);
}

}  // namespace
