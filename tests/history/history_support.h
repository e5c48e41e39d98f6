#pragma once
// Shared by the radio history tests: sample entries and images, this test program run again
// as a second program (or as an unprivileged user), and a PostgreSQL server of the test's own
// in a temporary folder.

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/socket.h>
#include <netinet/in.h>
#include <unistd.h>

#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "history/history_entry.h"

namespace n27::history::test {

inline Entry SampleEntry(const std::string &serial, std::time_t time, JobOperation op = JobOperation::Write,
                         bool ok = true, const std::string &customer = "") {
  Entry e;
  e.time = time;
  e.operation = op;
  e.ok = ok;
  e.reason = ok ? "" : "Verify failed at 0x0123";
  e.serial = serial;
  e.model = "N27PR";
  e.band = 0;
  e.firmware = "V101";
  e.port = "/dev/ttyUSB0";
  e.customer = customer;
  e.host = "bench-1";
  e.user = "dealer";
  return e;
}

inline RadioImage SampleImage(int seed) {
  RadioImage image;
  for (std::size_t a = 0; a < RadioImage::kSize; ++a) image.set(a, static_cast<uint8_t>((a * 7 + seed) & 0xFF));
  return image;
}

// Runs this test program again with only `test` and the environment `env` ("NAME=value"
// lines), as the user `uid` when given (and we are root). Returns its exit code.
inline int RunSelf(const std::string &test, const QStringList &env, int uid = -1) {
  QProcess p;
  QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
  for (const QString &line : env) e.insert(line.section('=', 0, 0), line.section('=', 1));
  p.setProcessEnvironment(e);
  const QString self = QString::fromStdString(std::filesystem::read_symlink("/proc/self/exe").string());
  QStringList args{"--gtest_also_run_disabled_tests", "--gtest_filter=" + QString::fromStdString(test)};
  if (uid >= 0) {
    args = QStringList{"--reuid=" + QString::number(uid), "--regid=" + QString::number(uid), "--clear-groups", self} + args;
    p.start("setpriv", args);
  } else {
    p.start(self, args);
  }
  if (!p.waitForFinished(120000)) p.kill();
  if (p.exitCode() != 0) ADD_FAILURE() << p.readAllStandardOutput().toStdString() << p.readAllStandardError().toStdString();
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// The user a server or a read-only check runs as when the tests run as root.
inline std::pair<int, int> UnprivilegedUser() {
  for (const char *name : {"postgres", "nobody"})
    if (const passwd *pw = ::getpwnam(name)) return {static_cast<int>(pw->pw_uid), static_cast<int>(pw->pw_gid)};
  return {65534, 65534};
}

// A PostgreSQL server in a temporary folder on 127.0.0.1, user "n27" with a password that
// needs escaping in a URL. Started by start(), stopped and removed by the destructor.
class PostgresServer {
 public:
  ~PostgresServer() {
    if (!dir_.empty()) {
      stop();
      std::error_code ec;
      std::filesystem::remove_all(dir_, ec);
    }
  }
  // "" when running; else why not. `missing` is set when the server programs are not installed.
  std::string start(bool &missing) {
    missing = false;
    std::error_code ec;
    for (const auto &version : std::filesystem::directory_iterator("/usr/lib/postgresql", ec))
      if (std::filesystem::exists(version.path() / "bin/initdb")) bin_ = (version.path() / "bin").string();
    if (bin_.empty()) {
      missing = true;
      return "initdb and pg_ctl are not installed (Debian package postgresql)";
    }
    char templ[] = "/tmp/n27-pg-XXXXXX";
    if (!::mkdtemp(templ)) return "no temporary folder";
    dir_ = templ;
    port_ = freePort();
    if (::geteuid() == 0) {
      const auto [uid, gid] = UnprivilegedUser();
      if (::chown(dir_.c_str(), uid, gid) != 0) return "cannot hand the folder to the server's user";
      uid_ = uid;
    }
    std::string out;
    {
      std::ofstream(dir_ + "/pw") << "secret@pw";
      if (uid_ >= 0 && ::chown((dir_ + "/pw").c_str(), uid_, UnprivilegedUser().second) != 0) return "chown";
    }
    if (!runAsServer({QString::fromStdString(bin_ + "/initdb"), "-D", QString::fromStdString(dir_ + "/data"),
                      "-U", "n27", "--pwfile=" + QString::fromStdString(dir_ + "/pw"), "--auth-local=trust",
                      "--auth-host=scram-sha-256", "-E", "UTF8", "--locale=C", "--no-sync"},
                     out))
      return "initdb failed: " + out;
    return start2(out) ? std::string() : "pg_ctl start failed: " + out;
  }
  bool restart() {
    std::string out;
    return start2(out);
  }
  void stop() {
    std::string out;
    runAsServer({QString::fromStdString(bin_ + "/pg_ctl"), "-D", QString::fromStdString(dir_ + "/data"), "-m",
                 "immediate", "-w", "stop"},
                out);
  }
  std::string url(const std::string &database = "postgres") const {
    return "postgresql://n27:secret%40pw@127.0.0.1:" + std::to_string(port_) + "/" + database;
  }

 private:
  bool start2(std::string &out) {
    return runAsServer({QString::fromStdString(bin_ + "/pg_ctl"), "-D", QString::fromStdString(dir_ + "/data"),
                        "-l", QString::fromStdString(dir_ + "/log"), "-w", "-o",
                        QString("-p %1 -k %2 -c listen_addresses=127.0.0.1 -c fsync=off")
                            .arg(port_)
                            .arg(QString::fromStdString(dir_)),
                        "start"},
                       out);
  }
  bool runAsServer(QStringList args, std::string &out) {
    QProcess p;
    if (uid_ >= 0)
      args = QStringList{"--reuid=" + QString::number(uid_), "--regid=" + QString::number(UnprivilegedUser().second),
                         "--clear-groups"} + args;
    p.setWorkingDirectory(QString::fromStdString(dir_));
    const QString program = uid_ >= 0 ? QString("setpriv") : args.takeFirst();
    p.start(program, args);
    const bool done = p.waitForFinished(60000);
    out = (p.readAllStandardOutput() + p.readAllStandardError()).toStdString();
    return done && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
  }
  static int freePort() {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ::bind(s, reinterpret_cast<sockaddr *>(&a), sizeof a);
    ::getsockname(s, reinterpret_cast<sockaddr *>(&a), &len);
    const int port = ntohs(a.sin_port);
    ::close(s);
    return port;
  }
  std::string bin_, dir_;
  int port_ = 0;
  int uid_ = -1;
};

}  // namespace n27::history::test
