// The library build of the TM14 reader: the first-line-end refusal, the record filled in place,
// the messages each ended by CR LF, the completion of the angle sets and agreement with the
// host's build on every file both read.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "readers/VeldraMain.h"
#include "tests/open/RecordCompare.h"
#include "tests/readers_eulum_tm14/Tm14Text.h"
#include "tools/library/Catalyx.h"

using VeldraMain::ScratchRecords;

namespace {

const std::string kDelimiter =
    "File does not contain proper delimiter (carriage return + line feed). Opening and saving the "
    "file using Veldra may correct the problem. (Diagnostics: ";

// A TM14 text changed from the sound default by set.
template <class F>
Tm tm(F set) {
  Tm t;
  set(t);
  return t;
}

std::vector<float> angles(const rt::Array1<float>& a) { return {a.begin(), a.end()}; }
std::vector<double> plane(const PhotometricRecord& r, int h) {
  std::vector<double> out;
  for (int v = 1; v <= r.NumVertAngles; ++v) out.push_back(r.Candela(h, v));
  return out;
}

// Reads text as a library file into a fresh element 1 whose Filename names it, as the preview
// does.
std::string readLibrary(const ScratchDir& dir, const std::string& text, const std::string& name = "lum.cib") {
  ScratchRecords.ReDim(1);
  ScratchRecords(1).Filename = dir.write(name, text);
  std::string message;
  Catalyx::gsbReadTM14File(ScratchRecords(1).Filename, message);
  return message;
}

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
    s.replace(at, from.size(), to);
  return s;
}

TEST(CatalyxTm14, RefusesAFirstLineEndThatIsNotCrLfAndReadsNothing) {
  const std::string sound = Tm().text();
  const struct {
    const char* what;
    std::string text;
    std::string message;
  } cases[] = {
      {"LF only", replaceAll(sound, "\r\n", "\n"), kDelimiter + "No-CR, No-LF)\r\n"},
      {"empty file", "", kDelimiter + "No-CR, No-LF)\r\n"},
      {"CR only", replaceAll(sound, "\r\n", "\r"), kDelimiter + "CR, No-LF)\r\n"},
      // Nothing stands behind the only CR, so reading it fails.
      {"CR last", "CIBSE/1\r", "Input past end of file\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    ScratchRecords.ReDim(1);
    ScratchRecords(1).Test = "kept";
    ScratchRecords(1).MaxCandela = 5;
    std::string message;
    Catalyx::gsbReadTM14File(dir.write("lum.cib", c.text), message);
    EXPECT_EQ(message, c.message);
    EXPECT_EQ(ScratchRecords(1).Test, "kept");
    EXPECT_EQ(ScratchRecords(1).Filename, "");
    EXPECT_EQ(ScratchRecords(1).MaxCandela, 0);
  }
  // Only the first line end is looked at: later LF-only lines pass this rule.
  ScratchDir dir;
  const std::string firstCrLf = "CIBSE/1\r\n" + replaceAll(sound.substr(9), "\r\n", "\n");
  EXPECT_EQ(readLibrary(dir, firstCrLf).find(kDelimiter), std::string::npos);
}

TEST(CatalyxTm14, FillsElementOneInPlaceAndKeepsTheLibraryFields) {
  ScratchDir dir;
  ScratchRecords.ReDim(1);
  PhotometricRecord& r = ScratchRecords(1);
  r.Filename = dir.write("lum.cib", tm([](Tm& t) { t.line7 = "Second line"; }).text());
  r.PictureFilename = "lum.jpg";
  r.Symbol = "down.sym";
  r.Keywords.ReDim(1);
  r.Keywords(1) = "[MANUFAC] Library";
  r.Manufac = "Library";
  r.Description = "from the library";
  r.LCSSet = -1;
  r.FL = 12.5f;
  r.UHptLamp = 3;
  r.LCSRating = "B1 U0 G1";
  std::string message;
  Catalyx::gsbReadTM14File(r.Filename, message);
  ASSERT_EQ(message, "");
  EXPECT_EQ(r.PictureFilename, "lum.jpg");
  EXPECT_EQ(r.Symbol, "down.sym");
  ASSERT_EQ(r.Keywords.Count(), 1);  // no keyword lines of the file's own
  EXPECT_EQ(r.Keywords(1), "[MANUFAC] Library");
  EXPECT_EQ(r.Manufac, "Library");
  EXPECT_EQ(r.LCSSet, -1);
  EXPECT_EQ(r.FL, 12.5f);
  EXPECT_EQ(r.UHptLamp, 3);
  EXPECT_EQ(r.LCSRating, "B1 U0 G1");
  // The four slots and Description come from the file.
  EXPECT_EQ(r.Test, "TR 42");
  EXPECT_EQ(r.LumCat, "LC-9");
  EXPECT_EQ(r.Luminaire, "Downlight");
  EXPECT_EQ(r.Lamp, "TC-D 26W");
  EXPECT_EQ(r.Description, "Opal\r\nSecond line\r\n[_TM14_VA] 12.5\r\n[_TM14_DESIGNANGLE] 65");
  EXPECT_FALSE(r.FileDateTime.empty());
  EXPECT_EQ(r.MaxCandela, 100);
}

TEST(CatalyxTm14, EveryMessageEndsWithCrLf) {
  const struct {
    const char* what;
    Tm file;
    std::string message;
  } cases[] = {
      {"two pairs out of order", tm([](Tm& t) { t.v = {"0", "10", "10", "90", "90"}; }),
       "Vertical angles are not in ascending order\r\nVertical angles are not in ascending order\r\n"},
      {"first vertical, then first horizontal", tm([](Tm& t) { t.v = {"5", "45", "90"}; t.h = {"10", "90", "180"}; }),
       "First vertical must be 0 or 90.\r\nFirst horizontal angle must be 0, 90, or 270.\r\n"},
      {"values end early", tm([](Tm& t) { t.cd = {"100,11,12", "100,21"}; t.tail = false; }),
       "End of file reading candela values.\r\n"},
      {"angles end early", tm([](Tm& t) { t.nh = "9"; t.cd = {"1"}; t.tail = false; }), "End of file reading horizontal angles\r\n"},
      {"no light", tm([](Tm& t) { t.cd = {"0,0,0", "0,-1,0", "0,0,0"}; }),
       "All candela values are = 0 (i.e. This luminaire produces no light!)\r\n"},
      {"pole", tm([](Tm& t) { t.cd = {"100,1,1", "90,1,1", "100,1,1"}; }), "Nadir candela values are not equal.\r\n"},
      {"not TM14", tm([](Tm& t) { t.id = "cibse/1"; }), "Not CIBSE (TM14/1) format.\r\n"},
      // Any other type is stored as read: no type message in this build.
      {"type 5", tm([](Tm& t) { t.type = "5"; }), ""},
      {"no vertical angles", tm([](Tm& t) { t.nv = "0"; }), "Number of vertical angles must be > 0.\r\n"},
      {"16-bit count", tm([](Tm& t) { t.nv = "40000"; }), "Line 18 holds \"40000\", a number too large for its field.\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir dir;
    EXPECT_EQ(readLibrary(dir, c.file.text()), c.message);
  }
}

TEST(CatalyxTm14, CompletesTheAngleSets) {
  ScratchDir dir;
  {
    SCOPED_TRACE("270 .. 90 re-ordered with the maximum's plane");
    Tm t = tm([](Tm& x) { x.h = {"270", "300", "330", "0", "30", "60", "90"}; });
    t.cd = {"100,1,1", "100,2,2", "100,3,3", "100,4,4", "100,5,5", "100,6,6", "100,7,120"};
    ASSERT_EQ(readLibrary(dir, t.text()), "");
    const PhotometricRecord& r = ScratchRecords(1);
    EXPECT_EQ(angles(r.HorAngles), (std::vector<float>{0, 30, 60, 90, 120, 150, 180}));
    EXPECT_EQ(plane(r, 1), (std::vector<double>{100, 7, 120}));  // read as 90
    EXPECT_EQ(plane(r, 7), (std::vector<double>{100, 1, 1}));    // read as 270
    EXPECT_EQ(r.MaxCandela, 120);
    EXPECT_EQ(r.MaxCandelaHorAngle, 0);  // 90 as read: the plane that now holds 120
  }
  {
    SCOPED_TRACE("0 .. 345 gains 360");
    Tm t;
    t.h.clear();
    for (int a = 0; a <= 345; a += 15) t.h.push_back(std::to_string(a));
    ASSERT_EQ(readLibrary(dir, t.text()), "");
    const PhotometricRecord& r = ScratchRecords(1);
    ASSERT_EQ(r.NumHorAngles, 25);
    EXPECT_EQ(r.HorAngles(25), 360);
    EXPECT_EQ(plane(r, 25), plane(r, 1));
  }
  {
    SCOPED_TRACE("type B 10 .. 80 gains 0 and 90");
    Tm t = tm([](Tm& x) { x.type = "2"; x.v = {"10", "45", "80"}; x.h = {"0", "45", "90"}; });
    ASSERT_EQ(readLibrary(dir, t.text()), "");
    const PhotometricRecord& r = ScratchRecords(1);
    EXPECT_EQ(angles(r.VertAngles), (std::vector<float>{0, 10, 45, 80, 90}));
    EXPECT_EQ(plane(r, 2), (std::vector<double>{0, 100, 21, 22, 0}));
  }
  {
    SCOPED_TRACE("two lamps: candela doubled once");
    ASSERT_EQ(readLibrary(dir, tm([](Tm& t) { t.lamps = "2"; }).text()), "");
    const PhotometricRecord& r = ScratchRecords(1);
    EXPECT_EQ(r.NumLamps, 2);
    EXPECT_EQ(r.Multiplier, 1);
    EXPECT_EQ(r.Candela(2, 2), 42);
    EXPECT_EQ(r.MaxCandela, 200);
  }
}

// The photometric fields of both builds agree on every file both read; only the keyword lines
// differ (the library build writes none). A file that ends after its candela values reads in the
// library build alone.
TEST(CatalyxTm14, AgreesWithTheHostsBuild) {
  ScratchDir dir;
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(VELDRA_FIXTURES) + "/tm14"))
    files.emplace_back(entry.path().filename().string(), readBytes(entry.path().string()));
  Tm full;
  full.h.clear();
  for (int a = 0; a <= 345; a += 15) full.h.push_back(std::to_string(a));
  files.emplace_back("reordered.cib", tm([](Tm& t) { t.h = {"270", "300", "330", "0", "30", "60", "90"}; }).text());
  files.emplace_back("full.cib", full.text());
  files.emplace_back("typeb.cib", tm([](Tm& t) { t.type = "2"; t.v = {"10", "45", "80"}; t.h = {"10", "45", "80"}; }).text());
  files.emplace_back("lamps.cib", tm([](Tm& t) { t.lamps = "2"; }).text());
  for (const auto& [name, text] : files) {
    SCOPED_TRACE(name);
    std::string path = dir.write(name, text), message;
    VeldraMain::gsbReadTM(path, message, 0);
    ASSERT_EQ(message, "");
    const PhotometricRecord host = ScratchRecords(1);
    ScratchRecords.ReDim(1);
    ScratchRecords(1).Filename = path;
    Catalyx::gsbReadTM14File(path, message);
    ASSERT_EQ(message, "");
    EXPECT_EQ(opentest::DifferingFields(host, ScratchRecords(1)), std::set<std::string>{"Keywords"});
  }
  Tm bare;
  bare.tail = false;
  std::string path = dir.write("bare.cib", bare.text()), message;
  VeldraMain::gsbReadTM(path, message, 0);
  EXPECT_NE(message, "");
  EXPECT_EQ(readLibrary(dir, bare.text()), "");
}

}  // namespace
