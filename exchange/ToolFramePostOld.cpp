// ToolFrame: the older post-and-wait that the tool programs use to answer their host.
#include "exchange/ToolFrameTools.h"
#include "platform/SettingsStore.h"
#include "runtime/Clock.h"
#include "runtime/MessageHook.h"
#include "runtime/RuntimeError.h"

namespace ToolFrame {

int gfnPostAndWait_Old(const std::string& key, const std::string& subKey, const std::string& value,
                       std::string& errorText) {
  errorText.clear();
  try {
    const std::string mailbox = subKey.empty() ? key : key + "|" + subKey;
    gsbPostWhenFree(mailbox, value);
    gsbWaitForTake(mailbox, PostWaitOldSeconds);
    return 0;
  } catch (const rt::RuntimeError& e) {
    errorText = e.description();
    return e.number();
  } catch (const std::exception& e) {
    errorText = e.what();
    return rt::errPathFileAccess;
  }
}

int gfnSendRecordsAndWait(int firstSlot, int lastSlot, int firstRecord, const std::string& key,
                          const std::string& subKey, const std::string& command, std::string& errorText) {
  errorText.clear();
  const std::string mailbox = subKey.empty() ? key : key + "|" + subKey;
  platform::SettingsStore& store = platform::SettingsStore::Instance();
  const double start = rt::MonotonicSeconds();
  for (;;) {
    int written = 0;
    bool posted = false, full = false;
    try {
      store.Transaction([&] {
        full = !store.GetSetting(ExchangeApplication, ExchangeSection, mailbox, "").empty();
        if (full) return;
        written = gfnWriteRecords(firstSlot, lastSlot, firstRecord);
        if (written > 0) posted = store.PostSetting(ExchangeApplication, ExchangeSection, mailbox, command);
      });
    } catch (const std::exception& e) {
      errorText = e.what();
      return 0;
    }
    if (posted) {
      gsbWaitForTake(mailbox, PostWaitOldSeconds);
      return written;
    }
    if (full) {
      // The mailbox still holds another sender's command: wait for the receiver to take it.
      if (rt::MonotonicSeconds() - start > MailboxFreeSeconds) {
        errorText = rt::errorDescription(errMailboxBusy) + ": " + mailbox + " still holds a command";
        return -1;
      }
      gsbWaitSeconds(0.005f);
      continue;
    }
    return 0;  // the records could not be written
  }
}

}  // namespace ToolFrame
