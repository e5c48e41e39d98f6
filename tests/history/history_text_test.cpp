// The texts the history reads from outside (the database location, days) and the texts it
// writes for scripts and spreadsheets.

#include <gtest/gtest.h>

#include "base/sha256.h"
#include "history/history_format.h"
#include "history/history_location.h"
#include "history_support.h"
#include "link/backup.h"

using namespace n27;
using namespace n27::history;

TEST(HistoryLocation, ReadsWhatAUserWritesAndRefusesTheRest) {
  std::string why;
  auto pg = ParseLocation(" postgresql://bench:p%40ss%3Aw@db.shop:6543/n27?sslmode=require ", "/d/h.sqlite", why);
  ASSERT_TRUE(pg) << why;
  EXPECT_EQ(pg->kind, Location::Kind::PostgreSQL);
  EXPECT_EQ(pg->user, "bench");
  EXPECT_EQ(pg->password, "p@ss:w");
  EXPECT_EQ(pg->host, "db.shop");
  EXPECT_EQ(pg->port, 6543);
  EXPECT_EQ(pg->database, "n27");
  EXPECT_EQ(pg->display(), "postgresql://bench@db.shop:6543/n27");
  auto v6 = ParseLocation("postgres://[::1]/h", "", why);
  ASSERT_TRUE(v6);
  EXPECT_EQ(v6->host, "::1");
  EXPECT_EQ(v6->port, 5432);
  EXPECT_EQ(ParseLocation("", "/d/h.sqlite", why)->path, "/d/h.sqlite");
  EXPECT_EQ(ParseLocation("sqlite:/srv/h.sqlite", "", why)->path, "/srv/h.sqlite");

  for (const char *bad : {"history.sqlite", "mysql://u:topsecret@h/db", "postgresql://u:topsecret@h:0/db",
                          "postgresql://h:70000/db", "postgresql://h:/db", "postgresql://h:54x/db",
                          "postgresql://u:top%zzsecret@h/db", "postgresql://h/db?options=-c%20x",
                          "postgresql://h/db?sslmode=a%20b", "postgresql://h", "postgresql://h/a/b",
                          "postgresql://h/db\n", "postgresql://u:top%00secret@h/db",
                          "postgresql:/u:topsecret@h/db", "postgres:u:topsecret@h/db"}) {
    why.clear();
    EXPECT_FALSE(ParseLocation(bad, "/d", why)) << bad;
    EXPECT_FALSE(why.empty()) << bad;
    EXPECT_EQ(why.find("topsecret"), std::string::npos) << why;  // a password is never repeated
  }
  ParseLocation("postgresql://u:topsecret@h:70000/db", "/d", why);
  EXPECT_NE(why.find("\"postgresql://…@h:70000/db\""), std::string::npos) << why;  // the port typed
}

TEST(HistoryLocation, DaysAreLocalMidnightsThatExist) {
  std::tm day{};
  day.tm_year = 2024 - 1900, day.tm_mon = 1, day.tm_mday = 29, day.tm_isdst = -1;
  EXPECT_EQ(ParseDay("2024-02-29"), std::mktime(&day));
  for (const char *bad : {"2025-02-29", "2026-04-31", "2026-13-01", "2026-00-10", "1969-12-31", "2026-3-01",
                          "2026/03/01", "20260301", "2026-03-01 ", "", "abcd-ef-gh"})
    EXPECT_FALSE(ParseDay(bad)) << bad;
}

TEST(HistoryFormat, ScriptsAndSpreadsheetsGetEveryFieldSafely) {
  setenv("TZ", "UTC", 1);
  tzset();
  Entry e = history::test::SampleEntry("SN \"7\"", 1765175772, JobOperation::Verify, false, "=HYPERLINK(\"x\")");
  e.id = 42;
  e.reason = "line 1\nline\t2 \xFF";  // a byte that is not UTF-8
  e.backupAfter = "/b/after.img";
  e.sha256 = "ab";
  EXPECT_EQ(FormatJson({e}),
            "[\n  {\"id\": 42, \"time\": \"2025-12-08T06:36:12+00:00\", \"operation\": \"verify\", "
            "\"result\": \"failed\", \"reason\": \"line 1\\u000aline\\u00092 \xEF\xBF\xBD\", "
            "\"serial\": \"SN \\\"7\\\"\", \"model\": \"N27PR\", \"band\": \"400 - 490 MHz\", "
            "\"firmware\": \"V101\", \"port\": \"/dev/ttyUSB0\", \"file\": \"\", \"backup\": \"/b/after.img\", "
            "\"sha256\": \"ab\", \"user\": \"dealer\", \"host\": \"bench-1\", "
            "\"customer\": \"=HYPERLINK(\\\"x\\\")\"}\n]\n");
  EXPECT_EQ(FormatJson({}), "[]\n");
  const std::string csv = FormatCsv({e});
  EXPECT_EQ(csv.substr(0, csv.find("\r\n")),
            "id,time,operation,result,reason,serial,model,band,firmware,port,file,backup,sha256,user,host,customer");
  EXPECT_NE(csv.find(",\"'=HYPERLINK(\"\"x\"\")\"\r\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",\"line 1\nline\t2 \xFF\","), std::string::npos) << csv;

  // Chinese text takes two columns a character: the next column still lines up.
  Entry wide = history::test::SampleEntry("A", 1765175772, JobOperation::Read, true, "消防队");
  Entry narrow = history::test::SampleEntry("B", 1765175772, JobOperation::Read, true, "Fire brigade");
  const std::string table = FormatTable({wide, narrow});
  const auto column = [&](int line) {
    std::size_t start = 0;
    for (int i = 0; i < line; ++i) start = table.find('\n', start) + 1;
    const std::string row = table.substr(start, table.find('\n', start) - start);
    const auto at = row.find("/dev/ttyUSB0");
    std::size_t cols = 0;
    for (std::size_t i = 0; i < at; ++i) cols += (static_cast<unsigned char>(row[i]) & 0xC0) != 0x80 ? 1 : 0;
    return cols + (row.find("消防队") < at ? 3 : 0);
  };
  EXPECT_EQ(column(1), column(2)) << table;
  unsetenv("TZ");
  tzset();
}

TEST(HistoryDigest, OnlyTheBytesAWriteSendsCount) {
  RadioImage image;
  const std::string sent(432 + 2048, '\0');
  EXPECT_EQ(ProgrammedBytesDigest(image), Sha256Hex(sent));
  for (int address : {432, 460, 511, 2560}) image.set(address, 0x55);  // information, password, tuning, last
  EXPECT_EQ(ProgrammedBytesDigest(image), Sha256Hex(sent));
  image.set(431, 1);
  EXPECT_NE(ProgrammedBytesDigest(image), Sha256Hex(sent));
}
