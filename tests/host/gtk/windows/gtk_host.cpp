#include "gtk_host.h"

#include <cstdlib>

#include "host/gtk/gtk_desktop.h"
#include "support/xvfb_display.h"

namespace tavrelo::host::tests {

namespace {

// Red from edge to edge, so that a screenshot shows whether the page was drawn; with "card" in
// its query, a red card with rounded corners on a transparent page, as the pop-ups draw; with
// "fields", two text fields on a page that takes 40 ms over each key, as a busy editor does (the
// first one focused), and a third in a frame of its own. Like the program's pages, it tells its
// window when it has painted, and of its card, and takes its events from the window: a
// "fixture:ping" calls the bridge once more, a "fixture:fields" calls it with the fields' texts
// and the id of the element that has the keyboard (none while the page has not).
constexpr const char* kBootDocument = R"(<!doctype html>
<html><head><title>page</title>
<style>
  html, body { margin: 0; height: 100%; background: #ff0000; }
  html.card, html.card body { background: transparent; }
  #card { position: absolute; left: 30px; top: 20px; width: 200px; height: 120px;
          border-radius: 16px; background: #ff0000; }
</style></head>
<body><script>
  const withCard = location.search.includes('card');
  if (withCard) {
    document.documentElement.className = 'card';
    document.body.innerHTML = '<div id="card"></div>';
  }
  if (location.search.includes('fields')) {
    document.body.innerHTML =
      '<input id="first" style="position: absolute; left: 20px; top: 20px; width: 360px; height: 30px">' +
      '<input id="second" style="position: absolute; left: 20px; top: 100px; width: 360px; height: 30px">' +
      '<iframe id="frame" style="position: absolute; left: 20px; top: 180px; width: 360px; height: 60px"></iframe>';
    document.getElementById('frame').contentDocument.body.innerHTML = '<input id="framed">';
    addEventListener('keydown', () => { const end = performance.now() + 40; while (performance.now() < end); });
    document.getElementById('first').focus();
  }
  const channel = window.webkit && window.webkit.messageHandlers.tavreloWindow;
  if (channel) {
    requestAnimationFrame(() => requestAnimationFrame(() => channel.postMessage({
      painted: true,
      surface: withCard ? {x: 30, y: 20, width: 200, height: 120, radius: 16, color: 'rgb(255, 0, 0)'} : null,
    })));
  }
  const token = document.querySelector('meta[name="tavrelo-window-token"]');
  const callBridge = (body = {}) => fetch('/ipc/get_snippets', {
    method: 'POST',
    headers: {'Content-Type': 'application/json', 'X-Tavrelo-Window': token ? token.content : ''},
    body: JSON.stringify(body),
  });
  const text = (id) => document.getElementById(id).value;
  const framedText = () => document.getElementById('frame').contentDocument.getElementById('framed').value;
  window.__tavreloEvent = (data) => {
    const event = JSON.parse(data).event;
    if (event === 'fixture:ping') callBridge();
    if (event === 'fixture:fields') callBridge({first: text('first'), second: text('second'), framed: framedText(), focused: document.hasFocus() ? document.activeElement.id : ''});
  };
  callBridge();
</script></body></html>)";

class OnePageSource final : public PageSource {
 public:
  std::optional<PageFile> find(std::string_view path) const override {
    if (path != "/index.html") return std::nullopt;
    return PageFile{kBootDocument, "text/html", {}};
  }
};

// WebKit draws without a GPU on the virtual server.
void prepare_web_views() {
  setenv("WEBKIT_DISABLE_COMPOSITING_MODE", "1", 1);
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
}

}  // namespace

bool eventually(const std::function<bool()>& done, std::chrono::seconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return done();
}

GtkHost::GtkHost() {
  if (!::tavrelo::testing::shared_xvfb_display().running()) {
    failure_ = "Xvfb did not start";
    return;
  }
  prepare_web_views();
  registry_->add("get_snippets", [this](const commands::CommandCall& call) -> Result<Json> {
    std::lock_guard guard(calls_mutex_);
    calls_.push_back(call.window_label);
    if (const Json* body = std::get_if<Json>(&call.args.payload()); body && !body->empty())
      bodies_.push_back(*body);
    return Json::array();
  });
  router_ = std::make_unique<commands::Router>(registry_, runtime_);

  HostOptions options;
  options.data_dir = data_.path() / "data";
  options.pages = std::make_shared<OnePageSource>();
  options.real_desktop = gtk::gtk_desktop({});
  CommandAcl acl;
  for (const char* label : {"main", "second"}) acl.grant(label, "get_snippets");
  for (int index = 0; index < kNumberedWindows; ++index) acl.grant(numbered_window(index), "get_snippets");
  options.acl = acl;
  host_ = std::make_unique<Host>(std::move(options), *router_);
  Status status = host_->start();
  started_ = status.ok();
  if (!started_) failure_ = status.error_text();
}

GtkHost::~GtkHost() = default;

void GtkHost::drive(const std::function<void()>& steps) {
  std::thread test_steps([&] {
    steps();
    host_->quit();
  });
  host_->run();
  test_steps.join();
}

Status GtkHost::on_main(const std::function<Status()>& change) {
  auto answer = host_->main_thread().run_on_main_and_wait(change);
  if (!answer) return Error(answer.error_text());
  return *answer;
}

std::vector<std::string> GtkHost::calls() {
  std::lock_guard guard(calls_mutex_);
  return calls_;
}

std::vector<Json> GtkHost::bodies() {
  std::lock_guard guard(calls_mutex_);
  return bodies_;
}

}  // namespace tavrelo::host::tests
