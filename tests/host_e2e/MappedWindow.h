// What the start benchmarks watch on the X display: whether a program's window is mapped yet, and
// whether its program answers a window manager's ping, which it does only once its event loop runs
// (so whatever it builds before it returns there, as the host its tool bar, is built).
#pragma once

#include <poll.h>
#include <stdlib.h>
#include <xcb/xcb.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>

namespace mappedwindow {

// The process that owns a window, as its toolkit notes it (_NET_WM_PID); 0 when it notes none.
inline std::uint32_t WindowPid(xcb_connection_t* c, xcb_window_t window) {
  static const char kName[] = "_NET_WM_PID";
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof kName - 1, kName), nullptr);
  if (!atom) return 0;
  const xcb_atom_t pidAtom = atom->atom;
  free(atom);
  xcb_get_property_reply_t* p =
      xcb_get_property_reply(c, xcb_get_property(c, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
  std::uint32_t pid = 0;
  if (p && p->format == 32 && xcb_get_property_value_length(p) == 4)
    std::memcpy(&pid, xcb_get_property_value(p), sizeof pid);
  free(p);
  return pid;
}

// The mapped child of the root window whose caption starts with prefix, or 0 when there is none;
// with a pid, only a window of that process (another program's window of the same caption is not
// the one started).
inline xcb_window_t MappedTopWindow(xcb_connection_t* c, const std::string& prefix, std::uint32_t pid = 0) {
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
  if (!tree) return 0;
  xcb_window_t found = 0;
  const xcb_window_t* kids = xcb_query_tree_children(tree);
  for (int i = 0; i < xcb_query_tree_children_length(tree) && !found; ++i) {
    xcb_get_window_attributes_reply_t* a =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, kids[i]), nullptr);
    const bool viewable = a && a->map_state == XCB_MAP_STATE_VIEWABLE;
    free(a);
    if (!viewable) continue;
    xcb_get_property_reply_t* p = xcb_get_property_reply(
        c, xcb_get_property(c, 0, kids[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256), nullptr);
    if (p) {
      const std::string caption(static_cast<const char*>(xcb_get_property_value(p)),
                                std::size_t(xcb_get_property_value_length(p)));
      if (caption.rfind(prefix, 0) == 0 && (pid == 0 || WindowPid(c, kids[i]) == pid)) found = kids[i];
      free(p);
    }
  }
  free(tree);
  return found;
}

// True when a child of the root window is mapped and its caption starts with prefix.
inline bool TopWindowMapped(xcb_connection_t* c, const std::string& prefix) {
  return MappedTopWindow(c, prefix) != 0;
}

// Pings windows as a window manager does (_NET_WM_PING) on a connection of its own, which hears
// the answers that programs send to the root window.
class Pinger {
 public:
  Pinger() : c_(xcb_connect(nullptr, nullptr)) {
    if (xcb_connection_has_error(c_)) return;
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    // Programs answer to the root window with a structure or substructure notify mask.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    protocols_ = atom("WM_PROTOCOLS");
    ping_ = atom("_NET_WM_PING");
  }
  ~Pinger() { xcb_disconnect(c_); }
  Pinger(const Pinger&) = delete;
  Pinger& operator=(const Pinger&) = delete;

  // Pings window and waits up to timeoutSeconds for its answer.
  bool Answers(xcb_window_t window, double timeoutSeconds) {
    if (!ping_ || !window) return false;
    xcb_client_message_event_t ev;
    std::memset(&ev, 0, sizeof ev);
    ev.response_type = XCB_CLIENT_MESSAGE;
    ev.format = 32;
    ev.window = window;
    ev.type = protocols_;
    ev.data.data32[0] = ping_;
    ev.data.data32[1] = ++stamp_;
    ev.data.data32[2] = window;
    xcb_send_event(c_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&ev));
    xcb_flush(c_);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
    for (;;) {
      while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
        const bool answer = (e->response_type & 0x7f) == XCB_CLIENT_MESSAGE && isAnswer(window, e);
        free(e);
        if (answer) return true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0 || xcb_connection_has_error(c_)) return false;
      pollfd fd{xcb_get_file_descriptor(c_), POLLIN, 0};
      ::poll(&fd, 1, static_cast<int>(left.count()));
    }
  }

 private:
  xcb_atom_t atom(const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : 0;
    free(r);
    return a;
  }
  bool isAnswer(xcb_window_t window, const xcb_generic_event_t* e) const {
    const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
    return m->window == root_ && m->type == protocols_ && m->data.data32[0] == ping_ && m->data.data32[1] == stamp_ &&
           m->data.data32[2] == window;
  }

  xcb_connection_t* c_;
  xcb_window_t root_ = 0;
  xcb_atom_t protocols_ = 0, ping_ = 0;
  uint32_t stamp_ = 0;
};

}  // namespace mappedwindow
