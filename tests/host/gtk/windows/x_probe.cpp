#include "x_probe.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/shape.h>

#include <chrono>
#include <thread>

#include "platform/x11/xlib.h"

namespace tavrelo::host::tests {

namespace {

// A missing window is an answer here, not a reason to end the test program.
int ignore_x_errors(Display*, XErrorEvent*) {
  return 0;
}

std::optional<std::string> text_property(Display* display, Window window, const char* name, Atom type) {
  Atom actual_type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 1024, False, type,
                         &actual_type, &format, &items, &remaining, &data) != Success ||
      data == nullptr) {
    return std::nullopt;
  }
  std::string text(reinterpret_cast<const char*>(data), items);
  XFree(data);
  return text;
}

}  // namespace

XProbe::XProbe() : display_(XOpenDisplay(nullptr)) {
  XSetErrorHandler(ignore_x_errors);
}

XProbe::~XProbe() {
  if (display_) XCloseDisplay(display_);
}

bool XProbe::is_viewable(std::uint64_t window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, window, &attributes)) return false;
  return attributes.map_state == IsViewable;
}

bool XProbe::exists(std::uint64_t window) {
  XWindowAttributes attributes{};
  return XGetWindowAttributes(display_, window, &attributes) != 0;
}

std::optional<XGeometry> XProbe::geometry(std::uint64_t window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, window, &attributes)) return std::nullopt;
  XGeometry geometry{0, 0, static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height)};
  Window child = None;
  XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &geometry.x, &geometry.y,
                        &child);
  return geometry;
}

std::optional<std::string> XProbe::title(std::uint64_t window) {
  if (auto name =
          text_property(display_, window, "_NET_WM_NAME", XInternAtom(display_, "UTF8_STRING", False)))
    return name;
  return text_property(display_, window, "WM_NAME", XA_STRING);
}

int XProbe::depth(std::uint64_t window) {
  XWindowAttributes attributes{};
  if (!XGetWindowAttributes(display_, window, &attributes)) return 0;
  return attributes.depth;
}

std::optional<XGeometry> XProbe::shape_extents(std::uint64_t window) {
  Bool bounding_shaped = False;
  Bool clip_shaped = False;
  int x = 0;
  int y = 0;
  int clip_x = 0;
  int clip_y = 0;
  unsigned width = 0;
  unsigned height = 0;
  unsigned clip_width = 0;
  unsigned clip_height = 0;
  if (!XShapeQueryExtents(display_, window, &bounding_shaped, &x, &y, &width, &height, &clip_shaped, &clip_x,
                          &clip_y, &clip_width, &clip_height))
    return std::nullopt;
  return XGeometry{x, y, width, height};
}

std::optional<std::uint32_t> XProbe::opacity(std::uint64_t window) {
  Atom actual_type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, window, XInternAtom(display_, "_NET_WM_WINDOW_OPACITY", False), 0, 1,
                         False, XA_CARDINAL, &actual_type, &format, &items, &remaining, &data) != Success ||
      data == nullptr)
    return std::nullopt;
  std::optional<std::uint32_t> value;
  if (items == 1 && format == 32) value = static_cast<std::uint32_t>(*reinterpret_cast<unsigned long*>(data));
  XFree(data);
  return value;
}

std::set<std::string> XProbe::atoms(std::uint64_t window, const char* property) {
  std::set<std::string> names;
  Atom actual_type = None;
  int format = 0;
  unsigned long items = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display_, window, XInternAtom(display_, property, False), 0, 64, False, XA_ATOM,
                         &actual_type, &format, &items, &remaining, &data) != Success ||
      data == nullptr) {
    return names;
  }
  const auto* list = reinterpret_cast<const Atom*>(data);
  for (unsigned long i = 0; i < items; ++i) {
    if (char* name = XGetAtomName(display_, list[i])) {
      names.insert(name);
      XFree(name);
    }
  }
  XFree(data);
  return names;
}

std::uint64_t XProbe::input_focus() {
  Window focused = None;
  int revert = 0;
  XGetInputFocus(display_, &focused, &revert);
  return focused;
}

void XProbe::request_close(std::uint64_t window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display_, window, False, NoEventMask, &event);
  XFlush(display_);
}

bool XProbe::focus_is_in(std::uint64_t window) {
  for (Window at = input_focus(); at != None && at != PointerRoot;) {
    if (at == window) return true;
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display_, at, &root, &parent, &children, &count)) return false;
    if (children != nullptr) XFree(children);
    if (parent == root) return false;
    at = parent;
  }
  return false;
}

void XProbe::focus(std::uint64_t window) {
  XSetInputFocus(display_, window, RevertToParent, CurrentTime);
  XFlush(display_);
}

void XProbe::move(std::uint64_t window, int x, int y) {
  XMoveWindow(display_, window, x, y);
  XFlush(display_);
}

void XProbe::click(int x, int y) {
  XTestFakeMotionEvent(display_, -1, x, y, CurrentTime);
  XTestFakeButtonEvent(display_, Button1, True, CurrentTime);
  XTestFakeButtonEvent(display_, Button1, False, CurrentTime);
  XSync(display_, False);
  // A window manager takes a click on a window first (to focus and raise it) and passes it on
  // once done; until then the pointer is held, and keys sent meanwhile would reach the window
  // before the click.
  for (int attempt = 0; attempt < 1000; ++attempt) {
    if (XGrabPointer(display_, DefaultRootWindow(display_), False, 0, GrabModeAsync, GrabModeAsync, None,
                     None, CurrentTime) == GrabSuccess) {
      XUngrabPointer(display_, CurrentTime);
      XSync(display_, False);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

platform::RgbaImage XProbe::screenshot() {
  const Window root = DefaultRootWindow(display_);
  XWindowAttributes attributes{};
  XGetWindowAttributes(display_, root, &attributes);
  XImage* image = XGetImage(display_, root, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  platform::RgbaImage shot;
  if (image == nullptr) return shot;
  shot.width = static_cast<std::uint32_t>(attributes.width);
  shot.height = static_cast<std::uint32_t>(attributes.height);
  shot.pixels.reserve(std::size_t{shot.width} * shot.height * 4);
  for (int y = 0; y < attributes.height; ++y) {
    for (int x = 0; x < attributes.width; ++x) {
      const unsigned long pixel = XGetPixel(image, x, y);
      shot.pixels.push_back(static_cast<std::uint8_t>((pixel & image->red_mask) >> 16));
      shot.pixels.push_back(static_cast<std::uint8_t>((pixel & image->green_mask) >> 8));
      shot.pixels.push_back(static_cast<std::uint8_t>(pixel & image->blue_mask));
      shot.pixels.push_back(0xff);
    }
  }
  XDestroyImage(image);
  return shot;
}

}  // namespace tavrelo::host::tests
