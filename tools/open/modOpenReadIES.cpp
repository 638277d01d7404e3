// The opening tool's diagnosing IES LM-63 reader: every fault becomes a finding with its file
// line; in automatic-repair mode the faults that have a repair are put to the user instead.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <new>
#include <string>
#include <string_view>

#include "exchange/ToolFrame.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "tools/open/modOpen.h"
#include "readers/IesKeywords.h"
#include "readers/PhotometricFile.h"
#include "readers/ValueText.h"

namespace modOpen {

// Line of the text where the last value or header line began. Findings take it as their line, so
// it is set before a value is judged and stays put while the separators behind the value are
// skipped.
long glLineNumber = 0;
// Words for the value being read. It is set before each read in IesRead::number, because both the
// findings of gfnReadNumberValue and the text of whyStopped quote it.
std::string gsReadItem;
// Counts values that read as 0 because they had no number's form, were too long, or did not fit a
// single. Callers compare it before and after a read, since a returned 0 may also be a real 0 in
// the file.
long glNonNumericValues = 0;

namespace {

// A value ends at a blank, a tab or a line end, and, where the format separates values by commas
// (IES, TM14), at a comma that is not a decimal comma. Everything else belongs to the value, which
// is then a number only when the whole of it has the number's form.
bool isBlankOrLineEnd(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The line of a position and the decimal-comma rule, remembered for the text being read: a
// reading starts at position 1, which starts them again.
struct TextCursor {
  // Address and length identify the text being read; the cursor does not own it.
  const char* data = nullptr;
  std::size_t size = 0;
  std::size_t counted = 0;  // CRs are counted in text[0, counted)
  long line = 1;
  VeldraMain::detail::DecimalCommas commas;
};
TextCursor gCursor;

// Starts the shared cursor again for position 1 or for another text. Replacing the whole cursor
// also drops the decimal-comma state, which belongs to one text only.
void startText(const std::string& text, long long pos) {
  if (pos <= 1 || gCursor.data != text.data() || gCursor.size != text.size()) {
    gCursor = TextCursor{};
    gCursor.data = text.data();
    gCursor.size = text.size();
  }
}

// The 1-based line that holds position pos (1-based; past the end: the line after the last CR).
long lineAt(const std::string& text, long long pos) {
  startText(text, pos);
  const std::size_t index = static_cast<std::size_t>(std::clamp<long long>(pos - 1, 0, static_cast<long long>(text.size())));
  // A step backwards cannot be subtracted from the count, so counting starts again at the top.
  // Forward steps count only the new stretch, which keeps a whole reading to about one pass over
  // the text.
  if (index < gCursor.counted) {
    gCursor.counted = 0;
    gCursor.line = 1;
  }
  gCursor.line += static_cast<long>(std::count(text.begin() + static_cast<long>(gCursor.counted),
                                               text.begin() + static_cast<long>(index), '\r'));
  gCursor.counted = index;
  return gCursor.line;
}

// The decimal-comma test uses the state in gCursor, so startText must have run for this text
// first; skipSeparators does that before the value loop in gfnReadNumberValue.
bool endsValue(const std::string& text, std::size_t i, CommaRule commas) {
  const char c = text[i];
  if (isBlankOrLineEnd(c)) return true;
  return c == ',' && commas == CommaRule::Separates && !gCursor.commas.IsDecimalComma(text, i);
}

// Moves pos over the separators before the next value; glLineNumber is left alone.
void skipSeparators(const std::string& text, long long& pos, CommaRule commas) {
  // Must come before the loop, whose comma test relies on the cursor. When only separators remain,
  // pos ends at len + 1, which the readers take as the end of the text.
  startText(text, pos);
  const long long len = static_cast<long long>(text.size());
  while (pos >= 1 && pos <= len && endsValue(text, static_cast<std::size_t>(pos - 1), commas)) ++pos;
}

// The number's form: an optional sign, digits with at most one ".", an optional exponent with
// its own optional sign. Nothing else may stand in the run.
bool parsePlainNumber(std::string_view run, double& value) {
  // Walks the run once by hand and hands it to from_chars only when the form is right. "-12",
  // ".5", "5." and "1.5E+3" pass; "1.5x", "1E" and "1.2.3" do not.
  std::size_t i = 0;
  if (i < run.size() && (run[i] == '-' || run[i] == '+')) ++i;
  std::size_t digits = 0;
  while (i < run.size() && run[i] >= '0' && run[i] <= '9') ++i, ++digits;
  if (i < run.size() && run[i] == '.') {
    ++i;
    while (i < run.size() && run[i] >= '0' && run[i] <= '9') ++i, ++digits;
  }
  // Digits on both sides of the point are counted together, so ".5" has one and passes, while "."
  // or a lone sign has none and fails.
  if (digits == 0) return false;
  if (i < run.size() && (run[i] == 'E' || run[i] == 'e')) {
    ++i;
    if (i < run.size() && (run[i] == '-' || run[i] == '+')) ++i;
    std::size_t expDigits = 0;
    while (i < run.size() && run[i] >= '0' && run[i] <= '9') ++i, ++expDigits;
    if (expDigits == 0) return false;
  }
  if (i != run.size()) return false;
  if (run.front() == '+') run.remove_prefix(1);  // from_chars takes no leading plus
  const auto [end, ec] = std::from_chars(run.data(), run.data() + run.size(), value);
  // A number outside the range of a double, such as 1E999, has the right form but makes from_chars
  // report an error, so it is refused here as well.
  return ec == std::errc() && end == run.data() + run.size() && std::isfinite(value);
}

bool startsWith(const std::string& s, std::string_view prefix) {
  return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}


// A count read from the file, checked against what the text can still hold, so that a wrong
// count ends the reading instead of asking for a huge table.
bool fitsText(long long count, long long length) { return count >= 0 && count <= length; }

// Thrown to leave header, lampLine or web at once. Each place that throws it sets result_ to 2
// first, so Run has nothing left to do when it catches it.
struct ReadEnd {};  // the reading ends here; the final rule follows

// A failure that ends the reading, in words: the value read last (gsReadItem) is the cause.
std::string whyStopped(const rt::RuntimeError& e) {
  switch (e.number()) {
    case rt::errOverflow: return "the value read for " + gsReadItem + " is too large for its field";
    case rt::errSubscriptOutOfRange:
      return "the value read for " + gsReadItem + " asks for more values than the file holds";
    case rt::errTypeMismatch: return "the answer given to the repair is not a number";
    default: return e.description();
  }
}

// Reads one photometric text into the caller's record. Run calls header, which hands the TILT line
// to tiltLine, then lampLine, ballastLine and web, in the order of the file. All of them read on
// from the shared pos_, so none can be skipped or moved without shifting the values of the next.
// Faults become findings or repair questions, and result_ gathers the outcome: 0 for nothing
// raised, 3 for warnings, 1 for faults, 2 for a refused or incomplete record.
class IesRead {
 public:
  IesRead(PhotometricRecord& r, const std::string& text, long long length, long long& pos, bool repair)
      : r_(r), t_(text), len_(length), pos_(pos), repair_(repair) {}

  int Run();

 private:
  // The ranking is 2 over 1 over 3 over 0, not numeric order. After 3, a raise to 1 gives 1; after
  // 1, a raise to 3 leaves 1; after 2, neither changes anything.
  void raiseResult(int value) {  // "1 unless 2"
    if (value == 1) {
      if (result_ != 2) result_ = 1;
    } else if (value == 3) {
      if (result_ == 0) result_ = 3;
    } else {
      result_ = value;
    }
  }
  // A value that is not a number reads as 0, which no repair may take for the file's value.
  float number(const std::string& item) {
    gsReadItem = item;
    // The counter shows whether this read failed. The value alone cannot, because an unreadable
    // value and a written 0 both come back as 0.
    const long before = glNonNumericValues;
    const float value = gfnReadNumber(t_, pos_);
    if (glNonNumericValues != before) result_ = 2;
    return value;
  }
  // The answer comes back as text and is converted by the caller. A cancelled question leaves as a
  // RuntimeError, which Run catches, so no code after the call has to test for it.
  std::string ask(const std::string& title, const std::string& suggestion,
                  const std::string& diagnosis, int topic) {
    return gfnAutoRepair(title, suggestion, diagnosis, topic, r_.Filename);
  }
  // Goes through a double first, so an answer with a fraction is rounded to a whole number. Text
  // that is no number raises a type mismatch, which whyStopped words as a bad repair answer.
  static int rounded(const std::string& answer) { return rt::CInt(rt::CDbl(answer)); }
  static std::string v(double x) { return gfnNumberText(x); }

  void header();
  void tiltLine(const std::string& line);
  void lampLine();
  void ballastLine();
  void web();
  void planeAgreement(int vertIndex, bool nadir);

  // The record, the text and the position belong to the caller and must outlive this object.
  // Progress in pos_ is therefore visible to the caller after Run.
  PhotometricRecord& r_;
  const std::string& t_;
  // Length given by the caller. It limits the header loop and the size of the candela table.
  long long len_;
  long long& pos_;
  bool repair_;
  int result_ = 0;
  // Set once a line starting with "IESNA" is seen. From then on keywords are checked and lines
  // without a keyword are reported; before that, free text is accepted.
  bool formatLine_ = false;
  // Set when header has already taken the ten lamp values itself, so that Run does not read them
  // again.
  bool missingTilt_ = false;
  // Set when the first or last angle is not one the photometric type allows. It is used only in
  // repair mode, where web offers to expand the table.
  bool webIncomplete_ = false;
};

void IesRead::header() {
  for (;;) {
    // Tested before the read, so a header that runs out is reported as a missing TILT line rather
    // than as the line reader's premature end.
    if (pos_ >= len_) {
      gsbAddFinding(28, glLineNumber, " TILT= line never found ", 0);
      result_ = 2;
      throw ReadEnd{};
    }
    const std::string line = gfnReadToken(t_, pos_);
    // The host's reader refuses a header this long: so does the opening tool.
    if (r_.Keywords.Count() >= IesKeywords::kMaxHeaderLines && !startsWith(rt::UCase(line.substr(0, 4)), "TILT")) {
      // The line with TILT is exempt from the limit, so a header of exactly the maximum number of
      // lines is still accepted.
      gsbAddFinding(23, glLineNumber,
                    "Reading stopped: the header has more than " + std::to_string(IesKeywords::kMaxHeaderLines) +
                        " lines before its TILT= line: no photometric file has a header that long.",
                    0);
      result_ = 2;
      throw ReadEnd{};
    }
    if (startsWith(line, "IESNA")) {
      formatLine_ = true;
      gsbAddKeywordLine(r_, line);
    } else if (startsWith(line, "[")) {
      if (gfnHasPipe(line)) {
        gsbAddFinding(24, glLineNumber, " Descriptive string with pipe (|). hazardous to MS databases.", -1);
        raiseResult(3);
      }
      // The check comes first but does not decide on storage: an unknown keyword is kept in the
      // record and only raises a warning.
      const bool accepted = gfnCheckKeyword(line, formatLine_);
      gsbAddKeywordLine(r_, line);
      if (!accepted) raiseResult(3);
    } else if (startsWith(rt::UCase(line.substr(0, 4)), "TILT")) {
      tiltLine(line);
      return;
    } else {
      // A line that is none of the known kinds is either free text or the lamp line of a file
      // without TILT. The test wants exactly ten numeric pieces and at least one further piece
      // that is not numeric.
      const std::vector<std::string> pieces = rt::Split(line, " ");
      int numbers = 0;
      for (const std::string& p : pieces) numbers += rt::IsNumeric(p) ? 1 : 0;
      if (pieces.size() >= 11 && numbers == 10) {
        // An error, not a warning: the file is refused for it.
        gsbAddFinding(2, glLineNumber, " Missing TILT, ran headlong into numeric data.", 0);
        result_ = 2;
        missingTilt_ = true;
        double values[10];
        int k = 0;
        for (const std::string& p : pieces)
          if (rt::IsNumeric(p) && k < 10) values[k++] = rt::CDbl(p);
        // The values go in as read, without the checks and repairs of lampLine. The result is
        // already 2, and web still tests the two counts before it sizes anything.
        r_.NumLamps = rt::CInt(values[0]);
        r_.LumensPerLamp = static_cast<float>(values[1]);
        r_.Multiplier = static_cast<float>(values[2]);
        r_.NumVertAngles = rt::CInt(values[3]);
        r_.NumHorAngles = rt::CInt(values[4]);
        r_.PhotometricType = rt::CInt(values[5]);
        r_.UnitsType = rt::CInt(values[6]);
        r_.Width = static_cast<float>(values[7]);
        r_.Length = static_cast<float>(values[8]);
        r_.Height = static_cast<float>(values[9]);
        return;
      }
      gsbAddKeywordLine(r_, line);
      if (formatLine_) {
        gsbAddFinding(27, glLineNumber, " Descriptive line without Keyword.", -1);
        raiseResult(3);
      }
    }
  }
}

void IesRead::tiltLine(const std::string& line) {
  // gfnReadTiltBlock reads its numbers directly and not through number(), so unreadable tilt
  // values have to be noticed here by comparing the counter.
  const long badBefore = glNonNumericValues;
  const std::string tilt = rt::Trim(line);
  // Only the end of the line is compared, so "TILT=NONE" and "TILT= NONE" are treated alike. The
  // match is for capitals only, although header finds the TILT line in either case.
  if (tilt.size() >= 4 && tilt.compare(tilt.size() - 4, 4, "NONE") == 0) {
    r_.TiltInclude = 0;
  } else if (tilt.size() >= 7 && tilt.compare(tilt.size() - 7, 7, "INCLUDE") == 0) {
    r_.TiltInclude = -1;
    gsReadItem = "Included tilt factors";
    gfnReadTiltBlock(r_, t_, pos_);
  } else {
    // Drops the five characters of "TILT=": "TILT=lamp.tlt" gives "lamp.tlt". A shorter line gives
    // an empty name, which gfnReadExternalTilt refuses.
    const std::string name = tilt.size() > 5 ? tilt.substr(5) : std::string();
    std::string tiltText;
    if (!gfnReadExternalTilt(r_.Filename, name, tiltText)) {
      gsbAddFinding(2, glLineNumber, " No external lamp to luminaire tilt file found.", 0);
      result_ = 2;
    } else {
      // The tilt text needs its own position, because pos_ must stay behind the TILT line. Reading
      // another text also restarts the shared cursor; the next read of t_ restarts it again and
      // recounts the lines from the top.
      long long tiltPos = 1;
      const long savedLine = glLineNumber;
      gfnReadTiltBlock(r_, tiltText, tiltPos);
      glLineNumber = savedLine;  // findings keep naming lines of the photometric file
    }
    // The factors of an external file are in the record by now, but TiltInclude is -1 only for
    // tilt data that stands in the photometric file itself.
    r_.TiltInclude = 0;
  }
  if (glNonNumericValues != badBefore) result_ = 2;
}

// Reads ten values in file order. A fault in one value does not stop the next from being read, so
// pos_ stays in step; only a bad horizontal count ends the reading here.
void IesRead::lampLine() {
  float x = number("number of lamps");
  // Needs a positive whole number: 2 passes, while 0 and 1.5 go to the repair or the finding.
  if (x > 0 && x == std::floor(x)) {
    r_.NumLamps = rt::CInt(x);
  } else if (repair_) {
    r_.NumLamps = rounded(ask("Invalid Number of Lamps", "1",
        "There must be a positive, whole number of lamps. Read " + v(x) + " in file instead.", 112));
  } else {
    gsbAddFinding(3, glLineNumber, " Invalid number of lamps, must be a whole # greater than 0", 0);
    raiseResult(1);
  }

  x = number("lumens per lamp");
  if (x > 0 || rt::CInt(x) == -1) {
    r_.LumensPerLamp = x;
  } else if (repair_) {
    r_.LumensPerLamp = rt::CSng(ask("Invalid Lumens Per Lamp", "1",
        "The lumens per lamp must be greater than zero or -1.", 113));
  } else {
    gsbAddFinding(4, glLineNumber, " Invalid Lumens Per Lamp, read: " + v(x), 0);
    raiseResult(1);
  }

  x = number("candela multiplier");
  if (x > 0) {
    r_.Multiplier = x;
  } else if (repair_) {
    r_.Multiplier = rt::CSng(ask("Invalid Candela Multiplier", "1",
        "The Candela Multiplier must be greater than zero, Read " + v(x) + " instead.", 114));
  } else {
    gsbAddFinding(5, glLineNumber, " Invalid Candela Multiplier, read: " + v(x), 0);
    raiseResult(1);
  }

  x = number("number of vertical angles");
  // The two counts have no repair, because they decide how many of the following values are angles
  // and how many are candelas. A value such as 0.4 passes this test but rounds to 0, and web ends
  // the reading for a count below 1.
  if (x > 0) {
    r_.NumVertAngles = rt::CInt(x);
  } else {
    gsbAddFinding(29, glLineNumber, " Invalid entry of Vertical Angles, read: " + v(x), 0);
    result_ = 2;
  }

  x = number("number of horizontal angles");
  if (x > 0) {
    r_.NumHorAngles = rt::CInt(x);
  } else {
    gsbAddFinding(30, glLineNumber, " Invalid entry of Horizontal Angles, read: " + v(x), 0);
    result_ = 2;
    throw ReadEnd{};
  }

  x = number("photometric type");
  if (x == 1 || x == 2) {
    r_.PhotometricType = static_cast<int>(x);
    // Possible only now, since the horizontal count stands before the type in the file. A single
    // plane with type B is taken as a sign of a wrongly labelled type C.
    if (r_.PhotometricType == Photometric::TypeB && r_.NumHorAngles == 1) {
      if (repair_) {
        r_.PhotometricType = rounded(ask("Incorrect Photometric Type B (2)", "1",
            "This should be a type C (1) file, only 1 plane of photometric data.", 142));
      } else {
        gsbAddFinding(33, glLineNumber,
            "File has 1 plane of horizontal data, but says it's Type B, this may be a mis-labeled Type C", 0);
        raiseResult(1);
      }
    }
  } else if (repair_) {
    r_.PhotometricType = rounded(ask("Invalid Photometric Type", "1",
        "Roadway and Indoor fixtures are usually 1, Floodlights are 2, Read " + v(x) + " instead.", 115));
  } else {
    gsbAddFinding(6, glLineNumber, " Invalid Photometric Type (B or C only), read: " + v(x), 0);
    raiseResult(1);
  }

  x = number("units");
  if (x == 1 || x == 2) {
    r_.UnitsType = static_cast<int>(x);
  } else if (repair_) {
    r_.UnitsType = rounded(ask("Invalid Units. ", "1",
        "1 for fixture measured in feet, 2 for meters, Read " + v(x) + " instead.", 140));
  } else {
    gsbAddFinding(31, glLineNumber, " Invalid Units, read: " + v(x), 0);
    raiseResult(1);
  }

  // The dimensions are stored without a range check; only a value that is not a number affects the
  // result.
  r_.Width = number("fixture width");
  r_.Length = number("fixture length");
  r_.Height = number("fixture height");
}

void IesRead::ballastLine() {
  float x = number("ballast factor");
  r_.BallastFactor = x;
  if (!(x > 0)) {
    if (repair_) {
      r_.BallastFactor = rt::CSng(ask("Invalid Ballast Factor", "1",
          "Ballast Factor must be > 0, read " + v(x) + " instead.", 116));
    } else {
      gsbAddFinding(7, glLineNumber, " invalid Ballast Factor, read: " + v(x), 0);
      raiseResult(1);
    }
  }
  // Read and thrown away to bring pos_ to the input watts. Removing it would store this factor as
  // the watts. If it is not a number, the result still becomes 2.
  number("future (never) used factor");
  x = number("input watts");
  if (x > 0) {
    r_.InputWatts = x;
  } else if (repair_) {
    // The answer is rounded to whole watts, unlike the ballast factor, whose answer keeps its
    // fraction.
    r_.InputWatts = static_cast<float>(rounded(ask("Invalid Watts", "1",
        "Must be a positive value. Read " + v(x) + " in file.", 134)));
  } else {
    gsbAddFinding(32, glLineNumber, " Invalid input watts, read: " + v(x), 0);
    raiseResult(1);
  }
}

// Reads the vertical angles, then the horizontal angles, then the candelas plane by plane, and
// checks the finished table last. The photometric type decides which first and last angles are
// allowed, and a repair may change it midway, so it is looked up again for each angle.
void IesRead::web() {
  PhotometricRecord& r = r_;
  const int nv = r.NumVertAngles;
  const int nh = r.NumHorAngles;
  // Catches counts that were not stopped earlier: those taken from a file without TILT and those
  // that rounded to 0.
  if (nv < 1 || nh < 1) {
    result_ = 2;
    throw ReadEnd{};
  }
  // Each value takes at least one character, so the product cannot exceed the length: 181 by 73
  // angles need 13213 characters or more. Multiplying as long long keeps two large counts from
  // overflowing an int before the test.
  if (!fitsText(static_cast<long long>(nv) * nh, len_)) {
    gsbAddFinding(23, glLineNumber, "Premature End of file", 0);
    result_ = 2;
    throw ReadEnd{};
  }
  r.VertAngles.ReDim(nv);
  for (int i = 1; i <= nv; ++i) {
    const float a = number("vertical angle " + std::to_string(i));
    r.VertAngles(i) = a;
    // The first angle, the angles between and the last angle have different rules. With a single
    // vertical angle only the rule for the first applies.
    if (i == 1) {
      if (r.PhotometricType == Photometric::TypeC && a != 0 && a != 90) {
        // A start at -90 fits type B, so it is reported as a wrong type and not as a wrong angle.
        // A repaired type takes effect at once for the angles that follow.
        if (a == -90) {
          if (repair_) {
            r.PhotometricType = rounded(ask("Incorrect Photometric type for distribution", "2",
                "This file is designated as a Type C (1) but has a Type B (2) photometric web.", 119));
          } else {
            gsbAddFinding(10, glLineNumber, " Incorrect Photometric type for distribution ", 0);
            raiseResult(1);
          }
        } else {
          gsbAddFinding(10, glLineNumber, " First vertical must be 0 or 90, read " + v(a), 0);
          webIncomplete_ = true;
        }
      } else if (r.PhotometricType == Photometric::TypeB && a != 0 && a != -90) {
        gsbAddFinding(12, glLineNumber, " First vertical must be 0 or -90, read " + v(a), 0);
        webIncomplete_ = true;
      }
    } else if (i < nv) {
      // Equal neighbours fail too: 0, 5, 5 is reported at the second 5.
      if (!(a > r.VertAngles(i - 1))) {
        gsbAddFinding(9, glLineNumber, " Vertical angles not in ascending order, read " +
                      v(r.VertAngles(i - 1)) + " then " + v(a), 0);
        result_ = 2;
      }
    } else if (r.PhotometricType == Photometric::TypeC) {
      if (a != 90 && a != 180) {
        gsbAddFinding(11, glLineNumber, " Last vertical angle must be 90 or 180, read " + v(a), 0);
        webIncomplete_ = true;
      }
    } else if (a == 180) {
      if (repair_) {
        r.PhotometricType = rounded(ask("Incorrect Photometric type for distribution", "1",
            "This file is designated as a Type B (2) but has a Type C (1) photometric web.", 122));
      } else {
        gsbAddFinding(13, glLineNumber, " Incorrect Photometric type for distribution", 0);
        raiseResult(1);
      }
    } else if (a != 90) {
      gsbAddFinding(13, glLineNumber, " Last vertical angle must be 90, read " + v(a), 0);
      webIncomplete_ = true;
    }
  }

  r.HorAngles.ReDim(nh);
  for (int i = 1; i <= nh; ++i) {
    const float a = number("horizontal angle " + std::to_string(i));
    r.HorAngles(i) = a;
    // The test for i == 1 comes first, so element 0, which does not exist, is never read.
    const bool ascending = i == 1 || a > r.HorAngles(i - 1);
    if (r.PhotometricType == Photometric::TypeC) {
      if (i == 1) {
        if (a != 0 && a != 90) {
          if (a == -90) {
            if (repair_) {
              r.PhotometricType = rounded(ask("First horizontal angle is -90", "2",
                  "This may be a Type B (2) file, not a Type C (1)", 125));
            } else {
              gsbAddFinding(16, glLineNumber, " First horizontal angle is -90. Possible Type B not C", 0);
              raiseResult(1);
            }
          } else {
            gsbAddFinding(16, glLineNumber, " First horizontal angle must be 0 or 90, read " + v(a), 0);
            webIncomplete_ = true;
            if (!repair_) raiseResult(1);
          }
        }
      } else if (i == nh) {
        // The last plane must fit the first. From 0 the planes may end at 90, 180 or 360, from 90
        // only at 270; so 0 to 180 passes and 0 to 270 gives finding 18.
        const float first = r.HorAngles(1);
        if (first == 0 && a != 90 && a != 180 && a != 360) {
          gsbAddFinding(18, glLineNumber,
              " Last horizontal angle must be 90, 180 or 360 if first angle is 0, read " + v(a), 0);
          webIncomplete_ = true;
        } else if (first == 90 && a != 270) {
          gsbAddFinding(17, glLineNumber,
              " Last horizontal angle must be 270 if first angle is 90, read " + v(a), 0);
          webIncomplete_ = true;
        }
      } else if (!ascending) {
        gsbAddFinding(15, glLineNumber, " Horizontal angles not in ascending order", 0);
        result_ = 2;
      }
    } else if (r.PhotometricType == Photometric::TypeB) {
      if (i == 1) {
        if (a != 0 && a != -90) {
          gsbAddFinding(16, glLineNumber, " First angle must be 0 or -90, read " + v(a), 0);
          webIncomplete_ = true;
        }
      } else if (i == nh) {
        if (a != 90) {
          gsbAddFinding(19, glLineNumber, " last angle must be 90", 0);
          webIncomplete_ = true;
        }
      } else if (!ascending) {
        gsbAddFinding(15, glLineNumber, " Horizontal angles not in ascending order", 0);
        result_ = 2;
      }
    }
  }

  // The plane is the first index and the vertical angle the second, in the order in which the file
  // lists the values.
  r.Candela.ReDim(nh, nv);
  bool positive = false;
  for (int h = 1; h <= nh; ++h) {
    for (int k = 1; k <= nv; ++k) {
      // The angles go into the item name, so a finding about an unreadable value says where in the
      // web it stands.
      const float c = number("candela value V=" + v(r.VertAngles(k)) + " H=" + v(r.HorAngles(h)));
      if (c < 0) {
        gsbAddFinding(21, glLineNumber, "Negative candela value (" + v(c) + ") at H=" +
                      v(r.HorAngles(h)) + " V=" + v(r.VertAngles(k)) + ", can't suck light, setting to 0", 0);
        result_ = 2;
        r.Candela(h, k) = 0;
      } else {
        r.Candela(h, k) = c;
        if (c > 0) positive = true;
      }
    }
  }
  // Also reached when there are only zeros and negative values, since a negative one is stored as
  // 0 and does not count as positive.
  if (!positive) {
    gsbAddFinding(21, glLineNumber, "All candela values are = 0", 0);
    result_ = 2;
  }

  // At vertical angle 0 every plane of a type C web points in the same direction, so their values
  // must be the same. With one plane there is nothing to compare.
  if (r.VertAngles(1) == 0 && nh > 1 && r.PhotometricType == Photometric::TypeC) {
    planeAgreement(1, true);
  } else if (r.PhotometricType == Photometric::TypeB) {
    bool zeroPlane = false;
    for (int h = 1; h <= nh; ++h) zeroPlane = zeroPlane || r.HorAngles(h) == 0;
    if (!zeroPlane) {
      gsbAddFinding(98, glLineNumber, "Missing Horizontal 0 degree plane of vertical candela values", 0);
      result_ = 2;
    }
  }

  if (repair_ && webIncomplete_) {
    const std::string suggestion = "Expand web to next largest valid angle";
    const std::string answer = ask("Candela Web not complete.", suggestion,
        "This error sometimes occurs with floodlights that were only measured in a limited field.", 125);
    // Only the unchanged suggestion text starts the expansion; with another answer the web stays
    // as read.
    if (answer == suggestion) {
      result_ = 0;
      gsbExpandToValidAngles(r);
    }
  }

  // The sizes come from the record and not from nv and nh, because the expansion above works on
  // the record and the two copies would not follow it.
  if (r.VertAngles(r.NumVertAngles) == 180 && r.PhotometricType == Photometric::TypeC && r.NumHorAngles > 1)
    planeAgreement(r.NumVertAngles, false);
}

// Nadir (vertIndex 1) or zenith values of every plane must agree.
void IesRead::planeAgreement(int vertIndex, bool nadir) {
  PhotometricRecord& r = r_;
  const int n = r.NumHorAngles;
  bool equal = true;
  // Compares exactly, so a difference in the last digit already counts as disagreement. How large
  // it is matters only for the wording of the repair question.
  for (int h = 2; h <= n; ++h) equal = equal && r.Candela(h, vertIndex) == r.Candela(1, vertIndex);
  if (equal) return;
  if (!repair_) {
    if (nadir)
      gsbAddFinding(22, glLineNumber, "Nadir Candela Values do not agree.", 0);
    else
      gsbAddFinding(35, glLineNumber, "Zenith Candela Values do not agree.", 0);
    return;
  }
  float sum = 0;
  std::string list;
  for (int h = 1; h <= n; ++h) {
    sum += static_cast<float>(r.Candela(h, vertIndex));
    list += v(r.Candela(h, vertIndex)) + ", ";
  }
  const float average = sum / static_cast<float>(n);
  double squares = 0;
  for (int h = 1; h <= n; ++h) {
    const double d = r.Candela(h, vertIndex) - average;
    squares += d * d;
  }
  // Standard deviation over all n planes. For 100 and 102 the average is 101, the squares add up
  // to 2, and the spread is 1, which is just enough for the "large difference" text.
  const double spread = std::sqrt(squares / n);
  std::string diagnosis = "Read " + std::to_string(n) + " values: " + list + "\r\nAverage is " +
                          rt::CStr(average);
  diagnosis += spread >= 1
      ? " this is a large difference, possibly a corrupt file. Contact the Manufacturer for a correct file"
      : " this is a small difference, likely a rounding error.";
  const std::string answer = ask(nadir ? "Nadir candela values not equal" : "Zenith candela values not equal",
                                 rt::CStr(average), diagnosis, nadir ? 131 : 144);
  // Converted before the loop, so an answer that is no number raises its error while the candela
  // values are still as read.
  const double value = rt::CDbl(answer);
  for (int h = 1; h <= n; ++h) r.Candela(h, vertIndex) = value;
}

// Runs the reading steps in file order and turns what ends them early into a result. Findings are
// cleared first, because the last rule looks at whether there are any.
int IesRead::Run() {
  gsbClearFindings();
  r_.Keywords.Erase();
  try {
    header();
    if (!missingTilt_) {
      // A file whose TILT line comes first has no keyword lines. One empty line makes Keywords(1)
      // valid for the test below.
      if (r_.Keywords.Count() < 1) gsbAddKeywordLine(r_, "");
      if (r_.Keywords(1).find("2002") != std::string::npos) {
        // One finding covers the whole set, so the search stops at the first missing keyword.
        for (const char* k : {"[ISSUEDATE]", "[MANUFAC]", "[TESTLAB]", "[TEST]"}) {
          if (gfnFindKeywordLine(r_, k) < 1) {
            gsbAddFinding(34, 0,
                "IES:LM-63-2002 files must have [TEST], [TESTLAB], [MANUFAC], and [ISSUEDATE] keywords.", -1);
            raiseResult(3);
            break;
          }
        }
      }
      lampLine();
    }
    ballastLine();
    web();
  } catch (const ReadEnd&) {
  } catch (const rt::RuntimeError& e) {
    // A cancelled repair, the end of the text in a line read, or a value the record cannot
    // hold: the record is incomplete, so it is never reported clean.
    if (e.number() != errUserCancelled && !gfnEndedByLineReader(e.number()))
      gsbAddFinding(23, glLineNumber, "Reading stopped: " + whyStopped(e) + ".", 0);
    result_ = 2;
  } catch (const std::bad_alloc&) {
    gsbAddFinding(23, glLineNumber, "Reading stopped: " + rt::errorDescription(rt::errOutOfMemory), 0);
    result_ = 2;
  }
  // Findings that did not raise the result themselves, such as a wrong last angle, still make it
  // 1. Results 2 and 3 stay, and in repair mode findings alone change nothing.
  if (result_ != 2 && result_ != 3 && !gFindings.empty() && !repair_) result_ = 1;
  return result_;
}

}  // namespace

std::string gfnNumberText(double value) {
  if (value == static_cast<double>(static_cast<float>(value))) return rt::CStr(static_cast<float>(value));
  return rt::CStr(value);
}

// Returns the text from pos up to the next CR and moves pos to where the next line starts. Raises
// errPastEndOfText behind the end and errLineTooLong for an oversized line, both after adding
// their own finding, which is why Run adds no second one.
std::string gfnReadToken(const std::string& text, long long& pos) {
  const long long len = static_cast<long long>(text.size());
  glLineNumber = lineAt(text, pos);
  if (len < pos) {
    gsbAddFinding(23, glLineNumber, "Premature End of file", 0);
    rt::raise(errPastEndOfText, "Premature End of file");
  }
  const std::size_t start = static_cast<std::size_t>(pos - 1);
  std::size_t cr = text.find('\r', start);
  std::size_t at = cr == std::string::npos ? text.size() - 1 : cr;
  const std::size_t length = at > start ? at - start : 0;
  // A line of megabytes is no header: it ends the reading before it is copied or shown.
  if (length > VeldraMain::detail::kMaxHeaderLineChars) {
    gsbAddFinding(42, glLineNumber, "Reading stopped: " + VeldraMain::detail::HeaderLineTooLongText(length) + ".", 0);
    rt::raise(errLineTooLong, "Line too long");
  }
  std::string line = text.substr(start, length);
  // Skips the line end and separators up to and including the first LF, and no further. After
  // "TILT=NONE\r\n 1" the next read therefore starts at the blank before the 1, and an empty line
  // comes back as an empty string.
  while (at < text.size()) {
    const char c = text[at];
    if (c != ' ' && c != '\r' && c != '\n' && c != ',' && c != '\t') break;
    ++at;
    if (c == '\n') break;
  }
  // Back from a 0-based index to the 1-based position the callers use.
  pos = static_cast<long long>(at) + 1;
  return line;
}

// Moves to the next value without reading it and sets glLineNumber to the line that holds it.
void gsbSkipToNumber(const std::string& text, long long& pos) {
  skipSeparators(text, pos, CommaRule::Separates);
  glLineNumber = lineAt(text, pos);
}

float gfnReadNumber(const std::string& text, long long& pos, CommaRule commas) {
  // Narrowing loses precision but cannot overflow, because gfnReadNumberValue turns a value beyond
  // the range of a single into 0.
  return static_cast<float>(gfnReadNumberValue(text, pos, commas));
}

// Skips separators, takes the run up to the next separator and judges it as a whole. A run that is
// no usable number adds a finding, raises the counter and reads as 0; pos moves past it all the
// same, so the following values keep their places.
double gfnReadNumberValue(const std::string& text, long long& pos, CommaRule commas) {
  const long long len = static_cast<long long>(text.size());
  skipSeparators(text, pos, commas);
  // Findings about the value name the line that holds it.
  glLineNumber = lineAt(text, pos);
  if (len < pos) {
    // The end of the text ends the reading, as it does in the line reader: no value stands in for
    // the missing ones, so no finding names a value the file does not hold.
    gsbAddFinding(23, glLineNumber, "Premature End of file", 0);
    rt::raise(errPastEndOfText, "Premature End of file");
  }
  const long long start = pos;
  while (pos <= len && !endsValue(text, static_cast<std::size_t>(pos - 1), commas)) ++pos;
  const std::string_view run = start <= len
      ? std::string_view(text).substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(pos - start))
      : std::string_view();
  double value = 0;
  double parsed = 0;
  // The length is tested before anything else, so a huge run is neither parsed nor quoted in full.
  if (run.size() > VeldraMain::detail::kMaxNumberChars) {
    ++glNonNumericValues;
    gsbAddFinding(32, glLineNumber, "Non numeric value found for " + gsReadItem + ": " +
                  VeldraMain::detail::NumberTooLongText(run), 0);
  } else if (parsePlainNumber(run, parsed)) {
    value = ToolFrame::gfnRound(parsed, 7);
    if (!VeldraMain::detail::FitsSingle(value)) {
      // A number, but beyond what a single holds, where the host's readers refuse it too.
      ++glNonNumericValues;
      value = 0;
      gsbAddFinding(32, glLineNumber, "Value too large (" + VeldraMain::detail::ShortText(run) + ") found for " +
                    gsReadItem + ": beyond the range of a single precision number", 0);
    } else if (run.find_first_of("Ee") != std::string::npos) {
      gsbAddFinding(32, glLineNumber, "Exponential value (" + rt::UCase(run) + ") = (" +
                    gfnNumberText(static_cast<float>(value)) + ") found for " + gsReadItem +
                    ". Considered Harmful.", 0);
    }
  } else {
    ++glNonNumericValues;
    gsbAddFinding(32, glLineNumber, "Non numeric value (" + VeldraMain::detail::ShortText(run) + ") found for " +
                  gsReadItem, 0);
  }
  // Leaves pos at the next value, or at len + 1 when there is none. glLineNumber is not touched,
  // so a caller that now rejects the value still names its line.
  skipSeparators(text, pos, commas);
  return value;
}

bool gfnHasPipe(const std::string& text) { return text.find('|') != std::string::npos; }

bool gfnCheckKeyword(const std::string& line, bool formatLine) {
  // Without a line starting with "IESNA" before it, any bracketed keyword is accepted.
  if (!formatLine) return true;
  if (startsWith(line, "[_")) return true;
  if (IesKeywords::StartsWithKeyword(line)) return true;
  gsbAddFinding(27, glLineNumber, "Invalid Keyword", -1);
  return false;
}

void gsbAddKeywordLine(PhotometricRecord& r, const std::string& text) {
  try {
    if (r.Keywords.Count() < 1) r.Keywords.ReDim(1);
    // A single empty line counts as a free slot and is filled before the list grows. This is how
    // the one empty element left by gsbClearRecord is used up.
    if (r.Keywords(1).empty() && r.Keywords.Count() == 1) {
      r.Keywords(1) = text;
    } else {
      r.Keywords.ReDimPreserve(r.Keywords.Count() + 1);
      r.Keywords(r.Keywords.Count()) = text;
    }
  } catch (...) {
  }
}

// Gives the 1-based index of the first line that starts with the keyword, or -1. The closing
// bracket is part of the comparison, so "[TEST]" does not match a "[TESTLAB]" line.
int gfnFindKeywordLine(const PhotometricRecord& r, const std::string& keyword) {
  for (int i = 1; i <= r.Keywords.Count(); ++i)
    if (startsWith(r.Keywords(i), keyword)) return i;
  return -1;
}

// Reads the lamp geometry, the number of pairs, then all angles and after them all factors. It
// serves both tilt data in the photometric file and an external tilt text, each with its own
// position.
void gfnReadTiltBlock(PhotometricRecord& r, const std::string& text, long long& pos) {
  r.LampGeometry = rt::CInt(gfnReadNumber(text, pos));
  // Only a finding: the geometry does not affect how many values follow, so reading goes on.
  if (r.LampGeometry < 1 || r.LampGeometry > 3)
    gsbAddFinding(2, glLineNumber, "invalid Lamp to Luminaire Geometry, must be 1, 2, or 3, read " +
                  std::to_string(r.LampGeometry), 0);
  const int count = rt::CInt(gfnReadNumber(text, pos));
  // Each pair needs two numbers, so a count of 6000 wants a text of at least 12000 characters. The
  // test stands before ReDim, so a wrong count never sizes the tables.
  if (count < 1 || !fitsText(2LL * count, static_cast<long long>(text.size())))
    rt::raise(rt::errSubscriptOutOfRange);  // no pairs, or more than the text can hold
  r.TiltCount = count;
  r.TiltAngles.ReDim(count);
  r.TiltFactors.ReDim(count);
  for (int i = 1; i <= count; ++i) r.TiltAngles(i) = gfnReadNumber(text, pos);
  for (int i = 1; i <= count; ++i) r.TiltFactors(i) = gfnReadNumber(text, pos);
}

void gsbClearRecord(PhotometricRecord& r) {
  r.Filename.clear();
  // Keywords and the tilt tables keep one element, while the angle and candela tables are erased
  // altogether.
  r.Keywords.ReDim(1);
  r.TiltInclude = r.LampGeometry = r.TiltCount = 0;
  r.TiltAngles.ReDim(1);
  r.TiltFactors.ReDim(1);
  r.NumLamps = 0;
  r.LumensPerLamp = r.Multiplier = 0;
  r.NumVertAngles = r.NumHorAngles = r.PhotometricType = r.UnitsType = 0;
  r.Width = r.Length = r.Height = r.BallastFactor = r.InputWatts = 0;
  r.VertAngles.Erase();
  r.HorAngles.Erase();
  r.Candela.Erase();
  r.OptionalData.clear();
}

// Loads the tilt file named in a TILT line, looked up from the folder of the photometric file.
// Returns false for a refused name, a file that is not a regular one, one above kMaxOpenFileBytes,
// or a read error.
bool gfnReadExternalTilt(const std::string& photometricPath, const std::string& name, std::string& text) {
  const std::string trimmed = rt::Trim(name);
  if (trimmed.empty() || trimmed.front() == '/' || trimmed.front() == '\\') return false;
  // Backslashes become slashes first, so both ways of writing a path are split alike. Only a part
  // that is exactly ".." is refused; a name like "a..b" passes.
  for (const std::string& part : rt::Split(rt::Replace(trimmed, "\\", "/"), "/"))
    if (part == "..") return false;
  const std::size_t slash = photometricPath.rfind('/');
  // The slash stays with the folder: "/data/a.ies" and "tilt\x.dat" give "/data/tilt/x.dat". A
  // path without a slash means the current folder.
  const std::string folder = slash == std::string::npos ? std::string("./") : photometricPath.substr(0, slash + 1);
  const std::string path = folder + rt::Replace(trimmed, "\\", "/");
  // O_NONBLOCK keeps the open from waiting on a pipe without a writer, and O_NOFOLLOW makes it
  // fail when the last part of the path is a symbolic link.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st{};
  // Asks the open descriptor and not the path, so the file that is tested is the one that is read.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxOpenFileBytes;
  std::string bytes;
  if (ok) {
    char buf[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0) { ok = false; break; }
      if (n == 0) break;
      bytes.append(buf, static_cast<std::size_t>(n));
      // Tested again while reading, since the file may grow after its size was taken.
      if (static_cast<long long>(bytes.size()) > kMaxOpenFileBytes) { ok = false; break; }
    }
  }
  ::close(fd);
  // The caller's text changes only on success.
  if (ok) text = std::move(bytes);
  return ok;
}

int gfnReadIESFile(PhotometricRecord& r, const std::string& text, long long length, long long& pos,
                   int autoRepair) {
  // Only -1 turns on repair mode; any other value gives plain diagnosis. The reader object lives
  // for this one call, and its result code is returned unchanged.
  IesRead read(r, text, length, pos, autoRepair == -1);
  return read.Run();
}

}  // namespace modOpen
