#pragma once
// TemplateSettings, the layout template tool's preferences: one value per key of section
// "Stencilor" of application "VeldraDesk", and the three keys the whole suite shares (BannerFilename,
// InputUnits, OutputUnits of section "VeldraDesk"), which the tool reads and never writes (the banner
// name excepted, after the banner dialog). The keys, their kinds, built-in defaults and reset groups
// are one table (gfnSettingDefs), read and written in its order.
//
// Text forms in the store: Booleans "True"/"False" (read in any letter case, or a number: non-zero
// is True); whole numbers as decimal digits; Singles with seven significant digits in the desktop's
// number format (gDecimalPoint), read back with the same point; texts as they are. A stored text
// that does not convert keeps the value the key had (its default at start-up).
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace TemplateMod {

struct TemplateSettingsValues {
  // Shared keys of section VeldraDesk.
  std::string BannerFilename;
  int InputUnits = 0;   // 0 feet, any other value (2) metres
  int OutputUnits = 0;  // 0 footcandles, any other value (1) lux
  // Section Stencilor, in key order.
  bool InclBanner = false;
  bool DisableCopyButtons = false;
  float LLF = 0;
  float Scale = 0;        // feet per inch of paper, or the metric ratio 1:Scale
  float InitMH = 0;
  int GridIncr = 0;       // 0 one grid step per paper inch (cm), 1 per mounting height
  int GridLines = 0;      // 0 full lines, otherwise tick marks
  int GridRes = 0;        // 0 normal, otherwise the calculation step is halved
  std::string InitArrangement;
  int PlotSize = 0;       // 0 7 in (18 cm), 1 9 in (23 cm), 2 15 in (38 cm)
  float InitArmLength = 0;
  float InitOffset = 0;
  bool InclEchoPage = false;
  bool TemplateDesc = false;
  std::string SymbolFilename;
  int SymbolType = 0;     // 0 ".sym", 1 ".nsm"
  long SymbolHousingColor = 0;
  float SymbolScaleX = 0, SymbolScaleY = 0, SymbolScaleZ = 0;
  int SymbolLineWidth = 0;
  float MHIncr = 0;
  bool DescByKeyword = false;
  bool KeywordDescOnly = false;
  std::array<bool, 9> KeywordLineOn{};        // 1..8
  std::array<std::string, 9> KeywordLine{};   // 1..8
  bool IsoLabels = false;
  float IsoLabelIncr = 0;
  float IsoLineWeight = 0;
  float IsoLabelSize = 0;  // quarter steps: 4 is the normal size
  std::array<bool, 10> IsoOn{};   // 1..9
  std::array<float, 10> IsoVal{};  // 1..9, output units
  std::array<long, 10> IsoColor{}; // 1..9, red + 256 green + 65536 blue
  // The units the stored values were measured in (keys of this tool's own, written with the
  // values, as the tool's working units): the scale and the lengths of the luminaire set-up and
  // optimiser in MeasuredInputUnits, the isoline values in MeasuredOutputUnits. The load converts
  // the values where the suite's units differ, and then holds the suite's units here.
  int MeasuredInputUnits = 0;
  int MeasuredOutputUnits = 0;
};

// The one instance; every part of the tool reads it.
extern TemplateSettingsValues TemplateSettings;

// Reset groups of gsbDefaultSettings; the three shared keys have none.
enum SettingGroup { NoGroup = 0, GeneralGroup = 1, SetupGroup = 2, OutputGroup = 3 };

struct SettingDef {
  std::string Key;
  std::string Section;  // "Stencilor", or "VeldraDesk" for the shared keys
  SettingGroup Group;
  std::function<std::string(const TemplateSettingsValues&)> Text;        // the store's text
  std::function<bool(TemplateSettingsValues&, const std::string&)> Take;  // false: does not convert
  std::function<void(TemplateSettingsValues&)> Default;                   // empty for the shared keys
};
// Every key in the order it is read and written.
const std::vector<SettingDef>& gfnSettingDefs();

// The desktop's decimal separator for Singles in the store and in the window's boxes ('.' until the
// window sets it from the locale).
extern char gDecimalPoint;
// A Single's text with seven significant digits and gDecimalPoint; a 0 before the point.
std::string gfnRegionalText(float value);
// The leading number of a text written with gDecimalPoint (0 when it starts with none).
double gfnRegionalValue(const std::string& text);

// The scales of each input unit: the one a template starts from where it has none (10 feet per
// inch, or the ratio 1:100), and the range the template window draws (1 to 200 feet per inch, or
// 1:15 to 1:2400).
float gfnUsualScale(int inputUnits);
float gfnSmallestScale(int inputUnits);
float gfnLargestScale(int inputUnits);
bool gfnScaleDrawable(int inputUnits, float scale);

// The conversions of a unit switch, each rounded to 2 decimals: a scale in feet per inch and the
// metric ratio (12 times it, in single precision), a length in feet and metres (3.28 feet a metre),
// an illuminance in footcandles and lux (10.76 lux a footcandle).
float gfnConvertedScale(float scale, bool toMetres);
float gfnConvertedLength(double length, bool toMetres);
float gfnConvertedIlluminance(double illuminance, bool toLux);

// The working values the template window starts from, set by gsbLoadSettings.
extern float CurrentMH;
extern std::string CurrentArrangement;
extern float CurrentArmLength;
extern float CurrentOffset;

// Built-in defaults of each group whose flag is true (general, then setup, then output).
void gsbDefaultSettings(bool general, bool setup, bool output);
// Every key from the store over the values in memory; the values measured in other units than the
// suite's converted to them (as the window's unit switch converts them when asked); then the four
// working values.
void gsbLoadSettings();
// Every key of section Stencilor into the store (the shared keys are not written).
void gsbSaveSettings();

}  // namespace TemplateMod
