#pragma once
// The editing tool's record module DataOps, free of window code: record 1 of
// VeldraMain::ScratchRecords into the edit window's fields and working lists and back, the
// validation of the edited file, the undo copy, the keyword classes, colouring and templates, the
// luminous-shape fields and the lamp-change rescaling.
//
// The window frmEdit (tools/edit/frmEdit.h) shows what this module holds: the boxes' texts in
// DataOps::Boxes and the grids' cells in the working lists. Before a check or a write-back the
// window puts its controls' texts into Boxes; after a load it shows Boxes again.
//
// Vertical order: for photometric type C the lists hold the record's order; for every other type
// the reverse (row r is the record's vertical angle glgVertCount - r + 1), and the write-back
// reverses them back.
#include <optional>
#include <string>
#include <vector>

#include "readers/PhotometricRecord.h"
#include "reportkit/WarnList.h"
#include "runtime/Array.h"

// One entry of a working list: the number the load put there, or the text the user typed (or the
// rescaling formatted), in the box's number form (the desktop locale's decimal separator).
struct WorkValue {
  double Number = 0;
  std::string Text;
  bool IsText = false;
  // Number already holds the text's value (a text the program wrote), so it is not read again.
  bool TextRead = false;

  static WorkValue Of(double number) { return {number, {}, false, false}; }
  static WorkValue Typed(std::string text) { return {0, std::move(text), true, false}; }
  // A text the program wrote, with the number it reads as.
  static WorkValue Written(std::string text, double value) { return {value, std::move(text), true, true}; }
  // The entry as a number (a text that is not numeric reads as its leading number, as Val does).
  double Value() const;
};

// What the shape list's choice does to the three dimension boxes.
struct ShapeFields {
  std::string WidthLabel, LengthLabel, HeightLabel;
  bool WidthOn = true, LengthOn = true, HeightOn = true;
  bool Unchanged = false;  // "< Undefined >": labels and boxes stay as they are
};

// The edit window's fields as texts and choices.
struct EditBoxes {
  int VersionIndex = 0;  // lmpCmbVersion
  std::string Caption = "Edit";
  std::string FileLabel;  // labFile
  std::string NumLamps, LumPerLamp, Multiplier, Ballast, Watt;
  bool Feet = true;     // rdoFeet, else rdoMeters
  int ShapeIndex = 15;  // lmpCmbShape
  std::string Width, Length, Height;
  ShapeFields Shape;
  bool TiltChecked = false;  // tltChkTilt
  int LampToLuminaire = 0;   // lmpCmbLampToLuminare list index, -1 nothing selected
  std::string NumTiltAngles; // lmpTxtNumAngles
  std::vector<std::string> KeywordLines;  // keyRtb, one paragraph a line (as loaded until its tab is built)
  std::string TypeLabel;     // Label4
  std::string VertCount, HorzCount;  // phoTxtVert, phoTxtHorz
};

// One coloured piece of the keyword text.
struct KeywordRun {
  std::string Text;
  long Colour = 0;  // &HBBGGRR
  bool Bold = false;
};
using KeywordLine = std::vector<KeywordRun>;

namespace DataOps {

// ---- The window's state ------------------------------------------------------------------------
extern EditBoxes Boxes;
// The decimal separator of the boxes and grids (the desktop locale's; "." until the window sets it).
extern char DecimalPoint;

extern int glgVersion;  // 0 LM-63-1986, 1 LM-63-1991, 2 LM-63-1995, 3 LM-63-2002
extern int glgVertCount;
extern int glgHorzCount;
extern rt::Array1<WorkValue> gvVertAngles;  // display order
extern rt::Array1<WorkValue> gvHorzAngles;
extern rt::Array2<WorkValue> gvCandela;     // (horizontal, vertical in display order)
extern rt::Array1<float> gsgTiltAngles;
extern rt::Array1<float> gsgTiltFactors;
extern bool gbGridsLoaded;
extern double gdbMaxCandela;
extern float gsgMaxVertAngle;
extern float gsgPlaneAngle;
extern float gsgConeAngle;

// The four edition lines, by edition index, and the list's items.
extern const char* const EditionLines[4];
extern const char* const EditionItems[4];
// The sixteen shape list items and the three lamp-to-luminaire items.
extern const char* const ShapeItems[16];
extern const char* const LampToLuminaireItems[3];

// ---- Numbers in boxes ----------------------------------------------------------------------------
// The general text of a Single with the box's separator.
std::string gfnBoxText(float value);
bool gfnBoxIsNumeric(const std::string& text);
// The box's text as a number (raises 13 when it is not one).
double gfnBoxDouble(const std::string& text);
float gfnBoxSingle(const std::string& text);
// Format with a pattern, written with the box's separator.
std::string gfnBoxFormat(double value, const char* pattern);

// ---- Record into the window and back -------------------------------------------------------------
// Fills Boxes and the working lists from record 1 and finds the maximum (the window then shows
// them). A lamp-to-luminaire geometry outside 1 to 3 is named in a message and leaves the list
// without a selection; a record without keyword lines is shown with an empty keyword text.
void gsbLoadData();
// The edition index of a first keyword line: "2002" 3, else "1995" 2, else "91" 1, else 0.
int gfnEditionOf(const std::string& firstLine);
// The window back into record 1. False (after the message "Error in SaveData") when a value
// cannot be taken; the callers then stop and post nothing.
bool gfnSaveData();
// Width, length and height of record r by the shape index and edition from the magnitudes typed.
void gsbApplyShapeSigns(PhotometricRecord& r, int shapeIndex, int version, float w, float l, float h);

// ---- Undo copy -------------------------------------------------------------------------------
// Keeps the fields of record 1 that the window can change, and the path. False after the message
// "gsbSaveData, failure at: <step>exiting..." when the copy cannot be taken.
bool gfnBackupRecord();
void gsbRestoreBackup();

// ---- Validation ------------------------------------------------------------------------------
// Every rule of the chosen edition in order, one line in list per fault; true when none failed.
bool gfnCheckEdits(WarnList& list);

// ---- Keywords --------------------------------------------------------------------------------
// Class of one keyword line by the editor's rule of readers/IesKeywords.h (upper-cased, the whole
// bracketed keyword at the line's start, [DATE] defined, [BLOCK] and [ENDBLOCK] deprecated):
// 0 defined, 1 user ("[_"), 2 deprecated, 3 invalid, 4 the edition line ("IESNA").
int gfnKeywordClass(const std::string& line);
// The colour of a class: 0 black, 1 blue, 2 grey, 3 red, 4 black.
long gfnClassColour(int keywordClass);
// The index of the first keyword line of r that contains text (case-sensitive), from index 0;
// -1 when none does.
int gfnFindKeywordLine(const PhotometricRecord& r, const std::string& text);
// True when one of lines holds text anywhere, letter case included (the finder's test: "TEST" is
// found in a line "[TESTLAB] X").
bool gfnLinesHold(const std::vector<std::string>& lines, const std::string& text);
// Record 1's keyword lines from the second on, each a keyword part in its class colour and bold
// and the rest plain black (gsbColourKeywords).
std::vector<KeywordLine> gfnColourKeywords();
// The legend: "Colors: IESNA defined" black, " User defined" blue, " Deprecated" grey, " Invalid" red.
KeywordLine gfnKeywordLegend();
// The keyword text as the window shows it after a load: coloured from line 2 on, or every line
// plain (an LM-63-1986 file whose first line is a keyword line).
std::vector<KeywordLine> gfnKeywordText();

// Save As Defaults: record 1's keyword lines as the shared template. False with the reason when
// nothing was saved.
bool gfnSaveDefaultKeywords(std::string& message);
// Load Defaults: appends the saved template's lines (the built-in one and an empty line when
// none is saved) to record 1's keyword lines; a template of a single value adds nothing; format
// lines are skipped, since the file keeps its own.
void gsbLoadDefaultKeywords();

// ---- Shape fields ----------------------------------------------------------------------------
// The labels and boxes of a shape index (0 to 15).
ShapeFields gfnShapeFields(int shapeIndex);
// gsbShowShapeFields on Boxes: an index above 10 outside LM-63-2002 gives the edition message and
// the fields of index 0; boxes that the shape does not use read "0". Returns the index used.
int gsbShowShapeFields(int shapeIndex);

// ---- Lamp-change rescaling ------------------------------------------------------------------
// The factor of a lamp change from the boxes' texts, relating them to record r's stored values:
// multiplier changed, stored multiplier over new; else new lamp lumens over stored. None when a
// text is not a number, the new multiplier or lamp lumens is not above 0, or the record holds
// absolute photometry (-1) or no lamp lumens.
std::optional<double> gfnLampFactor(bool multiplierChanged, const std::string& lamps, const std::string& lumens,
                                    const std::string& multiplier, const PhotometricRecord& r);
// What a rescaling changed.
enum class Rescaled { Nothing, Multiplier, Candela };
// msbLampChanged on Boxes and the working lists for the lamp-change mode (0, 1, 2, -1 none).
// step, when given, names the stage reached ("start", "ismult", "not mult", "built mult", "change mult",
// "change cda", "set maxx"), so that a failure can say where it stopped.
Rescaled gfnLampChanged(bool multiplierChanged, int mode, std::string* step = nullptr);
// A rescaled candela value as its cell keeps it: the text gfnBoxFormat gives with "#0.00#" and the
// number that text reads as.
WorkValue gfnRescaledCell(double value);

// ---- The candela grid's cells ----------------------------------------------------------------
// The check of a value typed into a candela cell: empty when it is taken, else the message
// ("Not a number I know.", "Candela values cannot be negative!",
// "Candela values must be less than 10 million.").
std::string gfnCandelaEntryProblem(const std::string& text);
// The text a candela cell shows: the value with two decimals ("#0.00"): 1234.50, 0.00, 179.71.
std::string gfnCandelaText(const WorkValue& cell);
// A typed value into cell (column, row) after the check, as a Double; the maximum follows. False
// when refused. The very text the cell shows keeps the cell as it is, so that an edit that changes
// nothing never rounds a value to the two decimals shown.
bool gfnWriteCandela(int column, int row, const std::string& text, std::string& problem);
// The maximum over the whole working table and its vertical angle (first of equal values).
void gsbFindMaximum();
// The table as TAB text, rows in display order: each value's general text (15 digits of its
// Double), which a paste reads back as the same value.
std::string gfnCopyCandela();
// A paste into the table: refused whole (with the message) when the count is wrong or a value
// fails the cell check; else every cell and record 1's candela take the values as Doubles and the
// maximum is found again.
bool gfnPasteCandela(const std::string& text, std::string& message);

}  // namespace DataOps

// The luminous-shape codes of record 1 (the index of the shape list), for LM-63-1995 and 2002.
namespace luminaireDimension {
int gfnShapeCode1995();
int gfnShapeCode2002();
}  // namespace luminaireDimension
