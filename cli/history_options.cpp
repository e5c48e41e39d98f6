#include "cli/history_options.h"

#include <ctime>
#include <filesystem>
#include <iostream>

#include "base/paths.h"
#include "base/program_version.h"
#include "cli/radio_link.h"
#include "link/port_directory.h"
#include "link/qt/serial_port.h"

#include "history/history_recorder.h"
#include "history/qt/history_database.h"

namespace n27::cli {

const char *const kHistoryOptionsUsage =
    "  --customer TEXT    the customer or job label every history entry of this run carries\n"
    "  --database URL     record into this history (an SQLite file or\n"
    "                     postgresql://user:password@host:port/database) instead of the one\n"
    "                     n27.ini names ([History] Database=, else\n"
    "                     ~/.local/share/n27/history.sqlite)\n"
    "  --no-history       record nothing in the radio history\n";

namespace {

constexpr Tr kReadFailed{"the read did not complete", "读取未完成"};

// A history that could not be opened: every step is reported as not recorded, with why.
class UnavailableRecorder : public JobRecorder {
 public:
  explicit UnavailableRecorder(std::string why) : why_(std::move(why)) {}
  std::string record(const JobRecord &) override { return history::NotRecordedMessage(why_); }
  std::optional<std::set<std::string>> protectedBackups() override { return std::nullopt; }

 private:
  std::string why_;
};

}  // namespace

void AddHistoryOptions(std::vector<OptionDef> &defs) {
  defs.push_back(kCustomerOption);
  defs.push_back(kDatabaseOption);
  defs.push_back(kNoHistoryOption);
}

CommandHistory::CommandHistory(const Args &args) : customer_(args.value("--customer")) {
  if (args.has("--no-history")) {
    problem_ = "--no-history: the radio history is not opened";
    return;
  }
  std::string notice;
  std::unique_ptr<history::Recorder> opened;
  if (args.has("--database")) {
    history::OpenedHistory history = history::OpenHistory(args.value("--database"));
    notice = history.notice;
    problem_ = history.error;
    if (history.store)
      opened = std::make_unique<history::Recorder>(std::move(history.store), history::CurrentOrigin(kProgramVersion));
  } else {
    opened = history::OpenHistoryRecorder(kProgramVersion, problem_, notice);
  }
  if (!notice.empty()) std::cerr << notice << "\n";
  if (opened) {
    store_ = &opened->store();
    recorder_ = std::move(opened);
  } else {
    recorder_ = std::make_unique<UnavailableRecorder>(problem_);
  }
}

}  // namespace n27::cli

namespace n27::cli {

ReadRecord::ReadRecord(CommandHistory &history, const std::string &port) : history_(history) {
  // The device, as the jobs record it ("COM66" names a device through the port list).
  const auto device = ResolvePortArgument(ListSerialPorts(PortSettingsPath()), port);
  port_ = device ? *device : port;
}

BackupResult ReadRecord::keepBackup(const Workspace &radio) {
  JobRecorder *recorder = history_.recorder();
  const auto protectedImages = recorder ? recorder->protectedBackups() : std::set<std::string>{};
  BackupResult kept = KeepBackup(radio, BackupReason::Read, std::time(nullptr), BackupFolder(), protectedImages);
  if (recorder) recorder->backupsPruned(kept.pruned);
  return kept;
}

void ReadRecord::done(const Workspace &radio, const link::Identification &id, const std::string &file,
                      const std::string &backup) {
  JobRecord entry;
  entry.ok = true;
  std::error_code ec;
  entry.dataFile = file.empty() ? file : std::filesystem::absolute(file, ec).string();
  entry.backupAfter = backup;  // the state the read found the radio in
  entry.hasImage = true;
  entry.image = radio.image;
  record(entry, radio, id);
}

void ReadRecord::failed(const Workspace &radio, const link::Identification &id, const std::string &why) {
  if (id.model.empty()) return;  // nothing answered as a radio
  JobRecord entry;
  entry.reason = why.empty() ? kReadFailed.str() : plain(why);
  record(entry, radio, id);
}

void ReadRecord::record(JobRecord &entry, const Workspace &radio, const link::Identification &id) {
  JobRecorder *recorder = history_.recorder();
  if (!recorder) return;
  entry.time = std::time(nullptr);
  entry.operation = JobOperation::Read;
  entry.radio = {RadioSerialNumber(radio.image), id.model, id.band, id.firmware};
  entry.port = port_;
  entry.customer = history_.customer();
  const std::string problem = recorder->record(entry);
  if (!problem.empty()) std::cerr << problem << "\n";
}

}  // namespace n27::cli
