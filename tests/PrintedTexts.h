#pragma once
// The texts a printer recorded (Printer::RecordInto), each with its top-left corner in twips of
// the page, the number of the page it lies on and where it ends (twips), in the order they were
// printed.
#include <QPointF>
#include <QRegularExpression>
#include <QString>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/RecordingTarget.h"
#include "platform/Surface.h"

struct PrintedText {
  QString text;
  QPointF at;  // twips
  int page;
  double right = 0;  // twips: the left edge plus the text's advance
};

inline std::vector<PrintedText> PrintedTexts(const platform::RecordingTarget& rec, platform::Surface& page) {
  std::vector<PrintedText> out;
  int number = 1;
  for (const auto& c : rec.calls) {
    if (c.kind == platform::RecordingTarget::Call::Page) number = int(c.index);
    if (c.kind != platform::RecordingTarget::Call::Text) continue;
    const auto& t = rec.texts[c.index];
    out.push_back({t.text, page.FromPixels(t.topLeft), number,
                   page.FromPixels(t.topLeft + QPointF(t.width, 0)).x()});
  }
  return out;
}

// The printed texts by line: texts of one page at one height, left to right, blank ones left out.
inline std::vector<std::vector<PrintedText>> PrintedLines(const std::vector<PrintedText>& texts) {
  std::vector<std::vector<PrintedText>> lines;
  for (const PrintedText& t : texts) {
    if (t.text.trimmed().isEmpty()) continue;
    auto line = std::find_if(lines.begin(), lines.end(), [&t](const std::vector<PrintedText>& l) {
      return l.front().page == t.page && std::abs(l.front().at.y() - t.at.y()) < 1;
    });
    if (line == lines.end()) lines.push_back({t});
    else line->push_back(t);
  }
  for (auto& l : lines)
    std::stable_sort(l.begin(), l.end(), [](const PrintedText& a, const PrintedText& b) { return a.at.x() < b.at.x(); });
  return lines;
}

// Texts of one line that run into each other: a text ends less than half a character (about a
// blank) before the next begins. One line per fault, empty when there is none.
inline std::string TouchingTexts(const std::vector<PrintedText>& texts) {
  std::string faults;
  for (const auto& line : PrintedLines(texts))
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      const PrintedText& a = line[i];
      const double character = (a.right - a.at.x()) / std::max<qsizetype>(1, a.text.size());
      if (line[i + 1].at.x() - a.right < 0.45 * character)
        faults += "page " + std::to_string(a.page) + ": \"" + a.text.toStdString() + "\" runs into \"" +
                  line[i + 1].text.toStdString() + "\"\n";
    }
  return faults;
}

// A candela tabulation read back from its page: under each block's angle row (the bold angles
// after "Angles") every row holds its vertical angle and one number (with its "*" where marked)
// in each angle's column, and no text runs into the next. Faults has one line per fault.
struct CandelaReading {
  int Values = 0;  // the numbers of the rows, their vertical angles left out
  std::string Faults;
};
inline CandelaReading ReadCandelaRows(const std::vector<PrintedText>& texts) {
  static const QRegularExpression number(QStringLiteral("^-?\\d+(\\.\\d+)?( \\*)?$"));
  auto numbers = [](const std::vector<PrintedText>& line, size_t from) {
    for (size_t i = from; i < line.size(); ++i)
      if (!number.match(line[i].text.trimmed()).hasMatch()) return false;
    return line.size() > from;
  };
  CandelaReading reading;
  std::vector<double> columns;  // the current block's angle columns
  bool afterAngles = false;
  for (const auto& line : PrintedLines(texts)) {
    const bool anglesFirst = line.front().text.trimmed() == "Angles";
    if ((anglesFirst && numbers(line, 1)) || (afterAngles && numbers(line, 0))) {
      columns.clear();
      for (size_t i = anglesFirst ? 1 : 0; i < line.size(); ++i) columns.push_back(line[i].at.x());
    } else if (!columns.empty() && numbers(line, 0)) {
      reading.Values += int(line.size()) - 1;
      const std::string where = "page " + std::to_string(line.front().page) + " row " + line.front().text.toStdString();
      if (line.size() != columns.size() + 1)
        reading.Faults += where + ": " + std::to_string(line.size() - 1) + " numbers for " +
                          std::to_string(columns.size()) + " angles\n";
      else
        for (size_t i = 0; i < columns.size(); ++i)
          if (std::abs(line[i + 1].at.x() - columns[i]) > 1)
            reading.Faults += where + ": \"" + line[i + 1].text.toStdString() + "\" is not under its angle\n";
    }
    afterAngles = line.size() == 1 && anglesFirst;
  }
  reading.Faults += TouchingTexts(texts);
  return reading;
}
