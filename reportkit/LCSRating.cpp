#include "reportkit/LCSRating.h"

#include <cmath>
#include <string_view>

#include "platform/KnownFolders.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "runtime/TextFile.h"

namespace LCSRating {
namespace {

// The file is a small text; a larger one is no rating table.
constexpr std::size_t kMaxFileBytes = 1 << 20;

// Line Input and Input # over the file's bytes. A line ends at CR, LF or CR LF.
class InputReader {
 public:
  explicit InputReader(const std::string& text) : text_(text) {}

  std::string Line() {
    if (pos_ >= text_.size()) rt::raise(rt::errInputPastEndOfFile);
    const std::size_t end = text_.find_first_of("\r\n", pos_);
    std::string line = text_.substr(pos_, end == std::string::npos ? std::string::npos : end - pos_);
    pos_ = end == std::string::npos ? text_.size() : end;
    skipLineEnd();
    return line;
  }

  std::string Field() {
    while (pos_ < text_.size() && (text_[pos_] == ' ' || text_[pos_] == '\t')) ++pos_;
    if (pos_ >= text_.size()) rt::raise(rt::errInputPastEndOfFile);
    std::string field;
    if (text_[pos_] == '"') {
      const std::size_t close = text_.find('"', pos_ + 1);
      if (close == std::string::npos) rt::raise(rt::errInputPastEndOfFile);
      field = text_.substr(pos_ + 1, close - pos_ - 1);
      pos_ = close + 1;
      while (pos_ < text_.size() && !isEnd(text_[pos_])) ++pos_;  // the rest up to the field's end
    } else {
      const std::size_t end = text_.find_first_of(",\r\n", pos_);
      field = rt::RTrim(text_.substr(pos_, end == std::string::npos ? std::string::npos : end - pos_));
      pos_ = end == std::string::npos ? text_.size() : end;
    }
    if (pos_ < text_.size() && text_[pos_] == ',')
      ++pos_;
    else
      skipLineEnd();
    return field;
  }

  // A count between low and high.
  int Count(int low, int high, const char* what) {
    const std::string f = Field();
    const double v = rt::CDbl(f);
    if (v != std::floor(v) || v < low || v > high)
      rt::raise(rt::errSubscriptOutOfRange, std::string("Subscript out of range (") + what + " " + f + ")");
    return static_cast<int>(v);
  }

  float Number() {
    const std::string f = Field();
    const double v = rt::CDbl(f);
    if (!std::isfinite(v) || std::fabs(v) > 3.0e38) rt::raise(rt::errOverflow);
    return static_cast<float>(v);
  }

 private:
  static bool isEnd(char c) { return c == ',' || c == '\r' || c == '\n'; }
  void skipLineEnd() {
    if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  }
  const std::string& text_;
  std::size_t pos_ = 0;
};

bool isZoneName(const std::string& name) {
  for (const char* z : ZoneNames)
    if (name == z) return true;
  return false;
}

void readThresholds(InputReader& in, LCSRatingCategory& c, rt::Array2<float>& t) {
  t.ReDim(c.ZoneCount, c.LevelCount);
  for (int m = 1; m <= c.ZoneCount; ++m)
    for (int n = 1; n <= c.LevelCount; ++n) t(m, n) = in.Number();
}

}  // namespace

std::string gfnReadFailureMessage(const std::string& description) {
  return "Unable to calculate LCS Rating - An error occurred while attempting to read the LCSRating.txt file: " +
         description + ". Please contact Marrowfield for assistance.";
}

bool gfnParseLCSRating(const std::string& bytes, LCSRatingTable& table, std::string& error) {
  LCSRatingTable t;
  t.Title = "N.A.";
  try {
    InputReader in(bytes);
    t.Header = in.Line();
    const std::string title = in.Line();
    t.Separator = in.Field();
    const int categories = in.Count(0, MaxCategories, "category count");
    t.Categories.ReDim(categories);
    for (int k = 1; k <= categories; ++k) {
      LCSRatingCategory& c = t.Categories(k);
      c.Name = in.Line();
      c.LevelCount = in.Count(1, MaxLevels, "level count");
      c.Levels.ReDim(c.LevelCount);
      for (int n = 1; n <= c.LevelCount; ++n) c.Levels(n) = in.Field();
      c.ZoneCount = in.Count(1, MaxZones, "zone count");
      c.ZoneNames.ReDim(c.ZoneCount);
      for (int m = 1; m <= c.ZoneCount; ++m) {
        c.ZoneNames(m) = in.Field();
        if (!isZoneName(c.ZoneNames(m)))
          rt::raise(rt::errTypeMismatch, "Type mismatch (zone name " + c.ZoneNames(m) + ")");
      }
      readThresholds(in, c, c.Thresholds);
      readThresholds(in, c, c.ThresholdsTypeV);
    }
    t.Title = title;
  } catch (const rt::RuntimeError& e) {
    error = e.description();
    table = LCSRatingTable{};
    table.Title = "N.A.";
    return false;
  }
  table = std::move(t);
  error.clear();
  return true;
}

void gsbReadLCSRating(LCSRatingTable& table, const std::string& path) {
  std::string error;
  try {
    if (gfnParseLCSRating(rt::ReadAllBytes(path, kMaxFileBytes), table, error)) return;
  } catch (const rt::RuntimeError& e) {
    table = LCSRatingTable{};
    table.Title = "N.A.";
    error = e.description();
  }
  rt::MsgBox(gfnReadFailureMessage(error), rt::vbExclamation, rt::AppTitle());
}

std::string gfnLCSRatingPath() { return platform::KnownFolders::ProgramResource("LCSRating.txt"); }

bool gfnUsesTypeVTable(const std::string& lateralClass) {
  return lateralClass == "Type V" || lateralClass == "Type VS";
}

void gsbCalcLCSRating(LCSRatingTable& table, const ZoneLumens& lumens, bool typeV) {
  table.RatingText.clear();
  const int categories = table.Categories.Count();
  for (int k = 1; k <= categories; ++k) {
    LCSRatingCategory& c = table.Categories(k);
    int level = 1;
    float x = 0;
    for (int m = 1; m <= c.ZoneCount; ++m) {
      for (int z = 0; z < ZoneCount; ++z)
        if (c.ZoneNames(m) == ZoneNames[size_t(z)]) x = lumens[size_t(z)];
      int n = c.LevelCount;
      for (int j = 1; j <= c.LevelCount; ++j) {
        if (x <= c.Threshold(m, j, typeV)) {
          n = j;
          break;
        }
      }
      if (n > level) level = n;
    }
    c.Rating = c.Levels(level);
    table.RatingText += c.Rating;
    if (k < categories) table.RatingText += table.Separator;
  }
}

}  // namespace LCSRating
