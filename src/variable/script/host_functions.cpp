// The program's own functions: clipboard, dates and the user's name.
#include <date/date.h>

#include <cstdio>

#include "variable/script/date_format.h"
#include "variable/script/native.h"

namespace tavrelo::variable::script {

namespace {

using A = Accepts;
using Args = std::span<Value>;

// About 27,000 years either way: far enough for any sensible use, and near enough that the
// resulting year stays inside what the calendar type represents (±32,767).
constexpr std::int64_t kMaxDayShift = 10'000'000;

LocalDateTime now_local(const NativeContext& context) { return to_local(context.host().now()); }

std::string date_text(const date::year_month_day& day) {
  const int year = static_cast<int>(day.year());
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%s%04d-%02u-%02u", year < 0 ? "-" : "", year < 0 ? -year : year,
                static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
  return buffer;
}

Result<Value> add_days(NativeContext& context, std::int64_t days) {
  const std::tm today = now_local(context).calendar;
  if (days > kMaxDayShift || days < -kMaxDayShift) {
    return context.fail("add_days: the date lies outside the supported range");
  }
  const date::year_month_day local_day{date::year{today.tm_year + 1900}, date::month{static_cast<unsigned>(today.tm_mon + 1)},
                                       date::day{static_cast<unsigned>(today.tm_mday)}};
  const date::year_month_day shifted{date::sys_days{local_day} + date::days{static_cast<int>(days)}};
  return Value(date_text(shifted));
}

Result<Value> user_name(const NativeContext& context) {
  for (const std::string name : {"USERNAME", "USER"}) {
    if (auto value = context.host().read_environment(name)) return Value(std::move(*value));
  }
  return Value("");
}

}  // namespace

void register_host_functions(NativeRegistry& r) {
  r.add("get_clipboard", {}, [](NativeContext& c, Args) -> Result<Value> { return Value(c.host().read_clipboard()); });
  r.add("date_format", {A::String}, [](NativeContext& c, Args a) -> Result<Value> {
    auto text = format_date_time(a[0].as_string(), now_local(c));
    if (!text) return c.fail(text.error_text());
    return Value(std::move(*text));
  });
  r.add("add_days", {A::Int}, [](NativeContext& c, Args a) { return add_days(c, a[0].as_int()); });
  r.add("is_weekend", {}, [](NativeContext& c, Args) -> Result<Value> {
    const int weekday = now_local(c).calendar.tm_wday;
    return Value(weekday == 0 || weekday == 6);
  });
  r.add("get_user_name", {}, [](NativeContext& c, Args) { return user_name(c); });
}

}  // namespace tavrelo::variable::script
