#include "platform/ui/window_frame.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

namespace platform::ui {
namespace {

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};
template <typename T>
using Reply = std::unique_ptr<T, FreeReply>;

xcb_atom_t atom(xcb_connection_t* x, std::string_view name) {
  const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
      x, xcb_intern_atom(x, 0, static_cast<std::uint16_t>(name.size()), name.data()), nullptr));
  return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// The values of a property in 32-bit format; none when it is missing or of another type.
std::vector<std::uint32_t> property(xcb_connection_t* x, xcb_window_t window, xcb_atom_t name,
                                    xcb_atom_t type) {
  const Reply<xcb_get_property_reply_t> reply(
      xcb_get_property_reply(x, xcb_get_property(x, 0, window, name, type, 0, 1024), nullptr));
  if (!reply || reply->format != 32 || reply->type != type) return {};
  const auto* values = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
  return {values, values + xcb_get_property_value_length(reply.get()) / 4};
}

// A window manager is whoever redirects the root window's map requests.
bool window_manager_runs(xcb_connection_t* x, xcb_window_t root) {
  const Reply<xcb_get_window_attributes_reply_t> attributes(
      xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, root), nullptr));
  return attributes && (attributes->all_event_masks & XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT);
}

// Asks the window manager for the frame it will give the window when it is mapped: it
// answers by setting _NET_FRAME_EXTENTS on the window, which is what it later draws.
// Nothing when it does not offer to, or does not answer in time.
std::optional<QMargins> announced_frame(xcb_connection_t* x, xcb_window_t root,
                                        xcb_window_t window) {
  const xcb_atom_t request = atom(x, "_NET_REQUEST_FRAME_EXTENTS");
  const std::vector<std::uint32_t> supported =
      property(x, root, atom(x, "_NET_SUPPORTED"), XCB_ATOM_ATOM);
  if (std::find(supported.begin(), supported.end(), request) == supported.end())
    return std::nullopt;

  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = window;
  message.type = request;
  xcb_send_event(x, 0, root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(x);

  // Polled rather than waited for as an event: the toolkit's own thread reads the events.
  const xcb_atom_t extents = atom(x, "_NET_FRAME_EXTENTS");
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  do {
    const std::vector<std::uint32_t> sides = property(x, window, extents, XCB_ATOM_CARDINAL);
    if (sides.size() == 4)  // left, right, top, bottom
      return QMargins(static_cast<int>(sides[0]), static_cast<int>(sides[2]),
                      static_cast<int>(sides[1]), static_cast<int>(sides[3]));
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  } while (std::chrono::steady_clock::now() < give_up);
  return std::nullopt;
}

}  // namespace

std::optional<QMargins> frame_to_come(QWidget& window) {
  // The offscreen platform answers for X11 too, with windows that are not X windows.
  const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (!x11 || QGuiApplication::platformName() != QLatin1String("xcb")) return std::nullopt;
  xcb_connection_t* x = x11->connection();
  const auto id = static_cast<xcb_window_t>(window.winId());
  const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, id), nullptr));
  if (!tree) return std::nullopt;
  if (!window_manager_runs(x, tree->root)) return QMargins();
  return announced_frame(x, tree->root, id);
}

}  // namespace platform::ui
