#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <thread>

#include "utils/clock.h"
#include "utils/threads/runtime.h"

// What the user sends to the bot arrives in the clipboard history: one long poll at a time, for
// the life of the program, while a chat is linked.
namespace tavrelo::telegram {

inline constexpr const char* kPollingThreadName = "telegram-polling";
inline constexpr auto kIdleWait = std::chrono::seconds(10);
inline constexpr auto kMaxBackOff = std::chrono::seconds(60);
// The least time from the start of one poll to the start of the next: a relay that answers at once
// instead of holding the poll open is asked at most once a second.
inline constexpr auto kMinPollSpacing = std::chrono::seconds(1);

struct PollingContext {
  std::shared_ptr<Clock> clock;
  runtime::Runtime& greeter;  // where a repeated "/start" is greeted
  // After an entry was stored: by default wakes the embedding worker and tells the pages its id.
  std::function<void(std::int64_t id)> entry_stored;
};

// A link "Until App Closes" ends with the program: the start clears what the last run left.
void clear_session_link();

// The loop: idles (10 s) without a token, a chat id, a valid lifetime or a relay key; otherwise
// long-polls through a freshly signed client, stores the offset before handling each update,
// imports texts and photos of the linked chat, backs off 1, 2, 4 … 60 s after failures and starts
// no two polls less than kMinPollSpacing apart.
// Returns once a stop is requested.
void run_telegram_polling(const PollingContext& context, const std::stop_token& stop);

// The supervised thread running the loop with the process clock; its owner stops and joins it.
// The session link is cleared first.
std::optional<std::jthread> spawn_telegram_polling();

}  // namespace tavrelo::telegram
