#pragma once
// Where the radio history lies, as the user writes it in n27.ini:
//   [History]
//   Database=postgresql://user:password@host:5432/n27      a PostgreSQL server (shared by benches)
//   Database=/srv/n27/history.sqlite  (or sqlite:PATH)      an SQLite file of one's own choosing
//   (no key, or an empty value)                             $XDG_DATA_HOME/n27/history.sqlite
// and the day texts of the history filters ("2026-03-01").

#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace n27::history {

struct Location {
  enum class Kind { SQLite, PostgreSQL };
  Kind kind = Kind::SQLite;
  std::string path;  // SQLite: the database file
  // PostgreSQL: percent-escapes decoded; an empty host means the local socket.
  std::string user, password, host, database;
  int port = 5432;
  // Connection options after '?': only sslmode, connect_timeout and application_name.
  std::vector<std::pair<std::string, std::string>> options;

  // For messages: the file, or "postgresql://user@host:port/db" without the password.
  std::string display() const;
};

// The location `text` names; an empty text names `defaultSqlitePath`. nullopt with the reason
// (current language) for anything else: a relative path, a URL of another kind, a port that is
// not 1..65535, an unknown option, a bad percent-escape, a control character.
std::optional<Location> ParseLocation(std::string_view text, const std::string &defaultSqlitePath,
                                      std::string &why);

// "YYYY-MM-DD" → the start of that day in local time. nullopt for anything else, including
// days that do not exist (2026-02-30) and years outside 1970..9999.
std::optional<std::time_t> ParseDay(std::string_view text);

}  // namespace n27::history
