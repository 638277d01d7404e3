/*
 * Keeps the tool's preferences in one table of keys, each entry knowing how to write its value as
 * text, take it back from text and reset it. The builders at the top make the entries and makeDefs
 * lists them; loading, saving and resetting are then plain walks over that list, acting on the one
 * TemplateSettings. The order of the list matters on loading, because a key's fallback text is
 * worked out when its turn comes. Loading also brings values measured in other units into the
 * suite's units before the working values are copied from them.
 */
#include "tools/template/TemplateSettings.h"

#include <cmath>
#include <type_traits>

#include "exchange/ToolFrame.h"
#include "platform/SettingsStore.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"

namespace TemplateMod {

// Starts with zeros and empty texts; the built-in defaults arrive through gsbDefaultSettings.
TemplateSettingsValues TemplateSettings;
char gDecimalPoint = '.';
float CurrentMH = 0;
std::string CurrentArrangement;
float CurrentArmLength = 0;
float CurrentOffset = 0;

namespace {

constexpr const char* kApp = "VeldraDesk";
constexpr const char* kSection = "Stencilor";
constexpr const char* kShared = "VeldraDesk";

using V = TemplateSettingsValues;

// The text as a plain number with "." (the regional point read as the point).
bool numberOf(const std::string& text, double& value) {
  std::string t = rt::Trim(text);
  // With a comma as the regional sign, "1,5" is read as 1.5. A point in the text turns into a
  // character no number contains, so "1.5" is refused whole and not misread.
  if (gDecimalPoint != '.')
    for (char& c : t) {
      if (c == gDecimalPoint) c = '.';
      else if (c == '.') c = '\x01';
    }
  if (!rt::IsNumeric(t)) return false;
  value = rt::CDbl(t);
  return true;
}

// One accessor serves reading and writing, so the text function casts the const away to call it;
// it reads the value and changes nothing.
SettingDef boolDef(std::string key, SettingGroup g, std::function<bool&(V&)> ref, bool dflt) {
  return {key, kSection, g,
          [ref](const V& v) { return std::string(ref(const_cast<V&>(v)) ? "True" : "False"); },
          [ref](V& v, const std::string& text) {
            const std::string t = rt::UCase(rt::Trim(text));
            if (t == "TRUE") ref(v) = true;
            else if (t == "FALSE") ref(v) = false;
            else {
              double n = 0;
              // Other texts must be numbers: "-1" gives True and "0" False, while "yes" is refused
              // and leaves the value as it was.
              if (!numberOf(t, n)) return false;
              ref(v) = n != 0;
            }
            return true;
          },
          [ref, dflt](V& v) { ref(v) = dflt; }};
}

// Whole numbers, held as int or long. Without hasDefault the Default function stays empty, and
// gsbDefaultSettings passes over such a key.
template <class Whole>
SettingDef wholeDef(std::string key, std::string section, SettingGroup g, std::function<Whole&(V&)> ref, Whole dflt,
                    bool hasDefault = true) {
  SettingDef d{key, section, g,
               [ref](const V& v) { return rt::CStr(static_cast<long long>(ref(const_cast<V&>(v)))); },
               [ref](V& v, const std::string& text) {
                 double n = 0;
                 if (!numberOf(text, n)) return false;
                 // A 16-bit value out of its range keeps the old value, as a Long out of 32 bits does.
                 const double r = std::nearbyint(n);
                 // An int is held to -32768..32767 and a long to 32 bits, whatever their size on
                 // the platform. The check follows the rounding, so 32767.4 is taken as 32767 and
                 // 32768 is refused, and it comes before the cast, which is undefined for a value
                 // that does not fit.
                 const double limit = std::is_same_v<Whole, int> ? 32767.0 : 2147483647.0;
                 if (r > limit || r < -limit - 1) return false;
                 ref(v) = static_cast<Whole>(r);
                 return true;
               },
               {}};
  if (hasDefault) d.Default = [ref, dflt](V& v) { ref(v) = dflt; };
  return d;
}

SettingDef singleDef(std::string key, SettingGroup g, std::function<float&(V&)> ref, float dflt) {
  return {key, kSection, g, [ref](const V& v) { return gfnRegionalText(ref(const_cast<V&>(v))); },
          [ref](V& v, const std::string& text) {
            double n = 0;
            // The test is made on the float: 1E39 is a valid double but becomes infinite as a
            // Single, and is refused.
            if (!numberOf(text, n) || !std::isfinite(float(n))) return false;
            ref(v) = float(n);
            return true;
          },
          [ref, dflt](V& v) { ref(v) = dflt; }};
}

SettingDef textDef(std::string key, std::string section, SettingGroup g, std::function<std::string&(V&)> ref,
                   std::string dflt, bool hasDefault = true) {
  SettingDef d{key, section, g, [ref](const V& v) { return ref(const_cast<V&>(v)); },
               [ref](V& v, const std::string& text) {
                 // Any text is taken, the empty one included, so a stored empty name replaces a
                 // default.
                 ref(v) = text;
                 return true;
               },
               {}};
  if (hasDefault) d.Default = [ref, dflt](V& v) { ref(v) = dflt; };
  return d;
}

// A units key of this tool: written from the working units, read into the measured ones; no reset
// group changes it.
SettingDef unitsDef(std::string key, int V::*working, int V::*measured) {
  // Text and Take deliberately work on different members: saving writes the working units, while
  // loading fills the measured ones and leaves the working units alone. The Text made by wholeDef
  // is therefore replaced below.
  SettingDef d = wholeDef<int>(key, kSection, NoGroup, [measured](V& v) -> int& { return v.*measured; }, 0, false);
  d.Text = [working](const V& v) { return rt::CStr(static_cast<long long>(v.*working)); };
  return d;
}

}  // namespace

float gfnUsualScale(int inputUnits) { return inputUnits != 0 ? 100 : 10; }

float gfnSmallestScale(int inputUnits) { return inputUnits != 0 ? 15 : 1; }

float gfnLargestScale(int inputUnits) { return inputUnits != 0 ? 2400 : 200; }

// Both ends belong to the range: 200 feet per inch can be drawn, 201 cannot. A scale that is not a
// number fails both comparisons.
bool gfnScaleDrawable(int inputUnits, float scale) {
  return scale >= gfnSmallestScale(inputUnits) && scale <= gfnLargestScale(inputUnits);
}

namespace {

// Builds the table once. The shared InputUnits and OutputUnits must stay ahead of the two Measured
// keys, whose fallback text is taken from them.
std::vector<SettingDef> makeDefs() {
  const SettingGroup G = GeneralGroup, S = SetupGroup, O = OutputGroup;
  std::vector<SettingDef> d;
  d.push_back(textDef("BannerFilename", kShared, NoGroup, [](V& v) -> std::string& { return v.BannerFilename; }, "", false));
  d.push_back(wholeDef<int>("InputUnits", kShared, NoGroup, [](V& v) -> int& { return v.InputUnits; }, 0, false));
  d.push_back(wholeDef<int>("OutputUnits", kShared, NoGroup, [](V& v) -> int& { return v.OutputUnits; }, 0, false));
  d.push_back(boolDef("InclBanner", O, [](V& v) -> bool& { return v.InclBanner; }, true));
  d.push_back(boolDef("DisableCopyButtons", G, [](V& v) -> bool& { return v.DisableCopyButtons; }, false));
  d.push_back(singleDef("LLF", G, [](V& v) -> float& { return v.LLF; }, 1));
  d.push_back(singleDef("Scale", G, [](V& v) -> float& { return v.Scale; }, 10));
  // In metres the feet's 10 would be a ratio of 1:10, which no template is drawn at.
  d.back().Default = [](V& v) { v.Scale = gfnUsualScale(v.InputUnits); };
  d.push_back(singleDef("InitMH", S, [](V& v) -> float& { return v.InitMH; }, 10));
  d.push_back(wholeDef<int>("GridIncr", kSection, G, [](V& v) -> int& { return v.GridIncr; }, 0));
  d.push_back(wholeDef<int>("GridLines", kSection, G, [](V& v) -> int& { return v.GridLines; }, 1));
  d.push_back(wholeDef<int>("GridRes", kSection, G, [](V& v) -> int& { return v.GridRes; }, 0));
  d.push_back(textDef("InitArrangement", kSection, S, [](V& v) -> std::string& { return v.InitArrangement; }, "Single"));
  d.push_back(wholeDef<int>("PlotSize", kSection, G, [](V& v) -> int& { return v.PlotSize; }, 0));
  d.push_back(singleDef("InitArmLength", S, [](V& v) -> float& { return v.InitArmLength; }, 0));
  d.push_back(singleDef("InitOffset", S, [](V& v) -> float& { return v.InitOffset; }, 1));
  d.push_back(boolDef("InclEchoPage", O, [](V& v) -> bool& { return v.InclEchoPage; }, true));
  d.push_back(boolDef("TemplateDesc", O, [](V& v) -> bool& { return v.TemplateDesc; }, false));
  d.push_back(textDef("SymbolFilename", kSection, S, [](V& v) -> std::string& { return v.SymbolFilename; }, "Arrow"));
  d.push_back(wholeDef<int>("SymbolType", kSection, S, [](V& v) -> int& { return v.SymbolType; }, 1));
  d.push_back(wholeDef<long>("SymbolHousingColor", kSection, S, [](V& v) -> long& { return v.SymbolHousingColor; }, 0));
  d.push_back(singleDef("SymbolScaleX", S, [](V& v) -> float& { return v.SymbolScaleX; }, 1));
  d.push_back(singleDef("SymbolScaleY", S, [](V& v) -> float& { return v.SymbolScaleY; }, 1));
  d.push_back(singleDef("SymbolScaleZ", S, [](V& v) -> float& { return v.SymbolScaleZ; }, 1));
  d.push_back(wholeDef<int>("SymbolLineWidth", kSection, S, [](V& v) -> int& { return v.SymbolLineWidth; }, 1));
  d.push_back(singleDef("MHIncr", G, [](V& v) -> float& { return v.MHIncr; }, 1));
  d.push_back(boolDef("DescByKeyword", S, [](V& v) -> bool& { return v.DescByKeyword; }, true));
  d.push_back(boolDef("KeywordDescOnly", S, [](V& v) -> bool& { return v.KeywordDescOnly; }, true));
  for (int n = 1; n <= 8; ++n)
    d.push_back(boolDef("KeywordLine" + std::to_string(n) + "On", S,
                        [n](V& v) -> bool& { return v.KeywordLineOn[size_t(n)]; }, n <= 4));
  const char* keywords[9] = {"", "[MANUFAC]", "[LUMCAT]", "[LUMINAIRE]", "[LAMP]", "", "", "", ""};
  for (int n = 1; n <= 8; ++n)
    d.push_back(textDef("KeywordLine" + std::to_string(n), kSection, S,
                        [n](V& v) -> std::string& { return v.KeywordLine[size_t(n)]; }, keywords[n]));
  d.push_back(boolDef("IsoLabels", S, [](V& v) -> bool& { return v.IsoLabels; }, true));
  d.push_back(singleDef("IsoLabelIncr", S, [](V& v) -> float& { return v.IsoLabelIncr; }, 10000));
  d.push_back(singleDef("IsoLineWeight", S, [](V& v) -> float& { return v.IsoLineWeight; }, 2));
  d.push_back(singleDef("IsoLabelSize", S, [](V& v) -> float& { return v.IsoLabelSize; }, 4));
  // The units of the values above and below, as the tool worked in when it wrote them; a store
  // without them holds values in the suite's units (their default, read just before).
  d.push_back(unitsDef("MeasuredInputUnits", &V::InputUnits, &V::MeasuredInputUnits));
  d.push_back(unitsDef("MeasuredOutputUnits", &V::OutputUnits, &V::MeasuredOutputUnits));
  const float values[10] = {0, 0.1f, 0.2f, 0.5f, 1, 2, 5, 10, 20, 50};
  // Packed as red + 256 green + 65536 blue: 255 is full red, 65280 = 256 x 255 full green, and
  // 33023 = 255 + 256 x 128 an orange. Index 0 is unused here and in the values.
  const long colors[10] = {0, 0, 255, 65280, 16711680, 16711935, 8388736, 33023, 32768, 10485760};
  for (int n = 1; n <= 9; ++n) {
    const std::string k = std::to_string(n);
    d.push_back(boolDef("IsoOn" + k, S, [n](V& v) -> bool& { return v.IsoOn[size_t(n)]; }, true));
    d.push_back(singleDef("IsoVal" + k, S, [n](V& v) -> float& { return v.IsoVal[size_t(n)]; }, values[n]));
    d.push_back(wholeDef<long>("IsoColor" + k, kSection, S, [n](V& v) -> long& { return v.IsoColor[size_t(n)]; },
                               colors[n]));
  }
  return d;
}

}  // namespace

// The table is built at the first call and shared from then on. It holds no values of its own; its
// functions work on the settings passed to them.
const std::vector<SettingDef>& gfnSettingDefs() {
  static const std::vector<SettingDef> defs = makeDefs();
  return defs;
}

std::string gfnRegionalText(float value) {
  std::string text = rt::CStrLeadingZero(value);
  if (gDecimalPoint != '.')
    for (char& c : text)
      if (c == '.') c = gDecimalPoint;
  return text;
}

// More lenient than the store's reading: with a comma as the regional sign "2,5 ft" gives 2.5, and
// "2.5" gives 2, because the number ends at the point.
double gfnRegionalValue(const std::string& text) {
  std::string t = text;
  if (gDecimalPoint != '.')
    for (char& c : t) {
      if (c == gDecimalPoint) c = '.';
      else if (c == '.') c = '\x01';  // a point is no decimal sign here: the number ends
    }
  return rt::Val(t);
}

// Changes the settings in memory alone; neither the store nor the Current values follow.
// InputUnits should already be right when the general group is reset, since the default scale
// depends on it.
void gsbDefaultSettings(bool general, bool setup, bool output) {
  for (SettingGroup g : {GeneralGroup, SetupGroup, OutputGroup}) {
    if (!(g == GeneralGroup ? general : g == SetupGroup ? setup : output)) continue;
    for (const SettingDef& d : gfnSettingDefs())
      if (d.Group == g && d.Default) d.Default(TemplateSettings);
  }
}

// 10 feet per inch becomes 1:120. The rounding means a switch there and back need not return the
// same value: 1:100 gives 8.33, which gives 99.96.
float gfnConvertedScale(float scale, bool toMetres) {
  return float(ToolFrame::gfnRound(toMetres ? float(scale * 12.0f) : float(scale / 12.0f), 2));
}

// 30 feet become 9.15 metres, and those become 30.01 feet.
float gfnConvertedLength(double length, bool toMetres) {
  return float(ToolFrame::gfnRound(toMetres ? length / 3.28 : length * 3.28, 2));
}

// 0.5 footcandles become 5.38 lux.
float gfnConvertedIlluminance(double illuminance, bool toLux) {
  return float(ToolFrame::gfnRound(toLux ? illuminance * 10.76 : illuminance / 10.76, 2));
}

// The value in memory serves as each key's fallback, so the built-in defaults have to be set
// before the first load.
void gsbLoadSettings() {
  for (const SettingDef& d : gfnSettingDefs()) {
    const std::string text = platform::GetSetting(kApp, d.Section, d.Key, d.Text(TemplateSettings));
    // The result is not needed: a text that does not convert leaves the value untouched.
    d.Take(TemplateSettings, text);
  }
  V& s = TemplateSettings;
  // Values stored in the other units (a unit switch in the window, then the settings' Ok) are
  // taken in the suite's units, so that a scale of 1:120 never opens as 120 feet an inch, nor lux
  // values under a footcandle heading.
  const bool metres = s.InputUnits != 0;
  // Compared as feet or metres and not by number, since any value but 0 means metres. A stored
  // scale of 120 measured in metres opens as 10 when the suite works in feet.
  if (metres != (s.MeasuredInputUnits != 0)) {
    s.Scale = gfnConvertedScale(s.Scale, metres);
    for (float* length : {&s.InitMH, &s.InitArmLength, &s.InitOffset, &s.MHIncr})
      *length = gfnConvertedLength(*length, metres);
  }
  const bool lux = s.OutputUnits != 0;
  if (lux != (s.MeasuredOutputUnits != 0))
    for (int n = 1; n <= 9; ++n) s.IsoVal[size_t(n)] = gfnConvertedIlluminance(s.IsoVal[size_t(n)], lux);
  // Must follow the conversions, which compare these with the suite's units; from here on they
  // describe the converted values.
  s.MeasuredInputUnits = s.InputUnits;
  s.MeasuredOutputUnits = s.OutputUnits;
  // Copied last, so that the window starts from values already in the suite's units.
  CurrentMH = TemplateSettings.InitMH;
  CurrentArrangement = TemplateSettings.InitArrangement;
  CurrentArmLength = TemplateSettings.InitArmLength;
  CurrentOffset = TemplateSettings.InitOffset;
}

// The two Measured keys go out with the current InputUnits and OutputUnits, so the scale, lengths
// and isoline values in memory must be in those units when this is called.
void gsbSaveSettings() {
  for (const SettingDef& d : gfnSettingDefs())
    if (d.Section == kSection) platform::SaveSetting(kApp, d.Section, d.Key, d.Text(TemplateSettings));
}

}  // namespace TemplateMod
