#pragma once

#include <glib-object.h>

#include <memory>

namespace tavrelo::host::gtk {

// Owns one reference to a GObject.
struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};

template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

}  // namespace tavrelo::host::gtk
