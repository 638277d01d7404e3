/*
 * Fills a PolarFamilies from an application's stored settings. A fixed table pairs each settings
 * key with a pointer to its field; the loader walks the table, fetches each text and picks a
 * parser by the field's type. A parser that returns false leaves its output untouched, so the
 * default copied in beforehand stands.
 */
#include "reportkit/PolarFamilies.h"

#include <type_traits>

#include "platform/SettingsStore.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"

namespace ReportSupport {

using P = PolarFamilies;

// Built once, on the first call, and shared by reference. A new field needs a row here and a
// larger array size in both declarations; a size larger than the number of rows would still
// compile and leave null keys at the end.
const std::array<PolarFamilyKey, 27>& gfnPolarFamilyKeys() {
  static const std::array<PolarFamilyKey, 27> keys = {{
      {"VertPlaneMaxCd", &P::VertPlaneMaxCd},
      {"VertPlaneRange1", &P::VertPlaneRange1},
      {"VertPlaneRange2", &P::VertPlaneRange2},
      {"VertPlaneRange3", &P::VertPlaneRange3},
      {"VertPlaneMaxCdColor", &P::VertPlaneMaxCdColor},
      {"VertPlaneRange1Angle", &P::VertPlaneRange1Angle},
      {"VertPlaneRange1Color", &P::VertPlaneRange1Color},
      {"VertPlaneRange2Angle", &P::VertPlaneRange2Angle},
      {"VertPlaneRange2Color", &P::VertPlaneRange2Color},
      {"VertPlaneRange3Angle", &P::VertPlaneRange3Angle},
      {"VertPlaneRange3Color", &P::VertPlaneRange3Color},
      {"HorPlaneMaxCd", &P::HorPlaneMaxCd},
      {"HorPlaneRange1", &P::HorPlaneRange1},
      {"HorPlaneRange2", &P::HorPlaneRange2},
      {"HorPlaneRange3", &P::HorPlaneRange3},
      {"HorPlaneMaxCdColor", &P::HorPlaneMaxCdColor},
      {"HorPlaneRange1Angle", &P::HorPlaneRange1Angle},
      {"HorPlaneRange1Color", &P::HorPlaneRange1Color},
      {"HorPlaneRange2Angle", &P::HorPlaneRange2Angle},
      {"HorPlaneRange2Color", &P::HorPlaneRange2Color},
      {"HorPlaneRange3Angle", &P::HorPlaneRange3Angle},
      {"HorPlaneRange3Color", &P::HorPlaneRange3Color},
      {"HorTypeB", &P::HorTypeB},
      {"VertTypeB", &P::VertTypeB},
      {"PolarTypeB", &P::PolarTypeB},
      {"HorTypeBColor", &P::HorTypeBColor},
      {"VertTypeBColor", &P::VertTypeBColor},
  }};
  return keys;
}

bool gfnSettingFlag(const std::string& text, int& flag) {
  // Case and outer blanks do not matter: " true " gives -1, "0" gives 0 and "2.5" gives -1.
  const std::string t = rt::UCase(rt::Trim(text));
  if (t == "TRUE") flag = -1;
  else if (t == "FALSE") flag = 0;
  else {
    try {
      flag = rt::CDbl(t) != 0 ? -1 : 0;
    } catch (const rt::RuntimeError&) {
      return false;
    }
  }
  return true;
}

bool gfnSettingWhole(const std::string& text, long& value) {
  try {
    // Going through a double lets a text with a fraction read as a rounded whole number instead of
    // failing.
    value = rt::CLng(rt::CDbl(rt::Trim(text)));
    return true;
  } catch (const rt::RuntimeError&) {
    return false;
  }
}

bool gfnSettingSingle(const std::string& text, float& value) {
  try {
    value = rt::CSng(rt::CDbl(rt::Trim(text)));
    return true;
  } catch (const rt::RuntimeError&) {
    return false;
  }
}

void gsbLoadPolarFamilies(const std::string& app, const std::string& section,
                          const PolarFamilies& defaults, PolarFamilies& families) {
  families = defaults;
  for (const PolarFamilyKey& k : gfnPolarFamilyKeys()) {
    // Stands for a missing key, so that a setting stored as an empty text is still told apart and
    // goes to its parser.
    constexpr const char* kMissing = "\x01";
    const std::string text = platform::GetSetting(app, section, k.Key, kMissing);
    if (text == kMissing) continue;
    std::visit(
        [&](auto field) {
          using T = std::remove_reference_t<decltype(families.*field)>;
          // The branch is chosen at compile time for each field type. v starts uninitialised and
          // is read only after its parser has returned true.
          if constexpr (std::is_same_v<T, int>) {
            int v;
            if (gfnSettingFlag(text, v)) families.*field = v;
          } else if constexpr (std::is_same_v<T, long>) {
            long v;
            if (gfnSettingWhole(text, v)) families.*field = v;
          } else {
            float v;
            if (gfnSettingSingle(text, v)) families.*field = v;
          }
        },
        k.Field);
  }
}

}  // namespace ReportSupport
