// The library builds of the EULUMDAT and IES readers beside the host's builds: the differences of
// the library build (line ends refused or not repaired, lamp counts, the record filled in place),
// the scrambled *.PPF input, and the corpus read through both builds.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "readers/VeldraMain.h"
#include "tests/open/RecordCompare.h"
#include "tests/readers_eulum_tm14/LdtText.h"
#include "tools/library/Catalyx.h"

namespace fs = std::filesystem;
using VeldraMain::ScratchRecords;

namespace {

std::string replaceAll(std::string s, const std::string& from, const std::string& to) {
  for (std::size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size())
    s.replace(at, from.size(), to);
  return s;
}

const std::string kDelimiter =
    "File does not contain proper delimiter (carriage return + line feed). Opening and saving the "
    "file using Veldra may correct the problem. (Diagnostics: ";

// A private home, so that nothing of a read can reach the user's data folder.
class CatalyxReaders : public ::testing::Test {
 protected:
  void SetUp() override { ::setenv("VELDRA_HOME", home_.path().c_str(), 1); }
  void TearDown() override { ::unsetenv("VELDRA_HOME"); }

  // Reads path with the library reader its extension names into a fresh element 1 whose Filename
  // is the path, as the preview does.
  static std::string readLibrary(const std::string& path) {
    ScratchRecords.ReDim(1);
    ScratchRecords(1).Filename = path;
    std::string message;
    const std::string& own = ScratchRecords(1).Filename;
    switch (FormatForPath(path)) {
      case PhotometricFormat::Eulumdat: Catalyx::gsbReadEulumdatFile(own, message); break;
      case PhotometricFormat::TM14: Catalyx::gsbReadTM14File(own, message); break;
      default: Catalyx::gsbReadIESFile(own, message); break;
    }
    return message;
  }
  static std::string readHost(std::string path) {
    std::string message;
    ReadPhotometricFile(path, message);
    return message;
  }

  ScratchDir home_, dir_;
};

// One table of the same files through both builds.
TEST_F(CatalyxReaders, HostAndLibraryBuildsDifferWhereTheirRulesDo) {
  const std::string ldt = Ldt().text();
  const std::string ies = readBytes(std::string(VELDRA_FIXTURES) + "/readers/type_c.ies");
  Ldt absolute;
  absolute.sets = {{"-1", "LED", "3000", "840", "1B", "32"}};
  const struct {
    const char* name;
    std::string text;
    std::string host;  // empty: reads cleanly
    std::string library;
  } cases[] = {
      {"lf.ldt", replaceAll(ldt, "\r\n", "\n"), "", kDelimiter + "No-CR, No-LF)\r\n"},
      {"cr.ldt", replaceAll(ldt, "\r\n", "\r"), "", kDelimiter + "CR, No-LF)\r\n"},
      {"absolute.ldt", absolute.text(), "", "Number of lamps must be >0.\r\n"},
      {"lf.ies", replaceAll(ies, "\r\n", "\n"), "",
       "Premature end of file. Check file format, data may not be delimited properly (Last value read - ).\r\n"},
      {"plain.ies", ies, "", ""},
      {"plain.ldt", ldt, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_.write(c.name, c.text);
    EXPECT_EQ(readHost(path), c.host);
    EXPECT_EQ(readLibrary(path), c.library);
  }
}

// Every symmetry gives the host's planes, angles and candela; the library build writes no keyword
// lines and leaves the Lamp slot alone.
TEST_F(CatalyxReaders, EulumdatSymmetriesGiveTheHostsRecord) {
  for (const char* name : {"isym0.ldt", "isym0_360.ldt", "isym1.ldt", "isym2.ldt", "isym3.ldt",
                           "isym3_uneven.ldt", "isym4.ldt"}) {
    SCOPED_TRACE(name);
    const std::string path = dir_.write(name, fixture(std::string("eulumdat/") + name));
    ASSERT_EQ(readHost(path), "");
    const PhotometricRecord host = ScratchRecords(1);
    ASSERT_EQ(readLibrary(path), "");
    EXPECT_EQ(opentest::DifferingFields(host, ScratchRecords(1)), (std::set<std::string>{"Keywords", "Lamp"}));
  }
}

TEST_F(CatalyxReaders, EulumdatFillsElementOneInPlace) {
  ScratchRecords.ReDim(1);
  PhotometricRecord& r = ScratchRecords(1);
  r.Filename = dir_.write("lum.ldt", Ldt().text());
  r.Keywords.ReDim(1);
  r.Keywords(1) = "[LAMP] from the library";
  r.Lamp = "from the library";
  r.LampCat = "LC";
  r.Ballast = "electronic";
  r.TotalLumens = 6000;
  r.Description = "library text";
  r.LCSSet = -1;
  r.BH = 7;
  r.PictureFilename = "lum.jpg";
  std::string message;
  Catalyx::gsbReadEulumdatFile(r.Filename, message);
  ASSERT_EQ(message, "");
  EXPECT_EQ(r.Keywords.Count(), 1);
  EXPECT_EQ(r.Lamp, "from the library");
  EXPECT_EQ(r.LampCat, "LC");
  EXPECT_EQ(r.Ballast, "electronic");
  EXPECT_EQ(r.TotalLumens, 6000);  // the host's lumen scale zeroes it
  EXPECT_EQ(r.LCSSet, -1);
  EXPECT_EQ(r.BH, 7);
  EXPECT_EQ(r.PictureFilename, "lum.jpg");
  EXPECT_EQ(r.Manufac, "Maker & Co.");
  EXPECT_EQ(r.IssueDate, "2024-01-02 / tester");
  // Description holds the pseudo-keyword lines alone, the first replacing what it held.
  EXPECT_EQ(r.Description.rfind("[_EULUMDAT_ITYP] 1\r\n[_EULUMDAT_HDIST] 90\r\n", 0), 0u) << r.Description;
  EXPECT_NE(r.Description.find("[_EULUM_LAMP_1_TYPE] T5 28W\r\n"), std::string::npos);
  EXPECT_EQ(r.Description.substr(r.Description.size() - 18), "[_EULUM_DR_9] 0.95");
  EXPECT_EQ(r.NumLamps, 2);
  EXPECT_EQ(r.LumensPerLamp, 1500);
  EXPECT_EQ(r.Candela(1, 1), 50 * 3.0);  // cd/klm times 2 x 1500 lm
}

TEST_F(CatalyxReaders, EulumdatWithoutFluxIsUnscaled) {
  Ldt noFlux;
  noFlux.sets = {{"1", "LED", "0", "840", "1B", "32"}};
  EXPECT_EQ(readLibrary(dir_.write("a.ldt", noFlux.text())), "");
  EXPECT_EQ(ScratchRecords(1).Candela(1, 1), 50);
  // Without lamp sets the record's own lamp values stay, and scale the intensities.
  Ldt noSets;
  noSets.sets.clear();
  ScratchRecords.ReDim(1);
  PhotometricRecord& r = ScratchRecords(1);
  r.Filename = dir_.write("b.ldt", noSets.text());
  r.NumLamps = 2;
  r.LumensPerLamp = 500;
  std::string message;
  Catalyx::gsbReadEulumdatFile(r.Filename, message);
  EXPECT_EQ(message, "");
  EXPECT_EQ(r.NumLamps, 2);
  EXPECT_EQ(r.Candela(1, 1), 50);
}

TEST_F(CatalyxReaders, IesPreviewKeepsTheLibraryFieldsAndContinuesDescription) {
  ScratchRecords.ReDim(1);
  PhotometricRecord& r = ScratchRecords(1);
  r.Filename = dir_.write("keywords.ies", fixture("readers/keywords.ies"));
  r.Description = "from the library";
  r.LCSSet = -1;
  r.FL = 3;
  r.LCSRating = "B1 U1 G1";
  r.PictureFilename = "lum.jpg";
  r.MaxCandela = 99;
  std::string message;
  Catalyx::gsbReadIESFile(r.Filename, message);
  EXPECT_EQ(r.LCSSet, -1);
  EXPECT_EQ(r.FL, 3);
  EXPECT_EQ(r.LCSRating, "B1 U1 G1");
  EXPECT_EQ(r.PictureFilename, "lum.jpg");
  EXPECT_EQ(r.Description.rfind("from the library\r\nIESNA91\r\n[OTHER] x|y", 0), 0u) << r.Description;
  EXPECT_FALSE(r.FileDateTime.empty());
  EXPECT_EQ(r.MaxCandela, 5);
  // A copy of the path makes the record afresh.
  const std::string copy = r.Filename;
  Catalyx::gsbReadIESFile(copy, message);
  EXPECT_EQ(ScratchRecords(1).LCSSet, 0);
  EXPECT_EQ(ScratchRecords(1).Description.rfind("IESNA91\r\n", 0), 0u);
}

TEST_F(CatalyxReaders, IesMessagesOfTheLibraryBuild) {
  const std::string head = "IESNA:LM-63-2002\r\n[TEST] T\r\nTILT=NONE\r\n";
  const struct {
    const char* what;
    std::string text;
    std::string message;
  } cases[] = {
      {"type B first horizontal", head + "1 1000 1 3 3 2 1 0 0 0\r\n1 1 10\r\n-90 0 90\r\n10 45 90\r\n1 2 1\r\n1 2 1\r\n1 2 1\r\n",
       "First horizontal angle must be 0 or -90.\r\n"},
      {"exponent form reads", head + "1 1000 1 3 1 1 1 0 0 0\r\n1 1 10\r\n0 45 90\r\n0\r\n1E+2 5 1\r\n", ""},
      {"missing file", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchRecords.ReDim(1);
    std::string message;
    if (c.text.empty()) {
      Catalyx::gsbReadIESFile(dir_.file("none.ies"), message);
      EXPECT_EQ(message,
                "Premature end of file. Check file format, data may not be delimited properly (Last value read - ).\r\n");
    } else {
      Catalyx::gsbReadIESFile(dir_.write("a.ies", c.text), message);
      EXPECT_EQ(message, c.message);
    }
  }
  EXPECT_EQ(ScratchRecords(1).MaxCandela, 0);
}

TEST(CatalyxPpf, DecodingUndoesTheSubstitutionAndLeavesLineEndsAlone) {
  std::string every;
  for (int b = 0; b < 256; ++b) every += static_cast<char>(b);
  std::string scrambled = Catalyx::gfnEncodePPF(every);
  EXPECT_EQ(scrambled.size(), 256u);
  EXPECT_EQ(scrambled[10], '\n');
  EXPECT_EQ(scrambled[13], '\r');
  EXPECT_EQ(std::set<char>(scrambled.begin(), scrambled.end()).size(), 256u);  // a permutation
  int unchanged = 0;
  for (int b = 0; b < 256; ++b) unchanged += scrambled[b] == every[b];
  EXPECT_LT(unchanged, 8);  // text is not left readable
  EXPECT_EQ(Catalyx::gfnDecodePPF(scrambled), every);
  EXPECT_EQ(scrambled, every);  // decoded in place too
}

TEST_F(CatalyxReaders, ScrambledInputReadsAsThePlainFile) {
  const std::string plain = fixture("readers/tilt_include.ies");
  ASSERT_EQ(readLibrary(dir_.write("lum.ies", plain)), "");
  PhotometricRecord expected = ScratchRecords(1);
  fs::create_directories(dir_.file("pack.ppf"));
  for (const std::string name : {"lum.PPF", "pack.ppf/lum.ies"}) {
    SCOPED_TRACE(name);
    const std::string path = dir_.write(name, Catalyx::gfnEncodePPF(plain));
    ASSERT_EQ(readLibrary(path), "");
    expected.Filename = path;
    expected.FileDateTime = ScratchRecords(1).FileDateTime;
    EXPECT_EQ(opentest::DifferingFields(expected, ScratchRecords(1)), std::set<std::string>{});
    EXPECT_FALSE(fs::exists(home_.path() + "/data/temp.tmp")) << "the decoded text stays in memory";
  }
}

// Every corpus file reads through the library build; where the host reads one without a repair
// and without a finding, both agree on angles, candela and maximum (the EULUMDAT files, which the
// corpus has with LF line ends, as CR LF copies too), and a scrambled IES file reads as the plain
// one.
TEST_F(CatalyxReaders, CorpusReadsThroughTheLibraryBuild) {
  int agreed = 0, scrambled = 0;
  auto agree = [&](const std::string& name, const std::string& bytes) {
    const std::string path = dir_.write(name, bytes);
    const bool repairs = bytes.find('\n') != std::string::npos && bytes.find("\r\n") == std::string::npos;
    const std::string hostMessage = readHost(path);
    const PhotometricRecord host = ScratchRecords(1);
    const std::string message = readLibrary(path);
    const PhotometricRecord& library = ScratchRecords(1);
    if (repairs || !hostMessage.empty()) return message;
    // The library build takes no absolute photometry, which the host reads from a negative count.
    if (host.LumensPerLamp == -1 && message == "Number of lamps must be >0.\r\n") return message;
    EXPECT_EQ(message, "");
    EXPECT_EQ(library.HorAngles, host.HorAngles);
    EXPECT_EQ(library.VertAngles, host.VertAngles);
    EXPECT_EQ(library.Candela, host.Candela);
    EXPECT_EQ(library.MaxCandela, host.MaxCandela);
    EXPECT_EQ(library.MaxCandelaHorAngle, host.MaxCandelaHorAngle);
    ++agreed;
    return message;
  };
  for (const char* kind : {"ies", "ldt"}) {
    for (const auto& entry : fs::directory_iterator(fs::path(VELDRA_CORPUS) / kind)) {
      const std::string name = entry.path().filename().string();
      SCOPED_TRACE(name);
      const std::string bytes = readBytes(entry.path().string());
      const std::string message = agree(name, bytes);
      const PhotometricRecord plain = ScratchRecords(1);
      if (std::string(kind) == "ldt") {
        agree("crlf_" + name, replaceAll(replaceAll(bytes, "\r\n", "\n"), "\n", "\r\n"));
        continue;
      }
      const std::string ppf = dir_.write(entry.path().stem().string() + ".ppf", Catalyx::gfnEncodePPF(bytes));
      EXPECT_EQ(readLibrary(ppf), message);
      PhotometricRecord decoded = ScratchRecords(1);
      decoded.Filename = plain.Filename;
      decoded.FileDateTime = plain.FileDateTime;
      EXPECT_EQ(opentest::DifferingFields(plain, decoded), std::set<std::string>{});
      ++scrambled;
    }
  }
  EXPECT_GE(agreed, 50);
  EXPECT_GE(scrambled, 20);
}

}  // namespace
