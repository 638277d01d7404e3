#pragma once
// The suite's help window: the help pages (HTML files of the help folder beside the programs)
// shown in a window of the program's own, with Contents, Back and Forward and the page's links;
// no desktop browser or launcher is asked, so Help answers on a desktop that has none.
//
// A program has one help window, which every Help button and F1 reuse. Opened while a modal
// dialog runs, it belongs to that dialog (it goes when the dialog goes), so that it takes clicks
// and keys while the dialog waits; otherwise it is a top-level window of its own.
#include <QString>

class QTextBrowser;
class QPushButton;
class QWidget;

namespace platform {

// Shows the page (a local file) in the help window and brings the window to the front; Contents
// opens contentsPage.
void ShowHelpPage(const QString& page, const QString& contentsPage);

// The help window shown last, or nullptr when there is none (for tests).
QWidget* HelpWindow();

}  // namespace platform
