// A program that starts as the suite's programs do, for the tests of reading the fonts ahead.
//   fonts_helper ahead|plain            prints the font families the application finds and the
//                                       size of a text in its font and in bold, with the fonts
//                                       read ahead on a thread or by Qt on its own
//   fonts_helper ahead quit             ends as soon as its application is made, while the
//                                       thread may still be filling the font database
//   fonts_helper ahead none             ends without making an application
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetricsF>

#include <cstdio>
#include <optional>
#include <string>

#include "platform/FontsAhead.h"

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "", then = argc > 2 ? argv[2] : "";
  std::optional<platform::FontsAhead> fonts;
  if (mode == "ahead") fonts.emplace();
  if (then == "none") return 0;
  int qtArgc = 1;
  QApplication app(qtArgc, argv);
  if (fonts) fonts->ApplicationMade();
  if (then == "quit") return 0;
  // A text measured at once, as a window's first label is, then the families.
  QFont font = QApplication::font();
  const QString text = QStringLiteral("Road Report 0123456789");
  const QSizeF plain = QFontMetricsF(font).size(0, text);
  font.setBold(true);
  const QSizeF bold = QFontMetricsF(font).size(0, text);
  std::printf("%s\n%.4f %.4f %.4f %.4f\n", QFontDatabase::families().join(QLatin1Char(',')).toUtf8().constData(),
              plain.width(), plain.height(), bold.width(), bold.height());
  return 0;
}
