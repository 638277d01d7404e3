#pragma once
// The conversion tool's angle sets: the preset lists of the two angle combos, a combo text turned
// into a row of angles in a grid store, the count limit of a typed combo text, and the target
// angle sets that the conversion reads from the grids, the original file or a default preset.
#include <optional>
#include <string>
#include <vector>

#include "readers/PhotometricRecord.h"
#include "reportkit/TDBGrid.h"
#include "runtime/Array.h"

namespace ConvertAngles {

// One combo's presets and the entry it starts on.
struct PresetList {
  std::vector<std::string> Entries;
  int Default = 0;  // index into Entries
  const std::string& DefaultEntry() const { return Entries[std::size_t(Default)]; }
};
const PresetList& HorPresetsTypeC();
const PresetList& VertPresetsTypeC();
const PresetList& HorPresetsTypeB();
const PresetList& VertPresetsTypeB();

// The IES standard angle set: 45 angles from -90 to 90, given for any preset text holding "IES".
const std::vector<float>& IESStandardAngles();

// A combo text read as "<count>: <first> ..., <step> ...": the leading number rounded to a whole
// number, the number after the first ":" and the number after the first "," (0 when missing).
struct PresetRun {
  int Count = 0;
  float First = 0;
  float Step = 0;
};
PresetRun gfnReadPreset(const std::string& text);
// The angles of a combo text: the IES set, or Count angles from First, each the one before plus
// Step in single precision. A count that rounds to 0 or below gives none.
std::vector<float> gfnPresetAngles(const std::string& text);

// A typed combo text: above 255 the limit warning ("Horizontal Angles" or "Vertical Angles") and
// the text "1"; above 0 the text itself; 0, negative or not a number nothing (the grid stays).
std::optional<std::string> gfnComboChangeText(const std::string& text, bool horizontal);

// The grid store of a combo text: one row, one column per angle, each cell holding its angle.
void msbUpdateGrid(TDBGrid::Store& store, const std::string& comboText);

// The angle sets the conversion works towards; arrays from 1.
struct TargetSets {
  int TargetHorCount = 0;
  int TargetVertCount = 0;
  rt::Array1<float> TargetHorAngles;
  rt::Array1<float> TargetVertAngles;
};
// From the grids: row 0 of each store, cells read as numbers (text by its leading number, an empty
// cell as 0). An empty horizontal store leaves both counts 0.
TargetSets msbUnloadAngles(const TDBGrid::Store& horStore, const TDBGrid::Store& vertStore);
// The original file's own angles.
TargetSets msbUnloadOrigAngles(const PhotometricRecord& original);
// The complete exploration sets of a photometric type: type 1 (C) the default Type C presets, any
// other the default Type B presets.
TargetSets msbCompleteAngleSet(int photometricType);

}  // namespace ConvertAngles
