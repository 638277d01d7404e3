#pragma once
// The routines every report tool compiles in: the polar candela curves and their candela lookup,
// rotated text, printer set-up and colour choice, number formats and text helpers.
#include <QWidget>
#include <functional>
#include <string>

#include "platform/Printer.h"
#include "platform/Surface.h"
#include "reportkit/MaxCandela.h"  // the maximum-candela finder of the report tools
#include "reportkit/ReportNumbers.h"
#include "readers/PhotometricRecord.h"

class QLineEdit;

namespace ReportSupport {

// --- the report tool's state these routines read ---------------------------------------------------
// The tool's working records; the polar plot draws record 1.
extern PhotometricRecords WorkingRecords;
// Width of every polar curve (the tool's PolarLineWeight setting).
extern int PolarLineWeight;
// Report body text size in points (set by the page layout routine), the printed label height.
extern float BodyTextSize;
// Module state shared with the tool's dialogs.
extern std::string gLumImageFilename;
extern int gDialogCancelled;

// The font description report code hands to the text routines; only the face name is read.
struct ReportFont {
  std::string FaceName;
  float Size = 0;
  bool Bold = false;
  bool Italic = false;
};

// --- candela lookup ---------------------------------------------------------------------------
// Candela of record 1 in direction (h, v), folded by the file's symmetry and interpolated.
float gfnCandelaAt(float h, float v);
float gfnCandelaAt(const PhotometricRecord& record, float h, float v);
// A candela table with its angle lists as a plot reads it: a record's, or an editor's working
// lists. VertDescending: the vertical list runs from the largest angle down (the editor's grid of
// a type B file); the vertical bracket then stops at the first smaller entry, snaps to the upper
// neighbour, and the lowest angle is the last.
struct CandelaWeb {
  int PhotometricType = 0;
  const rt::Array1<float>& H;
  int NH = 0;
  const rt::Array1<float>& V;
  int NV = 0;
  const rt::Array2<double>& C;
  bool VertDescending = false;
};
CandelaWeb WebOf(const PhotometricRecord& record);
float gfnCandelaAt(const CandelaWeb& web, float h, float v);

// --- polar curves ---------------------------------------------------------------------------------
// The plot families and their settings; a flag counts only when it holds -1.
struct PolarFamilies {
  int VertPlaneMaxCd = 0;
  int VertPlaneRange1 = 0, VertPlaneRange2 = 0, VertPlaneRange3 = 0;
  long VertPlaneMaxCdColor = 0;
  float VertPlaneRange1Angle = 0;
  long VertPlaneRange1Color = 0;
  float VertPlaneRange2Angle = 0;
  long VertPlaneRange2Color = 0;
  float VertPlaneRange3Angle = 0;
  long VertPlaneRange3Color = 0;
  int HorPlaneMaxCd = 0;
  int HorPlaneRange1 = 0, HorPlaneRange2 = 0, HorPlaneRange3 = 0;
  long HorPlaneMaxCdColor = 0;
  float HorPlaneRange1Angle = 0;
  long HorPlaneRange1Color = 0;
  float HorPlaneRange2Angle = 0;
  long HorPlaneRange2Color = 0;
  float HorPlaneRange3Angle = 0;
  long HorPlaneRange3Color = 0;
  int HorTypeB = 0;
  int VertTypeB = 0;
  int PolarTypeB = 0;
  long HorTypeBColor = 0;
  long VertTypeBColor = 0;
};

// Draws the candela distribution of record 1. mode 0: into target with its own methods, setting
// its user scale; mode 1: onto the printer's device context hDC, into the box left, top, width,
// height (twips), mapped from target's user scale. errorText is emptied, and receives the
// error's description when the drawing stops on one.
void gsbDrawPolarCurves(platform::Surface* hDC, platform::PictureBox& target, int ringValues,
                        int curveLabels, int mode, int left, int top, int width, int height,
                        double extent, float maxCdHorAngle, float maxCdVertAngle,
                        const ReportFont& font, const PolarFamilies& families,
                        std::string& errorText);

// The rectangular type B layout: x = angle x XPerDegree, y = (cd + m) x Top / (m + extent) with
// m = extent / 16; grid lines up to Top and from -HalfWidth to HalfWidth. The report tools' is the
// default; the library preview's fills its frame (1000 / 180, 1000, 500).
struct RectangularLayout {
  double XPerDegree = 5.5;
  double Top = 990;
  double HalfWidth = 495;
};
// The curves of record in screen mode (mode 0) without ring values or curve labels, in the given
// layout and curve width: the library preview's member of the family.
void gsbDrawPolarCurvesOf(const PhotometricRecord& record, platform::Surface& box,
                          const RectangularLayout& layout, int curveWidth, double extent,
                          float maxCdHorAngle, float maxCdVertAngle, const PolarFamilies& families,
                          std::string& errorText);

// --- rotated text -------------------------------------------------------------------------------
// Writes text at (x, y) with a font made for this call: face from font, flags 1 bold, 2 italic,
// 4 underline, 8 strikeout, height in logical units, angle in degrees (positive turns
// clockwise). x, y and angle are written back as drawn.
void gsbDrawRotatedText(platform::Surface& dc, const ReportFont& font, int& flags, std::string& text,
                        double& x, double& y, int& height, float& angle, float& xScale,
                        float& yScale);
void gsbSplitFontFlags(int flags, int& bold, int& italic, int& underline, int& strikeout);

// --- figures on the printed page ---------------------------------------------------------------
// A figure drawn in its own frame (the window frameLeft, frameTop, frameWidth, frameHeight, as a
// picture box's user scale) put onto the page box left, top, width, height (twips) of the
// printer's device context dc by the anisotropic mapping: saves dc's state (the caller restores
// it), opens the page with a blank line when nothing was printed on it yet, and sets the window
// (frame units divided by the printer's twips per pixel) and the viewport (the box in printer
// pixels), each value rounded to a whole number. Gives the twips per pixel and the height in
// logical units of text of textPoints points on the page.
struct FigureOnPage {
  double tx = 1, ty = 1;
  int textHeight = 0;
};
FigureOnPage gfnMapFigureOntoPage(platform::Surface& dc, double frameLeft, double frameTop, double frameWidth,
                                  double frameHeight, int left, int top, int width, int height, double textPoints);

// --- printer and colour choice ------------------------------------------------------------------
// What the printer set-up dialog hands back.
struct PrinterSetupChoice {
  QString PrinterName;
  QPageLayout::Orientation Orientation = QPageLayout::Portrait;
  QPageSize PaperSize;
  int Copies = 1;
  QPrinter::DuplexMode Duplex = QPrinter::DuplexNone;
};
// The dialogs behind the two routines; false is a cancel. Tests and scripted runs replace them.
using PrintSetupDialogFn = std::function<bool(QWidget* owner, PrinterSetupChoice& choice)>;
using ColorDialogFn = std::function<bool(QWidget* owner, long initial, long& chosen)>;
void SetPrintSetupDialog(PrintSetupDialogFn dialog);  // empty: the system dialog
void SetColorDialog(ColorDialogFn dialog);            // empty: the system dialog

// True (-1) when the user confirmed and the current printer was set from the dialog. The form is
// captioned "Print Setup"; a window that prints at once on OK (the report window) gives "Print".
int gfnPrintSetup(QWidget* form, const QString& caption = QStringLiteral("Print Setup"));
void gfnPickColor(QWidget* form, long& colour);

// --- text helpers (the number formats are ReportNumbers.h's) ---------------------------------------
void gsbSelectAll(QLineEdit* textBox);

// The record's lamp-lumen total before a report: absolute photometry without one gets the
// luminaire lumens of its web (photocalc::LuminaireLumens after loading it, TotalLumens -1 meaning
// unknown while it loads; a web that gives nothing leaves 0); lumens per lamp without a total get
// lamps x lumens per lamp; any other total stays.
void gsbCompleteTotalLumens(PhotometricRecord& r);

// --- local number texts ---------------------------------------------------------------------------
// The plain number text's digits (7 significant digits for a Single, 15 for a Double) with the
// given decimal separator, a 0 before the separator below 1 and no leading blank: the local number
// text with the regional separator, the point number text with ".".
std::string gfnLocalNumberText(double value, bool single, const std::string& separator);
// The desktop's decimal separator (QLocale::system()).
std::string gfnRegionalSeparator();
// The local number text with the desktop's separator.
std::string gfnRegionalNumberText(double value, bool single);
// The text with every desktop decimal separator turned into ".".
std::string gfnRegionalToPoint(const std::string& text);
// The leading-number rule (rt::Val) on a box's text, reading the desktop's decimal separator as
// well as ".", so that a value a box shows in the regional format reads back unchanged.
double gfnValRegional(const std::string& text);

// --- scratch files ------------------------------------------------------------------------------------
// The folder for the scratch files report code writes (banner.bmp); created when missing.
std::string ScratchFolder();

}  // namespace ReportSupport
