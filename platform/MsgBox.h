#pragma once
// Message boxes with the old codes (runtime/MessageHook.h: buttons 0-5, icons 16/32/48/64,
// default button 256/512, system-modal 4096, which is application-modal here; answers 1-7).
//
// Every box can be scripted, so that tests answer it and read what it said:
// - in this process: MsgBoxScript::Answer queues answers; the log lists every box shown;
// - across processes: VELDRA_MSGBOX_SCRIPT names a file with one answer a line ("6" or "Yes",
//   letter case ignored), taken in order by the programs that show boxes; VELDRA_MSGBOX_LOG
//   names a file to which each box is appended as one JSON line
//   {"title":...,"prompt":...,"style":...,"answer":...}.
// While scripted no box is shown; a box that finds no answer left takes its default button.
#include <QString>
#include <vector>

class QWidget;

namespace platform {

// Shows the box (or takes a scripted answer) and returns the answer code. An empty title is the
// program's title (rt::AppTitle). A prompt of more than 3000 characters or 50 lines is cut there
// (the box, and the log, say how much is not shown), and a box never grows taller than its
// screen: its prompt loses lines until it fits.
int MsgBox(const QString& prompt, int style = 0, const QString& title = {}, QWidget* parent = nullptr);

// The window that a box or dialog opened with `parent` belongs to: parent's window; without a
// parent the active window of this process, else an open modal dialog, else the window that was
// active last and is still shown, else the window embedded in another program's, else the one
// shown window (nullptr when none).
QWidget* BoxOwner(QWidget* parent);
// Raises and activates `box` once its event loop runs, so that it lies above its owner and takes
// the keyboard also where the desktop would leave the focus with the window that had it.
void BringToFront(QWidget& box);

// Routes the core's rt::MsgBox through MsgBox (texts converted by NamesToQString: Windows-1252,
// with the file names they carry as written). Programs call it once at start.
void InstallMsgBox();

namespace MsgBoxScript {
struct Shown {
  QString prompt;
  int style = 0;
  QString title;
  int answer = 0;
};
// Queues an answer and turns scripting on in this process.
void Answer(int answer);
// Scripting on without queued answers: every box takes its default button.
void SetScripted(bool on);
// Every box shown in this process, oldest first.
const std::vector<Shown>& Log();
// Forgets queued answers and the log, and turns in-process scripting off.
void Reset();
}  // namespace MsgBoxScript

}  // namespace platform
