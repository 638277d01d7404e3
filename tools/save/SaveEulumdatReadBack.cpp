// The saving tool's compact EULUMDAT reader: reads a file just written back into the record and
// reports what it finds wrong. Planes are placed as the host's EULUMDAT reader places them.
#include <cmath>
#include <new>
#include <vector>

#include "readers/EulumdatRules.h"
#include "readers/LineItemInput.h"
#include "readers/PhotometricFile.h"
#include "runtime/Convert.h"
#include "runtime/RuntimeError.h"
#include "runtime/TextFile.h"
#include "tools/save/SaveEULUMDAT.h"
#include "tools/save/SaveWriters.h"
#include "tools/save/WriterText.h"

namespace SaveTM14 {

namespace {
constexpr const char* kCrLf = "\r\n";
using VeldraMain::detail::LineItemInput;
using VeldraMain::detail::NumberOf;

int WholeOf(const std::string& text) { return rt::CInt(NumberOf(text)); }

void Read(PhotometricRecord& r, const std::string& path, std::string& findings) {
  LineItemInput in(VeldraMain::detail::ReadPhotometricBytes(path).bytes);
  r.UnitsType = 2;
  in.ReadLine();
  in.ReadLine();
  const int isym = WholeOf(in.ReadLine());
  const int mc = WholeOf(in.ReadLine());
  r.NumHorAngles = mc;
  in.ReadLine();
  const int ng = WholeOf(in.ReadLine());
  r.NumVertAngles = ng;
  for (int i = 7; i <= 12; ++i) in.ReadLine();
  r.Length = rt::CSng(NumberOf(in.ReadItem()) / 1000);
  r.Width = rt::CSng(NumberOf(in.ReadItem()) / 1000);
  r.Height = rt::CSng(NumberOf(in.ReadItem()) / 1000);
  r.Length = rt::CSng(NumberOf(in.ReadLine()) / 1000);
  r.Width = rt::CSng(NumberOf(in.ReadLine()) / 1000);
  if (r.Width == 0) r.Width = r.Length = -r.Length;
  r.Height = rt::CSng(NumberOf(in.ReadLine()) / 1000);
  for (int i = 19; i <= 23; ++i) in.ReadLine();
  r.Multiplier = rt::CSng(NumberOf(in.ReadLine()));
  in.ReadLine();

  const int sets = WholeOf(in.ReadItem());
  int lamps1 = 0;
  float flux1 = 0, watts1 = 0;
  for (int s = 1; s <= sets; ++s) {
    std::string count = in.ReadLine();
    if (!rt::IsNumeric(count) && !count.empty() && (count.back() == 'W' || count.back() == 'w'))
      count.pop_back();
    const int lamps = rt::IsNumeric(count) ? WholeOf(count) : 0;
    in.ReadLine();  // lamp type
    const std::string fluxText = in.ReadLine();
    float flux = 0;
    if (rt::IsNumeric(fluxText)) {
      const double v = NumberOf(fluxText);
      flux = lamps < 0 ? static_cast<float>(v) : rt::CSng(rt::Divide(v, lamps));
    } else {
      findings += std::string("Bad luminous flux") + kCrLf;
    }
    in.ReadLine();
    in.ReadLine();
    const float watts = rt::CSng(NumberOf(in.ReadLine()));
    if (s == 1) {
      lamps1 = lamps;
      flux1 = flux;
      watts1 = watts;
    }
  }
  r.InputWatts = watts1;
  r.NumLamps = lamps1;
  r.LumensPerLamp = flux1;
  r.BallastFactor = 1.0f;
  r.TiltInclude = 0;
  r.PhotometricType = 1;
  // The writer's lumen marker for absolute photometry is not a record value.
  r.TotalLumens = 0;
  for (int i = 0; i < 10; ++i) in.ReadLine();

  rt::Array1<float> c(mc);
  for (int i = 1; i <= mc; ++i) c(i) = rt::CSng(NumberOf(in.ReadLine()));
  // The stored planes and their angles, the scale and the expansion follow the host reader's rules.
  const int nh = VeldraMain::detail::EulumdatStoredPlanes(isym, mc);
  VeldraMain::detail::EulumdatKeepStoredAngles(c, isym, nh);
  r.NumHorAngles = nh;

  r.VertAngles.ReDim(ng);
  for (int v = 1; v <= ng; ++v) r.VertAngles(v) = rt::CSng(NumberOf(in.ReadLine()));
  const float last = r.VertAngles(ng);
  if (last != 90 && last != 180)
    findings += "Bad last vertical angle, must be 90 or 180, got [" + rt::CStr(last) + "] " + kCrLf;

  const float scale = VeldraMain::detail::EulumdatLumenScale(r);
  std::vector<float> grid;
  grid.reserve(static_cast<std::size_t>(nh) * static_cast<std::size_t>(ng));
  bool anyLight = false;
  for (int h = 1; h <= nh; ++h) {
    for (int v = 1; v <= ng; ++v) {
      const std::string text = in.ReadLine();
      const float x = VeldraMain::detail::EulumdatCandela(NumberOf(text), scale);
      if (x < 0)
        findings += "Candela value less than zero, got " + text + " for angle H=" + rt::CStr(c(h)) +
                    " V=" + rt::CStr(r.VertAngles(v)) + kCrLf;
      if (x > 0) anyLight = true;
      grid.push_back(x);
    }
  }
  if (!anyLight) findings += std::string("All candela values = 0!") + kCrLf;

  VeldraMain::detail::EulumdatExpandPlanes(r, isym, c, grid, nh, ng);
  const int count = r.NumHorAngles;
  if (r.VertAngles(1) == 0 && count > 1) {
    for (int h = 2; h <= count; ++h) {
      if (r.Candela(h, 1) != r.Candela(1, 1)) {
        findings += std::string("Nadir Candela Values are not equal") + kCrLf;
        break;
      }
    }
  }
}
}  // namespace

void gfnReadEULUMDATFile(PhotometricRecord& record, const std::string& path, std::string& findings) {
  findings.clear();
  try {
    Read(record, path, findings);
  } catch (const rt::RuntimeError& e) {
    findings += "Fatal Error: " + e.description();
  } catch (const std::bad_alloc&) {
    findings += "Fatal Error: " + rt::errorDescription(rt::errOutOfMemory);
  }
}

}  // namespace SaveTM14
