// ToolFrame: the older post-and-wait that the tool programs use to answer their host.
#include "exchange/ToolFrameTools.h"
#include "platform/SettingsStore.h"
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

}  // namespace ToolFrame
