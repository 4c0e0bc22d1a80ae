#include "host/desktop_module.h"

#include <dlfcn.h>

#include <string>
#include <system_error>
#include <utility>

namespace tavrelo::host {

namespace {

std::string loader_error() {
  const char* text = dlerror();
  return text ? text : "unknown error";
}

Result<gtk::DesktopModuleEntry> load_entry(const std::filesystem::path& module) {
  // Global and lazily bound, as when the toolkit was linked into the program: GTK's and the web
  // engine's own plug-ins look their symbols up there, and binding all of the web engine's calls
  // at once would lengthen the launch.
  void* handle = dlopen(module.c_str(), RTLD_LAZY | RTLD_GLOBAL);
  if (!handle) return Error("The desktop module could not be loaded: " + loader_error());
  void* entry = dlsym(handle, gtk::kDesktopModuleEntry);
  if (!entry) return Error("The desktop module " + module.string() + " has no entry: " + loader_error());
  return reinterpret_cast<gtk::DesktopModuleEntry>(entry);
}

}  // namespace

RealDesktopFactory gtk_desktop_module(gtk::GtkDesktopOptions options, std::filesystem::path module) {
  return [options, module = std::move(module)]() -> Result<std::unique_ptr<RealDesktop>> {
    TAVRELO_ASSIGN_OR_RETURN(gtk::DesktopModuleEntry entry, load_entry(module));
    RealDesktopFactory factory;
    entry(&options, &factory);
    return factory();
  };
}

std::filesystem::path desktop_module_beside_program() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return (error ? std::filesystem::path() : program.parent_path()) / gtk::kDesktopModuleFile;
}

}  // namespace tavrelo::host
