#pragma once
// Native windows across programs: the handle of a window, embedding a window of this program
// into a window of another, placing it, and finding or testing windows by handle, caption or
// process.
//
// On X11 these work on the real X windows of every program on the display. Without X11
// (offscreen, Wayland) windows stay top-level, and the lookups go through a window directory
// that each program keeps of its published windows (Publish); handles are then numbers that
// this layer gives out.
#include <QList>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>

class QWidget;

namespace platform::Windows {

// A window handle as the programs pass it around (in decimal on command lines); 0 is none.
// Values fit in 31 bits.
using Handle = std::int64_t;

// True when the application runs on X11 (the xcb platform).
bool HasX11();

// The handle of a widget's window (the window is created when it has none yet).
Handle HandleOf(QWidget* window);

// Runs then once the widget's window has been exposed (shown and painted once), after the events
// already queued: queued at once when it is exposed already. A window that shows before it loads
// what it shows calls this after show(). Nothing runs when the widget is gone by then.
void AfterExposed(QWidget* widget, std::function<void()> then);

// Makes a window of this program findable by other programs (its caption follows the window's
// title; the entry goes with the window). Needed only where there is no X11; harmless on X11.
void Publish(QWidget* window);

// IsWindow: the handle names a window that exists.
bool Exists(Handle handle);

// FindWindow by caption (letter case ignored): the first window with that caption, 0 when none.
// Top-level windows come first, then windows embedded into others.
Handle FindByCaption(const QString& caption);

// The first shown top-level window of a process whose caption is `caption` (letter case ignored;
// any caption when empty), 0 when none.
Handle FindByProcessId(int pid, const QString& caption);

// Brings the window of a process to the front. False when the process shows no window.
bool ActivateByProcessId(int pid);

// SetParent: puts the top-level window of this program inside the native window host of
// another program. Returns false (the window stays top-level) where there is no X11, when host
// is 0, or when the host window does not exist. An embedded window is no longer a top-level
// window for Qt, and QCoreApplication::quit() is refused while it is open: a program closes it
// (QWidget::close) before it quits. A window whose parent widget is the embedded window is kept
// above the host's top-level window and centred over it when it shows. A mouse press anywhere on an
// embedded window brings it in front of the windows embedded beside it (it has no title bar for a
// window manager to raise it by); the press goes on to the control under the pointer.
bool Embed(QWidget* window, Handle host);
// True when the window has been embedded by Embed.
bool IsEmbedded(QWidget* window);
// The parent widget for a dialog that `owner` opens: owner itself, or none when owner's window is
// embedded (Qt takes only a top-level window as a dialog's transient parent). A dialog made with
// this parent is handed to KeepAboveOwner before it is shown.
QWidget* DialogParent(QWidget* owner);
// A dialog of an embedded window is a top-level window of its own, kept above the top-level
// window of the other program that holds the embedded one. Does nothing when owner is not
// embedded (the dialog's parent widget keeps it above its owner then).
void KeepAboveOwner(QWidget& dialog, QWidget* owner);

// Every dialog of this program that has no parent widget (a box, a file dialog, a dialog made
// without an owner) is kept above the window host (a tool's host's main window) from the moment it
// shows, as a dialog of an embedded window is kept above the host: a click on the host, however
// large, leaves it in front. 0 ends it.
void KeepDialogsAboveHost(Handle host);

// MoveWindow: position and size in pixels, relative to the parent (the host window when
// embedded, the screen otherwise).
void Move(QWidget* window, int x, int y, int width, int height);

// Screen rectangle of any window (GetWindowRect), empty when unknown.
QRect Rect(Handle handle);

// The rectangles of the shown windows inside a window (those embedded into it), relative to it;
// empty without X11.
QList<QRect> ChildRects(Handle handle);

// SetWindowPos with HWND_TOPMOST / HWND_NOTOPMOST.
void SetTopmost(QWidget* window, bool topmost);

}  // namespace platform::Windows
