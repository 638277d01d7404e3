#include <gtest/gtest.h>

#include "WebRecord.h"
#include "reportkit/CandelaTables.h"
#include "reportkit/ReportSupport.h"
#include "runtime/RuntimeError.h"

using namespace ReportSupport;

struct FormatCase {
  double value;
  int decimals;
  const char* expected;
};

TEST(FormatValue, ExamplesAndGuardedDecimals) {
  const FormatCase cases[] = {
      {2.25, 1, "2.3"},     {-2.25, 1, "-2.2"},   {0.25, 2, "0.25"},    {2, 2, "2.00"},
      {0, 1, "0.0"},        {1.23456, 4, "1.2346"}, {-0.004, 2, "0.00"}, {-0.006, 2, "-0.01"},
      {12.5, 0, "13"},      {-12.5, 0, "-12"},    {2.5, 5, ""},          {2.5, -1, ""},
      {0.2501, 4, "0.2501"}, {1234.5, 3, "1234.500"}, {10, 1, "10.0"},
      // Decimals that would take a value past a single's seven digits are the single's: a bright
      // floodlight's candela, its maximum.
      {2241610.2, 3, "2241610.000"}, {-2241610.2, 3, "-2241610.000"}, {168690.594, 3, "168690.6"},
      {1234.56789, 4, "1234.568"},
      // Tiny results would be written with an exponent ("1E-05") by the general number form;
      // they keep their point and decimals.
      {0, 3, "0.000"},      {0, 4, "0.0000"},     {-0.00001, 4, "0.0000"}, {0.00004, 4, "0.0000"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(gfnFormatValue(c.value, c.decimals), c.expected) << c.value << " with " << c.decimals;
}

TEST(FormatValue, TextValues) {
  EXPECT_EQ(gfnFormatValue(std::string("3.14159"), 2), "3.14");
  EXPECT_EQ(gfnFormatValue(std::string(" 12.5"), 0), "13");
  EXPECT_EQ(gfnFormatValue(std::string("abc"), 1), "0.0");
}

TEST(FormatDecimals, SinglePrecisionExamples) {
  const FormatCase cases[] = {
      {0.1, 2, "0.10"},
      {1234567.8, 1, "1234568.0"},   // seven digits before the point: whole number and ".0"
      {123456.78, 2, "123456.8"},    // seven significant digits keep one decimal only
      {1240.3, 2, "1240.30"},        {9155.7, 3, "9155.700"},  // the zeros among the seven digits stay
      {-1000.1, 2, "-1000.10"},      {0.05, 3, "0.050"},
      {2.5, 4, ""},                  {12.5, 0, "13"},  {-2.25, 1, "-2.2"},
      {0, 1, "0.0"},                 {0, 3, "0.000"},  {1, 3, "1.000"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(gfnFormatDecimals(c.value, c.decimals), c.expected) << c.value << " with " << c.decimals;
}

TEST(FormatHelpers, DecimalsRoundQuotientAndSplitPath) {
  EXPECT_EQ(gfnDecimals(2.5), 1);
  EXPECT_EQ(gfnDecimals(3.0), 0);
  EXPECT_EQ(gfnDecimals(std::string("1.250")), 3);
  EXPECT_EQ(gfnRoundQuotient(7, 2), 4);
  EXPECT_EQ(gfnRoundQuotient(-7, 2), -3);
  try {
    gfnRoundQuotient(1, 0);
    FAIL() << "no error";
  } catch (const rt::RuntimeError& e) {
    EXPECT_EQ(e.number(), 11);
  }

  struct SplitCase { const char* path; const char* name; const char* folder; const char* ext; };
  const SplitCase splits[] = {
      {"/data/lum.ies", "lum", "/data/", ".ies"},
      {"lum", "lum", "", ""},
      {"/data/lum", "lum", "/data/", ""},
      {"/da.ta/lum", "lum", "/da.ta/", ".ta/lum"},
  };
  for (const auto& s : splits) {
    std::string path = s.path, folder, ext;
    gsbSplitPath(path, folder, ext);
    EXPECT_EQ(path, s.name) << s.path;
    EXPECT_EQ(folder, s.folder) << s.path;
    EXPECT_EQ(ext, s.ext) << s.path;
  }
}

// A candela table keeps one number format: every cell with the same decimals, the most a value
// has (at most 3), fewer where the largest value would otherwise show more than a single's seven
// digits.
TEST(CandelaTableFormat, EveryCellShowsTheSameDecimals) {
  struct Case {
    const char* what;
    std::vector<double> values;
    int decimals;
  };
  const Case cases[] = {
      {"whole values", {100, 2500, 0}, 0},
      {"one to three decimals", {12.5, 3.25, 1.125}, 3},
      {"more than three", {1.23456, 7}, 3},
      {"five whole digits", {12345.6, 0.125, 3.5}, 2},
      {"seven whole digits", {2643586.1, 86.125, 0.5}, 0},
      {"below one", {0.0625, 0.5}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const PhotometricRecord r =
        WebByIndex(1, {0}, std::vector<float>(c.values.size(), 0), [&](int, int v) { return c.values[size_t(v - 1)]; });
    const int decimals = gfnCandelaTableDecimals(r);
    EXPECT_EQ(decimals, c.decimals);
    for (const auto& row : gfnCandelaCells(r, 0, decimals)) {
      const std::string& cell = row[1];
      const auto point = cell.find('.');
      EXPECT_EQ(point == std::string::npos ? 0 : int(cell.size() - point - 1), c.decimals) << cell;
    }
  }
}
