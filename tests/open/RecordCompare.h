#pragma once
// Every field of two PhotometricRecords compared, as the names of the fields that differ.
#include <set>
#include <string>

#include "readers/PhotometricRecord.h"

namespace opentest {

inline std::set<std::string> DifferingFields(const PhotometricRecord& a, const PhotometricRecord& b) {
  std::set<std::string> out;
#define VELDRA_FIELD(f) \
  if (!(a.f == b.f)) out.insert(#f);
  VELDRA_FIELD(NodeType) VELDRA_FIELD(FullPath) VELDRA_FIELD(PictureFilename) VELDRA_FIELD(ParentPicture)
  VELDRA_FIELD(Symbol) VELDRA_FIELD(ParentSymbol) VELDRA_FIELD(Filename) VELDRA_FIELD(Keywords)
  VELDRA_FIELD(Description) VELDRA_FIELD(FileDateTime) VELDRA_FIELD(IESClass) VELDRA_FIELD(LongClass)
  VELDRA_FIELD(Cutoff) VELDRA_FIELD(CIEType) VELDRA_FIELD(NemaTypeH) VELDRA_FIELD(NemaTypeV)
  VELDRA_FIELD(Test) VELDRA_FIELD(IssueDate) VELDRA_FIELD(Manufac) VELDRA_FIELD(LumCat)
  VELDRA_FIELD(Luminaire) VELDRA_FIELD(LampCat) VELDRA_FIELD(Lamp) VELDRA_FIELD(Ballast)
  VELDRA_FIELD(TiltInclude) VELDRA_FIELD(LampGeometry) VELDRA_FIELD(TiltCount) VELDRA_FIELD(TiltAngles)
  VELDRA_FIELD(TiltFactors) VELDRA_FIELD(NumLamps) VELDRA_FIELD(LumensPerLamp) VELDRA_FIELD(TotalLumens)
  VELDRA_FIELD(TotalLLF) VELDRA_FIELD(LumLumens) VELDRA_FIELD(LumEff) VELDRA_FIELD(Multiplier)
  VELDRA_FIELD(NumVertAngles) VELDRA_FIELD(NumHorAngles) VELDRA_FIELD(PhotometricType)
  VELDRA_FIELD(UnitsType) VELDRA_FIELD(Width) VELDRA_FIELD(Length) VELDRA_FIELD(Height)
  VELDRA_FIELD(BallastFactor) VELDRA_FIELD(InputWatts) VELDRA_FIELD(VertAngles) VELDRA_FIELD(HorAngles)
  VELDRA_FIELD(Candela) VELDRA_FIELD(CandelaFactor) VELDRA_FIELD(MaxCandela)
  VELDRA_FIELD(MaxCandelaVertAngle) VELDRA_FIELD(MaxCandelaVertIndices) VELDRA_FIELD(MaxCandelaHorAngle)
  VELDRA_FIELD(MaxCandelaHorIndices) VELDRA_FIELD(MaxCandelaBelow90) VELDRA_FIELD(MaxCandelaBelow90VertAngle)
  VELDRA_FIELD(MaxCandelaBelow90HorAngle) VELDRA_FIELD(OptionalData) VELDRA_FIELD(Saved) VELDRA_FIELD(Checked)
  VELDRA_FIELD(FL) VELDRA_FIELD(FM) VELDRA_FIELD(FH) VELDRA_FIELD(FVH) VELDRA_FIELD(BL) VELDRA_FIELD(BM)
  VELDRA_FIELD(BH) VELDRA_FIELD(BVH) VELDRA_FIELD(UL) VELDRA_FIELD(UH)
  VELDRA_FIELD(FLptLamp) VELDRA_FIELD(FMptLamp) VELDRA_FIELD(FHptLamp) VELDRA_FIELD(FVHptLamp)
  VELDRA_FIELD(BLptLamp) VELDRA_FIELD(BMptLamp) VELDRA_FIELD(BHptLamp) VELDRA_FIELD(BVHptLamp)
  VELDRA_FIELD(ULptLamp) VELDRA_FIELD(UHptLamp)
  VELDRA_FIELD(FLptLum) VELDRA_FIELD(FMptLum) VELDRA_FIELD(FHptLum) VELDRA_FIELD(FVHptLum)
  VELDRA_FIELD(BLptLum) VELDRA_FIELD(BMptLum) VELDRA_FIELD(BHptLum) VELDRA_FIELD(BVHptLum)
  VELDRA_FIELD(ULptLum) VELDRA_FIELD(UHptLum)
  VELDRA_FIELD(LCSRating) VELDRA_FIELD(LCSSet) VELDRA_FIELD(LER) VELDRA_FIELD(InfoURLFilename)
  VELDRA_FIELD(InfoURL)
#undef VELDRA_FIELD
  return out;
}

}  // namespace opentest
