#include "mfa/exchange/vault_csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavrelo::mfa {
namespace {

TEST(VaultCsv, WritesFieldsBareOrQuotedWithDoubledQuotes) {
  EXPECT_EQ(csv_line({"plain", "", "with space", "caf\u00e9"}), "plain,,with space,caf\u00e9\r\n");
  EXPECT_EQ(csv_line({"a,b", "say \"hi\"", "two\nlines", "cr\rhere", "'single'"}),
            "\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\",\"cr\rhere\",'single'\r\n");
}

TEST(VaultCsv, ReadsRecordsFieldByField) {
  struct Case {
    std::string name;
    std::string text;
    std::vector<CsvRecord> records;
  };
  const std::vector<Case> cases = {
      {"every line ending", "a,b\r\nc,d\ne,f\rg,h", {{"a", "b"}, {"c", "d"}, {"e", "f"}, {"g", "h"}}},
      {"quoted separators and breaks", "\"x,y\",\"1\r\n2\",\"q\"\"q\"\n", {{"x,y", "1\r\n2", "q\"q"}}},
      {"a quote inside a field starts quotes", "ab\"c,d\"e,f\n", {{"abc,de", "f"}}},
      {"quotes end before any character", "\"ab\"cd,e", {{"abcd", "e"}}},
      {"blank records dropped wherever they stand", "\n  ,\t\r\na\n\r\n , \n", {{"a"}}},
      {"fields kept untrimmed", " a , b \n", {{" a ", " b "}}},
      {"empty fields inside a record", "a,,c\n,,x\n", {{"a", "", "c"}, {"", "", "x"}}},
      {"a last empty field without a line end is dropped", "a,b,", {{"a", "b"}}},
      {"an open quote at the end keeps its field", "a,\"b\nc", {{"a", "b\nc"}}},
      {"an open empty quote at the end keeps an empty field", "a,\"", {{"a", ""}}},
      {"the byte-order mark stays in the first field",
       "\xEF\xBB\xBFname,url\n",
       {{"\xEF\xBB\xBFname", "url"}}},
      {"nothing", "", {}},
  };
  for (const Case& row : cases) EXPECT_EQ(parse_csv_records(row.text), row.records) << row.name;
}

TEST(VaultCsv, WrittenRecordsReadBackUnchanged) {
  const std::vector<CsvRecord> records = {
      {"name", "url", "password"},
      {"bank", "https://bank.example/?a=1,b=2", "p,w\"d\r\nnext\rline\n"},
      {"", " spaced ", "\"\""},
      {"=1+1", "-x,y", "'@z"},
  };
  std::string text;
  for (const CsvRecord& record : records) text += csv_line({record.begin(), record.end()});
  std::vector<CsvRecord> read = parse_csv_records(text);
  EXPECT_EQ(read.back(), (CsvRecord{"'=1+1", "'-x,y", "''@z"}));
  remove_formula_guards(read);
  EXPECT_EQ(read, records);
}

}  // namespace
}  // namespace tavrelo::mfa
