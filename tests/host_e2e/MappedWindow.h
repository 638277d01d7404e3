// What the start benchmarks watch on the X display: whether a program's window is mapped yet.
#pragma once

#include <stdlib.h>
#include <xcb/xcb.h>

#include <string>

namespace mappedwindow {

// True when a child of the root window is mapped and its caption starts with prefix.
inline bool TopWindowMapped(xcb_connection_t* c, const std::string& prefix) {
  const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
  xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
  if (!tree) return false;
  bool found = false;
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
      found = caption.rfind(prefix, 0) == 0;
      free(p);
    }
  }
  free(tree);
  return found;
}

}  // namespace mappedwindow
