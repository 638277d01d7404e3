// The IES LM-63 reader in its two builds (the host's, and the photometric library tool's on text
// in memory): header and keyword slots, tilt block, lamp and ballast lines, angle sets, candela
// grid, maximum candela and the checks the suite makes on the way.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>

#include "readers/IesKeywords.h"
#include "readers/ItemBytes.h"
#include "readers/LineItemInput.h"
#include "readers/PhotometricFile.h"
#include "readers/PlainDecimal.h"
#include "readers/VeldraMain.h"
#include "readers/ReaderTexts.h"
#include "readers/ValueText.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "runtime/TextFile.h"

namespace VeldraMain {

namespace {

constexpr std::string_view kPipe =
    " keyword text contains a pipe (|) character. This is not allowed (it has special meaning when "
    "performing database queries).";
constexpr std::string_view kExternalTilt = "References an external tilt file (not allowed).";

// The reading cannot go on: the caller appends the premature-end finding.
struct ReadFailure {};
// The reading stops with this finding (a value or a header line longer than any file holds).
struct Refused {
  std::string finding;
};
// A number beyond the range of a single (once its factor applies): the caller says so.
struct OutOfRange {};

using detail::classOf;
using detail::isBlank;
using detail::isLineEnd;
using detail::kEnds;
using detail::kSkip;

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

// One number and nothing else: an optional sign, digits with "." as the point, an optional
// exponent. Anything else (empty text, a second number, letters) is no number.
template <class T>
T toNumber(std::string_view text) {
  std::string_view s = trimBlanks(text);
  bool negative = false;
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
    negative = s.front() == '-';
    s.remove_prefix(1);
  }
  if (s.empty() || !((s.front() >= '0' && s.front() <= '9') || s.front() == '.')) throw ReadFailure{};
  T value{};
  if (!detail::PlainDecimal(s, value)) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // Too large for the type, or too small to be told from 0: only the first is beyond the range
    // (the whole part decides, whatever the locale's decimal point).
    if (ec == std::errc::result_out_of_range && end == s.data() + s.size() &&
        !detail::FitsSingle(std::strtod(std::string(s).c_str(), nullptr)))
      throw OutOfRange{};
    if (ec != std::errc() || end != s.data() + s.size()) throw ReadFailure{};
  }
  return negative ? -value : value;
}

// A 16-bit field: the number rounded half to even, -32768..32767 (else overflow).
int toInt16(std::string_view text) { return rt::CInt(toNumber<double>(text)); }

// Values after the tilt line: a value ends at a blank, a comma or a line end; some values are
// the whole rest of their line instead.
class ValueReader {
 public:
  ValueReader(const std::string& text, std::size_t pos, std::string_view& last)
      : t_(text), p_(pos), last_(last) {}

  // Nothing but blanks and line ends is left.
  bool AtEnd() const {
    for (std::size_t i = p_; i < t_.size(); ++i)
      if (!isBlank(t_[i]) && !isLineEnd(t_[i])) return false;
    return true;
  }
  std::size_t Remaining() const { return t_.size() - p_; }
  // Tilt angles and factors do not count as the last value of the premature-end finding.
  void SetRecordLast(bool on) { recordLast_ = on; }

  std::string_view Next() {
    const std::size_t n = t_.size();
    while (p_ < n && (classOf(t_[p_]) & kSkip)) ++p_;
    if (p_ >= n) throw ReadFailure{};
    const std::size_t start = p_;
    for (;;) {
      while (p_ < n && !(classOf(t_[p_]) & kEnds)) ++p_;
      // A decimal comma ("255,7") is part of its value, which is then no number: read as two
      // values it would shift every later value of the table by one.
      if (p_ < n && t_[p_] == ',' && commas_.IsDecimalComma(t_, p_)) {
        ++p_;
        continue;
      }
      break;
    }
    const std::string_view value(t_.data() + start, p_ - start);
    checkLength(start, value);
    remember(value);
    skipDelimiter();
    return value;
  }

  // The rest of the current line after the previous value and its delimiter; when that value
  // ended its line, the next line that is not empty.
  std::string_view RestOfLine() {
    if (endedLine_) {
      for (;;) {
        std::size_t i = p_;
        while (i < t_.size() && isBlank(t_[i])) ++i;
        if (i < t_.size() && isLineEnd(t_[i])) {
          p_ = i;
          skipLineEnd();
          continue;
        }
        break;
      }
    }
    if (p_ >= t_.size()) throw ReadFailure{};
    const std::size_t start = p_;
    while (p_ < t_.size() && !isLineEnd(t_[p_])) ++p_;
    const std::string_view value(t_.data() + start, p_ - start);
    // One overlong run is refused by its length; a rest that holds several values is no number
    // and gets the premature-end finding.
    if (const std::string_view run = trimBlanks(value); run.find_first_of(" \t,") == std::string_view::npos)
      checkLength(start, run);
    remember(value);
    skipLineEnd();
    endedLine_ = true;
    return value;
  }

 private:
  // A value longer than any number is refused by its length before it is converted or quoted.
  void checkLength(std::size_t start, std::string_view value) const {
    if (value.size() > detail::kMaxNumberChars)
      throw Refused{"Line " + std::to_string(detail::LineOfIndex(t_, start)) + ": " +
                    detail::NumberTooLongText(value) + "."};
  }
  void remember(std::string_view v) {
    if (recordLast_) last_ = v;
  }
  void skipLineEnd() {
    if (p_ < t_.size() && t_[p_] == '\r') ++p_;
    if (p_ < t_.size() && t_[p_] == '\n') ++p_;
  }
  // Blanks, at most one comma with blanks after it, and a line end that closes the line.
  void skipDelimiter() {
    while (p_ < t_.size() && isBlank(t_[p_])) ++p_;
    if (p_ < t_.size() && t_[p_] == ',') {
      ++p_;
      while (p_ < t_.size() && isBlank(t_[p_])) ++p_;
    }
    endedLine_ = p_ >= t_.size() || isLineEnd(t_[p_]);
    if (endedLine_) skipLineEnd();
  }

  const std::string& t_;
  std::size_t p_;
  std::string_view& last_;
  bool endedLine_ = true;
  bool recordLast_ = true;
  detail::DecimalCommas commas_;
};

class Findings {
 public:
  explicit Findings(std::string& message) : m_(message) {}
  void Add(std::string_view finding) {
    m_ += finding;
    m_ += "\r\n";
  }
 private:
  std::string& m_;
};

std::string* slotFor(PhotometricRecord& r, std::string_view keyword) {
  if (keyword == "[TEST]") return &r.Test;
  if (keyword == "[ISSUEDATE]" || keyword == "[DATE]") return &r.IssueDate;
  if (keyword == "[MANUFAC]") return &r.Manufac;
  if (keyword == "[LUMCAT]") return &r.LumCat;
  if (keyword == "[LUMINAIRE]") return &r.Luminaire;
  if (keyword == "[LAMPCAT]") return &r.LampCat;
  if (keyword == "[LAMP]") return &r.Lamp;
  if (keyword == "[BALLAST]") return &r.Ballast;
  return nullptr;
}

void addDescription(PhotometricRecord& r, const std::string& line) {
  if (!r.Description.empty()) r.Description += "\r\n";
  r.Description += line;
}

using IesKeywords::kMaxHeaderLines;

void addKeywordLine(PhotometricRecord& r, int& count, const std::string& line) {
  if (count >= kMaxHeaderLines)
    throw Refused{"Line " + std::to_string(count + 1) + ": the header has more than " +
                  std::to_string(kMaxHeaderLines) + " lines before its TILT= line: no photometric file has a " +
                  "header that long."};
  ++count;
  r.Keywords.ReDimPreserve(count);
  r.Keywords(count) = line;
}

// The header up to and including the tilt line (or the end of the file).
void readHeader(rt::LineReader& reader, PhotometricRecord& r, Findings& findings) {
  int count = 0;
  std::string lastKeyword;
  std::string line;
  while (reader.ReadLine(line)) {
    if (line.size() > detail::kMaxHeaderLineChars)
      throw Refused{"Line " + std::to_string(reader.LineNumber()) + ": " +
                    detail::HeaderLineTooLongText(line.size()) + "."};
    const std::size_t close = line.find(']');
    if (close != std::string::npos) {
      std::string keyword = line.substr(0, close + 1);
      const std::string text(trimBlanks(std::string_view(line).substr(close + 1, 132)));
      const bool continued = keyword == "[MORE]";
      if (continued) keyword = lastKeyword;
      if (std::string* slot = slotFor(r, keyword)) {
        *slot = continued ? (*slot + " " + text).substr(0, 255) : text;
        if (text.find('|') != std::string::npos) findings.Add(keyword + std::string(kPipe));
      } else {
        addDescription(r, line);
      }
      addKeywordLine(r, count, line);
      lastKeyword = std::move(keyword);
    } else if (line.compare(0, 5, "TILT=") == 0) {
      const std::string_view after = std::string_view(line).substr(5);
      if (trimBlanks(after.substr(0, 7)) == "INCLUDE")
        r.TiltInclude = -1;
      else if (trimBlanks(after.substr(0, 4)) != "NONE")
        findings.Add(kExternalTilt);
      return;
    } else {
      addDescription(r, line);
      addKeywordLine(r, count, line);
    }
  }
}

void readTilt(ValueReader& values, PhotometricRecord& r) {
  r.LampGeometry = toInt16(values.Next());
  r.TiltCount = toInt16(values.Next());
  if (r.TiltCount < 0) throw ReadFailure{};
  r.TiltAngles.ReDim(r.TiltCount);
  r.TiltFactors.ReDim(r.TiltCount);
  values.SetRecordLast(false);
  for (int i = 1; i <= r.TiltCount; ++i) r.TiltAngles(i) = toNumber<float>(values.Next());
  for (int i = 1; i <= r.TiltCount; ++i) r.TiltFactors(i) = toNumber<float>(values.Next());
  values.SetRecordLast(true);
}

// Reads n angles into a; false when the file ends first (the finding is made).
bool readAngles(ValueReader& values, rt::Array1<float>& a, int n, std::string_view endFinding,
                std::string_view orderFinding, Findings& findings) {
  for (int i = 1; i <= n; ++i) {
    if (values.AtEnd()) {
      findings.Add(endFinding);
      return false;
    }
    a(i) = toNumber<float>(i == n ? values.RestOfLine() : values.Next());
    if (i > 1 && !(a(i) > a(i - 1))) findings.Add(orderFinding);
  }
  return true;
}

void readPhotometry(ValueReader& values, PhotometricRecord& r, Findings& findings) {
  // Lamp line.
  r.NumLamps = toInt16(values.Next());
  if (r.NumLamps <= 0) findings.Add("Number of lamps must be >0.");
  r.LumensPerLamp = toNumber<float>(values.Next());
  // The lumens of all lamps must be a single, or every figure made from them is infinite.
  if (!detail::FitsSingle(static_cast<double>(r.LumensPerLamp) * r.NumLamps)) throw OutOfRange{};
  if (!(r.LumensPerLamp > 0) && r.LumensPerLamp != -1.0f)
    findings.Add("Lumens must be > 0 or = -1 (absolute photometry).");
  r.Multiplier = toNumber<float>(values.Next());
  if (!(r.Multiplier > 0)) findings.Add("Multiplier must be >0.");
  r.NumVertAngles = toInt16(values.Next());
  r.NumHorAngles = toInt16(values.Next());
  r.PhotometricType = toInt16(values.Next());
  if (r.PhotometricType != Photometric::TypeC && r.PhotometricType != Photometric::TypeB)
    findings.Add("Photometric type must be type C or type B.");
  r.UnitsType = toInt16(values.Next());
  r.Width = toNumber<float>(values.Next());
  r.Length = toNumber<float>(values.Next());
  r.Height = toNumber<float>(values.RestOfLine());

  // Ballast line; the ballast-lamp photometric factor is dropped.
  r.BallastFactor = toNumber<float>(values.Next());
  if (!(r.BallastFactor > 0)) findings.Add("Ballast must be >0.");
  (void)toNumber<float>(values.Next());
  r.InputWatts = toNumber<float>(values.RestOfLine());

  const int nv = r.NumVertAngles;
  const int nh = r.NumHorAngles;
  if (nv < 0 || nh < 0) throw ReadFailure{};
  // A grid that no real file reaches is refused before anything is allocated for it.
  if (const std::string cap = detail::GridCapFinding(nh, nv); !cap.empty()) {
    findings.Add(cap);
    return;
  }
  r.VertAngles.ReDim(nv);
  r.HorAngles.ReDim(nh);
  // The counts come from the file: a grid that the rest of the file cannot hold (every value
  // takes a character and a delimiter) is not allocated, since the reading is bound to end at
  // the end of the file before the grid is complete.
  const long long needed = static_cast<long long>(nv) + nh + static_cast<long long>(nv) * nh;
  const bool storeGrid = needed == 0 || static_cast<long long>(values.Remaining()) >= 2 * needed - 1;
  if (storeGrid) r.Candela.ReDim(nh, nv);

  const int type = r.PhotometricType;
  if (!readAngles(values, r.VertAngles, nv, "End of file reading vertical angles",
                  "Vertical angles are not in ascending order", findings))
    return;
  int pole = 1;
  if (type == Photometric::TypeC) {
    const float first = r.VertAngles(1), last = r.VertAngles(nv);
    pole = first != 90.0f ? 1 : nv;
    if (first != 0.0f && first != 90.0f) findings.Add("First vertical must be 0 or 90.");
    if (last != 90.0f && last != 180.0f) findings.Add("Last vertical angle must be 90 or 180.");
  } else if (type == Photometric::TypeB) {
    if (r.VertAngles(1) != 0.0f && r.VertAngles(1) != -90.0f)
      findings.Add("First vertical angle must be 0 or -90.");
    if (r.VertAngles(nv) != 90.0f) findings.Add("Last vertical angle must be 90.");
  }

  if (!readAngles(values, r.HorAngles, nh, "End of file reading horizontal angles",
                  "Horizontal angles are not in ascending order", findings))
    return;
  if (type == Photometric::TypeC) {
    const float first = r.HorAngles(1), last = r.HorAngles(nh);
    if (first != 0.0f && first != 90.0f) findings.Add("First horizontal angle must be 0 or 90.");
    if (first == 90.0f && last != 270.0f)
      findings.Add("Last horizontal must be 270 when first horizontal angles = 90.");
    if (first == 0.0f && last != 0.0f && last != 90.0f && last != 180.0f && last != 360.0f)
      findings.Add("Last horizontal angle must be 0, 90, 180, or 360 when first horizontal angle = 0.");
  } else if (type == Photometric::TypeB) {
    if (r.HorAngles(1) != 0.0f && r.HorAngles(1) != -90.0f)
      findings.Add("First horizontal angle must be 0 or -90.");
  }

  float poleReference = 0;
  bool poleDiffers = false;
  for (int h = 1; h <= nh; ++h) {
    for (int v = 1; v <= nv; ++v) {
      if (values.AtEnd()) {
        findings.Add("End of file reading candela values.");
        return;
      }
      const double cd = toNumber<double>(v == nv ? values.RestOfLine() : values.Next());
      // A value that leaves the single range once the multiplier applies is no candela value.
      if (!detail::FitsSingle(cd * r.Multiplier)) throw OutOfRange{};
      if (cd < 0) {
        findings.Add("File contains one or more negative candela values.");
        return;
      }
      if (storeGrid) r.Candela(h, v) = cd;
      if (cd > r.MaxCandela) {
        r.MaxCandela = cd;
        r.MaxCandelaVertAngle = r.VertAngles(v);
        r.MaxCandelaHorAngle = r.HorAngles(h);
      }
      if (type == Photometric::TypeC && v == pole) {
        const float single = static_cast<float>(cd);
        if (h == 1)
          poleReference = single;
        else if (single != poleReference)
          poleDiffers = true;
      }
    }
  }
  if (poleDiffers) findings.Add("Nadir candela values are not equal.");
}

}  // namespace

namespace {

// The reading core of both builds, on the text in memory, into r as it stands.
void readIESText(PhotometricRecord& r, std::string text, Findings& findings) {
  // A byte-order mark is no part of the first line: it would stand before its keyword.
  detail::DropByteOrderMark(text);
  // The last value is a view into the text; its own text is made only for the finding.
  std::string_view lastValue;
  try {
    rt::LineReader reader(std::move(text));
    try {
      readHeader(reader, r, findings);
      ValueReader values(reader.Text(), reader.Position(), lastValue);
      if (r.TiltInclude == -1) readTilt(values, r);
      readPhotometry(values, r, findings);
      return;
    } catch (const OutOfRange&) {
      findings.Add("A value is beyond the range of a single precision number (Last value read - " +
                   detail::ShortText(lastValue) + ").");
      return;
    } catch (const Refused& refused) {
      findings.Add(refused.finding);
      return;
    } catch (const ReadFailure&) {
    } catch (const rt::RuntimeError&) {
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
    findings.Add(detail::PrematureEndFinding(lastValue));
  } catch (const std::bad_alloc&) {
    findings.Add(detail::PrematureEndFinding({}));
  }
}

}  // namespace

void gsbReadIESFile(std::string& path, std::string& message, int noRepair) {
  message.clear();
  Findings findings(message);
  try {
    ScratchRecords.ReDim(1);
  } catch (...) {
  }

  std::string text;
  if (!detail::ReadForReader(path, message, noRepair, text)) return;
  PhotometricRecord& r = ScratchRecords(1);
  r.Filename = path;
  r.TiltInclude = 0;
  readIESText(r, std::move(text), findings);
}

void gsbReadIESText(const std::string& path, std::string text, std::string& message) {
  message.clear();
  Findings findings(message);
  try {
    if (ScratchRecords.Count() < 1) ScratchRecords.ReDimPreserve(1);
    PhotometricRecord& r = ScratchRecords(1);
    r.MaxCandela = 0;
    r.Filename = path;
    r.TiltInclude = 0;
    r.FileDateTime = detail::FileDateTimeText(path);
    readIESText(r, std::move(text), findings);
  } catch (const rt::RuntimeError&) {
    findings.Add(detail::PrematureEndFinding({}));
  } catch (const std::bad_alloc&) {
    findings.Add(detail::PrematureEndFinding({}));
  }
}

}  // namespace VeldraMain
