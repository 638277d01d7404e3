#include "tools/convert/ConvertData.h"

#include <vector>

#include "exchange/ToolFrame.h"
#include "photocalc/PhotometricCalculator.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"

namespace ConvertData {

namespace {

constexpr int kWarning = rt::vbExclamation + rt::vbSystemModal;
const std::string kProblem = "Unable to Convert due to the following problem: ";

void warn(const std::string& text) { rt::MsgBox(text, kWarning, "Convert"); }

// The problem lines of the user's target sets; empty when they may be converted to.
std::vector<std::string> angleProblems(const ConvertAngles::TargetSets& t, bool typeC) {
  if (t.TargetHorCount == 0) return {"Number of Horizontal Angles must be >0."};
  if (t.TargetVertCount == 0) return {"Number of Vertical Angles must be >0."};
  std::vector<std::string> lines;
  const auto& v = t.TargetVertAngles;
  const auto& h = t.TargetHorAngles;
  const int nv = t.TargetVertCount, nh = t.TargetHorCount;
  for (int i = 2; i <= nv; ++i)
    if (!(v(i) > v(i - 1))) lines.push_back("Vertical angles are not in ascending order");
  if (typeC) {
    if (v(1) != 0 && v(1) != 90) lines.push_back("First vertical must be 0 or 90.");
    if (v(nv) != 90 && v(nv) != 180) lines.push_back("Last vertical angle must be 90 or 180.");
  } else {
    if (v(1) != 0 && v(1) != -90) lines.push_back("First vertical angle must be 0 or -90.");
    if (v(nv) != 90) lines.push_back("Last vertical angle must be 90.");
  }
  for (int i = 2; i <= nh; ++i)
    if (!(h(i) > h(i - 1))) lines.push_back("Horizontal angles are not in ascending order");
  if (typeC) {
    if (h(1) != 0 && h(1) != 90) lines.push_back("First horizontal angle must be 0 or 90.");
    if (h(1) == 0 && h(nh) != 0 && h(nh) != 90 && h(nh) != 180 && h(nh) != 360)
      lines.push_back("Last horizontal angle must be 0, 90, 180, or 360 when first horizontal angle = 0.");
  } else {
    // Desired Type B tests its horizontal angles as its vertical ones: first 0 or -90, last 90.
    if (h(1) != 0 && h(1) != -90) lines.push_back("First horizontal angle must be 0 or -90.");
    if (h(nh) != 90) lines.push_back("Last horizontal angle must be 90.");
  }
  return lines;
}

struct Adders {
  float Orient = 0, Tilt = 0, Roll = 0, Spin = 0;
};

// The adders read from their texts (a text by its leading number, empty as 0), or false after the
// message of the first one out of range.
bool readAdders(const Choices& c, Adders& a) {
  const double orient = rt::Val(c.OrientAdder);
  if (!(orient >= 0 && orient < 360)) {
    warn("Orientation Adder must be in the range 0 to <360. Please change and try again.");
    return false;
  }
  const struct { const std::string& text; const char* name; float& value; } turns[] = {
      {c.TiltAdder, "Tilt", a.Tilt}, {c.RollAdder, "Roll", a.Roll}, {c.SpinAdder, "Spin", a.Spin}};
  for (const auto& turn : turns) {
    const double value = rt::Val(turn.text);
    if (!(value >= -180 && value <= 180)) {
      warn(std::string(turn.name) + " Adder must be in the range 0 to +-180. Please change and try again.");
      return false;
    }
    turn.value = static_cast<float>(value);
  }
  a.Orient = static_cast<float>(orient);
  return true;
}

void appendKeyword(PhotometricRecord& record, const std::string& line) {
  const int n = record.Keywords.Count() + 1;
  record.Keywords.ReDimPreserve(n);
  record.Keywords(n) = line;
}

}  // namespace

Choices gfnDefaultChoices(bool desiredTypeC, int fileType) {
  Choices c;
  c.Convert = true;
  c.DesiredTypeC = desiredTypeC;
  ConvertAngles::msbUpdateGrid(c.HorGridStore, (desiredTypeC ? ConvertAngles::HorPresetsTypeC()
                                                             : ConvertAngles::HorPresetsTypeB()).DefaultEntry());
  ConvertAngles::msbUpdateGrid(c.VertGridStore, (desiredTypeC ? ConvertAngles::VertPresetsTypeC()
                                                              : ConvertAngles::VertPresetsTypeB()).DefaultEntry());
  c.AddConvertKeyword = true;
  c.ConvertKeyword = gfnConvertKeywordText(desiredTypeC, fileType);
  return c;
}

std::string gfnConvertKeywordText(bool desiredTypeC, int fileType) {
  if (desiredTypeC && fileType == Photometric::TypeC) return "[_CONVERT] Photometric web converted from original test data";
  return "[_CONVERT] Photometric type and web converted from original test data";
}

std::string gfnApplyKeywordText() {
  return "[_CONVERT] Luminaire test position and photometric web converted from original test data";
}

bool mfnConvertKeyword(const PhotometricRecord& record) {
  for (int i = 1; i <= record.Keywords.Count(); ++i)
    if (record.Keywords(i).compare(0, 10, "[_CONVERT]") == 0) return true;
  return false;
}

std::string gfnAngleSetText(const rt::Array1<float>& a, int n) {
  std::string text;
  const auto write = [&text](float first, float last, float step) {
    if (!text.empty()) text += ",";
    text += rt::Str(first) + "," + rt::Str(last) + "," + rt::Str(step);
  };
  const auto stepOf = [&a](int i) {
    return static_cast<float>(ToolFrame::gfnRoundThousandths(static_cast<double>(a(i) - a(i - 1))));
  };
  if (n <= 0) return text;
  if (n == 1) {
    write(a(1), a(1), 1);
    return text;
  }
  float first = a(1), last = a(2), step = stepOf(2);
  for (int i = 3; i <= n; ++i) {
    if (stepOf(i) == step) {
      last = a(i);
      continue;
    }
    write(first, last, step);
    if (i == n) {
      write(a(i), a(i), 1);
      step = 0;
      break;
    }
    first = a(i);
    step = stepOf(i + 1);
  }
  if (step != 0) write(first, last, step);
  return text;
}

void msbAvgCandela(PhotometricRecord& record) {
  const int nh = record.NumHorAngles;
  if (nh < 1) return;
  for (int v = 1; v <= record.NumVertAngles; ++v) {
    if (record.VertAngles(v) != 0 && record.VertAngles(v) != 180) continue;
    double sum = 0;
    for (int h = 1; h <= nh; ++h) sum += record.Candela(h, v);
    // The zenith is rounded like the nadir: cutting the mean down to a whole number turns 0.4 cd
    // into 0 and 1.667 into 1.
    const double level = ToolFrame::gfnRound(sum / nh, 3);
    for (int h = 1; h <= nh; ++h) record.Candela(h, v) = level;
  }
}

std::string gfnFluxLossWarning(double share) {
  const std::string percent = rt::Format(share * 100, "0.0");
  if (percent == "0.0") return "";
  return "Warning: " + percent +
         " % of the luminous flux of this file lies outside the target angle sets and will be lost in the "
         "conversion.";
}

bool mfnConvertData(const Choices& c, const PhotometricRecord& original, PhotometricRecord& working,
                    std::vector<std::string>* warnings) {
  if (warnings) warnings->clear();
  if (!c.Convert && !c.Apply) {
    warn("No conversion has been specified. Please select desired conversion and try again.");
    return false;
  }
  ConvertAngles::TargetSets targets;
  int desiredType;
  if (c.Convert) {
    targets = ConvertAngles::msbUnloadAngles(c.HorGridStore, c.VertGridStore);
    desiredType = c.DesiredTypeC ? 1 : 2;
    const std::vector<std::string> problems = angleProblems(targets, c.DesiredTypeC);
    if (!problems.empty()) {
      std::string text = kProblem;
      for (const std::string& line : problems) text += line + "\r\n";
      warn(text);
      return false;
    }
  } else {
    targets = ConvertAngles::msbUnloadOrigAngles(original);
    desiredType = original.PhotometricType == Photometric::TypeC ? Photometric::TypeC : Photometric::TypeB;
  }
  Adders adders;
  if (c.Apply) {
    if (!c.Convert) targets = ConvertAngles::msbCompleteAngleSet(desiredType);
    if (!readAdders(c, adders)) return false;
  }
  photocalc::ConvertWebArgs convert;
  convert.TargetType = desiredType == Photometric::TypeC ? 0 : 1;
  convert.HorAngleSet = gfnAngleSetText(targets.TargetHorAngles, targets.TargetHorCount);
  convert.VertAngleSet = gfnAngleSetText(targets.TargetVertAngles, targets.TargetVertCount);
  convert.Orient = adders.Orient;
  convert.Tilt = adders.Tilt;
  convert.Roll = adders.Roll;
  convert.Spin = adders.Spin;

  // Every conversion starts from the file as received, never from an earlier conversion.
  working = original;
  try {
    photocalc::PhotometricCalculator calc;
    calc.SetUnits(0, 0, 0);
    working.CandelaFactor = 1.0f;
    calc.LoadPhotometry(photocalc::LoadPhotometryArgs::FromRecord(working, 0, 0));
    if (warnings) {
      const std::string lost = gfnFluxLossWarning(photocalc::HeldFluxShareOutside(convert));
      if (!lost.empty()) warnings->push_back(lost);
    }
    calc.ConvertWeb(convert);
    photocalc::PhotometricWebOut web = calc.GetPhotometricWeb();
    working.PhotometricType = web.PhotometricType;
    working.NumVertAngles = web.NumVertAngles;
    working.NumHorAngles = web.NumHorAngles;
    working.VertAngles = std::move(web.VertAngles);
    working.HorAngles = std::move(web.HorAngles);
    working.Candela = std::move(web.Candela);
  } catch (const rt::RuntimeError& e) {
    // A failing component call is reported and nothing is sent.
    warn(kProblem + e.description());
    return false;
  }

  bool lit = false;
  for (int h = 1; h <= working.NumHorAngles && !lit; ++h)
    for (int v = 1; v <= working.NumVertAngles && !lit; ++v) lit = working.Candela(h, v) > 0;
  if (!lit) {
    warn("Sorry, invalid conversion. All candela values = 0 after converting. Are you trying to invert a "
         "Type B report (you can't do that)?");
    return false;
  }
  if (working.PhotometricType == Photometric::TypeC) msbAvgCandela(working);
  working.Multiplier = 1.0f;
  if (c.Convert && c.AddConvertKeyword && !rt::Trim(c.ConvertKeyword).empty())
    appendKeyword(working, c.ConvertKeyword);
  if (c.Apply && c.AddApplyKeyword && !rt::Trim(c.ApplyKeyword).empty()) appendKeyword(working, c.ApplyKeyword);
  return true;
}

}  // namespace ConvertData
