// The CIBSE TM14 reader (.CIB, .TML, .C1S, .CC) into ScratchRecords(1) in its two builds (the
// host's and the photometric library tool's preview), and the completion of its angle sets.
#include "readers/Tm14Reader.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "readers/LineItemInput.h"
#include "readers/PhotometricFile.h"
#include "readers/ScratchReading.h"
#include "readers/ScratchSort.h"
#include "readers/VeldraMain.h"
#include "readers/ReaderTexts.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "runtime/TextFile.h"

namespace VeldraMain {

namespace {

using detail::Int16Of;
using detail::LineItemInput;
using detail::NumberOf;
using detail::SingleOf;

constexpr const char* kCrLf = "\r\n";

class Tm14Reading {
 public:
  Tm14Reading(PhotometricRecord& r, std::string& message, ReaderBuild build)
      : r_(r), message_(message), library_(build == ReaderBuild::Library) {}

  void Run(const std::string& path, std::string text) {
    r_.Filename = path;
    r_.TiltInclude = 0;
    r_.FileDateTime = detail::FileDateTimeText(path);
    LineItemInput in(std::move(text));
    try {
      Keyword("CIBSE/1");
      if (rt::Trim(in.ReadLine()) != "CIBSE/1") StopWith("Not CIBSE (TM14/1) format.", true);
      ReadText(in);
      r_.UnitsType = 2;
      r_.TiltInclude = 0;
      ReadLuminaire(in);
      pending_ = Tm14Completion{};
      ReadAngles(in);
      ReadIntensities(in);
      if (!library_) {
        Keyword("[_TM14_GSC] " + in.ReadItem());
        Keyword("[_TM14_LUMBASE] " + in.ReadItem());
        Keyword("[_TM14_LUMSIDE] " + in.ReadItem());
        Keyword("[_TM14_LUMEND] " + in.ReadItem());
      }
    } catch (const rt::RuntimeError& e) {
      // Said in a sentence with its line, not as the bare conversion error.
      throw detail::FileRefused(e.number(), in.Explain(e));
    }
    if (!message_.empty()) return;
    gsbSortTM(r_, pending_);
    // The maximum's plane moves with the planes, so that a plot through the maximum draws the
    // plane that holds it.
    if (pending_.SortNeeded) r_.MaxCandelaHorAngle = SortTableHorAngle(r_.MaxCandelaHorAngle);
  }

 private:
  void Keyword(const std::string& line) {
    if (library_) return;
    if (keywordCount_ >= 32767) rt::raise(rt::errOverflow);
    ++keywordCount_;
    r_.Keywords.ReDimPreserve(keywordCount_);
    r_.Keywords(keywordCount_) = line;
  }
  void Append(const std::string& finding, bool crLf) {
    message_ += finding;
    if (crLf || library_) message_ += kCrLf;
  }
  [[noreturn]] void StopWith(const std::string& finding, bool crLf) {
    Append(finding, crLf);
    throw detail::ReadingStopped{};
  }

  void ReadText(LineItemInput& in) {
    std::string line = in.ReadLine();  // 2
    r_.Test = line;
    Keyword("[TEST] " + line);
    line = in.ReadLine();  // 3
    r_.LumCat = line;
    Keyword("[LUMCAT] " + line);
    line = in.ReadLine();  // 4
    r_.Luminaire = line;
    Keyword("[LUMINAIRE] " + line);
    line = in.ReadLine();  // 5
    r_.Lamp = line;
    Keyword("[LAMP] " + line);
    line = in.ReadLine();  // 6
    r_.Description = line;
    Keyword("[MORE] " + line);
    for (int i = 7; i <= 8; ++i) {
      line = in.ReadLine();
      if (line.empty()) continue;
      r_.Description += kCrLf + line;
      Keyword("[OTHER] " + line);
    }
  }

  void ReadLuminaire(LineItemInput& in) {
    r_.NumLamps = Int16Of(in.ReadItem());
    if (r_.NumLamps < 1) r_.NumLamps = 1;
    r_.LumensPerLamp = 1000.0f;
    // The intensities stored below already hold the lamp count; the multiplier must not apply
    // it a second time.
    r_.Multiplier = 1.0f;
    r_.PhotometricType = Int16Of(in.ReadItem());  // a type other than 1 or 2 takes no angle rules
    r_.Length = SingleOf(in.ReadItem());
    r_.Width = SingleOf(in.ReadItem());
    r_.Height = SingleOf(in.ReadItem());
    r_.BallastFactor = SingleOf(in.ReadItem());
    r_.InputWatts = SingleOf(in.ReadItem());
    for (const char* name : {"[_TM14_VA] ", "[_TM14_DESIGNANGLE] "}) {
      const std::string line = name + in.ReadItem();
      r_.Description += kCrLf + line;
      Keyword(line);
    }
  }

  void ReadAngles(LineItemInput& in) {
    r_.NumVertAngles = Int16Of(in.ReadItem());
    const int nv = r_.NumVertAngles;
    if (nv < 1) StopWith("Number of vertical angles must be > 0.", true);
    r_.NumHorAngles = Int16Of(in.ReadItem());
    const int nh = r_.NumHorAngles;
    if (nh < 1) StopWith("Number of horizontal angles must be > 0.", true);
    if (const std::string cap = detail::GridCapFinding(nh, nv); !cap.empty()) StopWith(cap, true);
    r_.VertAngles.ReDim(nv);
    r_.HorAngles.ReDim(nh);

    auto& va = r_.VertAngles;
    for (int v = 1; v <= nv; ++v) {
      if (in.NoMoreItems()) StopWith("End of file reading vertical angles", false);
      va(v) = SingleOf(in.ReadItem());
      if (v > 1 && !(va(v) > va(v - 1))) Append(detail::kTm14NotAscending, false);
    }
    detail::Tm14VerticalRules(r_, pending_, pole_, [this](const char* m) { Append(m, false); });

    auto& ha = r_.HorAngles;
    for (int h = 1; h <= nh; ++h) {
      if (in.NoMoreItems()) StopWith("End of file reading horizontal angles", false);
      ha(h) = SingleOf(in.ReadItem());
    }
    detail::Tm14HorizontalRules(r_, pending_, [this](const char* m) { Append(m, false); });
  }

  void ReadIntensities(LineItemInput& in) {
    const int nh = r_.NumHorAngles;
    const int nv = r_.NumVertAngles;
    // Values are gathered first, so that the grid never outgrows what the file holds: sized once,
    // for the counts or for what the rest of the file can hold.
    std::vector<double> values;
    values.reserve(std::min(static_cast<std::size_t>(nh) * static_cast<std::size_t>(nv), in.MostItemsLeft()));
    bool anyPositive = false;
    bool nadirMismatch = false;
    float reference = 0;
    r_.MaxCandela = 0;
    for (int h = 1; h <= nh; ++h) {
      for (int v = 1; v <= nv; ++v) {
        if (in.NoMoreItems()) StopWith("End of file reading candela values.", false);
        const std::string_view item = in.NextItem();
        const double x = NumberOf(item);
        const double cd = x * r_.NumLamps;
        // A value that leaves the single range with the lamp count applied is refused.
        if (!detail::FitsSingle(cd)) StopWith(detail::PrematureEndFinding(item), true);
        if (x > 0) anyPositive = true;
        if (cd > r_.MaxCandela) {
          r_.MaxCandela = cd;
          r_.MaxCandelaVertAngle = r_.VertAngles(v);
          r_.MaxCandelaHorAngle = r_.HorAngles(h);
        }
        if (r_.PhotometricType == Photometric::TypeC && v == pole_) {
          if (h == 1)
            reference = static_cast<float>(cd);
          else if (static_cast<float>(cd) != reference)
            nadirMismatch = true;
        }
        values.push_back(cd);
      }
    }
    r_.Candela.ReDim(nh, nv);
    std::size_t i = 0;
    for (int h = 1; h <= nh; ++h)
      for (int v = 1; v <= nv; ++v) r_.Candela(h, v) = values[i++];
    if (nadirMismatch) Append("Nadir candela values are not equal.", true);
    if (!anyPositive) Append("All candela values are = 0 (i.e. This luminaire produces no light!)", false);
  }

  PhotometricRecord& r_;
  std::string& message_;
  bool library_;
  int keywordCount_ = 0;
  int pole_ = 1;
  Tm14Completion pending_;
};

// The grid rebuilt for new counts through single precision, old cell (h, v) moving to
// (h + dh, v + dv); new cells are 0.
void Regrid(PhotometricRecord& r, int nh, int nv, int dh, int dv) {
  const int nh0 = r.NumHorAngles;
  const int nv0 = r.NumVertAngles;
  rt::Array2<float> keep(nh, nv);
  for (int h = 1; h <= nh0; ++h)
    for (int v = 1; v <= nv0; ++v) keep(h + dh, v + dv) = static_cast<float>(r.Candela(h, v));
  r.Candela.ReDim(nh, nv);
  for (int h = 1; h <= nh; ++h)
    for (int v = 1; v <= nv; ++v) r.Candela(h, v) = keep(h, v);
  r.NumHorAngles = nh;
  r.NumVertAngles = nv;
}

// Planes whose sort-table angle equals an earlier plane's (0 and 360 both become 90) are one
// plane: the later one goes, so that the sorted blocks stay whole planes.
void DropCoincidentPlanes(PhotometricRecord& r) {
  std::vector<int> keep;
  std::vector<float> seen;
  for (int h = 1; h <= r.NumHorAngles; ++h) {
    const float a = SortTableHorAngle(r.HorAngles(h));
    bool dup = false;
    for (float s : seen) dup = dup || s == a;
    if (dup) continue;
    seen.push_back(a);
    keep.push_back(h);
  }
  const int nh = static_cast<int>(keep.size());
  if (nh == r.NumHorAngles) return;
  const int nv = r.NumVertAngles;
  rt::Array1<float> angles(nh);
  rt::Array2<double> grid(nh, nv);
  for (int k = 1; k <= nh; ++k) {
    angles(k) = r.HorAngles(keep[k - 1]);
    for (int v = 1; v <= nv; ++v) grid(k, v) = r.Candela(keep[k - 1], v);
  }
  r.HorAngles = std::move(angles);
  r.Candela = std::move(grid);
  r.NumHorAngles = nh;
}

}  // namespace

namespace detail {

void Tm14VerticalRules(const PhotometricRecord& r, Tm14Completion& pending, int& pole,
                       const std::function<void(const char*)>& complain) {
  const auto& va = r.VertAngles;
  const int nv = r.NumVertAngles;
  const int type = r.PhotometricType;
  if (type == Photometric::TypeB) {
    if (va(1) < -90) complain("First vertical angle must be >= -90.");
    if (va(nv) > 90) complain("Last vertical angle must be <= 90.");
    if (va(1) != 0 && va(1) != -90) {
      pending.PrependVertical = true;
      pending.PrependVerticalAngle = va(1) < 0 ? -90.0f : 0.0f;
    }
    if (va(nv) != 90) pending.AppendVertical = true;
  } else if (type == Photometric::TypeC) {
    pole = va(1) != 90 ? 1 : nv;
    if (va(1) != 0 && va(1) != 90) complain("First vertical must be 0 or 90.");
    if (va(nv) != 90 && va(nv) != 180) complain("Last vertical angle must be 90 or 180.");
  }
}

void Tm14HorizontalRules(const PhotometricRecord& r, Tm14Completion& pending,
                         const std::function<void(const char*)>& complain) {
  const auto& ha = r.HorAngles;
  const int nh = r.NumHorAngles;
  const int type = r.PhotometricType;
  if (type == Photometric::TypeB) {
    if (ha(1) < -90) complain("First horizontal angle must be >= -90.");
    if (ha(nh) > 90) complain("Last horizontal angle must be <= 90.");
    // Each end is padded where it falls short, as the vertical set is.
    if (ha(1) != 0 && ha(1) != -90) {
      pending.PrependHorizontal = true;
      pending.PrependHorizontalAngle = ha(1) < 0 ? -90.0f : 0.0f;
    }
    if (ha(nh) != 90) {
      pending.AppendHorizontal = true;
      pending.AppendHorizontalAngle = 90.0f;
    }
  } else if (type == Photometric::TypeC) {
    if (ha(1) != 0 && ha(1) != 90 && ha(1) != 270) complain("First horizontal angle must be 0, 90, or 270.");
    if (ha(1) == 90 && ha(nh) != 270) complain("Last horizontal must be 270 when first horizontal angles = 90.");
    if (ha(1) == 270) pending.SortNeeded = true;
  }
}

}  // namespace detail

void gsbSortTM(PhotometricRecord& r, Tm14Completion p,
               const std::function<void(PhotometricRecord&)>& afterSort) {
  if (p.SortNeeded) {
    DropCoincidentPlanes(r);
    gsbSortTM14Candela(r);
    const float first = r.HorAngles(1);
    const float last = r.HorAngles(r.NumHorAngles);
    if (last > 180 && last < 360 && (first != 90 || last != 270)) {
      p.AppendHorizontal = true;
      p.AppendHorizontalAngle = 360;
    }
  }
  if (afterSort) afterSort(r);
  if (p.PrependVertical) {
    Regrid(r, r.NumHorAngles, r.NumVertAngles + 1, 0, 1);
    r.VertAngles.ReDimPreserve(r.NumVertAngles);
    for (int v = r.NumVertAngles; v >= 2; --v) r.VertAngles(v) = r.VertAngles(v - 1);
    r.VertAngles(1) = p.PrependVerticalAngle;
  }
  if (p.AppendVertical) {
    Regrid(r, r.NumHorAngles, r.NumVertAngles + 1, 0, 0);
    r.VertAngles.ReDimPreserve(r.NumVertAngles);
    r.VertAngles(r.NumVertAngles) = 90;
  }
  if (p.PrependHorizontal) {
    Regrid(r, r.NumHorAngles + 1, r.NumVertAngles, 1, 0);
    r.HorAngles.ReDimPreserve(r.NumHorAngles);
    for (int h = r.NumHorAngles; h >= 2; --h) r.HorAngles(h) = r.HorAngles(h - 1);
    r.HorAngles(1) = p.PrependHorizontalAngle;
  }
  if (p.AppendHorizontal) {
    Regrid(r, r.NumHorAngles + 1, r.NumVertAngles, 0, 0);
    const int nh = r.NumHorAngles;
    r.HorAngles.ReDimPreserve(nh);
    r.HorAngles(nh) = p.AppendHorizontalAngle;
    if (p.AppendHorizontalAngle == 360)
      for (int v = 1; v <= r.NumVertAngles; ++v) r.Candela(nh, v) = r.Candela(1, v);
  }
  if (r.PhotometricType == Photometric::TypeC) {
    const int nh = r.NumHorAngles;
    const float last = r.HorAngles(nh);
    if (r.HorAngles(1) == 0 && last >= 270 && last != 360) {
      Regrid(r, nh + 1, r.NumVertAngles, 0, 0);
      r.HorAngles.ReDimPreserve(nh + 1);
      r.HorAngles(nh + 1) = 360;
      for (int v = 1; v <= r.NumVertAngles; ++v) r.Candela(nh + 1, v) = r.Candela(1, v);
    }
  }
}

namespace {

using Tm14Entries = detail::ScratchReader<Tm14Reading>;

}  // namespace

void gsbReadTM(std::string& path, std::string& message, int noRepair, ReaderBuild build) {
  Tm14Entries::File(path, message, noRepair, build);
}

void gsbReadTM(std::string& path, std::string& message, int noRepair) {
  Tm14Entries::File(path, message, noRepair, ReaderBuild::Host);
}

void gsbReadTMText(const std::string& path, std::string bytes, std::string& message) {
  Tm14Entries::Bytes(path, std::move(bytes), message);
}

}  // namespace VeldraMain
