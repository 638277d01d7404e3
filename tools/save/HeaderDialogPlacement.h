#pragma once
// Where the saving tool's header dialogs appear: centred on the host window, which they find by
// its caption (the one the starting host wrote into its exchange section), and kept above other
// windows.
class QWidget;

namespace Stashor {

// Centres the dialog on the screen rectangle of the window whose caption is the host caption
// and makes it topmost; its size stays. Without such a window the dialog stays where the
// desktop puts it (on the screen), topmost all the same.
void gsbPlaceOverHost(QWidget& dialog);

}  // namespace Stashor
