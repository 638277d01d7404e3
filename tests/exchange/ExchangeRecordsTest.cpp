// Records as texts in the exchange section: exact key texts, round trips, limits and read codes.
#include <sys/stat.h>

#include <atomic>
#include <locale>
#include <thread>

#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "tests/exchange/ExchangeFixture.h"

using ToolFrame::gfnReadRecords;
using ToolFrame::gfnWriteRecords;
using VeldraMain::ScratchRecords;

namespace {

// Every exchanged field set: TILT=INCLUDE, absolute photometry, one horizontal angle.
PhotometricRecord fullRecord() {
  PhotometricRecord r;
  r.Filename = "/data/photometry/Street Lamp,A.ies";
  r.Keywords.ReDim(2);
  r.Keywords(1) = "[TEST] 12345";
  r.Keywords(2) = "[MANUFAC] Acme";
  r.TiltInclude = -1;
  r.LampGeometry = 1;
  r.TiltCount = 2;
  r.TiltAngles.ReDim(2);
  r.TiltFactors.ReDim(2);
  r.TiltAngles(1) = 0;
  r.TiltAngles(2) = 90;
  r.TiltFactors(1) = 1;
  r.TiltFactors(2) = 0.95f;
  r.NumLamps = 1;
  r.LumensPerLamp = -1;
  r.Multiplier = 1;
  r.PhotometricType = 1;
  r.UnitsType = 2;
  r.Width = 0.5f;
  r.Length = 1.25f;
  r.Height = 0;
  r.BallastFactor = 1;
  r.InputWatts = 100.5f;
  r.NumHorAngles = 1;
  r.HorAngles.ReDim(1);
  r.HorAngles(1) = 0;
  r.NumVertAngles = 3;
  r.VertAngles.ReDim(3);
  r.VertAngles(1) = 0;
  r.VertAngles(2) = 45;
  r.VertAngles(3) = 90;
  r.Candela.ReDim(1, 3);
  r.Candela(1, 1) = 1000;
  r.Candela(1, 2) = 523.123456789012;
  r.Candela(1, 3) = 0.125;
  r.OptionalData = "line one\r\nline two";
  r.PictureFilename = "/data/pictures/lamp.jpg";
  r.Saved = -1;  // not carried: reads back as 0
  r.Description = "not carried";
  return r;
}

// What a receiver holds after the trip: the exchanged fields only.
PhotometricRecord exchangedPart(const PhotometricRecord& r) {
  PhotometricRecord out;
  out.Filename = r.Filename;
  out.Keywords = r.Keywords;
  out.TiltInclude = r.TiltInclude;
  if (r.TiltInclude == -1) {
    out.LampGeometry = r.LampGeometry;
    out.TiltCount = r.TiltCount;
    out.TiltAngles = r.TiltAngles;
    out.TiltFactors = r.TiltFactors;
  }
  out.NumLamps = r.NumLamps;
  out.LumensPerLamp = r.LumensPerLamp;
  out.Multiplier = r.Multiplier;
  out.PhotometricType = r.PhotometricType;
  out.UnitsType = r.UnitsType;
  out.Width = r.Width;
  out.Length = r.Length;
  out.Height = r.Height;
  out.BallastFactor = r.BallastFactor;
  out.InputWatts = r.InputWatts;
  out.NumVertAngles = r.NumVertAngles;
  out.VertAngles = r.VertAngles;
  out.NumHorAngles = r.NumHorAngles;
  out.HorAngles = r.HorAngles;
  out.Candela = r.Candela;
  out.OptionalData = r.OptionalData;
  out.PictureFilename = r.PictureFilename;
  return out;
}

class ExchangeRecords : public ExchangeTest {};

TEST_F(ExchangeRecords, WritesTheExactKeyTextsAndReadsEveryFieldBack) {
  ScratchRecords.ReDim(1);
  ScratchRecords(1) = fullRecord();
  ASSERT_EQ(gfnWriteRecords(1, 1, 1), 1);

  EXPECT_EQ(key("Filename1"), "/data/photometry/Street Lamp,A.ies");
  EXPECT_EQ(key("Keywords1"), " 2");
  EXPECT_EQ(key("KeywordData1"), "[TEST] 12345\r\n[MANUFAC] Acme\r\n");
  EXPECT_EQ(key("TiltIncl1"), " 1");
  EXPECT_EQ(key("TiltData1"), "1,2,0,90,1,.95");
  EXPECT_EQ(key("OtherData1"), "1,-1,1,1,2,.5,1.25,0,1,100.5");
  EXPECT_EQ(key("HorAngles1"), "1,0");
  EXPECT_EQ(key("VertAngles1"), "3,0,45,90");
  EXPECT_EQ(key("Candela1"), "1000,523.123456789012,.125");
  EXPECT_EQ(key("OptionalData1"), "line one\r\nline two");
  EXPECT_EQ(key("PictureFilename1"), "/data/pictures/lamp.jpg");
  EXPECT_EQ(key("Filename2"), "");

  std::string message;
  ASSERT_EQ(gfnReadRecords(message), 0) << message;
  ASSERT_EQ(ScratchRecords.UBound(), 1);
  EXPECT_EQ(ScratchRecords(1), exchangedPart(fullRecord()));
  EXPECT_EQ(ScratchRecords(1).Saved, 0);
  EXPECT_EQ(ScratchRecords(1).Description, "");
}

TEST_F(ExchangeRecords, NumbersInExponentFormAndFullPrecisionSurvive) {
  PhotometricRecord r = makeRecord("/x/big.ies", 2, 2);
  r.LumensPerLamp = 12345678.0f;
  r.Multiplier = 0.000012f;
  r.Candela(1, 1) = 1.0e20;
  r.Candela(2, 2) = 0.1 + 0.2;  // 15 significant digits: .3
  ScratchRecords.ReDim(1);
  ScratchRecords(1) = r;
  ASSERT_EQ(gfnWriteRecords(1, 1, 1), 1);
  EXPECT_EQ(key("OtherData1"), "1,1.234568E+07,1.2E-05,1,2,0,0,0,1,50");
  EXPECT_EQ(key("Candela1"), "1E+20,102.25,201.25,.3");
  std::string message;
  ASSERT_EQ(gfnReadRecords(message), 0) << message;
  EXPECT_FLOAT_EQ(ScratchRecords(1).LumensPerLamp, 12345680.0f);
  EXPECT_FLOAT_EQ(ScratchRecords(1).Multiplier, 0.000012f);
  EXPECT_DOUBLE_EQ(ScratchRecords(1).Candela(1, 1), 1.0e20);
  EXPECT_DOUBLE_EQ(ScratchRecords(1).Candela(2, 2), 0.3);
}

TEST_F(ExchangeRecords, EmptyListsWriteTheirShortForms) {
  PhotometricRecord r = makeRecord("/x/none.ies", 0, 0);
  r.Keywords.ReDim(2);
  r.Keywords(1) = "";            // an empty line does not survive
  r.Keywords(2) = "[LAMP] LED";
  ScratchRecords.ReDim(2);
  ScratchRecords(1) = r;
  ScratchRecords(2) = makeRecord("/x/plain.ies", 1, 1);
  ASSERT_EQ(gfnWriteRecords(1, 2, 1), 2);

  EXPECT_EQ(key("TiltIncl1"), " 0");
  EXPECT_EQ(key("TiltData1"), "");
  EXPECT_EQ(key("VertAngles1"), "0,");
  EXPECT_EQ(key("HorAngles1"), "0,");
  EXPECT_EQ(key("Candela1"), "");
  EXPECT_EQ(key("Keywords2"), " 0");
  EXPECT_EQ(key("KeywordData2"), "");

  std::string message;
  ASSERT_EQ(gfnReadRecords(message), 0) << message;
  const PhotometricRecord& a = ScratchRecords(1);
  EXPECT_EQ(a.NumVertAngles, 0);
  EXPECT_EQ(a.NumHorAngles, 0);
  ASSERT_EQ(a.Keywords.UBound(), 1);
  EXPECT_EQ(a.Keywords(1), "[LAMP] LED");
  EXPECT_EQ(a.TiltInclude, 0);
  EXPECT_FALSE(a.TiltAngles.IsAllocated());
  EXPECT_EQ(ScratchRecords(2).Keywords.UBound(), 0);
  EXPECT_EQ(ScratchRecords(2).Candela(1, 1), 101.25);
}

// A header of more lines than a 16-bit count holds, which the readers read, travels whole.
TEST_F(ExchangeRecords, AHeaderOfTensOfThousandsOfLinesRoundTrips) {
  PhotometricRecord r = makeRecord("/x/report.ies", 2, 2);
  r.Keywords.ReDim(40000);
  for (int i = 1; i <= 40000; ++i) r.Keywords(i) = "[_REPORT] line " + std::to_string(i);
  ScratchRecords.ReDim(1);
  ScratchRecords(1) = r;
  ASSERT_EQ(gfnWriteRecords(1, 1, 1), 1);
  EXPECT_EQ(key("Keywords1"), " 40000");
  std::string message;
  ASSERT_EQ(gfnReadRecords(message), 0) << message;
  ASSERT_EQ(ScratchRecords.UBound(), 1);
  EXPECT_EQ(ScratchRecords(1), exchangedPart(r));
}

TEST_F(ExchangeRecords, TwentyFiveSlotsRoundTripAndTheLimitStopsTheRest) {
  ScratchRecords.ReDim(30);
  for (int i = 1; i <= 30; ++i) ScratchRecords(i) = makeRecord("/x/f" + std::to_string(i) + ".ies", 2, 3);
  EXPECT_EQ(gfnWriteRecords(1, 30, 1), 25);
  ASSERT_EQ(shown_.size(), 1u);
  EXPECT_EQ(shown_[0].prompt,
            "You have reached the maximum number of files allowed to load at one time ( 25).");
  EXPECT_EQ(shown_[0].style, 4176);
  EXPECT_EQ(shown_[0].title, "Load Data");
  EXPECT_EQ(key("Filename26"), "");

  std::string message;
  ASSERT_EQ(gfnReadRecords(message), 0) << message;
  ASSERT_EQ(ScratchRecords.UBound(), 25);
  for (int i = 1; i <= 25; ++i)
    EXPECT_EQ(ScratchRecords(i), exchangedPart(makeRecord("/x/f" + std::to_string(i) + ".ies", 2, 3))) << i;
}

TEST_F(ExchangeRecords, EveryWriteEmptiesAllSlotsFirst) {
  ScratchRecords.ReDim(3);
  for (int i = 1; i <= 3; ++i) ScratchRecords(i) = makeRecord("/x/f" + std::to_string(i) + ".ies", 1, 1);
  ASSERT_EQ(gfnWriteRecords(1, 3, 1), 3);
  // Slot 2 from record 3; slot 3 lies past the last record and gets an empty file name.
  EXPECT_EQ(gfnWriteRecords(2, 3, 3), 1);
  EXPECT_EQ(key("Filename1"), "");
  EXPECT_EQ(key("Candela1"), "");
  EXPECT_EQ(key("Filename2"), "/x/f3.ies");
  EXPECT_EQ(key("Filename3"), "");

  EXPECT_EQ(gfnWriteRecords(3, 2, 1), 0);  // first slot above the last
  EXPECT_EQ(key("Filename2"), "");
  ScratchRecords.ReDim(0);
  setKey("Filename7", "left over");
  EXPECT_EQ(gfnWriteRecords(1, 25, 1), 0);
  EXPECT_EQ(key("Filename7"), "");
  EXPECT_TRUE(shown_.empty());
}

TEST_F(ExchangeRecords, AFaultEndsTheWriteWithZeroAndKeepsWhatWasWritten) {
  ScratchRecords.ReDim(2);
  ScratchRecords(1) = makeRecord("/x/good.ies", 1, 1);
  ScratchRecords(2) = makeRecord("/x/bad.ies", 1, 1);
  ScratchRecords(2).Keywords.Erase();  // never sized
  EXPECT_EQ(gfnWriteRecords(1, 2, 1), 0);
  EXPECT_EQ(key("Filename1"), "/x/good.ies");
  EXPECT_EQ(key("Filename2"), "/x/bad.ies");
  EXPECT_EQ(key("OtherData2"), "");
}

TEST_F(ExchangeRecords, ReaderPacksSlotsDenselyAndLimitsFilesToRead) {
  ScratchRecords.ReDim(1);
  ScratchRecords(1) = makeRecord("/x/a.ies", 1, 2);
  ASSERT_EQ(gfnWriteRecords(1, 1, 1), 1);
  // Copy slot 1's keys into slot 3 and 25 and 26 by hand, leaving gaps.
  for (const char* base : {"Filename", "Keywords", "KeywordData", "TiltIncl", "TiltData", "OtherData",
                           "HorAngles", "VertAngles", "Candela", "OptionalData", "PictureFilename"})
    for (int slot : {3, 25, 26}) setKey(base + std::to_string(slot), key(std::string(base) + "1"));
  setKey("Filename3", "/x/c.ies");
  setKey("Filename25", "/x/y.ies");

  ToolFrame::FilesToRead = 40;
  std::string message;
  ASSERT_EQ(gfnReadRecords(message), 0) << message;
  EXPECT_EQ(ToolFrame::FilesToRead, 25);
  ASSERT_EQ(ScratchRecords.UBound(), 3);
  EXPECT_EQ(ScratchRecords(1).Filename, "/x/a.ies");
  EXPECT_EQ(ScratchRecords(2).Filename, "/x/c.ies");
  EXPECT_EQ(ScratchRecords(3).Filename, "/x/y.ies");

  ToolFrame::FilesToRead = 1;
  ASSERT_EQ(gfnReadRecords("VeldraZV", "", message), 0);
  EXPECT_EQ(ScratchRecords.UBound(), 1);

  // A read into the caller's array leaves the module's records alone.
  PhotometricRecords mine;
  ASSERT_EQ(ToolFrame::gfnReadRecordsInto(mine, message), 0) << message;
  ASSERT_EQ(mine.UBound(), 1);
  EXPECT_EQ(mine(1).Filename, "/x/a.ies");
  ScratchRecords(1).Filename = "kept";
  ToolFrame::gsbClearRecords();
  EXPECT_EQ(ToolFrame::gfnReadRecordsInto(mine, message), -1);
  EXPECT_EQ(mine.UBound(), 0);
  EXPECT_EQ(ScratchRecords(1).Filename, "kept");

  EXPECT_EQ(gfnReadRecords(message), -1);
  EXPECT_EQ(ScratchRecords.UBound(), 0);
  EXPECT_EQ(key("Filename26"), "/x/a.ies");  // beyond the slots: not touched
}

TEST(ExchangeTexts, PureKeyTextsInWriterOrderAndBack) {
  ToolFrame::KeyTextList list;
  PhotometricRecord plain = makeRecord("/x/plain.ies", 1, 2);
  ToolFrame::gsbRecordKeyTexts(plain, 7, list);
  std::vector<std::string> names;
  for (const auto& [k, v] : list) names.push_back(k);
  // No KeywordData without lines and no TiltData with TILT=NONE; HorAngles before VertAngles.
  EXPECT_EQ(names, (std::vector<std::string>{"Filename7", "Keywords7", "TiltIncl7", "OtherData7",
                                             "HorAngles7", "VertAngles7", "Candela7", "OptionalData7",
                                             "PictureFilename7"}));
  EXPECT_EQ(ToolFrame::gfnSlotKeyNames(2),
            (std::vector<std::string>{"Filename2", "Keywords2", "KeywordData2", "TiltIncl2", "TiltData2",
                                      "OtherData2", "HorAngles2", "VertAngles2", "Candela2",
                                      "OptionalData2", "PictureFilename2"}));

  // Key names compare without letter case, as in the store.
  ToolFrame::ExchangeTexts texts;
  for (const auto& [k, v] : list) texts.emplace(rt::UCase(k), v);
  PhotometricRecord back;
  std::string message;
  ASSERT_EQ(ToolFrame::gfnRecordFromTexts(texts, 7, back, message), 0) << message;
  EXPECT_EQ(back.Candela, plain.Candela);
  EXPECT_EQ(back.VertAngles, plain.VertAngles);
  EXPECT_EQ(ToolFrame::gfnRecordFromTexts(texts, 6, back, message), -1);

  PhotometricRecord unsized = plain;
  unsized.NumVertAngles = 5;  // counts past the arrays cannot be written
  ToolFrame::KeyTextList partial;
  EXPECT_THROW(ToolFrame::gsbRecordKeyTexts(unsized, 1, partial), rt::RuntimeError);
}

// One bad key in slot 2 of three written slots.
struct ReadCase {
  const char* name;
  const char* key;
  const char* value;
  int code;
  const char* message;
};

class ReadCodes : public ExchangeTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadCodes, ABadKeyStopsTheReadWithItsCode) {
  const ReadCase& c = GetParam();
  ScratchRecords.ReDim(3);
  for (int i = 1; i <= 3; ++i) ScratchRecords(i) = makeRecord("/x/f" + std::to_string(i) + ".ies", 2, 2);
  ScratchRecords(2).TiltInclude = -1;
  ScratchRecords(2).TiltCount = 1;
  ScratchRecords(2).TiltAngles.ReDim(1);
  ScratchRecords(2).TiltFactors.ReDim(1);
  ASSERT_EQ(gfnWriteRecords(1, 3, 1), 3);
  setKey(c.key, c.value);

  std::string message;
  EXPECT_EQ(gfnReadRecords(message), c.code);
  EXPECT_EQ(message, c.message);
  // The records before, and the one being read, stay.
  ASSERT_EQ(ScratchRecords.UBound(), 2);
  EXPECT_EQ(ScratchRecords(2).Filename, "/x/f2.ies");
}

INSTANTIATE_TEST_SUITE_P(
    ExchangeRecords, ReadCodes,
    ::testing::Values(
        ReadCase{"NoTiltData", "TiltData2", "", 1, "Problem parsing tilt data"},
        ReadCase{"TiltCountOnly", "TiltData2", "1", 9, "Subscript out of range (TiltData)"},
        ReadCase{"TiltCountTooLarge", "TiltData2", "1,3,0,1", 9, "Subscript out of range (TiltData)"},
        ReadCase{"TiltValuesTooMany", "TiltData2", "1,1,0,1,2", 9, "Subscript out of range (TiltData)"},
        ReadCase{"NineOtherFields", "OtherData2", "1,2,3,4,5,6,7,8,9", 1, "Problem parsing other data"},
        ReadCase{"NoVerticalAngles", "VertAngles2", "", 1, "Problem parsing vertical angles"},
        ReadCase{"NoHorizontalAngles", "HorAngles2", "", 1, "Problem parsing horizontal angles"},
        ReadCase{"VerticalCountPastValues", "VertAngles2", "3,0,45", 9, "Subscript out of range (VertAngles)"},
        ReadCase{"NegativeCount", "HorAngles2", "-2,0,90", 9, "Subscript out of range (HorAngles)"},
        ReadCase{"CandelaShort", "Candela2", "1,2,3", 9, "Subscript out of range (Candela)"},
        ReadCase{"CandelaLong", "Candela2", "1,2,3,4,5", 9, "Subscript out of range (Candela)"},
        ReadCase{"KeywordCountOverflow", "Keywords2", " 9999999999", 6, "Overflow (#Keywords)"},
        ReadCase{"LumensOverflow", "OtherData2", "1,1E+39,1,1,2,0,0,0,1,50", 6, "Overflow (OtherData)"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExchangeRecords, HugeCountsWithShortTextsAreRefusedWithoutAllocating) {
  ScratchRecords.ReDim(1);
  ScratchRecords(1) = makeRecord("/x/a.ies", 1, 1);
  ASSERT_EQ(gfnWriteRecords(1, 1, 1), 1);
  std::string angles = "30000";
  for (int i = 0; i < 30000; ++i) angles += ",1";
  setKey("VertAngles1", angles);
  setKey("HorAngles1", angles);
  setKey("Candela1", "1,2");
  std::string message;
  EXPECT_EQ(gfnReadRecords(message), 9);
  EXPECT_EQ(message, "Subscript out of range (Candela)");
}

TEST_F(ExchangeRecords, LenientNumbersAndTheTiltFlag) {
  ScratchRecords.ReDim(1);
  ScratchRecords(1) = makeRecord("/x/a.ies", 1, 1);
  ASSERT_EQ(gfnWriteRecords(1, 1, 1), 1);
  setKey("OtherData1", " 2,  1500.5,x,1,2,,,,1,50");
  setKey("TiltIncl1", " -1");
  setKey("TiltData1", "3,1, 5,.5");
  std::string message;
  ASSERT_EQ(gfnReadRecords(message), 0) << message;
  const PhotometricRecord& r = ScratchRecords(1);
  EXPECT_EQ(r.NumLamps, 2);
  EXPECT_EQ(r.LumensPerLamp, 1500.5f);
  EXPECT_EQ(r.Multiplier, 0.0f);  // no number reads as 0
  EXPECT_EQ(r.TiltInclude, -1);
  EXPECT_EQ(r.LampGeometry, 3);
  EXPECT_EQ(r.TiltAngles(1), 5.0f);
  EXPECT_EQ(r.TiltFactors(1), 0.5f);
}

// Commands and records are obeyed from whoever can write the store: only its user can.
TEST_F(ExchangeRecords, TheStoreThatCarriesTheExchangeIsPrivateToItsUser) {
  ScratchRecords.ReDim(1);
  ScratchRecords(1) = makeRecord("/x/a.ies", 1, 1);
  ASSERT_EQ(gfnWriteRecords(1, 1, 1), 1);
  ToolFrame::gsbPostCommand("VeldraZV", "", "RefreshData");
  const std::string path = platform::SettingsStore::Instance().Path();
  for (const std::string& file : {path, path + "-wal"}) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0) continue;  // no log file in use
    EXPECT_EQ(st.st_mode & 0077, 0u) << file;
  }
  struct stat folder {};
  ASSERT_EQ(::stat(std::filesystem::path(path).parent_path().c_str(), &folder), 0);
  EXPECT_EQ(folder.st_mode & 0077, 0u);
}

// A locale whose decimal separator is a comma must not change the texts.
struct CommaPoint : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST_F(ExchangeRecords, CommaDecimalLocaleChangesNothing) {
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
  ScratchRecords.ReDim(1);
  ScratchRecords(1) = fullRecord();
  const int written = gfnWriteRecords(1, 1, 1);
  std::string message;
  const int code = gfnReadRecords(message);
  std::locale::global(previous);
  ASSERT_EQ(written, 1);
  EXPECT_EQ(key("TiltData1"), "1,2,0,90,1,.95");
  ASSERT_EQ(code, 0) << message;
  EXPECT_EQ(ScratchRecords(1).TiltFactors(2), 0.95f);
}

// A reader on its own connection never sees the emptied section between the clear and the
// writes, nor a slot with the file name of one write and the values of another.
TEST_F(ExchangeRecords, ReadersNeverSeeHalfASection) {
  const std::string storePath = platform::SettingsStore::Instance().Path();
  ScratchRecords.ReDim(1);
  ScratchRecords(1) = makeRecord("/x/first.ies", 1, 1);
  ASSERT_EQ(gfnWriteRecords(1, 1, 1), 1);

  std::atomic<bool> stop{false};
  std::atomic<int> bad{0};
  std::atomic<int> reads{0};
  std::thread reader([&] {
    platform::SettingsStore other(storePath);
    while (!stop) {
      const auto pairs = other.GetAllSettings("VeldraDesk", "Data Exchange");
      std::string name, candela;
      for (const auto& [k, v] : pairs) {
        if (k == "Filename1") name = v;
        if (k == "Candela1") candela = v;
      }
      const bool ok = (name == "/x/first.ies" && candela == "101.25") ||
                      (name == "/x/second.ies" && candela == "7");
      if (!ok) ++bad;
      ++reads;
    }
  });
  for (int i = 0; i < 40; ++i) {
    const bool second = i % 2 == 0;
    ScratchRecords(1) = makeRecord(second ? "/x/second.ies" : "/x/first.ies", 1, 1);
    if (second) ScratchRecords(1).Candela(1, 1) = 7;
    ASSERT_EQ(gfnWriteRecords(1, 1, 1), 1);
  }
  stop = true;
  reader.join();
  EXPECT_GT(reads.load(), 0);
  EXPECT_EQ(bad.load(), 0);
}

}  // namespace
