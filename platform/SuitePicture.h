#pragma once
// The suite's picture, as its icon shows it: a luminaire's beam over a dark blue field.
#include <QPixmap>

namespace platform {

// The picture drawn at size × size pixels.
QPixmap SuitePicture(int size);

}  // namespace platform
