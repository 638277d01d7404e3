#pragma once
// The new-file wizard Genesor, its display-free module modNew: what each of the six pages checks
// and stores into the new record (record 1 of VeldraMain::ScratchRecords), the angle presets, the
// candela page's cells with its mirror record, and the IES writer. The window (tools/new/frmSample.h)
// holds the controls and calls these with the controls' texts; the shared pieces come from the
// libraries: the warning list and field check (reportkit/WarnList.h), the keyword template
// (exchange/DefaultKeywords.h), the IES composer (readers/SaveIES.h), the candela grids' paste
// and key rules (reportkit/TDBGridApp.h).
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "exchange/HelpTopics.h"
#include "readers/PhotometricRecord.h"
#include "reportkit/WarnList.h"
#include "runtime/Array.h"

namespace modNew {

inline constexpr const char* ToolName = "Genesor";
// The application of the exchange section and mailboxes.
inline constexpr const char* SettingsApplication = "VeldraDesk";
inline constexpr const char* DesignCaption = "New Photometric File";

// The caption of page index 0..5.
extern const std::array<const char*, 6> PageCaptions;
// The help topic of page index 0..5 (202 .. 207).
inline constexpr int HelpTopic(int page) { return int(HelpTopics::WizardPage(page)); }

// The host commands: "<verb>,Genesor,<instance key>".
std::string gfnHostCommand(const std::string& verb, const std::string& instanceKey);
// The name of a file finished unnamed: "new_file_<loaded count + 1>".
std::string gfnUnnamedName(int hostLoadedCount);
// The folder part of a chosen path, up to and including its last "/" or "\".
std::string gfnFolderOf(const std::string& path);

// ---- Page 1: lamp, power and the luminous opening -------------------------------------------------

// The fifteen shapes of the LM-63-2002 luminous-opening table, in list order.
extern const std::array<const char*, 15> ShapeNames;

// What a shape choice does to one dimension box.
enum class BoxState {
  Kept,         // enabled, text unchanged
  Emptied,      // enabled, text emptied
  ZeroDisabled, // text "0", box and label disabled
  BlankZero     // text " 0", box and label disabled (the Rectangle's height)
};
struct DimensionBox {
  const char* Caption;
  BoxState State;
};
struct ShapeBoxes {
  DimensionBox Width, Length, Height;
};
// The boxes of shape index 0..14 (raises 9 for any other index).
const ShapeBoxes& gfnShapeBoxes(int shape);

// The luminous width, length and height stored for shape index 0..14 from the typed w, l and h
// (the LM-63-2002 signs: negative for a round extent). False for any other index (nothing set).
bool gfnShapeDimensions(int shape, float w, float l, float h, float& width, float& length, float& height);

// The texts of page 1.
struct GeneralPage {
  std::string NumLamps, LumPerLamp, Multiplier, Ballast, Watt, Width, Length, Height;
  int Shape = 0;  // list index, -1 none
  bool Meters = false;
  bool IncludeTilt = false;
};
// Next on page 1: the eight checks into list; when it stays clean the fields go into record.
// decimalPoint is the desktop's separator that the boxes use.
bool gfnGeneralNext(const GeneralPage& page, WarnList& list, PhotometricRecord& record, char decimalPoint);

// ---- Page 2: tilt --------------------------------------------------------------------------------

struct TiltPage {
  std::string Count = "0";
  int Geometry = 0;  // 1..3 for the option chosen, 0 none
  rt::Array1<float> Angles, Factors;
};
// The count box changed: a positive number N (rounded half to even) makes both lists N zeros;
// any other text changes nothing. True when the lists were made anew.
bool gfnTiltCountChanged(TiltPage& page, char decimalPoint);
// Next on page 2.
bool gfnTiltNext(const TiltPage& page, WarnList& list, PhotometricRecord& record, char decimalPoint);

// ---- Page 3: keyword lines -----------------------------------------------------------------------

struct KeywordRow {
  std::string Keyword, Description;
  bool operator==(const KeywordRow&) const = default;
};
// 1-based position of key among the twenty LM-63 keywords (exact, with case); 0 when not there.
int gfnIsValidKeyword(const std::string& key);
// One line per broken rule.
void gfnKeyVerify(const std::vector<KeywordRow>& rows, WarnList& list);
// The keyword lines of the rows: the format line alone, every other row "<keyword> <description>",
// an empty element for a row without keyword.
rt::Array1<std::string> gfnKeywordLines(const std::vector<KeywordRow>& rows);
// Next on page 3: the check, then the lines into record.
bool gfnKeywordNext(const std::vector<KeywordRow>& rows, WarnList& list, PhotometricRecord& record);
// The saved template as rows, the nine standard rows when none is saved.
std::vector<KeywordRow> gfnKeyDefaultRows();
// Saves the rows as the template; false with the reason when they cannot be saved (nothing changed).
bool gfnKeyDefaultSave(const std::vector<KeywordRow>& rows, std::string& message);

// ---- Page 4: angle sets --------------------------------------------------------------------------

inline constexpr const char* CountPrompt = "Type in a number or select a pre-defined distribution";
inline constexpr int MaxAngles = 1000;

// The preset items of a count box for the type (B or C) and direction.
const std::vector<std::string>& gfnPresets(bool typeB, bool vertical);

// One angle entry: a number, or the text of a cell (" " for a blank cell).
struct AngleEntry {
  std::optional<float> Number;
  std::string Text = " ";
  static AngleEntry Of(float value) { return {value, {}}; }
};
using AngleSet = std::vector<AngleEntry>;  // entry i at index i - 1

// The angle set a count box text makes: nullopt for the prompt (nothing changes); a blank set of
// the count for a number; the preset's angles for a preset item. A text that gives no usable set
// (a count below 1 or above MaxAngles, a preset word that is not a number) gives the set of "1",
// one blank entry, and resetToOne (the box then shows "1").
std::optional<AngleSet> gfnCountBoxSet(const std::string& text, bool typeB, bool vertical, bool& resetToOne);
// A typed cell: its text as entry, a number when the whole text reads as one.
AngleEntry gfnAngleEntry(const std::string& text, char decimalPoint);
// Next on page 4 (haveVert / haveHorz false while a set was never made): the rules of the type;
// when clean the type, counts and angles go into record.
bool gfnAnglesNext(bool typeB, const std::optional<AngleSet>& vert, const std::optional<AngleSet>& horz,
                   WarnList& list, PhotometricRecord& record);

// ---- Page 5: candela values ----------------------------------------------------------------------

// The candela page's cells (h 1..H, v 1..V; nullopt an empty cell) and the mirror record from which
// the plot draws (LoadedRecords(1)).
class CandelaPage {
 public:
  // Lays the page out for the angles of record (the new record): the mirror takes its counts, type
  // and angles. The first time every cell is empty; afterwards a value is kept where its angle
  // pair (horizontal and vertical angle) is still in the sets, and every other cell is empty.
  void gsbStart(const PhotometricRecord& record, PhotometricRecord& mirror);
  bool Ready() const { return ready_; }
  int H() const { return h_; }
  int V() const { return v_; }
  const std::optional<float>& Cell(int h, int v) const { return cells_(h, v); }
  // The cell as the grid shows it: " " or the number in its general form.
  std::string CellText(int h, int v, char decimalPoint) const;
  // The most characters of a cell's text, trimmed, among the first cells cells (h from 1, each
  // with v 1..V).
  int WidestCellText(long long cells) const;

  // A typed entry: "" when stored (cell and mirror, running maximum kept), else the refusal's
  // message with its title ("Not a number I know." / "Invalid entry", the two range messages).
  struct Refusal {
    std::string Text, Title;
  };
  std::optional<Refusal> gfnWriteCell(int h, int v, const std::string& text, char decimalPoint, PhotometricRecord& mirror);
  float MaxCandela() const { return maxCd_; }
  float MaxAngle() const { return maxAngle_; }
  // The largest number of the cells (0.1 and 0 when none is above 0.1), the first of equals.
  void gsbRescanMaximum();

  // The whole table as TAB text, one line per vertical angle.
  std::string gfnCopyText(char decimalPoint) const;
  // The whole table from TAB text: "" when taken, else the message ("<n> values read; need <m>",
  // "Not a number I know."); nothing changes then.
  std::string gfnPaste(const std::string& text, char decimalPoint, PhotometricRecord& mirror);

  // Next on page 5: the checks; when clean the candela values go into record.
  bool gfnNext(WarnList& list, PhotometricRecord& record) const;

 private:
  rt::Array2<std::optional<float>> cells_;
  rt::Array1<float> hAngles_, vAngles_;
  int h_ = 0, v_ = 0, type_ = 1;
  bool ready_ = false;
  float maxCd_ = 0, maxAngle_ = 0;
};

// A text read as a number with the decimal point given ("." is read too): nullopt for a text that
// is empty, no number, or a number beyond the Double range ("1D500"), which never raises.
std::optional<double> gfnNumber(const std::string& text, char decimalPoint);

// The shortest decimal text of an angle or value (0, 22.5, 1500) with the point given.
std::string gfnShortText(float value, char decimalPoint = '.');

// ---- Page 6: the IES writer ----------------------------------------------------------------------

// The file's text: the suite's composer with the line limit of keyword line 1 (256 only for
// exactly "IESNA:LM-63-2002"), candela values in their plain 15-digit form; no final CR LF.
std::string gfnComposeNewIES(const PhotometricRecord& record);
// Writes record 1 of ScratchRecords to its Filename (the text and one CR LF, atomically). On an
// error asks with "OK to Retry, Cancel to quit."; false when the user gave up.
bool gfnWriteNewIES();

}  // namespace modNew
