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
    const std::string mailbox = gfnMailboxKey(key, subKey);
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

void gsbPostCloseRemove(const std::string& hostKey, const std::string& toolName, const std::string& instanceKey) {
  if (hostKey.empty()) return;
  std::string error;
  gfnPostAndWait_Old(hostKey, "", "CloseRemove," + toolName + "," + instanceKey, error);
}

namespace {

// Writes the records and, with a command, posts it into mailbox, in one transaction once the
// mailbox is empty and no host claims the section (its records wait for a started instance);
// waits with events flowing for at most MailboxFreeSeconds for both.
int writeWhenFree(int firstSlot, int lastSlot, int firstRecord, const std::string& mailbox,
                  const std::string* command, std::string& errorText) {
  errorText.clear();
  platform::SettingsStore& store = platform::SettingsStore::Instance();
  const double start = rt::MonotonicSeconds();
  for (;;) {
    int written = 0;
    bool posted = false, full = false, claimed = false;
    try {
      store.Transaction([&] {
        claimed = gfnClaimedByOther(store.GetSetting(ExchangeApplication, ExchangeSection, SectionClaimKey, ""));
        full = !store.GetSetting(ExchangeApplication, ExchangeSection, mailbox, "").empty();
        if (claimed || full) return;
        written = gfnWriteRecords(firstSlot, lastSlot, firstRecord);
        if (written > 0)
          posted = !command || store.PostSetting(ExchangeApplication, ExchangeSection, mailbox, *command);
        if (posted && command) gsbRingMailbox(mailbox);
      });
    } catch (const std::exception& e) {
      errorText = e.what();
      return 0;
    }
    if (posted) {
      if (command) gsbWaitForTake(mailbox, PostWaitOldSeconds);
      return written;
    }
    if (claimed || full) {
      // The mailbox still holds another sender's command, or the host's records wait for their
      // reader: wait for the receiver to take the command, or the host to end its claim.
      if (rt::MonotonicSeconds() - start > MailboxFreeSeconds) {
        errorText = rt::errorDescription(errMailboxBusy) + ": " +
                    (claimed ? ExchangeSection + " is claimed by its host" : mailbox + " still holds a command");
        return -1;
      }
      // A full mailbox is tried again as soon as its receiver has taken the command.
      if (full) gsbWaitForTake(mailbox, 0.005);
      else gsbWaitSeconds(0.005f);
      continue;
    }
    return 0;  // the records could not be written
  }
}

}  // namespace

int gfnSendRecordsAndWait(int firstSlot, int lastSlot, int firstRecord, const std::string& key,
                          const std::string& subKey, const std::string& command, std::string& errorText) {
  return writeWhenFree(firstSlot, lastSlot, firstRecord, gfnMailboxKey(key, subKey), &command, errorText);
}

int gfnWriteRecordsWhenFree(int firstSlot, int lastSlot, int firstRecord, const std::string& key,
                            const std::string& subKey, std::string& errorText) {
  return writeWhenFree(firstSlot, lastSlot, firstRecord, gfnMailboxKey(key, subKey), nullptr, errorText);
}

}  // namespace ToolFrame
