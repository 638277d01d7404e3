/*
 * Builds the template's texts from the luminaire list, the settings, the last calculation and the
 * photometric record, and breaks the description into lines that fit a width. The specification
 * lines state MaxCalculatedValue, so the calculation has to run before them. gfnTemplateDesc keeps
 * the values of its last call in LastDescValues, and gsbReadKeywordList refills the shared
 * KeywordList.
 */
#include "tools/template/TemplateTexts.h"

#include "reportkit/ReportNumbers.h"
#include "runtime/Convert.h"
#include "runtime/Text.h"
#include "runtime/TextFile.h"
#include "tools/template/TemplateArrangements.h"
#include "tools/template/TemplateCalc.h"
#include "tools/template/TemplateSettings.h"

namespace TemplateMod {

DescValues LastDescValues;
rt::Array1<std::string> KeywordList(0);

namespace {

constexpr const char* kCrLf = "\r\n";

// The number text of the lines: seven significant digits, no 0 before the point, no blanks.
std::string numberText(float v) { return rt::Trim(rt::Str(v)); }
// The same with one leading blank for values of 0 and more.
std::string spacedText(float v) { return rt::Str(v); }
std::string twoDecimals(double v) { return ReportSupport::gfnFormatDecimals(v, 2); }

}  // namespace

std::vector<std::string> gfnSpecificationLines(const PhotometricRecord& r, const std::string& arrangement,
                                               bool locationsFromArrangement, bool offsetEnabled) {
  std::vector<std::string> lines;
  const int n = LuminaireList.Count();
  if (n == 0) return lines;
  const TemplateSettingsValues& s = TemplateSettings;
  const LuminaireLocation& first = LuminaireList(1);
  // An angle is stated only when it is the same for the whole list and not 0, so the other
  // luminaires are compared with the first.
  bool tiltDiffers = false, rollDiffers = false, spinDiffers = false;
  for (int i = 2; i <= n; ++i) {
    tiltDiffers = tiltDiffers || LuminaireList(i).Tilt != first.Tilt;
    rollDiffers = rollDiffers || LuminaireList(i).Roll != first.Roll;
    spinDiffers = spinDiffers || LuminaireList(i).Spin != first.Spin;
  }
  const std::string unit = s.InputUnits != 0 ? " M" : " Ft";
  lines.push_back(s.OutputUnits != 0 ? "Horizontal Lux" : "Horizontal Footcandles");
  lines.push_back(s.InputUnits != 0 ? "Metric Ratio = 1:" + numberText(s.Scale)
                                    : "Scale: 1 Inch = " + numberText(s.Scale) + " Ft.");
  lines.push_back("Light Loss Factor = " + twoDecimals(s.LLF));
  // -1 in the record marks absolute photometry: there are no lamp lumens to state, and the
  // luminaire's total takes their place.
  if (r.LumensPerLamp != -1) {
    std::string lamps = "Lumens Per Lamp = " + numberText(CurrentLumensPerLamp);
    if (r.NumLamps > 1) lamps += " (" + numberText(float(r.NumLamps)) + ") Lamps";
    lines.push_back(lamps);
    lines.push_back("Total Lamp Lumens = " + numberText(CurrentLumensPerLamp * float(r.NumLamps)));
  } else {
    lines.push_back("Lumens Per Lamp = N.A. (absolute photometry)");
    lines.push_back("Luminaire Lumens = " + numberText(r.TotalLumens));
  }
  const std::string mh = twoDecimals(first.Z);
  // Both forms grow side by side. Tilt alone keeps the long one, "Mounting Height = 30.00 Ft, Tilt
  // = 10 Degrees"; a common roll or spin picks the short one, "MH = 30.00 Ft, Tilt = 10, Roll = 5
  // Degrees". The long form needs no roll or spin, since either sets useShort.
  std::string longForm = "Mounting Height = " + mh + unit, shortForm = "MH = " + mh + unit;
  bool angle = false, useShort = false;
  if (first.Tilt != 0 && !tiltDiffers) {
    longForm += ", Tilt =" + spacedText(first.Tilt);
    shortForm += ", Tilt =" + spacedText(first.Tilt);
    angle = true;
  }
  if (first.Roll != 0 && !rollDiffers) {
    shortForm += ", Roll =" + spacedText(first.Roll);
    angle = useShort = true;
  }
  if (first.Spin != 0 && !spinDiffers) {
    shortForm += ", Spin =" + spacedText(first.Spin);
    angle = useShort = true;
  }
  if (angle) {
    longForm += " Degrees";
    shortForm += " Degrees";
  }
  lines.push_back(useShort ? shortForm : longForm);
  lines.push_back("Maximum Calculated Value = " + twoDecimals(MaxCalculatedValue) +
                  (s.OutputUnits != 0 ? " Lux" : " Fc"));
  lines.push_back("Arrangement: " + arrangement);
  if (locationsFromArrangement) {
    // The unit follows once, after the last length: "Arm Length = 2 Offset = 1 Ft". With neither
    // length the line is left out.
    std::string arm = CurrentArmLength != 0 ? "Arm Length =" + spacedText(CurrentArmLength) : std::string();
    if (CurrentOffset != 0 && offsetEnabled) arm += " Offset =" + spacedText(CurrentOffset);
    if (!arm.empty()) lines.push_back(arm + unit);
  }
  return lines;
}

std::string gfnTemplateDesc(const std::string& current, const std::string& filePath) {
  const int n = LuminaireList.Count();
  // Without a luminaire there is nothing to describe: the line stays as it is.
  if (n == 0) return current;
  const LuminaireLocation& first = LuminaireList(1);
  bool zDiffers = false, tiltDiffers = false, rollDiffers = false, spinDiffers = false;
  for (int i = 2; i <= n; ++i) {
    const LuminaireLocation& l = LuminaireList(i);
    zDiffers = zDiffers || l.Z != first.Z;
    tiltDiffers = tiltDiffers || l.Tilt != first.Tilt;
    rollDiffers = rollDiffers || l.Roll != first.Roll;
    spinDiffers = spinDiffers || l.Spin != first.Spin;
  }
  const int units = TemplateSettings.InputUnits;
  const DescValues now{first.Z, first.Tilt, first.Roll, first.Spin, units};
  // Exact comparison works because the values are copied, not computed. On a match the line goes
  // back untouched, which keeps what the user typed into it.
  const bool same = now.Z == LastDescValues.Z && now.Tilt == LastDescValues.Tilt && now.Roll == LastDescValues.Roll &&
                    now.Spin == LastDescValues.Spin && now.InputUnits == LastDescValues.InputUnits;
  LastDescValues = now;
  if (same) return current;
  std::string name = filePath, folder, extension;
  ReportSupport::gsbSplitPath(name, folder, extension);
  std::string line = name + ":";
  line += zDiffers ? " MH=Var" : " MH=" + twoDecimals(first.Z) + (units != 0 ? "M" : "ft");
  // "Var" is written when the luminaires differ, even if the first has 0; a common 0 is left out.
  // A list at 30 feet with a common tilt of 10 gives "NAME: MH=30.00ft Tilt=10" for a file called
  // NAME.
  auto angleText = [&](const char* label, float value, bool differs) {
    if (differs) line += std::string(" ") + label + "=Var";
    else if (value != 0) line += std::string(" ") + label + "=" + rt::Trim(rt::CStr(value));
  };
  angleText("Tilt", first.Tilt, tiltDiffers);
  angleText("Roll", first.Roll, rollDiffers);
  angleText("Spin", first.Spin, spinDiffers);
  return line;
}

void gsbReadKeywordList(const std::string& path) {
  // Emptied first, so that a second reading does not add to the first. The handler below likewise
  // drops lines read before a failure.
  KeywordList.ReDim(0);
  try {
    rt::LineReader in = rt::LineReader::FromFile(path);
    std::string line;
    while (in.ReadLine(line)) {
      KeywordList.ReDimPreserve(KeywordList.Count() + 1);
      KeywordList(KeywordList.Count()) = rt::Trim(line);
    }
  } catch (const std::exception&) {
    // A missing or unreadable list offers the one keyword every file is expected to have.
    KeywordList.ReDim(1);
    KeywordList(1) = "[MANUFAC]";
  }
}

std::string gfnKeywordDescription(const rt::Array1<std::string>& keys) {
  const TemplateSettingsValues& s = TemplateSettings;
  std::string text;
  if (!s.DescByKeyword) {
    for (int i = 1; i <= keys.Count(); ++i) text += keys(i) + kCrLf;
    return text;
  }
  bool found = false;
  // The settings' lines are entries 1 to 8 and set the order of the text; the record's lines that
  // match one entry keep their own order.
  for (int n = 1; n <= 8; ++n) {
    if (!s.KeywordLineOn[size_t(n)]) continue;
    const std::string& keyword = s.KeywordLine[size_t(n)];
    if (keyword == "<Blank>") {
      text += kCrLf;
      continue;
    }
    for (int i = 1; i <= keys.Count(); ++i) {
      if (keys(i).find(keyword) == std::string::npos) continue;
      found = true;
      std::string first = keys(i);
      // Cuts as many characters from the line's start as the keyword has: "[LAMP] 100W" leaves
      // "100W".
      if (s.KeywordDescOnly) first = rt::Trim(first.substr(std::min(first.size(), keyword.size())));
      text += first + kCrLf;
      // "[MORE]" lines directly after a match continue it and go with it; the first other line
      // ends the run. The 6 cut below is the length of "[MORE]".
      for (int j = i + 1; j <= keys.Count() && keys(j).find("[MORE]") != std::string::npos; ++j) {
        std::string more = keys(j);
        if (s.KeywordDescOnly) more = rt::Trim(more.substr(std::min(more.size(), std::size_t(6))));
        text += more + kCrLf;
      }
    }
  }
  // "<Blank>" entries do not count as data, so this line can follow empty ones.
  if (!found) text += std::string(NoKeywordDataLine) + kCrLf;
  return text;
}

int gfnWrapWidth(int plotSize) {
  switch (plotSize) {
    case 1: return 8352;
    case 2: return 16992;
    default: return 5472;  // also for a size outside 0..2, whose width of 0 would never wrap
  }
}

bool gfnWrapDescription(std::string& text, double width, const std::function<double(const std::string&)>& textWidth,
                        int& caret) {
  std::string all = text;
  rt::Array1<std::string> lines;
  ReportSupport::gsbSplitLines(all, lines);
  double widest = 0;
  for (int i = 1; i <= lines.Count(); ++i) widest = std::max(widest, textWidth(lines(i)));
  if (!(widest > width)) return false;

  int p = caret;
  bool moved = false;
  std::string t;
  // Writes a broken-off piece. The first piece that ends at or before the caret moves it by the
  // two characters of CR LF: with the caret at 20 and a first piece of 12 characters, t is 14 long
  // and the caret becomes 22.
  auto put = [&](const std::string& piece) {
    t += piece + kCrLf;
    if (!moved && int(t.size()) <= p) {
      p += 2;
      moved = true;
    }
  };
  for (int i = 1; i <= lines.Count(); ++i) {
    std::string line = lines(i);
    if (textWidth(line) < width) {
      t += line + kCrLf;
      continue;
    }
    // Each pass takes at least one character off the line, so the loop ends once the rest is
    // narrow enough. This needs a width above 0: an empty rest must measure less than it.
    while (true) {
      std::size_t cut = std::string::npos;
      // Tries the blanks from the last one back. The piece keeps its blank, and a blank at
      // position 0 is passed over, as it would leave a piece without a word.
      for (std::size_t b = line.rfind(' '); b != std::string::npos && b > 0; b = line.rfind(' ', b - 1))
        if (textWidth(line.substr(0, b + 1)) < width) {
          cut = b + 1;
          break;
        }
      std::string rest;
      if (cut != std::string::npos) {
        put(line.substr(0, cut));
        rest = rt::Trim(line.substr(cut));
      } else {
        std::size_t k = line.size();
        while (k > 1 && !(textWidth(line.substr(0, k)) < width)) --k;
        // One character at least, so that a character wider than the box still moves on.
        put(line.substr(0, k));
        rest = rt::Trim(line.substr(k));
      }
      if (textWidth(rest) < width) {
        if (!rest.empty()) put(rest);
        break;
      }
      line = rest;
    }
  }
  text = rt::Trim(t);
  caret = p;
  return true;
}

}  // namespace TemplateMod
