#pragma once
// The numbers of a report text that carry more digits than a single holds: every number with a
// fraction and more than seven significant digits (a fixed format's trailing zeros after the point
// do not count), one a line, empty when there is none. Also for a printed report, read back with
// pdftotext.
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <string>

inline std::string LongNumbers(const QString& text) {
  std::string found;
  static const QRegularExpression number(QStringLiteral("\\d[\\d,]*(?:\\.\\d+)?|\\.\\d+"));
  for (auto it = number.globalMatch(text); it.hasNext();) {
    QString n = it.next().captured(0);
    n.remove(QLatin1Char(','));
    if (n.contains(QLatin1Char('.'))) {
      while (n.endsWith(QLatin1Char('0'))) n.chop(1);
      if (n.endsWith(QLatin1Char('.'))) n.chop(1);
    }
    QString digits = n;
    digits.remove(QLatin1Char('.'));
    while (digits.startsWith(QLatin1Char('0'))) digits.remove(0, 1);
    // A whole number is a rounded figure (lumens of a large floodlight run to eight digits); the
    // digits a widened single brings show after the point.
    if (!n.contains(QLatin1Char('.'))) continue;
    if (digits.size() > 7) found += n.toStdString() + "\n";
  }
  return found;
}

// The same for each page of a PDF file; "<pdftotext failed>" when it cannot be read.
inline std::string LongNumbersInPdf(const QString& pdf) {
  QProcess p;
  p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return "<pdftotext failed>";
  return LongNumbers(QString::fromUtf8(p.readAllStandardOutput()));
}
