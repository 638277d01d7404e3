/*
 * Holds a tool's settings as numbers checked against its table of definitions, and moves them to
 * and from the settings store as text. Loading takes each definition's stored text through
 * gfnSettingFromText and Set, which rounds it to the key's kind; saving takes Num through
 * gfnSettingText. Both directions walk the same table, so a key outside it is neither read nor
 * written. A key that was never set still answers with its table default.
 */
#include "reportkit/ReportSettings.h"

#include <cmath>

#include "platform/SettingsStore.h"
#include "reportkit/ReportSupport.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"

namespace ReportFrame {
namespace {

// Set passes values through here, so memory holds what the kind can express. Whole kinds round a
// half to the even neighbour in the default rounding mode: 2.5 becomes 2, 3.5 becomes 4.
double inKind(SettingKind kind, double v) {
  switch (kind) {
    case SettingKind::Boolean: return v != 0 ? -1 : 0;
    case SettingKind::Integer:
    case SettingKind::Long: return std::nearbyint(v);
    case SettingKind::Single: return static_cast<float>(v);
    case SettingKind::Double: return v;
  }
  return v;
}

constexpr const char* kToolsApp = "VeldraDesk";

}  // namespace

SettingRows& SettingRows::Sections(std::initializer_list<const char*> keys) {
  for (const char* k : keys) Bool(k, true);
  return *this;
}

SettingRows& SettingRows::PlotExtents() {
  return Bool("PlotExtentsStatic", false).Double("PlotExtentsStaticValue", 0).Bool("SeparatePlots", false);
}

const SettingDef* ReportSettingsValues::defOf(const std::string& key) const {
  // Compared as the store compares its keys, without copies (setting the defaults looks up every
  // key of the table).
  for (const SettingDef& d : defs_())
    if (rt::EqualsNoCase(d.Key, key)) return &d;
  // Num and Set turn this null into a raised error, so a misspelt key does not pass unnoticed.
  return nullptr;
}

// The default is returned without being stored, so Count and operator== see only the keys that
// went through Set.
double ReportSettingsValues::Num(const std::string& key) const {
  const auto it = values_.find(key);
  if (it != values_.end()) return it->second;
  const SettingDef* d = defOf(key);
  if (!d) rt::raise(rt::errInvalidProcedureCall, "No report setting " + key);
  return d->Default;
}

void ReportSettingsValues::Set(const std::string& key, double value) {
  const SettingDef* d = defOf(key);
  if (!d) rt::raise(rt::errInvalidProcedureCall, "No report setting " + key);
  values_[d->Key] = inKind(d->Kind, value);
}

// Gives every key of the table an entry. Because it goes through Set, a Single default of 0.1 is
// held rounded to float, while Num's fallback for an unset key returns the table's double as it
// stands.
void ReportSettingsValues::SetDefaults() {
  for (const SettingDef& d : defs_()) Set(d.Key, d.Default);
}

std::string gfnSettingText(const SettingDef& def, double value, NumberForm form) {
  switch (def.Kind) {
    case SettingKind::Boolean: return value != 0 ? "True" : "False";
    case SettingKind::Integer:
    case SettingKind::Long: return rt::CStr(static_cast<long long>(std::nearbyint(value)));
    case SettingKind::Single:
      return form == NumberForm::Regional ? ReportSupport::gfnRegionalNumberText(value, true)
                                          : rt::CStr(static_cast<float>(value));
    case SettingKind::Double:
      return form == NumberForm::Regional ? ReportSupport::gfnRegionalNumberText(value, false) : rt::CStr(value);
  }
  return {};
}

// value is assigned only after its conversion has succeeded, so a false return leaves it as it
// was.
bool gfnSettingFromText(const SettingDef& def, const std::string& text, double& value, NumberForm form) {
  const std::string t = rt::Trim(text);
  try {
    if (def.Kind == SettingKind::Boolean) {
      // The two words are tried before the number, since a text such as "True" need not convert; a
      // number counts as on unless it is zero, so "5" gives -1.
      if (rt::UCase(t) == "TRUE") value = -1;
      else if (rt::UCase(t) == "FALSE") value = 0;
      else value = rt::CDbl(t) != 0 ? -1 : 0;
      return true;
    }
    // Only the fractional kinds have the regional separator turned into a point; whole kinds are
    // converted from the text as stored.
    const double v = rt::CDbl(def.Kind == SettingKind::Single || def.Kind == SettingKind::Double ? form == NumberForm::Regional ? ReportSupport::gfnRegionalToPoint(t) : t : t);
    if (def.Kind == SettingKind::Integer) value = rt::CInt(v);
    else if (def.Kind == SettingKind::Long) value = rt::CLng(v);
    else if (def.Kind == SettingKind::Single) value = rt::CSng(v);
    else value = v;
    return true;
  } catch (const rt::RuntimeError&) {
    return false;
  }
}

void gsbReadSettings(ReportSettingsValues& values, const std::string& app, const std::string& section,
                     NumberForm form, const std::function<void(const SettingDef&)>& missing) {
  for (const SettingDef& d : values.Definitions()) {
    // The "\x01" default marks an absent key, which keeps a key stored with an empty text distinct
    // from a missing one.
    const std::string text = platform::GetSetting(app, section, d.Key, "\x01");
    if (text == "\x01") {
      if (missing) missing(d);
      continue;
    }
    double v = 0;
    // A text that does not convert keeps the key's value instead of a made-up number.
    if (gfnSettingFromText(d, text, v, form)) values.Set(d.Key, v);
  }
}

void gsbLoadToolSettings(ReportSettingsValues& values, const ToolSettingsPlace& place, std::string& bannerFilename,
                         const std::function<void(const SettingDef&)>& missing) {
  bannerFilename = platform::GetSetting(kToolsApp, "VeldraDesk", "BannerFilename", bannerFilename);
  gsbReadSettings(values, kToolsApp, place.Section, place.Form, missing);
}

void gsbSaveToolSettings(const ReportSettingsValues& values, const ToolSettingsPlace& place,
                         std::initializer_list<bool> groups) {
  if (groups.size() == 0) return gsbWriteSettings(values, kToolsApp, place.Section, place.Form);
  const std::vector<bool> flags(groups);
  gsbWriteSettings(values, kToolsApp, place.Section, place.Form, [&](const SettingDef& d) {
    // With flags {true, false} only group 1 is written: group 2 is off, and groups 0 and 3 fall
    // outside the list. The test for 1 or more comes first because the cast to size_t would turn a
    // negative group into a huge number.
    return d.Group >= 1 && size_t(d.Group) <= flags.size() && flags[size_t(d.Group) - 1];
  });
}

// Values come from Num, so a key that was never set is written with its default.
void gsbWriteSettings(const ReportSettingsValues& values, const std::string& app, const std::string& section,
                      NumberForm form, const std::function<bool(const SettingDef&)>& include) {
  for (const SettingDef& d : values.Definitions())
    if (!include || include(d)) platform::SaveSetting(app, section, d.Key, gfnSettingText(d, values.Num(d.Key), form));
}

}  // namespace ReportFrame
