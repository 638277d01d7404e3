#pragma once
// The host's client area, where the tools place their windows: a native window below the tool
// bar, right of the file pane, whose coordinates start at the pane's left edge (so that a tool
// placed at the pane's width shows at the area's left edge). The host grows to show the tool
// windows whole, within the screen's available area; what does not fit scrolls.
#include <QAbstractScrollArea>
#include <QRect>

class QTimer;

class ToolArea : public QAbstractScrollArea {
  Q_OBJECT
 public:
  // pane: the docked pane left of the area, whose width the coordinates start before.
  ToolArea(QWidget* pane, QWidget* parent);
  // The native window the tools embed into.
  long long Handle();
  // The tools' windows inside the area, in the area's coordinates; empty without X11.
  QRect ToolExtent() const;
  // Grows the main window to show the tools whole (within the screen) once their extent changed,
  // and sets the scroll ranges to what still does not fit.
  void Fit();
  // Places the native window after a change of the pane's width or of the scroll position.
  void Relayout();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  QWidget* pane_;
  QWidget* client_;
  QTimer* watch_;
  QRect lastExtent_;
};
