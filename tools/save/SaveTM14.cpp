// The CIBSE TM14 writer: the eight header lines from the keyword lines (or the header dialog),
// the luminaire and angle lines and the intensities per 1000 lamp lumens, wrapped at 60.
#include "tools/save/SaveTM14.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "platform/QtText.h"
#include "readers/IesLineWrap.h"
#include "readers/VeldraMain.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "tools/save/SaveNotice.h"
#include "tools/save/WriterShim.h"
#include "tools/save/WriterText.h"
#include "tools/save/frmTM14.h"

namespace SaveTM14 {

using SaveText::Gen;
using SaveText::GenD;
using SaveText::KeywordText;

namespace {
constexpr const char* kCrLf = "\r\n";
constexpr int kLineLimit = 60;
// The file being composed, wrapped by the IES writers' rule at 60 characters.
IesLineWrap::Buffer gsTM14Output(kLineLimit);

PhotometricRecord& Current() { return VeldraMain::ScratchRecords(gCurrentRecord); }

std::string TextAt(int line) { return KeywordText(Current().Keywords(line)); }

// The keyword lines the file is written from, 0 for one the record lacks: the seven descriptive
// lines of the header (lines 2 to 8) and the six lines of the other TM14 data.
enum { kTest, kLumcat, kLuminaire, kLamp, kMore, kOther1, kOther2 };
using HeaderLines = std::array<int, 13>;
HeaderLines FindHeaderLines() {
  HeaderLines at{};
  at[kTest] = SaveIES::gfnFindKeyword("[TEST]");
  at[kLumcat] = SaveIES::gfnFindKeyword("[LUMCAT]");
  at[kLuminaire] = SaveIES::gfnFindKeyword("[LUMINAIRE]");
  at[kLamp] = SaveIES::gfnFindKeyword("[LAMP]");
  at[kMore] = SaveIES::gfnFindKeywordFrom("[MORE]", at[kLamp] == 0 ? 1 : at[kLamp]);
  at[kOther1] = SaveIES::gfnFindKeyword("[OTHER]");
  at[kOther2] = at[kOther1] == 0 ? 0 : SaveIES::gfnFindKeywordFrom("[OTHER]", at[kOther1] + 1);
  int i = 7;
  for (const char* k : {"[_TM14_VA]", "[_TM14_DESIGNANGLE]", "[_TM14_GSC]", "[_TM14_LUMBASE]", "[_TM14_LUMSIDE]",
                        "[_TM14_LUMEND]"})
    at[i++] = SaveIES::gfnFindKeyword(k);
  return at;
}

// What the file, as composed, changes or leaves out of the record.
SaveNotice::Changes Changes() {
  const PhotometricRecord& r = Current();
  SaveNotice::Changes changes;
  if (r.LumensPerLamp != 1000) {
    double most = 0;
    for (int h = 1; h <= r.NumHorAngles; ++h)
      for (int v = 1; v <= r.NumVertAngles; ++v) most = std::max(most, r.Candela(h, v) * r.Multiplier);
    changes.push_back("The format holds intensities per 1000 lamp lumens: the lumens per lamp, " +
                      Gen(r.LumensPerLamp) + ", become 1000, and the intensities scale with them (maximum " +
                      SaveNotice::Candela(most) + " cd becomes " + SaveNotice::Candela(most * 1000 / r.LumensPerLamp) +
                      " cd).");
  }
  if (std::string tilt = SaveNotice::DroppedTilt(r); !tilt.empty()) changes.push_back(tilt);
  const HeaderLines written = FindHeaderLines();
  const std::string dropped = SaveNotice::DroppedKeywords(r, [&](int line) {
    return std::find(written.begin(), written.end(), line) != written.end();
  });
  if (!dropped.empty()) changes.push_back(dropped);
  return changes;
}

// Composes the whole file in gsTM14Output; false after Cancel. Failures raise.
bool Compose() {
  PhotometricRecord& r = Current();
  frmTM14& dlg = frmTM14::Instance();
  dlg.ClearFields();
  bool missing = false, misplaced = false;
  gsTM14Output = IesLineWrap::Buffer(kLineLimit);
  gsbAppendWrapped(std::string("CIBSE/1") + kCrLf);
  SaveText::gsbSetFormatLine(r.Keywords, "CIBSE/1");

  auto item = [&](int at, QLineEdit* box) {
    if (at == 0) {
      missing = true;
      return;
    }
    const std::string text = TextAt(at);
    gsbAppendWrapped(text + kCrLf);
    box->setText(platform::ToQString(text));
  };
  const HeaderLines found = FindHeaderLines();
  QLineEdit* const boxes[] = {dlg.txtTEST, dlg.txtLUMCAT, dlg.txtLUMINAIRE, dlg.txtLAMP,
                              dlg.txtMORE, dlg.txtOTHER1, dlg.txtOTHER2};
  for (int i = 0; i < 7; ++i) item(found[i], boxes[i]);
  const int lamp = found[kLamp], other1 = found[kOther1], other2 = found[kOther2];
  if ((other1 != 0 && other1 != lamp + 2) || (other2 != 0 && other2 != lamp + 3)) misplaced = true;

  // The volt-amps entry shows the stored volt-amps, or the input watts as a first guess.
  const int va = SaveIES::gfnFindKeyword("[_TM14_VA]");
  dlg.txtVA->setText(platform::ToQString(va != 0 ? TextAt(va) : Gen(r.InputWatts)));
  if (va == 0) missing = true;
  const int da = SaveIES::gfnFindKeyword("[_TM14_DESIGNANGLE]");
  dlg.txtDA->setText(platform::ToQString(da != 0 ? TextAt(da) : "0"));
  if (da == 0) missing = true;
  const int gsc = SaveIES::gfnFindKeyword("[_TM14_GSC]");
  if (gsc != 0) {
    const int code = rt::CInt(rt::CDbl(TextAt(gsc)));
    dlg.Combo1->setCurrentIndex(code == 1 ? 0 : code == 2 ? 1 : code == 3 ? 2 : code == 4 ? 3 : code == 99 ? 4 : 5);
  } else {
    dlg.Combo1->setCurrentIndex(4);
    missing = true;
  }
  auto area = [&](const char* keyword, QLineEdit* box, float a, float b) {
    const int at = SaveIES::gfnFindKeyword(keyword);
    if (at != 0) {
      box->setText(platform::ToQString(TextAt(at)));
      return;
    }
    missing = true;
    const float product = std::fabs(a * b);
    box->setText(platform::ToQString(r.UnitsType == Photometric::Feet ? GenD(product * 0.09290304) : Gen(product)));
  };
  area("[_TM14_LUMBASE]", dlg.txtBase, r.Width, r.Length);
  area("[_TM14_LUMSIDE]", dlg.txtSide, r.Height, r.Length);
  area("[_TM14_LUMEND]", dlg.txtEnd, r.Height, r.Width);

  QString file;
  for (int i = 1; i <= r.Keywords.Count(); ++i) file += platform::ToQString(r.Keywords(i)) + "\r\n";
  dlg.Text1->setPlainText(file);
  dlg.setWindowTitle(platform::PathToQString(r.Filename));

  if (missing || misplaced) {
    dlg.ShowModal();
    if (gDialogCancelled) return false;
    gsTM14Output = IesLineWrap::Buffer(kLineLimit);
    gsbAppendWrapped(dlg.RtnStr());
  }

  auto metres = [&](float x) {
    const std::string three = rt::Format(std::fabs(x), "#0.000");
    return r.UnitsType == Photometric::Metres ? three : GenD(rt::CDbl(three) * 0.3048);
  };
  gsbAppendWrapped(std::to_string(r.NumLamps) + " " + std::to_string(r.PhotometricType) + " " +
                   metres(r.Length) + " " + metres(r.Width) + " " + metres(r.Height) + kCrLf);
  const int vaLine = SaveIES::gfnFindKeyword("[_TM14_VA]");
  gsbAppendWrapped(Gen(r.BallastFactor) + " " + Gen(r.InputWatts) + " " + (vaLine != 0 ? TextAt(vaLine) : "0") + kCrLf);
  gsbAppendWrapped(TextAt(SaveIES::gfnFindKeyword("[_TM14_DESIGNANGLE]")) + kCrLf);
  gsbAppendWrapped(std::to_string(r.NumVertAngles) + " " + std::to_string(r.NumHorAngles) + kCrLf);
  for (int v = 1; v <= r.NumVertAngles; ++v) gsbAppendWrapped(Gen(r.VertAngles(v)) + " ");
  gsbAppendWrapped(kCrLf);
  for (int h = 1; h <= r.NumHorAngles; ++h) gsbAppendWrapped(Gen(r.HorAngles(h)) + " ");
  gsbAppendWrapped(kCrLf);
  // Candela per 1000 lamp lumens.
  const double perKlm = rt::Divide(1000.0 * r.Multiplier, static_cast<double>(r.NumLamps) * r.LumensPerLamp);
  for (int h = 1; h <= r.NumHorAngles; ++h) {
    for (int v = 1; v <= r.NumVertAngles; ++v)
      gsbAppendWrapped(Gen(rt::CSng(rt::Format(r.Candela(h, v) * perKlm, "#0.00##"))) + " ");
    gsbAppendWrapped(kCrLf);
  }
  const int code = rt::CInt(rt::CDbl(TextAt(SaveIES::gfnFindKeyword("[_TM14_GSC]"))));
  gsbAppendWrapped(rt::Format(static_cast<double>(code), "#0.00") + " ");
  gsbAppendWrapped(rt::Format(rt::CSng(TextAt(SaveIES::gfnFindKeyword("[_TM14_LUMBASE]"))), "#0.00") + " ");
  gsbAppendWrapped(rt::Format(rt::CSng(TextAt(SaveIES::gfnFindKeyword("[_TM14_LUMSIDE]"))), "#0.00") + " ");
  gsbAppendWrapped(rt::Format(rt::CSng(TextAt(SaveIES::gfnFindKeyword("[_TM14_LUMEND]"))), "#0.00"));
  return true;
}

}  // namespace

void gsbAppendWrapped(const std::string& text) { gsTM14Output.Append(text); }

bool gfnWriteTM14File() {
  Stashor::RecordKeptUnlessWritten kept;
  PhotometricRecord& r = Current();
  if (r.LumensPerLamp == -1) {
    rt::MsgBox("Sorry, this photometric file can not be converted to (saved as) an CIBSE file. The file is "
               "based on absolute photometry which is currently not supported in the CIBSE format.",
               rt::vbOKOnly);
    return false;
  }
  SaveNotice::Changes changes;
  try {
    if (!Compose()) return false;
    changes = Changes();
  } catch (const std::exception&) {
    return false;  // a record that cannot be composed is not written
  }
  if (!SaveNotice::gfnConfirmChanges("CIBSE TM14", r.Filename, changes)) return false;
  return kept.Written(
      SaveIES::gfnWriteComposedFile(r.Filename, gsTM14Output.Text(), SaveIES::MessageTable::TM14AndEULUMDAT));
}

}  // namespace SaveTM14
