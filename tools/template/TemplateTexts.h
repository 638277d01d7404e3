#pragma once
// The template's texts: the nine layout data lines of the "Specifications" box, the descriptive
// line (file name, mounting height and common angles), the keyword list of "Keywords.txt", the
// description built from the file's keyword lines, and the wrap that keeps the description's lines
// within the printed template's width.
#include <functional>
#include <string>
#include <vector>

#include "readers/PhotometricRecord.h"
#include "runtime/Array.h"

namespace TemplateMod {

// The layout data lines (without line ends) for LuminaireList and the last calculation; empty for
// an empty luminaire list (the box then keeps its text).
std::vector<std::string> gfnSpecificationLines(const PhotometricRecord& record, const std::string& arrangement,
                                               bool locationsFromArrangement, bool offsetEnabled);

// The first luminaire's values and the units at the last descriptive line.
struct DescValues {
  double Z = 0;
  float Tilt = 0, Roll = 0, Spin = 0;
  int InputUnits = 0;
};
extern DescValues LastDescValues;
// The descriptive line for LuminaireList: current when the first luminaire and the units are as at
// the last call, or when the list is empty; filePath's name without folder and extension first.
std::string gfnTemplateDesc(const std::string& current, const std::string& filePath);

// "Keywords.txt": every line trimmed, or the one entry "[MANUFAC]" when the file is missing or
// cannot be read.
extern rt::Array1<std::string> KeywordList;
void gsbReadKeywordList(const std::string& path);

// The description box's text from the record's keyword lines and the description settings, each
// line ended by CR LF.
std::string gfnKeywordDescription(const rt::Array1<std::string>& keywordLines);
inline constexpr const char* NoKeywordDataLine =
    "No keyword data found. Recommend de-selecting 'Select Description By Keyword' in Settings.";

// The description's wrap width (twips of Arial 10.5) for the template size; a size outside 0..2
// wraps as size 0.
int gfnWrapWidth(int plotSize);
// Breaks the lines of text wider than width (measured by textWidth, widest line of a text) at their
// last blank that fits, or between characters when none does. False (text and caret untouched) when
// the whole text fits; else text is the wrapped text and caret moves past the line ends written
// before it.
bool gfnWrapDescription(std::string& text, double width, const std::function<double(const std::string&)>& textWidth,
                        int& caret);

}  // namespace TemplateMod
