#include <benchmark/benchmark.h>

#include <string>

#include "utils/clock.h"
#include "variable/datetime/datetime_variables.h"

namespace {

using tavrelo::ManualClock;
using tavrelo::variable::datetime::expand_datetime_variables;

// Twenty distinct date variables of every form, with shifts, locales and zones, amid plain text.
const std::string kTemplate =
    "Report of #{date} at #{time}\n"
    "Due: #{dateTime:+1d:%Y-%m-%d}, reminder #{dateTime:-90m:%H:%M}, review #{dateTime:+2w:%d/%m/%Y}\n"
    "Stamp #{dateTime:%Y%m%d-%H%M%S}, day #{date:%j}, clock #{time:%I:%M %p}\n"
    "Jakarta #{datetime_adv:HH:mm %Z||id|Asia/Jakarta}, #{datetime_adv:dddd, D MMMM YYYY|+1d|id}\n"
    "New York #{datetime_adv:h:mm A %Z|-2h|en|America/New_York}, Tokyo "
    "#{datetime_adv:HH:mm|+3h|ja|Asia/Tokyo}\n"
    "Paris #{datetime_adv:dddd D MMMM||fr|Europe/Paris}, Berlin #{datetime_adv:ddd, DD.MM.YYYY||de}\n"
    "Quarter end #{datetime_adv:YYYY-MM-DD|+3M|}, next year #{datetime_adv:[Year] YYYY|+1y|en}\n"
    "Madrid #{datetime_adv:dddd|+5d|es|Europe/Madrid}, Moscow #{datetime_adv:MMMM|+2d|ru}\n"
    "Sydney #{datetime_adv:LL|+10h|en|Australia/Sydney}, unknown zone "
    "#{datetime_adv:HH:mm||en|Nowhere/City}\n";

void BM_TemplateWithTwentyDateVariables(benchmark::State& state) {
  const ManualClock clock;
  for (auto _ : state) {
    std::string text = kTemplate;
    expand_datetime_variables(text, clock);
    if (text.find("#{") != std::string::npos) state.SkipWithError("a date variable was left unexpanded");
    benchmark::DoNotOptimize(text);
  }
}
BENCHMARK(BM_TemplateWithTwentyDateVariables)->Unit(benchmark::kMicrosecond);

}  // namespace
