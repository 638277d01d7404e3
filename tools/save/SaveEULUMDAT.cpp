// The EULUMDAT writer: symmetry, C-plane and gamma steps, the header lines from the keyword lines
// the header dialog completes, every lamp set the record carries, flux figures and direct ratios,
// intensities per 1000 lm, and what the save changes for the user to be told.
#include "tools/save/SaveEULUMDAT.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <vector>

#include "exchange/ToolFrame.h"
#include "photocalc/PhotometricCalculator.h"
#include "readers/VeldraMain.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "tools/save/SaveNotice.h"
#include "tools/save/WriterShim.h"
#include "tools/save/WriterText.h"
#include "tools/save/frmEULUMDAT.h"

#include <QLineEdit>

#include "platform/QtText.h"

namespace SaveEULUMDAT {

using SaveText::Gen;
using SaveText::KeywordText;

double gdDRRoomIndices[12];
double gdDRCoefficients[48];
double gdCumFlux41 = 0, gdCumFlux60 = 0, gdCumFlux75 = 0, gdCumFlux90 = 0;
std::string gsEulumOutput;
int giEulumIsym = 0;

namespace {
constexpr const char* kCrLf = "\r\n";
constexpr float kRoomIndices[10] = {0.6f, 0.8f, 1.0f, 1.25f, 1.5f, 2.0f, 2.5f, 3.0f, 4.0f, 5.0f};
PhotometricRecord& Current() { return VeldraMain::ScratchRecords(gCurrentRecord); }
}  // namespace

void gsbAppendValueLine(const std::string& value) { gsEulumOutput += value; }

void gsbFillDirectRatioTable() {
  static const double indices[12] = {0.60, 0.80, 1.00, 1.25, 1.50, 2.00, 2.50, 3.00, 4.00, 5.00, 10.0, 20.0};
  static const double coefficients[48] = {
      943, 752, 636, 510, 429, 338, 301, 282, 256, 245, 222, 186,              // A
      -318, -33, 120, 238, 274, 263, 190, 118, -5, -95, -279, -311,            // B
      145, 82, 89, 131, 202, 343, 469, 562, 682, 745, 780, 651,                // C
      -27, -16, -15, -16, -18, -14, -2, 16, 61, 108, 297, 499};                // D
  for (int i = 0; i < 12; ++i) gdDRRoomIndices[i] = indices[i];
  for (int i = 0; i < 48; ++i) gdDRCoefficients[i] = coefficients[i];
}

void gsbZoneFluxes(float& lorl, float& dff) { gsbZoneFluxes(lorl, dff, Current().NumHorAngles); }

void gsbZoneFluxes(float& lorl, float& dff, int n) {
  const PhotometricRecord& r = Current();
  const auto& H = r.HorAngles;
  const auto& V = r.VertAngles;
  const auto& I = r.Candela;
  const float g = n == 1 ? 1.0f : (H(1) != 0 ? 0.6667f : 1.0f);
  const double lamps = r.NumLamps < 0 ? static_cast<double>(r.LumensPerLamp)
                                      : static_cast<double>(r.NumLamps) * r.LumensPerLamp;
  constexpr double kRad = 0.01745329;
  constexpr double kTwoPi = 6.2831853;
  const double mult = r.Multiplier;
  float zone[6] = {0, 0, 0, 0, 0, 0};
  float down = 0, up = 0;
  auto add = [&](float flux, float v2) {
    if (v2 > 90) {
      zone[5] += flux;
      up += flux;
      return;
    }
    down += flux;
    const int z = v2 <= 41.409622f ? 1 : v2 <= 60 ? 2 : v2 <= 75.52249f ? 3 : 4;
    zone[z] += flux;
  };
  for (int o = 1; o <= r.NumVertAngles - 1; ++o) {
    const double ring = std::fabs(std::cos(V(o + 1) * kRad) - std::cos(V(o) * kRad)) * kTwoPi;
    if (n == 1) {
      add(static_cast<float>(ring * (I(1, o) + I(1, o + 1)) / 2 * mult / g), V(o + 1));
      continue;
    }
    for (int i = 1; i <= n - 1; ++i) {
      const double share = ring * (H(i + 1) - H(i)) / H(n);
      const double mean = (I(i, o) + I(i + 1, o) + I(i, o + 1) + I(i + 1, o + 1)) / 4;
      add(static_cast<float>(share * mean * mult / g), V(o + 1));
    }
  }
  gdCumFlux41 = zone[1];
  gdCumFlux60 = gdCumFlux41 + zone[2];
  gdCumFlux75 = gdCumFlux60 + zone[3];
  gdCumFlux90 = gdCumFlux75 + zone[4];
  const double total = static_cast<double>(down) + up;
  lorl = static_cast<float>(ToolFrame::gfnRound(rt::Divide(total, lamps) * 100, 2));
  dff = static_cast<float>(ToolFrame::gfnRound(rt::Divide(down, total) * 100, 2));
}

float gfnDirectRatio(float roomIndex) {
  int i = 0;
  while (i < 11 && static_cast<float>(gdDRRoomIndices[i]) < roomIndex) ++i;
  double f1 = 0, f2 = 0, f3 = 0;
  if (gdCumFlux90 != 0) {
    f1 = gdCumFlux41 / gdCumFlux90;
    f2 = gdCumFlux60 / gdCumFlux90;
    f3 = gdCumFlux75 / gdCumFlux90;
  }
  const double* c = gdDRCoefficients;
  return static_cast<float>((c[i] * f1 + c[12 + i] * f2 + c[24 + i] * f3 + c[36 + i]) / 1000);
}

namespace {

// One lamp set of lines 26a to 26f, as the keyword lines of an EULUMDAT file's record hold it.
struct LampSet {
  std::string count, type, flux, colour, rendering, watts;
};

// The lamp sets the record carries ([_EULUM_LAMP_<n>_...] lines, n from 1 on).
std::vector<LampSet> CarriedLampSets() {
  std::vector<LampSet> sets;
  for (int n = 1;; ++n) {
    const std::string prefix = "[_EULUM_LAMP_" + std::to_string(n) + "_";
    if (SaveIES::gfnFindKeyword(prefix + "NUM]") == 0) return sets;
    auto text = [&](const char* field) {
      const int at = SaveIES::gfnFindKeyword(prefix + field + "]");
      return at == 0 ? std::string() : KeywordText(Current().Keywords(at));
    };
    sets.push_back({text("NUM"), text("TYPE"), text("FLUX"), text("COLOR"), text("CRG"), text("WATTS")});
  }
}

// The set the record's own lamps were read from: the first whose lamp count and flux are the
// record's; none (the lamps were changed since), the first set, whose place they take.
std::size_t OwnLampSet(const std::vector<LampSet>& sets, const PhotometricRecord& r) {
  const double flux = static_cast<double>(r.NumLamps) * r.LumensPerLamp;
  for (std::size_t i = 0; i < sets.size(); ++i) {
    const LampSet& s = sets[i];
    if (!rt::IsNumeric(s.count) || !rt::IsNumeric(s.flux) || rt::Val(s.count) != r.NumLamps) continue;
    if (std::fabs(rt::Val(s.flux) - flux) <= std::max(0.5, 1e-5 * std::fabs(flux))) return i;
  }
  return 0;
}

// One save's work, with what the failure message names.
struct Writing {
  PhotometricRecord& r;
  std::string step;
  float lastNumber = 0;
  std::string lastKeyword;
  // The keyword lines the file is written from, and what the save changes for the user to see.
  std::vector<int> read;
  SaveNotice::Changes changes;

  std::string Text(const std::string& keyword) {
    const int at = SaveIES::gfnFindKeyword(keyword);
    lastKeyword = KeywordText(r.Keywords(at));
    read.push_back(at);
    return lastKeyword;
  }
  // The text of keyword when the record has a line for it that holds a number, else empty.
  std::string NumberText(const std::string& keyword) {
    if (SaveIES::gfnFindKeyword(keyword) == 0) return {};
    const std::string t = Text(keyword);
    return rt::IsNumeric(t) ? t : std::string();
  }
  // Gives an existing keyword line the value the file holds, so that the record says what the
  // file says.
  void Restate(const std::string& keyword, const std::string& value) {
    const int at = SaveIES::gfnFindKeyword(keyword);
    if (at != 0) r.Keywords(at) = keyword + " " + value;
  }
  std::string TextOrUnspecified(const std::string& keyword) {
    const std::string t = Text(keyword);
    return t.empty() ? "unspecified." : t;
  }
  void Line(const std::string& value) { gsbAppendValueLine(value + kCrLf); }

  // The common step of angles 1..n in single precision, "0" when the steps differ.
  std::string Step(const rt::Array1<float>& a, int n) {
    const float d = a(2) - a(1);
    lastNumber = d;
    for (int i = 2; i <= n - 1; ++i)
      if (static_cast<float>(a(i + 1) - a(i)) != d) return "0";
    return Gen(d);
  }

  void FillBoxes(float unitFactor) {
    frmEULUMDAT& dlg = frmEULUMDAT::Instance();
    dlg.PrepareForRecord();
    struct Box { const char* keyword; QLineEdit* box; };
    const Box descriptive[] = {{"[MANUFAC]", dlg.txtManufac}, {"[TEST]", dlg.txtTest},
                               {"[LUMINAIRE]", dlg.txtLuminaire}, {"[LUMCAT]", dlg.txtLumcat},
                               {"[LAMP]", dlg.txtLamp}, {"[ISSUEDATE]", dlg.txtIssue}};
    for (const Box& b : descriptive)
      if (SaveIES::gfnFindKeyword(b.keyword) != 0) dlg.ShowText(b.box, Text(b.keyword));
    const float length = unitFactor * r.Length, width = unitFactor * r.Width, height = unitFactor * r.Height;
    const struct { const char* keyword; QLineEdit* box; float value; } area[] = {
        {"[_EULUM_AREALENGTH]", dlg.txtLength, length}, {"[_EULUM_AREAWIDTH]", dlg.txtWidth, width},
        {"[_EULUM_C0_LUM]", dlg.txtC0, height},          {"[_EULUM_C90_LUM]", dlg.txtC90, height},
        {"[_EULUM_C180_LUM]", dlg.txtC180, height},      {"[_EULUM_C270_LUM]", dlg.txtC270, height}};
    for (const auto& a : area) {
      if (SaveIES::gfnFindKeyword(a.keyword) != 0) {
        dlg.ShowText(a.box, Text(a.keyword));
      } else {
        a.box->setText(platform::ToQString(Gen(a.value)));
        SaveIES::gsbAddKeywordLine(std::string(a.keyword) + " " + Gen(a.value));
      }
    }
    if (SaveIES::gfnFindKeyword("[_EULUM_TILT]") == 0) SaveIES::gsbAddKeywordLine("[_EULUM_TILT] 0");
    const Box lamp[] = {{"[_EULUM_LAMP_1_COLOR]", dlg.txtTemp}, {"[_EULUM_LAMP_1_CRG]", dlg.txtCri}};
    for (const Box& b : lamp) {
      if (SaveIES::gfnFindKeyword(b.keyword) != 0)
        dlg.ShowText(b.box, Text(b.keyword));
      else
        SaveIES::gsbAddKeywordLine(std::string(b.keyword) + " 0");
    }
  }

  // Steps from the keyword search to the intensities; false after Cancel.
  bool Compose(float unitFactor) {
    step = " existing keyword search";
    SaveText::gsbSetFormatLine(r.Keywords, "EULUMDAT");
    FillBoxes(unitFactor);
    step = " pop dialog";
    frmEULUMDAT::Instance().ShowModal();
    if (gDialogCancelled) return false;

    gsEulumOutput.clear();
    step = " initial keywords";
    Line(Text("[MANUFAC]"));
    if (SaveIES::gfnFindKeyword("[_EULUMDAT_ITYP]") != 0)
      Line(Text("[_EULUMDAT_ITYP]"));
    else
      Line(r.Length == 0 && r.Width == 0 && r.Height == 0 ? "1" : "2");

    step = " symmetry determination";
    const int fullCount = r.NumHorAngles;
    int n = r.NumHorAngles;
    const auto& H = r.HorAngles;
    int mc;
    if (H(1) == 0 && H(n) >= 270) {
      // A last plane that repeats the first one round the circle is not written; a real last
      // plane (0 to 350) stays.
      if (n > 1 && H(n) == H(1) + 360) --n;
      r.NumHorAngles = n;
      giEulumIsym = Photometric::IsymNone;
      mc = n;
    } else if (n == 1) {
      giEulumIsym = Photometric::IsymVerticalAxis;
      mc = 24;
    } else if (H(1) == 0 && H(n) == 180) {
      giEulumIsym = Photometric::IsymC0C180;
      mc = 2 * (n - 1);
    } else if (H(1) == 90 && H(n) == 270) {
      giEulumIsym = Photometric::IsymC90C270;
      mc = 2 * (n - 1);
    } else {
      giEulumIsym = Photometric::IsymBothPlanes;
      mc = 4 * (n - 1);
    }
    Line(std::to_string(giEulumIsym));
    Line(std::to_string(mc));

    step = " c plane distance";
    Line(giEulumIsym == Photometric::IsymVerticalAxis ? "0" : Step(H, n));
    Line(std::to_string(r.NumVertAngles));
    step = " Dg plane distance";
    const std::string dg = Step(r.VertAngles, r.NumVertAngles);
    step = " write Dg plane distance";
    Line(dg);

    step = " test and report numbers";
    Line(Text("[TEST]"));
    Line(Text("[LUMINAIRE]"));
    Line(Text("[LUMCAT]"));
    const auto cut = r.Filename.find_last_of("\\/");
    Line(cut == std::string::npos ? r.Filename : r.Filename.substr(cut + 1));
    Line(TextOrUnspecified("[ISSUEDATE]"));

    step = " units.";
    // The luminaire's own dimensions, where the record carries them from an EULUMDAT file; else
    // the luminous ones, the only dimensions an IES or TM14 file gives.
    const struct { const char* keyword; float luminous; } luminaire[] = {
        {"[_EULUM_LUMINAIRE_LENGTH]", r.Length}, {"[_EULUM_LUMINAIRE_WIDTH]", r.Width},
        {"[_EULUM_LUMINAIRE_HEIGHT]", r.Height}};
    for (const auto& d : luminaire) {
      const std::string carried = NumberText(d.keyword);
      Line(carried.empty() ? Gen(std::fabs(d.luminous)) : Gen(rt::CSng(carried)));
    }
    step = " LUMINOUS area calculations";
    for (const char* k : {"[_EULUM_AREALENGTH]", "[_EULUM_AREAWIDTH]", "[_EULUM_C0_LUM]",
                          "[_EULUM_C90_LUM]", "[_EULUM_C180_LUM]", "[_EULUM_C270_LUM]"})
      Line(TextOrUnspecified(k));

    // Every lamp set the record carries is written, the record's own lamps first.
    std::vector<LampSet> otherSets = CarriedLampSets();
    if (!otherSets.empty()) otherSets.erase(otherSets.begin() + static_cast<long>(OwnLampSet(otherSets, r)));

    // Absolute photometry: the luminaire lumens take the place of the lamp flux before the flux
    // figures are worked out, so that LORL refers to the flux the file states.
    const bool absolute = r.LumensPerLamp < 0;
    if (absolute) {
      r.NumLamps = -r.NumLamps;
      r.TotalLumens = -1;
      photocalc::LoadPhotometryArgs a = photocalc::LoadPhotometryArgs::FromRecord(r);
      a.NumHorAngles = fullCount;  // with the repeated 360 plane
      photocalc::PhotometricCalculator().LoadPhotometry(a);
      r.LumensPerLamp = photocalc::LuminaireLumens(r.PhotometricType);
      lastNumber = r.LumensPerLamp;
    }

    step = " calculation of Direct Ratios";
    float lorl = 0, dff = 0;
    gsbZoneFluxes(lorl, dff, fullCount);
    // For absolute photometry the luminaire is its own lamp: its light output ratio is 100, not
    // the few hundredths the patch sum differs from the luminaire lumens.
    if (absolute) lorl = 100;
    lastNumber = lorl;
    NoteFluxFigures(dff, lorl);
    Line(Gen(dff));
    Line(Gen(lorl));
    // The multiplier's line holds three decimals: one that needs more (0.0625 would read back as
    // 0.063, 0.8 % more light) is folded into the intensities, and the file's multiplier is 1, so
    // that every figure of the file stays what the record says.
    std::string multiplier = rt::Format(r.Multiplier, "#0.000");
    double folded = 1;
    if (rt::CSng(multiplier) != r.Multiplier) {
      folded = r.Multiplier;
      multiplier = "1.000";
    }
    Line(multiplier);
    Line(Text("[_EULUM_TILT]"));
    Line(std::to_string(1 + otherSets.size()));
    Line(std::to_string(r.NumLamps));
    Line(Text("[LAMP]"));
    if (r.NumLamps >= 0)
      Line(Gen(static_cast<float>(r.NumLamps * r.LumensPerLamp)));
    else
      Line(Gen(r.LumensPerLamp));
    Line(Text("[_EULUM_LAMP_1_COLOR]"));
    Line(Text("[_EULUM_LAMP_1_CRG]"));
    Line(Gen(r.InputWatts));
    for (const LampSet& s : otherSets)
      for (const std::string* field : {&s.count, &s.type, &s.flux, &s.colour, &s.rendering, &s.watts}) Line(*field);

    step = " DR values 0.6 to 5";
    std::array<std::string, 10> ratios;
    int index = 0;
    for (float k : kRoomIndices) {
      const float dr = gfnDirectRatio(k);
      lastNumber = dr;
      ratios[index] = rt::Format(dr, "#0.####");
      Line(ratios[index++]);
    }
    NoteDirectRatios(ratios);

    step = " horizontal planes";
    switch (giEulumIsym) {
      case Photometric::IsymNone:
        for (int i = 1; i <= n; ++i) Line(Gen(H(i)));
        break;
      case Photometric::IsymVerticalAxis:
        for (int i = 0; i < 24; ++i) Line(std::to_string(15 * i));
        break;
      case Photometric::IsymC0C180:
        for (int i = 1; i <= n; ++i) Line(Gen(H(i)));
        for (int i = n - 1; i >= 2; --i) Line(Gen(360 - H(i)));
        break;
      case Photometric::IsymC90C270: {
        // The record's planes 90 .. 270 are the mirror images about the C90-C270 plane of the
        // planes the file stores, C270 .. C0 .. C90 (540 - H mod 360); the list runs once round
        // the circle: the stored planes up to C90 (records 180 .. 90), the record's own angles
        // strictly between 90 and 270, and the stored planes from C270 on (records 270 .. 180).
        for (int j = n; j >= 1; --j)
          if (H(j) <= 180) Line(Gen(static_cast<float>(180.0 - H(j))));
        for (int j = 2; j <= n - 1; ++j) Line(Gen(H(j)));
        for (int j = n; j >= 1; --j)
          if (H(j) > 180) Line(Gen(static_cast<float>(540.0 - H(j))));
        break;
      }
      default:
        for (int i = 1; i <= n; ++i) Line(Gen(H(i)));
        for (int i = n - 1; i >= 2; --i) Line(Gen(180 - H(i)));
        for (int i = 1; i <= n; ++i) Line(Gen(H(i) + 180));
        for (int i = n - 1; i >= 2; --i) Line(Gen(360 - H(i)));
        break;
    }
    step = " vertical planes";
    for (int v = 1; v <= r.NumVertAngles; ++v) Line(Gen(r.VertAngles(v)));

    step = " per thousands calc ";
    const double f = folded * (r.NumLamps < 0 ? rt::Divide(1000.0, r.LumensPerLamp)
                                              : rt::Divide(1000.0, static_cast<double>(r.NumLamps) * r.LumensPerLamp));
    step = " candela values";
    for (int k = 1; k <= n; ++k) {
      // Isym 3 stores the planes from C270 (the record's 270) to C90 (the record's 90).
      const int h = giEulumIsym == Photometric::IsymC90C270 ? n + 1 - k : k;
      for (int v = 1; v <= r.NumVertAngles; ++v) {
        step = " candlela value H=" + std::to_string(h) + " V=" + std::to_string(v);
        const float value = rt::CSng(rt::Format(f * r.Candela(h, v), "#0.00##"));
        lastNumber = value;
        Line(Gen(value));
      }
    }
    NoteWhatIsLeftOut();
    return true;
  }

  // The flux figures are worked out anew from the intensities; those the record carried are
  // told where they differ.
  void NoteFluxFigures(float dff, float lorl) {
    std::string told;
    const struct { const char* keyword; const char* name; float now; } figures[] = {
        {"[_EULUM_DOWN_FLUX]", "downward flux fraction", dff}, {"[_EULUM_EFFICIENCY]", "light output ratio", lorl}};
    for (const auto& f : figures) {
      const std::string before = NumberText(f.keyword);
      if (before.empty()) continue;
      if (std::fabs(rt::Val(before) - f.now) >= 0.1)
        told += std::string(told.empty() ? "" : "; ") + f.name + " " + before + " % before, " + Gen(f.now) + " % now";
      Restate(f.keyword, Gen(f.now));
    }
    if (!told.empty())
      changes.push_back("The flux figures are worked out anew from the intensities: " + told + ".");
  }

  // The same for the ten direct ratios, told by the largest difference.
  void NoteDirectRatios(const std::array<std::string, 10>& now) {
    double largest = 0;
    int at = -1;
    std::string before;
    for (int i = 0; i < 10; ++i) {
      const std::string keyword = "[_EULUM_DR_" + std::to_string(i) + "]";
      const std::string carried = NumberText(keyword);
      if (carried.empty()) continue;
      const double d = std::fabs(rt::Val(carried) - rt::Val(now[i]));
      if (d > largest) {
        largest = d;
        at = i;
        before = carried;
      }
      Restate(keyword, now[i]);
    }
    if (at < 0 || largest < 0.001) return;
    changes.push_back("The direct ratios are worked out anew from the intensities; those the file had differ by up "
                      "to " + rt::Format(largest, "#0.000") + " (room index " +
                      rt::Format(static_cast<double>(kRoomIndices[at]), "#0.00") + ": " + before + " before, " +
                      now[static_cast<std::size_t>(at)] + " now).");
  }

  // What the format has no place for.
  void NoteWhatIsLeftOut() {
    if (std::fabs(r.BallastFactor - 1) > 1e-6f)
      changes.push_back("The format has no ballast factor: " + Gen(r.BallastFactor) +
                        " will not be in the file, which reads back with 1.");
    if (std::string tilt = SaveNotice::DroppedTilt(r); !tilt.empty()) changes.push_back(tilt);
    const std::string dropped = SaveNotice::DroppedKeywords(r, [&](int line) {
      return r.Keywords(line).rfind("[_EULUM", 0) == 0 || std::find(read.begin(), read.end(), line) != read.end();
    });
    if (!dropped.empty()) changes.push_back(dropped);
  }
};

}  // namespace

bool gfnWriteEULUMDATFile() {
  Stashor::RecordKeptUnlessWritten kept;
  PhotometricRecord& r = Current();
  // A round opening is written as its diameter in the length, width 0 (a 1995 file's circle, width
  // alone, read as every program reads it).
  const photocalc::LuminousOpening opening = photocalc::OpeningOf(r.Width, r.Length, r.Height);
  r.Width = opening.Width, r.Length = opening.Length, r.Height = opening.Height;
  if (r.Length < 0 || r.Width < 0) r.Width = 0;
  r.Length = std::fabs(r.Length);
  r.Width = std::fabs(r.Width);
  r.Height = std::fabs(r.Height);
  // The format holds C planes only: a type B or type A web written there reads back as type C,
  // its angles taken in another system.
  if (r.PhotometricType == Photometric::TypeB || r.PhotometricType == Photometric::TypeA) {
    const bool typeB = r.PhotometricType == Photometric::TypeB;
    rt::MsgBox(std::string(typeB ? "Type B Photometry (CIBSE H,V)" : "Type A Photometry") +
                   " format cannot be translated to EULUMDAT format. Please choose or convert to Type C first.",
               rt::vbOKOnly);
    return false;
  }
  gsbFillDirectRatioTable();
  // Feet to millimetres for the dialog's luminous-area defaults.
  const float unitFactor = r.UnitsType == Photometric::Feet ? 304.8f : 1000.0f;

  Writing w{r, " existing keyword search"};
  try {
    if (!w.Compose(unitFactor)) return false;
  } catch (const rt::RuntimeError& e) {
    rt::MsgBox("Died for unspecified reason. " + std::to_string(e.number()) + ":" + e.description() +
                   " | " + Gen(w.lastNumber) + " | " + w.lastKeyword + " | " + w.step,
               rt::vbOKOnly);
    return false;
  } catch (const std::bad_alloc&) {
    rt::MsgBox("Died for unspecified reason. 7:" + rt::errorDescription(rt::errOutOfMemory) + " | " +
                   Gen(w.lastNumber) + " | " + w.lastKeyword + " | " + w.step,
               rt::vbOKOnly);
    return false;
  }

  if (!SaveNotice::gfnConfirmChanges("EULUMDAT", r.Filename, w.changes)) return false;
  w.step = " opening file";
  return kept.Written(
      SaveIES::gfnWriteComposedFile(r.Filename, rt::InOneEncoding(gsEulumOutput), SaveIES::MessageTable::TM14AndEULUMDAT));
}

}  // namespace SaveEULUMDAT
