#include "platform/FormSize.h"
#include "tools/save/HeaderDialogPlacement.h"

#include <QRect>
#include <QWidget>
#include <cmath>

#include "platform/QtText.h"
#include "platform/Windows.h"
#include "tools/save/frmSave.h"

namespace Stashor {

void gsbPlaceOverHost(QWidget& dialog) {
  namespace W = platform::Windows;
  const W::Handle host = W::FindByCaption(platform::ToQString(HostCaption));
  const QRect r = host != 0 ? W::Rect(host) : QRect();
  if (!r.isEmpty()) {
    const int x = static_cast<int>(std::lround(r.left() + r.width() / 2.0 - dialog.width() / 2.0));
    const int y = static_cast<int>(std::lround(r.top() + r.height() / 2.0 - dialog.height() / 2.0));
    // Kept on the screen when the window it is centred over is smaller or lies near an edge.
    dialog.move(platform::OnScreen(QPoint(x, y), dialog.frameGeometry().size()));
  }
  W::SetTopmost(&dialog, true);
}

}  // namespace Stashor
