/*
 * Finds another process's visible top-level window over an X11 connection, then reports its
 * rectangle or moves it. Both public operations go through FindWindow, which lists the top-level
 * windows and tests each for process id and visibility. Queries wait for the server's reply, and a
 * null reply counts as not found, since a foreign window can vanish between two requests.
 */
#include "platform/qt/ProcessWindows.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace pellora {
namespace {

template <typename Reply>
using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

// Replies from xcb are allocated with malloc and belong to the caller, so free is the deleter; a
// null reply stays a null pointer.
template <typename Reply>
ReplyPtr<Reply> Own(Reply* reply) {
    return ReplyPtr<Reply>(reply, &std::free);
}

xcb_connection_t* Connection() {
    // Null without an application object or when Qt runs on another platform, which later reads as
    // no window found.
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    auto reply = Own(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::string(name).size()), name), nullptr));
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

std::vector<xcb_window_t> WindowList(xcb_connection_t* c, xcb_window_t window, xcb_atom_t property) {
    std::vector<xcb_window_t> windows;
    if (property == XCB_ATOM_NONE) return windows;
    // The length counts 32-bit units, so at most 4096 windows are read.
    auto reply = Own(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, property, XCB_ATOM_WINDOW, 0, 4096), nullptr));
    // A missing property comes back with format 0, so this also covers a window that lacks it.
    if (!reply || reply->format != 32) return windows;
    const auto* values = static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    // The value length is in bytes: 12 bytes are three window ids.
    windows.assign(values, values + xcb_get_property_value_length(reply.get()) / 4);
    return windows;
}

// The window manager's list of client windows; without a window manager the root's children.
std::vector<xcb_window_t> TopLevelWindows(xcb_connection_t* c, xcb_window_t root) {
    std::vector<xcb_window_t> windows = WindowList(c, root, Atom(c, "_NET_CLIENT_LIST"));
    if (!windows.empty()) return windows;
    // Without a window manager, top-level windows are direct children of the root.
    auto tree = Own(xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr));
    if (!tree) return windows;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    windows.assign(children, children + xcb_query_tree_children_length(tree.get()));
    return windows;
}

bool OfProcess(xcb_connection_t* c, xcb_window_t window, xcb_atom_t pidAtom, long long pid) {
    auto reply = Own(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr));
    // The length test guards the read below: a property of another type returns no value bytes.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4) return false;
    return *static_cast<const uint32_t*>(xcb_get_property_value(reply.get())) == pid;
}

bool Shown(xcb_connection_t* c, xcb_window_t window) {
    auto reply = Own(xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    // Viewable means that the window and all its ancestors are mapped, so a minimised window does
    // not count.
    return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
}

// A window of 0 means nothing was found. The connection is borrowed, not owned.
struct Found {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    xcb_window_t window = 0;
};

Found FindWindow(xcb_connection_t* c, long long pid) {
    Found found;
    if (pid <= 0 || !c) return found;
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    if (!screen) return found;
    const xcb_atom_t pidAtom = Atom(c, "_NET_WM_PID");
    if (pidAtom == XCB_ATOM_NONE) return found;
    for (xcb_window_t window : TopLevelWindows(c, screen->root))
        if (OfProcess(c, window, pidAtom, pid) && Shown(c, window)) {
            found = {c, screen->root, window};
            break;
        }
    return found;
}

}  // namespace

std::optional<QRect> ProcessWindowRect(long long pid) {
    return ProcessWindowRect(Connection(), pid);
}

std::optional<QRect> ProcessWindowRect(xcb_connection_t* connection, long long pid) {
    const Found found = FindWindow(connection, pid);
    if (!found.window) return std::nullopt;
    xcb_connection_t* c = found.connection;
    auto geometry = Own(xcb_get_geometry_reply(c, xcb_get_geometry(c, found.window), nullptr));
    // The geometry's own position is relative to the parent, which may be a window manager's
    // frame. Translating the window's point (0, 0) to the root gives its screen position.
    auto origin = Own(xcb_translate_coordinates_reply(
        c, xcb_translate_coordinates(c, found.window, found.root, 0, 0), nullptr));
    if (!geometry || !origin) return std::nullopt;
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

bool MoveProcessWindow(long long pid, QPoint topLeft) {
    const Found found = FindWindow(Connection(), pid);
    if (!found.window) return false;
    // The values must follow the order of the mask bits, x before y. Negative coordinates travel
    // as their two's complement bits.
    const uint32_t values[] = {static_cast<uint32_t>(topLeft.x()), static_cast<uint32_t>(topLeft.y())};
    xcb_configure_window(found.connection, found.window, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, values);
    // No reply is awaited, so without the flush the request could stay in the output buffer. True
    // means the move was requested; a window manager may still place the window differently.
    xcb_flush(found.connection);
    return true;
}

}  // namespace pellora
