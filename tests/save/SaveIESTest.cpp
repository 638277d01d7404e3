// The IES writer: byte-exact files for each edition, the format-line rule, the wrap at 132 and
// 256, tilt, absolute photometry and the number forms; the read of a written file; the error
// messages with the retry question; the keyword helpers.
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

#include <QLineEdit>

#include "SaveFixture.h"
#include "TestApp.h"
#include "open/OpenFixture.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "tools/save/SaveIES.h"
#include "tools/save/frmIESLabels.h"

namespace {

const std::string kFixtures = std::string(VELDRA_FIXTURES) + "/save/";

rt::Array1<std::string> keywords(const std::vector<std::string>& v) {
  rt::Array1<std::string> a(static_cast<int>(v.size()));
  for (std::size_t i = 0; i < v.size(); ++i) a(static_cast<int>(i) + 1) = v[i];
  return a;
}

// 37 vertical angles (0 to 90 by 2.5) and two horizontal ones, candela easy to tell apart.
PhotometricRecord gridRecord(const std::vector<std::string>& kw) {
  PhotometricRecord r;
  r.Keywords = keywords(kw);
  r.NumVertAngles = 37;
  r.NumHorAngles = 2;
  r.VertAngles.ReDim(37);
  for (int v = 1; v <= 37; ++v) r.VertAngles(v) = 2.5f * static_cast<float>(v - 1);
  r.HorAngles.ReDim(2);
  r.HorAngles(1) = 0;
  r.HorAngles(2) = 90;
  r.Candela.ReDim(2, 37);
  for (int h = 1; h <= 2; ++h)
    for (int v = 1; v <= 37; ++v) r.Candela(h, v) = 1000.0 + 12.5 * (v - 1) * h + 0.123456;  // one nadir value
  r.PhotometricType = 1;
  return r;
}

PhotometricRecord record1995() {
  PhotometricRecord r = gridRecord({"IESNA:LM-63-1995", "[TEST] T-1", "[MORE] " + std::string(293, 'x')});
  r.TiltInclude = -1;
  r.LampGeometry = 1;
  r.TiltCount = 3;
  r.TiltAngles.ReDim(3);
  r.TiltFactors.ReDim(3);
  const float angles[] = {0, 45, 90}, factors[] = {1, 0.95f, 0.5f};
  for (int i = 1; i <= 3; ++i) {
    r.TiltAngles(i) = angles[i - 1];
    r.TiltFactors(i) = factors[i - 1];
  }
  r.NumLamps = 1;
  r.LumensPerLamp = -1;  // absolute photometry
  r.Multiplier = 1;
  r.UnitsType = 2;
  r.Width = 9999999;      // seven digits, still plain
  r.Length = 0.0001f;     // smallest plain form
  r.Height = 0.00001f;    // below 0.0001, written out plainly
  r.BallastFactor = 1;
  r.InputWatts = 12345678;  // seven significant digits, written out in full
  return r;
}

PhotometricRecord record2002() {
  PhotometricRecord r = gridRecord({"IESNA:LM-63-2002", "[TEST] T-2", "[MANUFAC] Maker"});
  r.NumLamps = 2;
  r.LumensPerLamp = 1000;
  r.Multiplier = 0.001f;
  r.UnitsType = 1;
  r.Width = 0.5f;
  r.Length = -0.25f;
  r.Height = 0;
  r.BallastFactor = 0.95f;
  r.InputWatts = 40;
  return r;
}

PhotometricRecord smallRecord(const std::vector<std::string>& kw, double c1, double c2, double c3) {
  PhotometricRecord r;
  r.Keywords = keywords(kw);
  r.NumLamps = 1;
  r.LumensPerLamp = 500;
  r.Multiplier = 1;
  r.NumVertAngles = 3;
  r.NumHorAngles = 1;
  r.PhotometricType = 2;
  r.UnitsType = 1;
  r.BallastFactor = 1;
  r.VertAngles.ReDim(3);
  r.VertAngles(1) = 0;
  r.VertAngles(2) = 45;
  r.VertAngles(3) = 90;
  r.HorAngles.ReDim(1);
  r.Candela.ReDim(1, 3);
  r.Candela(1, 1) = c1;
  r.Candela(1, 2) = c2;
  r.Candela(1, 3) = c3;
  return r;
}

PhotometricRecord record1991() {
  PhotometricRecord r = smallRecord({"IESNA91", "[TEST] T-3"}, 1, 2.5, 100.123456);
  r.TiltInclude = -1;
  r.LampGeometry = 2;
  r.TiltCount = 0;
  return r;
}

struct FixtureCase {
  const char* file;
  PhotometricRecord (*make)();
};

class SaveIESFixtures : public SaveTest {};

TEST_F(SaveIESFixtures, WritesEachEditionByteForByteAndReadsBackTheSameRecord) {
  const FixtureCase cases[] = {
      {"lm63-1995-tilt-absolute.ies", record1995},
      {"lm63-2002.ies", record2002},
      {"iesna91-tilt-empty.ies", record1991},
  };
  for (const FixtureCase& c : cases) {
    SCOPED_TRACE(c.file);
    PhotometricRecord r = c.make();
    r.Filename = dir_ + "/" + c.file;
    setCurrent(r);
    ASSERT_TRUE(SaveIES::gfnWriteIESFile());
    EXPECT_TRUE(shown_.empty());
    EXPECT_EQ(readFile(r.Filename), readFile(kFixtures + c.file));

    // What the host's reader makes of the file is the record that was written.
    std::string path = r.Filename, message;
    VeldraMain::gsbReadIESFile(path, message, 1);
    ASSERT_EQ(message, "");
    const PhotometricRecord& back = VeldraMain::ScratchRecords(1);
    EXPECT_EQ(back.Keywords, r.Keywords);
    EXPECT_EQ(back.TiltInclude, r.TiltInclude);
    if (r.TiltInclude != 0) {
      EXPECT_EQ(back.LampGeometry, r.LampGeometry);
      EXPECT_EQ(back.TiltCount, r.TiltCount);
      for (int i = 1; i <= r.TiltCount; ++i) {
        EXPECT_EQ(back.TiltAngles(i), r.TiltAngles(i));
        EXPECT_EQ(back.TiltFactors(i), r.TiltFactors(i));
      }
    }
    EXPECT_EQ(back.NumLamps, r.NumLamps);
    EXPECT_EQ(back.LumensPerLamp, r.LumensPerLamp);
    EXPECT_EQ(back.Multiplier, r.Multiplier);
    EXPECT_EQ(back.PhotometricType, r.PhotometricType);
    EXPECT_EQ(back.UnitsType, r.UnitsType);
    EXPECT_EQ(back.Width, r.Width);
    EXPECT_EQ(back.Length, r.Length);
    EXPECT_EQ(back.Height, r.Height);
    EXPECT_EQ(back.BallastFactor, r.BallastFactor);
    EXPECT_EQ(back.InputWatts, rt::CSng(rt::CStrLeadingZero(r.InputWatts)));  // to seven digits
    ASSERT_EQ(back.NumVertAngles, r.NumVertAngles);
    ASSERT_EQ(back.NumHorAngles, r.NumHorAngles);
    for (int v = 1; v <= r.NumVertAngles; ++v) EXPECT_EQ(back.VertAngles(v), r.VertAngles(v));
    for (int h = 1; h <= r.NumHorAngles; ++h) {
      EXPECT_EQ(back.HorAngles(h), r.HorAngles(h));
      // Candela are written to four decimals.
      for (int v = 1; v <= r.NumVertAngles; ++v) EXPECT_NEAR(back.Candela(h, v), r.Candela(h, v), 0.00005);
    }
  }
}

// A record that gets the LM-63-2002 format line from the writer gets the keyword lines that edition
// requires: the dialog asks for those it lacks, and adds what the user types.
class SaveIESRequiredLabels : public SaveIESFixtures {
 protected:
  void SetUp() override {
    SaveIESFixtures::SetUp();
    testApp();
    frmIESLabels::ShowHook = [this](frmIESLabels& d) {
      offered.clear();
      for (QLineEdit* box : {d.txtTest, d.txtTestLab, d.txtManufac, d.txtIssueDate})
        if (box->isVisibleTo(&d)) offered.push_back(box->accessibleName().toStdString());
      if (!answer) return d.cmdCancel_Click();
      answer(d);
      d.cmdOK_Click();
    };
  }
  void TearDown() override {
    frmIESLabels::ShowHook = nullptr;
    SaveIESFixtures::TearDown();
  }
  std::vector<std::string> offered;
  std::function<void(frmIESLabels&)> answer;
};

TEST_F(SaveIESRequiredLabels, RecordWithoutFormatLineKeepsItsFirstKeywordLine) {
  PhotometricRecord r = smallRecord({"[TEST] Old file", "[LUMINAIRE] Lum"}, 12, 0.123456, 123.5);
  r.Filename = dir_ + "/no-format-line.ies";
  setCurrent(r);
  answer = [](frmIESLabels& d) {
    d.txtTestLab->setText("Lab of the test");
    d.txtManufac->setText("Maker");
    d.txtIssueDate->setText("2024-05-01");
  };
  ASSERT_TRUE(SaveIES::gfnWriteIESFile());
  EXPECT_EQ(offered, (std::vector<std::string>{"[TESTLAB] Photometric laboratory", "[MANUFAC] Manufacturer",
                                               "[ISSUEDATE] Issue date"}));
  EXPECT_EQ(readFile(r.Filename), readFile(kFixtures + "no-format-line.ies"));
  EXPECT_EQ(Stashor::CurrentRecord().Keywords,
            keywords({"IESNA:LM-63-2002", "[TEST] Old file", "[LUMINAIRE] Lum", "[TESTLAB] Lab of the test",
                      "[MANUFAC] Maker", "[ISSUEDATE] 2024-05-01"}));
}

TEST_F(SaveIESRequiredLabels, AnotherFormatLineIsReplacedAndCancelWritesNothing) {
  PhotometricRecord r = smallRecord({"CIBSE/1", "[LAMP] L"}, 1, 2, 3);
  r.Filename = dir_ + "/from-tm14.ies";
  setCurrent(r);
  EXPECT_FALSE(SaveIES::gfnWriteIESFile());
  EXPECT_EQ(offered.size(), 4u);
  EXPECT_FALSE(std::filesystem::exists(r.Filename));
  EXPECT_EQ(Stashor::CurrentRecord().Keywords, keywords({"CIBSE/1", "[LAMP] L"}));
  // Boxes left empty give the keywords alone.
  answer = [](frmIESLabels&) {};
  ASSERT_TRUE(SaveIES::gfnWriteIESFile());
  const std::string head =
      "IESNA:LM-63-2002\r\n[LAMP] L\r\n[TEST]\r\n[TESTLAB]\r\n[MANUFAC]\r\n[ISSUEDATE]\r\nTILT=NONE\r\n";
  EXPECT_EQ(readFile(r.Filename).substr(0, head.size()), head);
  EXPECT_EQ(Stashor::CurrentRecord().Keywords,
            keywords({"IESNA:LM-63-2002", "[LAMP] L", "[TEST]", "[TESTLAB]", "[MANUFAC]", "[ISSUEDATE]"}));
}

// The case that made it needed: an IES file written from an EULUMDAT file (which has [TEST],
// [MANUFAC] and [ISSUEDATE] but no test laboratory) opens in the opening tool without its warning
// that an LM-63-2002 file lacks a required keyword.
TEST_F(SaveIESRequiredLabels, AnIesFileFromAnEulumdatFileOpensWithoutTheMissingKeywordWarning) {
  const std::string source = dir_ + "/lum.ldt";
  std::filesystem::copy_file(std::string(VELDRA_FIXTURES) + "/eulumdat/isym0.ldt", source);
  std::string path = source, message;
  VeldraMain::ScratchRecords.ReDim(1);
  VeldraMain::gsbReadEulumdatFile(path, message, 1);
  ASSERT_EQ(message, "");
  PhotometricRecord r = VeldraMain::ScratchRecords(1);
  r.Filename = dir_ + "/lum.ies";
  setCurrent(r);
  answer = [](frmIESLabels& d) { d.txtTestLab->setText("Photometry Lab 7"); };
  ASSERT_TRUE(SaveIES::gfnWriteIESFile());
  EXPECT_EQ(offered, std::vector<std::string>{"[TESTLAB] Photometric laboratory"});
  const std::string text = readFile(r.Filename);
  const opentest::ReadOutcome opened = opentest::ReadText(text, 0, r.Filename);
  EXPECT_EQ(opentest::AllFindings(opened).find("34 IES:LM-63-2002 files must have"), std::string::npos)
      << opentest::AllFindings(opened);
  EXPECT_NE(text.find("\r\n[TESTLAB] Photometry Lab 7\r\n"), std::string::npos);
}

// An IES edition the record already names is its own: nothing is asked, even where a 2002 file
// lacks a keyword that edition requires (the save does not make it so).
TEST_F(SaveIESRequiredLabels, EditionTheRecordNamesIsNotAskedFor) {
  for (const char* line1 : {"IESNA:LM-63-2002", "IESNA:LM-63-1995", "IESNA91"}) {
    SCOPED_TRACE(line1);
    PhotometricRecord r = smallRecord({line1, "[TEST] T"}, 1, 2, 3);
    r.Filename = dir_ + "/kept.ies";
    setCurrent(r);
    offered = {"not asked"};
    ASSERT_TRUE(SaveIES::gfnWriteIESFile());
    EXPECT_EQ(offered, std::vector<std::string>{"not asked"});
  }
}

TEST(IESNumberForms, SingleAndCandelaTexts) {
  const std::pair<float, const char*> singles[] = {
      {0, "0"}, {0.5f, "0.5"}, {-1, "-1"}, {1000, "1000"}, {22.5f, "22.5"}, {-0.5f, "-0.5"},
      {9999999, "9999999"}, {0.0001f, "0.0001"}, {0.00001f, "0.00001"}, {-0.000012345f, "-0.000012345"},
      {0.95f, "0.95"},
      // From 10,000,000 on, the seven significant digits and zeros, never an exponent form,
      // which the suite's readers refuse.
      {1e7f, "10000000"}, {12345678, "12345680"}, {-12345678, "-12345680"}, {2.5e9f, "2500000000"},
      {3.4028235e38f, "340282300000000000000000000000000000000"}};
  for (const auto& [value, text] : singles) EXPECT_EQ(rt::CStrLeadingZero(value), text) << text;
  const std::pair<double, const char*> doubles[] = {
      {0.9144, "0.9144"}, {0.25, "0.25"}, {123456789012345.0, "123456789012345"},
      {1234567890123456.0, "1234567890123460"}, {0.000012, "0.000012"}};
  for (const auto& [value, text] : doubles) EXPECT_EQ(rt::CStrLeadingZero(value), text) << text;
  const std::pair<double, const char*> candela[] = {
      {12, "12.00"}, {0.123456, "0.1235"}, {123.5, "123.50"}, {0, "0.00"}, {0.00005, "0.0001"}};
  for (const auto& [value, text] : candela) EXPECT_EQ(rt::Format(value, "#0.00##"), text) << text;
}

// ---- Errors -------------------------------------------------------------------------------------

class SaveIESErrors : public SaveTest {};

TEST_F(SaveIESErrors, ReadOnlyTargetAsksToRetryAndCancelLeavesItUntouched) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  PhotometricRecord r = record1991();
  r.Filename = dir_ + "/ro.ies";
  writeFile(r.Filename, "old contents");
  ::chmod(r.Filename.c_str(), 0444);
  setCurrent(r);
  answers_ = {rt::vbCancel};
  EXPECT_FALSE(SaveIES::gfnWriteIESFile());
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt, "File is Read-Only. Cannot save.\r\nOK to Retry, Cancel to quit.");
  EXPECT_EQ(shown_[0].style, rt::vbOKCancel);
  EXPECT_EQ(shown_[0].title, "Error saving " + r.Filename);
  EXPECT_EQ(readFile(r.Filename), "old contents");
}

TEST_F(SaveIESErrors, RetryWritesOnceMoreAndRaisesASecondFailure) {
  PhotometricRecord r = record1991();
  r.Filename = dir_ + "/no such folder/x.ies";
  setCurrent(r);
  answers_ = {rt::vbOK, rt::vbOK};
  EXPECT_THROW(SaveIES::gfnWriteIESFile(), rt::RuntimeError);
  ASSERT_EQ(shown_.size(), 1u);  // asked once, never again after the second failure
  EXPECT_EQ(shown_[0].prompt, "Path not found. Please be sure to select a valid mounted device\r\nOK to Retry, Cancel to quit.");
  EXPECT_FALSE(std::filesystem::exists(r.Filename));
  EXPECT_EQ(Stashor::CurrentRecord().Keywords(1), "IESNA91");  // the record is as it was
}

TEST_F(SaveIESErrors, RecordWhoseCountsPassItsArraysWritesNothing) {
  PhotometricRecord r = record1991();
  r.NumVertAngles = 5;  // the arrays hold 3
  r.Filename = dir_ + "/bad.ies";
  writeFile(r.Filename, "good file");
  setCurrent(r);
  EXPECT_FALSE(SaveIES::gfnWriteIESFile());
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt.rfind("Windows Error 9 Subscript out of range", 0), 0u) << shown_[0].prompt;
  EXPECT_EQ(readFile(r.Filename), "good file");
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 1u);  // no temporary left
}

TEST(SaveIESMessages, TableAndFallback) {
  EXPECT_EQ(SaveIES::gfnWriteErrorMessage(53, "File not found", "Stashor"), "File not found. Funny, I've got it!");
  EXPECT_EQ(SaveIES::gfnWriteErrorMessage(53, "File not found", "Stashor", SaveIES::MessageTable::TM14AndEULUMDAT),
            "File not found. funny, I've got it!");
  EXPECT_EQ(SaveIES::gfnWriteErrorMessage(75, "", "Stashor", SaveIES::MessageTable::TM14AndEULUMDAT),
            "File is Read-Only. Cannot save.");
  EXPECT_EQ(SaveIES::gfnWriteErrorMessage(61, "Disk full", "Stashor"),
            "Disk is full. Free up space on this disk or choose another.");
  EXPECT_EQ(SaveIES::gfnWriteErrorMessage(9, "Subscript out of range", "Stashor"),
            "Windows Error 9 Subscript out of range Stashor");
}

// ---- Keyword helpers ----------------------------------------------------------------------------

class SaveIESKeywords : public SaveTest {};

TEST_F(SaveIESKeywords, FindAndAdd) {
  PhotometricRecord r;
  setCurrent(r);
  EXPECT_EQ(SaveIES::gfnFindKeyword("[TEST]"), 0);
  SaveIES::gsbAddKeywordLine("CIBSE/1");  // no lines: line 1 made and filled
  SaveIES::gsbAddKeywordLine("[TEST] a");
  SaveIES::gsbAddKeywordLine("[TEST] b");
  EXPECT_EQ(Stashor::CurrentRecord().Keywords, keywords({"CIBSE/1", "[TEST] a", "[TEST] b"}));
  EXPECT_EQ(SaveIES::gfnFindKeyword("[TEST]"), 2);
  EXPECT_EQ(SaveIES::gfnFindKeywordFrom("[TEST]", 3), 3);
  EXPECT_EQ(SaveIES::gfnFindKeywordFrom("[TEST]", 4), 0);
  EXPECT_EQ(SaveIES::gfnFindKeyword("[test]"), 0);  // letter case counts

  Stashor::CurrentRecord().Keywords = keywords({""});
  SaveIES::gsbAddKeywordLine("[LAMP] x");  // an empty line 1 is filled
  EXPECT_EQ(Stashor::CurrentRecord().Keywords, keywords({"[LAMP] x"}));
}

}  // namespace
