#pragma once
// The host's dialogs take their placing helpers from platform/ under the host module's names.
#include "platform/DialogGeometry.h"

namespace VeldraMain {
using platform::CentreOnScreen;
using platform::FitFixedDialog;
using platform::MakeFixedDialog;
using platform::PathFromQString;
using platform::PathToQString;
using platform::TwipsRect;
using platform::TwipsToPixels;
}  // namespace VeldraMain
