// The report templates: the five built in, the user file's reading rules (with the two mended
// cases), the byte-exact writing and the shipped factory file.
#include <gtest/gtest.h>

#include <vector>

#include "CompareFixture.h"

using namespace Compare;

namespace {

// Reads the shared ReportTemplates at call time, so one comparison with a list checks the number,
// the order and the spelling of the loaded names.
std::vector<std::string> names() {
  std::vector<std::string> out;
  for (const auto& t : ReportTemplates) out.push_back(t.Name);
  return out;
}

// Doubles as the expected result wherever a user file is missing or refused, since the built-in
// templates then stay loaded.
const std::vector<std::string> Factory = {"Dark Sky", "LCS Report", "Razida Vuziva", "Road Report", "Flood Report"};

}  // namespace

TEST_F(CompareTest, FactoryTemplatesHoldTheirCodesInOrder) {
  gsbFactoryReportTemplates();
  EXPECT_EQ(names(), Factory);
  // The counts go by template position, so they must be kept in the order of Factory.
  const std::vector<std::size_t> counts = {44, 21, 67, 39, 18};
  for (std::size_t t = 0; t < 5; ++t) EXPECT_EQ(ReportTemplates[t].Items.size(), counts[t]) << t;
  const auto& dark = ReportTemplates[0].Items;
  EXPECT_EQ(std::vector<int>(dark.begin(), dark.begin() + 4), (std::vector<int>{502, 507, 503, 410}));
  // Positions 23 to 43 are 21 places, as many as the LCS Report template has items, so a code
  // added before the run shifts this index.
  EXPECT_EQ(dark[23], 2100);  // the LCS run follows 1034
  EXPECT_EQ(dark.back(), 2130);
  const auto& lcs = ReportTemplates[1].Items;
  EXPECT_EQ(std::vector<int>(lcs.begin(), lcs.begin() + 5), (std::vector<int>{2100, 2101, 2103, 2104, 2106}));
  const auto& razida = ReportTemplates[2].Items;
  // The codes 410 and 400 break into the run between 1053 and 1054, so sorting the list would fail
  // here. Positions 56 to 66 then hold the eleven codes from 1054 to 1064.
  EXPECT_EQ(razida[53], 1053);
  EXPECT_EQ(razida[54], 410);
  EXPECT_EQ(razida[55], 400);
  EXPECT_EQ(razida[56], 1054);
  EXPECT_EQ(razida.back(), 1064);
  EXPECT_EQ(ReportTemplates[4].Items.back(), 400);
}

TEST_F(CompareTest, WritingTheBuiltInsMatchesTheShippedFactoryFileByteForByte) {
  gsbFactoryReportTemplates();
  const std::string text = gfnReportTemplatesText();
  // Searching backwards from position 0 can match at the very start alone, which makes this a
  // prefix test.
  EXPECT_EQ(text.rfind("Dark Skybees502bees507bees503bees410bees2001", 0), 0u);
  EXPECT_EQ(text.substr(text.size() - 2), "\r\n");
  int lines = 0;
  // Stepping by 2 passes the line break just found. One break ends each template, the last
  // included, hence five.
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
  EXPECT_EQ(lines, 5);
  EXPECT_EQ(readFile(std::string(VELDRA_BIN_DIR) + "/Reports-Factory-v1dot91.txt"), text);
  gsbWriteReportTemplates();
  EXPECT_EQ(readFile(UserTemplateFile), text);
}

TEST_F(CompareTest, MissingUserFileIsCopiedFromTheFactoryFile) {
  // These names and codes differ from the built-in ones, so the checks below can pass only if the
  // factory file was really read.
  writeFile(FactoryTemplateFile, "Firstbees400bees401\r\nSecondbees2000bees2001bees2002\r\n");
  gsbReadReportTemplates();
  EXPECT_EQ(names(), (std::vector<std::string>{"First", "Second"}));
  EXPECT_EQ(ReportTemplates[1].Items, (std::vector<int>{2000, 2001, 2002}));
  EXPECT_EQ(readFile(UserTemplateFile), readFile(FactoryTemplateFile));
}

TEST_F(CompareTest, NeitherFileKeepsTheBuiltInsAndWritesNothing) {
  gsbReadReportTemplates();
  EXPECT_EQ(names(), Factory);
  EXPECT_FALSE(std::filesystem::exists(UserTemplateFile));
}

// Each line is a valid 27-byte template, so it is the size that gets the file refused. The loop
// stops at the first length of at least 2097152 bytes, which is 77673 lines.
TEST_F(CompareTest, AUserFileOfManyMegabytesIsRefusedAndTheBuiltInsStand) {
  std::string text;
  while (text.size() < (2u << 20)) text += "Manybees400bees401bees402\r\n";
  writeFile(UserTemplateFile, text);
  gsbReadReportTemplates();
  EXPECT_EQ(names(), Factory);
}

struct ReadCase {
  const char* name;
  const char* text;
  std::vector<std::string> names;
  // Earlier templates have only their names checked, so a case must put the items it is about into
  // the last template.
  std::vector<int> lastItems;  // the items of the last template read
};
// GoogleTest finds this by argument lookup and prints the case name in place of the raw bytes of
// the struct.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }


class TemplateReading : public CompareTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(TemplateReading, ReadsTheUserFile) {
  writeFile(UserTemplateFile, GetParam().text);
  gsbReadReportTemplates();
  EXPECT_EQ(names(), GetParam().names);
  EXPECT_EQ(ReportTemplates.back().Items, GetParam().lastItems);
}

// A piece that is no whole number ends the reading, and the items from there on stay 0.
// "Abees-5bees12x" gives -5 and 0, and the B line after it is not read. "Honeybeesbees401" splits
// into Honey, an empty piece and 401, so both items are 0. A line without "bees" replaces the name
// in its slot but leaves the items of the built-in template there, which is why the 21 LCS codes
// are expected.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateReading,
    ::testing::Values(
        // Ten characters or fewer: the built-ins stand.
        ReadCase{"ten_characters", "Abees1\r\nB\r", Factory, {3000, 3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008,
                                                              3009, 3010, 3011, 3012, 3013, 3014, 3015, 410, 400}},
        ReadCase{"three_templates", "Abees400\r\nBbees401\r\nCbees 402bees403\r\n", {"A", "B", "C"}, {402, 403}},
        // An empty line leaves its slot as the built-in one.
        ReadCase{"empty_line_between", "Abees400\r\n\r\nCbees402\r\n", {"A", "LCS Report", "C"}, {402}},
        // A template saved without codes reads back without codes, and the next one is read too.
        ReadCase{"template_without_codes", "Abees400\r\nEmptybees\r\nCbees402\r\n", {"A", "Empty", "C"}, {402}},
        // A name holding "bees" (written by another program) is cut; its next piece is no code.
        ReadCase{"name_holding_bees", "Abees400\r\nHoneybeesbees401\r\nCbees402\r\n", {"A", "Honey"}, {0, 0}},
        // A line without "bees" ends the reading with its name set.
        ReadCase{"line_without_bees", "Abees400\r\nNo codes here\r\nCbees402\r\n",
                 {"A", "No codes here"}, ReportTemplate{"", {2100, 2101, 2103, 2104, 2106, 2107, 2109, 2110, 2112,
                                                            2113, 2115, 2116, 2118, 2119, 2121, 2122, 2124, 2125,
                                                            2127, 2128, 2130}}.Items},
        ReadCase{"negative_and_bad_codes", "Abees-5bees12x\r\nBbees1\r\n", {"A"}, {-5, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompareTest, EveryWrittenTemplateReadsBack) {
  // One template for each thing that could be lost on the way: outer spaces, an empty item list,
  // the separator word inside a name, and codes of zero or below.
  ReportTemplates = {{"  Plain  ", {400, 2000}}, {"No codes", {}}, {"Busy bees here", {3000}}, {"Last", {-1, 0}}};
  gsbWriteReportTemplates();
  // The name's own "bees" is written as "Bees", because the reader splits at the lower-case word
  // and would otherwise cut the name at "Busy". The spelling therefore stays changed after reading
  // back.
  EXPECT_EQ(readFile(UserTemplateFile),
            "Plainbees400bees2000\r\nNo codesbees\r\nBusy Bees herebees3000\r\nLastbees-1bees0\r\n");
  gsbReadReportTemplates();
  EXPECT_EQ(names(), (std::vector<std::string>{"Plain", "No codes", "Busy Bees here", "Last"}));
  EXPECT_TRUE(ReportTemplates[1].Items.empty());
  EXPECT_EQ(ReportTemplates[2].Items, (std::vector<int>{3000}));
  EXPECT_EQ(ReportTemplates[3].Items, (std::vector<int>{-1, 0}));
}

TEST_F(CompareTest, WriteIntoAMissingFolderIsDroppedSilently) {
  // The folder "gone" does not exist under the test's home, so the file cannot be opened for
  // writing.
  UserTemplateFile = home_ + "/gone/Reports-User-v1dot91.txt";
  gsbFactoryReportTemplates();
  gsbWriteReportTemplates();
  EXPECT_FALSE(std::filesystem::exists(UserTemplateFile));
  EXPECT_EQ(names(), Factory);
  // The failed write must show no message and leave the loaded templates as they were.
  EXPECT_TRUE(shown_.empty());
}

// The result tells whether there was a template to list: true with one loaded, false once the list
// is empty.
TEST_F(CompareTest, ReportListIsRefilledWheneverThereIsATemplate) {
  ReportTemplates = {{"Only", {400, 401, 402}}};
  EXPECT_TRUE(gfnRefillReportList());
  ReportTemplates.clear();
  EXPECT_FALSE(gfnRefillReportList());
}
