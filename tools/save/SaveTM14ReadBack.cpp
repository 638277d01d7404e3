// Reads a TM14 file just written back into the record, checks it against the TM14 rules and
// completes its angle sets as the host's TM14 reader does (the in-memory scratch sort included).
#include <cmath>
#include <new>

#include "readers/LineItemInput.h"
#include "readers/PhotometricFile.h"
#include "readers/Tm14Reader.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "runtime/Text.h"
#include "runtime/TextFile.h"
#include "tools/save/SaveTM14.h"

namespace SaveIES {

namespace {
constexpr const char* kCrLf = "\r\n";
using VeldraMain::detail::Int16Of;
using VeldraMain::detail::LineItemInput;
using VeldraMain::detail::NumberOf;
using VeldraMain::detail::SingleOf;

struct Stop {};

void Read(PhotometricRecord& r, const std::string& path, std::string& err) {
  auto stop = [&](const char* message) {
    err += std::string(message) + kCrLf;
    throw Stop{};
  };
  LineItemInput in(VeldraMain::detail::ReadPhotometricBytes(path).bytes);
  if (rt::Trim(in.ReadLine()) != "CIBSE/1") stop("Not TM14/1 format");
  r.Test = in.ReadLine();
  r.LumCat = in.ReadLine();
  r.Luminaire = in.ReadLine();
  r.Lamp = in.ReadLine();
  r.LampCat = in.ReadLine();
  in.ReadLine();
  in.ReadLine();
  r.UnitsType = 2;

  r.NumLamps = Int16Of(in.ReadItem());
  if (r.NumLamps < 1) r.NumLamps = 1;
  r.LumensPerLamp = 1000;
  r.PhotometricType = Int16Of(in.ReadItem());
  r.Length = SingleOf(in.ReadItem());
  r.Width = SingleOf(in.ReadItem());
  r.Height = SingleOf(in.ReadItem());
  r.BallastFactor = SingleOf(in.ReadItem());
  r.InputWatts = SingleOf(in.ReadItem());
  SingleOf(in.ReadItem());  // volt-amps
  SingleOf(in.ReadItem());  // design attitude
  const int nv = Int16Of(in.ReadItem());
  const int nh = Int16Of(in.ReadItem());
  r.NumVertAngles = nv;
  r.NumHorAngles = nh;
  r.VertAngles.ReDim(nv);
  r.HorAngles.ReDim(nh);
  r.Candela.ReDim(nh, nv);

  const int type = r.PhotometricType;
  auto& va = r.VertAngles;
  for (int v = 1; v <= nv; ++v) {
    if (in.NoMoreItems()) stop("End of file reading vertical angles");
    va(v) = SingleOf(in.ReadItem());
    if (v > 1 && !(va(v) > va(v - 1))) err += std::string("Vertical angles are not in ascending order") + kCrLf;
  }
  VeldraMain::Tm14Completion pending;
  int nadir = 1;
  if (type == Photometric::TypeC) {
    nadir = va(1) == 90 ? nv : 1;
    if (va(1) != 0 && va(1) != 90) err += std::string("First vertical must be 0 or 90.") + kCrLf;
    if (va(nv) != 90 && va(nv) != 180) err += std::string("Last vertical angle must be 90 or 180.") + kCrLf;
  } else if (type == Photometric::TypeB) {
    if (!(va(1) >= -90)) err += std::string("First vertical angle must be >= -90.") + kCrLf;
    if (va(nv) > 90) err += std::string("Last vertical angle must be <= 90.") + kCrLf;
    if (va(1) != 0 && va(1) != -90) {
      pending.PrependVertical = true;
      pending.PrependVerticalAngle = va(1) >= 0 ? 0.0f : -90.0f;
    }
    if (va(nv) != 90) pending.AppendVertical = true;
  }
  auto& ha = r.HorAngles;
  for (int h = 1; h <= nh; ++h) {
    if (in.NoMoreItems()) stop("End of file reading horizontal angles");
    ha(h) = SingleOf(in.ReadItem());
  }
  if (type == Photometric::TypeC) {
    if (ha(1) != 0 && ha(1) != 90 && ha(1) != 270)
      err += std::string("First horizontal angle must be 0, 90, or 270.") + kCrLf;
    if (ha(1) == 90 && ha(nh) != 270)
      err += std::string("Last horizontal must be 270 when first horizontal angles = 90.") + kCrLf;
    if (ha(1) == 270) pending.SortNeeded = true;
  } else if (type == Photometric::TypeB) {
    if (!(ha(1) >= -90)) err += std::string("First horizontal angle must be >= -90.") + kCrLf;
    if (ha(nh) > 90) err += std::string("Last horizontal angle must be <= 90.") + kCrLf;
    // Completed as the host's TM14 reader completes the vertical set.
    if (ha(1) != 0 && ha(1) != -90) {
      pending.PrependHorizontal = true;
      pending.PrependHorizontalAngle = ha(1) >= 0 ? 0.0f : -90.0f;
    }
    if (ha(nh) != 90) {
      pending.AppendHorizontal = true;
      pending.AppendHorizontalAngle = 90;
    }
  }

  bool anyLight = false, averageNadir = false;
  float reference = 0;
  for (int h = 1; h <= nh; ++h) {
    for (int v = 1; v <= nv; ++v) {
      if (in.NoMoreItems()) stop("End of file reading candela values.");
      const double x = NumberOf(in.ReadItem());
      r.Candela(h, v) = x;
      if (x > 0) anyLight = true;
      if (type == Photometric::TypeC && v == nadir) {
        if (h == 1)
          reference = static_cast<float>(x);
        else if (static_cast<float>(x) != reference)
          averageNadir = true;
      }
    }
  }
  if (!anyLight) err += std::string("All candela values = 0!") + kCrLf;

  if (averageNadir) {
    float sum = 0;
    for (int h = 1; h <= nh; ++h) sum += static_cast<float>(r.Candela(h, nadir));
    const double mean = rt::Int(sum / static_cast<float>(nh));
    for (int h = 1; h <= nh; ++h) r.Candela(h, nadir) = mean;
  }
  VeldraMain::gsbSortTM(r, pending);
  // The file holds candela per 1000 lamp lumens of each lamp: the record holds candela of the
  // whole luminaire (lamps of 1000 lm each), as the host's TM14 reader does.
  for (int h = 1; h <= r.NumHorAngles; ++h)
    for (int v = 1; v <= r.NumVertAngles; ++v) r.Candela(h, v) *= r.NumLamps;
  r.Multiplier = 1;
}
}  // namespace

void gfnReadTM14File(PhotometricRecord& record, const std::string& path, std::string& errorText) {
  errorText.clear();
  record.TiltInclude = 0;
  try {
    Read(record, path, errorText);
  } catch (const Stop&) {
  } catch (const rt::RuntimeError& e) {
    errorText = e.description() + kCrLf;
  } catch (const std::bad_alloc&) {
    errorText = rt::errorDescription(rt::errOutOfMemory) + kCrLf;
  }
}

}  // namespace SaveIES
