// The template as a DXF drawing: the golden file of a small template, every written file checked
// against the format's grammar and read back by ezdxf, the colour numbers through the shipped
// colour table (compared with ezdxf's palette), the file name, the label height, and the colour
// table reader's refusals.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "ErrorOf.h"
#include "TemplateFixture.h"
#include "runtime/Convert.h"
#include "runtime/TextFile.h"
#include "tools/template/TemplateDXF.h"

using namespace TemplateMod;
namespace fs = std::filesystem;

namespace {

const std::string kShippedMap = std::string(VELDRA_BIN_DIR) + "/" + ColorMapFileName;

// The lines of a text ended by CR LF; a text that does not end so gets a last line "<no CR LF>".
std::vector<std::string> crlfLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", from)) {
    lines.push_back(text.substr(from, at - from));
    from = at + 2;
  }
  if (from != text.size()) lines.push_back("<no CR LF>");
  return lines;
}

// The format's rules for a drawing of group code / value pairs: every code an integer between two
// blanks (or a minus sign and a blank), every value of its code's type, sections, tables and
// blocks opened and closed in turn, EOF the last item. Returns the first fault, empty for none.
std::string grammarFault(const std::string& text) {
  const std::regex code(R"([ -]\d+ )");
  const std::regex integer(R"([ -]\d+ )");
  const std::regex real(R"([ -](\d+|\d*\.\d+|\d+\.)(E[+-]\d{2,3})? )");
  const std::vector<std::string> lines = crlfLines(text);
  if (lines.size() % 2 != 0) return "an odd number of lines";
  std::vector<std::string> open;  // SECTION, TABLE, BLOCK
  bool ended = false;
  for (std::size_t i = 0; i < lines.size(); i += 2) {
    const std::string where = "line " + std::to_string(i + 1) + ": ";
    if (ended) return where + "an item after EOF";
    if (!std::regex_match(lines[i], code)) return where + "the group code \"" + lines[i] + "\"";
    const int c = std::stoi(lines[i]);
    const std::string& v = lines[i + 1];
    for (unsigned char ch : v)
      if (ch < 0x20 || ch == 0x7f) return where + "a control character in a value";
    if (c >= 10 && c <= 59 && !std::regex_match(v, real)) return where + "the real value \"" + v + "\"";
    if (c >= 60 && c <= 79 && !std::regex_match(v, integer)) return where + "the integer value \"" + v + "\"";
    if (c != 0) continue;
    if (v == "SECTION" || v == "TABLE" || v == "BLOCK") {
      if (v == "SECTION" && !open.empty()) return where + "a section inside " + open.back();
      if (v != "SECTION" && (open.size() != 1)) return where + v + " outside a section";
      if (v == "SECTION" && (i + 2 >= lines.size() || lines[i + 2] != " 2 ")) return where + "a section without its name";
      open.push_back(v);
    } else if (v == "ENDSEC" || v == "ENDTAB" || v == "ENDBLK") {
      const std::string opener = v == "ENDSEC" ? "SECTION" : v == "ENDTAB" ? "TABLE" : "BLOCK";
      if (open.empty() || open.back() != opener) return where + v + " without its " + opener;
      open.pop_back();
    } else if (v == "EOF") {
      if (!open.empty()) return where + "EOF inside " + open.back();
      ended = true;
    } else if (open.empty()) {
      return where + "the entity " + v + " outside a section";
    }
  }
  return ended ? std::string() : "no EOF at the end";
}

// What /usr/bin/python3 with ezdxf printed for a drawing (or "aci"), one item a line.
std::vector<std::string> ezdxfReadBack(const std::string& what) {
  const std::string command = "/usr/bin/python3 " + std::string(VELDRA_TEMPLATE_TESTS) + "/dxf_readback.py '" + what + "' 2>&1";
  std::vector<std::string> lines;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return {"popen failed"};
  char buffer[4096];
  std::string text;
  while (fgets(buffer, sizeof buffer, p)) text += buffer;
  const int status = pclose(p);
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (status != 0) lines.push_back("exit status " + std::to_string(status));
  return lines;
}

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string s; in >> s;) w.push_back(s);
  return w;
}

class TemplateDXF : public TemplateTest {
 protected:
  void SetUp() override {
    TemplateTest::SetUp();
    ColorMapPath.clear();
    map_ = gfnLoadColorMap(kShippedMap);
  }
  // A small template: two isoline segments, two labels (one the descriptive line at the origin),
  // a symbol of two segments; numbers that show the number forms (".25", "-2.5", "1E-05").
  static void smallTemplate() {
    IsolineSegments.ReDim(2);
    IsolineSegments(1) = {-2.5, 0.25, 0, 1e-05, 3.125, 0, 255};
    IsolineSegments(2) = {10, -10, 0, 12.5, -7.75, 0, 16711680};
    IsolineLabels.ReDim(2);
    IsolineLabels(1) = {4, 0.5, 255, "1.0"};
    IsolineLabels(2) = {0, 0, 0, "const: MH=10.00ft"};
    SymbolSegments.ReDim(2);
    SymbolSegments(1) = {0, 0, 25, 2, 0, 25, 0, 0, 1};
    SymbolSegments(2) = {2, 0, 25, 1.5, 0.4, 25, 0, 0, 1};
  }
  std::string writeDrawing(const std::string& name) {
    const std::string path = home_ + "/" + name;
    std::string error;
    gsbExportDXFFile(path, map_, error);
    EXPECT_EQ(error, "");
    return path;
  }
  ColorMap map_;
};

}  // namespace

TEST_F(TemplateDXF, ASmallTemplateIsWrittenAsTheGoldenFile) {
  smallTemplate();
  const std::string written = rt::ReadAllBytes(writeDrawing("small.dxf"));
  const std::string golden = rt::ReadAllBytes(std::string(VELDRA_FIXTURES) + "/template/SmallTemplate.dxf");
  EXPECT_EQ(written, golden);
  EXPECT_EQ(grammarFault(written), "");
  // The forms the golden file must show, whatever else changes.
  for (const char* part : {" 0 \r\nSECTION\r\n", "\r\n 10 \r\n-2.5 \r\n 20 \r\n .25 \r\n", "\r\n 11 \r\n 1E-05 \r\n",
                           "\r\n 40 \r\n 1.33 \r\n", "\r\n 62 \r\n 1 \r\n", "\r\n 62 \r\n 5 \r\n", " 0 \r\nEOF\r\n"})
    EXPECT_NE(written.find(part), std::string::npos) << part;
  EXPECT_EQ(written.substr(written.size() - 10), " 0 \r\nEOF\r\n");
}

TEST_F(TemplateDXF, EveryDrawingKeepsTheGrammar) {
  // The skeleton of an empty template, the small one, and a calculated template with its symbol.
  EXPECT_EQ(grammarFault(gfnDXFText(map_)), "");
  smallTemplate();
  EXPECT_EQ(grammarFault(gfnDXFText(map_)), "");
  PhotometricRecord r = constantWeb(1000);
  place({at(0, 0, 10, 30), at(-20.5, 3.25, 10, 210)});
  gsbCalcTemplate(r);
  SymbolOutline.ReDim(1);
  SymbolOutline(1) = {-0.5, -0.5, 0, 0.5, 0.5, 0, 0, 1};
  gsbPlaceSymbols(true);
  ASSERT_GT(IsolineSegments.Count(), 100);
  ASSERT_GT(IsolineLabels.Count(), 0);
  EXPECT_EQ(grammarFault(gfnDXFText(map_)), "");
  // The checker itself finds the faults it is there for.
  for (const char* bad : {" 0 \r\nSECTION\r\n 2 \r\nHEADER\r\n 0 \r\nEOF\r\n", "0 \r\nEOF\r\n", " 0 \r\nEOF\r\n 0 \r\nEOF\r\n",
                          " 0 \r\nSECTION\r\n 2 \r\nX\r\n 10 \r\n1.5\r\n 0 \r\nENDSEC\r\n 0 \r\nEOF\r\n",
                          " 0 \r\nSECTION\r\n 2 \r\nX\r\n 62 \r\n 1.5 \r\n 0 \r\nENDSEC\r\n 0 \r\nEOF\r\n",
                          " 0 \r\nENDSEC\r\n 0 \r\nEOF\r\n", " 0 \r\nEOF\r\n 0 \r\n"})
    EXPECT_NE(grammarFault(bad), "") << bad;
}

TEST_F(TemplateDXF, EzdxfReadsTheDrawingBackWithItsEndsColoursAndTexts) {
  PhotometricRecord r = constantWeb(1000);
  place({at(0, 0, 10, 30), at(-20.5, 3.25, 10, 210)});
  TemplateSettings.IsoLabelSize = 6;
  gsbCalcTemplate(r);
  SymbolOutline.ReDim(2);
  SymbolOutline(1) = {-0.5, -0.5, 0, 0.5, 0.5, 0, 0, 1};
  SymbolOutline(2) = {0, 0, 0, 2, 0, 0, 255, 2};
  gsbPlaceSymbols(true);
  IsolineLabels.ReDim(IsolineLabels.Count() + 1);
  IsolineLabels(IsolineLabels.Count()) = {0, 0, 0, "line one\r\nline two"};
  ASSERT_GT(IsolineSegments.Count(), 100);
  const std::vector<std::string> back = ezdxfReadBack(writeDrawing("read.dxf"));
  ASSERT_FALSE(back.empty());
  EXPECT_EQ(back[0], "audit 0 0") << back[0];
  const float h = gfnDXFTextHeight(6, 0);
  std::vector<std::vector<std::string>> lines, texts, inserts;
  std::vector<std::string> blocks, others;
  for (const std::string& l : back) {
    const std::vector<std::string> w = words(l);
    if (w.empty()) continue;
    if (w[0] == "LINE") lines.push_back(w);
    else if (w[0] == "TEXT") texts.push_back(w);
    else if (w[0] == "INSERT") inserts.push_back(w);
    else if (w[0] == "block") blocks.push_back(l);
    else if (w[0] != "audit") others.push_back(l);
  }
  EXPECT_TRUE(others.empty()) << others[0];
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0], "block Template " + std::to_string(IsolineSegments.Count() + IsolineLabels.Count() +
                                                           SymbolSegments.Count()));
  ASSERT_EQ(lines.size(), size_t(IsolineSegments.Count() + SymbolSegments.Count()));
  ASSERT_EQ(texts.size(), size_t(IsolineLabels.Count()));
  auto near = [](const std::string& written, double want) {
    return std::abs(std::stod(written) - want) <= 1e-12 * std::max(1.0, std::abs(want));
  };
  for (int i = 1; i <= IsolineSegments.Count(); ++i) {
    const IsolineSegment& s = IsolineSegments(i);
    const auto& w = lines[size_t(i - 1)];
    EXPECT_TRUE(near(w[1], s.X1) && near(w[2], s.Y1) && near(w[4], s.X2) && near(w[5], s.Y2)) << i;
    EXPECT_EQ(w[3], "0.0");
    EXPECT_EQ(w[7], std::to_string(mfnACI(s.Color, map_))) << i;
  }
  for (int i = 1; i <= SymbolSegments.Count(); ++i) {
    const SymbolSegment& s = SymbolSegments(i);
    const auto& w = lines[size_t(IsolineSegments.Count() + i - 1)];
    EXPECT_TRUE(near(w[1], s.X1) && near(w[2], s.Y1) && near(w[4], s.X2) && near(w[5], s.Y2)) << i;
    EXPECT_EQ(w[3], "0.0");  // heights are not exported
    EXPECT_EQ(w[6], "0.0");
    EXPECT_EQ(w[7], "0");
  }
  for (int i = 1; i <= IsolineLabels.Count(); ++i) {
    const IsolineLabel& l = IsolineLabels(i);
    const auto& w = texts[size_t(i - 1)];
    EXPECT_TRUE(near(w[1], l.X) && near(w[2], l.Y - double(h) / 1.35)) << i;
    EXPECT_TRUE(std::abs(std::stod(w[4]) - h) < 1e-6) << w[4];
    EXPECT_EQ(w[5], std::to_string(mfnACI(l.Color, map_)));
  }
  // A label's line ends became blanks: the text stays one item.
  const std::string& last = *std::find_if(back.rbegin(), back.rend(), [](const std::string& l) { return l.rfind("TEXT ", 0) == 0; });
  EXPECT_EQ(last.substr(last.find("line")), "line one  line two");
  ASSERT_EQ(inserts.size(), 1u);
  EXPECT_EQ(inserts[0], (std::vector<std::string>{"INSERT", "Template", "0.0", "0.0", "0.0", "1.0", "1.0", "1.0", "0.0"}));
}

TEST_F(TemplateDXF, AnEmptyTemplateStillWritesTheWholeSkeleton) {
  const std::vector<std::string> back = ezdxfReadBack(writeDrawing("empty.dxf"));
  EXPECT_EQ(back, (std::vector<std::string>{"audit 0 0", "block Template 0",
                                            "INSERT Template 0.0 0.0 0.0 1.0 1.0 1.0 0.0"}));
}

TEST_F(TemplateDXF, ColourNumbersComeFromTheNearestTableEntry) {
  // Every entry's own colour gives its number, or the lowest number of an equal entry.
  std::map<long, int> first;
  for (int n = 1; n <= ColorMapSize; ++n) {
    const ColorMapEntry& e = map_[size_t(n - 1)];
    const long rgb = mfnRoundUp(e.Red) + 256L * mfnRoundUp(e.Green) + 65536L * mfnRoundUp(e.Blue);
    first.emplace(rgb, n);
    EXPECT_EQ(mfnACI(rgb, map_), first[rgb]) << n;
  }
  struct Case {
    long rgb;
    int want;
  };
  for (const Case& c : {Case{255, 1}, Case{250 + 256L * 3, 1}, Case{0, 7}, Case{16777215, 255}, Case{65280, 3},
                        Case{16711680, 5}, Case{128 + 256L * 128 + 65536L * 128, 8}})
    EXPECT_EQ(mfnACI(c.rgb, map_), c.want) << c.rgb;
  // Ties go to the lowest number; no entries give 0.
  ColorMap tied(3);
  tied[0] = {1, 0, 0};
  tied[1] = {0, 0, 1};
  tied[2] = {0, 0, 1};
  EXPECT_EQ(mfnACI(128 + 65536L * 128, tied), 1);  // 255 from either red or blue
  EXPECT_EQ(mfnACI(16711680, tied), 2);
  EXPECT_EQ(mfnACI(255, {}), 0);
  // Exporting twice gives the same numbers, and the template's colours stay.
  smallTemplate();
  EXPECT_EQ(gfnDXFText(map_), gfnDXFText(map_));
  EXPECT_EQ(IsolineSegments(2).Color, 16711680);
}

TEST_F(TemplateDXF, RoundingUpKeepsWholeNumbersAndTheBuiltTableGivesItsComponentsBack) {
  EXPECT_EQ(mfnRoundUp(1.0f), 255);
  EXPECT_EQ(mfnRoundUp(0.0f), 0);
  EXPECT_EQ(mfnRoundUp(0.5f), 128);  // 127.5
  EXPECT_EQ(mfnRoundUp(127.0f / 255.0f), 127);
  EXPECT_EQ(mfnRoundUp(0.4999f), 128);  // 127.47
  // The built table's fractions come back as the text table's whole numbers.
  std::ifstream table(std::string(VELDRA_RESOURCES) + "/aci-colors.txt");
  int rows = 0;
  for (std::string line; std::getline(table, line);) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> w = words(line);
    ASSERT_EQ(w.size(), 4u) << line;
    const int n = std::stoi(w[0]);
    ASSERT_EQ(n, ++rows);
    const ColorMapEntry& e = map_[size_t(n - 1)];
    EXPECT_EQ((std::array<int, 3>{mfnRoundUp(e.Red), mfnRoundUp(e.Green), mfnRoundUp(e.Blue)}),
              (std::array<int, 3>{std::stoi(w[1]), std::stoi(w[2]), std::stoi(w[3])}))
        << n;
  }
  EXPECT_EQ(rows, ColorMapSize);
}

TEST_F(TemplateDXF, TheShippedTableDiffersFromEzdxfOnlyWhereTheDocsSaySo) {
  // The entries docs/aci-colors.md names: "| n | ours r g b | ezdxf r g b | ...".
  std::ifstream doc(std::string(VELDRA_SOURCE_DIR) + "/docs/aci-colors.md");
  ASSERT_TRUE(doc) << "docs/aci-colors.md";
  const std::regex row(R"(\|\s*(\d+)\s*\|\s*(\d+) (\d+) (\d+)\s*\|\s*(\d+) (\d+) (\d+)\s*\|.*)");
  std::map<int, std::array<int, 6>> named;
  for (std::string line; std::getline(doc, line);) {
    std::smatch m;
    if (std::regex_match(line, m, row))
      named[std::stoi(m[1])] = {std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5]), std::stoi(m[6]),
                                std::stoi(m[7])};
  }
  ASSERT_FALSE(named.empty());
  const std::vector<std::string> theirs = ezdxfReadBack("aci");
  ASSERT_EQ(theirs.size(), size_t(ColorMapSize)) << theirs[0];
  for (int n = 1; n <= ColorMapSize; ++n) {
    const std::vector<std::string> w = words(theirs[size_t(n - 1)]);
    ASSERT_EQ(w.size(), 4u);
    const ColorMapEntry& e = map_[size_t(n - 1)];
    const std::array<int, 3> ours{mfnRoundUp(e.Red), mfnRoundUp(e.Green), mfnRoundUp(e.Blue)};
    const std::array<int, 3> other{std::stoi(w[1]), std::stoi(w[2]), std::stoi(w[3])};
    const auto listed = named.find(n);
    if (listed == named.end()) {
      EXPECT_EQ(ours, other) << "colour " << n << " differs from ezdxf, and docs/aci-colors.md does not say so";
    } else {
      EXPECT_NE(ours, other) << "colour " << n << " is named as a difference but agrees";
      EXPECT_EQ(ours, (std::array<int, 3>{listed->second[0], listed->second[1], listed->second[2]})) << n;
      EXPECT_EQ(other, (std::array<int, 3>{listed->second[3], listed->second[4], listed->second[5]})) << n;
    }
  }
}

TEST_F(TemplateDXF, TheTypedNameGetsTheDxfExtension) {
  struct Case {
    const char* typed;
    const char* want;
  };
  for (const Case& c : {Case{"/data/plan.txt", "/data/plan.dxf"}, Case{"/data/plan", "/data/plan.dxf"},
                        Case{"plan", "plan.dxf"}, Case{"/data/plan.v2.txt", "/data/plan.v2.dxf"},
                        Case{"/data.old/plan", "/data.old/plan.dxf"}, Case{"/data/plan.DXF", "/data/plan.dxf"}})
    EXPECT_EQ(gfnDXFPath(c.typed), c.want) << c.typed;
}

TEST_F(TemplateDXF, LabelsAreAsHighAsTheirSizeInFeetOrMetres) {
  EXPECT_EQ(gfnDXFTextHeight(4, 0), 1.33f);
  EXPECT_EQ(gfnDXFTextHeight(4, 2), float(1.33 / 3.28));
  EXPECT_EQ(gfnDXFTextHeight(2, 0), float(1.33 / 2));
  EXPECT_EQ(rt::Str(gfnDXFTextHeight(4, 2)), " .4054878");
  // The descriptive line at the origin stands below it by h / 1.35, in black's number.
  TemplateSettings.InputUnits = 2;
  IsolineLabels.ReDim(1);
  IsolineLabels(1) = {0, 0, 0, "desc"};
  const std::string text = gfnDXFText(map_);
  const float h = float(1.33 / 3.28);
  const std::string want = " 0 \r\nTEXT\r\n 8 \r\nTemplateLayer\r\n 10 \r\n 0 \r\n 20 \r\n" + rt::Str(0 - double(h) / 1.35) +
                           " \r\n 30 \r\n 0 \r\n 40 \r\n .4054878 \r\n 50 \r\n 0 \r\n 62 \r\n 7 \r\n 1 \r\ndesc\r\n";
  EXPECT_NE(text.find(want), std::string::npos) << text;
}

TEST_F(TemplateDXF, AColourTableThatIsMissingShortOrNoTableFailsTheExportAndWritesNothing) {
  std::string whole = rt::ReadAllBytes(kShippedMap);
  ASSERT_EQ(whole.size(), 255u * 12);
  // A longer file is read to its 255th record.
  EXPECT_EQ(gfnParseColorMap(whole + "more").size(), 255u);
  const float nan = std::nanf(""), two = 2;
  std::string notFraction = whole, beyond = whole;
  std::memcpy(&notFraction[12 * 9 + 4], &nan, 4);
  std::memcpy(&beyond[12 * 254 + 8], &two, 4);
  struct Case {
    std::string bytes;
    const char* says;
  };
  for (const Case& c : {Case{whole.substr(0, 12 * 254 + 11), "holds 254 of its 255 colours"}, Case{"", "holds 0 of its 255"},
                        Case{notFraction, "colour 10 holds a value that is not a fraction"},
                        Case{beyond, "colour 255 holds a value"}}) {
    std::string text;
    try {
      gfnParseColorMap(c.bytes);
    } catch (const rt::RuntimeError& e) {
      text = e.description();
    }
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
  }
  std::string text;
  try {
    gfnLoadColorMap(home_ + "/none.dat");
  } catch (const rt::RuntimeError& e) {
    text = e.description();
  }
  EXPECT_EQ(text, "File not found (" + home_ + "/none.dat)");
  // Without a whole table the file the user agreed to replace stays as it was.
  const std::string path = home_ + "/kept.dxf";
  writeFile(path, "old drawing");
  std::string error;
  gsbExportDXFFile(path, ColorMap(10), error);
  EXPECT_EQ(error, "The colour table holds 10 of its 255 colours.");
  EXPECT_EQ(rt::ReadAllBytes(path), "old drawing");
  // A folder that is missing fails with the file error, and writes nothing.
  gsbExportDXFFile(home_ + "/missing/plan.dxf", map_, error);
  EXPECT_EQ(error, "Path not found");
  EXPECT_FALSE(fs::exists(home_ + "/missing"));
}
