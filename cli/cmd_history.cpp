// n27-cli history: the radio history — every step that read or wrote a radio — listed,
// shown one entry at a time with the configuration it kept, and exported.

#include <iostream>

#include "base/file_io.h"
#include "base/settings.h"
#include "cli/cli_command.h"
#include "cli/cli_util.h"
#include "cli/show_sections.h"
#include "history/history_format.h"
#include "history/kept_configuration.h"
#include "history/qt/history_database.h"

namespace n27::cli {
namespace {

const std::string kHistoryUsage =
    "Usage: n27-cli history [--serial S] [--since YYYY-MM-DD] [--until YYYY-MM-DD]\n"
    "                       [--customer TEXT] [--result ok|failed] [--limit N]\n"
    "                       [--format table|csv|json] [--database URL]\n"
    "       n27-cli history show ID [--database URL]\n"
    "       n27-cli history export -o FILE.csv [the filters above] [--database URL]\n"
    "\n"
    "Lists the radio history, newest first: every read, write, verify, restore, group and fleet\n"
    "write this program recorded, with the radio's serial number, the result and the customer.\n"
    "`show` prints one entry in full with a summary of the configuration it kept; `export`\n"
    "writes the entries as CSV. The history is the one n27.ini names ([History] Database=, an\n"
    "SQLite file or postgresql://user:password@host:port/database), else\n"
    "~/.local/share/n27/history.sqlite.\n"
    "  --serial S         only this radio (blanks around it and letter case ignored)\n"
    "  --since DAY        only entries of this day (local time) and later\n"
    "  --until DAY        only entries up to the end of this day\n"
    "  --customer TEXT    only entries whose customer or job label contains TEXT\n"
    "  --result R         ok or failed\n"
    "  --limit N          the newest N entries only\n"
    "  --format F         table (default), csv or json (an array of objects: id, time, operation,\n"
    "                     result, reason, serial, model, band, firmware, port, file, backup,\n"
    "                     sha256, user, host, customer)\n"
    "  --database URL     another history than the configured one\n"
    "  --chinese          the texts of the Chinese interface\n";

bool ReadFilter(const Args &args, history::Filter &filter, int &limit, std::string &error) {
  filter.serial = args.value("--serial");
  filter.customer = args.value("--customer");
  for (const char *option : {"--since", "--until"}) {
    if (!args.has(option)) continue;
    const auto day = history::ParseDay(args.value(option));
    if (!day) {
      error = std::string(option) + " wants a day as YYYY-MM-DD, not \"" + args.value(option) + "\"";
      return false;
    }
    if (std::string(option) == "--since") {
      filter.since = *day;
    } else {
      // The end of the day: the start of the next one, whatever its length.
      std::tm next{};
      localtime_r(&*day, &next);
      next.tm_mday += 1;
      next.tm_hour = next.tm_min = next.tm_sec = 0;
      next.tm_isdst = -1;
      filter.before = std::mktime(&next);
    }
  }
  if (args.has("--result")) {
    const std::string r = args.value("--result");
    if (r != "ok" && r != "failed") {
      error = "--result wants ok or failed";
      return false;
    }
    filter.ok = r == "ok";
  }
  limit = 0;
  if (args.has("--limit") && (!n27::ParseInteger(args.value("--limit"), limit) || limit < 1)) {
    error = "--limit wants a number of entries from 1 up";
    return false;
  }
  return true;
}

int Show(history::Store &store, const std::string &idText) {
  int id = 0;
  if (!n27::ParseInteger(idText, id) || id < 1) return UsageError("history", "show wants an entry number", kHistoryUsage.c_str());
  std::string why;
  const auto entry = store.get(id, why);
  if (!entry) return Fail("history", why);
  std::cout << history::FormatDetails(*entry);
  const auto image = store.image(id, why);
  if (!image) {
    std::cout << "\n" << why << "\n";
    return 0;
  }
  Workspace ws;
  PrepareWorkspace(ws);
  history::DecodeKeptImage(ws, *image);
  std::cout << "\nModel: " << ws.modelName << "\nBand: " << ws.bandText << "\n";
  PrintChannelTable(ws, std::cout);
  return 0;
}

int RunHistory(const std::vector<std::string> &args) {
  int rc = 0;
  const std::vector<OptionDef> defs{
      {{"--serial"}, true}, {{"--since"}, true},    {{"--until"}, true},  {{"--customer"}, true},
      {{"--result"}, true}, {{"--limit"}, true},    {{"--format"}, true}, {{"--database"}, true},
      {{"-o", "--output"}, true}, {{"--chinese"}, false}};
  auto parsed = ParseCommand(args, defs, kHistoryUsage.c_str(), rc);
  if (!parsed) return rc;
  if (parsed->has("--chinese")) SetLanguageIndex(kChinese);
  const std::vector<std::string> &words = parsed->positional;
  const std::string action = words.empty() ? "" : words[0];
  if (action != "" && action != "show" && action != "export")
    return UsageError("history", "unknown action \"" + action + "\"", kHistoryUsage.c_str());
  if ((action == "show" && words.size() != 2) || (action != "show" && words.size() > 1))
    return UsageError("history", "unexpected argument", kHistoryUsage.c_str());
  const std::string format = parsed->value("--format", "table");
  if (format != "table" && format != "csv" && format != "json")
    return UsageError("history", "--format wants table, csv or json", kHistoryUsage.c_str());
  if (action == "export" && !parsed->has("-o"))
    return UsageError("history", "export wants -o FILE.csv", kHistoryUsage.c_str());
  history::Filter filter;
  int limit = 0;
  std::string error;
  if (!ReadFilter(*parsed, filter, limit, error)) return UsageError("history", error, kHistoryUsage.c_str());

  history::OpenedHistory opened = history::OpenHistory(parsed->value("--database"));
  if (!opened.notice.empty()) std::cerr << opened.notice << "\n";
  if (!opened.store) return Fail("history", opened.error);
  if (action == "show") return Show(*opened.store, words[1]);

  const auto entries = opened.store->query(filter, limit, error);
  if (!error.empty()) return Fail("history", error);
  if (action == "export") {
    const std::string target = parsed->value("-o");
    const FileOutcome saved = SaveFile(target, history::FormatCsv(entries));
    if (!saved.ok()) return Fail("history", target + ": " + saved.reason());
    std::cerr << entries.size() << " entries written to " << target << "\n";
    return 0;
  }
  std::cout << (format == "json"  ? history::FormatJson(entries)
                : format == "csv" ? history::FormatCsv(entries)
                                  : history::FormatTable(entries));
  return 0;
}

}  // namespace
N27_CLI_COMMAND("history", "list, show and export the radio history", RunHistory);
}  // namespace n27::cli
