// The comparison's floodlight values of one compared file, on its copy at i + 3.
#include <cmath>

#include "photocalc/PhotometricCalculator.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "tools/compare/Compare.h"
#include "tools/compare/CompareReportMods.h"

namespace Compare::FloodReportMod {

bool FloodConvertFlag = false;

void gsbFindMaxCandela() { Compare::gsbFindMaxCandela(CurrentFileIndex); }

bool gfnHorAnglesSymmetric() {
  const PhotometricRecord& r = CompareRecords(CurrentFileIndex);
  const int n = r.NumHorAngles;
  if (n < 1 || r.HorAngles(1) != -90) return true;
  for (int i = 1; i <= n - 1; ++i)
    if (std::fabs(r.HorAngles(i)) != std::fabs(r.HorAngles(n + 1 - i))) return false;
  return true;
}

void CalcFloodReport() {
  try {
    PhotometricRecord& r = CompareRecords(CurrentFileIndex);
    FloodValue& v = FloodValues(CurrentFileIndex);
    FloodConvertFlag = r.PhotometricType == Photometric::TypeC || !gfnHorAnglesSymmetric();

    photocalc::PhotometricCalculator calc;
    calc.SetUnits(0, 0, 0);
    r.CandelaFactor = 1.0f;
    calc.LoadPhotometry(photocalc::LoadPhotometryArgs::FromRecord(r, 0, FloodConvertFlag ? -1 : 0));
    // The copy keeps the file's web: a later run (after a normalisation) starts from the whole
    // luminaire again, where the standard array would have lost its light above the horizontal.
    // The converted web is loaded again as the component gave it, which keeps the file's figures.
    gsbFindMaxCandela();
    if (FloodConvertFlag) {
      PhotometricRecord converted = r;
      calc.GetPhotometricWeb().ApplyTo(converted);
      calc.LoadPhotometry(photocalc::LoadPhotometryArgs::FromRecord(converted, 0, 0));
    }

    const photocalc::FloodlightClassification nema = calc.ClassifyFloodlight();
    // The file's maximum, named in the standard array's angles as the floodlight report names it.
    if (nema.MaxCandela > 0) {
      r.MaxCandela = nema.MaxCandela;
      r.MaxCandelaHorAngle = nema.MaxHorAngle;
      r.MaxCandelaVertAngle = nema.MaxVertAngle;
    }
    v.NemaTypeH = nema.NemaTypeH;
    v.NemaTypeV = nema.NemaTypeV;
    v.HorBeamAngle = nema.HorBeamAngle;
    v.VertBeamAngle = nema.VertBeamAngle;
    v.HorFieldAngle = nema.HorFieldAngle;
    v.VertFieldAngle = nema.VertFieldAngle;

    const photocalc::LumenGridResult grid = calc.CalcLumenGrid();
    v.TotalLampLumens = float(r.NumLamps) * r.LumensPerLamp;
    // Without lamp lumens (no lamps, or none per lamp) the efficiencies are left 0 and the lumens
    // are still given.
    auto percent = [&v](float lumens) { return v.TotalLampLumens != 0 ? lumens / v.TotalLampLumens * 100 : 0.0f; };
    v.LuminaireLumens = grid.LuminaireLumens;
    v.TotalEfficiency = percent(v.LuminaireLumens);
    v.BeamLumens = grid.BeamLumens;
    v.BeamEfficiency = percent(v.BeamLumens);
    v.FieldLumens = grid.FieldLumens;
    v.FieldEfficiency = percent(v.FieldLumens);
    v.SpillLumens = v.LuminaireLumens - v.FieldLumens;
    v.SpillEfficiency = percent(v.SpillLumens);
  } catch (const std::exception& e) {
    rt::MsgBox("Error in CalcFloodReport " + std::to_string(rt::errorNumberOf(e)) + " " + rt::errorTextOf(e),
               rt::vbOKOnly, rt::AppTitle());
  }
}

}  // namespace Compare::FloodReportMod
