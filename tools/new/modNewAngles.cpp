// The angle sets of the photometric distribution page: the preset items, the count box and Next.
#include <cmath>

#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "tools/new/modNew.h"

namespace modNew {

// The item texts are data as well as labels: presetSet reads the count, first angle and step from
// fixed word positions. A reworded item must keep the number of words before its first angle, and
// three words from there to the step. Type B has one list for both directions, so vertical matters
// for type C alone.
const std::vector<std::string>& gfnPresets(bool typeB, bool vertical) {
  static const std::vector<std::string> b = {
      "10, 0 to 90, 10 degree increments",   "19, 0 to 90, 5 degree increments",
      "37, 0 to 90, 2.5 degree increments",  "19, -90 to 90, 10 degree increments",
      "37, -90 to 90, 5 degree increments",  "73, -90 to 90, 2.5 degree increments"};
  // One word stands between the count and the first angle here, which is why "Direct-Indirect" has
  // to stay a single hyphenated word.
  static const std::vector<std::string> cVert = {
      "10, Downlight 0 to 90, 10 degree increments",        "19, Downlight 0 to 90, 5 degree increments",
      "37, Downlight 0 to 90, 2.5 degree increments",       "19, Direct-Indirect 0 to 180, 10 degree increments",
      "37, Direct-Indirect 0 to 180, 5 degree increments",  "73, Direct-Indirect 0 to 180, 2.5 degree increments",
      "10, Indirect 90 to 180, 10 degree increments",       "19, Indirect 90 to 180, 5 degree increments",
      "37, Indirect 90 to 180, 2.5 degree increments"};
  // Two words stand before the first angle. The "01" item has no angles in its text and is handled
  // by its count in presetSet.
  static const std::vector<std::string> cHorz = {
      "01, Laterally Symmetric, No increment",
      "05, Quad Symmetric 0 to 90, 22.5 degree increment",
      "10, Quad Symmetric 0 to 90, 10 degree increment",
      "19, Quad Symmetric 0 to 90, 5 degree increments",
      "37, Quad Symmetric 0 to 90, 2.5 degree increments",
      "09, Bilateral Symmetry 0 to 180, 22.5 degree increments",
      "19, Bilateral Symmetry 0 to 180, 10 degree increments",
      "37, Bilateral Symmetry 0 to 180, 5 degree increments",
      "73, Bilateral Symmetry 0 to 180, 2.5 degree increments",
      "17, Asymmetric distribution 0 to 360, 22.5 degree increments",
      "37, Asymmetric distribution 0 to 360, 10 degree increments",
      "73, Asymmetric distribution 0 to 360, 5 degree increments"};
  return typeB ? b : vertical ? cVert : cHorz;
}

namespace {

AngleSet blankSet(int count) { return AngleSet(static_cast<std::size_t>(count)); }

// A preset word as a number ("90," reads 90); nullopt when it is none.
std::optional<float> word(const std::vector<std::string>& words, std::size_t i) {
  // A text with too few words ends here as "no number" rather than reading past the list.
  if (i >= words.size()) return std::nullopt;
  std::string w = words[i];
  if (!w.empty() && w.back() == ',') w.pop_back();
  // The items are written with a point whatever the desktop's separator is, so the point is fixed
  // here.
  const std::optional<double> value = gfnNumber(w, '.');
  if (!value || std::fabs(*value) > 3.4e38) return std::nullopt;
  return static_cast<float>(*value);
}

// The set of a preset text for the type and direction; nullopt when the text gives none.
std::optional<AngleSet> presetSet(const std::string& text, bool typeB, bool vertical) {
  const std::vector<std::string> words = rt::Split(text, " ");
  const std::optional<float> countWord = word(words, 0);
  // The upper limit is tested before the conversion, which keeps CInt in range. A count of exactly
  // 0.5 gets through but rounds to 0 and is refused below.
  if (!countWord || !(*countWord >= 0.5f) || *countWord > MaxAngles) return std::nullopt;
  const int count = rt::CInt(static_cast<double>(*countWord));
  if (count < 1) return std::nullopt;
  // Needed for "01, Laterally Symmetric, No increment", whose fourth word is "No" and would fail
  // as a first angle. Its set is the single plane at 0.
  if (!typeB && !vertical && count == 1) return AngleSet{AngleEntry::Of(0)};
  const std::size_t firstAt = typeB ? 1 : vertical ? 2 : 3;
  // The step lies three words after the first angle, as in "0 to 90, 10". The end angle is not
  // read; it follows from the count.
  const std::optional<float> first = word(words, firstAt), step = word(words, firstAt + 3);
  if (!first || !step) return std::nullopt;
  AngleSet set;
  // Each angle is worked out from the first one instead of the one before, so rounding does not
  // build up. "37, -90 to 90, 5 degree increments" gives -90 + 36 * 5 = 90 for its last entry.
  for (int i = 1; i <= count; ++i) set.push_back(AngleEntry::Of(*first + static_cast<float>(i - 1) * *step));
  return set;
}

}  // namespace

std::optional<AngleSet> gfnCountBoxSet(const std::string& text, bool typeB, bool vertical, bool& resetToOne) {
  resetToOne = false;
  // Four letters are enough to know CountPrompt, because no preset item begins with "Type".
  if (rt::Left(text, 4) == "Type") return std::nullopt;
  std::optional<AngleSet> set;
  const std::optional<double> whole = gfnNumber(text, '.');
  double leading = 0;
  try {
    // Val takes the number at the front of the text, so a typed "73" and a "73, ..." item go
    // through the same limit test.
    leading = rt::Val(text);
  } catch (const rt::RuntimeError&) {
    leading = HUGE_VAL;  // a leading number beyond the Double range is above the limit too
  }
  if (leading <= MaxAngles) {
    // A text that is a number as a whole asks for blank cells: "19" gives 19 to fill in. Any other
    // text is tried as a preset item.
    if (whole) {
      const double value = *whole;
      const int count = value >= 0.5 ? rt::CInt(value) : 0;
      if (count >= 1) set = blankSet(count);
    } else {
      set = presetSet(text, typeB, vertical);
    }
  }
  // All refused texts meet here: a count over the limit, one that rounds to 0, and words that form
  // no preset.
  if (!set) {
    resetToOne = true;
    return blankSet(1);
  }
  return set;
}

AngleEntry gfnAngleEntry(const std::string& text, char decimalPoint) {
  AngleEntry e;
  e.Text = text;
  // The text is kept even when it gives no number, so that the entry still holds what was typed
  // and checkCells can report it. The 1e30 limit keeps the cast within the Single range.
  if (const std::optional<double> value = gfnNumber(text, decimalPoint); value && std::fabs(*value) <= 1e30)
    e.Number = static_cast<float>(*value);
  return e;
}

namespace {

// Exact comparison works because the listed angles are whole numbers that a float holds exactly.
// An entry without a number matches nothing, so a blank first or last cell draws a start or end
// message as well as the one from checkCells.
bool is(const AngleEntry& e, std::initializer_list<float> angles) {
  if (!e.Number) return false;
  for (float a : angles)
    if (*e.Number == a) return true;
  return false;
}

// The set must not be empty, since cell 1 is read at once; gfnAnglesNext sees to that. Equal
// neighbours pass, unlike in the tilt table. Order is compared where both cells hold numbers, so a
// blank cell is not also reported as out of order. For 0, 20, 10 the message names cells 2 > 3.
void checkCells(const AngleSet& set, const std::string& prefix, WarnList& list) {
  if (!set[0].Number) list.Add(prefix + ": cell 1 is empty or not a number");
  for (std::size_t k = 1; k < set.size(); ++k) {
    const std::string here = std::to_string(k + 1);
    if (!set[k].Number) list.Add(prefix + ": cell " + here + " is empty or not a number");
    else if (set[k - 1].Number && *set[k].Number < *set[k - 1].Number)
      list.Add(prefix + ": Angles not in ascending order, " + std::to_string(k) + " > " + here);
  }
}

}  // namespace

bool gfnAnglesNext(bool typeB, const std::optional<AngleSet>& vert, const std::optional<AngleSet>& horz,
                   WarnList& list, PhotometricRecord& r) {
  list.Clear();
  // Returning at once matters here, because front() and back() below are undefined on an empty
  // set.
  if (!vert || !horz || vert->empty() || horz->empty()) {
    list.Add("All fields not complete.\r\nVertical and Horizontal values needed before Next screen.");
    return false;
  }
  const AngleSet& v = *vert;
  const AngleSet& h = *horz;
  if (typeB) {
    if (!is(v.front(), {-90, 0})) list.Add("Vertical angles must start at -90 or 0");
    if (!is(v.back(), {90})) list.Add("Vertical angles must end at 90");
  } else {
    if (!is(v.front(), {0, 90})) list.Add("Vertical angles must start at 0 or 90");
    if (!is(v.back(), {90, 180})) list.Add("Vertical angles must end at 90 or 180");
  }
  checkCells(v, "Vert", list);
  if (typeB) {
    if (!is(h.front(), {-90, 0})) list.Add("Horizontal angles must start at -90 or 0");
    if (!is(h.back(), {90})) list.Add("Horizontal angles must end at 90 ");
  } else {
    if (!is(h.front(), {0, 90})) list.Add("Horizontal angles must start at 0 or 90");
    // An end of 0 is allowed so that the one-plane set {0} passes both as start and as end.
    if (!is(h.back(), {0, 90, 180, 360})) list.Add("Horizontal angles must end at 0, 90, 180 or 360");
  }
  checkCells(h, "Horz", list);
  // A clean list also proves that each entry has a number, which the dereferences below rely on.
  if (!list.Clean()) return false;
  // These are the LM-63 type codes: 1 for type C, 2 for type B.
  r.PhotometricType = typeB ? 2 : 1;
  r.NumVertAngles = static_cast<int>(v.size());
  r.VertAngles.ReDim(r.NumVertAngles);
  for (int i = 1; i <= r.NumVertAngles; ++i) r.VertAngles(i) = *v[static_cast<std::size_t>(i - 1)].Number;
  r.NumHorAngles = static_cast<int>(h.size());
  r.HorAngles.ReDim(r.NumHorAngles);
  for (int i = 1; i <= r.NumHorAngles; ++i) r.HorAngles(i) = *h[static_cast<std::size_t>(i - 1)].Number;
  return true;
}

}  // namespace modNew
