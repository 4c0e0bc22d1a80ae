#pragma once

#include <filesystem>

#include "host/gtk/gtk_desktop.h"
#include "window_model/real_desktop.h"

namespace tavrelo::host {

// The GTK desktop from its module, loaded only once the factory is called: the program's other
// modes never load it. The module stays loaded to the end of the process, as GTK cannot unload.
RealDesktopFactory gtk_desktop_module(gtk::GtkDesktopOptions options, std::filesystem::path module);

// The module built beside the running program.
std::filesystem::path desktop_module_beside_program();

}  // namespace tavrelo::host
