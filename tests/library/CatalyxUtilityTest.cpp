// The library module's small routines: number format, path split, sort, symbol self-check,
// download estimate on fixed clocks.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/readers/ScratchDir.h"
#include "tools/library/Catalyx.h"

namespace {

TEST(CatalyxFormatNumber, HalvesUpAndExactlyTheDecimals) {
  const struct {
    double value;
    int decimals;
    const char* text;
  } cases[] = {
      {0.25, 1, "0.3"}, {1.5, 2, "1.50"}, {5, 1, "5.0"},   {-0.04, 1, "0.0"}, {-0.06, 1, "-0.1"},
      {2.5, 0, "3"},    {-2.5, 0, "-2"},  {-2.6, 0, "-3"}, {7, 5, ""},        {1234.56789, 4, "1234.5679"},
      {-2.25, 1, "-2.2"}, {0, 3, "0.000"},
  };
  for (const auto& c : cases) EXPECT_EQ(Catalyx::gfnFormatNumber(c.value, c.decimals), c.text) << c.value << " " << c.decimals;
}

TEST(CatalyxSplitPath, FolderNameAndExtension) {
  const struct {
    const char* path;
    const char* folder;
    const char* name;
    const char* extension;
  } cases[] = {
      {"/Lib/Data/A1.IES", "/Lib/Data/", "A1", ".IES"},
      {"\\Lib\\A.B.IES", "/Lib/", "A.B", ".IES"},  // a library-relative name
      {"A1.IES", "", "A1", ".IES"},
      {"/Lib/Data/", "/Lib/Data/", "", ""},
      {"/My.Lib/A1", "/My.Lib/", "A1", ".Lib/A1"},  // the last dot counts, a folder's too
  };
  for (const auto& c : cases) {
    std::string path = c.path, folder, extension;
    Catalyx::gsbSplitPath(path, folder, extension);
    EXPECT_EQ(folder, c.folder) << c.path;
    EXPECT_EQ(path, c.name) << c.path;
    EXPECT_EQ(extension, c.extension) << c.path;
  }
}

TEST(CatalyxQuickSort, SortsElementsOneOnInByteOrder) {
  rt::Array1<std::string> names(3);
  names(0) = "zero";
  names(1) = "beta";
  names(2) = "alpha";
  names(3) = "Alpha";
  Catalyx::gsbQuickSort(names);
  EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()), (std::vector<std::string>{"Alpha", "alpha", "beta"}));
  EXPECT_EQ(names(0), "zero");
  rt::Array1<double> numbers(4);
  numbers(1) = 10;
  numbers(2) = -2;
  numbers(3) = 9.5;
  numbers(4) = 10;
  Catalyx::gsbQuickSort(numbers);
  EXPECT_EQ(std::vector<double>(numbers.begin(), numbers.end()), (std::vector<double>{-2, 9.5, 10, 10}));
  rt::Array1<std::string> one(1);
  one(1) = "only";
  Catalyx::gsbQuickSort(one);
  EXPECT_EQ(one(1), "only");
}

TEST(CatalyxSymbolFile, NamesItselfInItsScrambledFirstLine) {
  const std::string named = Catalyx::gfnEncodePPF("Symbol for downlight DL42 v2") + "\r\n" +
                            Catalyx::gfnEncodePPF("second line") + "\r\n";
  EXPECT_TRUE(Catalyx::gfnSymbolNamesItself("/lib/dl42.SY_", named));
  EXPECT_FALSE(Catalyx::gfnSymbolNamesItself("/lib/dl43.SY_", named));
  // The plain text does not pass: the name must be in the scrambled line.
  EXPECT_FALSE(Catalyx::gfnSymbolNamesItself("/lib/dl42b.SY_", "dl42b\r\n"));
  EXPECT_TRUE(Catalyx::gfnSymbolNamesItself("/lib/.SY_", named));  // an empty name is in every line
  EXPECT_FALSE(Catalyx::gfnSymbolNamesItself("/lib/empty.SY_", ""));
  // Only the first line counts.
  EXPECT_FALSE(Catalyx::gfnSymbolNamesItself("/lib/second.SY_", "x\r\n" + Catalyx::gfnEncodePPF("second")));
}

class CatalyxTimeEstimate : public ::testing::Test {
 protected:
  using clock = std::chrono::steady_clock;
  void SetUp() override {
    now_ = Catalyx::gfnNow;
    secondsOfDay_ = Catalyx::gfnSecondsOfDay;
  }
  void TearDown() override {
    Catalyx::gfnNow = now_;
    Catalyx::gfnSecondsOfDay = secondsOfDay_;
  }
  // elapsedSeconds after start, at the time of day h:m:s.
  void at(int elapsedSeconds, int h, int m, int s) {
    const clock::time_point now = start + std::chrono::seconds(elapsedSeconds);
    Catalyx::gfnNow = [now] { return now; };
    Catalyx::gfnSecondsOfDay = [=] { return h * 3600 + m * 60 + s; };
  }
  clock::time_point start{};
  std::function<clock::time_point()> now_;
  std::function<int()> secondsOfDay_;
};

TEST_F(CatalyxTimeEstimate, CompletionClockOnAFixedClock) {
  // 60 s for 100 bytes: a hundredth of a minute per byte.
  const struct {
    int total;
    int h, m, s;
    float remaining;
    const char* clockText;
  } cases[] = {
      {3150, 14, 50, 40, 30.5f, "15:21:10"},  // seconds and minutes carry
      {9100, 10, 15, 0, 90, "11:45:00"},
      {9100, 23, 10, 0, 90, "00:40:00"},  // the time of day wraps past midnight
      {150100, 9, 0, 0, 1500, "> 24 Hrs."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clockText);
    at(60, c.h, c.m, c.s);
    float remaining = -1, total = -1;
    std::string clockText;
    Catalyx::gsbTimeEstimate(start, 100, c.total, remaining, clockText, total);
    EXPECT_FLOAT_EQ(remaining, c.remaining);
    EXPECT_FLOAT_EQ(total, c.total / 100.0f);
    EXPECT_EQ(clockText, c.clockText);
  }
  // No bytes yet: nothing changes.
  float remaining = 7, total = 8;
  std::string clockText = "kept";
  Catalyx::gsbTimeEstimate(start, 0, 100, remaining, clockText, total);
  EXPECT_EQ(remaining, 7);
  EXPECT_EQ(total, 8);
  EXPECT_EQ(clockText, "kept");
}

}  // namespace
