// The opening tool's EULUMDAT reader: the header as keyword and pseudo-keyword lines, the lamp
// set the user picks, the stored C planes expanded into Type C planes, and every fault listed as
// a finding. The symmetry, flux and expansion rules are the host reader's (readers/EulumdatRules.h).
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "readers/EulumdatRules.h"
#include "readers/LineItemInput.h"
#include "readers/ValueText.h"
#include "readers/VeldraMain.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "tools/open/modOpen.h"

namespace modOpen {

LampingHandler gLampingHandler;

namespace {

using VeldraMain::detail::Int16Of;
using VeldraMain::detail::NumberOf;
using VeldraMain::detail::SingleOf;

struct EulumdatLampSet {
  int LampCount = 0;
  std::string LampType;
  float FluxPerLamp = 0;
  float Watts = 0;
};

// The lamp-count line: as written when numeric; a trailing "W"/"w" dropped when the rest is
// numeric; otherwise "0".
std::string countText(const std::string& line) {
  if (rt::IsNumeric(line)) return line;
  if (!line.empty() && (line.back() == 'W' || line.back() == 'w')) {
    const std::string rest = line.substr(0, line.size() - 1);
    if (rt::IsNumeric(rest)) return rest;
  }
  return "0";
}

class EulumRead {
 public:
  EulumRead(PhotometricRecord& r, const std::string& text, long long& pos) : r_(r), t_(text), pos_(pos) {}

  int Run() {
    gsbClearFindings();
    step_ = "Read manufac / version number";
    pos_ = 1;
    try {
      r_.UnitsType = 2;
      // The whole text is not put on the clipboard: a file being opened has no business
      // replacing what the user copied.
      gsbAddKeywordLine(r_, "EULUMDAT");
      header();
      lampSets();
      r_.BallastFactor = 1;
      r_.TiltInclude = 0;
      r_.PhotometricType = 1;
      directRatios();
      photometry();
    } catch (const rt::RuntimeError& e) {
      // A text that ends in its lines: after the line reader's own finding this one follows, with
      // the run time's text for its error number. The number reader's finding for a text that ends
      // among the values is the only one.
      // A line too long for any header has said all there is to say.
      if (!gfnEndedByLineReader(e.number()))
        stopped(e.number(), e.description());
      else if (!readingNumbers_ && e.number() != errLineTooLong)
        stopped(e.number(), rt::errorDescription(e.number()));
    } catch (const std::bad_alloc&) {
      stopped(rt::errOutOfMemory, rt::errorDescription(rt::errOutOfMemory));
    }
    return gFindings.empty() ? Clean : NotFixable;
  }

 private:
  // The reading cannot go on: the error, with the step it stopped in, at the line read last.
  void stopped(int number, const std::string& description) {
    gsbAddFinding(42, glLineNumber,
                  "Caught error in gfnOpenEULUM " + std::to_string(number) + " " + description + " " + step_, 0);
  }
  [[noreturn]] static void fail(int number) { throw rt::RuntimeError(number, rt::errorDescription(number)); }
  // A count of values read from the text: below 1 there is nothing to dimension; more than the
  // text can hold would dimension for values that are not there.
  int checkedCount(int count) const {
    if (count < 1) fail(rt::errSubscriptOutOfRange);
    if (static_cast<long long>(count) > static_cast<long long>(t_.size())) fail(rt::errOutOfMemory);
    return count;
  }

  std::string line() { return gfnReadToken(t_, pos_); }
  void keyword(const std::string& text) { gsbAddKeywordLine(r_, text); }
  // A pseudo-keyword line whose value is the line as a number in its shortest text.
  float numberKeyword(const std::string& name, const std::string& text) {
    const float value = SingleOf(text);
    keyword(name + gfnNumberText(value));
    return value;
  }
  static float millimetres(const std::string& text) { return rt::CSng(NumberOf(text) / 1000.0); }

  void header() {
    keyword("[MANUFAC] " + line());                        // 1
    keyword("[_EULUMDAT_ITYP] " + line());                 // 2
    isym_ = Int16Of(line());                               // 3
    r_.NumHorAngles = Int16Of(line());                     // 4 Mc
    numberKeyword("[_EULUMDAT_HDIST] ", line());           // 5
    r_.NumVertAngles = Int16Of(line());                    // 6 Ng
    numberKeyword("[_EULUMD_VDIST] ", line());             // 7
    keyword("[TEST] " + line());                           // 8
    keyword("[LUMINAIRE] " + line());                      // 9
    keyword("[LUMCAT] " + line());                         // 10
    keyword("[_EULUM_FILENAME] " + line());                // 11
    keyword("[ISSUEDATE] " + line());                      // 12
    // 13 to 15: the luminaire's own dimensions, kept for an EULUMDAT save; the record's are the
    // luminous ones below.
    numberKeyword("[_EULUM_LUMINAIRE_LENGTH] ", line());
    numberKeyword("[_EULUM_LUMINAIRE_WIDTH] ", line());
    numberKeyword("[_EULUM_LUMINAIRE_HEIGHT] ", line());
    std::string text = line();                             // 16
    numberKeyword("[_EULUM_AREALENGTH] ", text);
    r_.Length = millimetres(text);
    text = line();                                         // 17
    numberKeyword("[_EULUM_AREAWIDTH] ", text);
    r_.Width = millimetres(text);
    if (r_.Width == 0) {  // a circular opening: IES marks its diameter negative
      r_.Width = -r_.Length;
      r_.Length = -r_.Length;
    }
    text = line();                                         // 18
    numberKeyword("[_EULUM_C0_LUM] ", text);
    r_.Height = millimetres(text);
    numberKeyword("[_EULUM_C90_LUM] ", line());            // 19
    numberKeyword("[_EULUM_C180_LUM] ", line());           // 20
    numberKeyword("[_EULUM_C270_LUM] ", line());           // 21
    numberKeyword("[_EULUM_DOWN_FLUX] ", line());          // 22
    numberKeyword("[_EULUM_EFFICIENCY] ", line());         // 23
    r_.Multiplier = numberKeyword("[_EULUM_CONV] ", line());  // 24
    keyword("[_EULUM_TILT] " + line());                    // 25
    const int sets = Int16Of(line());                      // 26
    sets_ = checkedCount(sets);
  }

  void lampSets() {
    std::string bare = r_.Filename, folder, extension;
    VeldraMain::gsbSplitPath(bare, folder, extension);
    const std::string caption = "Lamping Options: " + bare + extension;
    const std::string label = "This file contains " + std::to_string(sets_) + " lamping option(s)";
    std::vector<std::string> items;
    std::vector<EulumdatLampSet> sets;
    for (int i = 1; i <= sets_; ++i) {
      const std::string prefix = "[_EULUM_LAMP_" + std::to_string(i);
      EulumdatLampSet set;
      const std::string count = countText(line());
      keyword(prefix + "_NUM] " + count);
      set.LampCount = Int16Of(count);
      set.LampType = line();
      keyword(prefix + "_TYPE] " + set.LampType);
      const float flux = numberKeyword(prefix + "_FLUX] ", rt::Trim(line()));
      const int firstCount = sets.empty() ? set.LampCount : sets.front().LampCount;
      if (firstCount >= 0 && set.LampCount == 0) fail(rt::errDivisionByZero);
      set.FluxPerLamp = VeldraMain::detail::EulumdatFluxPerLamp(flux, firstCount, set.LampCount);
      keyword(prefix + "_COLOR] " + line());
      keyword(prefix + "_CRG] " + line());
      const std::string watts = line();
      keyword(prefix + "_WATTS] " + watts);
      set.Watts = SingleOf(watts);
      items.push_back(std::to_string(set.LampCount) + " " + set.LampType + " lamps (" +
                      gfnNumberText(set.FluxPerLamp) + " lumens each)");
      sets.push_back(set);
    }
    int chosen = 0;
    if (sets.size() >= 2) chosen = gLampingHandler ? gLampingHandler(caption, label, items) : -1;
    if (chosen >= static_cast<int>(sets.size())) chosen = -1;
    const EulumdatLampSet& use = chosen >= 0 ? sets[static_cast<std::size_t>(chosen)] : sets.front();
    r_.InputWatts = use.Watts;
    r_.NumLamps = use.LampCount;
    if (chosen >= 0) {
      r_.LumensPerLamp = use.FluxPerLamp;
      keyword("[LAMP] " + use.LampType);
    } else {
      r_.LumensPerLamp = 1000;
      keyword("[LAMP] PER THOUSAND LUMENS");
    }
  }

  void directRatios() {
    for (int i = 0; i <= 9; ++i) {
      const std::string text = line();
      if (rt::IsNumeric(text)) numberKeyword("[_EULUM_DR_" + std::to_string(i) + "] ", text);
    }
  }

  // One value a line: a comma in it is a decimal comma, never a separator.
  double number(const std::string& item) {
    gsReadItem = item;
    return gfnReadNumberValue(t_, pos_, CommaRule::NeverSeparates);
  }

  void photometry() {
    readingNumbers_ = true;
    step_ = " horizontal angles";
    const int mc = checkedCount(r_.NumHorAngles);
    rt::Array1<float> c(mc);
    for (int h = 1; h <= mc; ++h) c(h) = static_cast<float>(number("C angle " + std::to_string(h)));
    const int planes = VeldraMain::detail::EulumdatStoredPlanes(isym_, mc);
    VeldraMain::detail::EulumdatKeepStoredAngles(c, isym_, planes);
    r_.NumHorAngles = planes;

    step_ = " vertical angles";
    const int ng = checkedCount(r_.NumVertAngles);
    r_.VertAngles.ReDim(ng);
    for (int v = 1; v <= ng; ++v) r_.VertAngles(v) = static_cast<float>(number("gamma angle " + std::to_string(v)));
    const float last = r_.VertAngles(ng);
    if (last != 90 && last != 180)
      gsbAddFinding(11, glLineNumber, "Bad last angle, must be 90 or 180, got [" + gfnNumberText(last) + "] ", 0);

    const float scale = VeldraMain::detail::EulumdatLumenScale(r_);

    step_ = " candela values";
    if (static_cast<long long>(planes) * ng > static_cast<long long>(t_.size())) fail(rt::errOutOfMemory);
    std::vector<float> grid;
    bool anyLight = false;
    for (int h = 1; h <= planes; ++h) {
      for (int v = 1; v <= ng; ++v) {
        const double x = number("candela value H=" + gfnNumberText(c(h)) + " V=" + gfnNumberText(r_.VertAngles(v)));
        if (x < 0)
          gsbAddFinding(21, glLineNumber, "Candela value less than zero, got " + gfnNumberText(x) +
                        " for angle H=" + gfnNumberText(c(h)) + " V=" + gfnNumberText(r_.VertAngles(v)), 0);
        const float cd = VeldraMain::detail::EulumdatCandela(x, scale);
        if (x > 0) anyLight = true;  // the value as read, as the host reader counts light
        grid.push_back(cd);
      }
    }
    if (!anyLight) gsbAddFinding(21, glLineNumber, "All candela values = 0!", 0);

    step_ = "after candela values";
    VeldraMain::detail::EulumdatExpandPlanes(r_, isym_, c, grid, planes, ng);
    // Averaging the nadir of a table that did not read as the file wrote it would load a changed
    // table of wrong values: the repair is offered only for a table read without a finding.
    if (gFindings.empty()) nadir();
  }

  // Every plane's nadir value must be the same; the first difference is put to the user.
  void nadir() {
    PhotometricRecord& r = r_;
    const int n = r.NumHorAngles;
    if (r.VertAngles(1) != 0 || n < 2 || r.PhotometricType != Photometric::TypeC) return;
    bool equal = true;
    for (int h = 2; h <= n; ++h) equal = equal && r.Candela(h, 1) == r.Candela(1, 1);
    if (equal) return;
    float sum = 0;
    std::string list;
    for (int h = 1; h <= n; ++h) {
      sum += static_cast<float>(r.Candela(h, 1));
      list += gfnNumberText(r.Candela(h, 1)) + ", ";
    }
    const float average = sum / static_cast<float>(n);
    double squares = 0;
    for (int h = 1; h <= n; ++h) {
      const double d = r.Candela(h, 1) - average;
      squares += d * d;
    }
    const double spread = std::sqrt(squares / n);
    std::string diagnosis = "Read " + std::to_string(n) + " values: " + list + "\r\nAverage is " + rt::CStr(average);
    diagnosis += spread >= 1
        ? " this is a large difference, possibly a corrupt file. Contact the Manufacturer for a correct file"
        : " this is a small difference, likely a rounding error.";
    const std::string answer = gfnAutoRepair("Nadir candela values not equal", rt::CStr(average), diagnosis, 131,
                                             r.Filename);
    const double value = NumberOf(answer);
    for (int h = 1; h <= n; ++h) r.Candela(h, 1) = value;
    gbReadChangedRecord = true;  // the record no longer holds the file's values
  }

  PhotometricRecord& r_;
  const std::string& t_;
  long long& pos_;
  std::string step_;
  int isym_ = 0;
  int sets_ = 0;
  bool readingNumbers_ = false;  // the angles and intensities, read by the number reader
};

}  // namespace

int gfnOpenEULUM(PhotometricRecord& r, const std::string& text, long long /*length*/, long long& pos, int) {
  return EulumRead(r, text, pos).Run();
}

}  // namespace modOpen
