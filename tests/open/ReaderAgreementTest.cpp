// The opening tool's EULUMDAT and TM14 readers give the record that the host's readers give for
// the same file, field by field; the differences the tool's readers are meant to have are spelt
// out below. Every corpus EULUMDAT file and every EULUMDAT and TM14 fixture, each read from a
// scratch copy; and IES files whose candela values near the range of a single are taken or refused
// alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "OpenFixture.h"
#include "RecordCompare.h"
#include "readers/VeldraMain.h"
#include "runtime/Convert.h"
#include "runtime/Text.h"
#include "tests/readers/ScratchDir.h"
#include "tools/open/modOpen.h"

namespace fs = std::filesystem;

namespace {

bool startsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// The tool writes numeric pseudo-keyword values as the number's shortest text ("1.0" -> "1"),
// a lamp count with a trailing W without it, and leaves out a direct ratio that is no number;
// the host keeps the file's characters.
rt::Array1<std::string> toolKeywordsOf(const rt::Array1<std::string>& host, bool eulumdat) {
  static const char* const numeric[] = {
      "[_EULUMDAT_HDIST] ", "[_EULUMD_VDIST] ", "[_EULUM_AREALENGTH] ", "[_EULUM_AREAWIDTH] ",
      "[_EULUM_C0_LUM] ", "[_EULUM_C90_LUM] ", "[_EULUM_C180_LUM] ", "[_EULUM_C270_LUM] ",
      "[_EULUM_DOWN_FLUX] ", "[_EULUM_EFFICIENCY] ", "[_EULUM_CONV] ", "[_TM14_VA] ",
      "[_TM14_DESIGNANGLE] ", "[_TM14_GSC] ", "[_TM14_LUMBASE] ", "[_TM14_LUMSIDE] ", "[_TM14_LUMEND] "};
  std::vector<std::string> out;
  for (int i = 1; i <= host.Count(); ++i) {
    const std::string& k = host(i);
    const std::size_t close = k.find("] ");
    const std::string name = close == std::string::npos ? k : k.substr(0, close + 2);
    const std::string value = close == std::string::npos ? "" : k.substr(close + 2);
    bool isNumeric = false;
    for (const char* n : numeric) isNumeric = isNumeric || name == n;
    if (eulumdat && startsWith(name, "[_EULUM_LAMP_") && name.size() > 7 &&
        name.compare(name.size() - 7, 7, "_FLUX] ") == 0)
      isNumeric = true;
    if (eulumdat && startsWith(name, "[_EULUM_DR_")) {
      if (!rt::IsNumeric(value)) continue;
      isNumeric = true;
    }
    out.push_back(isNumeric ? name + modOpen::gfnNumberText(rt::CSng(rt::CDbl(rt::Trim(value)))) : k);
  }
  rt::Array1<std::string> a(static_cast<int>(out.size()));
  for (std::size_t i = 0; i < out.size(); ++i) a(static_cast<int>(i) + 1) = out[i];
  return a;
}

// The fields the host's readers fill that the tool's readers leave as the tool's cleared record
// has them; none of them travels in the exchange. The per-file open sets FileDateTime itself.
void clearedAsTheToolLeavesThem(PhotometricRecord& r) {
  r.Description.clear();
  r.FileDateTime.clear();
  r.MaxCandela = 0;
  r.MaxCandelaVertAngle = 0;
  r.MaxCandelaHorAngle = 0;
  r.TiltAngles.ReDim(1);
  r.TiltFactors.ReDim(1);
}

std::string joined(const std::set<std::string>& names) {
  std::string s;
  for (const auto& n : names) s += n + " ";
  return s;
}

class ReaderAgreement : public ::testing::Test {
 protected:
  void SetUp() override {
    modOpen::gLampingHandler = [](const std::string&, const std::string&, const std::vector<std::string>&) {
      return 0;  // the first lamp set, which the host's reader always takes
    };
    modOpen::gAutoRepairHandler = [this](const std::string&, const std::string& s, const std::string&, int,
                                         const std::string&) {
      ++nadirPrompts_;
      return s;
    };
  }
  void TearDown() override {
    modOpen::gLampingHandler = nullptr;
    modOpen::gAutoRepairHandler = nullptr;
  }

  // Reads one file both ways in a scratch folder and compares the records.
  void Compare(const fs::path& source, bool eulumdat) {
    SCOPED_TRACE(source.string());
    ScratchDir dir;
    const std::string copy = dir.file(source.filename().string());
    fs::copy_file(source, copy);

    std::string hostPath = copy, message;
    if (eulumdat)
      VeldraMain::gsbReadEulumdatFile(hostPath, message, 0);
    else
      VeldraMain::gsbReadTM(hostPath, message, 0);
    const PhotometricRecord host = VeldraMain::ScratchRecords(1);
    // The tool reads the same copy after the same line-end check as the per-file open makes.
    for (const auto& e : fs::directory_iterator(dir.path()))
      if (e.path() != copy) fs::remove(e.path());
    std::string toolPath = copy, lineEndMessage;
    ASSERT_NE(VeldraMain::gfnCheckLineEnds(toolPath, lineEndMessage, 0), 0) << lineEndMessage;
    nadirPrompts_ = 0;
    const modOpen::ReaderOutcome tool =
        eulumdat ? modOpen::gfnReadEulumdatPath(toolPath) : modOpen::gfnReadTM14Path(toolPath);
    std::string findings;
    for (const auto& f : tool.findings) findings += f + "\n";

    const bool hostNadirOnly = message == "Nadir candela values are not equal.\r\n";
    if (!message.empty() && !hostNadirOnly) {
      // Refused by the host: refused by the tool as well.
      EXPECT_EQ(tool.result, modOpen::NotFixable) << "host: " << message;
      ++refused_;
      return;
    }
    ASSERT_EQ(tool.result, modOpen::Clean) << findings;
    if (hostNadirOnly) {
      // The host refuses unequal nadir values; the tool asks (EULUMDAT) or evens them (TM14).
      if (eulumdat) {
        EXPECT_EQ(nadirPrompts_, 1);
      }
      ++nadirFiles_;
      if (!eulumdat) return;  // the host's record stops before its completion
    } else {
      EXPECT_EQ(nadirPrompts_, 0);
    }

    PhotometricRecord expected = host;
    expected.Keywords = toolKeywordsOf(host.Keywords, eulumdat);
    clearedAsTheToolLeavesThem(expected);
    if (eulumdat) {
      // The tool's reader fills no keyword slot.
      expected.Manufac.clear(), expected.Test.clear(), expected.Luminaire.clear();
      expected.LumCat.clear(), expected.IssueDate.clear(), expected.Lamp.clear();
      if (hostNadirOnly)  // every nadir value is the accepted average
        for (int h = 1; h <= expected.NumHorAngles; ++h) expected.Candela(h, 1) = tool.record.Candela(1, 1);
    } else {
      // The tool keeps TM14 line 6 in the lamp catalogue slot.
      for (int i = 1; i <= host.Keywords.Count(); ++i)
        if (startsWith(host.Keywords(i), "[MORE] ")) expected.LampCat = host.Keywords(i).substr(7);
    }
    const std::set<std::string> differing = opentest::DifferingFields(expected, tool.record);
    EXPECT_TRUE(differing.empty()) << "fields that differ: " << joined(differing);
    if (differing.count("Keywords"))
      for (int i = 1; i <= std::max(expected.Keywords.Count(), tool.record.Keywords.Count()); ++i) {
        const std::string a = i <= expected.Keywords.Count() ? expected.Keywords(i) : "(none)";
        const std::string b = i <= tool.record.Keywords.Count() ? tool.record.Keywords(i) : "(none)";
        if (a != b) ADD_FAILURE() << "keyword " << i << ": host " << a << " / tool " << b;
      }
    ++compared_;
  }

  int nadirPrompts_ = 0;
  int compared_ = 0;
  int refused_ = 0;
  int nadirFiles_ = 0;
};

std::vector<fs::path> filesIn(const fs::path& folder, const std::vector<std::string>& extensions) {
  std::vector<fs::path> out;
  if (!fs::exists(folder)) return out;
  for (const auto& e : fs::recursive_directory_iterator(folder)) {
    if (!e.is_regular_file()) continue;
    const std::string ext = rt::UCase(e.path().extension().string());
    for (const auto& x : extensions)
      if (ext == x) out.push_back(e.path());
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(ReaderAgreement, EulumdatFixtures) {
  const fs::path fixtures(VELDRA_FIXTURES);
  std::vector<fs::path> files = filesIn(fixtures / "eulumdat", {".LDT", ".EXL"});
  files.push_back(fixtures / "open" / "two_lamp_sets.ldt");
  for (const auto& f : files) Compare(f, true);
  EXPECT_EQ(compared_, static_cast<int>(files.size()));
}

TEST_F(ReaderAgreement, Tm14Fixtures) {
  const std::vector<fs::path> files = filesIn(fs::path(VELDRA_FIXTURES) / "tm14", {".CIB", ".TML", ".C1S", ".CC"});
  ASSERT_FALSE(files.empty());
  for (const auto& f : files) Compare(f, false);
  EXPECT_EQ(compared_, static_cast<int>(files.size()));
}

TEST_F(ReaderAgreement, EveryCorpusEulumdatFile) {
  const fs::path corpus = fs::path(VELDRA_CORPUS) / "ldt";
  const std::vector<fs::path> files = filesIn(corpus, {".LDT", ".EXL"});
  if (files.empty()) GTEST_SKIP() << "no corpus at " << corpus;
  for (const auto& f : files) Compare(f, true);
  EXPECT_EQ(compared_ + refused_, static_cast<int>(files.size()));
  EXPECT_GT(compared_, 0);
  std::cout << compared_ << " compared, " << refused_ << " refused by both, " << nadirFiles_
            << " with unequal nadir values\n";
}

}  // namespace

// A candela value of many digits: the host's IES reader and the opening tool take the same values
// and refuse the same, and the tool names a refused one as too large, never as no number. A
// single holds up to 3.40282e38.
TEST(ReaderAgreementOnNumbers, AValueTooLargeForASingleIsRefusedByBothAndNamedSo) {
  struct Case {
    const char* what;
    std::string value;
    bool fits;
  };
  const Case cases[] = {
      {"31 digits, 1e30", "1" + std::string(30, '0'), true},
      {"3.4e38 written out", "34" + std::string(37, '0'), true},
      {"3.5e38 written out", "35" + std::string(37, '0'), false},
      {"40 digits, 1e39", "1" + std::string(39, '0'), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = opentest::CleanLines();
    lines[8] = "100 " + c.value + " 0";  // line 9: the plane H=0, its value at V=45
    const std::string text = opentest::Join(lines);
    ScratchDir dir;
    std::string hostPath = dir.write("big.ies", text), message;
    VeldraMain::gsbReadIESFile(hostPath, message, 0);
    EXPECT_EQ(message.empty(), c.fits) << message;
    const opentest::ReadOutcome tool = opentest::ReadText(text);
    if (c.fits) {
      EXPECT_TRUE(tool.findings.empty()) << tool.findings[0];
      EXPECT_EQ(tool.result, modOpen::Clean);
      EXPECT_FLOAT_EQ(float(tool.record.Candela(1, 2)), std::stof(c.value));
    } else {
      EXPECT_EQ(tool.findings, std::vector<std::string>{"Line:  9 ERROR: 32 Value too large (" + c.value +
                                                        ") found for candela value V=45 H=0: beyond the range of a "
                                                        "single precision number"});
      EXPECT_EQ(tool.result, modOpen::NotFixable);
    }
  }
}
