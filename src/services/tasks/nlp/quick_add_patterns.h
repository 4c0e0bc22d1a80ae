#pragma once

#include "utils/regex.h"

// The quick-add parser's patterns, each compiled once on its first use and shared by every thread.
// All ignore letter case; \w, \d, \s and \b are Unicode-aware.
namespace tavrelo::tasks::patterns {

const Regex& hari_ini();      // today
const Regex& besok();         // tomorrow
const Regex& lusa();          // the day after tomorrow
const Regex& minggu_depan();  // next week
const Regex& jam();           // "jam 9", "jam 14:30", "jam 7 malam", "jam 9am"
const Regex& ampm();          // "9am", "10:30 pm"
const Regex& time_suffix();   // "9 pagi", "7:15 malam"
const Regex& priority();      // "p1" .. "p4"
const Regex& tag();           // "#kerja"
const Regex& project();       // "@Kantor"

}  // namespace tavrelo::tasks::patterns
