#include <chrono>
#include <condition_variable>
#include <mutex>

#include "services/telegram_service/pairing.h"
#include "utils/json.h"
#include "utils/threads/background_work.h"

namespace tavrelo::telegram {

const std::string_view kWelcomeMessage = "\xF0\x9F\x8E\x89 *Telegram pairing with Tavrelo was successful!*";
const std::string_view kHelpMessage =
    "\xF0\x9F\x93\x96 *How to use Tavrelo Telegram Integration:*\n"
    "\n"
    "1. *Send Text:* Any message you type here will instantly appear in your Tavrelo clipboard history.\n"
    "2. *Send Images:* Send photos here and they will be synced directly to your Tavrelo image clipboard.\n"
    "3. *Receive Data:* Use the Telegram icon on any clipboard item in Tavrelo to send it right back here!\n"
    "\n"
    "_Tip: You can pin this chat to keep it easily accessible._";

Status send_markdown_message(const RelayClient& client, std::string_view token, std::int64_t chat_id,
                             std::string_view text) {
  const Json body{{"chat_id", chat_id}, {"parse_mode", "Markdown"}, {"text", text}};
  return judge_send(client.post(client.bot_url(token, "/sendMessage"), "application/json", body.dump()));
}

// The help follows 3 s after the welcome: a one-shot run (`tavrelo invoke`) waits for it.
constexpr std::chrono::seconds kGreetingWaitLimit{40};

void send_pairing_messages(RelayClient client, std::string token, std::int64_t chat_id,
                           const PairingContext& context) {
  context.runtime.spawn_blocking(
      [client = std::move(client), token = std::move(token), chat_id, clock = context.clock,
       ticket = runtime::begin_background_work(kGreetingWaitLimit)](const runtime::AbortHandle& abort) {
        (void)send_markdown_message(client, token, chat_id, kWelcomeMessage);
        std::mutex mutex;
        std::condition_variable never_notified;
        std::unique_lock lock(mutex);
        if (clock->wait_for(lock, never_notified, std::chrono::seconds(3), [&] { return abort.aborted(); }))
          return;
        lock.unlock();
        (void)send_markdown_message(client, token, chat_id, kHelpMessage);
      });
}

}  // namespace tavrelo::telegram
