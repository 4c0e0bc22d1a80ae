#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <tuple>

#include "gtk_windows_fixture.h"
#include "platform/image_codec.h"
#include "x_probe.h"

namespace tavrelo::host {
namespace {

using tests::eventually;
using tests::GtkWindowsTest;
using tests::window_options;

// The page's red fills the window's area of the root window.
std::size_t red_pixels_in(const platform::RgbaImage& shot, const tests::XGeometry& area) {
  std::size_t red = 0;
  for (unsigned y = 0; y < area.height; ++y) {
    for (unsigned x = 0; x < area.width; ++x) {
      const std::size_t at = (std::size_t{area.y + y} * shot.width + area.x + x) * 4;
      if (at + 2 < shot.pixels.size() && shot.pixels[at] > 200 && shot.pixels[at + 1] < 60 &&
          shot.pixels[at + 2] < 60)
        ++red;
    }
  }
  return red;
}

void save_artifact(const platform::RgbaImage& shot, const std::string& name) {
  auto png = platform::encode_png(shot);
  ASSERT_TRUE(png.ok()) << png.error_text();
  const std::filesystem::path folder = TAVRELO_TEST_ARTIFACTS_DIR;
  std::filesystem::create_directories(folder);
  std::ofstream(folder / name, std::ios::binary)
      .write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
}

WindowOptions popup_options(std::string label) {
  WindowOptions popup = window_options(std::move(label));
  popup.url += "&card";
  popup.position = LogicalPosition{600, 50};
  popup.transparent = true;
  popup.always_on_top = true;
  popup.skip_taskbar = true;
  popup.decorations = false;
  return popup;
}

// The windows under a window manager (openbox), as users have them; with a compositing manager
// beside it when the parameter says so.
class GtkWindowsOnADesktopTest : public GtkWindowsTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
#ifdef TAVRELO_SANITIZER_BUILD
    GTEST_SKIP() << "GTK and WebKit are not built with the sanitizers";
#endif
    ASSERT_TRUE(start_window_manager(compositing()));
    GtkWindowsTest::SetUp();
  }

  bool compositing() const {
    return GetParam();
  }

  // The toolkit has seen the compositing manager come or go.
  bool toolkit_agrees() {
    return host_
        ->on_main([this]() -> Status {
          const bool composited = gdk_screen_is_composited(gdk_screen_get_default()) != FALSE;
          if (composited != compositing()) return Error("not yet");
          return {};
        })
        .ok();
  }
};

INSTANTIATE_TEST_SUITE_P(Compositing, GtkWindowsOnADesktopTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "WithACompositor" : "WithoutACompositor";
                         });

TEST_F(GtkWindowsTest, AShownWindowIsMappedAsAskedAndItsPageReachesTheBridgeWithItsToken) {
  host_->drive([&] {
    const std::uint64_t window = open(window_options("main"));
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(eventually([&] { return probe_->is_viewable(window); }));
    EXPECT_EQ(probe_->title(window), "Tavrelo main");
    auto geometry = probe_->geometry(window);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, 420u);
    EXPECT_EQ(geometry->height, 300u);
    EXPECT_EQ(geometry->x, 40);
    EXPECT_EQ(geometry->y, 50);

    platform::RgbaImage shot;
    const bool drawn = eventually([&] {
      shot = probe_->screenshot();
      return red_pixels_in(shot, *geometry) > geometry->width * geometry->height * 9 / 10;
    });
    save_artifact(shot, "gtk-window-main.png");
    EXPECT_TRUE(drawn) << "the page was not drawn";

    // The bridge answers only a live token, and names the window it belongs to.
    EXPECT_TRUE(eventually([&] { return page_called_from("main"); })) << "the page never called the bridge";
  });
}

TEST_F(GtkWindowsTest, RegistryChangesReachTheDesktopAndTheUsersMovesReachTheRegistry) {
  host_->drive([&] {
    const std::uint64_t window = open(window_options("main"));
    ASSERT_TRUE(eventually([&] { return probe_->is_viewable(window); }));

    ASSERT_TRUE(host_->on_main([&] { return host_->windows().hide("main"); }).ok());
    EXPECT_TRUE(eventually([&] { return !probe_->is_viewable(window); }));
    ASSERT_TRUE(host_
                    ->on_main([&]() -> Status {
                      TAVRELO_TRY(host_->windows().set_title("main", "Renamed"));
                      TAVRELO_TRY(host_->windows().set_size("main", PhysicalSize{500, 320}));
                      return host_->windows().show("main");
                    })
                    .ok());
    EXPECT_TRUE(eventually([&] {
      auto geometry = probe_->geometry(window);
      return probe_->is_viewable(window) && geometry && geometry->width == 500 && geometry->height == 320;
    }));
    EXPECT_EQ(probe_->title(window), "Renamed");

    // The user drags it: the registry records the place and the window stays there.
    probe_->move(window, 200, 150);
    EXPECT_TRUE(eventually([&] {
      auto position = host_->windows().outer_position("main");
      return position && *position == PhysicalPosition{200, 150};
    }));
    auto geometry = probe_->geometry(window);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->x, 200);
    EXPECT_EQ(geometry->y, 150);
  });
}

TEST_F(GtkWindowsTest, TheCloseButtonAsksTheRegistryWhoseHandlersMayKeepTheWindow) {
  host_->drive([&] {
    const std::uint64_t window = open(window_options("main"));
    ASSERT_TRUE(eventually([&] { return probe_->is_viewable(window); }));
    std::atomic<int> requests{0};
    std::atomic<bool> keep{true};
    const ListenerId handler = host_->windows().add_event_handler([&](WindowEvent& event) {
      if (event.kind() != WindowEventKind::close_requested) return;
      ++requests;
      if (keep) event.prevent_close();
    });

    probe_->request_close(window);
    ASSERT_TRUE(eventually([&] { return requests == 1; }));
    // Served after the request: the window had its chance to go.
    ASSERT_TRUE(host_->on_main([] { return Status{}; }).ok());
    EXPECT_TRUE(host_->windows().exists("main"));
    EXPECT_TRUE(probe_->is_viewable(window));

    keep = false;
    probe_->request_close(window);
    EXPECT_TRUE(eventually([&] { return !host_->windows().exists("main") && !probe_->exists(window); }));
    EXPECT_EQ(requests, 2);
    EXPECT_FALSE(host_->host().native_handle("main"));
    host_->windows().remove_event_handler(handler);
  });
}

TEST_F(GtkWindowsTest, FocusFollowsTheRegistryAndTheUsersChoice) {
  host_->drive([&] {
    const std::uint64_t main = open(window_options("main"));
    WindowOptions second_options = window_options("second");
    second_options.position = LogicalPosition{600, 50};
    second_options.focus = false;
    const std::uint64_t second = open(second_options);
    ASSERT_TRUE(eventually([&] { return probe_->is_viewable(main) && probe_->is_viewable(second); }));

    ASSERT_TRUE(host_->on_main([&] { return host_->windows().set_focus("main"); }).ok());
    EXPECT_TRUE(eventually([&] { return probe_->input_focus() == main; }));
    // The focus may be main's since it opened: the request just made, stamped with the server's
    // time, must reach the server and the toolkit take the focus in before the user's click, or
    // it would take the focus back from the window clicked.
    settle_x_events();
    ASSERT_EQ(probe_->input_focus(), main);
    ASSERT_EQ(host_->windows().focused_label(), "main");

    // The user clicks the other window.
    probe_->focus(second);
    EXPECT_TRUE(eventually([&] { return host_->windows().focused_label() == "second"; }));
    EXPECT_FALSE(host_->windows().state("main")->focused);

    // Then something outside the program.
    probe_->focus(0);  // no window
    EXPECT_TRUE(eventually([&] { return !host_->windows().focused_label().has_value(); }));
  });
}

// A menu of the program (the tray's) grabs the keyboard while it is open; the window the user
// was in keeps the focus, so that the tray's "Show / Hide" still finds it in front.
TEST_F(GtkWindowsTest, AKeyboardGrabLeavesTheFocusWhereItWas) {
  host_->drive([&] {
    const std::uint64_t main = open(window_options("main"));
    ASSERT_TRUE(eventually([&] { return shown_in_full(main); }));
    ASSERT_TRUE(host_->on_main([&] { return host_->windows().set_focus("main"); }).ok());
    ASSERT_TRUE(eventually(
        [&] { return probe_->input_focus() == main && host_->windows().focused_label() == "main"; }));

    GtkWidget* menu = nullptr;
    ASSERT_TRUE(host_
                    ->on_main([&]() -> Status {
                      menu = gtk_window_new(GTK_WINDOW_POPUP);
                      gtk_window_move(GTK_WINDOW(menu), 700, 500);
                      gtk_window_resize(GTK_WINDOW(menu), 80, 40);
                      gtk_widget_show(menu);
                      GdkSeat* seat = gdk_display_get_default_seat(gdk_display_get_default());
                      if (gdk_seat_grab(seat, gtk_widget_get_window(menu), GDK_SEAT_CAPABILITY_KEYBOARD, TRUE,
                                        nullptr, nullptr, nullptr, nullptr) != GDK_GRAB_SUCCESS)
                        return Error("the keyboard was not grabbed");
                      return {};
                    })
                    .ok());
    settle_x_events();
    EXPECT_EQ(host_->windows().focused_label(), "main");

    ASSERT_TRUE(host_
                    ->on_main([&]() -> Status {
                      gdk_seat_ungrab(gdk_display_get_default_seat(gdk_display_get_default()));
                      gtk_widget_destroy(menu);
                      return {};
                    })
                    .ok());
    settle_x_events();
    EXPECT_EQ(host_->windows().focused_label(), "main");
  });
}

TEST_F(GtkWindowsTest, AWindowRebuiltUnderTheSameLabelLoadsItsPageWithTheNewToken) {
  host_->drive([&] {
    const std::uint64_t first = open(window_options("main"));
    ASSERT_TRUE(eventually([&] { return page_called_from("main"); }));
    // From another thread, both changes reach the main thread after the window was rebuilt.
    ASSERT_TRUE(host_->windows().destroy("main").ok());
    ASSERT_TRUE(host_->windows().create(window_options("main")).ok());

    EXPECT_TRUE(eventually([&] {
      const std::vector<std::string> calls = host_->calls();
      return std::count(calls.begin(), calls.end(), "main") == 2;
    })) << "the rebuilt window's page did not call with its token";
    EXPECT_FALSE(probe_->exists(first));
    EXPECT_NE(host_->host().native_handle("main"), first);
  });
}

// More windows than the six connections a web engine opens to one server: every page loads and
// takes its own events from its window, none waiting for a connection.
TEST_F(GtkWindowsTest, EachOfManyWindowsPagesTakesItsOwnEventsFromItsWindow) {
  host_->drive([&] {
    const auto calls_from = [&](const std::string& label) {
      const std::vector<std::string> calls = host_->calls();
      return std::count(calls.begin(), calls.end(), label);
    };
    std::vector<std::string> labels;
    for (int index = 0; index < tests::kNumberedWindows; ++index)
      labels.push_back(tests::numbered_window(index));
    for (const std::string& label : labels) open(window_options(label));
    for (const std::string& label : labels)
      ASSERT_TRUE(eventually([&] { return calls_from(label) == 1; })) << label << "'s page never called";

    host_->host().events().emit_to(tests::numbered_window(6), "fixture:ping", nullptr);
    ASSERT_TRUE(eventually([&] { return calls_from(tests::numbered_window(6)) == 2; }))
        << "the event never reached its page";
    host_->host().events().emit_all("fixture:ping", nullptr);
    for (const std::string& label : labels) {
      const int expected = label == tests::numbered_window(6) ? 3 : 2;
      EXPECT_TRUE(eventually([&] { return calls_from(label) == expected; }))
          << label << " was called " << calls_from(label) << " times";
    }
  });
}

TEST_F(GtkWindowsTest, APageOfAnotherOriginNeverSeesTheWindowToken) {
  host_->drive([&] {
    httplib::Server site;
    std::mutex mutex;
    std::set<std::string> reports;
    site.Get("/", [](const httplib::Request&, httplib::Response& response) {
      response.set_content(
          "<!doctype html><html><head></head><body><script>"
          "const token = document.querySelector('meta[name=\"tavrelo-window-token\"]');"
          "fetch('/report?token=' + (token ? 'seen' : 'none'));"
          "</script></body></html>",
          "text/html");
    });
    site.Get("/report", [&](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard guard(mutex);
      reports.insert(request.get_param_value("token"));
      response.set_content("ok", "text/plain");
    });
    const int port = site.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port, 0);
    std::thread serving([&] { site.listen_after_bind(); });

    WindowOptions options = window_options("second");
    options.url = "http://127.0.0.1:" + std::to_string(port) + "/";
    open(options);
    const bool reported = eventually([&] {
      std::lock_guard guard(mutex);
      return !reports.empty();
    });
    site.stop();
    serving.join();
    ASSERT_TRUE(reported) << "the foreign page never loaded";
    EXPECT_EQ(reports, std::set<std::string>{"none"});
  });
}

TEST_P(GtkWindowsOnADesktopTest, APopUpShowsItsOptionsAndIsSeeThroughOnlyWhereTheScreenCanShowIt) {
  host_->drive([&] {
    ASSERT_TRUE(eventually([&] { return toolkit_agrees(); }));
    const std::uint64_t plain_window = open(window_options("main"));
    const std::uint64_t popup_window = open(popup_options("second"));
    ASSERT_TRUE(eventually([&] { return shown_in_full(plain_window) && shown_in_full(popup_window); }));

    // Without a compositor an alpha channel shows as black: the pop-up is opaque, cut to its card.
    EXPECT_EQ(probe_->depth(popup_window), compositing() ? 32 : 24);
    EXPECT_EQ(probe_->depth(plain_window), 24);
    // On a loaded machine the reveal's deadline can show the window before its page reported the
    // card; the shape follows that report.
    const tests::XGeometry expected =
        compositing() ? tests::XGeometry{0, 0, 420, 300} : tests::XGeometry{30, 20, 200, 120};
    std::optional<tests::XGeometry> shape;
    EXPECT_TRUE(eventually([&] {
      shape = probe_->shape_extents(popup_window);
      return shape && std::tie(shape->x, shape->y, shape->width, shape->height) ==
                          std::tie(expected.x, expected.y, expected.width, expected.height);
    })) << "shape "
        << (shape ? std::to_string(shape->x) + "," + std::to_string(shape->y) + " " +
                        std::to_string(shape->width) + "x" + std::to_string(shape->height)
                  : std::string("none"));

    const std::optional<tests::XGeometry> place = probe_->geometry(popup_window);
    ASSERT_TRUE(place);
    const tests::XGeometry card{place->x + 30, place->y + 20, 200, 120};
    platform::RgbaImage shot;
    EXPECT_TRUE(eventually([&] {
      shot = probe_->screenshot();
      return red_pixels_in(shot, card) > card.width * card.height * 9 / 10;
    })) << "the card was not drawn";
    save_artifact(shot, compositing() ? "gtk-popup-composited.png" : "gtk-popup-opaque.png");

    // Once shown, each window carries its own options, not those it was shown with meanwhile.
    EXPECT_TRUE(eventually([&] {
      const std::set<std::string> state = probe_->atoms(popup_window, "_NET_WM_STATE");
      return state.contains("_NET_WM_STATE_ABOVE") && state.contains("_NET_WM_STATE_SKIP_TASKBAR") &&
             state.contains("_NET_WM_STATE_SKIP_PAGER");
    }));
    EXPECT_TRUE(eventually([&] {
      const std::set<std::string> state = probe_->atoms(plain_window, "_NET_WM_STATE");
      return !state.contains("_NET_WM_STATE_SKIP_TASKBAR") && !state.contains("_NET_WM_STATE_ABOVE");
    }));
  });
}

TEST_P(GtkWindowsOnADesktopTest, AWindowShowsNothingOfItselfBeforeItsPageHasPainted) {
  host_->drive([&] {
    ASSERT_TRUE(eventually([&] { return toolkit_agrees(); }));
    // The screen as it stays without the window (a compositor paints the root once it runs).
    platform::RgbaImage before = probe_->screenshot();
    ASSERT_TRUE(eventually([&] {
      platform::RgbaImage again = probe_->screenshot();
      const bool settled = again.pixels == before.pixels;
      before = std::move(again);
      return settled;
    }));
    const std::uint64_t window = open(window_options("main"));
    ASSERT_NE(window, 0u);

    // Every look at the screen until the page shows: what changed in the window's place is the
    // page's red and nothing else (a blank page would be white).
    std::size_t worst_foreign = 0;
    const bool drawn = eventually([&] {
      const platform::RgbaImage shot = probe_->screenshot();
      const std::optional<tests::XGeometry> place = probe_->geometry(window);
      if (!place || place->x < 0 || place->y < 0 || place->x + place->width > shot.width ||
          place->y + place->height > shot.height)
        return false;
      std::size_t red = 0;
      std::size_t foreign = 0;
      for (int y = place->y; y < place->y + static_cast<int>(place->height); ++y) {
        for (int x = place->x; x < place->x + static_cast<int>(place->width); ++x) {
          const std::size_t at = (std::size_t(y) * shot.width + std::size_t(x)) * 4;
          const bool is_red = shot.pixels[at] > 200 && shot.pixels[at + 1] < 60 && shot.pixels[at + 2] < 60;
          const bool changed =
              !std::equal(shot.pixels.begin() + at, shot.pixels.begin() + at + 3, before.pixels.begin() + at);
          red += is_red ? 1 : 0;
          foreign += changed && !is_red ? 1 : 0;
        }
      }
      if (foreign > worst_foreign) save_artifact(shot, "gtk-window-before-painted.png");
      worst_foreign = std::max(worst_foreign, foreign);
      return red > place->width * place->height * 9 / 10;
    });
    ASSERT_TRUE(drawn) << "the page was not drawn";
    // A window manager's frame edge may reach into the area; a page not yet drawn fills it.
    EXPECT_LT(worst_foreign, std::size_t{420} * 300 / 50);
  });
}

}  // namespace
}  // namespace tavrelo::host
