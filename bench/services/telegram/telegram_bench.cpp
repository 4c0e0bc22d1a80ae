// The Telegram bridge's own work: signing a relay client's time value, and turning a 10 MiB
// base64 image into its sendPhoto body (decode, size check, form) before anything is sent.
#include <benchmark/benchmark.h>

#include <string>

#include "services/telegram_service/photo_form.h"
#include "utils/base64.h"
#include "utils/hmac_sha256.h"

namespace {

void BM_SignTimeValue(benchmark::State& state) {
  const std::string key(45, 'k');
  for (auto _ : state) benchmark::DoNotOptimize(tavrelo::hmac_sha256_hex(key, "1767225600"));
}
BENCHMARK(BM_SignTimeValue)->Unit(benchmark::kMicrosecond);

void BM_PhotoFormOf10MiB(benchmark::State& state) {
  std::string image(tavrelo::telegram::kMaxImageBytes, '\0');
  for (std::size_t i = 0; i < image.size(); ++i) image[i] = static_cast<char>((i * 2654435761u) >> 13);
  const std::string encoded = tavrelo::base64_encode(image);
  for (auto _ : state) {
    auto form = tavrelo::telegram::photo_form_from_base64(987654321, encoded);
    benchmark::DoNotOptimize(form);
  }
  state.SetLabel(std::to_string(encoded.size() / 1024) + " KB of base64");
}
BENCHMARK(BM_PhotoFormOf10MiB)->Unit(benchmark::kMillisecond);

}  // namespace
