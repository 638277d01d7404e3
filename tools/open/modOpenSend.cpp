// The opening tool's record writer: the opened records go to the host with their candela rounded
// to three decimals, together with the command that announces them.
#include "exchange/ToolFrame.h"
#include "exchange/ToolFrameTools.h"
#include "readers/VeldraMain.h"
#include "tools/open/modOpen.h"

namespace modOpen {

int gfnSendRecordsRounded(PhotometricRecords& records, int firstSlot, int lastSlot, int firstRecord,
                          const std::string& hostKey, const std::string& command, std::string& errorText) {
  for (PhotometricRecord& r : records)
    if (r.Candela.IsAllocated())
      for (int h = 0; h <= r.Candela.UBound(1); ++h)
        for (int v = 0; v <= r.Candela.UBound(2); ++v)
          r.Candela(h, v) = r.Candela(h, v) == 0 ? 0 : ToolFrame::gfnRound(r.Candela(h, v), 3);
  VeldraMain::ScratchRecords = records;
  return ToolFrame::gfnSendRecordsAndWait(firstSlot, lastSlot, firstRecord, hostKey, "", command, errorText);
}

}  // namespace modOpen
