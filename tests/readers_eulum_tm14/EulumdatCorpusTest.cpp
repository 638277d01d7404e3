// Every EULUMDAT file of the corpus reads without a crash, and a complete record's intensities
// are the file's values times the flux of lamp set 1 over 1000. The file is parsed here on its
// own, line by line.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "readers/VeldraMain.h"
#include "tests/readers_eulum_tm14/ReaderFiles.h"

namespace fs = std::filesystem;
using VeldraMain::ScratchRecords;

namespace {

struct Parsed {
  int isym = 0, mc = 0, ng = 0, planes = 0;
  double flux = 0;
  std::vector<double> cAngles;  // the C-angle list as the file gives it
  std::vector<double> values;   // stored planes in file order, gamma inner
};

Parsed parse(const std::string& bytes) {
  const std::vector<std::string> l = splitLines(bytes);
  Parsed p;
  p.isym = std::stoi(l.at(2));
  p.mc = std::stoi(l.at(3));
  p.ng = std::stoi(l.at(5));
  const int sets = std::stoi(l.at(25));
  if (sets > 0) p.flux = std::stod(l.at(28));
  const std::size_t cAt = 26 + 6 * static_cast<std::size_t>(sets) + 10;
  for (int j = 0; j < p.mc; ++j) p.cAngles.push_back(std::stod(l.at(cAt + j)));
  std::size_t at = cAt + p.mc + p.ng;
  switch (p.isym) {
    case 1: p.planes = 1; break;
    case 2: p.planes = p.mc / 2 + 1; break;
    case 3: p.planes = p.mc / 2 + 1; break;
    case 4: p.planes = p.mc / 4 + 1; break;
    default: p.planes = p.mc;
  }
  for (int i = 0; i < p.planes * p.ng; ++i) p.values.push_back(std::stod(l.at(at + i)));
  return p;
}

}  // namespace

TEST(EulumdatCorpus, EveryFileReadsAndIntensitiesFollowTheFile) {
  const fs::path folder = fs::path(VELDRA_CORPUS) / "ldt";
  ASSERT_TRUE(fs::is_directory(folder)) << folder;
  int files = 0, checked = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".ldt") continue;
    ++files;
    SCOPED_TRACE(entry.path().filename().string());
    const std::string bytes = readBytes(entry.path().string());
    ScratchDir dir;
    std::string path = dir.write(entry.path().filename().string(), bytes), message;
    VeldraMain::gsbReadEulumdatFile(path, message, 0);
    // Pole mismatches are the file's own; the record is complete with them.
    if (!message.empty() && message != "Nadir candela values are not equal.\r\n") {
      ADD_FAILURE() << message;
      continue;
    }
    const Parsed p = parse(bytes);
    const PhotometricRecord& r = ScratchRecords(1);
    ASSERT_EQ(r.NumVertAngles, p.ng);
    const int expectedPlanes = p.isym == 0 ? p.planes + (r.HorAngles(p.planes) == 360 ? 0 : 1) : p.planes;
    ASSERT_EQ(r.NumHorAngles, expectedPlanes);
    for (int h = 1; h < r.NumHorAngles; ++h) EXPECT_LT(r.HorAngles(h), r.HorAngles(h + 1));
    for (int k = 1; k <= p.planes; k += 2) {
      const int h = p.isym == 3 ? p.planes + 1 - k : k;  // Isym 3 planes stand mirrored
      for (int v = 1; v <= p.ng; v += 3) {
        const double want = p.values[(k - 1) * p.ng + (v - 1)] * p.flux / 1000;
        EXPECT_NEAR(r.Candela(h, v), want, 1e-5 * std::max(1.0, std::abs(want))) << k << "," << v;
        ++checked;
      }
    }
  }
  EXPECT_GT(files, 40);
  EXPECT_GT(checked, 1000);
}

// Isym 3 files store the planes from C270 round to C90: the C list's entries from 270 on,
// wrapping past its end. Each stands in the record at its mirror image about the C90-C270 plane
// (540 - C, less 360 past the full circle), whatever the spacing of the list: the road
// luminaire's list is uneven (5 degrees near C0, 15 near C90 and C270).
TEST(EulumdatCorpus, Isym3PlanesStandAtTheMirrorsOfTheirStoredAngles) {
  const fs::path folder = fs::path(VELDRA_CORPUS) / "ldt";
  int files = 0;
  bool road = false;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().extension() != ".ldt") continue;
    const std::string bytes = readBytes(entry.path().string());
    const Parsed p = parse(bytes);
    if (p.isym != 3) continue;
    ++files;
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    ScratchDir dir;
    std::string path = dir.write(name, bytes), message;
    VeldraMain::gsbReadEulumdatFile(path, message, 0);
    // Pole mismatches are the file's own; the record is complete with them.
    if (message != "Nadir candela values are not equal.\r\n") {
      ASSERT_EQ(message, "");
    }
    const PhotometricRecord& r = ScratchRecords(1);
    ASSERT_EQ(r.NumHorAngles, p.planes);
    std::size_t first = 0;
    while (first < p.cAngles.size() && p.cAngles[first] != 270) ++first;
    ASSERT_LT(first, p.cAngles.size());
    for (int k = 1; k <= p.planes; ++k) {
      const double stored = p.cAngles[(first + k - 1) % p.cAngles.size()];
      const double mirror = stored >= 270 ? 540 - stored : 180 - stored;
      const int h = p.planes + 1 - k;
      EXPECT_EQ(r.HorAngles(h), static_cast<float>(mirror)) << "stored plane " << k << " at C" << stored;
      for (int v = 1; v <= p.ng; ++v) {
        const double want = p.values[(k - 1) * p.ng + (v - 1)] * p.flux / 1000;
        ASSERT_NEAR(r.Candela(h, v), want, 1e-5 * std::max(1.0, std::abs(want))) << k << "," << v;
      }
    }
    if (name == "qle_road_luminaire.ldt") {
      road = true;
      EXPECT_EQ(r.HorAngles(p.planes - 1), 255);  // stored plane 2, C285
      EXPECT_EQ(r.HorAngles(p.planes - 3), 230);  // stored plane 4, C310
      EXPECT_EQ(r.HorAngles(14), 180);            // C0
    }
  }
  EXPECT_GE(files, 2);
  EXPECT_TRUE(road) << "the uneven road luminaire is missing from the corpus";
}
