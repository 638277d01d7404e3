#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QApplication>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>

#include "TestApp.h"
#include "platform/Clipboard.h"
#include "platform/QtText.h"
#include "platform/Surface.h"
#include "reportkit/RTBModule.h"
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
