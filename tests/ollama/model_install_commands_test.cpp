#include "commands/ai/model_install_commands.h"

#include <gtest/gtest.h>

#include <fstream>

#include "commands/ai/model_server_desktop.h"
#include "fakes/fake_installer_server.h"
#include "ollama/account.h"
#include "ollama/engine_sources.h"
#include "ollama/model_commands_fixture.h"
#include "platform/sim/sim_desktop.h"
#include "snippets/snippet_hooks.h"
#include "support/recorded_events.h"
#include "support/recording_event_sink.h"
#include "support/sim_platform.h"
#include "support/virtual_time_clock.h"

namespace tavrelo::commands {
namespace {

using platform::sim::ProcessLaunch;

const std::string kInstallerBytes(5000, 'I');
const std::vector<std::string> kPackageManagerArgs{"install",
                                                   "--id",
                                                   "Ollama.Ollama",
                                                   "--silent",
                                                   "--accept-package-agreements",
                                                   "--accept-source-agreements"};
const std::vector<std::string> kInstallerArgs{"/VERYSILENT", "/SUPPRESSMSGBOXES", "/NORESTART"};

// The commands on a sim desktop with no programs, whose waits take no real time; the installer
// address points at a loopback fake.
class ModelInstallCommandsTest : public testing::ModelCommandsTest {
 protected:
  void SetUp() override {
    testing::ModelCommandsTest::SetUp();
    set_process_clock(clock_handle_);
    register_model_install_commands(registry_);
    platform_ = testing::make_sim_platform(desktop_folder_, clock_handle_);
    ASSERT_TRUE(platform_);
    set_model_server_desktop(
        {std::shared_ptr<platform::Processes>(platform_, &platform_->processes()),
         std::shared_ptr<platform::KnownFolders>(platform_, &platform_->known_folders()),
         std::shared_ptr<platform::Opener>(platform_, &platform_->opener()),
         std::shared_ptr<platform::CodeSignatures>(platform_, &platform_->code_signatures())});
    services::set_event_sink(std::make_shared<testing::RecordingEventSink>(events_));
    ollama::EngineSources sources;
    sources.installer_url = installer_.installer_url();
    sources.allow_loopback_http = true;
    ASSERT_TRUE(ollama::set_engine_sources(sources).ok());
    set_preference("ollama_url", "http://127.0.0.1:9");
  }

  void TearDown() override {
    services::set_event_sink(nullptr);
    set_model_server_desktop({});
    ASSERT_TRUE(ollama::set_engine_sources({}).ok());
    testing::ModelCommandsTest::TearDown();
  }

  platform::sim::SimDesktop& sim() { return *platform_->sim(); }
  std::vector<std::string> stages() const {
    std::vector<std::string> seen;
    for (const auto& payload : events_.payloads_of("ollama-install-progress"))
      seen.push_back(payload.at("stage").get<std::string>());
    return seen;
  }
  std::filesystem::path temp_folder() { return platform_->known_folders().temp_folder().value(); }
  std::filesystem::path key_file() {
    return platform_->known_folders().home().value() / ".ollama" / "id_ed25519.pub";
  }
  void write_key(const std::string& text) {
    std::filesystem::create_directories(key_file().parent_path());
    std::ofstream(key_file()) << text;
  }

  std::shared_ptr<testing::VirtualTimeClock> clock_handle_ = std::make_shared<testing::VirtualTimeClock>();
  testing::TempDir desktop_folder_;
  std::shared_ptr<platform::Platform> platform_;
  testing::RecordedEvents events_;
  fakes::FakeInstallerServer installer_;
};

TEST_F(ModelInstallCommandsTest, ThePackageManagerRouteSkipsTheDownload) {
  sim().install_program("winget", 0);
  sim().install_program("ollama");
  EXPECT_EQ(invoke("install_ollama_engine").value(), Json("Installed"));
  EXPECT_EQ(events_.payloads_of("ollama-install-progress"), Json::parse(R"([
    {"status":"Memulai instalasi Ollama...","stage":"starting"},
    {"status":"Menjalankan installer Ollama secara otomatis...","stage":"installing"},
    {"status":"Menjalankan service Ollama...","stage":"starting_service"},
    {"status":"Ollama berhasil dipasang dan aktif!","stage":"completed"}])")
                                                                .get<std::vector<Json>>());
  EXPECT_EQ(sim().process_launches(),
            (std::vector<ProcessLaunch>{{"/sim/programs/winget", kPackageManagerArgs, false},
                                        {"/sim/programs/ollama", {"serve"}, true}}));
  EXPECT_EQ(installer_.downloads(), 0);
  EXPECT_EQ(clock_handle_->waits(), std::vector<Clock::Duration>{std::chrono::seconds(2)});
}

TEST_F(ModelInstallCommandsTest, TheDownloadRouteRunsTheSignedInstallerFromAPrivateFolderAndRemovesIt) {
  for (const bool package_manager_present : {false, true}) {
    events_.clear();
    if (package_manager_present) sim().install_program("winget", 3);
    installer_.set_installer(200, kInstallerBytes);
    sim().register_signed_program(kInstallerBytes, "Ollama Inc.");
    EXPECT_EQ(invoke("install_ollama_engine").value(), Json("Installed"));
    EXPECT_EQ(events_.payloads_of("ollama-install-progress"), Json::parse(R"([
      {"status":"Memulai instalasi Ollama...","stage":"starting"},
      {"status":"Menjalankan installer Ollama secara otomatis...","stage":"installing"},
      {"status":"Mengunduh installer resmi Ollama...","stage":"downloading"},
      {"status":"Memasang Ollama di sistem...","stage":"installing"},
      {"status":"Menjalankan service Ollama...","stage":"starting_service"},
      {"status":"Ollama berhasil dipasang dan aktif!","stage":"completed"}])")
                                                                  .get<std::vector<Json>>());
    const auto launches = sim().process_launches();
    ASSERT_FALSE(launches.empty());
    const ProcessLaunch& run = launches.back();
    EXPECT_EQ(run.args, kInstallerArgs);
    EXPECT_FALSE(run.detached);
    const std::filesystem::path installer(run.program);
    EXPECT_EQ(installer.filename(), "OllamaSetup.exe");
    EXPECT_EQ(installer.parent_path().parent_path(), temp_folder());
    EXPECT_TRUE(installer.parent_path().filename().string().starts_with("tavrelo-installer-"));
    EXPECT_FALSE(std::filesystem::exists(installer.parent_path())) << "file and folder are gone";
  }
}

TEST_F(ModelInstallCommandsTest, TheInstallerFolderAndFileAreTheUsersAlone) {
  installer_.set_installer(200, kInstallerBytes);
  sim().register_signed_program(kInstallerBytes, "Ollama Inc.");
  // Looks at the folder just before the installer runs.
  struct Modes {
    std::filesystem::perms folder, file;
  };
  std::optional<Modes> seen;
  class Peek final : public services::EventSink {
   public:
    explicit Peek(std::function<void()> at_install) : at_install_(std::move(at_install)) {}
    void emit_all(std::string_view, const Json& payload) override {
      if (payload.at("status") == "Memasang Ollama di sistem...") at_install_();
    }

   private:
    std::function<void()> at_install_;
  };
  services::set_event_sink(std::make_shared<Peek>([&] {
    for (const auto& entry : std::filesystem::directory_iterator(temp_folder())) {
      const auto file = entry.path() / "OllamaSetup.exe";
      seen = Modes{std::filesystem::status(entry.path()).permissions(),
                   std::filesystem::status(file).permissions()};
    }
  }));
  ASSERT_EQ(invoke("install_ollama_engine").value(), Json("Installed"));
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->folder, std::filesystem::perms::owner_all);
  EXPECT_EQ(seen->file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(ModelInstallCommandsTest, NothingUncheckedRunsAndAFailureSendsNoFurtherStage) {
  const std::vector<std::string> until_download{"starting", "installing", "downloading"};
  const std::vector<std::string> until_install{"starting", "installing", "downloading", "installing"};
  struct Case {
    std::string name;
    int status;
    std::string signed_by;  // empty: not signed
    int exit_code;
    bool drop_halfway;
    std::string error_start;
    std::vector<std::string> stages;
    bool installer_ran;
  };
  const Case cases[] = {
      {"error page", 404, "Ollama Inc.", 0, false,
       "Gagal mengunduh OllamaSetup: the server answered 404 Not Found", until_download, false},
      {"unsigned", 200, "", 0, false,
       "Gagal mengunduh OllamaSetup: the installer's signature does not check out: the file is not signed",
       until_download, false},
      {"another publisher", 200, "Mallory Ltd", 0, false,
       "Gagal mengunduh OllamaSetup: the installer's signature does not check out: the file is signed by "
       "Mallory "
       "Ltd, not by Ollama Inc.",
       until_download, false},
      {"broken download", 200, "Ollama Inc.", 0, true,
       "Gagal membaca bytes OllamaSetup: error sending request", until_download, false},
      {"installer fails", 200, "Ollama Inc.", 2, false, "Gagal menjalankan installer Ollama.", until_install,
       true},
  };
  for (const Case& c : cases) {
    events_.clear();
    platform_ = testing::make_sim_platform(desktop_folder_, clock_handle_);
    set_model_server_desktop(
        {std::shared_ptr<platform::Processes>(platform_, &platform_->processes()),
         std::shared_ptr<platform::KnownFolders>(platform_, &platform_->known_folders()),
         std::shared_ptr<platform::Opener>(platform_, &platform_->opener()),
         std::shared_ptr<platform::CodeSignatures>(platform_, &platform_->code_signatures())});
    installer_.set_installer(c.status, kInstallerBytes, c.drop_halfway);
    if (!c.signed_by.empty()) sim().register_signed_program(kInstallerBytes, c.signed_by, c.exit_code);
    const std::string error = invoke("install_ollama_engine").error_text();
    EXPECT_TRUE(error.starts_with(c.error_start)) << c.name << ": " << error;
    EXPECT_EQ(stages(), c.stages) << c.name;
    EXPECT_EQ(sim().process_launches().size(), c.installer_ran ? 1u : 0u) << c.name;
    EXPECT_TRUE(std::filesystem::is_empty(temp_folder())) << c.name << ": nothing is left behind";
  }
}

TEST_F(ModelInstallCommandsTest, OnlyHttpsOrTestLoopbackAddressesAreDownloaded) {
  ollama::EngineSources plain;
  plain.installer_url = installer_.installer_url();
  EXPECT_FALSE(ollama::set_engine_sources(plain).ok()) << "loopback http only where allowed";
  EXPECT_TRUE(ollama::check_download_address("https://example.test/x", false).ok());
  for (const char* refused : {"http://example.test/x", "http://10.0.0.1/x", "http://127.0.0.1@evil.test/x",
                              "http://127.evil.test/x", "ftp://127.0.0.1/x", "https://"})
    EXPECT_FALSE(ollama::check_download_address(refused, true).ok()) << refused;
  EXPECT_TRUE(ollama::check_download_address("http://127.0.0.2:8080/x", true).ok());

  installer_.set_installer(200, kInstallerBytes);
  sim().register_signed_program(kInstallerBytes, "Ollama Inc.");
  set_preference("ollama_url", "http://127.0.0.1:9");
  ollama::EngineSources unreachable;
  unreachable.installer_url = "http://127.0.0.1:9/download/OllamaSetup.exe";
  unreachable.allow_loopback_http = true;
  ASSERT_TRUE(ollama::set_engine_sources(unreachable).ok());
  EXPECT_TRUE(
      invoke("install_ollama_engine")
          .error_text()
          .starts_with("Gagal mengunduh OllamaSetup: error sending request for url (http://127.0.0.1:9)"));
}

TEST(SigninAddress, LinksTheKeyWithoutItsCommentOrFallsBackToTheSigninPage) {
  const struct {
    std::string key_text, device, expected;
  } cases[] = {
      {"ssh-ed25519 AAAAC3Nza~~~>>>??? me@laptop\nsecond line", "Desk top/\xC3\xBC",
       "https://site.test/connect?name=Desk+top%2F%C3%BC&key=c3NoLWVkMjU1MTkgQUFBQUMzTnphfn5%2BPj4%2BPz8%2F"},
      {"ssh-ed25519   AAAAC3Nza~~~>>>???", "PC",
       "https://site.test/connect?name=PC&key=c3NoLWVkMjU1MTkgQUFBQUMzTnphfn5%2BPj4%2BPz8%2F"},
      {"", "PC", "https://site.test/signin"},
      {"\nssh-ed25519 AAAA", "PC", "https://site.test/signin"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ollama::signin_address("https://site.test", c.key_text, c.device), c.expected) << c.key_text;
}

TEST_F(ModelInstallCommandsTest, SigninStartsTheToolAndOpensTheConnectPage) {
  sim().install_program("ollama");
  write_key("  ssh-ed25519 AAAAC3Nza~~~>>>??? user@host \n");
  const std::string address = invoke("trigger_ollama_signin").value().get<std::string>();
  EXPECT_TRUE(address.starts_with("https://ollama.com/connect?name=")) << address;
  EXPECT_TRUE(address.ends_with("&key=c3NoLWVkMjU1MTkgQUFBQUMzTnphfn5%2BPj4%2BPz8%2F")) << address;
  EXPECT_EQ(sim().open_requests(), (std::vector<platform::sim::OpenRequest>{{"url", address}}));
  EXPECT_EQ(sim().process_launches(),
            (std::vector<ProcessLaunch>{{"/sim/programs/ollama", {"signin"}, true}}));
  EXPECT_TRUE(clock_handle_->waits().empty()) << "the key was there at once";

  std::filesystem::remove(key_file());
  EXPECT_EQ(invoke("trigger_ollama_signin").value(), "https://ollama.com/signin");
  EXPECT_EQ(clock_handle_->waits(), std::vector<Clock::Duration>{std::chrono::milliseconds(400)});
}

TEST_F(ModelInstallCommandsTest, SignoutForgetsTheApiKeyAndWaitsForTheTool) {
  set_preference("ollama_api_key", "secret");
  EXPECT_EQ(invoke("trigger_ollama_signout").value(), "SignedOut") << "without the tool";
  sim().install_program("ollama", 1);
  EXPECT_EQ(invoke("trigger_ollama_signout").value(), "SignedOut") << "a failing tool";
  EXPECT_EQ(sim().process_launches(),
            (std::vector<ProcessLaunch>{{"/sim/programs/ollama", {"signout"}, false}}));
  EXPECT_EQ(
      invoke("get_ollama_auth_status").value(),
      Json::parse(R"({"has_key":false,"public_key":"","is_signed_in":false,"api_key_configured":false})"));
}

TEST_F(ModelInstallCommandsTest, TheKeysPageOpensInTheBrowser) {
  EXPECT_EQ(invoke("open_ollama_keys_page").value(), Json(nullptr));
  EXPECT_EQ(sim().open_requests(),
            (std::vector<platform::sim::OpenRequest>{{"url", "https://ollama.com/settings/keys"}}));
}

TEST_F(ModelInstallCommandsTest, AuthStatusReportsTheKeyFileAndWhetherAnApiKeyIsSet) {
  const struct {
    std::optional<std::string> key_file, api_key;
    std::string expected;
  } cases[] = {
      {std::nullopt, std::nullopt,
       R"({"has_key":false,"public_key":"","is_signed_in":false,"api_key_configured":false})"},
      {" ssh-ed25519 AAAA c \n", std::nullopt,
       R"({"has_key":true,"public_key":"ssh-ed25519 AAAA c","is_signed_in":true,"api_key_configured":false})"},
      {"  \n", "  ", R"({"has_key":false,"public_key":"","is_signed_in":false,"api_key_configured":false})"},
      {std::nullopt, "sk-123",
       R"({"has_key":false,"public_key":"","is_signed_in":true,"api_key_configured":true})"},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(key_file());
    if (c.key_file) write_key(*c.key_file);
    c.api_key ? set_preference("ollama_api_key", *c.api_key) : remove_preference("ollama_api_key");
    const Json status = invoke("get_ollama_auth_status").value();
    EXPECT_EQ(status, Json::parse(c.expected)) << c.expected;
    EXPECT_EQ(status.dump().find("sk-123"), std::string::npos) << "the key itself never leaves";
  }
}

}  // namespace
}  // namespace tavrelo::commands
