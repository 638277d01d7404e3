#pragma once
// The conversion itself, without a window: the choices of the two option sections, the checks on
// them, the hand-over of the original file and the target angle sets to the calculation
// component, the checks on the converted web, levelling of nadir and zenith and the keyword lines.
// Messages go through rt::MsgBox, system-modal warnings titled "Convert".
#include <string>
#include <vector>

#include "readers/PhotometricRecord.h"
#include "reportkit/TDBGrid.h"
#include "runtime/Array.h"
#include "tools/convert/ConvertAngles.h"

namespace ConvertData {

// What the window's controls hold when Ok or Refresh is pressed.
struct Choices {
  // "Convert Photometric Type And/Or Angles"
  bool Convert = false;
  bool DesiredTypeC = true;  // optTypeC, else optTypeB
  TDBGrid::Store HorGridStore;
  TDBGrid::Store VertGridStore;
  bool AddConvertKeyword = false;
  std::string ConvertKeyword;
  // "Modify LuminaireTest Position"
  bool Apply = false;
  std::string OrientAdder, TiltAdder, RollAdder, SpinAdder;
  bool AddApplyKeyword = false;
  std::string ApplyKeyword;
};

// The window's choices once the convert section is ticked and the desired type chosen: both combos
// on their default presets, the convert keyword line offered for a file of fileType.
Choices gfnDefaultChoices(bool desiredTypeC, int fileType);

// The keyword texts the two sections offer.
std::string gfnConvertKeywordText(bool desiredTypeC, int fileType);
std::string gfnApplyKeywordText();
// True when a keyword line of the record begins with "[_CONVERT]".
bool mfnConvertKeyword(const PhotometricRecord& record);

// The angle-set text of angles(1..count): runs "first, last, step" joined by commas, each number
// in the Str form (" 0", " 2.5", "-.5"), a lone angle as the run (a, a, 1).
std::string gfnAngleSetText(const rt::Array1<float>& angles, int count);

// Levels a type C web: every plane's value at the nadir (vertical 0) and at the zenith (180)
// becomes the mean over the planes, rounded to 3 decimals.
void msbAvgCandela(PhotometricRecord& record);

// The warning of a conversion that loses `share` (0 to 1) of the file's flux, the per cent with 1
// decimal; empty when that reads 0.0.
std::string gfnFluxLossWarning(double share);

// Converts a fresh copy of original (candela already multiplied by its multiplier) into working.
// True when working holds a valid converted file; false after a message, with nothing to send.
// With warnings, it receives what the caller should put to the user before sending: the flux
// that the target sets cannot hold (gfnFluxLossWarning); empty when nothing is lost.
bool mfnConvertData(const Choices& choices, const PhotometricRecord& original, PhotometricRecord& working,
                    std::vector<std::string>* warnings = nullptr);

}  // namespace ConvertData
