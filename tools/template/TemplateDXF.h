#pragma once
// The template as a DXF drawing: one block "Template" on the layer "TemplateLayer" with every
// isoline segment and placed symbol segment as a LINE and every isoline label as a TEXT, and one
// INSERT of the block at the origin; every item on a line of its own ended by CR LF, numbers as
// rt::Str writes them with one blank after. Isoline colours become AutoCAD Color Index numbers
// through the colour table "ACAD ACI Color Map.dat" of the program folder: 255 records of red,
// green and blue fractions, three little-endian IEEE singles each.
#include <string>
#include <vector>

namespace TemplateMod {

inline constexpr int ColorMapSize = 255;
inline constexpr const char* ColorMapFileName = "ACAD ACI Color Map.dat";

struct ColorMapEntry {
  float Red = 0, Green = 0, Blue = 0;  // fractions from 0 to 1
};
// Entry n - 1 describes ACI colour n.
using ColorMap = std::vector<ColorMapEntry>;
// The colour table file the export reads; empty: ColorMapFileName in the program folder.
extern std::string ColorMapPath;

// The 255 records of a colour table file's bytes (bytes beyond them are not read). A table shorter
// than 255 records, or holding a value that is not a fraction from 0 to 1, raises with a
// description that says so.
ColorMap gfnParseColorMap(const std::string& bytes);
// The colour table file at path; raises as gfnParseColorMap, or with the file error of the read.
ColorMap gfnLoadColorMap(const std::string& path);

// 255 x fraction in single precision, rounded up to a whole number (a whole number stays).
int mfnRoundUp(float fraction);
// The ACI number of an RGB colour (red + 256 green + 65536 blue): the entry whose rounded-up
// components lie nearest by summed differences, the lowest number of equals; 0 for no entries.
int mfnACI(long rgb, const ColorMap& map);

// The height of the labels' TEXT items: 6 x 1.33 x (isoLabelSize / 4) / 72 x 12, divided by 3.28
// when the input units are metres.
float gfnDXFTextHeight(float isoLabelSize, int inputUnits);
// The path typed with its extension replaced by ".dxf": the folder up to its last "/", the name up
// to its last ".", then ".dxf".
std::string gfnDXFPath(const std::string& typed);

// The drawing of IsolineSegments, IsolineLabels and SymbolSegments as the file's text.
std::string gfnDXFText(const ColorMap& map);
// Writes the drawing to path, replacing a file there whole; errorText is empty on success and
// holds the failure's description otherwise (nothing is written then).
void gsbExportDXFFile(const std::string& path, const ColorMap& map, std::string& errorText);

}  // namespace TemplateMod
