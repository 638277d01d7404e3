// Compare: what the window shows, free of the display: the report grid's row and column sizes, the
// window layout, the report's clipboard text, the 2-D tab's pickers, its included-plots lines and
// its plot calls.
#include <algorithm>
#include <cmath>

#include "reportkit/ReportNumbers.h"
#include "runtime/Convert.h"
#include "runtime/Text.h"
#include "tools/compare/Compare.h"

namespace Compare {

std::function<void(PlotCandelaArgs&)> gPlotCandela;
int PlotLineWidth = 1;

int gfnCellHeight(double textWidthTwips, double columnWidthTwips) {
  if (columnWidthTwips <= 0 || textWidthTwips <= columnWidthTwips) return RowTwips;
  return ReportSupport::gfnRoundUp(textWidthTwips / columnWidthTwips) * RowTwips;
}

int gfnFileColumnWidth(int gridWidthTwips, int fileCount) {
  if (fileCount < 1) return 0;
  return rt::CLng(double(gridWidthTwips - 3250) / fileCount);
}

std::string gfnFileName(const std::string& path) {
  const auto cut = path.find_last_of("/\\");
  return rt::Trim(cut == std::string::npos ? path : path.substr(cut + 1));
}

std::string gfnFileCaption(const std::string& path, std::size_t limit, std::size_t keep) {
  const std::string name = gfnFileName(path);
  return name.size() > limit ? name.substr(0, rt::Utf8CharStart(name, keep)) + "..." : name;
}

WindowLayout gfnWindowLayout(int W, int H, int fileCount) {
  WindowLayout l;
  if (W < 10000 || H < 5000) return l;
  l.Placed = true;
  l.ButtonLeft = W - 1635;
  l.FrameLeft = W - 2535;
  l.TabWidth = W - 2730;
  l.TabHeight = H - 630;
  l.GridWidth = l.TabWidth - 270;
  l.GridHeight = l.TabHeight - 840;
  l.FileColumnWidth = gfnFileColumnWidth(l.GridWidth, fileCount);
  const int a = l.TabWidth - 1830, b = l.TabHeight - 660;
  l.PlotSide = a < b ? a : b;
  l.CanvasWidth = l.TabWidth - 270;
  l.CanvasHeight = l.TabHeight - 720;
  l.CopyLeft = l.TabWidth + 135;
  l.CopyTop = l.TabHeight - 255;
  return l;
}

namespace {

// A TAB, CR or LF inside a field would add a column or a line to the table: it becomes a blank.
std::string field(std::string text) {
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\t' || c == '\r' || c == '\n'; }, ' ');
  return text;
}

}  // namespace

std::string gfnReportText() {
  std::string text = "Description";
  for (int j = 1; j <= CompareFileCount; ++j) text += "\t" + field(gfnFileName(CompareRecords(j).Filename));
  text += "\r\n";
  if (CurrentReportIndex >= 0 && CurrentReportIndex < int(ReportTemplates.size()))
    for (int code : ReportTemplates[CurrentReportIndex].Items) {
      text += field(gfnGetData(code, 1, 1));
      for (int j = 1; j <= CompareFileCount; ++j) text += "\t" + field(gfnGetData(code, j, 0));
      text += "\r\n";
    }
  return text;
}

std::string gfnAngleText(const std::string& pickerText) {
  if (pickerText.find("MAX") == std::string::npos) return pickerText;
  return pickerText.size() < 4 ? std::string() : pickerText.substr(0, pickerText.size() - 4);
}

std::vector<std::string> gfnPickerEntries(int file, bool planes, int& marked) {
  const PhotometricRecord& r = CompareRecords(file);
  const int count = planes ? r.NumHorAngles : r.NumVertAngles;
  const float max = planes ? r.MaxCandelaHorAngle : r.MaxCandelaVertAngle;
  std::vector<std::string> entries;
  marked = -1;
  for (int j = 1; j <= count; ++j) {
    const float a = planes ? r.HorAngles(j) : r.VertAngles(j);
    std::string text = gfnGeneralText(a);
    if (a == max) {
      text += " MAX";
      marked = int(entries.size());
    }
    entries.push_back(text);
  }
  return entries;
}

std::string gfnIncludedPlotSpec(bool vertical, bool horizontal, const std::vector<std::string>& planeTexts,
                                const std::vector<std::string>& coneTexts) {
  auto part = [](const char* head, const std::vector<std::string>& texts) {
    std::string out = head;
    for (int i = 0; i < CompareFileCount && i < int(texts.size()); ++i) out += (i ? "," : "") + gfnAngleText(texts[i]);
    return out;
  };
  std::string spec;
  if (vertical) spec = part("V:", planeTexts);
  if (horizontal) spec += (spec.empty() ? "" : " ") + part("H:", coneTexts);
  return spec;
}

int gfnScaleRecord() {
  int best = 1;
  // A slot beyond the file count may still hold a file of an earlier, larger comparison.
  for (int i = 2; i <= CompareFileCount && i <= CompareRecords.Count(); ++i)
    if (CompareRecords(i).MaxCandela > CompareRecords(best).MaxCandela) best = i;
  return best;
}

void gsbDraw2DCalls(void* target, bool vertical, bool horizontal, const std::vector<std::string>& planeTexts,
                    const std::vector<std::string>& coneTexts) {
  if (CompareRecords.Count() < 1) return;
  const int kept = CurrentFileIndex;
  PlotLineWidth = 1;
  const double scale = CompareRecords(gfnScaleRecord()).MaxCandela;
  auto draw = [&](bool planes, const std::vector<std::string>& texts) {
    for (int f = 1; f <= CompareFileCount && f <= int(texts.size()); ++f) {
      const std::string angle = rt::Trim(gfnAngleText(texts[f - 1]));
      if (!rt::IsNumeric(angle)) continue;
      double value = rt::CDbl(angle);
      if (std::fabs(value) > 3.402823e38) continue;
      PlotCandelaArgs a;
      a.Target = target;
      a.RingLabels = f == 1;
      a.ScaleCandela = scale;
      a.MaxHorAngle = CompareRecords(f).MaxCandelaHorAngle;
      a.MaxVertAngle = CompareRecords(f).MaxCandelaVertAngle;
      a.MaxPlaneColor = 0x0000FF;
      (planes ? a.Planes : a.Cones)[f - 1] = true;
      (planes ? a.PlaneAngles : a.ConeAngles)[f - 1] = static_cast<float>(value);
      (planes ? a.PlaneColors : a.ConeColors)[f - 1] = FileColors[f - 1];
      a.FileIndex = f;
      CurrentFileIndex = f;
      if (gPlotCandela) gPlotCandela(a);
    }
  };
  if (vertical) draw(true, planeTexts);
  if (horizontal) draw(false, coneTexts);
  CurrentFileIndex = kept;
}

}  // namespace Compare
