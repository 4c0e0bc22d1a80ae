#include "utils/rfc2822.h"

#include <gtest/gtest.h>

#include "utils/rfc3339.h"

namespace tavrelo {
namespace {

TEST(Rfc2822, ReadsTheFormsMailAndHttpHeadersUse) {
  const std::pair<const char*, const char*> cases[] = {
      {"Wed, 21 Oct 2015 07:28:00 GMT", "2015-10-21T07:28:00+00:00"},
      {"21 Oct 2015 07:28 +0000", "2015-10-21T07:28:00+00:00"},
      {"thu, 1 jan 1970 00:00:00 UT", "1970-01-01T00:00:00+00:00"},
      {"Tue, 4 Mar 2025 23:30:15 -0500", "2025-03-05T04:30:15+00:00"},
      {"Wed, 5 Mar 2025 06:00:00 +0730", "2025-03-04T22:30:00+00:00"},
      {"5 Mar 2025 01:00:00 PST", "2025-03-05T09:00:00+00:00"},
      {"5 Mar 25 01:00:00 Z", "2025-03-05T01:00:00+00:00"},
      {"  Wed ,  5   Mar 2025 01:00:00   GMT ", "2025-03-05T01:00:00+00:00"},
      {"29 Feb 2024 12:00:00 GMT", "2024-02-29T12:00:00+00:00"},
  };
  for (const auto& [text, instant] : cases) {
    const auto parsed = parse_rfc2822(text);
    ASSERT_TRUE(parsed.ok()) << text << ": " << parsed.error_text();
    EXPECT_EQ(format_rfc3339(*parsed), instant) << text;
  }
}

TEST(Rfc2822, RefusesEverythingElse) {
  for (const char* text :
       {"", "120", "2025-03-05T10:00:00Z", "Wed, 21 Oct 2015 07:28:00", "Wed 21 Oct 2015 07:28:00 GMT",
        "Xyz, 21 Oct 2015 07:28:00 GMT", "29 Feb 2025 12:00:00 GMT", "21 Foo 2015 07:28:00 GMT",
        "21 Oct 2015 24:00:00 GMT", "21 Oct 2015 07:60 GMT", "21 Oct 2015 07:28:00 +07",
        "21 Oct 2015 07:28:00 CET", "21 Oct 2015 7:28:00 GMT", "21 Oct 2015 07:28:00 GMT extra"}) {
    const auto parsed = parse_rfc2822(text);
    ASSERT_FALSE(parsed.ok()) << text;
    EXPECT_EQ(parsed.error_text(), "invalid RFC 2822 date") << text;
  }
}

}  // namespace
}  // namespace tavrelo
