// Compare: the module state, the loading step and the lumen normalisation.
#include "tools/compare/Compare.h"

#include "tools/compare/CompareReportMods.h"

#include <algorithm>
#include <cmath>

#include "exchange/ToolFrame.h"
#include "photocalc/PhotometricCalculator.h"
#include "platform/SettingsStore.h"
#include "reportkit/MaxCandela.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "runtime/VectorState.h"

namespace Compare {

PhotometricRecords ScratchRecords;
PhotometricRecords ReceivedRecords;
PhotometricRecords CompareRecords;
int CompareFileCount = 0;
int CurrentFileIndex = 0;
rt::Array1<double> OriginalLumensPerLamp;
rt::Array1<double> OriginalTotalLumens;
rt::Array1<int> SymmetryCodes;
rt::Array1<int> MaxVertIndex;
rt::Array1<int> MaxHorIndex;
rt::Array1<IndoorValue> IndoorValues;
rt::Array1<Roadway::Figures> RoadValues;
rt::Array1<FloodValue> FloodValues;
std::string LCSRatingTitle;
bool FilesLoaded = false;
int TumbleOrient = 5, TumbleTilt = 1, TumbleRoll = 0, TumbleSpin = 0;
int CurrentReportIndex = 0;
std::string StepName;
std::string BannerFile;
bool gDialogCancelled = false;
double NormalizedTarget = 0;
DriverHooks gDrivers;
WindowHooks gWindow;

namespace {

void call(const std::function<void()>& f) {
  if (f) f();
}

PhotometricRecord& slot(int s) { return CompareRecords(s); }

}  // namespace

void gsbResetState() {
  FilesLoaded = false;
  ScratchRecords.ReDim(0);
  ReceivedRecords.ReDim(0);
  CompareRecords.ReDim(0);
  CompareFileCount = 0;
  CurrentFileIndex = 0;
  SymmetryCodes.ReDim(6);
  MaxVertIndex.ReDim(6);
  MaxHorIndex.ReDim(6);
  IndoorValues.ReDim(6);
  RoadValues.ReDim(6);
  FloodValues.ReDim(6);
  OriginalLumensPerLamp.ReDim(6);
  OriginalTotalLumens.ReDim(6);
  LCSRatingTitle.clear();
  NormalizedTarget = 0;
  CurrentReportIndex = 0;
}

// ---- Maximum scans and the drivers -----------------------------------------------------

namespace {

// Takes the scan's maximum into slot s; only a value above 0 is taken: a web without one keeps the
// angles and indexes it had.
void takeMax(int s, const ReportSupport::MaxCandelaScan& scan) {
  PhotometricRecord& r = slot(s);
  r.MaxCandela = scan.Max;
  if (scan.HorIndex == 0) return;
  r.MaxCandelaVertAngle = scan.VertAngle;
  r.MaxCandelaHorAngle = scan.HorAngle;
  MaxVertIndex(s) = scan.VertIndex;
  MaxHorIndex(s) = scan.HorIndex;
}

}  // namespace

void gsbFindMaxCandela(int s) { takeMax(s, ReportSupport::gfnScanMaxCandela(slot(s), ReportSupport::MaxTie::First)); }

void gsbFindMaxCandelaAndBelow90(int s) {
  PhotometricRecord& r = slot(s);
  const auto scan = ReportSupport::gfnScanMaxCandela(r, ReportSupport::MaxTie::First);
  takeMax(s, scan);
  r.MaxCandelaBelow90 = scan.MaxBelow90;
  if (scan.MaxBelow90 <= 0) return;
  r.MaxCandelaBelow90VertAngle = scan.Below90VertAngle;
  r.MaxCandelaBelow90HorAngle = scan.Below90HorAngle;
}

void gsbDefaultDrivers() {
  gDrivers.CalcRoadReport = RoadReportMod::CalcRoadReport;
  gDrivers.CalcIndoorReport = IndoorReportMod::CalcIndoorReport;
  gDrivers.CalcFloodReport = FloodReportMod::CalcFloodReport;
}

// ---- Loading ------------------------------------------------------------------------------------

void gsbLampLumens(int s, int fileIndex) {
  PhotometricRecord& r = slot(s);
  if (r.LumensPerLamp != -1.0f || r.TotalLumens != 0) {
    if (r.LumensPerLamp > 0 && r.TotalLumens == 0)
      r.TotalLumens = static_cast<float>(r.NumLamps) * r.LumensPerLamp;
    return;
  }
  // Absolute photometry without a total: the luminaire lumens of the component.
  r.TotalLumens = -1;
  photocalc::PhotometricCalculator calc;
  calc.LoadPhotometry(photocalc::LoadPhotometryArgs::FromRecord(r));
  r.TotalLumens = photocalc::LuminaireLumens(ReceivedRecords(fileIndex).PhotometricType);
}

int gfnSymmetryCode(const PhotometricRecord& r, int previous) {
  if (r.NumHorAngles < 1 || r.NumVertAngles < 1) return previous;
  const float first = r.HorAngles(1), last = r.HorAngles(r.NumHorAngles);
  const float firstV = r.VertAngles(1);
  if (r.PhotometricType == Photometric::TypeC) {
    if (first == 0) {
      if (last == 0) return 0;
      if (last == 90) return 1;
      if (last == 180) return 2;
      if (last == 360) return 3;
      return previous;
    }
    return last == 270 ? 4 : previous;
  }
  if (first == 0) return firstV != -90 ? 5 : 6;
  if (first == -90) return firstV != -90 ? 7 : 8;
  return previous;
}

bool gsbLoadFiles() {
  rt::ClearVectorUpperState();
  FilesLoaded = false;
  try {
    StepName = "redim reports";
    // The floodlight copy of file i stands at i + 3, so a fourth file would overwrite the first
    // copy: the comparison takes the first three.
    CompareFileCount = std::min(ReceivedRecords.Count(), MaxFiles);
    CompareRecords.ReDimPreserve(6);
    RoadValues.ReDim(6);
    IndoorValues.ReDim(6);
    FloodValues.ReDim(6);
    OriginalLumensPerLamp.ReDim(6);
    OriginalTotalLumens.ReDim(6);
    MaxVertIndex.ReDim(6);
    MaxHorIndex.ReDim(6);
    if (SymmetryCodes.Count() < 6) SymmetryCodes.ReDimPreserve(6);
    for (int i = 1; i <= CompareFileCount; ++i) {
      StepName = "report setup " + std::to_string(i);
      CurrentFileIndex = i;
      // The record copy leaves the fields it does not carry as the slot had them: a slot starts
      // empty, so that no lamp-lumen total or maximum of an earlier load stays with a new file.
      slot(i) = PhotometricRecord{};
      ToolFrame::gsbCopyRecord(ReceivedRecords, i, CompareRecords, i, -1);
      slot(i).Multiplier = 1;
      gsbLampLumens(i, i);
      call(gDrivers.CalcRoadReport);
      call(gDrivers.CalcIndoorReport);
      CurrentFileIndex = i + 3;
      slot(i + 3) = PhotometricRecord{};
      ToolFrame::gsbCopyRecord(ReceivedRecords, i, CompareRecords, i + 3, -1);
      slot(i + 3).Multiplier = 1;
      gsbLampLumens(i + 3, i);
      call(gDrivers.CalcFloodReport);
      OriginalLumensPerLamp(i) = OriginalLumensPerLamp(i + 3) = slot(i).LumensPerLamp;
      OriginalTotalLumens(i) = OriginalTotalLumens(i + 3) = slot(i).TotalLumens;
      StepName = "symmetry test";
      SymmetryCodes(i) = gfnSymmetryCode(slot(i), SymmetryCodes(i));
      SymmetryCodes(i + 3) = 8;
    }
    StepName = "load reports and names";
    gsbReadReportTemplates();
    call(gWindow.FillReportList);
    StepName = "prep 2D display";
    call(gWindow.Prep2D);
    StepName = "pull 3D display";
    auto tumble = [](const char* key, const char* def) {
      return rt::CInt(rt::Val(platform::GetSetting(AppName, ToolName, key, def)));
    };
    TumbleOrient = tumble("Orient", "5");
    TumbleTilt = tumble("Tilt", "1");
    TumbleRoll = tumble("Roll", "0");
    TumbleSpin = tumble("Spin", "0");
    StepName = "prep 3D";
    // Off its tab the 3-D view waits until the tab opens: a start that shows the report loads no GL.
    if (gWindow.Renew3D) call(gWindow.Renew3D);
    else call(gWindow.Prep3D);
  } catch (const std::exception& e) {
    rt::MsgBox("Error on load at " + StepName + " " + rt::errorTextOf(e), rt::vbOKOnly, rt::AppTitle());
    return false;
  }
  // A reload after a normalisation starts from the received files; the target in force is
  // applied again, so that the shown values stay on the lumen basis the user chose.
  if (NormalizedTarget > 0) {
    try {
      gsbNormalize(NormalizedTarget);
    } catch (const std::exception& e) {
      rt::MsgBox("Error on load at normalize " + rt::errorTextOf(e), rt::vbOKOnly, rt::AppTitle());
    }
  }
  CurrentReportIndex = 0;
  CurrentFileIndex = 1;
  try {
    StepName = "select current report";
    CurrentReportIndex = rt::CInt(platform::GetSetting(AppName, ToolName, "currentReport", "0"));
    if (gWindow.SelectReport) gWindow.SelectReport(CurrentReportIndex);
  } catch (const std::exception&) {
    // A stored report that is no number or no position of the list selects nothing.
  }
  FilesLoaded = true;
  call(gWindow.ShowWindow);
  return true;
}

bool gsbLoadFromScratch() {
  ReceivedRecords.ReDim(0);
  for (int i = 1; i <= ScratchRecords.Count(); ++i)
    ToolFrame::gsbCopyRecord(ScratchRecords, i, ReceivedRecords, i, 0);
  return gsbLoadFiles();
}

bool gfnMergeDataChanged(const PhotometricRecords& fresh) {
  PhotometricRecords merged;
  bool used = false;
  for (int i = 1; i <= CompareFileCount; ++i) {
    ToolFrame::gsbCopyRecord(ReceivedRecords, i, merged, i, 0);
    for (int j = 1; j <= fresh.Count(); ++j)
      if (fresh(j).Filename == ReceivedRecords(i).Filename) {
        ToolFrame::gsbCopyRecord(fresh, j, merged, i, 0);
        used = true;
      }
  }
  ScratchRecords.ReDim(0);
  for (int i = 1; i <= merged.Count(); ++i) ToolFrame::gsbCopyRecord(merged, i, ScratchRecords, i, 0);
  if (used) ReceivedRecords = merged;
  return used;
}

void gsbCalcAllReports(const FileStep& step) {
  try {
    for (int i = 1; i <= CompareFileCount; ++i) {
      if (step) step(i, CompareFileCount);
      CurrentFileIndex = i;
      call(gDrivers.CalcRoadReport);
      call(gDrivers.CalcIndoorReport);
      CurrentFileIndex = i + 3;
      call(gDrivers.CalcFloodReport);
    }
  } catch (const std::exception&) {
    // The later files keep their earlier values.
  }
}

// ---- Lumen normalisation ------------------------------------------------------------------------

double gfnRoundCandela(double value) {
  // Format takes the value at 15 significant digits and rounds that half away from zero to three
  // decimals; the text read back is the double nearest to n / 1000. Away from a half-thousandth
  // the 15 digits fall on the side the value lies. Within a hair of one (a normalisation's
  // factors make many: 275.3125 and its like) the 15 digits are the half-thousandth itself where
  // the value lies within half a unit of their last digit, which then rounds away from zero, and
  // on the value's side beyond it. Only a value about that half unit (where the product's own
  // rounding could decide) and values beyond 1e11 go through the text itself.
  const double a = std::fabs(value);
  if (a < 1e11) {
    const double y = a * 1000;
    const double whole = std::floor(y);
    const double past = y - whole - 0.5;
    const double off = std::fabs(past);
    int up = -1;  // 1 up, 0 down, -1 the text decides
    if (off > y * 1e-13 + 1e-300) {
      up = past > 0;
    } else if (y > 0) {
      // Half a unit of y's 15th significant digit: at least 5e-16 of y, five times what y's own
      // rounding can have moved it, so that a value half of it on either side is decided.
      const double halfDigit = 0.5 * std::pow(10.0, std::floor(std::log10(y)) - 14);
      if (off < halfDigit / 2) up = 1;
      else if (off > halfDigit * 1.5) up = past > 0;
    }
    if (up >= 0) {
      const double n = whole + up;
      if (n == 0) return 0;
      return value < 0 ? -(n / 1000) : n / 1000;
    }
  }
  return rt::CDbl(rt::Format(value, "#0.00#"));
}

namespace {

void scaleCandela(PhotometricRecord& r, double factor) {
  for (int h = 1; h <= r.NumHorAngles; ++h)
    for (int v = 1; v <= r.NumVertAngles; ++v) r.Candela(h, v) = gfnRoundCandela(r.Candela(h, v) * factor);
}

void normalizeRecord(PhotometricRecord& r, double target) {
  double factor = 0;
  if (r.LumensPerLamp > 0) {
    // A lamp count of 0 gives no lumens per lamp to aim at: the record is left as it is.
    if (r.NumLamps == 0) return;
    factor = target / r.NumLamps / r.LumensPerLamp;
  } else {
    // An absolute record without luminaire lumens, or without lamps, has no factor.
    if (r.TotalLumens == 0 || r.NumLamps == 0) return;
    factor = target / r.TotalLumens;
  }
  r.LumensPerLamp = static_cast<float>(target / r.NumLamps);
  r.TotalLumens = static_cast<float>(r.NumLamps) * r.LumensPerLamp;
  scaleCandela(r, factor);
}

void restoreRecord(PhotometricRecord& r, int i) {
  double factor = 1;
  if (OriginalLumensPerLamp(i) > 0) {
    if (r.LumensPerLamp != 0) factor = OriginalLumensPerLamp(i) / r.LumensPerLamp;
  } else if (r.LumensPerLamp > 0 && r.TotalLumens != 0) {
    factor = OriginalTotalLumens(i) / r.TotalLumens;
  }
  scaleCandela(r, factor);
  r.LumensPerLamp = static_cast<float>(OriginalLumensPerLamp(i));
  r.TotalLumens = static_cast<float>(OriginalTotalLumens(i));
}

}  // namespace

void gsbNormalize(double target, const FileStep& step) {
  auto each = [](const std::function<void(PhotometricRecord&, int)>& f) {
    for (int i = 1; i <= CompareFileCount; ++i) f(slot(i), i);
    for (int i = 4; i <= CompareFileCount + 3; ++i) f(slot(i), i);
  };
  if (target > 0) {
    each([target](PhotometricRecord& r, int) { normalizeRecord(r, target); });
    NormalizedTarget = target;
  } else if (target == -1) {
    each([](PhotometricRecord& r, int i) { restoreRecord(r, i); });
    NormalizedTarget = 0;
  }
  gsbCalcAllReports(step);
  call(gWindow.Prep2D);
  if (gWindow.Renew3D) call(gWindow.Renew3D);
  else call(gWindow.Prep3D);
  call(gWindow.FillReport);
}

}  // namespace Compare
