#include "tools/template/TemplateArrangements.h"

#include <dirent.h>
#include <strings.h>

#include <algorithm>
#include <cmath>

#include "exchange/ToolFrame.h"
#include "platform/KnownFolders.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "runtime/TextFile.h"
#include "tools/template/TemplateSettings.h"

namespace TemplateMod {

rt::Array1<ArrangementRow> ArrangementRows(0);
rt::Array1<LuminaireLocation> ArrangementLocations(0);
rt::Array1<LuminaireLocation> LuminaireList(0);
int LocationCount = 1;
bool SpecifyArrangement = false, UserArrangement = false;
bool ArmUsed = false, OffsetUsed = false;
std::string ArrangementsFolder;
std::string UserArrangementsFolder;
TDBGrid::Store LayoutGridCells;

namespace {

constexpr double kDegToRad = 0.01745329;  // as the arrangement rules use it, not the exact pi / 180

// The fields of an arrangement file as the old sequential input reads them: blanks before a field
// are skipped, a field runs to a comma or a line end (a quoted one to its closing quote), and a
// line end separates fields as a comma does.
class FieldReader {
 public:
  explicit FieldReader(const std::string& bytes) : s_(bytes) {}
  // True when only blanks and line ends are left.
  bool AtEnd() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\r' || s_[pos_] == '\n')) ++pos_;
    return pos_ >= s_.size();
  }
  std::string Text() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
    if (pos_ >= s_.size()) rt::raise(rt::errInputPastEndOfFile);
    std::string field;
    if (s_[pos_] == '"') {
      const std::size_t close = s_.find('"', pos_ + 1);
      field = s_.substr(pos_ + 1, close == std::string::npos ? std::string::npos : close - pos_ - 1);
      pos_ = close == std::string::npos ? s_.size() : close + 1;
      while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t')) ++pos_;
    } else {
      const std::size_t end = s_.find_first_of(",\r\n", pos_);
      field = rt::RTrim(s_.substr(pos_, end == std::string::npos ? std::string::npos : end - pos_));
      pos_ = end == std::string::npos ? s_.size() : end;
    }
    // The separator after the field: a comma, or a line end (CR LF, CR or LF).
    if (pos_ < s_.size() && s_[pos_] == ',') {
      ++pos_;
    } else if (pos_ < s_.size() && s_[pos_] == '\r') {
      ++pos_;
      if (pos_ < s_.size() && s_[pos_] == '\n') ++pos_;
    } else if (pos_ < s_.size() && s_[pos_] == '\n') {
      ++pos_;
    }
    return field;
  }
  float Number() {
    const std::string t = rt::Trim(Text());
    if (t.empty()) return 0;
    if (!rt::IsNumeric(t)) rt::raise(rt::errTypeMismatch);
    const double v = rt::CDbl(t);
    if (!std::isfinite(float(v))) rt::raise(rt::errOverflow);
    return float(v);
  }

 private:
  const std::string& s_;
  std::size_t pos_ = 0;
};

bool holds(const std::string& name, const char* part) { return name.find(part) != std::string::npos; }

double plainNumber(const std::string& text) { return rt::Val(text); }

// A position cell as read: a token, or text whose leading number a Single holds (a larger one
// raises 6 here, at the reading, rather than when the locations are built).
std::string positionCell(std::string cell) {
  if (cell == "ARM" || cell == "-ARM" || cell == "OFF" || cell == "-OFF") return cell;
  if (!std::isfinite(float(plainNumber(cell)))) rt::raise(rt::errOverflow);
  return cell;
}

// The four steps every built location of an ordinary or user arrangement goes through.
LuminaireLocation finished(LuminaireLocation l) {
  // A tilt beyond half a turn is the same aim a whole turn back, at the same orientation (folding by
  // half a turn and turning the orientation would aim an upward light down).
  if (l.Tilt > 180) l.Tilt -= 360;
  else if (l.Tilt < -180) l.Tilt += 360;
  if (l.Orient > 360) l.Orient -= 360;
  l.X = ToolFrame::gfnRoundThousandths(l.X);
  l.Y = ToolFrame::gfnRoundThousandths(l.Y);
  l.Z = ToolFrame::gfnRoundThousandths(l.Z);
  l.Orient = float(ToolFrame::gfnRoundThousandths(l.Orient));
  l.Tilt = float(ToolFrame::gfnRoundThousandths(l.Tilt));
  return l;
}

void append(rt::Array1<LuminaireLocation>& list, const LuminaireLocation& l) {
  list.ReDimPreserve(list.Count() + 1);
  list(list.Count()) = l;
}

}  // namespace

std::string gfnMakeArrangementFolders() {
  ArrangementsFolder = platform::KnownFolders::ProgramResource("Arrangements") + "/";
  try {
    std::string base;
    try {
      base = platform::KnownFolders::LocalAppDataFolder(true) + "/Veldra";
    } catch (const rt::RuntimeError&) {
      base = platform::KnownFolders::ProgramFolder();
    }
    platform::KnownFolders::MakeFolders(base, 0700);
    UserArrangementsFolder = base + "/Arrangements/";
    platform::KnownFolders::MakeFolders(UserArrangementsFolder.substr(0, UserArrangementsFolder.size() - 1), 0700);
    return {};
  } catch (const rt::RuntimeError& e) {
    UserArrangementsFolder.clear();
    return e.what();
  }
}

std::vector<std::string> gfnArrangementNames() {
  std::vector<std::string> names;
  for (const std::string& folder : {ArrangementsFolder, UserArrangementsFolder}) {
    if (folder.empty()) continue;
    std::vector<std::string> files;
    if (DIR* dir = opendir(folder.c_str())) {
      while (const dirent* e = readdir(dir)) {
        const std::string f = e->d_name;
        if (f.size() > 4 && strcasecmp(f.c_str() + f.size() - 4, ".arr") == 0) files.push_back(f);
      }
      closedir(dir);
    }
    std::sort(files.begin(), files.end());
    for (const std::string& f : files) names.push_back(ToolFrame::gfnBaseFileName(f));
  }
  return names;
}

std::string gfnArrangementPath(const std::string& name) {
  return (name.rfind("User_", 0) == 0 ? UserArrangementsFolder : ArrangementsFolder) + name + ".arr";
}

rt::Array1<ArrangementRow> gfnParseArrangement(const std::string& bytes) {
  rt::Array1<ArrangementRow> rows(0);
  FieldReader in(bytes);
  while (!in.AtEnd()) {
    // Every luminaire is drawn and calculated at each refresh: a file of thousands is no arrangement.
    if (rows.Count() >= kMaxArrangementLuminaires)
      rt::raise(rt::errOverflow, "it holds more than " + std::to_string(kMaxArrangementLuminaires) + " luminaires");
    ArrangementRow r;
    r.X = positionCell(in.Text());
    r.Y = positionCell(in.Text());
    r.Z = positionCell(in.Text());
    r.Orient = in.Number();
    r.Tilt = in.Number();
    r.Roll = in.Number();
    r.Spin = in.Number();
    rows.ReDimPreserve(rows.Count() + 1);
    rows(rows.Count()) = r;
  }
  return rows;
}

void gsbReadArrangement(const std::string& name) {
  ArmUsed = false;
  OffsetUsed = false;
  SpecifyArrangement = holds(name, "Specify_");
  if (SpecifyArrangement) LocationCount = 1;
  UserArrangement = holds(name, "User_");
  // A file that fails to read leaves no rows of another arrangement behind; a file without rows
  // keeps those read before.
  rt::Array1<ArrangementRow> rows;
  try {
    rows = gfnParseArrangement(rt::ReadAllBytes(gfnArrangementPath(name), 1 << 20));
  } catch (...) {
    ArrangementRows.ReDim(0);
    throw;
  }
  if (rows.Count() > 0) ArrangementRows = std::move(rows);
}

float gfnArrangementCoord(const std::string& cell, const std::string& otherCell, float orient, float armLength,
                          float offset) {
  if (cell.size() < 1) return 0;
  const char axis = cell.back();
  const std::string arm = std::string("ARM") + axis, offs = std::string("OFF") + axis;
  const char otherAxis = axis == 'X' ? 'Y' : 'X';
  const bool otherIsOffset =
      otherCell == std::string("OFF") + otherAxis || otherCell == std::string("-OFF") + otherAxis;
  if (cell == arm || cell == "-" + arm) {
    ArmUsed = true;
    if (otherIsOffset) return cell == arm ? armLength : -armLength;
    const double a = orient * kDegToRad;
    return float(armLength * (axis == 'X' ? std::cos(a) : std::sin(a)));
  }
  if (cell == offs) {
    OffsetUsed = true;
    return offset;
  }
  if (cell == "-" + offs) {
    OffsetUsed = true;
    return -offset;
  }
  return float(plainNumber(cell.substr(0, cell.size() - 1)));
}

void gsbArrangementLocations(bool rebuild, bool countChanged, bool geometryChanged, bool heightChanged) {
  ArrangementLocations.ReDim(0);
  const int have = LuminaireList.Count();
  if (SpecifyArrangement) {
    const int n = rebuild || countChanged ? LocationCount : have;
    for (int i = 1; i <= n; ++i) {
      LuminaireLocation l;
      l.Z = CurrentMH;
      if (!rebuild && i <= have) {
        const LuminaireLocation& e = LuminaireList(i);
        l = LuminaireLocation{e.X, e.Y, e.Z, e.Orient, e.Tilt, e.Roll, e.Spin, 0};
        if (heightChanged) l.Z = CurrentMH;
      }
      append(ArrangementLocations, l);
    }
    return;
  }
  for (int j = 1; j <= ArrangementRows.Count(); ++j) {
    const ArrangementRow& row = ArrangementRows(j);
    const bool entry = !rebuild && j <= have;
    LuminaireLocation l;
    if (UserArrangement) {
      l.X = plainNumber(row.X);
      l.Y = plainNumber(row.Y);
      l.Z = plainNumber(row.Z);
    } else {
      if (!entry || geometryChanged) {
        l.X = gfnArrangementCoord(row.X + "X", row.Y + "Y", row.Orient, CurrentArmLength, CurrentOffset);
        l.Y = gfnArrangementCoord(row.Y + "Y", row.X + "X", row.Orient, CurrentArmLength, CurrentOffset);
      } else {
        l.X = LuminaireList(j).X;
        l.Y = LuminaireList(j).Y;
      }
      l.Z = !entry || heightChanged ? double(CurrentMH) : LuminaireList(j).Z;
    }
    if (entry) {
      const LuminaireLocation& e = LuminaireList(j);
      l.Orient = e.Orient;
      l.Tilt = e.Tilt;
      l.Roll = e.Roll;
      l.Spin = e.Spin;
    } else {
      l.Orient = row.Orient;
      l.Tilt = row.Tilt;
      l.Roll = row.Roll;
      l.Spin = row.Spin;
    }
    append(ArrangementLocations, finished(l));
  }
}

void gsbLocationsToGrid() {
  const int n = ArrangementLocations.Count();
  LayoutGridCells.Columns = LayoutGridColumns;
  LayoutGridCells.Rows = n;
  LayoutGridCells.Table.assign(size_t(n), std::vector<TDBGrid::Cell>(LayoutGridColumns));
  for (int i = 1; i <= n; ++i) {
    const LuminaireLocation& l = ArrangementLocations(i);
    auto& row = LayoutGridCells.Table[size_t(i - 1)];
    const double values[8] = {double(i), l.X, l.Y, l.Z, l.Orient, l.Tilt, l.Roll, l.Spin};
    for (int c = 0; c < 8; ++c) row[size_t(c)] = values[c];
  }
  gsbGridToLuminaireList();
}

void gsbGridToLuminaireList() {
  const int n = int(LayoutGridCells.Table.size());
  LuminaireList.ReDim(n);
  for (int i = 1; i <= n; ++i) {
    const auto& row = LayoutGridCells.Table[size_t(i - 1)];
    auto cell = [&](int c) { return c < int(row.size()) ? TDBGrid::gfnCellNumber(row[size_t(c)]) : 0.0; };
    LuminaireList(i) = LuminaireLocation{cell(1), cell(2), cell(3), float(cell(4)), float(cell(5)),
                                         float(cell(6)), float(cell(7)), 0};
  }
}

bool gfnCellAccepted(int column, double value) { return column != 5 || (value <= 180 && value >= -180); }

}  // namespace TemplateMod
