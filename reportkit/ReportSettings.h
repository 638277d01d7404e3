#pragma once
// A report tool's settings as one table of key, kind, default and save group, held in memory by
// key (letter case ignored) and read from and written to the tool's section of the settings store.
// Booleans are stored as "True"/"False", whole numbers and colours (the old Long value, red + 256
// green + 65536 blue) as decimal text, fractional numbers either with "." or in the desktop's
// regional format (each tool's rule), read back the same way. A stored text that does not convert
// to its key's kind keeps the value the key had (its default at start-up). Used by the roadway,
// interior and floodlight tools.
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include "exchange/ToolFrame.h"

namespace ReportFrame {

enum class SettingKind { Boolean, Integer, Long, Single, Double };

struct SettingDef {
  std::string Key;
  SettingKind Kind;
  double Default;
  int Group = 0;  // the tool's save group, when it saves its settings in groups
};

// The values in memory, by key name (letter case ignored). Booleans hold -1 or 0.
class ReportSettingsValues {
 public:
  using Defs = const std::vector<SettingDef>& (*)();
  explicit ReportSettingsValues(Defs defs) : defs_(defs) {}
  bool Bool(const std::string& key) const { return Num(key) != 0; }
  double Num(const std::string& key) const;
  long Color(const std::string& key) const { return static_cast<long>(Num(key)); }
  // Stores a value in the key's own precision (a Single is rounded to float, whole kinds to whole).
  void Set(const std::string& key, double value);
  void SetBool(const std::string& key, bool value) { Set(key, value ? -1 : 0); }
  std::size_t Count() const { return values_.size(); }
  const std::vector<SettingDef>& Definitions() const { return defs_(); }
  // Every key to its default.
  void SetDefaults();
  bool operator==(const ReportSettingsValues& other) const { return values_ == other.values_; }

 private:
  const SettingDef* defOf(const std::string& key) const;
  Defs defs_;
  std::map<std::string, double, ToolFrame::NoCaseLess> values_;
};

// How fractional numbers are written: with "." or in the desktop's regional format.
enum class NumberForm { Point, Regional };

// The store's text of a value, and the value of a stored text (false: it does not convert).
std::string gfnSettingText(const SettingDef& def, double value, NumberForm form);
bool gfnSettingFromText(const SettingDef& def, const std::string& text, double& value, NumberForm form);

// A colour as the store keeps it (red + 256 green + 65536 blue), for a table's defaults.
constexpr double gfnSettingRGB(int r, int g, int b) { return r + 256.0 * g + 65536.0 * b; }

// A tool's table in the making: rows in order, each in the save group last set (the constructor's
// at first), its kind by the call and its default as given.
class SettingRows {
 public:
  explicit SettingRows(int group = 0) : group_(group) {}
  // The rows that follow go into save group group.
  SettingRows& Group(int group) {
    group_ = group;
    return *this;
  }
  SettingRows& Bool(const std::string& key, bool on) { return add(key, SettingKind::Boolean, on ? -1 : 0); }
  SettingRows& Integer(const std::string& key, int value) { return add(key, SettingKind::Integer, value); }
  SettingRows& Color(const std::string& key, double stored) { return add(key, SettingKind::Long, stored); }
  SettingRows& Color(const std::string& key, int r, int g, int b) { return Color(key, gfnSettingRGB(r, g, b)); }
  SettingRows& Single(const std::string& key, double value) { return add(key, SettingKind::Single, value); }
  SettingRows& Double(const std::string& key, double value) { return add(key, SettingKind::Double, value); }
  // The report sections' check boxes: each on.
  SettingRows& Sections(std::initializer_list<const char*> keys);
  // The polar plot's extent and its separate plots, as every report tool's settings dialog shows
  // them: PlotExtentsStatic off, PlotExtentsStaticValue 0, SeparatePlots off.
  SettingRows& PlotExtents();
  std::vector<SettingDef> Rows;

 private:
  SettingRows& add(const std::string& key, SettingKind kind, double value) {
    Rows.push_back({key, kind, value, group_});
    return *this;
  }
  int group_;
};
// A tool's gfnSettingDefs: the table that Make builds, made on the first call.
template <std::vector<SettingDef> (*Make)()>
const std::vector<SettingDef>& gfnSettingTableOnce() {
  static const std::vector<SettingDef> defs = Make();
  return defs;
}

// Reads every key of the table present in the section; missing(def) runs for each absent key.
void gsbReadSettings(ReportSettingsValues& values, const std::string& app, const std::string& section,
                     NumberForm form, const std::function<void(const SettingDef&)>& missing = {});
// Writes the keys that include(def) takes (every key when empty), in table order.
void gsbWriteSettings(const ReportSettingsValues& values, const std::string& app, const std::string& section,
                      NumberForm form, const std::function<bool(const SettingDef&)>& include = {});

// Where a report tool keeps its settings: its section of application VeldraDesk, and how it writes
// fractions.
struct ToolSettingsPlace {
  const char* Section;
  NumberForm Form;
};
// A report tool's load: bannerFilename from setting BannerFilename of the application's section
// VeldraDesk (the host's, which the tools never write; it keeps its value when the key is absent),
// then what gsbReadSettings reads from the tool's section.
void gsbLoadToolSettings(ReportSettingsValues& values, const ToolSettingsPlace& place, std::string& bannerFilename,
                         const std::function<void(const SettingDef&)>& missing = {});
// A report tool's save, in table order: every key when groups is empty, else the keys of each save
// group g (1 to the flags' count) whose flag groups[g - 1] is set.
void gsbSaveToolSettings(const ReportSettingsValues& values, const ToolSettingsPlace& place,
                         std::initializer_list<bool> groups = {});

}  // namespace ReportFrame
