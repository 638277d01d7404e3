#include "platform/RichText.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QScrollBar>
#include <QTextOption>
#include <algorithm>
#include <cmath>
#include <map>

#include "platform/Clipboard.h"
#include "platform/Surface.h"

namespace platform {

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(false);
  setReadOnly(false);
}

void RichTextBox::Clear() {
  // Text appended since the last layout is thrown away unlaid: it goes within the open edit, so
  // that ending the edit lays out an empty document rather than the text about to be cleared.
  if (!appending_.isNull()) {
    appending_.select(QTextCursor::Document);
    appending_.removeSelectedText();
  }
  endAppending();
  text_.clear();
  document()->clear();
  // The stops as set again, for the new text to fit them afresh.
  tabs_.clear();
  for (double t : stops_) tabs_.append(QTextOption::Tab(t / 15.0, QTextOption::LeftTab));
  applyTabStops();
  fitDue_ = false;
  selection_ = QTextCursor();
  selStart_ = selLength_ = 0;
}

void RichTextBox::Append(const QString& text) {
  text_ += text;
  // The pieces go in within one edit, so that the document is laid out once for all of them
  // (when the edit ends) rather than again for every piece.
  if (appending_.isNull()) {
    appending_ = QTextCursor(document());
    appending_.beginEditBlock();
  }
  QTextCursor& c = appending_;
  c.movePosition(QTextCursor::End);
  QString plain = text;
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  c.setCharFormat(QTextCharFormat());
  // The new paragraphs inherit the last one's block format, and with it the stops as last fitted.
  c.insertText(plain);
  // A report appends its lines piece by piece and styles them afterwards: the stops are fitted
  // once, to the whole styled text, when the edit ends.
  scheduleFit();
}

void RichTextBox::endAppending() {
  if (appending_.isNull()) return;
  appending_.endEditBlock();
  appending_ = QTextCursor();
}

void RichTextBox::scheduleFit() {
  if (fitDue_) return;
  fitDue_ = true;
  QMetaObject::invokeMethod(this, [this] { if (fitDue_) FitTabStops(); }, Qt::QueuedConnection);
}

void RichTextBox::resizeEvent(QResizeEvent* event) {
  QTextEdit::resizeEvent(event);
  // The box's room decides how much of their spare room the columns of a wide table give up.
  if (!stops_.empty() && !document()->isEmpty()) scheduleFit();
}

void RichTextBox::showEvent(QShowEvent* event) {
  QTextEdit::showEvent(event);
  if (!stops_.empty() && !document()->isEmpty()) scheduleFit();
}

namespace {

// The widths of a line's tab-separated fields, each piece measured in its own style's font;
// advances holds the pieces measured before (a box is fitted again on each change of its size,
// and a box written again for other widths holds the same pieces).
QList<qreal> fieldWidths(const QTextBlock& block, const QFont& base, QHash<std::pair<QFont, QString>, qreal>& advances) {
  QList<qreal> widths{0};
  for (auto it = block.begin(); !it.atEnd(); ++it) {
    const QTextFragment fragment = it.fragment();
    const QFont font = fragment.charFormat().font().resolve(base);
    const QStringList parts = fragment.text().split(QLatin1Char('\t'));
    for (qsizetype k = 0; k < parts.size(); ++k) {
      if (k > 0) widths.append(0);
      if (parts[k].isEmpty()) continue;
      auto at = advances.find({font, parts[k]});
      if (at == advances.end()) {
        if (advances.size() >= 4096) advances.clear();  // a box rewritten for file after file
        at = advances.insert({font, parts[k]}, QFontMetricsF(font).horizontalAdvance(parts[k]));
      }
      widths.last() += *at;
    }
  }
  return widths;
}

// Stop `from` and the later ones moved right, so that the later columns keep their widths.
void shiftStops(QList<QTextOption::Tab>& tabs, qsizetype from, qreal by) {
  for (qsizetype k = from; k < tabs.size(); ++k) tabs[k].position += by;
}

}  // namespace

QList<QTextOption::Tab> RichTextBox::fittedTabs(std::vector<QList<qreal>>* fields) const {
  QList<QTextOption::Tab> tabs;
  for (double t : stops_) tabs.append(QTextOption::Tab(t / 15.0, QTextOption::LeftTab));
  const QFont base = document()->defaultFont();
  const qreal gap = QFontMetricsF(base).horizontalAdvance(QLatin1Char(' '));
  std::vector<QList<qreal>> held;
  std::vector<QList<qreal>>& lines = fields ? *fields : held;
  lines.clear();
  qsizetype most = 0;
  for (QTextBlock b = document()->begin(); b.isValid(); b = b.next()) {
    lines.push_back(fieldWidths(b, base, advances_));
    most = std::max(most, lines.back().size());
  }
  if (most < 2) return tabs;
  // The rows: field i begins at stop i - 1 and ends a blank before stop i; a column without text
  // keeps a blank's width, so that two tabs in a row still reach two stops.
  auto holdRows = [&](QList<QTextOption::Tab>& stops) {
    for (qsizetype i = 0; i < stops.size() && i + 1 < most; ++i) {
      const qreal start = i == 0 ? 0 : stops[i - 1].position;
      qreal need = start + gap - stops[i].position;
      for (const QList<qreal>& w : lines)
        if (w.size() == most) need = std::max(need, start + w[i] + gap - stops[i].position);
      if (need > 0) shiftStops(stops, i, need);
    }
  };
  holdRows(tabs);
  // Where the rows end: at the last stop they reach, with the widest field there.
  auto rowsEnd = [&](const QList<QTextOption::Tab>& stops) {
    const qsizetype last = std::min(stops.size(), most - 1);
    qreal widest = 0;
    for (const QList<qreal>& w : lines)
      if (w.size() == most) widest = std::max(widest, w[last]);
    return (last > 0 ? stops[last - 1].position : 0) + widest;
  };
  // A table wider than the box gives up the room its columns have beyond their text, each in
  // proportion, until it fits or every column is as narrow as its text. A box not shown has no
  // room of its own yet (it is fitted again when shown).
  const qreal room = viewport()->width() - 2 * document()->documentMargin() -
                     (verticalScrollBar()->isVisible() ? 0 : verticalScrollBar()->sizeHint().width());
  if (isVisible() && rowsEnd(tabs) > room) {
    QList<QTextOption::Tab> least = tabs;
    for (QTextOption::Tab& t : least) t.position = 0;
    holdRows(least);
    const qreal spare = rowsEnd(tabs) - rowsEnd(least);
    const qreal keep = spare > 0 ? std::clamp((room - rowsEnd(least)) / spare, qreal(0), qreal(1)) : 1;
    for (qsizetype k = 0; k < tabs.size(); ++k)
      tabs[k].position = least[k].position + keep * (tabs[k].position - least[k].position);
  }
  // The headings: a field after the first starts at the first stop beyond the text before it (a
  // blank beyond it) and ends a blank before the next stop. A stop moved for one heading may move
  // a field of another, hence the rounds; the stops only move right, and a round that moves none
  // ends them.
  for (int round = 0; round < 8; ++round) {
    bool moved = false;
    auto atLeast = [&](qsizetype stop, qreal x) {
      if (tabs[stop].position >= x) return;
      shiftStops(tabs, stop, x - tabs[stop].position);
      moved = true;
    };
    for (const QList<qreal>& w : lines) {
      if (w.size() < 2 || w.size() == most) continue;
      qreal x = w[0];
      for (qsizetype k = 1; k < w.size(); ++k) {
        qsizetype j = 0;
        while (j < tabs.size() && tabs[j].position <= x) ++j;
        if (j == tabs.size()) break;  // past the last stop: no column holds the rest
        if (w[k - 1] > 0) atLeast(j, x + gap);
        x = tabs[j].position + w[k];
        if (j + 1 < tabs.size() && w[k] > 0) atLeast(j + 1, x + gap);
      }
    }
    if (!moved) break;
  }
  return tabs;
}

void RichTextBox::FitTabStops() {
  fitDue_ = false;
  if (!stops_.empty()) {
    const QList<QTextOption::Tab> tabs = fittedTabs();
    if (tabs != tabs_) {
      tabs_ = tabs;
      applyTabStops();
    }
  }
  endAppending();  // the one layout of the text and its stops
}

qreal RichTextBox::FittedLineWidth() const {
  std::vector<QList<qreal>> lines;
  const QList<QTextOption::Tab> tabs = fittedTabs(&lines);
  qreal distance = document()->defaultTextOption().tabStopDistance();
  if (distance <= 0) distance = 80;
  // The layout places text in 64ths of a pixel, the stops too.
  auto placed = [](qreal at) { return std::trunc(at * 64) / 64; };
  distance = placed(distance);
  qreal widest = 0;
  for (const QList<qreal>& w : lines) {
    qreal x = w[0];
    for (qsizetype k = 1; k < w.size(); ++k) {
      auto stop = std::find_if(tabs.begin(), tabs.end(), [&](const QTextOption::Tab& t) { return placed(t.position) > x; });
      x = (stop != tabs.end() ? placed(stop->position) : (std::floor(x / distance) + 1) * distance) + w[k];
    }
    widest = std::max(widest, x);
  }
  return widest;
}

void RichTextBox::applyTabStops() {
  // The layout takes a paragraph's tab stops from its block format (the document's default
  // option only for a block without any); within the appending edit when one is open.
  QTextCursor c(document());
  c.beginEditBlock();
  c.select(QTextCursor::Document);
  QTextBlockFormat block;
  block.setTabPositions(tabs_);
  c.mergeBlockFormat(block);
  c.endEditBlock();
}

void RichTextBox::SetTabStops(const std::vector<double>& twips) {
  stops_ = twips;
  tabs_.clear();
  for (double t : twips) tabs_.append(QTextOption::Tab(t / 15.0, QTextOption::LeftTab));
  QTextOption option = document()->defaultTextOption();
  option.setTabs(tabs_);
  document()->setDefaultTextOption(option);
  applyTabStops();
  // A box of tabbed lines keeps each line whole: what is wider than the box scrolls.
  if (!tabs_.isEmpty() && !wrapLongLines_) setLineWrapMode(QTextEdit::NoWrap);
  if (!document()->isEmpty()) FitTabStops();
}

void RichTextBox::SetWrapLongLines(bool on) {
  wrapLongLines_ = on;
  setLineWrapMode(on || tabs_.isEmpty() ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
}

std::vector<double> RichTextBox::TabStops() const { return stops_; }

int RichTextBox::docPosition(int textPosition) const {
  int doc = 0;
  const int n = std::min<int>(textPosition, text_.size());
  for (int i = 0; i < n; ++i) {
    if (text_[i] == QLatin1Char('\r') && i + 1 < text_.size() && text_[i + 1] == QLatin1Char('\n')) {
      if (i + 1 < n) ++i;  // the LF of a CR LF is part of the same break
    }
    ++doc;
  }
  return doc + std::max(0, textPosition - n);
}

void RichTextBox::Select(int start, int length) {
  selStart_ = std::max(0, std::min<int>(start, text_.size()));
  selLength_ = std::max(0, std::min<int>(length, text_.size() - selStart_));
  // The selection is the one the styling works on; the box does not show it as selected text.
  selection_ = QTextCursor(document());
  selection_.setPosition(docPosition(selStart_));
  selection_.setPosition(docPosition(selStart_ + selLength_), QTextCursor::KeepAnchor);
}

void RichTextBox::mergeSelection(const QTextCharFormat& format) {
  if (selection_.isNull() || selection_.document() != document() || !selection_.hasSelection()) return;
  selection_.mergeCharFormat(format);
}

void RichTextBox::SetSelBold(bool on) {
  QTextCharFormat f;
  f.setFontWeight(on ? QFont::Bold : QFont::Normal);
  mergeSelection(f);
}

void RichTextBox::SetSelItalic(bool on) {
  QTextCharFormat f;
  f.setFontItalic(on);
  mergeSelection(f);
}

void RichTextBox::SetSelUnderline(bool on) {
  QTextCharFormat f;
  f.setFontUnderline(on);
  mergeSelection(f);
}

void RichTextBox::SetSelColor(long rgb) {
  QTextCharFormat f;
  f.setForeground(ColorFromRGB(rgb));
  mergeSelection(f);
}

QByteArray RichTextBox::ToRtf() {
  if (fitDue_ || !appending_.isNull()) FitTabStops();
  return DocumentToRtf(*document());
}

void RichTextBox::CopyToClipboard() { Clipboard::SetRtf(ToRtf(), toPlainText()); }

static void appendEscaped(QByteArray& out, const QString& text) {
  for (QChar ch : text) {
    const char16_t u = ch.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += char(u);
    } else if (u == '\t') {
      out += "\\tab ";
    } else if (u == QChar::LineSeparator || u == QChar::ParagraphSeparator) {
      out += "\\line ";
    } else if (u < 0x80) {
      out += char(u);
    } else {
      out += "\\u" + QByteArray::number(int(int16_t(u))) + "?";
    }
  }
}

QByteArray DocumentToRtf(const QTextDocument& document) {
  // Colour table: entry 0 is the default (auto) colour.
  std::map<long, int> colours;
  std::vector<long> order;
  for (QTextBlock b = document.begin(); b.isValid(); b = b.next())
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextCharFormat f = it.fragment().charFormat();
      if (f.hasProperty(QTextFormat::ForegroundBrush)) {
        const long rgb = RGBFromColor(f.foreground().color());
        if (colours.emplace(rgb, int(order.size()) + 1).second) order.push_back(rgb);
      }
    }

  QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n{\\colortbl ;";
  for (long rgb : order)
    out += "\\red" + QByteArray::number(int(rgb & 0xFF)) + "\\green" +
           QByteArray::number(int((rgb >> 8) & 0xFF)) + "\\blue" +
           QByteArray::number(int((rgb >> 16) & 0xFF)) + ";";
  out += "}\r\n";
  // The stops as the paragraphs hold them (fitted to this desktop's fonts).
  const QList<QTextOption::Tab> tabs = document.begin().blockFormat().tabPositions().isEmpty()
                                           ? document.defaultTextOption().tabs()
                                           : document.begin().blockFormat().tabPositions();
  out += "\\pard";
  for (const QTextOption::Tab& t : tabs) out += "\\tx" + QByteArray::number(qRound(t.position * 15.0));
  out += "\\plain\\f0\\fs17 ";
  bool first = true;
  for (QTextBlock b = document.begin(); b.isValid(); b = b.next()) {
    if (!first) out += "\\par\r\n";
    first = false;
    for (auto it = b.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      const QTextCharFormat f = frag.charFormat();
      QByteArray on, off;
      if (f.fontWeight() >= QFont::Bold) { on += "\\b"; off += "\\b0"; }
      if (f.fontItalic()) { on += "\\i"; off += "\\i0"; }
      if (f.fontUnderline()) { on += "\\ul"; off += "\\ulnone"; }
      if (f.hasProperty(QTextFormat::ForegroundBrush)) {
        on += "\\cf" + QByteArray::number(colours[RGBFromColor(f.foreground().color())]);
        off += "\\cf0";
      }
      if (on.isEmpty()) {
        appendEscaped(out, frag.text());
      } else {
        out += "{" + on + " ";
        appendEscaped(out, frag.text());
        out += "}";
      }
    }
  }
  out += "\\par\r\n}";
  return out;
}

}  // namespace platform
