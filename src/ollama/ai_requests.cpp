#include "ollama/ai_requests.h"

#include <condition_variable>
#include <map>
#include <mutex>

#include "ollama/preferences.h"

namespace tavrelo::ollama {

namespace {

struct RegisteredRequest {
  CancelFlag flag;
  std::uint64_t serial;
};

struct AiRequestRegistry {
  std::mutex mutex;
  std::map<std::string, RegisteredRequest, std::less<>> requests;
  std::uint64_t next_serial = 1;
};

AiRequestRegistry& registry() {
  static AiRequestRegistry instance;
  return instance;
}

}  // namespace

AiRequestGuard::AiRequestGuard(std::string id, CancelFlag flag, std::uint64_t serial)
    : id_(std::move(id)), flag_(std::move(flag)), serial_(serial) {}

AiRequestGuard::AiRequestGuard(AiRequestGuard&& other) noexcept
    : id_(std::move(other.id_)), flag_(other.flag_), serial_(other.serial_), owns_(other.owns_) {
  other.owns_ = false;
}

AiRequestGuard::~AiRequestGuard() {
  if (!owns_) return;
  auto& instance = registry();
  std::lock_guard lock(instance.mutex);
  auto found = instance.requests.find(id_);
  if (found != instance.requests.end() && found->second.serial == serial_) instance.requests.erase(found);
}

Result<AiRequestGuard> register_ai_request(std::string_view request_id) {
  const std::string id(trim_blank(request_id));
  if (id.empty()) return Error(std::string(kAiRequestIdRequired));
  auto& instance = registry();
  std::lock_guard lock(instance.mutex);
  if (instance.requests.contains(id)) return Error(std::string(kAiRequestAlreadyActive));
  const RegisteredRequest entry{CancelFlag{}, instance.next_serial++};
  instance.requests.emplace(id, entry);
  return AiRequestGuard(id, entry.flag, entry.serial);
}

Status cancel_ai_generation(std::string_view request_id) {
  auto& instance = registry();
  std::lock_guard lock(instance.mutex);
  auto found = instance.requests.find(trim_blank(request_id));
  if (found == instance.requests.end()) return Error(std::string(kAiRequestNoLongerActive));
  found->second.flag.abort();
  return {};
}

void wait_for_cancellation(const CancelFlag& flag) {
  std::mutex mutex;
  std::condition_variable wake;
  std::unique_lock lock(mutex);
  while (!flag.aborted())
    process_clock().wait_for(lock, wake, kCancellationPollInterval, [&flag] { return flag.aborted(); });
}

}  // namespace tavrelo::ollama
