#pragma once
// An X server of a test's own (Xvfb), with one screen of a given size, and what the test reads of
// its windows: the window tree, captions, rectangles, stacking lists, pictures.
#include <stdlib.h>
#include <unistd.h>

#include <QImage>
#include <QRect>
#include <xcb/xcb.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FolderWait.h"
#include "platform/Processes.h"

// An X server of the test's own, with one screen of the given size.
class OwnScreen {
 public:
  OwnScreen(int width, int height) {
    namespace P = platform::Processes;
    const auto exists = [](const std::string& path) { return std::filesystem::exists(path); };
    for (int n = 40 + getpid() % 200, tries = 0; tries < 20 && !c_; ++n, ++tries) {
      if (exists("/tmp/.X" + std::to_string(n) + "-lock") || exists("/tmp/.X11-unix/X" + std::to_string(n))) continue;
      const std::string name = ":" + std::to_string(n);
      const auto started = P::Start("/usr/bin/Xvfb", {name, "-screen", "0", std::to_string(width) + "x" +
                                                      std::to_string(height) + "x24", "-nolisten", "tcp"});
      if (!started.ok()) return;
      pid_ = started.pid;
      // The server is up when its socket answers; each socket made in the folder wakes the wait.
      waitForFolder("/tmp/.X11-unix", [&] {
        if (!P::IsAlive(pid_)) return true;
        if (!exists("/tmp/.X11-unix/X" + std::to_string(n))) return false;
        xcb_connection_t* c = xcb_connect(name.c_str(), nullptr);
        if (xcb_connection_has_error(c)) {
          xcb_disconnect(c);
          return false;
        }
        c_ = c;
        name_ = name;
        return true;
      });
      if (!c_) P::CloseOrTerminate(pid_, 2);
    }
  }
  ~OwnScreen() {
    if (c_) xcb_disconnect(c_);
    if (pid_ > 0) platform::Processes::CloseOrTerminate(pid_, 2);
  }
  xcb_connection_t* connection() const { return c_; }
  const std::string& name() const { return name_; }
  xcb_window_t root() const { return xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root; }

  std::vector<xcb_window_t> children(xcb_window_t w) const {
    std::vector<xcb_window_t> out;
    xcb_query_tree_reply_t* r = xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr);
    if (!r) return out;
    const xcb_window_t* kids = xcb_query_tree_children(r);
    out.assign(kids, kids + xcb_query_tree_children_length(r));
    free(r);
    return out;
  }
  xcb_window_t parent(xcb_window_t w) const {
    xcb_query_tree_reply_t* r = xcb_query_tree_reply(c_, xcb_query_tree(c_, w), nullptr);
    const xcb_window_t p = r ? r->parent : 0;
    free(r);
    return p;
  }
  bool viewable(xcb_window_t w) const {
    xcb_get_window_attributes_reply_t* a = xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, w), nullptr);
    const bool on = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    free(a);
    return on;
  }
  // The window's rectangle on the screen.
  QRect rect(xcb_window_t w) const {
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr);
    if (!g) return {};
    QRect r(0, 0, g->width, g->height);
    xcb_translate_coordinates_reply_t* t =
        xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, w, g->root, 0, 0), nullptr);
    if (t) r.moveTo(t->dst_x, t->dst_y);
    free(t);
    free(g);
    return r;
  }
  // Moves w within its parent by (dx, dy), as a user dragging it would.
  void moveBy(xcb_window_t w, int dx, int dy) const {
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr);
    if (!g) return;
    const uint32_t at[] = {uint32_t(g->x + dx), uint32_t(g->y + dy)};
    free(g);
    xcb_configure_window(c_, w, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, at);
    xcb_flush(c_);
  }
  // The window that w is kept above (WM_TRANSIENT_FOR), 0 when none.
  xcb_window_t transientFor(xcb_window_t w) const {
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, w, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 0, 1), nullptr);
    xcb_window_t owner = 0;
    if (r && xcb_get_property_value_length(r) >= int(sizeof(xcb_window_t)))
      owner = *static_cast<const xcb_window_t*>(xcb_get_property_value(r));
    free(r);
    return owner;
  }
  // Asks a top-level window to close, as a window manager's close button does.
  void askToClose(xcb_window_t w) const {
    const auto atom = [this](const char* name) {
      xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(strlen(name)), name), nullptr);
      const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
      free(r);
      return a;
    };
    xcb_client_message_event_t e{};
    e.response_type = XCB_CLIENT_MESSAGE;
    e.format = 32;
    e.window = w;
    e.type = atom("WM_PROTOCOLS");
    e.data.data32[0] = atom("WM_DELETE_WINDOW");
    e.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c_, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&e));
    xcb_flush(c_);
  }
  std::string caption(xcb_window_t w) const {
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    std::string text;
    if (r && xcb_get_property_value_length(r) > 0)
      text.assign(static_cast<const char*>(xcb_get_property_value(r)), std::size_t(xcb_get_property_value_length(r)));
    free(r);
    return text;
  }
  // The first window below w (w included) whose caption starts with text.
  xcb_window_t find(xcb_window_t w, const std::string& text) const {
    if (caption(w).rfind(text, 0) == 0) return w;
    for (xcb_window_t k : children(w))
      if (xcb_window_t f = find(k, text)) return f;
    return 0;
  }
  xcb_atom_t atom(const char* name) const {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, uint16_t(strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return a;
  }
  // The windows that a window property of w lists (a window manager's lists on the root window).
  std::vector<xcb_window_t> windowList(xcb_window_t w, const char* property) const {
    std::vector<xcb_window_t> out;
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, atom(property), XCB_ATOM_WINDOW, 0, 1024), nullptr);
    if (r) {
      const auto* v = static_cast<const xcb_window_t*>(xcb_get_property_value(r));
      out.assign(v, v + xcb_get_property_value_length(r) / int(sizeof(xcb_window_t)));
    }
    free(r);
    return out;
  }
  // The child of the root window that holds w (a window manager's frame of it, or w itself).
  xcb_window_t topOf(xcb_window_t w) const {
    while (w && parent(w) != root()) w = parent(w);
    return w;
  }
  QImage grab(const QRect& r) const {
    xcb_get_image_reply_t* img = xcb_get_image_reply(
        c_, xcb_get_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, root(), int16_t(r.x()), int16_t(r.y()), uint16_t(r.width()),
                          uint16_t(r.height()), ~0u),
        nullptr);
    if (!img) return {};
    const QImage out = QImage(xcb_get_image_data(img), r.width(), r.height(), QImage::Format_RGB32).copy();
    free(img);
    return out;
  }

 private:
  xcb_connection_t* c_ = nullptr;
  int pid_ = 0;
  std::string name_;
};
