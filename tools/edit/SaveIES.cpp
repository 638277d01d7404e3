#include "tools/edit/SaveIES.h"

#include <new>

#include "readers/SaveIES.h"
#include "readers/VeldraMain.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"

namespace SaveIES {
namespace {
// The output buffer's text after the last composition.
std::string gsComposed;
}  // namespace

std::string gfnBuildIESText() {
  std::string path;
  IesLineWrap::Buffer out(IesLineWrap::kLimit1995);
  int number = 0;
  std::string description;
  try {
    const PhotometricRecord& r = VeldraMain::ScratchRecords(1);
    path = r.Filename;
    out = IesLineWrap::Buffer(IesLineWrap::RawTextLineLimitFor(r.Keywords.Count() >= 1 ? r.Keywords(1) : ""));
    // Three decimals, so that a value the parser keeps (7.126) comes back as it was.
    gsbComposeIES(r, "#0.00#", out);
    gsComposed = out.Text();
    return gsComposed;
  } catch (...) {
    rt::gsbCaughtError(number, description);
  }
  gsComposed = out.Text();
  const int answer = rt::MsgBox(gfnWriteErrorMessage(number, description, "Amendor") + "\r\nOK to Retry, Cancel to quit.",
                                rt::vbOKCancel, "Error saving " + path);
  return answer == rt::vbOK ? gsComposed : std::string();
}

const std::string& gfnComposedText() { return gsComposed; }

}  // namespace SaveIES
