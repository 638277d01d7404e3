#include "platform/Windows.h"
#include "platform/QtText.h"

#include "platform/FormSize.h"
#include "platform/KnownFolders.h"
#include "platform/Processes.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QSaveFile>
#include <QWidget>
#include <QWindow>
#include <csignal>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#ifdef VELDRA_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace platform::Windows {
namespace {

// ---- the window directory (no X11) ----------------------------------------------------------
// One file per published window in a private folder: the file's name is the handle, its text
// the owner's process id and the caption (UTF-8) on two lines.

// Kept in the per-user data folder (below VELDRA_HOME when set), private to the user.
QString directoryFolder() {
  try {
    const std::string folder = KnownFolders::UserDataFolder(true) + "/windows";
    KnownFolders::MakeFolders(folder, 0700);
    return PathToQString(folder);
  } catch (const std::exception&) {
    // Lookups then find nothing and publishing writes nothing; neither is fatal.
    return QString();
  }
}

// An ended program whose parent has not collected it yet no longer runs (Processes::IsAlive).
bool processRuns(qint64 pid) { return pid > 0 && pid <= INT_MAX && Processes::IsAlive(int(pid)); }

struct Entry {
  Handle handle = 0;
  qint64 pid = 0;
  QString caption;
};

bool readEntry(const QString& path, Entry& e) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QList<QByteArray> lines = f.readAll().split('\n');
  bool ok = false;
  e.handle = QFileInfo(path).fileName().toLongLong(&ok);
  if (!ok || lines.size() < 2) return false;
  e.pid = lines[0].toLongLong(&ok);
  if (!ok) return false;
  e.caption = QString::fromUtf8(lines[1]);
  return true;
}

QList<Entry> liveEntries() {
  QList<Entry> out;
  const QString folder = directoryFolder();
  if (folder.isEmpty()) return out;
  const QStringList names = QDir(folder).entryList(QDir::Files, QDir::Name);
  for (const QString& name : names) {
    Entry e;
    if (!readEntry(folder + '/' + name, e)) continue;
    if (!processRuns(e.pid)) {
      QFile::remove(folder + '/' + name);  // left behind by a program that has ended
      continue;
    }
    out.append(e);
  }
  return out;
}

void writeEntry(Handle h, const QString& caption) {
  const QString folder = directoryFolder();
  if (folder.isEmpty()) return;
  QSaveFile f(folder + '/' + QString::number(h));
  if (!f.open(QIODevice::WriteOnly)) return;
  f.write(QByteArray::number(qint64(getpid())) + '\n' + caption.toUtf8() + '\n');
  f.commit();
}

void removeEntry(Handle h) {
  const QString folder = directoryFolder();
  if (!folder.isEmpty()) QFile::remove(folder + '/' + QString::number(h));
}

// Handles given out here without X11: process id times 16 plus a running number, so that they
// are unique across programs and fit in 31 bits.
const char* const kHandleProperty = "veldraWindowHandle";
const char* const kEmbeddedProperty = "veldraEmbedded";

Handle syntheticHandle(QWidget* w) {
  const QVariant v = w->property(kHandleProperty);
  if (v.isValid()) return v.toLongLong();
  static int next = 0;
  next = next % 15 + 1;
  const Handle h = Handle(getpid()) * 16 + next;
  w->setProperty(kHandleProperty, QVariant::fromValue<qint64>(h));
  return h;
}

QHash<Handle, QPointer<QWidget>>& published() {
  static QHash<Handle, QPointer<QWidget>> p;
  return p;
}

class DirectoryKeeper : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* o, QEvent* ev) override {
    if (ev->type() == QEvent::WindowTitleChange) {
      auto* w = static_cast<QWidget*>(o);
      writeEntry(syntheticHandle(w), w->windowTitle());
    }
    return false;
  }
};

#ifdef VELDRA_HAVE_XCB
// ---- X11 --------------------------------------------------------------------------------------

xcb_connection_t* connection() {
  auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  return x11 ? x11->connection() : nullptr;
}

xcb_window_t rootOf(xcb_connection_t* c) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  return xcb_setup_roots_iterator(setup).data->root;
}

xcb_atom_t atom(xcb_connection_t* c, const char* name) {
  xcb_intern_atom_reply_t* r =
      xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
  const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
  free(r);
  return a;
}

// Every window below root, level by level (top-level windows first).
QList<xcb_window_t> allWindows(xcb_connection_t* c) {
  QList<xcb_window_t> out;
  QList<xcb_window_t> level{rootOf(c)};
  for (int depth = 0; depth < 8 && !level.isEmpty(); ++depth) {
    QList<xcb_query_tree_cookie_t> cookies;
    for (xcb_window_t w : level) cookies.append(xcb_query_tree(c, w));
    QList<xcb_window_t> next;
    for (auto cookie : cookies) {
      xcb_query_tree_reply_t* r = xcb_query_tree_reply(c, cookie, nullptr);
      if (!r) continue;
      const xcb_window_t* kids = xcb_query_tree_children(r);
      for (int i = 0; i < xcb_query_tree_children_length(r); ++i) next.append(kids[i]);
      free(r);
    }
    out += next;
    level = next;
  }
  return out;
}

QString captionOf(xcb_connection_t* c, xcb_get_property_cookie_t netName, xcb_get_property_cookie_t wmName) {
  QString caption;
  xcb_get_property_reply_t* r = xcb_get_property_reply(c, netName, nullptr);
  if (r && xcb_get_property_value_length(r) > 0)
    caption = QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r)),
                                xcb_get_property_value_length(r));
  free(r);
  r = xcb_get_property_reply(c, wmName, nullptr);
  if (caption.isEmpty() && r && xcb_get_property_value_length(r) > 0)
    caption = QString::fromLatin1(static_cast<const char*>(xcb_get_property_value(r)),
                                  xcb_get_property_value_length(r));
  free(r);
  return caption;
}
#endif

}  // namespace

bool HasX11() {
#ifdef VELDRA_HAVE_XCB
  return connection() != nullptr;
#else
  return false;
#endif
}

namespace {
// Waits on a window for its first expose, then queues the work on the widget and goes.
class ExposeWait : public QObject {
 public:
  ExposeWait(QWindow* window, QWidget* widget, std::function<void()> then)
      : QObject(window), widget_(widget), then_(std::move(then)) {
    window->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* window = static_cast<QWindow*>(watched);
    if (event->type() == QEvent::Expose && window->isExposed()) {
      window->removeEventFilter(this);
      if (widget_) QMetaObject::invokeMethod(widget_, std::move(then_), Qt::QueuedConnection);
      deleteLater();
    }
    return false;
  }

 private:
  QPointer<QWidget> widget_;
  std::function<void()> then_;
};
}  // namespace

void AfterExposed(QWidget* widget, std::function<void()> then) {
  QWindow* window = widget->window()->windowHandle();
  if (!window || window->isExposed())
    QMetaObject::invokeMethod(widget, std::move(then), Qt::QueuedConnection);
  else
    new ExposeWait(window, widget, std::move(then));
}

Handle HandleOf(QWidget* window) {
  if (!window) return 0;
  QWidget* top = window->window();
  if (HasX11()) return Handle(top->winId());
  return syntheticHandle(top);
}

void Publish(QWidget* window) {
  if (!window || HasX11()) return;
  QWidget* top = window->window();
  const Handle h = syntheticHandle(top);
  if (published().contains(h)) return;
  published().insert(h, top);
  static DirectoryKeeper* keeper = new DirectoryKeeper(qApp);
  top->installEventFilter(keeper);
  QObject::connect(top, &QObject::destroyed, [h] {
    published().remove(h);
    removeEntry(h);
  });
  writeEntry(h, top->windowTitle());
}

bool Exists(Handle handle) {
  if (handle <= 0) return false;
#ifdef VELDRA_HAVE_XCB
  if (xcb_connection_t* c = connection()) {
    xcb_get_window_attributes_reply_t* r = xcb_get_window_attributes_reply(
        c, xcb_get_window_attributes(c, xcb_window_t(handle)), nullptr);
    const bool ok = r != nullptr;
    free(r);
    return ok;
  }
#endif
  if (auto it = published().find(handle); it != published().end()) return !it->isNull();
  for (const Entry& e : liveEntries())
    if (e.handle == handle) return true;
  return false;
}

Handle FindByCaption(const QString& caption) {
#ifdef VELDRA_HAVE_XCB
  if (xcb_connection_t* c = connection()) {
    const xcb_atom_t netWmName = atom(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
    const QList<xcb_window_t> windows = allWindows(c);
    QList<QPair<xcb_get_property_cookie_t, xcb_get_property_cookie_t>> cookies;
    for (xcb_window_t w : windows)
      cookies.append({xcb_get_property(c, 0, w, netWmName, utf8, 0, 1024),
                      xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 1024)});
    Handle found = 0;
    for (int i = 0; i < windows.size(); ++i) {
      const QString text = captionOf(c, cookies[i].first, cookies[i].second);
      if (!found && !text.isEmpty() && text.compare(caption, Qt::CaseInsensitive) == 0) found = windows[i];
    }
    return found;
  }
#endif
  for (const Entry& e : liveEntries())
    if (e.caption.compare(caption, Qt::CaseInsensitive) == 0) return e.handle;
  return 0;
}

#ifdef VELDRA_HAVE_XCB
namespace {
// The first shown top-level window of the process, with that caption unless it is empty.
xcb_window_t windowOfProcess(xcb_connection_t* c, int pid, const QString& caption) {
  const xcb_atom_t netWmPid = atom(c, "_NET_WM_PID");
  const xcb_atom_t netWmName = atom(c, "_NET_WM_NAME");
  const xcb_atom_t utf8 = atom(c, "UTF8_STRING");
  const QList<xcb_window_t> windows = allWindows(c);
  QList<xcb_get_property_cookie_t> pids, netNames, names;
  QList<xcb_get_window_attributes_cookie_t> attrs;
  for (xcb_window_t w : windows) {
    pids.append(xcb_get_property(c, 0, w, netWmPid, XCB_ATOM_CARDINAL, 0, 1));
    attrs.append(xcb_get_window_attributes(c, w));
    netNames.append(xcb_get_property(c, 0, w, netWmName, utf8, 0, 1024));
    names.append(xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 0, 1024));
  }
  xcb_window_t found = 0;
  for (int i = 0; i < windows.size(); ++i) {
    xcb_get_property_reply_t* p = xcb_get_property_reply(c, pids[i], nullptr);
    xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, attrs[i], nullptr);
    const QString text = captionOf(c, netNames[i], names[i]);
    if (!found && p && a && xcb_get_property_value_length(p) == 4 &&
        *static_cast<const uint32_t*>(xcb_get_property_value(p)) == uint32_t(pid) &&
        a->map_state == XCB_MAP_STATE_VIEWABLE && !a->override_redirect &&
        (caption.isEmpty() || text.compare(caption, Qt::CaseInsensitive) == 0))
      found = windows[i];
    free(p);
    free(a);
  }
  return found;
}
}  // namespace
#endif

Handle FindByProcessId(int pid, const QString& caption) {
  if (pid <= 0) return 0;
#ifdef VELDRA_HAVE_XCB
  if (xcb_connection_t* c = connection()) return windowOfProcess(c, pid, caption);
#endif
  for (const Entry& e : liveEntries())
    if (e.pid == pid && (caption.isEmpty() || e.caption.compare(caption, Qt::CaseInsensitive) == 0)) return e.handle;
  return 0;
}

bool ActivateByProcessId(int pid) {
  if (pid <= 0) return false;
#ifdef VELDRA_HAVE_XCB
  if (xcb_connection_t* c = connection()) {
    const xcb_window_t found = windowOfProcess(c, pid, QString());
    if (!found) return false;
    const uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c, found, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    // Ask a window manager, if one runs, to activate a top-level window.
    xcb_client_message_event_t ev{};
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = found;
    ev.type = atom(c, "_NET_ACTIVE_WINDOW");
    ev.data.data32[0] = 2;  // from a pager: the request is the user's
    xcb_send_event(c, 0, rootOf(c),
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&ev));
    xcb_flush(c);
    return true;
  }
#endif
  for (auto it = published().begin(); it != published().end(); ++it)
    if (pid == getpid() && !it->isNull() && (*it)->isVisible()) {
      (*it)->raise();
      return true;
    }
  return FindByProcessId(pid, QString()) != 0;
}

namespace {
void watchEmbeddedDialogs();

// An embedded window has no title bar and no window manager to raise it: a press of a mouse button
// anywhere on it brings it in front of the other windows embedded beside it, and the press goes on
// to the control under the pointer. (Only what shows of a window behind another can be clicked.)
class RaiseEmbeddedOnPress : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::MouseButtonPress) return false;
    auto* w = qobject_cast<QWidget*>(watched);
    QWidget* top = w ? w->window() : nullptr;
    if (top && top->isVisible() && IsEmbedded(top) && top->windowHandle()) top->windowHandle()->raise();
    return false;
  }
};

void watchPressesOnEmbedded() {
  static RaiseEmbeddedOnPress* raiser = nullptr;
  if (!raiser) qApp->installEventFilter(raiser = new RaiseEmbeddedOnPress(qApp));
}
}  // namespace

bool Embed(QWidget* window, Handle host) {
  if (!window || host <= 0 || !HasX11() || !Exists(host)) return false;
  QWidget* top = window->window();
  top->winId();  // makes sure the native window exists
  QWindow* foreign = QWindow::fromWinId(WId(host));
  if (!foreign) return false;
  foreign->setParent(nullptr);
  // The foreign window lives as long as the embedded one.
  QObject::connect(top, &QObject::destroyed, foreign, &QObject::deleteLater);
  top->windowHandle()->setParent(foreign);
  top->setProperty(kEmbeddedProperty, true);
  watchEmbeddedDialogs();
  watchPressesOnEmbedded();
  return true;
}

bool IsEmbedded(QWidget* window) {
  return window && window->window()->property(kEmbeddedProperty).toBool();
}

QWidget* DialogParent(QWidget* owner) { return IsEmbedded(owner) ? nullptr : owner; }

namespace {

// The top-level window of another program's window holder, as a window Qt takes as a transient
// parent (made for dialog, and deleted with it); holder itself when it is that window.
QWindow* managedTopOf(QWindow* holder, QObject& dialog) {
#ifdef VELDRA_HAVE_XCB
  // The host's own top-level window, of which the holder is a child: the first window up the tree
  // that the window manager manages (it has WM_STATE), not the manager's frame around it, as a
  // manager keeps a window above the client window it names; without a manager, the child of the
  // root window.
  if (xcb_connection_t* c = connection()) {
    const xcb_window_t root = rootOf(c);
    const xcb_atom_t wmState = atom(c, "WM_STATE");
    const auto managed = [&](xcb_window_t w) {
      xcb_get_property_reply_t* r =
          xcb_get_property_reply(c, xcb_get_property(c, 0, w, wmState, wmState, 0, 1), nullptr);
      const bool has = r && r->type == wmState;
      free(r);
      return has;
    };
    xcb_window_t w = xcb_window_t(holder->winId()), top = w;
    while (w && w != root) {
      top = w;
      if (managed(w)) break;
      xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, w), nullptr);
      w = tree ? tree->parent : 0;
      free(tree);
    }
    if (top != xcb_window_t(holder->winId()))
      if (QWindow* outer = QWindow::fromWinId(WId(top))) {
        QObject::connect(&dialog, &QObject::destroyed, outer, &QObject::deleteLater);
        holder = outer;
      }
  }
#endif
  return holder;
}

// The host's top-level window that holds the embedded window of owner, as a window Qt takes as
// a transient parent (made for dialog, and deleted with it).
QWindow* hostWindowOf(QWidget* owner, QObject& dialog) {
  QWindow* holder = owner->window()->windowHandle();
  while (holder && holder->parent()) holder = holder->parent();  // the host's window that holds it
  return holder ? managedTopOf(holder, dialog) : nullptr;
}

// Centres a window over another one (a window of another program), kept on the screen; a window
// that its own code has placed stays there.
void centreOver(QWidget& w, Handle over) {
  const QRect r = Rect(over);
  if (r.isEmpty() || w.testAttribute(Qt::WA_Moved)) return;
  const QSize size = w.frameGeometry().size();
  w.move(OnScreen(r.center() - QPoint(size.width() / 2, size.height() / 2), size));
}

// Qt centres a dialog over its parent widget, which a dialog of an embedded window lacks or
// cannot use: it is centred over the host's window when it shows.
class CentreOnShow : public QObject {
 public:
  CentreOnShow(QObject* parent, Handle over) : QObject(parent), over_(over) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (auto* w = qobject_cast<QWidget*>(watched); w && event->type() == QEvent::Show) centreOver(*w, over_);
    return false;
  }

 private:
  Handle over_;
};

// The host's main window that the dialogs of this program (a tool the host started) stay above;
// 0 for none.
Handle gHostWindow = 0;

// A window whose parent widget is an embedded window (a tool's own dialog) has no transient
// parent, as Qt takes only a top-level one: when it shows, it is given the host's window and
// centred over it. A dialog without a parent widget in a tool the host started is given the
// host's main window, where it shows: a click on the host never buries it.
class EmbeddedDialogs : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject* watched, QEvent* event) override {
    auto* w = qobject_cast<QWidget*>(watched);
    // Dialogs only (tool windows among them, which have no task-bar button): a combo box's list or
    // a menu opens where its control is.
    if (event->type() != QEvent::Show || !w || (w->windowType() != Qt::Dialog && w->windowType() != Qt::Tool) ||
        !w->windowHandle() || w->windowHandle()->transientParent())
      return false;
    if (IsEmbedded(w->parentWidget())) {
      if (QWindow* host = hostWindowOf(w->parentWidget(), *w)) {
        w->windowHandle()->setTransientParent(host);
        centreOver(*w, Handle(host->winId()));
      }
    } else if (!w->parentWidget() && gHostWindow != 0 && !IsEmbedded(w) && Exists(gHostWindow)) {
      // The window the host named may be one inside its main window (the tool area a tool is
      // embedded in): the dialog is kept above the top-level window that holds it.
      if (QWindow* host = QWindow::fromWinId(WId(gHostWindow))) {
        QObject::connect(w, &QObject::destroyed, host, &QObject::deleteLater);
        w->windowHandle()->setTransientParent(managedTopOf(host, *w));
      }
    }
    return false;
  }
};

void watchEmbeddedDialogs() {
  static EmbeddedDialogs* dialogs = nullptr;
  if (!dialogs) qApp->installEventFilter(dialogs = new EmbeddedDialogs(qApp));
}

}  // namespace

void KeepDialogsAboveHost(Handle host) {
  gHostWindow = host;
  if (host != 0 && qApp) watchEmbeddedDialogs();
}

void KeepAboveOwner(QWidget& dialog, QWidget* owner) {
  if (!IsEmbedded(owner) || dialog.parentWidget()) return;
  QWindow* host = hostWindowOf(owner, dialog);
  if (!host) return;
  dialog.winId();  // the native window, made without a transient parent
  dialog.windowHandle()->setTransientParent(host);
  dialog.installEventFilter(new CentreOnShow(&dialog, Handle(host->winId())));
}

void Move(QWidget* window, int x, int y, int width, int height) {
  if (!window) return;
  QWidget* top = window->window();
  if (IsEmbedded(top) && top->windowHandle()) {
    top->windowHandle()->setGeometry(x, y, width, height);
    top->resize(width, height);
    return;
  }
  top->setGeometry(x, y, width, height);
}

QRect Rect(Handle handle) {
  if (handle <= 0) return {};
#ifdef VELDRA_HAVE_XCB
  if (xcb_connection_t* c = connection()) {
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, xcb_window_t(handle)), nullptr);
    if (!g) return {};
    QRect r(0, 0, g->width, g->height);
    xcb_translate_coordinates_reply_t* t = xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, xcb_window_t(handle), g->root, 0, 0), nullptr);
    if (t) r.moveTo(t->dst_x, t->dst_y);
    free(t);
    free(g);
    return r;
  }
#endif
  if (auto it = published().find(handle); it != published().end() && !it->isNull())
    return (*it)->frameGeometry();
  return {};
}

QList<QRect> ChildRects(Handle handle) {
  QList<QRect> out;
  if (handle <= 0) return out;
#ifdef VELDRA_HAVE_XCB
  if (xcb_connection_t* c = connection()) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, xcb_window_t(handle)), nullptr);
    if (!tree) return out;
    const xcb_window_t* kids = xcb_query_tree_children(tree);
    const int n = xcb_query_tree_children_length(tree);
    QList<xcb_get_window_attributes_cookie_t> attrs;
    QList<xcb_get_geometry_cookie_t> geometries;
    for (int i = 0; i < n; ++i) {
      attrs.append(xcb_get_window_attributes(c, kids[i]));
      geometries.append(xcb_get_geometry(c, kids[i]));
    }
    for (int i = 0; i < n; ++i) {
      xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c, attrs[i], nullptr);
      xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, geometries[i], nullptr);
      if (a && g && a->map_state == XCB_MAP_STATE_VIEWABLE) out.append(QRect(g->x, g->y, g->width, g->height));
      free(a);
      free(g);
    }
    free(tree);
  }
#endif
  return out;
}

void SetTopmost(QWidget* window, bool topmost) {
  if (!window) return;
  QWidget* top = window->window();
  const bool visible = top->isVisible();
  top->setWindowFlag(Qt::WindowStaysOnTopHint, topmost);
  if (visible) top->show();  // changing the flags hides the window
}

}  // namespace platform::Windows
