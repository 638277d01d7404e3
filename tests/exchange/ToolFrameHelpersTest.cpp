// Record copy, rounding, file names, the splitter, mailboxes and the tool command line.
#include <ctime>
#include <fstream>
#include <new>
#include <sys/resource.h>
#include <unistd.h>

#include "platform/Processes.h"
#include "runtime/RuntimeError.h"
#include "tests/ErrorOf.h"
#include "tests/exchange/ExchangeFixture.h"

using namespace ToolFrame;

namespace {

// ---- Record copy ----

TEST(CopyRecord, GrowsTheTargetAndCopiesTheExchangedFields) {
  PhotometricRecords source(1);
  source(1) = makeRecord("/x/a.ies", 2, 3);
  source(1).Keywords.ReDim(1);
  source(1).Keywords(1) = "[TEST] 1";
  source(1).Saved = -1;
  source(1).Description = "stays behind";
  source(1).OptionalData = "opt";
  PhotometricRecords target(2);
  target(2).Description = "kept";
  gsbCopyRecord(source, 1, target, 5, 0);
  ASSERT_EQ(target.UBound(), 5);
  EXPECT_EQ(target(3), PhotometricRecord{});
  EXPECT_EQ(target(4), PhotometricRecord{});
  const PhotometricRecord& t = target(5);
  EXPECT_EQ(t.Filename, "/x/a.ies");
  EXPECT_EQ(t.Keywords, source(1).Keywords);
  EXPECT_EQ(t.Candela, source(1).Candela);
  EXPECT_EQ(t.HorAngles, source(1).HorAngles);
  EXPECT_EQ(t.VertAngles, source(1).VertAngles);
  EXPECT_EQ(t.Saved, -1);
  EXPECT_EQ(t.OptionalData, "opt");
  EXPECT_EQ(t.Description, "");

  // Over an existing record: the fields that are not exchanged keep their values.
  gsbCopyRecord(source, 1, target, 2, 0);
  EXPECT_EQ(target(2).Description, "kept");
  EXPECT_EQ(target.UBound(), 5);
}

TEST(CopyRecord, TiltNoneKeepsTheTargetsTiltArrays) {
  PhotometricRecords source(1), target(1);
  source(1) = makeRecord("/x/none.ies", 1, 1);
  target(1) = makeRecord("/x/incl.ies", 1, 1);
  target(1).TiltInclude = -1;
  target(1).LampGeometry = 2;
  target(1).TiltCount = 1;
  target(1).TiltAngles.ReDim(1);
  target(1).TiltAngles(1) = 45;
  target(1).TiltFactors.ReDim(1);
  gsbCopyRecord(source, 1, target, 1, 0);
  EXPECT_EQ(target(1).TiltInclude, 0);
  EXPECT_EQ(target(1).LampGeometry, 2);
  EXPECT_EQ(target(1).TiltAngles(1), 45.0f);

  source(1).TiltInclude = -1;
  source(1).TiltCount = 2;
  source(1).TiltAngles.ReDim(2);
  source(1).TiltFactors.ReDim(2);
  source(1).TiltFactors(2) = 0.5f;
  gsbCopyRecord(source, 1, target, 1, 0);
  EXPECT_EQ(target(1).TiltCount, 2);
  EXPECT_EQ(target(1).TiltFactors(2), 0.5f);
  EXPECT_EQ(target(1).TiltAngles(1), 0.0f);
}

TEST(CopyRecord, MultiplierFlagScalesAndRoundsTheCandelaValues) {
  PhotometricRecords source(1), target;
  source(1) = makeRecord("/x/a.ies", 1, 2);
  source(1).Multiplier = 2;
  source(1).Candela(1, 1) = 1.23456;
  source(1).Candela(1, 2) = 10;
  gsbCopyRecord(source, 1, target, 1, -1);
  EXPECT_DOUBLE_EQ(target(1).Candela(1, 1), 2.469);
  EXPECT_DOUBLE_EQ(target(1).Candela(1, 2), 20);
  EXPECT_EQ(target(1).Multiplier, 2.0f);
  gsbCopyRecord(source, 1, target, 1, 0);
  EXPECT_DOUBLE_EQ(target(1).Candela(1, 1), 1.23456);
}

TEST(CopyRecord, WithinOneArrayAndFaults) {
  PhotometricRecords records(1);
  records(1) = makeRecord("/x/a.ies", 2, 2);
  gsbCopyRecord(records, 1, records, 3, 0);  // the growth moves the source
  EXPECT_EQ(records(3).Candela, records(1).Candela);

  PhotometricRecords unsized(1), target;
  unsized(1) = makeRecord("/x/b.ies", 1, 1);
  unsized(1).Keywords.Erase();
  EXPECT_EQ(errorOf([&] { gsbCopyRecord(unsized, 1, target, 1, 0); }), 9);
}

// ---- Rounding ----

struct RoundCase {
  double value;
  int decimals;
  double expected;
};

TEST(Round, HalvesGoUpAlsoForNegativeValues) {
  const RoundCase cases[] = {
      {2.5, 0, 3},         {-2.5, 0, -2},   {0.0004, 3, 0},      {-1.2345, 3, -1.234},
      {0, 9, 0},       {123.456, 2, 123.46}, {2.46912, 3, 2.469},
      {-0.5, 0, 0},        {1e-9, 9, 1e-9},
  };
  for (const RoundCase& c : cases)
    EXPECT_DOUBLE_EQ(gfnRound(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
  // A Single rounds on the digits it shows, not on its binary value.
  EXPECT_DOUBLE_EQ(gfnRound(-1.2345f, 3), -1.234);
  EXPECT_DOUBLE_EQ(gfnRound(7LL, 2), 7);
  EXPECT_EQ(errorOf([] { gfnRound(1.5, 10); }), 6);
  EXPECT_EQ(errorOf([] { gfnRound(1.5, -1); }), 6);
  EXPECT_EQ(gfnRound(0.0, 12), 0);
}

// ---- File names ----

TEST(FileNames, BaseNameAndExistence) {
  const std::pair<const char*, const char*> names[] = {
      {"/data/lamp.old.ies", "lamp"}, {"C:\\Data\\lamp.IES", "lamp"}, {"lamp", "lamp"},
      {"/data/", ""},                 {"/data/.hidden", ""},           {"", ""},
  };
  for (const auto& [path, base] : names) EXPECT_EQ(gfnBaseFileName(path), base) << path;

  std::string dir = ::testing::TempDir();
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  const std::string file = dir + "/veldra-exists.ies";
  std::ofstream(file) << "x";
  EXPECT_EQ(gfnFileExists(file), -1);
  EXPECT_EQ(gfnFileExists(dir + "/veldra-missing.ies"), 0);
  EXPECT_EQ(gfnFileExists(dir), -1);          // a folder counts
  EXPECT_EQ(gfnFileExists(dir + "/"), 0);     // no base name: the file system is not asked
  EXPECT_EQ(gfnFileExists("   "), 0);
  EXPECT_EQ(gfnFileExists(" " + file), 0);    // the untrimmed path is the one looked up
  std::remove(file.c_str());
}

// ---- Splitter ----

struct SplitCase {
  const char* text;
  int lines;
  int fields;
  std::vector<std::vector<std::string>> table;
};

TEST(SplitCommand, LinesAndFields) {
  const SplitCase cases[] = {
      {"SendNewData,Amendor,3", 1, 3, {{"SendNewData", "Amendor", "3"}}},
      {"one\r\ntwo", 2, 1, {{"one"}, {"two"}}},
      {"", 0, 0, {}},
      {"a,,b", 1, 3, {{"a", "", "b"}}},
      {"\r\n\r\nx,y\r\n", 1, 2, {{"x", "y"}}},
      {"a,b,c,d\r\n1,2", 2, 2, {{"a", "b"}, {"1", "2"}}},  // extra commas lose their text
      {"Close", 1, 1, {{"Close"}}},
  };
  for (const SplitCase& c : cases) {
    rt::Array2<std::string> table;
    rt::Array1<std::string> lines;
    int lineCount = -1, fieldCount = -1;
    gsbSplitCommand(c.text, table, lines, lineCount, fieldCount, 0);
    EXPECT_EQ(lineCount, c.lines) << c.text;
    EXPECT_EQ(fieldCount, c.fields) << c.text;
    for (int i = 1; i <= c.lines; ++i)
      for (int f = 1; f <= c.fields; ++f)
        EXPECT_EQ(table(i, f), c.table[i - 1][f - 1]) << c.text << " " << i << "," << f;
  }

  rt::Array2<std::string> table;
  rt::Array1<std::string> lines;
  int lineCount = 0, fieldCount = 0;
  gsbSplitCommand("a,b\r\nc", table, lines, lineCount, fieldCount, -1);  // lines only
  EXPECT_EQ(lineCount, 2);
  EXPECT_EQ(fieldCount, 0);
  EXPECT_EQ(lines(1), "a,b");
  // A line with fewer fields than the last one is a fault.
  EXPECT_EQ(errorOf([&] { gsbSplitCommand("a\r\nb,c", table, lines, lineCount, fieldCount, 0); }), 9);
}

TEST(ReadCommand, TheWordIsTheFirstFieldTrimmedAndUpperCasedAndAnUnevenTextFollowsTheToolsRule) {
  struct Case {
    const char* text;
    int lines, fields;
    const char* word;
  };
  const Case cases[] = {
      {" close ", 1, 1, "CLOSE"},
      {"MoveWin,10,20,-1,-1", 1, 5, "MOVEWIN"},
      {"deleteFile,C:\\Data\\a.ies", 1, 2, "DELETEFILE"},
      {"\r\n\r\nStart\r\n", 1, 1, "START"},
      {"LoadedCount,3\r\nx,y", 2, 2, "LOADEDCOUNT"},  // the word comes from the first line
      {"", 0, 0, ""},
  };
  for (const Case& c : cases) {
    for (UnevenCommand rule : {UnevenCommand::Raise, UnevenCommand::NoCommand}) {
      const ToolCommand cmd = gfnReadCommand(c.text, rule);
      EXPECT_EQ(cmd.LineCount, c.lines) << c.text;
      EXPECT_EQ(cmd.FieldCount, c.fields) << c.text;
      EXPECT_EQ(cmd.Word, c.word) << c.text;
    }
  }
  // Lines of unequal fields: error 9 for the tools that let it end the command, or nothing at all
  // (no line and no word, so that no tool acts on half a command).
  EXPECT_EQ(errorOf([] { gfnReadCommand("Close\r\nb,c", UnevenCommand::Raise); }), 9);
  const ToolCommand none = gfnReadCommand("Close\r\nb,c", UnevenCommand::NoCommand);
  EXPECT_EQ(none.LineCount, 0);
  EXPECT_EQ(none.FieldCount, 0);
  EXPECT_EQ(none.Word, "");
}

TEST(RunCommand, OnlyTheHandlerOfTheWordRunsAndAnUnevenTextRunsNone) {
  struct Case {
    const char* text;
    const char* ran;  // the handler that ran, "" for none
  };
  const Case cases[] = {
      {" start ", "START"},
      {"DeleteFile,/a/b.ies", "DELETEFILE"},
      {"Unsaved,1", ""},
      {"", ""},
      {"Start\r\nb,c", ""},  // lines of unequal fields are no command
  };
  for (const Case& c : cases) {
    std::string ran;
    const bool handled =
        gfnRunCommand(c.text, {{"START", [&] { ran += "START"; }}, {"DELETEFILE", [&] { ran += "DELETEFILE"; }}});
    EXPECT_EQ(ran, c.ran) << c.text;
    EXPECT_EQ(handled, !ran.empty()) << c.text;
  }
}

TEST(SplitCommand, ManyShortLinesBeforeALongLastLineAreRefusedWithoutTheirTable) {
  // 20,000 lines and a last line of 20,000 commas: 80 KB of text, whose table of lines times
  // fields would take some 13 GB. Held below 1 GB of address space, the split must not try.
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "a\r\n";
  text += std::string(20000, ',');
  rlimit old {};
  getrlimit(RLIMIT_AS, &old);
  rlimit low = old;
  low.rlim_cur = std::min<rlim_t>(old.rlim_max, rlim_t(1) << 30);
  ASSERT_EQ(setrlimit(RLIMIT_AS, &low), 0);
  rt::Array2<std::string> table;
  rt::Array1<std::string> lines;
  int lineCount = 0, fieldCount = 0;
  int error = 0;
  try {
    gsbSplitCommand(text, table, lines, lineCount, fieldCount, 0);
  } catch (const rt::RuntimeError& e) {
    error = e.number();
  } catch (const std::bad_alloc&) {
    error = -1;
  }
  setrlimit(RLIMIT_AS, &old);
  EXPECT_EQ(error, rt::errSubscriptOutOfRange);
}

// ---- Mailboxes and the command line ----

class Mailboxes : public ExchangeTest {};

TEST_F(Mailboxes, KeysPostsAndTakes) {
  EXPECT_EQ(gfnMailboxKey("Streetlux", "3"), "Streetlux|3");
  EXPECT_EQ(gfnMailboxKey("VeldraZV", ""), "VeldraZV");
  gsbPostCommand("Streetlux", "3", "DeleteFile,/x/a,b.ies");
  EXPECT_EQ(key("Streetlux|3"), "DeleteFile,/x/a,b.ies");
  const std::string taken = gfnTakeCommand("Streetlux", "3");
  EXPECT_EQ(taken, "DeleteFile,/x/a,b.ies");
  EXPECT_EQ(taken.substr(11), "/x/a,b.ies");  // the path is everything after 11 characters
  EXPECT_EQ(key("Streetlux|3"), "");
  EXPECT_EQ(gfnTakeCommand("Streetlux", "3"), "");
}

// ---- MOVEWIN ----

struct MoveWinCase {
  const char* name;
  const char* command;
  bool moves;
  MoveWinPlace place;
};

class MoveWinTest : public ::testing::TestWithParam<MoveWinCase> {};

// Start size 700 x 400, -1 standing for 800 x 500.
TEST_P(MoveWinTest, PlaceFromTheCommand) {
  const MoveWinCase& c = GetParam();
  MoveWinPlace place;
  ASSERT_EQ(gfnMoveWinPlace(c.command, 700, 400, 800, 500, place), c.moves);
  if (!c.moves) return;
  EXPECT_EQ(place.X, c.place.X);
  EXPECT_EQ(place.Y, c.place.Y);
  EXPECT_EQ(place.Width, c.place.Width);
  EXPECT_EQ(place.Height, c.place.Height);
  EXPECT_EQ(place.NormalState, c.place.NormalState);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, MoveWinTest,
    ::testing::Values(
        MoveWinCase{"GivenSize", "MoveWin,10,20,300,200", true, {10, 20, 300, 200, false}},
        MoveWinCase{"ZeroWidthTakesStartSize", "MOVEWIN,10,20,0,300", true, {10, 20, 700, 400, true}},
        MoveWinCase{"MinusOneTakesTheToolsSize", "MoveWin,5,6,-1,-1", true, {5, 6, 800, 500, false}},
        MoveWinCase{"MinusOneHeightOnly", "MoveWin,5,6,300,-1", true, {5, 6, 800, 500, false}},
        // Zero wins over -1: the start size and the normal state.
        MoveWinCase{"ZeroAndMinusOne", "MoveWin,5,6,-1,0", true, {5, 6, 700, 400, true}},
        MoveWinCase{"RoundedNumbers", "MoveWin, 10.6 ,x,300.4,199.5", true, {11, 0, 300, 200, false}},
        MoveWinCase{"OnlyXAndY", "MoveWin,10,20", false, {}},
        MoveWinCase{"FourFields", "MoveWin,10,20,30", false, {}},
        MoveWinCase{"Empty", "", false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Mailboxes, CommandsOverTheLengthLimitAreTakenAndDropped) {
  const std::string longest = "DeleteFile,/" + std::string(MaxCommandLength - 12, 'x');
  for (const std::string& text : {longest, longest + "x"}) {
    const bool kept = text.size() <= MaxCommandLength;
    gsbPostCommand("Streetlux", "3", text);
    EXPECT_EQ(gfnTakeCommand("Streetlux", "3"), kept ? text : "") << text.size();
    EXPECT_EQ(key("Streetlux|3"), "");
    gsbPostCommand("VeldraZV", "", text);
    ExchangeTexts texts;
    EXPECT_EQ(gfnTakeCommandWithTexts("VeldraZV", "", texts), kept ? text : "") << text.size();
    EXPECT_EQ(texts.empty(), !kept);
    EXPECT_EQ(key("VeldraZV"), "");
  }
}

// A numbered section is in use only while the host that claimed it runs.
TEST_F(Mailboxes, NumberedSectionsAreFreeOnceTheirHostHasEnded) {
  namespace P = platform::Processes;
  const auto ended = P::Start("/bin/true", {});
  ASSERT_TRUE(ended.ok());
  ASSERT_TRUE(P::Wait(ended.pid, 10));
  const std::string self = std::to_string(getpid());
  const std::string live = self + "," + std::to_string(P::StartTime(getpid()));
  auto section = [](int n, const std::string& active, const std::string& host) {
    const std::string s = "Data Exchange_" + std::to_string(n);
    platform::SaveSetting(ExchangeApplication, s, "Active", active);
    platform::SaveSetting(ExchangeApplication, s, SectionHostKey, host);
  };
  section(1, "True", live);                                  // its host runs
  section(2, "True", std::to_string(ended.pid) + ",12345");  // killed: never set "False"
  section(3, "True", self + ",1");                           // the id now names another process
  section(4, "False", "");
  EXPECT_EQ(gfnClaimNumberedSection(), "Data Exchange_2");
  EXPECT_EQ(platform::GetSetting(ExchangeApplication, "Data Exchange_2", SectionHostKey), live);
  EXPECT_EQ(gfnClaimNumberedSection(), "Data Exchange_3");
  EXPECT_EQ(gfnClaimNumberedSection(), "Data Exchange_4");
  for (int n = 5; n <= 25; ++n) section(n, "True", live);
  EXPECT_EQ(gfnClaimNumberedSection(), "");
  EXPECT_FALSE(IsPlainKeyName(SectionHostKey));
}

// Each host's caption stays in its own section: after a second host wrote its caption into the
// setting of them all, the first host's section still names the first's, and a tool of either
// finds its own host's; a section without one (a tool another program started) falls back to the
// setting, then to the program's name.
TEST_F(Mailboxes, EachHostsCaptionIsFoundInItsOwnSection) {
  const std::string first = "Veldra Vantage Edition v1.7", second = first + " (2)";
  EXPECT_EQ(gfnHostCaption("Data Exchange"), "VeldraDesk");
  gsbNameSectionCaption("Data Exchange", first);
  gsbNameSectionCaption("Data Exchange_1", second);
  platform::SaveSetting(ExchangeApplication, "VeldraDesk", "AppCaption", second);
  const struct {
    const char* section;
    std::string expected;
  } cases[] = {{"Data Exchange", first}, {"Data Exchange_1", second}, {"Data Exchange_2", second}, {"", second}};
  for (const auto& c : cases) EXPECT_EQ(gfnHostCaption(c.section), c.expected) << c.section;
  // No mailbox takes the caption's key, so that no command overwrites it.
  EXPECT_FALSE(IsPlainKeyName(SectionCaptionKey));
}

// A tool started with a host watches the host's process: the host that names its numbered
// section, else the live process claiming the section, else the tool's parent.
TEST_F(Mailboxes, AToolFindsItsHostByTheSectionTheClaimOrItsParent) {
  namespace P = platform::Processes;
  const auto host = P::Start("/bin/sleep", {"30"});
  ASSERT_TRUE(host.ok());
  const std::string pid = std::to_string(host.pid);
  const unsigned long long started = P::StartTime(host.pid);
  const std::string named = pid + "," + std::to_string(started);
  const std::string claim = pid + "," + std::to_string(static_cast<long long>(std::time(nullptr)));
  struct Case {
    const char* what;
    std::string hostKey, claimKey;
    int expected;
  } cases[] = {
      {"the numbered section's host", named, "", host.pid},
      {"the claim of a live process", "", claim, host.pid},
      {"a section host whose start time differs: the claim", pid + ",1", claim, host.pid},
      {"no host and no claim: the parent", "", "", int(getppid())},
      {"a claim of this process: the parent", "", std::to_string(getpid()) + ",1", int(getppid())},
  };
  for (const Case& c : cases) {
    setKey(SectionHostKey, c.hostKey);
    setKey(SectionClaimKey, c.claimKey);
    ToolStartArgs args;
    std::string message;
    ASSERT_TRUE(gfnParseToolStartArgs("4242,0,VeldraZV,3,1,Data Exchange", args, message)) << message;
    EXPECT_EQ(WatchedHost.Pid, c.expected) << c.what;
    EXPECT_EQ(WatchedHost.InstanceKey, "3") << c.what;
    EXPECT_FALSE(gfnHostProcessEnded(WatchedHost)) << c.what;
  }
  // A start without a host watches none.
  WatchedHost = {};
  ToolStartArgs args;
  std::string message;
  ASSERT_TRUE(gfnParseToolStartArgs("0,0,VeldraZV,3,1,Data Exchange", args, message)) << message;
  EXPECT_EQ(WatchedHost.Pid, 0);
  P::Terminate(host.pid);
}

// Once the host's process has ended, the instance's mailbox hands out "Close" once, after any
// command that still waits; another mailbox is not told.
TEST_F(Mailboxes, TheEndOfTheHostReachesTheToolAsOneClose) {
  namespace P = platform::Processes;
  const auto host = P::Start("/bin/sleep", {"30"});
  ASSERT_TRUE(host.ok());
  setKey(SectionClaimKey, std::to_string(host.pid) + "," + std::to_string(static_cast<long long>(std::time(nullptr))));
  ToolStartArgs args;
  std::string message;
  ASSERT_TRUE(gfnParseToolStartArgs("4242,1,VeldraZV,5,1,Data Exchange", args, message)) << message;
  ASSERT_EQ(WatchedHost.Pid, host.pid);
  EXPECT_EQ(gfnTakeCommand("Glimpser", "5"), "");  // the host runs
  ASSERT_TRUE(P::Terminate(host.pid));
  EXPECT_TRUE(gfnHostProcessEnded(WatchedHost));
  gsbPostCommand("Glimpser", "5", "MoveWin,1,2,-1,-1");
  EXPECT_EQ(gfnTakeCommand("Glimpser", "5"), "MoveWin,1,2,-1,-1");
  EXPECT_EQ(gfnTakeCommand("VeldraZV", ""), "");
  EXPECT_EQ(gfnTakeCommand("Glimpser", "5"), "Close");
  EXPECT_EQ(gfnTakeCommand("Glimpser", "5"), "");
  EXPECT_EQ(WatchedHost.Pid, 0);
  // A host id that a later process took counts as ended too.
  WatchedHost = {int(getpid()), P::StartTime(getpid()) + 1, "5"};
  EXPECT_TRUE(gfnHostProcessEnded(WatchedHost));
}

TEST(ToolCommandLine, FieldsAndNames) {
  const std::string fields = gfnToolStartFields(4194311, -1, "3", 2, "Data Exchange_4");
  EXPECT_EQ(fields, "4194311,1,VeldraZV,3,2,Data Exchange_4");
  EXPECT_EQ(gfnToolStartFields(7, 0, "1", 0, "Data Exchange"), "7,0,VeldraZV,1,0,Data Exchange");
  EXPECT_EQ(gfnToolStartArgs("/opt/veldra/Streetlux", fields),
            "\"/opt/veldra/Streetlux\" 4194311,1,VeldraZV,3,2,Data Exchange_4");

  ToolStartArgs args;
  std::string message;
  ASSERT_TRUE(gfnParseToolStartArgs(fields, args, message)) << message;
  EXPECT_EQ(args.HostWindow, 4194311);
  EXPECT_EQ(args.Embed, 1);
  EXPECT_EQ(args.HostKey, "VeldraZV");
  EXPECT_EQ(args.InstanceKey, "3");
  EXPECT_EQ(args.LoadedCount, 2);
  EXPECT_EQ(args.Section, "Data Exchange_4");

  char prog[] = "tool", a1[] = "12,1,VeldraZV,2,0,Data", a2[] = "Exchange";
  char* argv[] = {prog, a1, a2};
  EXPECT_EQ(gfnCommandLineText(3, argv), "12,1,VeldraZV,2,0,Data Exchange");
}

TEST(ToolCommandLine, RefusesWhatDoesNotNameAnExchangeSectionOrPlainKeys) {
  const std::pair<const char*, bool> lines[] = {
      {"1,1,VeldraZV,1,0,Data Exchange", true},
      {"1,1,VeldraZV,SendData,0,Data Exchange_25", true},
      {"1,1,VeldraZV,1,0,Data Exchange_1", true},
      {"1,1,VeldraZV,1,0,Data Exchange_26", false},
      {"1,1,VeldraZV,1,0,Data Exchange_0", false},
      {"1,1,VeldraZV,1,0,Data Exchange_01", false},
      {"1,1,VeldraZV,1,0,Startup", false},
      {"1,1,VeldraZV,1,0,data exchange", false},
      {"1,1,VeldraZV,1|x,0,Data Exchange", false},
      {"1,1,Filename1,1,0,Data Exchange", false},
      {"1,1,VeldraZV,Candela12,0,Data Exchange", false},
      {"1,1,Active,1,0,Data Exchange", false},
      {"1,1,,1,0,Data Exchange", false},
      {"1,1,VeldraZV,1,0", false},
      {"1,1,VeldraZV,1,0,Data Exchange,7", false},
      {"", false},
  };
  for (const auto& [line, ok] : lines) {
    ToolStartArgs args;
    args.InstanceKey = "untouched";
    std::string message;
    EXPECT_EQ(gfnParseToolStartArgs(line, args, message), ok) << line;
    EXPECT_EQ(message.empty(), ok) << line;
    if (!ok) {
      EXPECT_EQ(args.InstanceKey, "untouched") << line;
    }
  }
  ToolStartArgs args;
  std::string message;
  ASSERT_TRUE(gfnParseToolStartArgs(" 12.6,x,VeldraZV,Key-2_a,  4,Data Exchange", args, message));
  EXPECT_EQ(args.HostWindow, 13);
  EXPECT_EQ(args.Embed, 0);
  EXPECT_EQ(args.LoadedCount, 4);
}

}  // namespace
