// The fake video search relay as a program, for the browser tests: answers GET /search signed
// with one throw-away key (also in tests/e2e/run.sh) with three fixed videos, prints
// its address on one line, then serves until SIGTERM or SIGINT, or until its starter ends.
#include <iostream>

#include "fakes/fake_program.h"
#include "fakes/fake_web_services.h"

int main() {
  const tavrelo::fakes::FakeProgram program;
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

  program.serve_until_stopped();
  return 0;
}
