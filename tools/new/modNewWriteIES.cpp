// The wizard's IES writer on the suite's composer and write-with-retry (readers/SaveIES.h).
#include <new>

#include "readers/SaveIES.h"
#include "readers/VeldraMain.h"
#include "runtime/Convert.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"
#include "tools/new/modNew.h"

namespace modNew {

std::string gfnComposeNewIES(const PhotometricRecord& record) {
  IesLineWrap::Buffer out(
      IesLineWrap::RawTextLineLimitFor(record.Keywords.Count() >= 1 ? record.Keywords(1) : std::string()));
  // Candela values in the plain form with 15 digits: never the exponent form the readers refuse.
  SaveIES::gsbComposeIES(record, [](double value) { return rt::CStrLeadingZero(value); }, out);
  return out.Text();
}

bool gfnWriteNewIES() {
  const PhotometricRecord& record = VeldraMain::ScratchRecords(1);
  for (;;) {
    int number = 0;
    std::string description;
    try {
      return SaveIES::gfnWriteComposedFile(record.Filename, gfnComposeNewIES(record), ToolName,
                                           SaveIES::MessageTable::TM14AndEULUMDAT);
    } catch (...) {
      rt::gsbCaughtError(number, description);
    }
    // A text that failed while it was composed is never written; OK composes it afresh.
    const int answer = rt::MsgBox(SaveIES::gfnWriteErrorMessage(number, description, ToolName,
                                                                SaveIES::MessageTable::TM14AndEULUMDAT) +
                                      "\r\nOK to Retry, Cancel to quit.",
                                  rt::vbOKCancel, "Error saving " + record.Filename);
    if (answer != rt::vbOK) return false;
  }
}

}  // namespace modNew
