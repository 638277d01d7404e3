#pragma once
// One photometric file as every program of the suite holds it. Every program carries the full
// record. Arrays are 1-based (element 0 exists and is never read); a cleared record has empty
// texts, zero numbers and no array storage. Fields keep their declared order.
#include <string>

#include "runtime/Array.h"

// The codes a record and a file hold the photometric type, the units and the EULUMDAT symmetry
// in, as the files give them; compared by these names wherever the code asks for one.
namespace Photometric {
// PhotometricRecord::PhotometricType.
enum TypeCode : int { TypeC = 1, TypeB = 2, TypeA = 3 };
// PhotometricRecord::UnitsType.
enum UnitsCode : int { Feet = 1, Metres = 2 };
// An EULUMDAT file's symmetry indicator Isym: none; about the vertical axis; to the plane
// C0-C180; to the plane C90-C270; to both planes (one quadrant stored).
enum IsymCode : int { IsymNone = 0, IsymVerticalAxis = 1, IsymC0C180 = 2, IsymC90C270 = 3, IsymBothPlanes = 4 };
}  // namespace Photometric

struct PhotometricRecord {
  // Library tree and descriptive data (filled by the library tool).
  int NodeType = 0;
  std::string FullPath;
  std::string PictureFilename;  // travels with the record between programs
  std::string ParentPicture;
  std::string Symbol;
  std::string ParentSymbol;

  std::string Filename;          // full path of the photometric file
  rt::Array1<std::string> Keywords;  // header keyword lines in file order
  std::string Description;       // header lines without a slot of their own, joined with CR LF
  std::string FileDateTime;
  std::string IESClass;
  std::string LongClass;
  std::string Cutoff;
  std::string CIEType;
  std::string NemaTypeH;
  std::string NemaTypeV;

  // Keyword slots: the text that follows one LM-63 keyword.
  std::string Test;       // [TEST]
  std::string IssueDate;  // [ISSUEDATE] or [DATE]
  std::string Manufac;    // [MANUFAC]
  std::string LumCat;     // [LUMCAT]
  std::string Luminaire;  // [LUMINAIRE]
  std::string LampCat;    // [LAMPCAT]
  std::string Lamp;       // [LAMP]
  std::string Ballast;    // [BALLAST] (text, not the ballast factor)

  // Tilt block.
  int TiltInclude = 0;  // -1 TILT=INCLUDE, 0 TILT=NONE
  int LampGeometry = 0;
  int TiltCount = 0;
  rt::Array1<float> TiltAngles;   // dimensioned only when TiltInclude is -1
  rt::Array1<float> TiltFactors;

  // Lamp and luminaire data.
  int NumLamps = 0;
  float LumensPerLamp = 0;  // -1: absolute photometry
  float TotalLumens = 0;
  float TotalLLF = 0;
  float LumLumens = 0;
  float LumEff = 0;
  float Multiplier = 0;
  int NumVertAngles = 0;
  int NumHorAngles = 0;
  int PhotometricType = 0;  // Photometric::TypeCode: 1 type C, 2 type B, 3 type A
  int UnitsType = 0;        // Photometric::UnitsCode: 1 feet, 2 metres
  float Width = 0;
  float Length = 0;
  float Height = 0;
  float BallastFactor = 0;
  float InputWatts = 0;

  // Angles and candela grid: Candela(h, v), h 1..NumHorAngles, v 1..NumVertAngles.
  rt::Array1<float> VertAngles;
  rt::Array1<float> HorAngles;
  rt::Array2<double> Candela;
  float CandelaFactor = 0;

  double MaxCandela = 0;
  float MaxCandelaVertAngle = 0;
  rt::Array1<int> MaxCandelaVertIndices;
  float MaxCandelaHorAngle = 0;
  rt::Array1<int> MaxCandelaHorIndices;
  double MaxCandelaBelow90 = 0;
  float MaxCandelaBelow90VertAngle = 0;
  float MaxCandelaBelow90HorAngle = 0;

  std::string OptionalData;
  int Saved = 0;    // -1 matches a file on disk
  int Checked = 0;  // -1 ticked in the host's list

  // LCS zone lumens, in lumens, per cent of lamp lumens and per cent of luminaire lumens;
  // zone order FL FM FH FVH BL BM BH BVH UL UH.
  float FL = 0, FM = 0, FH = 0, FVH = 0, BL = 0, BM = 0, BH = 0, BVH = 0, UL = 0, UH = 0;
  float FLptLamp = 0, FMptLamp = 0, FHptLamp = 0, FVHptLamp = 0, BLptLamp = 0, BMptLamp = 0,
        BHptLamp = 0, BVHptLamp = 0, ULptLamp = 0, UHptLamp = 0;
  float FLptLum = 0, FMptLum = 0, FHptLum = 0, FVHptLum = 0, BLptLum = 0, BMptLum = 0,
        BHptLum = 0, BVHptLum = 0, ULptLum = 0, UHptLum = 0;
  std::string LCSRating;
  int LCSSet = 0;
  float LER = 0;
  std::string InfoURLFilename;
  std::string InfoURL;

  bool operator==(const PhotometricRecord&) const = default;
};

// A 1-based array of records (ScratchRecords, LoadedRecords).
using PhotometricRecords = rt::Array1<PhotometricRecord>;
