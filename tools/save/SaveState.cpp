// The saving tool's current record, and the record kept while a writer composes from it.
#include <utility>

#include "readers/VeldraMain.h"
#include "tools/save/SaveWriters.h"

namespace Stashor {

int gCurrentRecord = 0;

PhotometricRecord& CurrentRecord() { return VeldraMain::ScratchRecords(gCurrentRecord); }

RecordKeptUnlessWritten::RecordKeptUnlessWritten() : slot_(gCurrentRecord), held_(CurrentRecord()) {}

RecordKeptUnlessWritten::~RecordKeptUnlessWritten() {
  if (!written_ && slot_ >= 1 && slot_ <= VeldraMain::ScratchRecords.Count())
    VeldraMain::ScratchRecords(slot_) = std::move(held_);
}

bool RecordKeptUnlessWritten::Written(bool written) {
  written_ = written;
  return written;
}

}  // namespace Stashor
