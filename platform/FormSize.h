#pragma once
// Starting sizes and places of forms. A form's design size in twips is its starting size, never
// smaller than what it needs with this desktop's fonts (which are larger than the design's): a
// child placed by its position grows to its minimum size hint and its container (the form
// included) grows to hold it; a form with a layout starts at least at its layout's minimum size.
// A form placed over another window stays on the screen.
#include <QPoint>
#include <QRect>
#include <QSize>

class QLineEdit;
class QWidget;

namespace platform {

// Grows the children placed by position (at any depth, outside layouts) to their minimum size
// hints and their containers to hold them; then sizes the form at its design size in twips grown
// to what it needs. fixed keeps the form at that size (a fixed border). Called once the form's
// children exist; later moves by the form's own code keep their sizes.
void StartAtDesignSize(QWidget& form, double widthTwips, double heightTwips, bool fixed);

// What StartAtDesignSize does to the children alone: grows them and the form to hold them, the
// form's size otherwise unchanged. For forms whose size comes from elsewhere (stored settings).
void FitChildren(QWidget& form);
// FitChildren for the heights alone: every child as tall as it needs, the widths as designed (a
// small "+" button keeps its width where the style's least width for a button would widen it).
void FitChildHeights(QWidget& form);

// A child that its own code sizes (a placeholder fitted to its picture box each time it shows):
// the fitting above leaves it and what it holds as they are.
void KeepOwnSize(QWidget& child);

// Makes a text box at least as wide as a number text of that many characters needs (the form's
// start grows it and its container to that width).
void HoldCharacters(QLineEdit& box, int characters);

// The top-left corner that puts a window of the given size at wanted, moved the least so that it
// lies on the available area of the screen (the screen at wanted's centre, else the primary one);
// a window larger than the area keeps its top-left corner on it.
QPoint OnScreen(const QPoint& wanted, const QSize& size);

}  // namespace platform
