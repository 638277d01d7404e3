// The opening tool's CIBSE TM14 reader: the text lines as keyword lines, the numbers through the
// tool's number reader, every broken angle rule as one complaint in the error text. The angle
// rules and the completion (the in-memory sort from 270, the added rows and planes) are the host
// reader's (readers/Tm14Reader.h); only the evening of an uneven pole is this reader's own.
#include <cmath>
#include <new>
#include <string>
#include <vector>

#include "readers/Tm14Reader.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "tools/open/modOpen.h"

namespace modOpen {

namespace {

struct NotTm14 {};

class Tm14Read {
 public:
  Tm14Read(PhotometricRecord& r, const std::string& text, long long& pos, std::string& error)
      : r_(r), t_(text), pos_(pos), error_(error) {}

  void Run() {
    error_.clear();
    r_.TiltInclude = 0;
    gsbAddKeywordLine(r_, "CIBSE/1");
    try {
      if (rt::Trim(gfnReadToken(t_, pos_)) != "CIBSE/1") throw NotTm14{};
      textLines();
      inTextLines_ = false;
      r_.UnitsType = 2;
      r_.TiltInclude = 0;
      luminaire();
      angles();
      intensities();
      for (const char* name : {"[_TM14_GSC] ", "[_TM14_LUMBASE] ", "[_TM14_LUMSIDE] ", "[_TM14_LUMEND] "})
        gsbAddKeywordLine(r_, name + gfnNumberText(static_cast<float>(number("luminous areas"))));
      if (!error_.empty()) return;  // the record is not used; its angle sets stay as read
      if (unevenPole_)
        VeldraMain::gsbSortTM(r_, pending_, [this](PhotometricRecord& r) { evenPole(r); });
      else
        VeldraMain::gsbSortTM(r_, pending_);
    } catch (const NotTm14&) {
      error_ = "Not TM14/1 format";
    } catch (const rt::RuntimeError& e) {
      // A text that ends in its first eight lines: the line reader has listed its own finding, and
      // its error carries the run time's text for its number. The number reader's finding for a
      // text that ends among the values leaves the error text as it is.
      // A line too long for any header has said all there is to say.
      if (!gfnEndedByLineReader(e.number()))
        failed(e.description());
      else if (inTextLines_ && e.number() != errLineTooLong)
        failed(rt::errorDescription(e.number()));
    } catch (const std::bad_alloc&) {
      failed(rt::errorDescription(rt::errOutOfMemory));
    }
  }

  // The line of the failure named by the error text.
  long errorLine() const { return errorLine_; }

 private:
  // The reading cannot go on: the error's description alone (what was found before is dropped),
  // at the line read last.
  void failed(const std::string& description) {
    errorLine_ = glLineNumber;
    error_ = description;
  }
  [[noreturn]] static void fail(int number) { throw rt::RuntimeError(number, rt::errorDescription(number)); }
  void complain(const char* text) { error_ += text; }
  // The number reader's findings name the value being read.
  double number(const char* item) {
    gsReadItem = item;
    return gfnReadNumberValue(t_, pos_);
  }
  // A whole number; one beyond the 16-bit range of its field ends the reading.
  static int whole(double value) {
    if (!(value > -32768.5 && value < 32767.5)) fail(rt::errOverflow);
    return rt::CInt(value);
  }
  // A count of values still to come: below 1 there is nothing to dimension; beyond what the text
  // holds it would dimension for values that are not there.
  int count(int n) const {
    if (n < 1) fail(rt::errSubscriptOutOfRange);
    if (static_cast<long long>(n) > static_cast<long long>(t_.size())) fail(rt::errOutOfMemory);
    return n;
  }

  void textLines() {
    r_.Test = gfnReadToken(t_, pos_);
    gsbAddKeywordLine(r_, "[TEST] " + r_.Test);
    r_.LumCat = gfnReadToken(t_, pos_);
    gsbAddKeywordLine(r_, "[LUMCAT] " + r_.LumCat);
    r_.Luminaire = gfnReadToken(t_, pos_);
    gsbAddKeywordLine(r_, "[LUMINAIRE] " + r_.Luminaire);
    r_.Lamp = gfnReadToken(t_, pos_);
    gsbAddKeywordLine(r_, "[LAMP] " + r_.Lamp);
    r_.LampCat = gfnReadToken(t_, pos_);
    gsbAddKeywordLine(r_, "[MORE] " + r_.LampCat);
    for (int i = 7; i <= 8; ++i) {
      const std::string line = gfnReadToken(t_, pos_);
      if (!line.empty()) gsbAddKeywordLine(r_, "[OTHER] " + line);
    }
  }

  void luminaire() {
    r_.NumLamps = whole(number("number of lamps"));
    if (r_.NumLamps < 1) r_.NumLamps = 1;
    r_.LumensPerLamp = 1000;
    // The intensities are stored with the lamp count in them, as the host's reader stores them,
    // so the multiplier is 1.
    r_.Multiplier = 1;
    r_.PhotometricType = whole(number("photometric type"));
    r_.Length = static_cast<float>(number("length"));
    r_.Width = static_cast<float>(number("width"));
    r_.Height = static_cast<float>(number("height"));
    r_.BallastFactor = static_cast<float>(number("ballast factor"));
    r_.InputWatts = static_cast<float>(number("input watts"));
    gsbAddKeywordLine(r_, "[_TM14_VA] " + gfnNumberText(static_cast<float>(number("input volt-amps"))));
    gsbAddKeywordLine(r_, "[_TM14_DESIGNANGLE] " + gfnNumberText(static_cast<float>(number("design angle"))));
  }

  void angles() {
    // Each count is judged on its own line.
    r_.NumVertAngles = whole(number("number of vertical angles"));
    const int nv = count(r_.NumVertAngles);
    r_.NumHorAngles = whole(number("number of horizontal angles"));
    const int nh = count(r_.NumHorAngles);
    if (static_cast<long long>(nv) * nh > static_cast<long long>(t_.size())) fail(rt::errOutOfMemory);
    r_.VertAngles.ReDim(nv);
    r_.HorAngles.ReDim(nh);
    auto& va = r_.VertAngles;
    for (int v = 1; v <= nv; ++v) {
      va(v) = static_cast<float>(number("vertical angles"));
      if (v > 1 && !(va(v) > va(v - 1))) complain(VeldraMain::detail::kTm14NotAscending);
    }
    auto sink = [this](const char* text) { complain(text); };
    VeldraMain::detail::Tm14VerticalRules(r_, pending_, pole_, sink);
    for (int h = 1; h <= nh; ++h) r_.HorAngles(h) = static_cast<float>(number("horizontal angles"));
    VeldraMain::detail::Tm14HorizontalRules(r_, pending_, sink);
  }

  void intensities() {
    const int nh = r_.NumHorAngles;
    const int nv = r_.NumVertAngles;
    r_.Candela.ReDim(nh, nv);
    bool anyPositive = false;
    float reference = 0;
    for (int h = 1; h <= nh; ++h) {
      for (int v = 1; v <= nv; ++v) {
        const double x = number("candela values");
        if (x > 0) anyPositive = true;
        const double cd = x * r_.NumLamps;
        r_.Candela(h, v) = cd;
        if (r_.PhotometricType == Photometric::TypeC && v == pole_) {
          if (h == 1)
            reference = static_cast<float>(cd);
          else if (static_cast<float>(cd) != reference)
            unevenPole_ = true;
        }
      }
    }
    if (!anyPositive) complain("All candela values = 0!");
  }

  // Every plane's pole value becomes the whole part of their average; no message is given.
  void evenPole(PhotometricRecord& r) const {
    double sum = 0;
    for (int h = 1; h <= r.NumHorAngles; ++h) sum += r.Candela(h, pole_);
    const double value = std::floor(sum / r.NumHorAngles);
    for (int h = 1; h <= r.NumHorAngles; ++h) r.Candela(h, pole_) = value;
    gbReadChangedRecord = true;  // the record no longer holds the file's values
  }

  PhotometricRecord& r_;
  const std::string& t_;
  long long& pos_;
  std::string& error_;
  VeldraMain::Tm14Completion pending_;
  int pole_ = 1;
  bool unevenPole_ = false;
  long errorLine_ = 1;
  bool inTextLines_ = true;  // lines 1 to 8, read by the line reader
};

// The line that the last reading's error text names.
long gLastErrorLine = 1;

}  // namespace

void gfnReadTM14File(PhotometricRecord& r, const std::string& text, long long /*length*/, long long& pos,
                     std::string& errorText, int) {
  Tm14Read read(r, text, pos, errorText);
  read.Run();
  gLastErrorLine = read.errorLine();
}

int gfnOpenTM14(PhotometricRecord& r, const std::string& text) {
  gsbClearFindings();
  long long pos = 1;
  std::string error;
  gfnReadTM14File(r, text, static_cast<long long>(text.size()), pos, error, 0);
  if (!error.empty()) {
    // The angle rules' complaints name the file; a reading that stopped names its line.
    gsbAddFinding(42, gLastErrorLine, error, 0);
    return NotFixable;
  }
  // A premature end, or a value that is not a number (read as 0): the record does not hold what
  // the file says, so it is not opened as clean.
  return gFindings.empty() ? Clean : NotFixable;
}

}  // namespace modOpen
