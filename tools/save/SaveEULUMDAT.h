#pragma once
// The EULUMDAT writer of the saving tool, its flux figures and direct ratios, and the compact
// EULUMDAT reader that checks a written file.
#include <string>

#include "readers/PhotometricRecord.h"

namespace SaveEULUMDAT {

// Writes ScratchRecords(gCurrentRecord) as EULUMDAT to its Filename (after the header dialog).
// False: type B or type A, Cancel, a failed step, or the user gave up after a write error.
bool gfnWriteEULUMDATFile();
void gsbAppendValueLine(const std::string& value);

// Direct ratios (the coefficient table for twelve room indices) and zone fluxes.
void gsbFillDirectRatioTable();
// LORL and DFF in per cent, rounded to two decimals, of the current record; sets the four
// cumulative downward fluxes. The lamp lumens are NumLamps x LumensPerLamp, or LumensPerLamp
// alone when NumLamps is negative (absolute photometry, luminaire lumens already in place).
// horCount: the planes to integrate (the record's full set, before the writer drops a repeated
// 360 plane).
void gsbZoneFluxes(float& lorl, float& dff, int horCount);
void gsbZoneFluxes(float& lorl, float& dff);
float gfnDirectRatio(float roomIndex);

extern double gdDRRoomIndices[12];
extern double gdDRCoefficients[48];
extern double gdCumFlux41, gdCumFlux60, gdCumFlux75, gdCumFlux90;
extern std::string gsEulumOutput;
extern int giEulumIsym;

}  // namespace SaveEULUMDAT

namespace SaveTM14 {
// Reads a written EULUMDAT file back into record; findings empty when the file read cleanly.
void gfnReadEULUMDATFile(PhotometricRecord& record, const std::string& path, std::string& findings);
}  // namespace SaveTM14
