// The candela page's cells, its mirror record and the checks on its Next.
#include <algorithm>
#include <cmath>
#include <vector>

#include "reportkit/TDBGridApp.h"
#include "runtime/Convert.h"
#include "runtime/Text.h"
#include "tools/new/modNew.h"

namespace modNew {
namespace {

// For each angle of now (index 1..), its index in before, the first of equal angles; 0 when it is
// not there. One sort and a binary search per angle: a thousand angles cost thousands of steps,
// not a million.
std::vector<int> indicesIn(const rt::Array1<float>& before, const rt::Array1<float>& now) {
  std::vector<int> order;  // a NaN equals no angle
  for (int i = 1; i <= before.Count(); ++i)
    if (!std::isnan(before(i))) order.push_back(i);
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return before(a) < before(b); });
  std::vector<int> indices(static_cast<std::size_t>(now.Count()) + 1, 0);
  for (int i = 1; i <= now.Count(); ++i) {
    const float angle = now(i);
    const auto at = std::lower_bound(order.begin(), order.end(), angle, [&](int k, float a) { return before(k) < a; });
    if (at != order.end() && before(*at) == angle) indices[static_cast<std::size_t>(i)] = *at;
  }
  return indices;
}

// A cell's text read as a number: nullopt when it is none.
std::optional<double> numberOf(const std::string& text, char decimalPoint) {
  const std::optional<double> value = gfnNumber(text, decimalPoint);
  if (!value || std::fabs(*value) > 3.4e38) return std::nullopt;
  return value;
}

}  // namespace

void CandelaPage::gsbStart(const PhotometricRecord& record, PhotometricRecord& mirror) {
  const int H = record.NumHorAngles, V = record.NumVertAngles;
  rt::Array2<std::optional<float>> cells(H, V);
  rt::Array1<float> hAngles(H), vAngles(V);
  for (int h = 1; h <= H; ++h) hAngles(h) = record.HorAngles(h);
  for (int v = 1; v <= V; ++v) vAngles(v) = record.VertAngles(v);
  // The mirror holds 0 for an empty cell.
  mirror.Candela.ReDim(H, V);
  if (ready_) {
    // A value stays only where its pair of angles is still in the sets; a cell new to the sets
    // is empty, so that a value typed for other angles is never taken for this pair's.
    const std::vector<int> oldHs = indicesIn(hAngles_, hAngles), oldVs = indicesIn(vAngles_, vAngles);
    for (int h = 1; h <= H; ++h) {
      const int oldH = oldHs[static_cast<std::size_t>(h)];
      if (oldH == 0) continue;
      for (int v = 1; v <= V; ++v)
        if (const int oldV = oldVs[static_cast<std::size_t>(v)]; oldV != 0)
          if (const std::optional<float>& kept = cells_(oldH, oldV)) {
            cells(h, v) = kept;
            mirror.Candela(h, v) = *kept;
          }
    }
  }
  cells_ = std::move(cells);
  hAngles_ = std::move(hAngles);
  vAngles_ = std::move(vAngles);
  h_ = H;
  v_ = V;
  type_ = record.PhotometricType;

  mirror.NumHorAngles = H;
  mirror.NumVertAngles = V;
  mirror.PhotometricType = record.PhotometricType;
  mirror.HorAngles = hAngles_;
  mirror.VertAngles = vAngles_;
  if (ready_) gsbRescanMaximum();
  ready_ = true;
}

std::string CandelaPage::CellText(int h, int v, char decimalPoint) const {
  const std::optional<float>& c = cells_(h, v);
  return c ? gfnShortText(*c, decimalPoint) : std::string(" ");
}

int CandelaPage::WidestCellText(long long cells) const {
  // An empty cell shows a blank, and the decimal point a single character: only the values are
  // made into text, without it.
  std::size_t widest = 0;
  long long seen = 0;
  for (int h = 1; h <= h_ && seen < cells; ++h)
    for (int v = 1; v <= v_ && seen < cells; ++v, ++seen)
      if (const std::optional<float>& c = cells_(h, v)) widest = std::max(widest, gfnShortText(*c).size());
  return static_cast<int>(widest);
}

std::optional<CandelaPage::Refusal> CandelaPage::gfnWriteCell(int h, int v, const std::string& text, char decimalPoint,
                                                              PhotometricRecord& mirror) {
  const std::optional<double> x = numberOf(text, decimalPoint);
  if (!x) return Refusal{"Not a number I know.", "Invalid entry"};
  if (*x < 0) return Refusal{"candela values cannot be negative!", ""};
  if (*x >= 10000000.0) return Refusal{"candel values must be less than 10 million.", ""};
  const float stored = static_cast<float>(*x);
  cells_(h, v) = stored;
  mirror.Candela(h, v) = *x;
  if (stored > maxCd_) {
    maxCd_ = stored;
    maxAngle_ = vAngles_(v);
  } else if (vAngles_(v) == maxAngle_) {
    gsbRescanMaximum();
  }
  return std::nullopt;
}

void CandelaPage::gsbRescanMaximum() {
  maxCd_ = 0.1f;
  maxAngle_ = 0;
  for (int h = 1; h <= h_; ++h)
    for (int v = 1; v <= v_; ++v)
      if (const auto& c = cells_(h, v); c && *c > maxCd_) {
        maxCd_ = *c;
        maxAngle_ = vAngles_(v);
      }
}

std::string CandelaPage::gfnCopyText(char decimalPoint) const {
  return TDBGridApp::gfnTabCopy(v_, h_, [&](int row, int column) { return CellText(column, row, decimalPoint); });
}

std::string CandelaPage::gfnPaste(const std::string& text, char decimalPoint, PhotometricRecord& mirror) {
  std::string message;
  const auto values = TDBGridApp::gfnTabPasteValues(text, h_ * v_, true, message);
  if (!values) return message;
  // Every value is read before any cell changes, so that a word in the text leaves the table whole.
  std::vector<std::optional<double>> numbers;
  for (const std::string& value : *values) {
    if (!value.empty() && rt::Trim(value).empty()) {
      numbers.emplace_back();  // a blank cell, as a copy gives it
      continue;
    }
    const std::optional<double> x = numberOf(value, decimalPoint);
    if (!x) return "Not a number I know.";
    numbers.push_back(x);
  }
  std::size_t i = 0;
  for (int v = 1; v <= v_; ++v)
    for (int h = 1; h <= h_; ++h, ++i) {
      const std::optional<double>& x = numbers[i];
      cells_(h, v) = x ? std::optional<float>(static_cast<float>(*x)) : std::nullopt;
      mirror.Candela(h, v) = x.value_or(0.0);
    }
  // The maximum follows the pasted table rather than keeping the one before.
  gsbRescanMaximum();
  return {};
}

bool CandelaPage::gfnNext(WarnList& list, PhotometricRecord& record) const {
  list.Clear();
  const bool typeC = type_ == Photometric::TypeC;
  for (int h = 1; h <= h_; ++h) {
    const std::string hText = "H:" + gfnShortText(hAngles_(h)) + " not equal to H:" + gfnShortText(hAngles_(1));
    if (typeC && v_ >= 1 && vAngles_(1) == 0 && cells_(h, 1) && cells_(h, 1) != cells_(1, 1))
      list.Add("Nadir Candela do not agree  " + hText);
    if (typeC && v_ >= 1 && vAngles_(v_) == 180 && cells_(h, v_) != cells_(1, v_))
      list.Add("Zenith (Top) Candela do not agree.  " + hText);
    for (int v = 1; v <= v_; ++v) {
      const std::string where = "value H:" + gfnShortText(hAngles_(h)) + " V:" + gfnShortText(vAngles_(v));
      if (!cells_(h, v)) list.Add(where + " is not a valid numeric value.");
      else if (*cells_(h, v) < 0) list.Add(where + " is less than zero.");
    }
  }
  if (!list.Clean()) return false;
  record.Candela.ReDim(h_, v_);
  for (int h = 1; h <= h_; ++h)
    // The file gets the single's digits, as the value was typed (1234.567, not 1234.56701660156).
    for (int v = 1; v <= v_; ++v) record.Candela(h, v) = rt::Val(rt::CStrSingle(*cells_(h, v)));
  return true;
}

}  // namespace modNew
