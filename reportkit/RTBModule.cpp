#include "reportkit/RTBModule.h"

#include <cmath>
#include "platform/QtText.h"

namespace RTBModule {

rt::Array1<int> SpanStart;
rt::Array1<int> SpanLength;
int RunningPosition = 0;

void gsbResetText(platform::RichTextBox& box, const rt::Array1<int>& tabStops) {
  box.Clear();
  RunningPosition = 0;
  std::vector<double> stops;
  for (int i = 1; i <= tabStops.Count(); ++i) stops.push_back(tabStops(i));
  box.SetTabStops(stops);
}

void gsbAppendSpan(platform::RichTextBox& box, int span, const std::string& text, int tabCount) {
  // Report texts hold Windows-1252 bytes, and the file's name its own.
  gsbAppendShownSpan(box, span, platform::NamesToQString(text), tabCount);
}

void gsbAppendShownSpan(platform::RichTextBox& box, int span, const QString& shown, int tabCount) {
  box.Append(QString(std::max(0, tabCount), QLatin1Char('\t')) + shown);
  if (span == 0) {
    RunningPosition += 2;
    return;
  }
  SpanStart.ReDimPreserve(span);
  SpanLength.ReDimPreserve(span);
  SpanStart(span) = RunningPosition;
  SpanLength(span) = int(shown.size()) + tabCount;
  RunningPosition += SpanLength(span);
}

void gsbStyleSpan(platform::RichTextBox& box, int span, int bold, int italic, int underline, long colour) {
  box.Select(SpanStart(span), SpanLength(span));
  if (bold == -1) box.SetSelBold(true);
  if (italic == -1) box.SetSelItalic(true);
  if (underline == -1) box.SetSelUnderline(true);
  if (colour != 0) box.SetSelColor(colour);
}

rt::Array1<int> gfnTabStops(double widthTwips, const std::vector<double>& fractions, bool truncate) {
  rt::Array1<int> stops(int(fractions.size()));
  for (size_t k = 0; k < fractions.size(); ++k) {
    const double at = widthTwips * fractions[k];
    stops(int(k) + 1) = truncate ? int(at) : int(std::nearbyint(at));
  }
  return stops;
}

void gsbWriteDescription(platform::RichTextBox& box, const rt::Array1<int>& tabStops, const std::string& fileName,
                         const rt::Array1<std::string>& lines, bool convertedFromTypeB) {
  gsbWriteDescription(box, tabStops, fileName, lines,
                      convertedFromTypeB ? std::string("Note: Candela values converted from Type-B to Type-C") : "");
}

void gsbWriteDescription(platform::RichTextBox& box, const rt::Array1<int>& tabStops, const std::string& fileName,
                         const rt::Array1<std::string>& lines, const std::string& note) {
  const std::string crlf = "\r\n";
  gsbResetText(box, tabStops);
  int span = 0;
  gsbAppendSpan(box, ++span, "Photometric Filename:", 0);
  gsbAppendSpan(box, ++span, fileName + crlf + crlf, 1);
  gsbAppendSpan(box, ++span, "Descriptive Information (From Photometric File)" + crlf, 0);
  for (int k = 1; k <= lines.Count(); ++k) gsbAppendShownSpan(box, ++span, platform::HeaderToQString(lines(k) + crlf), 0);
  if (!note.empty()) gsbAppendSpan(box, ++span, crlf + note + crlf, 0);
  gsbStyleSpan(box, 1, -1, 0, 0, 0);
  gsbStyleSpan(box, 3, -1, 0, -1, 0);
}

}  // namespace RTBModule
