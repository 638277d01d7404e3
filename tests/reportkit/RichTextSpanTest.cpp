#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QAbstractTextDocumentLayout>
#include <QScrollBar>

#include "TestApp.h"
#include "platform/Clipboard.h"
#include "platform/QtText.h"
#include "platform/Surface.h"
#include "reportkit/RTBModule.h"
#include "reportkit/ReportWindowParts.h"
#include "runtime/RuntimeError.h"

using namespace RTBModule;

namespace {
struct Box {
  Box() { rt::Array1<int> stops(2); stops(1) = 1500; stops(2) = 3000; gsbResetText(box, stops); }
  // The character format at a position of the appended text.
  QTextCharFormat formatAt(int textPosition) {
    box.Select(textPosition, 1);
    QTextCursor c = box.Selection();
    c.setPosition(c.selectionEnd());
    return c.charFormat();
  }
  bool app = (testApp(), true);  // before the first widget
  platform::RichTextBox box;
};
}  // namespace

TEST(RichTextSpans, PositionsCountTabsAndLineEnds) {
  Box b;
  gsbAppendSpan(b.box, 1, "Title", 0);
  gsbAppendSpan(b.box, 0, "\r\n", 0);
  gsbAppendSpan(b.box, 2, "abc", 0);
  EXPECT_EQ(SpanStart(2), 7);  // the line end counts 2
  gsbAppendSpan(b.box, 3, "Lumens", 1);
  EXPECT_EQ(SpanStart(3), 10);
  EXPECT_EQ(SpanLength(3), 7);
  gsbStyleSpan(b.box, 3, -1, 0, 0, 0);
  EXPECT_FALSE(b.formatAt(9).fontWeight() >= QFont::Bold);   // "c" of span 2
  EXPECT_TRUE(b.formatAt(10).fontWeight() >= QFont::Bold);   // the tab of span 3
  EXPECT_TRUE(b.formatAt(16).fontWeight() >= QFont::Bold);   // its last letter
  EXPECT_EQ(b.box.TabStops(), (std::vector<double>{1500, 3000}));
}

// Where each tabbed field lands on the screen: at its tab stop from the text's left edge, in every
// line however it was appended; a field too wide for its column at this desktop's font moves that
// stop and the later ones right for every line, so that the columns stay aligned; no line that
// fits the box wraps.
TEST(RichTextSpans, TabbedFieldsLandOnTheirStops) {
  Box b;
  b.box.resize(500, 200);
  b.box.setLineWrapMode(QTextEdit::WidgetWidth);
  gsbAppendSpan(b.box, 1, "Angle", 0);
  gsbAppendSpan(b.box, 2, "Luminance", 1);
  gsbAppendSpan(b.box, 3, "Ratio\r\n", 1);
  gsbAppendSpan(b.box, 4, "0", 0);
  gsbAppendSpan(b.box, 5, "12345.6", 1);
  gsbAppendSpan(b.box, 6, "1.25\r\n", 1);
  gsbStyleSpan(b.box, 1, -1, 0, -1, 0);
  b.box.show();
  QApplication::processEvents();
  QTextDocument* doc = b.box.document();
  auto leftOf = [&](int block, int column) {
    QApplication::processEvents();
    QTextCursor c(doc->findBlockByNumber(block));
    c.setPosition(c.block().position() + column);
    return b.box.cursorRect(c).left() - b.box.cursorRect(QTextCursor(c.block())).left();
  };
  struct Field { int block, column, left; } fields[] = {
      {0, 6, 100}, {0, 16, 200},  // "Luminance", "Ratio"
      {1, 2, 100}, {1, 10, 200},  // "12345.6", "1.25"
  };
  for (const Field& f : fields) {
    SCOPED_TRACE(std::to_string(f.block) + ":" + std::to_string(f.column));
    EXPECT_NEAR(leftOf(f.block, f.column), f.left, 1);
  }
  EXPECT_FALSE(b.box.textCursor().hasSelection()) << "the styled heading is not left shown as a selection";

  // A first field wider than the first column: every line's second and third fields move right
  // alike, the second beyond the long field, the third column as wide as before.
  const QString wide = QStringLiteral("A first field wider than one column");
  gsbAppendSpan(b.box, 7, platform::FromQString(wide), 0);
  gsbAppendSpan(b.box, 8, "x", 1);
  gsbAppendSpan(b.box, 9, "y", 1);
  const int second = leftOf(2, wide.size() + 1);
  EXPECT_GT(second, b.box.fontMetrics().horizontalAdvance(wide));
  for (int row = 0; row < 2; ++row) {
    EXPECT_EQ(leftOf(row, row == 0 ? 6 : 2), second) << row;
    EXPECT_EQ(leftOf(row, row == 0 ? 16 : 10) - second, 100) << row;
  }
  EXPECT_EQ(leftOf(2, wide.size() + 3) - second, 100);
  for (int k = 0; k < 3; ++k) EXPECT_EQ(doc->findBlockByNumber(k).layout()->lineCount(), 1) << k;
  EXPECT_EQ(b.box.TabStops(), (std::vector<double>{1500, 3000})) << "the stops as set";
}

// Tables laid out in a box: the rows' fields start at one x per column in every row, and none
// reaches the next; a heading (a line with fewer fields) starts its later fields where the rows'
// columns begin, its first field running on past stops; a table too wide for its box gives up
// the room its columns have beyond their texts.
TEST(RichTextSpans, RowsHeadingsAndNarrowBoxes) {
  struct Case {
    const char* name;
    std::vector<int> stopsTwips;
    int boxWidth;
    std::vector<std::vector<std::pair<std::string, int>>> lines;  // pieces and their tabs
    int heading;                  // the line that is a heading, or -1
    std::vector<int> headColumn;  // the row column of each heading field after the first
    bool fitsTheBox;
  } cases[] = {
      {"a zone heading runs past the range column", {300, 900, 1650, 2250}, 300,
       {{{"LCS Zone", 0}, {"Lumens", 1}, {"%Lamp", 1}, {"%Lum", 1}},
        {{"FL", 0}, {"(0-30)", 1}, {"12.5", 1}, {"3.1", 1}, {"4.0", 1}},
        {{"UH", 0}, {"(100-180)", 1}, {"1234.5", 1}, {"100.0", 1}, {"99.9", 1}}},
       0, {2, 3, 4}, true},
      {"a heading field wider than its column moves the next one", {600, 1200, 1800}, 400,
       {{{"Angle", 0}, {"A long heading", 1}},
        {{"0", 0}, {"1", 1}, {"2", 1}, {"3", 1}},
        {{"90", 0}, {"10", 1}, {"20", 1}, {"30", 1}}},
       0, {1}, true},
      {"a table wider than its box keeps its texts apart", {1500, 3000, 4500}, 200,
       {{{"Label", 0}, {"Value", 1}, {"More", 1}, {"Last", 1}},
        {{"a", 0}, {"123.4", 1}, {"5", 1}, {"6", 1}}},
       -1, {}, true},
      {"a box narrower than the texts scrolls", {1500}, 80,
       {{{"Maximum Candela", 0}, {"2241610 (0H, 0V)", 1}}, {{"Lumens", 0}, {"1", 1}}},
       -1, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Box b;
    b.box.resize(c.boxWidth, 200);
    rt::Array1<int> stops(int(c.stopsTwips.size()));
    for (int k = 1; k <= stops.Count(); ++k) stops(k) = c.stopsTwips[size_t(k - 1)];
    gsbResetText(b.box, stops);
    int span = 0;
    for (const auto& line : c.lines) {
      for (const auto& [text, tabs] : line) gsbAppendSpan(b.box, ++span, text, tabs);
      gsbAppendSpan(b.box, 0, "\r\n", 0);
    }
    b.box.show();
    QApplication::processEvents();
    QTextDocument* doc = b.box.document();
    doc->documentLayout()->documentSize();
    // Each field's start and end, from the line's left edge.
    auto fields = [&](int block) {
      std::vector<std::pair<qreal, qreal>> xs;
      const QTextBlock bl = doc->findBlockByNumber(block);
      const QString text = bl.text();
      const QTextLine line = bl.layout()->lineAt(0);
      for (int p = 0;;) {
        const int tab = int(text.indexOf(QLatin1Char('\t'), p));
        xs.push_back({line.cursorToX(p), line.cursorToX(tab < 0 ? int(text.size()) : tab)});
        if (tab < 0) break;
        p = tab + 1;
      }
      return xs;
    };
    const int firstRow = c.heading == 0 ? 1 : 0;
    const auto columns = fields(firstRow);
    qreal widest = 0;
    for (int row = firstRow; row < int(c.lines.size()); ++row) {
      const auto xs = fields(row);
      ASSERT_EQ(xs.size(), columns.size()) << row;
      for (size_t k = 0; k < xs.size(); ++k) {
        EXPECT_NEAR(xs[k].first, columns[k].first, 0.5) << row << ":" << k;
        if (k + 1 < xs.size()) EXPECT_LT(xs[k].second, xs[k + 1].first) << row << ":" << k;
      }
      widest = std::max(widest, xs.back().second);
      EXPECT_EQ(doc->findBlockByNumber(row).layout()->lineCount(), 1) << row;
    }
    if (c.heading >= 0) {
      const auto head = fields(c.heading);
      ASSERT_EQ(head.size(), c.headColumn.size() + 1);
      for (size_t k = 1; k < head.size(); ++k) {
        EXPECT_NEAR(head[k].first, columns[size_t(c.headColumn[k - 1])].first, 0.5) << "heading field " << k;
        EXPECT_LT(head[k - 1].second, head[k].first) << "heading field " << k;
        const size_t next = size_t(c.headColumn[k - 1]) + 1;
        if (next < columns.size()) EXPECT_LT(head[k].second, columns[next].first) << "heading field " << k << " in its column";
      }
    }
    if (c.fitsTheBox) EXPECT_LE(widest, b.box.viewport()->width()) << "the table within the box";
    else EXPECT_GT(b.box.horizontalScrollBar()->maximum(), 0) << "the box scrolls sideways";
  }
}

// A Summary box grows to the least width at which what its writer puts in it at that width fits,
// the writer's stops standing at fractions of the box's width (the stops then move with the box,
// and the width its text needs with them); a box whose text fits already keeps its width.
TEST(RichTextSpans, ABoxGrowsToTheLeastWidthItsTextFits) {
  struct Case {
    const char* name;
    std::vector<double> fractions;
    int designWidth;
    std::vector<std::pair<std::string, std::string>> rows;  // label and value
  } cases[] = {
      {"a value column at 0.6 of the width", {0.6}, 150,
       {{"Total Luminaire Efficiency", "123456 %"}, {"Max. Cd.", "123456.7 (357.5H,112.5V)"}}},
      {"labels wider than their column", {0.3}, 120,
       {{"Luminaire Efficacy Rating (LER)", "12"}, {"Ballast Factor", "1.00"}}},
      {"two columns", {0.4, 0.7}, 100, {{"Downward", "1481472.0"}, {"House Side", "99.9"}}},
      {"a text that fits its box", {0.5}, 400, {{"Lamps", "1"}}},
  };
  testApp();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto write = [&c](platform::RichTextBox& box) {
      rt::Array1<int> stops(int(c.fractions.size()));
      for (int k = 1; k <= stops.Count(); ++k) stops(k) = int(box.width() * 15.0 * c.fractions[size_t(k - 1)]);
      gsbResetText(box, stops);
      int span = 0;
      gsbAppendSpan(box, ++span, "Characteristics\r\n", 0);
      for (const auto& [label, value] : c.rows) {
        gsbAppendSpan(box, ++span, label, 0);
        gsbAppendSpan(box, ++span, value + "\r\n", 1);
      }
      gsbStyleSpan(box, 1, -1, 0, -1, 0);
    };
    platform::RichTextBox design;
    design.resize(c.designWidth, 120);
    const QSize need = ReportFrame::gfnTextBoxNeed(design, write);
    // Do the lines the writer puts into a box of a width, each laid out whole, fit within it?
    auto fitsAt = [&](int width) {
      platform::RichTextBox box;
      box.resize(width, 120);
      write(box);
      box.FitTabStops();
      return box.document()->documentLayout()->documentSize().width() + 2 * box.frameWidth() <= width;
    };
    EXPECT_TRUE(fitsAt(need.width())) << need.width();
    if (need.width() > c.designWidth)
      EXPECT_FALSE(fitsAt(need.width() - 1)) << need.width();
    else
      EXPECT_EQ(need.width(), c.designWidth);
  }
}

// The widest line as the fitted stops place the pieces' measured advances is the layout's widest
// line to its 64th of a pixel: rows at stops that fall between 64ths, a bold label pushing its
// column's stop, a heading whose fields reach past stops, a line with more tabs than stops
// (further stops at the tab distance) and a line without tabs wider than every row.
TEST(RichTextSpans, TheWidestLineFromThePiecesIsTheLayouts) {
  struct Case {
    const char* name;
    std::vector<int> stops;  // twips
    std::vector<std::string> lines;  // spans of a line: tabs before and after; a '*' first makes it bold
  } cases[] = {
      {"rows at stops between 64ths", {1001, 2417}, {"Lamps\t12\t(1 lamp)", "Lumens\t123456\t1481472.0"}},
      {"a bold label past its stop", {600}, {"*Luminaire Efficacy Rating (LER)", "\t1234.5", "Watts\t12"}},
      {"a heading over the columns", {1200, 2400, 3600}, {"Zone\tLumens\t%Lamp\t%Lum", "Forward Light Total Wide\tB5-U5-G5",
                                                         "FL\t1234567.8\t100.0\t100.0"}},
      {"tabs beyond the last stop", {900}, {"a\tb\tc\td", "x\ty"}},
      {"a line without tabs the widest", {900}, {"Descriptive Information (From Photometric File) and more", "a\tb"}},
  };
  testApp();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::RichTextBox box;
    box.resize(300, 200);
    rt::Array1<int> stops(int(c.stops.size()));
    for (int k = 1; k <= stops.Count(); ++k) stops(k) = c.stops[size_t(k - 1)];
    gsbResetText(box, stops);
    int span = 0;
    for (size_t i = 0; i < c.lines.size(); ++i) {
      std::string text = c.lines[i];
      const bool bold = !text.empty() && text[0] == '*';
      if (bold) text.erase(0, 1);
      const std::string end = i + 1 < c.lines.size() ? "\r\n" : "";
      // The label of a line as its own span, so that a bold one is styled apart from its fields.
      const size_t tab = text.find('\t');
      gsbAppendSpan(box, ++span, text.substr(0, tab), 0);
      if (bold) gsbStyleSpan(box, span, -1, 0, 0, 0);
      if (tab != std::string::npos) gsbAppendSpan(box, ++span, text.substr(tab) + end, 0);
      else gsbAppendSpan(box, ++span, end, 0);
    }
    const qreal estimated = box.FittedLineWidth();
    box.FitTabStops();
    qreal widest = 0;
    for (QTextBlock b = box.document()->begin(); b.isValid(); b = b.next())
      for (int k = 0; k < b.layout()->lineCount(); ++k) widest = std::max(widest, b.layout()->lineAt(k).naturalTextWidth());
    EXPECT_EQ(estimated, widest);
    EXPECT_EQ(box.document()->documentLayout()->documentSize().width(), widest + 2 * box.document()->documentMargin());
  }
}

TEST(RichTextSpans, StylesOnlyAddAndResetStartsAgain) {
  Box b;
  gsbAppendSpan(b.box, 1, "Head", 0);
  gsbStyleSpan(b.box, 1, -1, 0, -1, 0);
  gsbStyleSpan(b.box, 1, 0, 1, 0, 0);  // 0 and other values leave everything
  const QTextCharFormat f = b.formatAt(0);
  EXPECT_TRUE(f.fontWeight() >= QFont::Bold);
  EXPECT_TRUE(f.fontUnderline());
  EXPECT_FALSE(f.fontItalic());
  EXPECT_FALSE(f.hasProperty(QTextFormat::ForegroundBrush));
  rt::Array1<int> stops(1);
  stops(1) = 100;
  gsbResetText(b.box, stops);
  gsbAppendSpan(b.box, 1, "x", 0);
  EXPECT_EQ(SpanStart(1), 0);
  EXPECT_EQ(b.box.Text(), "x");
  EXPECT_LT(b.formatAt(0).fontWeight(), QFont::Bold);  // the cleared text's styles go with it
  EXPECT_FALSE(b.formatAt(0).fontUnderline());
  try {
    gsbStyleSpan(b.box, 5, -1, 0, 0, 0);
    FAIL() << "no error";
  } catch (const rt::RuntimeError& e) {
    EXPECT_EQ(e.number(), 9);
  }
}

// The report box's text as RTF: each styled span is one group with its control words, the
// colour names an entry of the colour table, and the clipboard carries it as text/rtf.
TEST(RichTextSpans, RtfOnTheClipboardCarriesTheSpans) {
  Box b;
  gsbAppendSpan(b.box, 1, "Bold head", 0);
  gsbAppendSpan(b.box, 0, "\r\n", 0);
  gsbAppendSpan(b.box, 2, "under", 1);
  gsbAppendSpan(b.box, 3, " plain {x}\\ ", 0);
  gsbAppendSpan(b.box, 4, "red", 0);
  gsbStyleSpan(b.box, 1, -1, 0, 0, 0);
  gsbStyleSpan(b.box, 2, 0, 0, -1, 0);
  gsbStyleSpan(b.box, 4, 0, -1, 0, platform::RGB(255, 0, 0));
  b.box.CopyToClipboard();
  const QByteArray rtf = platform::Clipboard::GetRtf();
  QFile out(testOutputDir() + "/report_box.rtf");
  if (out.open(QIODevice::WriteOnly)) out.write(rtf);
  const QString s = QString::fromLatin1(rtf);
  EXPECT_TRUE(s.startsWith("{\\rtf1\\ansi"));
  EXPECT_EQ(s.count('{') - s.count("\\{"), s.count('}') - s.count("\\}"));
  EXPECT_TRUE(s.contains("{\\colortbl ;\\red255\\green0\\blue0;}"));
  EXPECT_TRUE(s.contains("{\\b Bold head}\\par"));
  EXPECT_TRUE(s.contains("{\\ul \\tab under}"));
  EXPECT_TRUE(s.contains(" plain \\{x\\}\\\\ "));
  EXPECT_TRUE(s.contains("{\\i\\cf1 red}"));
  EXPECT_TRUE(s.contains("\\tx1500\\tx3000"));
  EXPECT_EQ(platform::Clipboard::GetText(), QStringLiteral("Bold head\n\tunder plain {x}\\ red"));
}
