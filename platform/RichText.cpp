#include "platform/RichText.h"

#include <QFontMetricsF>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextOption>
#include <map>

#include "platform/Clipboard.h"
#include "platform/Surface.h"

namespace platform {

RichTextBox::RichTextBox(QWidget* parent) : QTextEdit(parent) {
  setAcceptRichText(false);
  setReadOnly(false);
}

void RichTextBox::Clear() {
  text_.clear();
  document()->clear();
  // The stops as set again, for the new text to fit them afresh.
  tabs_.clear();
  for (double t : stops_) tabs_.append(QTextOption::Tab(t / 15.0, QTextOption::LeftTab));
  applyTabStops();
  selection_ = QTextCursor();
  selStart_ = selLength_ = 0;
}

void RichTextBox::Append(const QString& text) {
  text_ += text;
  QTextCursor c(document());
  c.movePosition(QTextCursor::End);
  QString plain = text;
  plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  plain.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  c.setCharFormat(QTextCharFormat());
  // The layout takes a paragraph's tab stops from its block format (the document's default
  // option only for a block without any): the new paragraphs inherit the last one's.
  QTextBlockFormat block = c.blockFormat();
  if (block.tabPositions() != tabs_) {
    block.setTabPositions(tabs_);
    c.setBlockFormat(block);
  }
  const int first = c.blockNumber();
  c.insertText(plain);
  if (!tabs_.isEmpty()) fitTabStops(first);
}

void RichTextBox::fitTabStops(int firstBlock) {
  // Measured bold, as a styled heading may be: a column is never narrower than its text.
  QFont bold = document()->defaultFont();
  bold.setBold(true);
  const QFontMetricsF metrics(bold);
  const qreal gap = metrics.horizontalAdvance(QLatin1Char(' '));
  bool grown = false;
  for (QTextBlock b = document()->findBlockByNumber(firstBlock); b.isValid(); b = b.next()) {
    const QStringList fields = b.text().split(QLatin1Char('\t'));
    // Field i begins at stop i - 1 and must end before stop i.
    for (int i = 0; i + 1 < fields.size() && i < tabs_.size(); ++i) {
      if (fields[i].isEmpty()) continue;
      const qreal start = i == 0 ? 0 : tabs_[i - 1].position;
      const qreal need = start + metrics.horizontalAdvance(fields[i]) + gap - tabs_[i].position;
      if (need <= 0) continue;
      for (int k = i; k < tabs_.size(); ++k) tabs_[k].position += need;  // the later columns keep their widths
      grown = true;
    }
  }
  if (grown) applyTabStops();
}

void RichTextBox::applyTabStops() {
  QTextOption option = document()->defaultTextOption();
  option.setTabs(tabs_);
  document()->setDefaultTextOption(option);
  QTextCursor c(document());
  c.select(QTextCursor::Document);
  QTextBlockFormat block;
  block.setTabPositions(tabs_);
  c.mergeBlockFormat(block);
}

void RichTextBox::SetTabStops(const std::vector<double>& twips) {
  stops_ = twips;
  tabs_.clear();
  for (double t : twips) tabs_.append(QTextOption::Tab(t / 15.0, QTextOption::LeftTab));
  applyTabStops();
  // A table (two columns or more) keeps its rows whole: what is wider than the box scrolls.
  if (tabs_.size() >= 2) setLineWrapMode(QTextEdit::NoWrap);
  if (!tabs_.isEmpty() && !document()->isEmpty()) fitTabStops(0);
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

QByteArray RichTextBox::ToRtf() const { return DocumentToRtf(*document()); }

void RichTextBox::CopyToClipboard() const { Clipboard::SetRtf(ToRtf(), toPlainText()); }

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
  const QList<QTextOption::Tab> tabs = document.defaultTextOption().tabs();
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
