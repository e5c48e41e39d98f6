#include "history/history_location.h"

#include "base/bytes.h"
#include "base/language.h"

namespace n27::history {

namespace {

constexpr Tr kNotUnderstood{
    "the history database \"%1\" is neither postgresql://user:password@host:port/database nor "
    "the absolute path of an SQLite file.",
    "历史数据库“%1”既不是 postgresql://用户:密码@主机:端口/数据库，也不是 SQLite 文件的绝对路径。"};
constexpr Tr kBadPort{"the port in \"%1\" is not a number from 1 to 65535.",
                      "“%1”中的端口不是 1 到 65535 之间的数字。"};
constexpr Tr kBadEscape{"\"%1\" holds a %-escape that is not two hexadecimal digits.",
                        "“%1”中的 % 转义不是两位十六进制数字。"};
constexpr Tr kBadOption{"the option \"%1\" is not supported (only sslmode, connect_timeout and "
                        "application_name).",
                        "不支持选项“%1”（仅支持 sslmode、connect_timeout 和 application_name）。"};
constexpr Tr kNoDatabase{"\"%1\" names no database after the host.", "“%1”中主机之后没有数据库名称。"};

constexpr const char *kOptions[] = {"sslmode", "connect_timeout", "application_name"};

// Percent-decoding; false on a broken escape or a decoded NUL.
bool decode(std::string_view in, std::string &out) {
  out.clear();
  for (std::size_t i = 0; i < in.size(); ++i) {
    if (in[i] != '%') {
      out.push_back(in[i]);
      continue;
    }
    if (i + 2 >= in.size()) return false;
    const int hi = HexDigitValue(in[i + 1]), lo = HexDigitValue(in[i + 2]);
    if (hi < 0 || lo < 0 || (hi == 0 && lo == 0)) return false;
    out.push_back(static_cast<char>(hi * 16 + lo));
    i += 2;
  }
  return true;
}

bool hasControl(std::string_view text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7F) return true;
  return false;
}

// The text as a message may show it: credentials ("user:password@") left out, also from a
// location mistyped without its "://".
std::string redacted(std::string_view text) {
  const auto scheme = text.find("://");
  const auto at = text.rfind('@');
  if (at == std::string_view::npos) return std::string(text);
  const bool withScheme = scheme != std::string_view::npos && scheme < at;
  const std::string kept = withScheme ? std::string(text.substr(0, scheme + 3)) : "";
  return kept + "…" + std::string(text.substr(at));
}

}  // namespace

std::string Location::display() const {
  if (kind == Kind::SQLite) return path;
  std::string text = "postgresql://";
  if (!user.empty()) text += user + "@";
  text += (host.empty() ? std::string("localhost") : host) + ":" + std::to_string(port) + "/" + database;
  return text;
}

std::optional<Location> ParseLocation(std::string_view text, const std::string &defaultSqlitePath,
                                      std::string &why) {
  const std::string shown = redacted(text);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  Location loc;
  if (hasControl(text)) {
    why = Fill(kNotUnderstood, {"…"});
    return std::nullopt;
  }
  if (text.empty()) {
    loc.path = defaultSqlitePath;
    return loc;
  }
  if (text.rfind("sqlite:", 0) == 0) text.remove_prefix(7);
  if (!text.empty() && text.front() == '/') {
    loc.path = std::string(text);
    return loc;
  }
  std::string_view rest;
  for (std::string_view scheme : {"postgresql://", "postgres://"})
    if (text.rfind(scheme, 0) == 0) rest = text.substr(scheme.size());
  if (rest.empty()) {
    why = Fill(kNotUnderstood, {shown});
    return std::nullopt;
  }
  loc.kind = Location::Kind::PostgreSQL;
  std::string_view query;
  if (auto q = rest.find('?'); q != std::string_view::npos) {
    query = rest.substr(q + 1);
    rest = rest.substr(0, q);
  }
  std::string_view authority = rest, path;
  if (auto slash = rest.find('/'); slash != std::string_view::npos) {
    authority = rest.substr(0, slash);
    path = rest.substr(slash + 1);
  }
  if (auto at = authority.rfind('@'); at != std::string_view::npos) {
    std::string_view credentials = authority.substr(0, at);
    authority = authority.substr(at + 1);
    std::string_view user = credentials, password;
    if (auto colon = credentials.find(':'); colon != std::string_view::npos) {
      user = credentials.substr(0, colon);
      password = credentials.substr(colon + 1);
    }
    if (!decode(user, loc.user) || !decode(password, loc.password)) {
      why = Fill(kBadEscape, {loc.display()});
      return std::nullopt;
    }
  }
  std::string_view port;
  if (!authority.empty() && authority.front() == '[') {  // [::1]:5432
    const auto close = authority.find(']');
    if (close == std::string_view::npos) {
      why = Fill(kNotUnderstood, {shown});
      return std::nullopt;
    }
    loc.host = std::string(authority.substr(1, close - 1));
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') {
        why = Fill(kNotUnderstood, {shown});
        return std::nullopt;
      }
      port = after.substr(1);
    }
  } else {
    std::string_view host = authority;
    if (auto colon = authority.rfind(':'); colon != std::string_view::npos) {
      host = authority.substr(0, colon);
      port = authority.substr(colon + 1);
      if (port.empty()) port = "x";  // "host:" names no port
    }
    if (!decode(host, loc.host)) {
      why = Fill(kBadEscape, {shown});
      return std::nullopt;
    }
  }
  if (!port.empty()) {
    int value = 0;
    bool digits = port.size() <= 5;
    for (char c : port) {
      digits = digits && c >= '0' && c <= '9';
      if (digits) value = value * 10 + (c - '0');
    }
    if (!digits || value < 1 || value > 65535) {
      why = Fill(kBadPort, {shown});  // as typed: the parsed location still holds the default port
      return std::nullopt;
    }
    loc.port = value;
  }
  if (!decode(path, loc.database) || loc.database.find('/') != std::string::npos) {
    why = Fill(kBadEscape, {loc.display()});
    return std::nullopt;
  }
  if (loc.database.empty()) {
    why = Fill(kNoDatabase, {loc.display()});
    return std::nullopt;
  }
  while (!query.empty()) {
    const auto amp = query.find('&');
    std::string_view pair = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (pair.empty()) continue;
    const auto eq = pair.find('=');
    std::string key, value;
    if (!decode(pair.substr(0, eq), key) ||
        (eq != std::string_view::npos && !decode(pair.substr(eq + 1), value))) {
      why = Fill(kBadEscape, {loc.display()});
      return std::nullopt;
    }
    bool known = false;
    for (const char *option : kOptions) known = known || key == option;
    // Values become part of a connection string: keep them to plain words.
    for (char c : value)
      known = known && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        c == '-' || c == '_' || c == '.');
    if (!known || value.empty()) {
      why = Fill(kBadOption, {key + "=" + value});
      return std::nullopt;
    }
    loc.options.emplace_back(key, value);
  }
  return loc;
}

std::optional<std::time_t> ParseDay(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  int parts[3] = {0, 0, 0};
  const std::size_t starts[3] = {0, 5, 8}, lengths[3] = {4, 2, 2};
  for (int p = 0; p < 3; ++p)
    for (std::size_t i = starts[p]; i < starts[p] + lengths[p]; ++i) {
      if (text[i] < '0' || text[i] > '9') return std::nullopt;
      parts[p] = parts[p] * 10 + (text[i] - '0');
    }
  if (parts[0] < 1970 || parts[1] < 1 || parts[1] > 12 || parts[2] < 1) return std::nullopt;
  std::tm day{};
  day.tm_year = parts[0] - 1900;
  day.tm_mon = parts[1] - 1;
  day.tm_mday = parts[2];
  day.tm_isdst = -1;
  const std::time_t t = std::mktime(&day);
  // mktime moves 2026-02-30 to March: such a day does not exist.
  if (t == static_cast<std::time_t>(-1) || day.tm_mday != parts[2] || day.tm_mon != parts[1] - 1)
    return std::nullopt;
  return t;
}

}  // namespace n27::history
