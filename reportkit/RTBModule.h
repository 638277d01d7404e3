#pragma once
// Rich-text report boxes built from numbered pieces (spans) laid out with tab stops, and styled
// afterwards by span number.
#include <string>
#include <vector>

#include "platform/RichText.h"
#include "runtime/Array.h"

namespace RTBModule {

// Where span n begins (0-based character position) and how many characters it has, its leading
// tabs included; the position of the next piece.
extern rt::Array1<int> SpanStart;
extern rt::Array1<int> SpanLength;
extern int RunningPosition;

// Empties the box and sets its tab stops (twips), tabStops(1) being the first.
void gsbResetText(platform::RichTextBox& box, const rt::Array1<int>& tabStops);
// Appends tabCount tabs and the text; span 0 is an unstyled two-character piece (CR LF, two
// blanks), spans from 1 up are remembered for styling.
void gsbAppendSpan(platform::RichTextBox& box, int span, const std::string& text, int tabCount);
// The same for a text already shown (a file's own lines, through platform::HeaderToQString).
void gsbAppendShownSpan(platform::RichTextBox& box, int span, const QString& shown, int tabCount);
// Adds the styles whose flag is -1 and the colour when it is not 0; never removes a style.
void gsbStyleSpan(platform::RichTextBox& box, int span, int bold, int italic, int underline, long colour);

// Tab stops (twips) at fractions of a box's width in twips, each rounded to the nearest twip with
// a half to the even neighbour, or cut to whole twips when truncate is set.
rt::Array1<int> gfnTabStops(double widthTwips, const std::vector<double>& fractions, bool truncate = false);

// The report tools' description box: "Photometric Filename:" (bold), the file's name and extension,
// "Descriptive Information (From Photometric File)" (bold, underlined), the keyword lines, and the
// note of a web converted from Type B to Type C.
void gsbWriteDescription(platform::RichTextBox& box, const rt::Array1<int>& tabStops, const std::string& fileName,
                         const rt::Array1<std::string>& lines, bool convertedFromTypeB);
// The same with the conversion note the tool gives (none when empty).
void gsbWriteDescription(platform::RichTextBox& box, const rt::Array1<int>& tabStops, const std::string& fileName,
                         const rt::Array1<std::string>& lines, const std::string& note);

}  // namespace RTBModule
