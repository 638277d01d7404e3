#include "tools/convert/ConvertAngles.h"

#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/Text.h"

namespace ConvertAngles {

namespace {

const std::vector<std::string> kTypeBEntries = {
    "47: IES Standard Angle Set",
    "10: 0 to 90, 10 Degree Increment",
    "19: 0 to 90, 5 Degree Increment",
    "37: 0 to 90, 2.5 Degree Increment",
    "19: -90 to 90, 10 Degree Increment",
    "37: -90 to 90, 5 Degree Increment",
    "73: -90 to 90, 2.5 Degree Increment",
};

void setAngles(rt::Array1<float>& target, int& count, const std::vector<float>& angles) {
  count = static_cast<int>(angles.size());
  target.ReDim(count);
  for (int i = 1; i <= count; ++i) target(i) = angles[std::size_t(i - 1)];
}

}  // namespace

const PresetList& HorPresetsTypeC() {
  static const PresetList list{{"1: 0, No Increment",
                                "5: 0 to 90, 22.5 Degree Increment",
                                "10: 0 to 90, 10 Degree Increment",
                                "19: 0 to 90, 5 Degree Increment",
                                "37: 0 to 90, 2.5 Degree Increment",
                                "9: 0 to 180, 22.5 Degree Increment",
                                "19: 0 to 180, 10 Degree Increment",
                                "37: 0 to 180, 5 Degree Increment",
                                "73: 0 to 180, 2.5 Degree Increment",
                                "17: 0 to 360, 22.5 Degree Increment",
                                "37: 0 to 360, 10 Degree Increment",
                                "73: 0 to 360, 5 Degree Increment",
                                "145: 0 to 360, 2.5 Degree Increment"},
                               12};
  return list;
}

const PresetList& VertPresetsTypeC() {
  static const PresetList list{{"10: 0 to 90, 10 Degree Increment",
                                "19: 0 to 90, 5 Degree Increment",
                                "37: 0 to 90, 2.5 Degree Increment",
                                "19: 0 to 180, 10 Degree Increment",
                                "37: 0 to 180, 5 Degree Increment",
                                "73: 0 to 180, 2.5 Degree Increment",
                                "10: 90 to 180, 10 Degree Increment",
                                "19: 90 to 180, 5 Degree Increment",
                                "37: 90 to 180, 2.5 Degree Increment"},
                               5};
  return list;
}

const PresetList& HorPresetsTypeB() {
  static const PresetList list{kTypeBEntries, 6};
  return list;
}

const PresetList& VertPresetsTypeB() {
  static const PresetList list{kTypeBEntries, 6};
  return list;
}

const std::vector<float>& IESStandardAngles() {
  static const std::vector<float> angles = {
      -90, -85, -75, -65, -55, -47.5f, -42.5f, -37.5f, -33, -29, -25.5f, -22.5f, -19.5f, -17, -15,
      -13, -11, -9,  -7,  -5,  -3,     -1,     0,      1,   3,   5,     7,      9,      11,    13,
      15,  17,  19.5f, 22.5f, 25.5f, 29, 33,   37.5f,  42.5f, 47.5f, 55, 65,    75,     85,    90};
  return angles;
}

PresetRun gfnReadPreset(const std::string& text) {
  PresetRun run;
  run.Count = rt::CLng(rt::Val(text));
  const auto colon = text.find(':');
  if (colon != std::string::npos) run.First = static_cast<float>(rt::Val(text.substr(colon + 1)));
  const auto comma = text.find(',');
  if (comma != std::string::npos) run.Step = static_cast<float>(rt::Val(text.substr(comma + 1)));
  return run;
}

std::vector<float> gfnPresetAngles(const std::string& text) {
  if (text.find("IES") != std::string::npos) return IESStandardAngles();
  const PresetRun run = gfnReadPreset(text);
  std::vector<float> angles;
  float angle = run.First;
  for (int k = 0; k < run.Count; ++k) {
    angles.push_back(angle);
    angle += run.Step;
  }
  return angles;
}

std::optional<std::string> gfnComboChangeText(const std::string& text, bool horizontal) {
  const double count = rt::Val(text);
  if (count > 255) {
    const std::string which = horizontal ? "horizontal" : "vertical";
    rt::MsgBox("The maximum allowed number of " + which + " angles is" + rt::Str(255) + ". Please try again.",
               rt::vbExclamation + rt::vbSystemModal, horizontal ? "Horizontal Angles" : "Vertical Angles");
    return std::string("1");
  }
  if (count > 0) return text;
  return std::nullopt;
}

void msbUpdateGrid(TDBGrid::Store& store, const std::string& comboText) {
  std::vector<TDBGrid::Cell> cells;
  for (float angle : gfnPresetAngles(comboText)) cells.emplace_back(static_cast<double>(angle));
  TDBGrid::gsbSetOneRow(store, std::move(cells));
}

TargetSets msbUnloadAngles(const TDBGrid::Store& horStore, const TDBGrid::Store& vertStore) {
  TargetSets sets;
  const auto unload = [](const TDBGrid::Store& store, rt::Array1<float>& angles, int& count) {
    count = store.Columns;
    angles.ReDim(count);
    for (int i = 1; i <= count; ++i)
      angles(i) = static_cast<float>(
          TDBGrid::gfnCellNumber(TDBGrid::gfnFetchCell(store, TDBGridApp::gfnBookmarkFromRow(0), i - 1)));
  };
  unload(horStore, sets.TargetHorAngles, sets.TargetHorCount);
  if (sets.TargetHorCount == 0) return sets;
  unload(vertStore, sets.TargetVertAngles, sets.TargetVertCount);
  return sets;
}

TargetSets msbUnloadOrigAngles(const PhotometricRecord& original) {
  TargetSets sets;
  sets.TargetHorCount = original.NumHorAngles;
  sets.TargetVertCount = original.NumVertAngles;
  sets.TargetHorAngles = original.HorAngles;
  sets.TargetVertAngles = original.VertAngles;
  return sets;
}

TargetSets msbCompleteAngleSet(int photometricType) {
  const bool typeC = photometricType == Photometric::TypeC;
  TargetSets sets;
  setAngles(sets.TargetHorAngles, sets.TargetHorCount,
            gfnPresetAngles((typeC ? HorPresetsTypeC() : HorPresetsTypeB()).DefaultEntry()));
  setAngles(sets.TargetVertAngles, sets.TargetVertCount,
            gfnPresetAngles((typeC ? VertPresetsTypeC() : VertPresetsTypeB()).DefaultEntry()));
  return sets;
}

}  // namespace ConvertAngles
