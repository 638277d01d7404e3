// The EULUMDAT reader (.LDT, .EXL) in its two builds (the host's and the photometric library
// tool's preview): the header as keyword and pseudo-keyword lines, the lamp sets, the C and gamma
// angles, the symmetry expansion into Type C planes, cd/klm to cd, the checks and the maximum
// candela, into ScratchRecords(1).
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "readers/EulumdatRules.h"
#include "readers/LineItemInput.h"
#include "readers/PhotometricFile.h"
#include "readers/VeldraMain.h"
#include "readers/ReaderTexts.h"
#include "readers/ScratchReading.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "runtime/TextFile.h"

namespace VeldraMain {

namespace {

using detail::Int16Of;
using detail::Int32Of;
using detail::LineItemInput;
using detail::NumberOf;
using detail::SingleOf;

constexpr const char* kCrLf = "\r\n";

class EulumdatReading {
 public:
  EulumdatReading(PhotometricRecord& r, std::string& message, ReaderBuild build)
      : r_(r), message_(message), library_(build == ReaderBuild::Library) {}

  void Run(const std::string& path, std::string text) {
    r_.Filename = path;
    r_.TiltInclude = 0;
    r_.FileDateTime = detail::FileDateTimeText(path);
    LineItemInput in(std::move(text), LineItemInput::Commas::NeverSeparate);
    try {
      r_.UnitsType = 2;
      Keyword("EULUMDAT");
      ReadHeader(in);
      ReadPhotometry(in);
    } catch (const rt::RuntimeError& e) {
      // Said in a sentence with its line, not as the bare conversion error.
      throw detail::FileRefused(e.number(), in.Explain(e));
    }
  }

 private:
  void Keyword(const std::string& line) {
    if (library_) return;
    if (keywordCount_ >= 32767) rt::raise(rt::errOverflow);
    ++keywordCount_;
    r_.Keywords.ReDimPreserve(keywordCount_);
    r_.Keywords(keywordCount_) = line;
  }
  // A pseudo-keyword line: to Description (the first replaces what it held), then to Keywords.
  void Pseudo(const std::string& line) {
    if (firstPseudo_) r_.Description = line;
    else r_.Description += kCrLf + line;
    firstPseudo_ = false;
    Keyword(line);
  }
  void Append(const std::string& finding) { message_ += finding + kCrLf; }

  void ReadHeader(LineItemInput& in) {
    std::string line = in.ReadLine();  // 1
    r_.Manufac = line;
    Keyword("[MANUFAC] " + line);
    Pseudo("[_EULUMDAT_ITYP] " + in.ReadLine());  // 2
    isym_ = Int16Of(in.ReadLine());                // 3; another value than 0 to 4 reads Mc planes
    r_.NumHorAngles = Int16Of(in.ReadLine());      // 4 Mc
    mcLine_ = in.LastLine();
    Pseudo("[_EULUMDAT_HDIST] " + in.ReadLine());  // 5
    r_.NumVertAngles = Int16Of(in.ReadLine());     // 6 Ng
    ngLine_ = in.LastLine();
    Pseudo("[_EULUMD_VDIST] " + in.ReadLine());    // 7
    line = in.ReadLine();                          // 8
    r_.Test = line;
    Keyword("[TEST] " + line);
    line = in.ReadLine();  // 9
    r_.Luminaire = line;
    Keyword("[LUMINAIRE] " + line);
    line = in.ReadLine();  // 10
    r_.LumCat = line;
    Keyword("[LUMCAT] " + line);
    Pseudo("[_EULUM_FILENAME] " + in.ReadLine());  // 11
    line = in.ReadLine();                          // 12
    r_.IssueDate = line;
    Keyword("[ISSUEDATE] " + line);
    // 13 to 15: the luminaire's length, width and height, kept as lines of their own so that an
    // EULUMDAT save writes them again; the record's dimensions are the luminous ones below.
    for (const char* keyword :
         {"[_EULUM_LUMINAIRE_LENGTH] ", "[_EULUM_LUMINAIRE_WIDTH] ", "[_EULUM_LUMINAIRE_HEIGHT] "}) {
      line = in.ReadLine();
      Metres(line);  // a number, or the read fails as for the other dimensions
      Pseudo(keyword + line);
    }
    line = in.ReadLine();                    // 16
    r_.Length = Metres(line);
    Pseudo("[_EULUM_AREALENGTH] " + line);
    line = in.ReadLine();  // 17
    r_.Width = Metres(line);
    if (r_.Width == 0) {  // circular luminous area: IES marks its diameter negative
      r_.Width = -r_.Length;
      r_.Length = -r_.Length;
    }
    Pseudo("[_EULUM_AREAWIDTH] " + line);
    line = in.ReadLine();  // 18
    r_.Height = Metres(line);
    Pseudo("[_EULUM_C0_LUM] " + line);
    Pseudo("[_EULUM_C90_LUM] " + in.ReadLine());     // 19
    Pseudo("[_EULUM_C180_LUM] " + in.ReadLine());    // 20
    Pseudo("[_EULUM_C270_LUM] " + in.ReadLine());    // 21
    Pseudo("[_EULUM_DOWN_FLUX] " + in.ReadLine());   // 22
    Pseudo("[_EULUM_EFFICIENCY] " + in.ReadLine());  // 23
    line = in.ReadLine();                            // 24
    r_.Multiplier = SingleOf(line);
    Pseudo("[_EULUM_CONV] " + line);
    Pseudo("[_EULUM_TILT] " + in.ReadLine());  // 25

    const int sets = Int32Of(in.ReadItem());  // 26
    for (int s = 1; s <= sets; ++s) {
      const std::string prefix = "[_EULUM_LAMP_" + std::to_string(s) + "_";
      line = in.ReadLine();
      const long countLine = in.LastLine();
      if (s == 1) r_.NumLamps = Int16Of(line);
      Pseudo(prefix + "NUM] " + line);
      // The library build takes no absolute photometry: a set needs lamps.
      if (library_ && r_.NumLamps <= 0) EndWith("Number of lamps must be >0.");
      line = in.ReadLine();
      if (s == 1 && !library_) r_.Lamp = line;
      Pseudo(prefix + "TYPE] " + line);
      line = in.ReadLine();
      if (s == 1) {
        if (r_.NumLamps == 0)
          Refuse(countLine, "lamp set 1 has 0 lamps, so its flux per lamp cannot be worked out");
        const float flux = SingleOf(line);
        r_.LumensPerLamp = detail::EulumdatFluxPerLamp(flux, r_.NumLamps, r_.NumLamps);
      }
      Pseudo(prefix + "FLUX] " + line);
      Pseudo(prefix + "COLOR] " + in.ReadLine());
      Pseudo(prefix + "CRG] " + in.ReadLine());
      line = in.ReadLine();
      if (s == 1) r_.InputWatts = SingleOf(line);
      Pseudo(prefix + "WATTS] " + line);
    }
    Keyword("[LAMP] " + r_.Lamp);
    r_.BallastFactor = 1.0f;
    r_.TiltInclude = 0;
    r_.PhotometricType = 1;
    for (int i = 0; i <= 9; ++i) Pseudo("[_EULUM_DR_" + std::to_string(i) + "] " + in.ReadItem());
  }

  // A dimension line of the file, in millimetres, as metres.
  static float Metres(const std::string& line) { return rt::CSng(NumberOf(line) / 1000.0); }

  void ReadPhotometry(LineItemInput& in) {
    const int mc = r_.NumHorAngles;
    const int ng = r_.NumVertAngles;
    if (mc < 0) Refuse(mcLine_, "the number of C planes (" + std::to_string(mc) + ") cannot be negative");
    if (ng < 1) Refuse(ngLine_, "the number of gamma angles (" + std::to_string(ng) + ") must be at least 1");

    // C angles as the file lists them.
    rt::Array1<float> c(mc);
    for (int h = 1; h <= mc; ++h) {
      if (in.NoMoreItems()) return EndWith("End of file reading horizontal angles");
      c(h) = SingleOf(in.ReadItem());
    }

    // The planes the file stores under its symmetry.
    const int planes = detail::EulumdatStoredPlanes(isym_, mc);
    if (const std::string cap = detail::GridCapFinding(planes, ng); !cap.empty()) return EndWith(cap);
    detail::EulumdatKeepStoredAngles(c, isym_, planes);
    r_.NumHorAngles = planes;

    r_.VertAngles.ReDim(ng);
    for (int v = 1; v <= ng; ++v) {
      if (in.NoMoreItems()) return EndWith("End of file reading vertical angles");
      r_.VertAngles(v) = SingleOf(in.ReadItem());
    }
    if (r_.VertAngles(ng) != 90 && r_.VertAngles(ng) != 180)
      Append("Last vertical angle must be 90 or 180.");
    const int pole = r_.VertAngles(1) == 90 ? ng : 1;

    // cd/klm to cd for the flux of lamp set 1; the conversion factor stays in Multiplier.
    const float scale = library_ ? LibraryScale() : detail::EulumdatLumenScale(r_);

    // Intensities plane by plane, into a grid sized once: for the counts, or for what the rest
    // of the file can hold when that is less.
    std::vector<float> grid;
    grid.reserve(std::min(static_cast<std::size_t>(planes) * static_cast<std::size_t>(ng), in.MostItemsLeft()));
    bool anyLight = false;
    for (int h = 1; h <= planes; ++h) {
      for (int v = 1; v <= ng; ++v) {
        if (in.NoMoreItems()) return EndWith("End of file reading candela values.");
        const std::string_view item = in.NextItem();
        const double x = NumberOf(item);
        // A value that leaves the single range in candela is refused, not read as infinite.
        if (!detail::FitsSingle(x * scale)) return EndWith(detail::PrematureEndFinding(item));
        const float cd = detail::EulumdatCandela(x, scale);
        if (x < 0 || cd < 0) return EndWith("File contains one or more negative candela values.");
        if (x > 0) anyLight = true;  // the item as read: with a zero flux it still counts
        grid.push_back(cd);
      }
    }
    if (!anyLight) Append("All candela values are = 0 (i.e. This luminaire produces no light!)");
    if (!message_.empty()) return;

    detail::EulumdatExpandPlanes(r_, isym_, c, grid, planes, ng);
    MaximumAndPole(pole);
  }

  // The library build's scale: the lamps' flux in klm, or 1 without a flux; TotalLumens stays.
  float LibraryScale() const {
    if (!(r_.LumensPerLamp > 0)) return 1.0f;
    return static_cast<float>(static_cast<double>(r_.NumLamps) * r_.LumensPerLamp / 1000.0);
  }

  // The reading stops at a value of the header that cannot be used: line and cause in words.
  [[noreturn]] static void Refuse(long line, const std::string& why) {
    throw detail::FileRefused(rt::errSubscriptOutOfRange, "Line " + std::to_string(line) + ": " + why + ".");
  }

  void EndWith(const std::string& finding) {
    Append(finding);
    throw detail::ReadingStopped{};
  }

  void MaximumAndPole(int pole) {
    r_.MaxCandela = 0;
    float reference = 0;
    bool differs = false;
    for (int h = 1; h <= r_.NumHorAngles; ++h) {
      for (int v = 1; v <= r_.NumVertAngles; ++v) {
        const double cd = r_.Candela(h, v);
        if (cd > r_.MaxCandela) {
          r_.MaxCandela = cd;
          r_.MaxCandelaVertAngle = r_.VertAngles(v);
          r_.MaxCandelaHorAngle = r_.HorAngles(h);
        }
        if (v == pole) {
          if (h == 1)
            reference = static_cast<float>(cd);
          else if (static_cast<float>(cd) != reference)
            differs = true;
        }
      }
    }
    if (differs) Append("Nadir candela values are not equal.");
  }

  PhotometricRecord& r_;
  std::string& message_;
  bool library_;
  int keywordCount_ = 0;
  bool firstPseudo_ = true;
  int isym_ = 0;
  long mcLine_ = 0, ngLine_ = 0;
};

using EulumdatEntries = detail::ScratchReader<EulumdatReading>;

}  // namespace

void gsbReadEulumdatFile(std::string& path, std::string& message, int noRepair, ReaderBuild build) {
  EulumdatEntries::File(path, message, noRepair, build);
}

void gsbReadEulumdatFile(std::string& path, std::string& message, int noRepair) {
  EulumdatEntries::File(path, message, noRepair, ReaderBuild::Host);
}

void gsbReadEulumdatText(const std::string& path, std::string bytes, std::string& message) {
  EulumdatEntries::Bytes(path, std::move(bytes), message);
}

}  // namespace VeldraMain

namespace VeldraMain::detail {

int EulumdatStoredPlanes(int isym, int mc) {
  auto R = [](double x) { return static_cast<int>(rt::Round(x)); };
  switch (isym) {
    case Photometric::IsymVerticalAxis: return 1;
    case Photometric::IsymC0C180: return R(mc / 2.0 + 1);
    case Photometric::IsymC90C270: {
      const int mc1 = R(3.0 * mc / 4.0 + 1);
      const int mc2 = R(mc / 2.0 + mc1);
      return mc2 - mc1 + 1;
    }
    case Photometric::IsymBothPlanes: return R(mc / 4.0 + 1);
    default: return mc;
  }
}

namespace {

// The C angles of the planes an Isym 3 file stores, in file order, taken from the full C-angle
// list: from the entry 270 on, wrapping past the end of the list to its start, up to the entry
// 90. Made one turn ascending (u = angle + 360 after the wrap), they must rise strictly from 270
// to 450 in exactly the stored count. False when the list does not hold such a run.
bool StoredIsym3Angles(const rt::Array1<float>& c, int planes, std::vector<double>& turn) {
  const int mc = c.Count();
  if (planes < 2 || planes > mc) return false;
  int first = 0;
  for (int j = 1; j <= mc && first == 0; ++j)
    if (c(j) == 270) first = j;
  if (first == 0) return false;
  turn.clear();
  for (int k = 0; k < planes; ++k) {
    const int j = first + k;
    const double u = j <= mc ? c(j) : c(j - mc) + 360.0;
    if (!turn.empty() && !(u > turn.back())) return false;
    turn.push_back(u);
  }
  return turn.back() == 450;
}

}  // namespace

void EulumdatKeepStoredAngles(rt::Array1<float>& c, int isym, int planes) {
  if (isym == Photometric::IsymVerticalAxis) {
    c.ReDim(1);
    return;
  }
  if (isym == Photometric::IsymC90C270) {
    // Each stored plane stands at its mirror image about the C90-C270 plane: C270 .. C0 .. C90
    // become 270 .. 180 .. 90.
    std::vector<double> turn;
    if (StoredIsym3Angles(c, planes, turn)) {
      c.ReDim(planes);
      for (int k = 1; k <= planes; ++k) c(k) = static_cast<float>(540.0 - turn[k - 1]);
      return;
    }
    // A list without that run: the planes are taken as evenly spaced, file plane k at 270 less
    // the k-th entry of the list.
    c.ReDimPreserve(planes);
    for (int k = 1; k <= planes; ++k) c(k) = 270 - c(k);
    return;
  }
  c.ReDimPreserve(planes);
}

float EulumdatFluxPerLamp(float flux, int firstSetCount, int count) {
  if (firstSetCount < 0) return flux;
  return rt::CSng(rt::Divide(flux, static_cast<float>(count)));
}

float EulumdatLumenScale(PhotometricRecord& r) {
  float scale;
  if (r.NumLamps > 0) {
    scale = static_cast<float>(static_cast<double>(r.NumLamps) * r.LumensPerLamp / 1000.0);
  } else {
    r.NumLamps = r.NumLamps < 0 ? -r.NumLamps : 0;
    scale = static_cast<float>(r.LumensPerLamp / 1000.0);
    r.LumensPerLamp = -1;
  }
  r.TotalLumens = 0;
  return scale;
}

void EulumdatExpandPlanes(PhotometricRecord& r, int isym, const rt::Array1<float>& c,
                          const std::vector<float>& grid, int planes, int ng) {
  auto cell = [&](int plane, int v) {
    return static_cast<double>(grid[static_cast<std::size_t>(plane - 1) * ng + (v - 1)]);
  };
  const bool close = isym == Photometric::IsymNone && c(planes) != 360;
  const int nh = close ? planes + 1 : planes;
  r.NumHorAngles = nh;
  r.HorAngles.ReDim(nh);
  r.Candela.ReDim(nh, ng);
  for (int h = 1; h <= planes; ++h) {
    // Isym 3 stores C270 .. C0 .. C90, whose record angles descend from 270 to 90: the last
    // stored plane (C90) comes first, C0 stands at 180 and the first (C270) at 270.
    const int from = isym == Photometric::IsymC90C270 ? planes + 1 - h : h;
    r.HorAngles(h) = c(from);
    for (int v = 1; v <= ng; ++v) r.Candela(h, v) = cell(from, v);
  }
  if (close) {  // the C0 plane repeated at 360
    r.HorAngles(nh) = 360;
    for (int v = 1; v <= ng; ++v) r.Candela(nh, v) = r.Candela(1, v);
  }
}

}  // namespace VeldraMain::detail
