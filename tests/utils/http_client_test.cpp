#include "utils/http_client.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <condition_variable>
#include <thread>

namespace tavrelo::http {
namespace {

using namespace std::chrono_literals;

// A server on 127.0.0.1 with a few routes. "/slow" holds its request until the fixture ends, so
// that timeouts and aborts have something to wait on.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_header("X-Greeting", "yes");
      res.set_content("hello", "text/plain");
    });
    server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.method + " " + req.get_header_value("X-Token") + " " + req.body, "text/plain");
    });
    server_.Put("/echo", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.method + " " + req.body, "text/plain");
    });
    server_.Get("/host", [](const httplib::Request& req, httplib::Response& res) {
      res.set_content(req.get_header_value("Host"), "text/plain");
    });
    server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("no such thing", "text/plain");
    });
    server_.Get("/moved",
                [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
    server_.Get("/stream", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
        for (const char* piece : {"alpha,", "beta,", "gamma"}) sink.write(piece, std::strlen(piece));
        sink.done();
        return true;
      });
    });
    // Six pieces 60 ms apart: longer in all than a short inactivity limit, never idle that long.
    server_.Get("/trickle", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](std::size_t, httplib::DataSink& sink) {
        for (int i = 0; i < 6; ++i) {
          std::this_thread::sleep_for(60ms);
          sink.write("x", 1);
        }
        sink.done();
        return true;
      });
    });
    server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(64 * 1024, 'b'), "text/plain");
    });
    server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
      std::unique_lock lock(mutex_);
      ++slow_arrivals_;
      cv_.notify_all();
      cv_.wait_for(lock, 10s, [this] { return released_; });
      res.set_content("late", "text/plain");
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    ASSERT_GT(port_, 0);
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    for (int i = 0; i < 1000 && !server_.is_running(); ++i) std::this_thread::sleep_for(1ms);
    ASSERT_TRUE(server_.is_running());
  }

  void TearDown() override {
    {
      std::lock_guard guard(mutex_);
      released_ = true;
    }
    cv_.notify_all();
    server_.stop();
    if (thread_.joinable()) thread_.join();
  }

  std::string url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
  }

  bool wait_for_slow_arrival() {
    std::unique_lock lock(mutex_);
    return cv_.wait_for(lock, 10s, [this] { return slow_arrivals_ > 0; });
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable cv_;
  int slow_arrivals_ = 0;
  bool released_ = false;
};

TEST_F(HttpClientTest, GetsStatusBodyAndHeaders) {
  auto response = send({.url = url("/hello")});
  ASSERT_TRUE(response.ok()) << response.error_text();
  EXPECT_EQ(response->status, 200);
  EXPECT_EQ(response->body, "hello");
  EXPECT_EQ(response->header("x-greeting"), "yes");
  EXPECT_EQ(response->header("X-Absent"), std::nullopt);
}

TEST_F(HttpClientTest, SendsMethodHeadersAndBody) {
  auto posted =
      send({.method = "POST", .url = url("/echo"), .headers = {{"X-Token", "t1"}}, .body = "payload"});
  ASSERT_TRUE(posted.ok()) << posted.error_text();
  EXPECT_EQ(posted->body, "POST t1 payload");
  auto put = send({.method = "PUT", .url = url("/echo"), .body = "x"});
  ASSERT_TRUE(put.ok()) << put.error_text();
  EXPECT_EQ(put->body, "PUT x");
}

TEST_F(HttpClientTest, ErrorStatusesAreResponses) {
  auto response = send({.url = url("/missing")});
  ASSERT_TRUE(response.ok()) << response.error_text();
  EXPECT_EQ(response->status, 404);
  EXPECT_EQ(response->body, "no such thing");
}

TEST_F(HttpClientTest, StreamsTheBodyPieceByPiece) {
  std::string streamed;
  int pieces = 0;
  auto response = send({.url = url("/stream"), .on_chunk = [&](std::string_view chunk) {
                          streamed += chunk;
                          ++pieces;
                        }});
  ASSERT_TRUE(response.ok()) << response.error_text();
  EXPECT_EQ(streamed, "alpha,beta,gamma");
  EXPECT_GE(pieces, 1);
  EXPECT_TRUE(response->body.empty());
}

TEST_F(HttpClientTest, TotalTimeoutEndsAStalledRequest) {
  auto response = send({.url = url("/slow"), .total_timeout = 150ms});
  ASSERT_FALSE(response.ok());
  const std::string prefix =
      "error sending request for url (http://127.0.0.1:" + std::to_string(port_) + "): ";
  EXPECT_EQ(response.error_text(), prefix + "operation timed out");
}

TEST_F(HttpClientTest, InactivityLimitEndsOnlyAStalledTransfer) {
  std::string streamed;
  auto trickled =
      send({.url = url("/trickle"), .inactivity_timeout = 250ms, .on_chunk = [&](std::string_view chunk) {
              streamed += chunk;
            }});
  ASSERT_TRUE(trickled.ok()) << trickled.error_text();
  EXPECT_EQ(streamed, "xxxxxx");

  auto stalled = send({.url = url("/slow"), .inactivity_timeout = 150ms});
  ASSERT_FALSE(stalled.ok());
  EXPECT_TRUE(stalled.error_text().ends_with("): operation timed out")) << stalled.error_text();
}

TEST_F(HttpClientTest, AbortEndsARunningRequest) {
  runtime::AbortHandle abort;
  std::thread aborter([&] {
    if (wait_for_slow_arrival()) abort.abort();
  });
  auto response = send({.url = url("/slow?token=secret"), .abort = abort});
  aborter.join();
  ASSERT_FALSE(response.ok());
  EXPECT_TRUE(response.error_text().ends_with("): request aborted")) << response.error_text();
  EXPECT_EQ(response.error_text().find("secret"), std::string::npos);
}

TEST_F(HttpClientTest, RefusedConnectionSaysSo) {
  const auto closed_url = url("/hello");
  TearDown();
  auto response = send({.url = closed_url});
  ASSERT_FALSE(response.ok());
  EXPECT_TRUE(response.error_text().ends_with("): error trying to connect: Connection refused"))
      << response.error_text();
}

TEST_F(HttpClientTest, PinnedAddressServesTheUrlsHostName) {
  const auto host = "pinned.tavrelo.test:" + std::to_string(port_);
  auto response = send({.url = "http://" + host + "/host", .pinned_address = "127.0.0.1"});
  ASSERT_TRUE(response.ok()) << response.error_text();
  EXPECT_EQ(response->body, host);
}

TEST_F(HttpClientTest, RedirectsAreFollowedOnlyWhenAskedAndNeverWhenPinned) {
  auto plain = send({.url = url("/moved")});
  ASSERT_TRUE(plain.ok()) << plain.error_text();
  EXPECT_EQ(plain->status, 302);
  EXPECT_EQ(plain->header("Location"), "/hello");

  auto followed = send({.url = url("/moved"), .follow_redirects = true});
  ASSERT_TRUE(followed.ok()) << followed.error_text();
  EXPECT_EQ(followed->body, "hello");
  EXPECT_EQ(followed->header("X-Greeting"), "yes");

  auto pinned = send({.url = url("/moved"), .pinned_address = "127.0.0.1", .follow_redirects = true});
  ASSERT_TRUE(pinned.ok()) << pinned.error_text();
  EXPECT_EQ(pinned->status, 302);
}

TEST_F(HttpClientTest, RefusesOtherSchemesAndOversizedBodies) {
  EXPECT_FALSE(send({.url = "file:///etc/hostname"}).ok());
  auto big = send({.url = url("/big"), .max_body_bytes = 1024});
  ASSERT_FALSE(big.ok());
  EXPECT_TRUE(big.error_text().ends_with("): response body too large")) << big.error_text();
  EXPECT_TRUE(send({.url = url("/big"), .max_body_bytes = 64 * 1024}).ok());
}

}  // namespace
}  // namespace tavrelo::http
