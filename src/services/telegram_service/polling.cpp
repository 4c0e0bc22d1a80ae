#include "services/telegram_service/polling.h"

#include <algorithm>
#include <charconv>

#include "clipboard/editor/external_editor.h"
#include "clipboard/history/history_store.h"
#include "database/embed_worker_signal.h"
#include "database/preference_store.h"
#include "services/telegram_service/link.h"
#include "services/telegram_service/pairing.h"
#include "services/telegram_service/photo_fetch.h"
#include "services/telegram_service/relay_client.h"
#include "services/telegram_service/wire_records.h"
#include "utils/base64.h"
#include "utils/log.h"
#include "utils/threads/supervised_thread.h"
#include "utils/utf8.h"

namespace tavrelo::telegram {

namespace {

using namespace std::chrono_literals;

constexpr std::string_view kLogTarget = "tavrelo_lib::services::telegram_service";
constexpr auto kLongPollTimeout = 35s;
constexpr std::size_t kMaxPollReplyBytes = 16 * 1024 * 1024;
constexpr std::string_view kSourceApp = "Telegram";

struct PollTarget {
  std::string token;
  std::int64_t chat_id = 0;
  RelayClient client;
};

std::string stored_text(std::string_view key) {
  return database::preference_or_none(key).value_or(std::string());
}

std::uint64_t stored_offset() {
  const std::string text = stored_text(kLastUpdateIdKey);
  std::uint64_t offset = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), offset);
  return error == std::errc() && end == text.data() + text.size() ? offset : 0;
}

// The link and a client signed now, or none while there is nothing to poll.
std::optional<PollTarget> poll_target(const Clock& clock) {
  std::string token = stored_text(kBotTokenKey);
  if (token.empty() || !is_valid_bot_token(token)) return std::nullopt;
  const auto chat_id = parse_chat_id(stored_text(kChatIdKey));
  if (!chat_id || !check_telegram_expiry(clock)) return std::nullopt;
  auto client = build_relay_client(kLongPollTimeout, clock);
  if (!client) return std::nullopt;
  return PollTarget{std::move(token), *chat_id, std::move(*client)};
}

class PollingLoop {
 public:
  PollingLoop(const PollingContext& context, const std::stop_token& stop)
      : context_(context),
        clock_(*context.clock),
        stop_(stop),
        abort_on_stop_(stop, [abort = abort_] { abort.abort(); }) {}

  void run() {
    while (!stop_.stop_requested()) {
      auto target = poll_target(clock_);
      if (!target) {
        sleep_unless_stopped(clock_, stop_, kIdleWait);
        continue;
      }
      const Clock::SteadyTime started = clock_.steady_now();
      poll_once(*target);
      const Clock::Duration taken = clock_.steady_now() - started;
      if (taken < kMinPollSpacing) sleep_unless_stopped(clock_, stop_, kMinPollSpacing - taken);
    }
  }

 private:
  void poll_once(PollTarget& target) {
    target.client.set_abort(abort_);
    std::uint64_t offset = stored_offset();
    std::string tail = "/getUpdates?timeout=30";
    if (offset != 0) tail += "&offset=" + std::to_string(offset);
    const auto reply = target.client.get(target.client.bot_url(target.token, tail), kMaxPollReplyBytes);
    if (stop_.stop_requested()) return;
    if (!reply) {
      log::warn(kLogTarget,
                "Telegram polling network error: " + redact_token(reply.error_text(), target.token));
      return back_off();
    }
    const auto decoded = decode_updates(reply->body);
    if (!decoded || !decoded->ok) return back_off();
    back_off_ = 1s;
    if (!decoded->result) return;
    for (const Update& update : *decoded->result) {
      if (stop_.stop_requested()) return;
      if (update.update_id >= offset) {
        offset = update.update_id + 1;
        // Stored before the message is handled, so that one failing update is not fetched again.
        (void)database::write_preference(kLastUpdateIdKey, std::to_string(offset));
      }
      if (update.message && update.message->chat.id == target.chat_id) handle(*update.message, target);
    }
  }

  void handle(const Message& message, const PollTarget& target) {
    if (message.photo) {
      if (message.photo->empty()) return;
      auto photo = fetch_telegram_photo(target.token, message.photo->back().file_id, clock_, abort_);
      if (!photo) return;
      store({.content = message.caption.value_or("[Image from Telegram]"),
             .content_type = "Image",
             .source_app = std::string(kSourceApp),
             .image_data = base64_encode(*photo)},
            "Failed to save Telegram image: ");
    } else if (message.text) {
      if (utf8::trim_white_space(*message.text) == "/start") {
        if (auto greeting_client = build_relay_client(10s, clock_))
          send_pairing_messages(std::move(*greeting_client), target.token, target.chat_id,
                                {context_.clock, context_.greeter});
        return;
      }
      store({.content = *message.text, .content_type = "Text", .source_app = std::string(kSourceApp)},
            "Failed to save Telegram text: ");
    }
  }

  void store(const clipboard::NewClipboardEntry& entry, std::string_view failure_prefix) {
    const auto id = clipboard::add_clipboard_entry(entry);
    if (!id) return log::error(kLogTarget, std::string(failure_prefix) + id.error_text());
    context_.entry_stored(*id);
  }

  void back_off() {
    sleep_unless_stopped(clock_, stop_, back_off_);
    back_off_ = std::min<Clock::Duration>(back_off_ * 2, kMaxBackOff);
  }

  const PollingContext& context_;
  Clock& clock_;
  const std::stop_token& stop_;
  runtime::AbortHandle abort_;
  std::stop_callback<std::function<void()>> abort_on_stop_;
  Clock::Duration back_off_ = 1s;
};

void announce_stored_entry(std::int64_t id) {
  database::wake_embed_worker();
  clipboard::broadcast_clipboard_updated(id);
}

}  // namespace

void clear_session_link() {
  if (stored_text(kExpiryKey) != kSessionLifetime) return;
  (void)database::write_preference(kChatIdKey, "");
  (void)database::write_preference(kPairedAtKey, "");
}

void run_telegram_polling(const PollingContext& context, const std::stop_token& stop) {
  PollingLoop(context, stop).run();
}

std::optional<std::jthread> spawn_telegram_polling() {
  clear_session_link();
  return spawn_supervised(kPollingThreadName, [](std::stop_token stop) {
    run_telegram_polling({process_clock_handle(), runtime::process_runtime(), announce_stored_entry}, stop);
  });
}

}  // namespace tavrelo::telegram
