// SaveIES: the saving tool's IES LM-63 writer on the suite's composer (readers/SaveIES.h), the
// keyword-line helpers, and the compose-failure message the three writers share.
#include "tools/save/SaveIES.h"

#include <new>
#include <vector>

#include "readers/IesLineWrap.h"
#include "readers/VeldraMain.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "tools/save/WriterShim.h"
#include "tools/save/frmIESLabels.h"

namespace SaveIES {
namespace {

constexpr const char* kErrorSource = "Stashor";

}  // namespace

int gfnFindKeywordFrom(const std::string& text, int firstLine) {
  const PhotometricRecord& r = Stashor::CurrentRecord();
  for (int i = firstLine < 1 ? 1 : firstLine; i <= r.Keywords.Count(); ++i)
    if (r.Keywords(i).find(text) != std::string::npos) return i;
  return 0;
}

int gfnFindKeyword(const std::string& text) { return gfnFindKeywordFrom(text, 1); }

void gsbAddKeywordLine(const std::string& text) {
  PhotometricRecord& r = Stashor::CurrentRecord();
  if (r.Keywords.Count() == 0) r.Keywords.ReDim(1);
  if (r.Keywords(1).empty()) {
    r.Keywords(1) = text;
    return;
  }
  const int n = r.Keywords.Count() + 1;
  r.Keywords.ReDimPreserve(n);
  r.Keywords(n) = text;
}

std::string gfnComposeIES(const PhotometricRecord& r, int lineLimit) {
  IesLineWrap::Buffer out(lineLimit);
  gsbComposeIES(r, "#0.00##", out);
  return out.Text();
}

bool gfnWriteIESFile() {
  Stashor::RecordKeptUnlessWritten kept;
  std::string filename;
  std::string text;
  try {
    PhotometricRecord& r = Stashor::CurrentRecord();
    filename = r.Filename;
    // A record that the format-line rule gives the LM-63-2002 line (one read from a TM14 or
    // EULUMDAT file, or from an IES file without format line) gets the keyword lines that edition
    // requires: the user is asked for those it lacks first, and Cancel leaves the record as it was.
    const std::string line1 = r.Keywords.Count() >= 1 ? r.Keywords(1) : std::string();
    if (line1 != IesLineWrap::kFormat1991 && line1 != IesLineWrap::kFormat1995 &&
        line1 != IesLineWrap::kFormat2002) {
      const std::vector<std::string> missing = frmIESLabels::MissingKeywords();
      if (!missing.empty()) {
        frmIESLabels& dialog = frmIESLabels::Instance();
        dialog.PrepareForRecord(missing);
        dialog.ShowModal();
        if (gDialogCancelled) return false;
      }
    }
    const int limit = IesLineWrap::ApplyFormatLine(r.Keywords);
    text = gfnComposeIES(r, limit);
  } catch (const rt::RuntimeError& e) {
    return gfnComposeFailed(e.number(), e.description(), filename);
  } catch (const std::bad_alloc&) {
    return gfnComposeFailed(rt::errOutOfMemory, rt::errorDescription(rt::errOutOfMemory), filename);
  }
  return kept.Written(gfnWriteComposedFile(filename, text));
}

// ---- Shared by the writers ----------------------------------------------------------------------

bool gfnWriteComposedFile(const std::string& filename, const std::string& text, MessageTable table) {
  return gfnWriteComposedFile(filename, text, kErrorSource, table);
}

bool gfnComposeFailed(int number, const std::string& description, const std::string& filename) {
  // Nothing composed for this record is written; a retry would compose the same text again.
  rt::MsgBox(gfnWriteErrorMessage(number, description, kErrorSource) + "\r\n" + "Nothing was saved.",
             rt::vbOKOnly, "Error saving " + filename);
  return false;
}

}  // namespace SaveIES
