// The cache of directions' places among the angles of the last few webs' angle sets.
#include "photocalc/WebLookup.h"

#include <gtest/gtest.h>

#include "tests/ProcessMemory.h"

namespace {

using photocalc::KeptPlaces;

photocalc::PhotometricWeb anglesOnlyWeb(int type, double lastHor) {
  photocalc::PhotometricWeb w;
  w.type = type;
  w.hor = {0, lastHor / 2, lastHor};
  w.vert = {0, 90, 180};
  w.cd.assign(3, std::vector<double>(3, 1));
  return w;
}

// A set is the web's type and angles; a new one comes at once or from its second time on. Parts
// and their places are kept only while they fit the bound, which the set used longest ago gives
// back when it makes way, and Clear gives back whole.
TEST(KeptPlaces, HoldNoMoreThanTheirBoundAndGiveItBack) {
  KeptPlaces kept(100);
  const photocalc::PhotometricWeb a = anglesOnlyWeb(photocalc::TypeC, 360), b = anglesOnlyWeb(photocalc::TypeC, 180),
                                  typeB = anglesOnlyWeb(photocalc::TypeB, 180), c = anglesOnlyWeb(photocalc::TypeC, 90);
  EXPECT_EQ(kept.SetOf(a, KeptPlaces::NewSet::Next), nullptr);
  KeptPlaces::Set* set = kept.SetOf(a, KeptPlaces::NewSet::Next);
  ASSERT_NE(set, nullptr);
  KeptPlaces::Parts* parts = set->PartsOf(0, 10);
  ASSERT_NE(parts, nullptr);
  EXPECT_EQ(kept.Held(), 10);
  // Three parts of 30 fill the bound; a fourth, or a part taken twice, gets no room.
  for (std::size_t k = 0; k < 3; ++k) EXPECT_TRUE(parts->Take(k, 30)) << k;
  EXPECT_FALSE(parts->Take(3, 1));
  EXPECT_FALSE(parts->Take(0, 30));
  EXPECT_EQ(kept.Held(), 100);
  EXPECT_EQ(set->PartsOf(1, 1), nullptr);
  EXPECT_EQ(set->PartsOf(0, 10), parts);
  for (int p = 0; p < 30; ++p) (*parts)[0].push_back({});
  EXPECT_EQ((*parts)[0].capacity(), 30u);
  // The same angles of another type are another set; three more sets make the first make way.
  for (const photocalc::PhotometricWeb* w : {&b, &typeB}) ASSERT_NE(kept.SetOf(*w, KeptPlaces::NewSet::Now), nullptr);
  EXPECT_EQ(kept.Held(), 100);
  ASSERT_NE(kept.SetOf(c, KeptPlaces::NewSet::Now)->PartsOf(0, 40), nullptr);
  EXPECT_EQ(kept.Held(), 40);
  EXPECT_EQ(kept.SetOf(a, KeptPlaces::NewSet::Next), nullptr);
  kept.Clear();
  EXPECT_EQ(kept.Held(), 0);
}

// The bound is what the process holds: filling a cache of the default bound whole takes at most
// its 24 MB (a place and a part's slot 24 bytes each), and clearing it gives them back.
TEST(KeptPlaces, TheirBoundIsTheirMemory) {
  static_assert(sizeof(photocalc::WebPlace) == 24 && sizeof(KeptPlaces::Part) == 24);
  constexpr long kBoundMb = KeptPlaces::kMostPlaces * 24 / (1 << 20);
  EXPECT_EQ(kBoundMb, 24);
  KeptPlaces kept;
  const photocalc::PhotometricWeb web = anglesOnlyWeb(photocalc::TypeC, 360);
  KeptPlaces::Set* set = kept.SetOf(web, KeptPlaces::NewSet::Now);
  ResetPeakResident();
  const long before = StatusMb("VmRSS:");
  // Parts of 1000 places each, until the bound refuses one.
  constexpr std::size_t kParts = 2000, kEach = 1000;
  KeptPlaces::Parts* parts = set->PartsOf(0, kParts);
  ASSERT_NE(parts, nullptr);
  std::size_t filled = 0;
  for (std::size_t k = 0; k < kParts && parts->Take(k, kEach); ++k, ++filled) (*parts)[k].resize(kEach);
  EXPECT_EQ(filled, (KeptPlaces::kMostPlaces - long(kParts)) / long(kEach));
  EXPECT_LE(kept.Held(), KeptPlaces::kMostPlaces);
  const long grown = StatusMb("VmHWM:") - before;
  EXPECT_LE(grown, kBoundMb + 1);
  EXPECT_GE(grown, kBoundMb - 2);
  kept.Clear();
  EXPECT_EQ(kept.Held(), 0);
}

}  // namespace
