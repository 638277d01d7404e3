/*
 * Holds the viewing tool's shared state (photometric records, symmetry class, decimal counts,
 * curve choices, tumble speeds and saved 3-D views) and the free functions that fill and read it.
 * A record is first prepared: gsbExpandWeb finds its maximum and symmetry class, and
 * gsbFindDecimals sets how many decimals its angles and candela values show. The candela table's
 * text functions and gfnPlotRequest then read both the record and that state, so the preparation
 * has to run first and on the same record. View settings and form size travel between the
 * variables and the settings store key by key, so one bad key costs only its own value.
 */
#include "tools/view/TView.h"

#include "platform/KnownFolders.h"
#include "platform/SettingsStore.h"
#include "platform/Units.h"
#include "reportkit/ReportSupport.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"

namespace TView {

// The overload of gsbExpandWeb without arguments prepares record 1 of this array.
PhotometricRecords ScratchRecords;
PhotometricRecords ReceivedRecords;
// Set by gsbExpandWeb: 0 to 4 for Type C records, 5 to 8 for the others. It describes the record
// expanded last, not a particular record.
int WebSymmetryClass = 0;
bool DataLoaded = false;
bool PlotPolar = false;
// Each lies between 0 and 3 once gsbFindDecimals has run.
int HorDecimals = 0, VertDecimals = 0, CandelaDecimals = 0;

// In both arrays Checked counts as on only when it is 1; gfnPlotRequest turns any other value into
// off.
std::array<PlotCurveChoice, 4> VertPlaneChoices{};
std::array<PlotCurveChoice, 4> HorzConeChoices{};
// The same values are the fallbacks in gsbLoadViewSettings; change both together.
int TumbleOrient = 2, TumbleTilt = 1, TumbleRoll = 1, TumbleSpin = 1;
long BackColor = 0;
std::array<SavedView3D, 4> SavedViews3D{};

// ---- Display preparation --------------------------------------------------------------------------

void gsbExpandWeb() { gsbExpandWeb(ScratchRecords(1)); }

// Two passes over the candela grid: the first finds the largest value, the second lists each cell
// that equals it, so ties are kept in plane order, then by vertical angle. The sample's 142 gives
// the entries (2, 4) and (4, 2) as horizontal and vertical index. The record needs at least one
// angle each way, because index 1 is read without a check.
void gsbExpandWeb(PhotometricRecord& r) {
  auto& maxH = r.MaxCandelaHorIndices;
  auto& maxV = r.MaxCandelaVertIndices;
  // The search starts from 0 and not from the first cell, so negative values never raise it.
  r.MaxCandela = 0;
  maxH.ReDimPreserve(1);
  maxV.ReDimPreserve(1);
  maxH(1) = 1;
  maxV(1) = 1;
  for (int h = 1; h <= r.NumHorAngles; ++h)
    for (int v = 1; v <= r.NumVertAngles; ++v)
      if (r.Candela(h, v) > r.MaxCandela) {
        r.MaxCandela = r.Candela(h, v);
        maxV(1) = v;
        maxH(1) = h;
      }
  // Counting restarts at 1 and overwrites the entry left by the first pass, which is the same cell
  // as the first match.
  int count = 0;
  for (int h = 1; h <= r.NumHorAngles; ++h)
    for (int v = 1; v <= r.NumVertAngles; ++v)
      if (r.Candela(h, v) == r.MaxCandela) {
        ++count;
        maxH.ReDimPreserve(count);
        maxV.ReDimPreserve(count);
        maxV(count) = v;
        maxH(count) = h;
      }
  // No value of 0 or more: the lists keep the single entry (1, 1).
  if (count == 0) {
    maxH.ReDimPreserve(1);
    maxV.ReDimPreserve(1);
  }
  // The first entry supplies the single maximum and its angles; in the sample that is plane -45,
  // vertical 45. With no match it replaces the starting 0 by the value of cell (1, 1).
  r.MaxCandela = r.Candela(maxH(1), maxV(1));
  r.MaxCandelaHorAngle = r.HorAngles(maxH(1));
  r.MaxCandelaVertAngle = r.VertAngles(maxV(1));

  const float first = r.HorAngles(1), last = r.HorAngles(r.NumHorAngles);
  // For Type C the class follows from the range of horizontal planes: a range from 0 is told apart
  // by its last plane, and one that starts elsewhere and ends at 270 is class 4.
  if (r.PhotometricType == Photometric::TypeC) {
    if (first == 0) {
      if (last == 0) WebSymmetryClass = 0;
      else if (last == 90) WebSymmetryClass = 1;
      else if (last == 180) WebSymmetryClass = 2;
      else if (last == 360) WebSymmetryClass = 3;
    } else if (last == 270) {
      WebSymmetryClass = 4;
    }
  } else {
    // For the other types the first horizontal angle picks the pair, 5 and 6 or 7 and 8, and a
    // vertical range starting at -90 picks the higher of the two. Angles of -90 both ways give 8.
    const bool fromMinus90 = r.VertAngles(1) == -90;
    if (first == 0) WebSymmetryClass = fromMinus90 ? 6 : 5;
    else if (first == -90) WebSymmetryClass = fromMinus90 ? 8 : 7;
  }
}

// Decimal counting, table text and saved settings share this conversion, so the decimals counted
// are those of the text that is later formatted.
std::string gfnAngleText(float angle) { return rt::CStr(angle); }

// The value with the most decimals decides for its whole group: angles 0, 22.5 and 45 give 1, so a
// column of them lines up. Run it before gfnCellText or gfnColumnHeading, which format with these
// counts.
void gsbFindDecimals(const PhotometricRecord& r) {
  int h = 0, v = 0, c = 0;
  for (int i = 1; i <= r.NumHorAngles; ++i) h = std::max(h, ReportSupport::gfnDecimals(gfnAngleText(r.HorAngles(i))));
  for (int j = 1; j <= r.NumVertAngles; ++j) v = std::max(v, ReportSupport::gfnDecimals(gfnAngleText(r.VertAngles(j))));
  // More than three decimals are never shown: the search ends at the first value with three.
  for (int i = 1; i <= r.NumHorAngles && c < 3; ++i)
    for (int j = 1; j <= r.NumVertAngles && c < 3; ++j) c = std::max(c, ReportSupport::gfnDecimals(r.Candela(i, j)));
  HorDecimals = std::min(h, 3);
  VertDecimals = std::min(v, 3);
  CandelaDecimals = std::min(c, 3);
}

long KeywordClassColor(int keywordClass) {
  switch (keywordClass) {
    case IesKeywords::kUser: return platform::RGB(0, 0, 255);
    case IesKeywords::kDeprecated: return platform::RGB(136, 136, 136);
    case IesKeywords::kInvalid: return platform::RGB(255, 0, 0);
    default: return 0;
  }
}

// ---- View settings ---------------------------------------------------------------------------

namespace {

std::string stored(const std::string& key) {
  return platform::GetSetting(SettingsApplication, SettingsSection, key, "");
}

// A stored text that does not convert to the key's type gives the default, so that one damaged
// key never keeps the tool from starting.
template <typename T, typename Convert>
T read(const std::string& key, T fallback, Convert convert) {
  const std::string text = stored(key);
  // Empty text takes the default without trying a conversion.
  if (text.empty()) return fallback;
  try {
    return static_cast<T>(convert(text));
  } catch (const rt::RuntimeError&) {
    return fallback;
  }
}
long readLong(const std::string& key, long fallback) {
  return read<long>(key, fallback, [](const std::string& t) { return rt::CLng(t); });
}
int readInt(const std::string& key, int fallback) {
  return read<int>(key, fallback, [](const std::string& t) { return rt::CInt(t); });
}
float readSingle(const std::string& key, float fallback) {
  return read<float>(key, fallback, [](const std::string& t) { return rt::CSng(t); });
}

void save(const std::string& key, const std::string& value) {
  try {
    platform::SaveSetting(SettingsApplication, SettingsSection, key, value);
  } catch (...) {
    // A failed write skips this key; the next one is tried.
  }
}

std::string n(int i) { return std::to_string(i); }

}  // namespace

// Each value is read under its own key, with the tables below as fallbacks. The key names must
// match those in gsbSaveViewSettings, or a saved value is not found again.
void gsbLoadViewSettings() {
  const long vertColor[4] = {0, 65280, 16711935, 16711680};
  const float vertAngle[3] = {0, 90, 75};
  const int vertChecked[4] = {0, 0, 0, 1};
  const long horzColor[4] = {8388736, 33023, 32768, 255};
  const float horzAngle[4] = {25, 15, 90, 0};
  const int horzChecked[4] = {1, 0, 0, 0};
  for (int i = 0; i <= 2; ++i) {
    VertPlaneChoices[i].Color = readLong("vertColor" + n(i), vertColor[i]);
    VertPlaneChoices[i].Angle = readSingle("vertAngle" + n(i), vertAngle[i]);
    VertPlaneChoices[i].Checked = readInt("vertChecked" + n(i), vertChecked[i]);
  }
  // Plane 3 is read apart from the loop because it has no stored angle to load: vertAngle holds
  // only three defaults, and its Angle field is left as it is.
  VertPlaneChoices[3].Color = readLong("vertColor3", vertColor[3]);
  VertPlaneChoices[3].Checked = readInt("vertChecked3", vertChecked[3]);
  for (int i = 0; i <= 3; ++i) {
    HorzConeChoices[i].Color = readLong("horzColor" + n(i), horzColor[i]);
    HorzConeChoices[i].Angle = readSingle("horzAngle" + n(i), horzAngle[i]);
    HorzConeChoices[i].Checked = readInt("horzChecked" + n(i), horzChecked[i]);
  }
  TumbleOrient = readInt("TumbleOrient", 2);
  TumbleTilt = readInt("TumbleTilt", 1);
  TumbleRoll = readInt("TumbleRoll", 1);
  TumbleSpin = readInt("TumbleSpin", 1);
  BackColor = readLong("BackColor", 0);
  for (int i = 0; i <= 3; ++i) {
    const std::string base = "view_3d_" + n(i) + "_";
    SavedView3D& v = SavedViews3D[i];
    v.Orient = readSingle(base + "orient", 0);
    v.Roll = readSingle(base + "roll", 0);
    v.Tilt = readSingle(base + "tilt", 0);
    v.Spin = readSingle(base + "spin", 0);
    const std::string name = stored(base + "name");
    // An unnamed view is shown by its zero-based index, so the first becomes "view 0".
    v.Name = name.empty() ? "view " + n(i) : name;
  }
}

void gsbSaveViewSettings() {
  try {
    // An exception here is dropped, so the current settings are written whether or not the older
    // section could be deleted.
    platform::DeleteSetting(OlderApplication, SettingsSection);
  } catch (...) {
  }
  for (int i = 0; i <= 3; ++i) {
    save("vertColor" + n(i), std::to_string(VertPlaneChoices[i].Color));
    save("vertAngle" + n(i), gfnAngleText(VertPlaneChoices[i].Angle));
    save("vertChecked" + n(i), n(VertPlaneChoices[i].Checked));
    save("horzColor" + n(i), std::to_string(HorzConeChoices[i].Color));
    save("horzAngle" + n(i), gfnAngleText(HorzConeChoices[i].Angle));
    save("horzChecked" + n(i), n(HorzConeChoices[i].Checked));
    const std::string base = "view_3d_" + n(i) + "_";
    const SavedView3D& v = SavedViews3D[i];
    save(base + "orient", gfnAngleText(v.Orient));
    save(base + "roll", gfnAngleText(v.Roll));
    save(base + "tilt", gfnAngleText(v.Tilt));
    save(base + "spin", gfnAngleText(v.Spin));
    save(base + "name", v.Name);
  }
  save("TumbleOrient", n(TumbleOrient));
  save("TumbleTilt", n(TumbleTilt));
  save("TumbleRoll", n(TumbleRoll));
  save("TumbleSpin", n(TumbleSpin));
  save("BackColor", std::to_string(BackColor));
}

void gsbRememberedSize(int startWidth, int startHeight, int& width, int& height) {
  width = read<int>("CurFormWidth", startWidth, [](const std::string& t) { return rt::CLng(t); });
  height = read<int>("CurFormHeight", startHeight, [](const std::string& t) { return rt::CLng(t); });
  // The minimum is applied last, so it also holds for the start size and for a stored size that is
  // too small.
  width = std::max(width, MinFormWidth);
  height = std::max(height, MinFormHeight);
}

void gsbSaveFormSize(int width, int height) {
  save("CurFormWidth", n(width));
  save("CurFormHeight", n(height));
}

// ---- Sample --------------------------------------------------------------------------------------

void gsbLoadDummy(PhotometricRecords& records) {
  records.ReDim(1);
  PhotometricRecord& r = records(1);
  // Assigning a fresh record clears the slot; the maximum fields are not set here and need
  // gsbExpandWeb.
  r = PhotometricRecord{};
  r.Filename = platform::KnownFolders::UserDataFolder() + "/Glimpser Sample.ies";
  const char* keywords[] = {
      "IESNA:LM-63-1995",
      "[TEST] SAMPLE-0001",
      "[MANUFAC] Example Lighting Works",
      "[LUMINAIRE] Recessed square louvre, 600 x 600",
      "[MORE] with a white painted housing",
      "[MORE] and a clear prismatic cover",
      "[LUMCAT] EX-600-SQ",
      "[OTHER] built-in sample of the viewing tool",
      "[_SAMPLEID] 1",
      "[_INFOLINK] none"};
  r.Keywords.ReDim(10);
  for (int i = 1; i <= 10; ++i) r.Keywords(i) = keywords[i - 1];
  r.TiltInclude = 0;
  r.NumLamps = 1;
  r.LumensPerLamp = 3200;
  r.Multiplier = 1;
  r.PhotometricType = 2;
  r.UnitsType = 1;
  r.Width = 2;
  r.Length = 2;
  r.Height = 0.25f;
  r.BallastFactor = 0.95f;
  r.InputWatts = 38;
  r.NumVertAngles = 5;
  r.NumHorAngles = 5;
  r.VertAngles.ReDim(5);
  r.HorAngles.ReDim(5);
  // Both directions get -90, -45, 0, 45 and 90.
  for (int i = 1; i <= 5; ++i) r.VertAngles(i) = r.HorAngles(i) = -90 + 45.0f * float(i - 1);
  // Two cells hold the largest value, 142: plane 2 at 45 degrees and plane 4 at -45 degrees.
  const double candela[5][5] = {{42, 55, 70, 61, 48},
                                {50, 88, 120, 142, 77},
                                {60, 101, 130, 119, 83},
                                {47, 142, 125, 96, 66},
                                {43, 58, 74, 63, 51}};
  r.Candela.ReDim(5, 5);
  // Rows of the table are horizontal planes and columns vertical angles; the shift by one joins
  // the 0-based table to the 1-based grid.
  for (int h = 1; h <= 5; ++h)
    for (int v = 1; v <= 5; ++v) r.Candela(h, v) = candela[h - 1][v - 1];
}

// ---- The candela tab ----------------------------------------------------------------------------

int gfnRowVertIndex(const PhotometricRecord& r, int row) {
  // Rows count from 0. Type C lists vertical angles in stored order, the other types reversed:
  // with five angles, row 0 is index 5 and row 4 is index 1. The row is not range-checked.
  return r.PhotometricType == Photometric::TypeC ? row + 1 : r.NumVertAngles - row;
}

std::string gfnCellText(const PhotometricRecord& r, int row, int column) {
  const int v = gfnRowVertIndex(r, row);
  // Column 0 holds the vertical angles; from column 1 on, the column number is the horizontal
  // index itself.
  if (column == 0) return ReportSupport::gfnFormatValue(gfnAngleText(r.VertAngles(v)), VertDecimals);
  return ReportSupport::gfnFormatValue(r.Candela(column, v), CandelaDecimals);
}

// Comparing values instead of positions marks every tied cell. In the reversed layout the sample's
// 142 is marked at row 1, column 2 and at row 3, column 4. gsbExpandWeb must have filled the
// maximum fields.
bool gfnIsMaxCell(const PhotometricRecord& r, int row, int column) {
  if (column < 1) return false;
  const int v = gfnRowVertIndex(r, row);
  const double max = r.PhotometricType == Photometric::TypeC
                         ? r.Candela(r.MaxCandelaHorIndices(1), r.MaxCandelaVertIndices(1))
                         : r.MaxCandela;
  return r.Candela(column, v) == max;
}

std::string gfnCellTip(const PhotometricRecord& r, int row, int column) {
  if (row < 0 || column < 1) return {};
  const int v = gfnRowVertIndex(r, row);
  // A row past the last angle shows 0 as its vertical angle instead of reading outside the array.
  const float vert = v >= 1 && v <= r.NumVertAngles ? r.VertAngles(v) : 0.0f;
  return " " + gfnAngleText(r.HorAngles(column)) + ", " + gfnAngleText(vert) + " ";
}

std::string gfnColumnHeading(const PhotometricRecord& r, int column) {
  return ReportSupport::gfnFormatValue(gfnAngleText(r.HorAngles(column)), HorDecimals);
}

std::string gfnMultiplierText(const PhotometricRecord& r) { return "Multiplier=" + rt::CStr(r.Multiplier); }

// One line per horizontal plane, with values at full precision, not rounded to CandelaDecimals.
// Every value keeps its comma, the last one too: the sample starts with "42, 55, 70, 61, 48,". No
// line break follows the final plane.
std::string gfnCandelaCopyText(const PhotometricRecord& r) {
  std::string out;
  for (int h = 1; h <= r.NumHorAngles; ++h) {
    if (h > 1) out += "\r\n";
    for (int v = 1; v <= r.NumVertAngles; ++v) {
      if (v > 1) out += " ";
      out += rt::CStr(r.Candela(h, v)) + ",";
    }
  }
  return out;
}

// Combines the record's maximum fields with the module's curve choices. WebSymmetryClass comes
// from the last gsbExpandWeb call, so r should be the record that call prepared.
CandelaPlot::PlotRequest gfnPlotRequest(const PhotometricRecord& r) {
  CandelaPlot::PlotRequest q;
  q.ShowRingLabels = true;
  q.ShowCurveLabels = true;
  q.MaxCandela = r.MaxCandela;
  q.MaxHorAngle = r.MaxCandelaHorAngle;
  q.MaxVertAngle = r.MaxCandelaVertAngle;
  for (int i = 0; i <= 3; ++i) {
    const auto& p = VertPlaneChoices[i];
    const auto& c = HorzConeChoices[i];
    // Flags are passed as -1 for on and 0 for off, while Checked stores 1 for on.
    q.PlaneArgs[i] = {p.Color, p.Angle, p.Checked == 1 ? -1 : 0};
    q.ConeArgs[i] = {c.Color, c.Angle, c.Checked == 1 ? -1 : 0};
  }
  q.Polar = PlotPolar ? -1 : 0;
  q.VertPlaneChoices = VertPlaneChoices;
  q.HorzConeChoices = HorzConeChoices;
  q.SymmetryClass = WebSymmetryClass;
  q.CurveWidth = 1;
  return q;
}

}  // namespace TView
