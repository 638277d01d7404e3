#include "tools/template/TemplateDXF.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

#include "reportkit/ReportNumbers.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "runtime/TextFile.h"
#include "tools/template/TemplateCalc.h"
#include "tools/template/TemplateSettings.h"
#include "tools/template/TemplateSymbols.h"

namespace TemplateMod {

std::string ColorMapPath;

namespace {

constexpr int RecordBytes = 12;

float littleEndianSingle(const std::string& bytes, std::size_t at) {
  std::uint32_t bits = 0;
  for (int k = 3; k >= 0; --k) bits = (bits << 8) | static_cast<unsigned char>(bytes[at + std::size_t(k)]);
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

// The file's lines: every item ends with CR LF; a number has a blank (or its minus sign) before it
// and a blank after it.
class DxfLines {
 public:
  void Text(const std::string& item) {
    // A control character would end the line early and add items of its own.
    std::string clean = item;
    for (char& c : clean)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    out_ += clean + "\r\n";
  }
  void Number(int value) { out_ += rt::Str(value) + " \r\n"; }
  void Number(double value) { out_ += rt::Str(value) + " \r\n"; }
  void Number(float value) { out_ += rt::Str(value) + " \r\n"; }
  // A group code and its value.
  template <class T>
  void Item(int code, const T& value) {
    Number(code);
    if constexpr (std::is_same_v<T, std::string> || std::is_convertible_v<T, const char*>)
      Text(value);
    else
      Number(value);
  }
  const std::string& Bytes() const { return out_; }

 private:
  std::string out_;
};

void exportHeader(DxfLines& f) {
  f.Item(0, "SECTION");
  f.Item(2, "HEADER");
  f.Item(9, "$LUNITS");
  f.Item(70, 2);
  f.Item(0, "ENDSEC");
}

void exportTables(DxfLines& f) {
  f.Item(0, "SECTION");
  f.Item(2, "TABLES");
  f.Item(0, "TABLE");
  f.Item(2, "LTYPE");
  f.Item(70, 1);
  f.Item(0, "LTYPE");
  f.Item(2, "CONTINUOUS");
  f.Item(70, 0);
  f.Item(3, "Solid line");
  f.Item(72, 65);
  f.Item(73, 0);
  f.Item(40, 0);
  f.Item(0, "ENDTAB");
  f.Item(0, "TABLE");
  f.Item(2, "LAYER");
  f.Item(70, 0);
  f.Item(0, "LAYER");
  f.Item(2, "TemplateLayer");
  f.Item(62, 7);
  f.Item(6, "CONTINUOUS");
  f.Item(70, 0);
  f.Item(0, "ENDTAB");
  f.Item(0, "ENDSEC");
}

void exportLine(DxfLines& f, double x1, double y1, double x2, double y2, int color) {
  f.Item(0, "LINE");
  f.Item(8, "TemplateLayer");
  f.Item(6, "CONTINUOUS");
  f.Item(10, x1);
  f.Item(20, y1);
  f.Item(30, 0);
  f.Item(11, x2);
  f.Item(21, y2);
  f.Item(31, 0);
  f.Item(62, color);
}

void exportBlocks(DxfLines& f, const ColorMap& map) {
  f.Item(0, "SECTION");
  f.Item(2, "BLOCKS");
  f.Item(0, "BLOCK");
  f.Item(8, "TemplateLayer");
  f.Item(2, "Template");
  f.Item(70, 0);
  f.Item(10, 0);
  f.Item(20, 0);
  f.Item(30, 0);
  for (int i = 1; i <= IsolineSegments.Count(); ++i) {
    const IsolineSegment& s = IsolineSegments(i);
    exportLine(f, s.X1, s.Y1, s.X2, s.Y2, mfnACI(s.Color, map));
  }
  const float h = gfnDXFTextHeight(TemplateSettings.IsoLabelSize, TemplateSettings.InputUnits);
  for (int i = 1; i <= IsolineLabels.Count(); ++i) {
    const IsolineLabel& l = IsolineLabels(i);
    f.Item(0, "TEXT");
    f.Item(8, "TemplateLayer");
    f.Item(10, l.X);
    f.Item(20, l.Y - double(h) / 1.35);
    f.Item(30, 0);
    f.Item(40, h);
    f.Item(50, 0);
    f.Item(62, mfnACI(l.Color, map));
    f.Item(1, l.Text);
  }
  for (int i = 1; i <= SymbolSegments.Count(); ++i) {
    const SymbolSegment& s = SymbolSegments(i);
    exportLine(f, s.X1, s.Y1, s.X2, s.Y2, 0);
  }
  f.Item(0, "ENDBLK");
  f.Item(0, "ENDSEC");
}

void exportEntities(DxfLines& f) {
  f.Item(0, "SECTION");
  f.Item(2, "ENTITIES");
  f.Item(0, "INSERT");
  f.Item(2, "Template");
  f.Item(6, "CONTINUOUS");
  f.Item(8, "TemplateLayer");
  f.Item(10, 0);
  f.Item(20, 0);
  f.Item(30, 0);
  f.Item(41, 1);
  f.Item(42, 1);
  f.Item(43, 1);
  f.Item(50, 0);
  f.Item(0, "ENDSEC");
}

}  // namespace

ColorMap gfnParseColorMap(const std::string& bytes) {
  const std::size_t records = bytes.size() / RecordBytes;
  if (records < std::size_t(ColorMapSize))
    rt::raise(rt::errInputPastEndOfFile, "The colour table holds " + rt::CStr(int(records)) + " of its " +
                                             rt::CStr(ColorMapSize) + " colours.");
  ColorMap map(ColorMapSize);
  for (int n = 0; n < ColorMapSize; ++n) {
    float* parts[3] = {&map[std::size_t(n)].Red, &map[std::size_t(n)].Green, &map[std::size_t(n)].Blue};
    for (int k = 0; k < 3; ++k) {
      const float v = littleEndianSingle(bytes, std::size_t(n) * RecordBytes + std::size_t(k) * 4);
      if (!(v >= 0 && v <= 1))
        rt::raise(rt::errTypeMismatch, "The colour table's colour " + rt::CStr(n + 1) +
                                           " holds a value that is not a fraction from 0 to 1.");
      *parts[k] = v;
    }
  }
  return map;
}

ColorMap gfnLoadColorMap(const std::string& path) {
  try {
    // A table is 3060 bytes; a far larger file is not one.
    return gfnParseColorMap(rt::ReadAllBytes(path, 1 << 20));
  } catch (const rt::RuntimeError& e) {
    throw rt::RuntimeError(e.number(), e.description() + " (" + path + ")");
  }
}

int mfnRoundUp(float fraction) {
  const float scaled = 255.0f * fraction;
  return ReportSupport::gfnRoundUp(scaled);
}

int mfnACI(long rgb, const ColorMap& map) {
  const long blue = rgb / 65536;
  const long green = (rgb - 65536 * blue) / 256;
  const long red = rgb - 65536 * blue - 256 * green;
  int best = 0;
  long nearest = 999999;
  for (std::size_t n = 0; n < map.size(); ++n) {
    const ColorMapEntry& e = map[n];
    const long distance = std::labs(mfnRoundUp(e.Red) - red) + std::labs(mfnRoundUp(e.Green) - green) +
                          std::labs(mfnRoundUp(e.Blue) - blue);
    if (distance < nearest) {
      nearest = distance;
      best = int(n) + 1;
    }
  }
  return best;
}

float gfnDXFTextHeight(float isoLabelSize, int inputUnits) {
  double h = 6 * 1.33 * (double(isoLabelSize) / 4) / 72 * 12;
  if (inputUnits != 0) h /= 3.28;
  return float(h);
}

std::string gfnDXFPath(const std::string& typed) {
  std::string name = typed, folder, extension;
  ReportSupport::gsbSplitPath(name, folder, extension);
  return folder + name + ".dxf";
}

std::string gfnDXFText(const ColorMap& map) {
  DxfLines f;
  exportHeader(f);
  exportTables(f);
  exportBlocks(f, map);
  exportEntities(f);
  f.Item(0, "EOF");
  return f.Bytes();
}

void gsbExportDXFFile(const std::string& path, const ColorMap& map, std::string& errorText) {
  errorText.clear();
  try {
    if (map.size() < std::size_t(ColorMapSize))
      rt::raise(rt::errInputPastEndOfFile, "The colour table holds " + rt::CStr(int(map.size())) + " of its " +
                                               rt::CStr(ColorMapSize) + " colours.");
    rt::WriteFileAtomic(path, gfnDXFText(map));
  } catch (const std::exception& e) {
    errorText = rt::errorTextOf(e);
  }
}

}  // namespace TemplateMod
