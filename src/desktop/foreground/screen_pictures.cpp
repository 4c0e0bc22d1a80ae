#include "desktop/foreground/screen_pictures.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <future>
#include <optional>

#include "platform/image_codec.h"
#include "desktop/foreground/previous_foreground.h"
#include "utils/base64.h"
#include "utils/threads/runtime.h"

namespace tavrelo::services {

namespace {

// Runs `work` on a blocking worker and waits; an exception that escapes it becomes
// `panic_prefix` and its text.
Result<std::string> on_blocking_worker(std::function<Result<std::string>()> work,
                                       std::string_view panic_prefix) {
  auto outcome = std::make_shared<std::promise<Result<std::string>>>();
  auto answer = outcome->get_future();
  runtime::process_runtime().spawn_blocking(
      [outcome, work = std::move(work), prefix = std::string(panic_prefix)](const runtime::AbortHandle&) {
        try {
          outcome->set_value(work());
        } catch (const std::exception& panic) {
          outcome->set_value(Error(prefix + panic.what()));
        } catch (...) {
          outcome->set_value(Error(prefix + "unknown error"));
        }
      });
  return answer.get();
}

Result<std::string> png_data_address(const platform::RgbaImage& image) {
  auto png = platform::encode_png_fast(image);
  if (!png) return Error("Failed to encode image: " + png.error_text());
  return std::string(kPngDataPrefix) + base64_encode(*png);
}

Result<std::string> picture_of_first_monitor(platform::ScreenCapture& capture) {
  auto monitors = capture.list_monitors();
  if (!monitors) return Error("Failed to get monitors: " + monitors.error_text());
  if (monitors->empty()) return Error("No monitors found");
  auto image = capture.capture_area(monitors->front().bounds);
  if (!image) return Error("Failed to capture screen: " + image.error_text());
  return png_data_address(*image);
}

// None when the window is not listed (or the listing fails) or its picture cannot be taken.
std::optional<std::string> picture_of_window(platform::ScreenCapture& capture,
                                             platform::WindowHandle target) {
  if (target == 0) return std::nullopt;
  auto windows = capture.list_windows();
  if (!windows) return std::nullopt;
  // Handles are compared as 32-bit values, which is all a window handle carries between processes.
  const auto low = [](platform::WindowHandle handle) { return handle & 0xFFFFFFFFu; };
  const auto found = std::find_if(windows->begin(), windows->end(), [&](const platform::TopLevelWindow& w) {
    return low(w.handle) == low(target);
  });
  if (found == windows->end()) return std::nullopt;
  auto image = capture.capture_area(found->area);
  if (!image) return std::nullopt;
  auto encoded = png_data_address(*image);
  if (!encoded) return std::nullopt;
  return std::move(*encoded);
}

}  // namespace

Result<std::string> capture_screen(platform::ScreenCapture& capture) {
  return on_blocking_worker([&capture] { return picture_of_first_monitor(capture); },
                            "Screen capture task panicked: ");
}

Result<std::string> capture_focused_window(platform::ScreenCapture& capture,
                                           platform::WindowManager& windows) {
  return on_blocking_worker(
      [&capture, &windows]() -> Result<std::string> {
        if (auto picture = picture_of_window(capture, previous_foreground_window()))
          return std::move(*picture);
        if (auto picture = picture_of_window(capture, windows.foreground_window()))
          return std::move(*picture);
        return picture_of_first_monitor(capture);
      },
      "Focused window capture task panicked: ");
}

}  // namespace tavrelo::services
