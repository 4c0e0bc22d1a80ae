// The fake video search relay as a program, for the browser tests: answers GET /search signed
// with one throw-away key (also in tests/e2e/fake_video_relay.mjs) with three fixed videos, prints
// its address on one line, then serves until SIGTERM or SIGINT, or until its starter ends.
#include <sys/prctl.h>

#include <csignal>
#include <iostream>

#include "fakes/fake_web_services.h"

int main() {
  sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  // Blocked before the server's threads start, so that only sigwait below receives them.
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  prctl(PR_SET_PDEATHSIG, SIGTERM);

  tavrelo::fakes::FakeWebServices relay;
  relay.set_responder("GET", "/search",
                      tavrelo::fakes::signed_video_relay("e2e throw-away video relay key", R"([
    {"videoId": "lofiBeats01", "title": "Lofi beats to focus", "channelTitle": "Calm Channel",
     "thumbnailUrl": "https://i.ytimg.com/vi/lofiBeats01/mqdefault.jpg"},
    {"videoId": "rainSounds2", "title": "Rain sounds for study", "channelTitle": "Nature Desk",
     "thumbnailUrl": "https://i.ytimg.com/vi/rainSounds2/mqdefault.jpg"},
    {"videoId": "jazzCafe003", "title": "Cafe jazz", "channelTitle": "Jazz Room",
     "thumbnailUrl": "https://i.ytimg.com/vi/jazzCafe003/mqdefault.jpg"}
  ])"));
  std::cout << relay.base_url() << std::endl;

  int received = 0;
  sigwait(&stop_signals, &received);
  return 0;
}
