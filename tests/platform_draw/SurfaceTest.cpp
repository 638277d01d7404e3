#include <gtest/gtest.h>

#include "TestApp.h"
#include "platform/Surface.h"

using namespace platform;

TEST(Surface, UserScaleWithUpwardYAndWindowViewportMapping) {
  testApp();
  ImageTarget target(QSize(101, 201));
  Surface s(target);
  s.Scale(0, 1000, 1000, -1000);
  EXPECT_EQ(s.ToPixels(0, 1000), QPointF(0, 0));
  EXPECT_EQ(s.ToPixels(1000, 0), QPointF(101, 201));
  EXPECT_EQ(s.FromPixels(QPointF(50.5, 100.5)), QPointF(500, 500));
  s.SaveDC();
  s.SetWindowOrg(10, 20);
  s.SetWindowExt(100, -100);
  s.SetViewportOrg(5, 50);
  s.SetViewportExt(50, 50);
  EXPECT_EQ(s.ToPixels(10, 20), QPointF(5, 50));
  EXPECT_EQ(s.ToPixels(110, -80), QPointF(55, 100));
  s.RestoreDC();
  EXPECT_EQ(s.ToPixels(0, 1000), QPointF(0, 0));
}

TEST(Surface, LinesPensAndCurrentPosition) {
  testApp();
  ImageTarget target(QSize(100, 100));
  Surface s(target);
  s.Scale(0, 0, 100, 100);
  s.ForeColor = RGB(255, 0, 0);
  s.Line(10, 10, 90, 10);
  EXPECT_EQ(s.CurrentX, 90);
  s.SelectPen({RGB(0, 0, 255), 0});
  s.MoveTo(10, 50);
  s.LineTo(90, 50);
  const Pen old = s.SelectPen({RGB(0, 255, 0), 6});
  EXPECT_EQ(old.color, RGB(0, 0, 255));
  s.MoveTo(50, 70);
  s.LineTo(50, 95);
  const QImage img = target.Image();
  EXPECT_EQ(img.pixelColor(50, 10), QColor(Qt::red));
  EXPECT_EQ(img.pixelColor(50, 50), QColor(Qt::blue));
  EXPECT_EQ(img.pixelColor(52, 80), QColor(Qt::green));  // 6 pixels wide
  EXPECT_EQ(img.pixelColor(50, 30), QColor(Qt::white));
  EXPECT_EQ(ColorFromRGB(RGB(1, 2, 3)), QColor(1, 2, 3));
  EXPECT_EQ(RGB(255, 0, 0), 255);
}

TEST(Surface, PrintPlacesTextBelowAndRightOfThePoint) {
  testApp();
  ImageTarget target(QSize(200, 100));
  Surface s(target);
  s.Scale(0, 0, 200, 100);
  s.Font = QFont("Arial", 14);
  s.CurrentX = 100;
  s.CurrentY = 50;
  s.Print("WWW");
  EXPECT_GT(s.CurrentY, 50);
  EXPECT_EQ(s.CurrentX, 0);
  const QImage img = target.Image();
  bool inkAbove = false, inkBelow = false;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x)
      if (img.pixelColor(x, y) != Qt::white) (y < 50 || x < 100 ? inkAbove : inkBelow) = true;
  EXPECT_FALSE(inkAbove);
  EXPECT_TRUE(inkBelow);
}

#include "platform/Printer.h"
#include "platform/RecordingTarget.h"

// The recording target keeps each call of the surface with its pen, in user units once mapped back.
TEST(Surface, RecordingTargetKeepsLinesTextsAndPens) {
  testApp();
  RecordingTarget target(QSize(1001, 1000));
  Surface s(target);
  s.Cls();
  s.Scale(0, 1000, 1001, -1000);
  s.ForeColor = RGB(192, 192, 192);
  s.DrawWidth = 1;
  s.Line(0, 500, 1000, 500);
  s.ForeColor = RGB(0, 0, 255);
  s.DrawWidth = 3;
  s.Line(500, 0, 500, 1000);
  s.CurrentX = 500;
  s.CurrentY = 625;
  s.Print("250");
  ASSERT_EQ(target.fills.size(), 1u);
  ASSERT_EQ(target.lines.size(), 2u);
  ASSERT_EQ(target.texts.size(), 1u);
  EXPECT_EQ(target.calls.front().kind, RecordingTarget::Call::Fill);
  const auto& grey = target.lines[0];
  EXPECT_EQ(grey.color, RGB(192, 192, 192));
  EXPECT_EQ(grey.width, 0);
  QPointF a = s.FromPixels(grey.from), b = s.FromPixels(grey.to);
  EXPECT_NEAR(a.x(), 0, 1e-9);
  EXPECT_NEAR(a.y(), 500, 1e-9);
  EXPECT_NEAR(b.x(), 1000, 1e-9);
  const auto& blue = target.lines[1];
  EXPECT_EQ(blue.color, RGB(0, 0, 255));
  EXPECT_EQ(blue.width, 3);
  const auto& t = target.texts[0];
  EXPECT_EQ(t.text, "250");
  EXPECT_EQ(t.color, RGB(0, 0, 255));
  const QPointF at = s.FromPixels(t.topLeft);
  EXPECT_NEAR(at.x(), 500, 0.01);
  EXPECT_NEAR(at.y(), 625, 0.01);
}

// The picture box's DrawStyle and a device-context pen's style reach the line drawn.
TEST(Surface, LineStylesOfDrawStyleAndPens) {
  testApp();
  struct Case { int style; Qt::PenStyle drawn; };
  const Case cases[] = {{StyleSolid, Qt::SolidLine}, {StyleDash, Qt::DashLine}, {StyleDot, Qt::DotLine}};
  for (const Case& c : cases) {
    RecordingTarget target(QSize(100, 100));
    Surface s(target);
    s.Scale(0, 0, 100, 100);
    s.DrawStyle = c.style;
    s.Line(0, 0, 50, 50);
    s.SelectPen({0, 3, c.style});
    s.MoveTo(0, 10);
    s.LineTo(90, 10);
    ASSERT_EQ(target.lines.size(), 2u);
    EXPECT_EQ(target.lines[0].style, c.drawn) << "DrawStyle " << c.style;
    EXPECT_EQ(target.lines[1].style, c.drawn) << "pen style " << c.style;
  }
}

// On a printer a one-pixel dotted or dashed pen is as wide as a screen pixel, so its pattern shows;
// a solid one stays a hairline.
TEST(Surface, StyledHairlinesOnAPrinterAreAScreenPixelWide) {
  testApp();
  RecordingTarget target(QSize(100, 100));
  Printer printer;
  printer.RecordInto(&target);
  Surface& dc = printer.hDC();
  for (int style : {StyleSolid, StyleDash, StyleDot}) {
    dc.SelectPen({0, 0, style});
    dc.MoveTo(0, 10);
    dc.LineTo(900, 10);
  }
  ASSERT_EQ(target.lines.size(), 3u);
  EXPECT_EQ(target.lines[0].width, 0);
  for (int i : {1, 2}) {
    EXPECT_NEAR(target.lines[size_t(i)].width, printer.DpiX() / 96, 0.01);
    EXPECT_GT(target.lines[size_t(i)].width, 1);
  }
  printer.KillDoc();
}

// Text without a line end of its own: CR LF inside ends a line, the position stays after the text.
TEST(Surface, PrintTextKeepsThePositionAfterTheText) {
  testApp();
  RecordingTarget target(QSize(1000, 1000));
  Surface s(target);
  s.Scale(0, 0, 1000, 1000);
  s.CurrentX = 100;
  s.CurrentY = 50;
  s.PrintText("ab");
  EXPECT_NEAR(s.CurrentX, 100 + s.TextWidth("ab"), 1e-9);
  EXPECT_EQ(s.CurrentY, 50);
  s.PrintText("c\r\n\r\nd");
  ASSERT_EQ(target.texts.size(), 3u);
  EXPECT_NEAR(target.texts[1].topLeft.x(), 100 + s.TextWidth("ab"), 1e-6);
  EXPECT_EQ(target.texts[2].topLeft.x(), 0);
  EXPECT_NEAR(s.CurrentY, 50 + 2 * s.TextHeight("d"), 1e-9);
  EXPECT_NEAR(target.texts[2].topLeft.y(), 50 + 2 * s.TextHeight("d"), 0.5);
}

// A cell placed anew after it is drawn where PrintText draws it; only the position after its last
// piece is left at that piece's start.
TEST(Surface, PrintTextPlacedAnewDrawsAsPrintTextAndLeavesTheLastPiecesStart) {
  testApp();
  RecordingTarget target(QSize(1000, 1000));
  Surface s(target);
  s.Scale(0, 0, 1000, 1000);
  s.CurrentX = 100;
  s.CurrentY = 50;
  s.PrintText("ab\r\ncd");
  s.CurrentX = 100;
  s.CurrentY = 50;
  s.PrintTextPlacedAnew("ab\r\ncd");
  ASSERT_EQ(target.texts.size(), 4u);
  for (std::size_t k : {0u, 1u}) {
    EXPECT_EQ(target.texts[k + 2].text, target.texts[k].text);
    EXPECT_EQ(target.texts[k + 2].topLeft, target.texts[k].topLeft);
    EXPECT_EQ(target.texts[k + 2].width, target.texts[k].width);
  }
  EXPECT_EQ(s.CurrentX, 0);
  EXPECT_NEAR(s.CurrentY, 50 + s.TextHeight("cd"), 1e-9);
  s.CurrentX = 300;
  s.PrintTextPlacedAnew("e\r\n");
  EXPECT_EQ(target.texts.back().topLeft.x(), 300);
  EXPECT_EQ(s.CurrentX, 0);
  EXPECT_NEAR(s.CurrentY, 50 + 2 * s.TextHeight("e"), 1e-9);
}

// Each text is drawn and measured in the font of its own call, after a change of the font and
// after other drawing set another font on the same painter.
TEST(Surface, EachTextTakesTheFontOfItsCall) {
  testApp();
  RecordingTarget target(QSize(1000, 1000));
  Surface s(target);
  s.Scale(0, 0, 1000, 1000);
  s.Font = QFont(QStringLiteral("Arial"), 10);
  const double regular = s.TextWidth("mmmm");
  s.PrintText("mmmm");
  s.Font.setBold(true);
  const double bold = s.TextWidth("mmmm");
  s.PrintText("mmmm");
  s.Font.setBold(false);
  s.PrintText("mmmm");
  target.Painter().setFont(QFont(QStringLiteral("Arial"), 40));
  s.PrintText("mmmm");
  s.Font.setPointSizeF(20);
  const double larger = s.TextWidth("mmmm");
  s.PrintText("mmmm");
  ASSERT_EQ(target.texts.size(), 5u);
  EXPECT_GT(bold, regular);
  EXPECT_GT(larger, 1.5 * regular);
  const double expected[] = {regular, bold, regular, regular, larger};
  for (std::size_t k = 0; k < 5; ++k) EXPECT_NEAR(target.texts[k].width, expected[k], 1e-6) << k;
}

// The widest of many texts is the widest of them measured one by one: for a table's numbers, and
// for texts whose pairs of letters a font kerns (the width of "AV" below that of "A" and "V"), or
// that hold a character beyond plain ASCII.
TEST(Surface, WidestOfManyTextsIsTheWidestMeasuredOneByOne) {
  testApp();
  RecordingTarget target(QSize(1000, 1000));
  Surface s(target);
  s.Scale(0, 0, 1000, 1000);
  s.Font = QFont(QStringLiteral("Arial"), 10);
  auto oneByOne = [&](const std::vector<QString>& texts) {
    double widest = 0;
    for (const QString& t : texts) widest = std::max(widest, s.TextWidth(t));
    return widest;
  };
  std::vector<QString> numbers;
  for (int k = 0; k < 700; ++k) numbers.push_back(QString::number((k * 7919 % 2000 - 300) / 7.0, 'f', k % 4));
  std::vector<QString> kerned, accented;
  for (int k = 1; k <= 150; ++k) {
    kerned.push_back(QStringLiteral("AV").repeated(k % 12 + 1));
    kerned.push_back(QStringLiteral("X").repeated(k % 23 + 1));
    accented.push_back(QString::number(k) + (k == 77 ? QStringLiteral("\u00e9\u00e9\u00e9\u00e9\u00e9\u00e9") : QString()));
  }
  struct Case { const char* name; const std::vector<QString>* texts; } cases[] = {
      {"numbers", &numbers}, {"kerned", &kerned}, {"accented", &accented}};
  for (const Case& c : cases) {
    for (double points : {10.0, 7.5}) {
      s.Font.setPointSizeF(points);
      EXPECT_EQ(s.WidestTextWidth(*c.texts), oneByOne(*c.texts)) << c.name << " " << points;
    }
  }
  EXPECT_EQ(s.WidestTextWidth({}), 0.0);
}
