// Every window of the host at its starting size: no label, box or row smaller than it needs.
#include <QDialog>
#include <functional>
#include <memory>

#include "DialogFixture.h"
#include "host/frmAbout.h"
#include "reportkit/frmBanner.h"
#include "host/frmGlobalSystemSettings.h"
#include "host/frmHint.h"
#include "reportkit/frmReport.h"
#include "host/frmSysInfo.h"
#include "host/frmVeldra.h"
#include "host/frmVeldraUserInfo.h"
#include "../WindowFit.h"

namespace {
struct WindowCase {
  const char* name;
  std::function<std::unique_ptr<QWidget>()> make;
};

template <class Form>
WindowCase form(const char* name) {
  return {name, [] { return std::unique_ptr<QWidget>(new Form); }};
}
}  // namespace

using HostWindowSizes = DialogTest;

TEST_F(HostWindowSizes, EveryChildHasTheRoomItNeedsAtTheStartingSize) {
  const WindowCase cases[] = {
      form<frmAbout>("About"),
      {"File Information", [] { return std::unique_ptr<QWidget>(new frmFileInfo({})); }},
      form<frmShutDown>("Shut-down notice"),
      form<frmBanner>("Banner"),
      form<frmGlobalSystemSettings>("System Settings"),
      form<frmHint>("Hint"),
      form<frmReport>("Report"),
      form<frmSysInfo>("System Information"),
      form<frmVeldraUserInfo>("User Information"),
      form<frmVeldra>("Main window"),
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<QWidget> w = c.make();
    EXPECT_EQ(ClippedChildren(*w), "");
  }
}
