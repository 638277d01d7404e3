/*
 * Gathers problem lines in one CR LF text and checks number fields against rule bits.
 * gsbCheckLampFields runs gsbCheckField on each lamp box. That check turns the locale's separator
 * into a point, tests for empty, non-numeric and too large text in that order, stopping at the
 * first hit, and then applies the rule bits to the value narrowed to a Single.
 */
#include "reportkit/WarnList.h"

#include <cfloat>
#include <cmath>

#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"

void WarnList::Add(const std::string& text) { text_ += text + "\r\n"; }

void WarnList::Clear() { text_.clear(); }

std::vector<std::string> WarnList::Lines() const {
  std::vector<std::string> lines = rt::Split(text_, "\r\n");
  // The final CR LF leaves an empty last piece: "a\r\nb\r\n" splits into "a", "b" and "".
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::string gfnPointText(const std::string& text, char decimalPoint) {
  if (decimalPoint == '.') return text;
  std::string out = text;
  for (char& c : out)
    if (c == decimalPoint) c = '.';
  return out;
}

void gsbCheckField(WarnList& list, const std::string& value, const std::string& label, int flags,
                   char decimalPoint) {
  if (value.empty()) {
    list.Add(label + " is empty.");
    return;
  }
  const std::string number = gfnPointText(value, decimalPoint);
  if (!rt::IsNumeric(number)) {
    list.Add(label + " is not a number.");
    return;
  }
  // A number past the Single range ("1D500", "1E39") is said as too large: reading it raises, and
  // narrowing it would be undefined.
  double read = 0;
  try {
    read = rt::CDbl(number);
  } catch (const rt::RuntimeError&) {
    read = HUGE_VAL;
  }
  // Written as a negation so that a NaN, which fails every comparison, is refused too.
  if (!(std::fabs(read) <= FLT_MAX)) {
    list.Add(label + " is too large.");
    return;
  }
  const float single = static_cast<float>(read);
  if ((flags & CheckPositive) && (flags & CheckOrMinusOne)) {
    // The exception looks at the typed text, not the number: "-1" passes, "-1.0" does not.
    if (!(single > 0) && value != "-1") list.Add(label + " must be positve or -1");
  } else if (flags & CheckPositive) {
    if (!(single > 0)) list.Add(label + " must be greater than zero.");
  }
  // Runs after the sign rule whatever its outcome, so "-2.5" under CheckPositive and CheckWhole
  // adds two lines.
  if (flags & CheckWhole) {
    // A count beyond the 16-bit range fails here, so that the write-back's conversion of the
    // count can never overflow.
    if (single < -32768.0f || single > 32767.0f ||
        static_cast<double>(single) != std::nearbyint(static_cast<double>(single)))
      list.Add(label + " must be a whole number (1, 2, 3...)");
  }
}

void gsbCheckLampFields(WarnList& list, const LampFieldTexts& texts, const LampFieldTexts& labels,
                        char decimalPoint) {
  static constexpr int kRules[5] = {CheckPositive | CheckWhole, CheckPositive | CheckOrMinusOne, CheckPositive,
                                    CheckPositive, CheckPositive};
  for (std::size_t i = 0; i < texts.size(); ++i) gsbCheckField(list, texts[i], labels[i], kRules[i], decimalPoint);
}
