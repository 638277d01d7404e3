/*
 * Checks how gfnCandelaAt turns any requested direction into a value from a record that may store
 * only part of the sphere. The synthetic records encode their own angles in the candela values, so
 * a result shows which plane and vertical angle were read after folding and interpolation. The
 * table covers types and symmetries, and two further tests cover negative vertical angles and the
 * overload that reads the shared WorkingRecords.
 */
#include <gtest/gtest.h>

#include <vector>

#include "reportkit/ReportSupport.h"

using ReportSupport::gfnCandelaAt;

namespace {
// A record whose candela value at plane h and vertical angle v is 1000 h + v, so that every
// reading names the plane and the angle it came from.
PhotometricRecord makeRecord(int type, std::vector<float> hor, std::vector<float> vert) {
  PhotometricRecord r;
  r.PhotometricType = type;
  r.NumHorAngles = int(hor.size());
  r.NumVertAngles = int(vert.size());
  // The record's arrays are 1-based and the vectors 0-based, hence the i - 1 and j - 1 below.
  r.HorAngles.ReDim(r.NumHorAngles);
  r.VertAngles.ReDim(r.NumVertAngles);
  for (int i = 1; i <= r.NumHorAngles; ++i) r.HorAngles(i) = hor[i - 1];
  for (int j = 1; j <= r.NumVertAngles; ++j) r.VertAngles(j) = vert[j - 1];
  r.Candela.ReDim(r.NumHorAngles, r.NumVertAngles);
  for (int i = 1; i <= r.NumHorAngles; ++i)
    for (int j = 1; j <= r.NumVertAngles; ++j) r.Candela(i, j) = 1000.0 * hor[i - 1] + vert[j - 1];
  return r;
}
// The step must be positive or the loop would not end. The slack of 0.001 keeps the end angle
// despite float rounding, and equal ends give a single angle.
std::vector<float> range(float from, float to, float step) {
  std::vector<float> out;
  for (float a = from; a <= to + 0.001f; a += step) out.push_back(a);
  return out;
}
}  // namespace

struct LookupCase {
  const char* what;
  int type;
  float hFrom, hTo, hStep;
  float vFrom, vTo, vStep;
  float h, v;
  float expected;
};

TEST(CandelaLookup, FoldsAndInterpolates) {
  // Folding worked out: a quarter file reads h 200 at 200 - 180 = 20 and h 300 at 360 - 300 = 60;
  // a 90-270 file reads h 30 at 180 - 30 = 150. Interpolation at h 44.95, v 40 gives 44950 + 40 =
  // 44990.
  const LookupCase cases[] = {
      {"one plane holds for every h", 1, 0, 0, 1, 0, 90, 5, 123, 40, 40},
      {"quarter file, h 135 reads 45", 1, 0, 90, 5, 0, 90, 5, 135, 40, 45040},
      {"quarter file, h 200 reads 20", 1, 0, 90, 5, 0, 90, 5, 200, 40, 20040},
      {"quarter file, h 300 reads 60", 1, 0, 90, 5, 0, 90, 5, 300, 40, 60040},
      {"half file, h 250 reads 110", 1, 0, 180, 10, 0, 90, 5, 250, 40, 110040},
      {"90-270 file, h 30 reads 150", 1, 90, 270, 10, 0, 90, 5, 30, 40, 150040},
      {"90-270 file, h 300 reads 240", 1, 90, 270, 10, 0, 90, 5, 300, 40, 240040},
      {"h 45.05 reads plane 45 without interpolation", 1, 0, 90, 45, 0, 90, 5, 45.05f, 40, 45040},
      {"h 44.95 interpolates 0 and 45", 1, 0, 90, 45, 0, 90, 5, 44.95f, 40, 44990},
      {"v 120 of a 0-90 file gives 0", 1, 0, 90, 45, 0, 90, 5, 45, 120, 0},
      {"v 300 of a 0-90 file reads 60", 1, 0, 90, 45, 0, 90, 5, 45, 300, 45060},
      {"v 45 of a 90-180 file gives 0", 1, 0, 90, 45, 90, 180, 5, 45, 45, 0},
      {"v 200 of a 0-180 file reads 160", 1, 0, 90, 45, 0, 180, 5, 0, 200, 160},
      {"negative v of type C gives C(1,1)", 1, 0, 90, 45, 0, 90, 5, 45, -10, 0},
      {"interpolation between vertical angles", 1, 0, 90, 45, 0, 90, 10, 0, 25, 25},
      {"type B, h -30 reads 30", 2, 0, 90, 10, 0, 90, 10, -30, 0, 30000},
      {"type B, v -20 reads 20", 2, 0, 90, 10, 0, 90, 10, 0, -20, 20},
      {"full file, h beyond 360 holds at the last plane", 1, 0, 360, 90, 0, 90, 10, 370, 10, 360010},
      {"type A is not folded", 3, 0, 90, 10, 0, 90, 10, 135, 10, 90010},
      // The candela plot's cases.
      {"quarter file, h 360 reads 0", 1, 0, 90, 5, 0, 90, 5, 360, 40, 40},
      {"half file, h 270 reads 90", 1, 0, 180, 10, 0, 90, 5, 270, 40, 90040},
      {"half file, h 180 stays 180", 1, 0, 180, 10, 0, 90, 5, 180, 40, 180040},
      {"90-270 file, h 90 stays 90", 1, 90, 270, 10, 0, 90, 5, 90, 40, 90040},
      {"type B from -90, h -30 is looked up as it is", 2, -90, 90, 10, 0, 90, 10, -30, 0, -30000},
      {"h 10.05 reads plane 10 exactly", 1, 0, 360, 5, 0, 90, 10, 10.05f, 0, 10000},
      {"h 9.95 interpolates 5 and 10", 1, 0, 360, 5, 0, 90, 10, 9.95f, 0, 9950},
      {"halfway between planes gives the mean", 1, 0, 360, 10, 0, 90, 10, 15, 20, 15020},
  };
  for (const auto& c : cases) {
    const PhotometricRecord r =
        makeRecord(c.type, range(c.hFrom, c.hTo, c.hStep), range(c.vFrom, c.vTo, c.vStep));
    // The tolerance absorbs float rounding yet exposes a missed snap: 45.05 interpolated would be
    // off by 50.
    EXPECT_NEAR(gfnCandelaAt(r, c.h, c.v), c.expected, 0.5) << c.what;
  }
}

TEST(CandelaLookup, NegativeVerticalOfTypeCIsFirstValueWhateverTheHorizontal) {
  PhotometricRecord r = makeRecord(1, {0, 90}, {0, 45, 90});
  // The formula gives 0 here, the same as a direction outside the file, so a distinct value is
  // needed to prove that this cell is read.
  r.Candela(1, 1) = 777;
  EXPECT_FLOAT_EQ(gfnCandelaAt(r, 80, -5), 777);
  EXPECT_FLOAT_EQ(gfnCandelaAt(r, 0, -90), 777);
}

TEST(CandelaLookup, WorkingRecordOneIsTheDefault) {
  // This replaces shared state that outlives the test.
  ReportSupport::WorkingRecords.ReDim(1);
  ReportSupport::WorkingRecords(1) = makeRecord(1, {0, 90}, {0, 90});
  EXPECT_FLOAT_EQ(gfnCandelaAt(90, 90), 90090);
}
