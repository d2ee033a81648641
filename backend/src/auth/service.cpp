/*
 * Implements the auth Service: e-mail sign-up with a confirmation mail written as a file to an
 * outbox directory, password and refresh-token grants, reading and updating the user, logout by
 * scope, and confirmation of the mailed link. The grants return a signed access token plus a
 * rotating refresh token. All database work runs inside st_.read or st_.write callbacks, and
 * password hashing is done outside the write callbacks. Tokens handed to clients are stored only
 * as SHA-256 hashes. Every path that hands out tokens ties them to a session id and goes through
 * issue_session, which adds the refresh-token row and builds the response.
 */
#include "auth/service.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "auth/jwt.hpp"
#include "auth/password.hpp"

namespace auth {

using nlohmann::json;

namespace {
constexpr int kMinPassword = 6;
// A still-unconfirmed address can re-trigger its confirmation mail at most once per this many
// seconds; a mailed link is accepted for 24 hours after it was sent.
constexpr int kConfirmResendSeconds = 60;
constexpr int kConfirmValidSeconds = 24 * 3600;

long long now_s() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Reads the first six numeric fields of a stored ISO timestamp as UTC, ignoring fractions and
// zone. An unparsable value gives 0, so any age computed from it is huge: signup then resends the
// mail and verify treats the link as expired.
long long iso_to_epoch(const std::string& iso) {
  std::tm tm{};
  if (sscanf(iso.c_str(), "%d-%d-%dT%d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
             &tm.tm_sec) != 6)
    return 0;
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  return timegm(&tm);
}

// Trims ASCII white space only and lowercases byte by byte, so e-mails are stored and looked up in
// one form.
std::string lower_trim(std::string s) {
  auto b = s.find_first_not_of(" \t\r\n");
  auto e = s.find_last_not_of(" \t\r\n");
  s = b == std::string::npos ? "" : s.substr(b, e - b + 1);
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

// Keeps the RFC 3986 unreserved characters and writes every other byte as %XX with uppercase hex.
// For example, a space becomes %20 and the UTF-8 bytes of é become %C3%A9.
std::string url_encode(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// scheme://host[:port] of an absolute URL, or "" when it has none.
std::string origin_of(const std::string& url) {
  auto p = url.find("://");
  if (p == std::string::npos || p == 0) return "";
  auto end = url.find_first_of("/?#", p + 3);
  return url.substr(0, end);
}
}  // namespace

// Requires at most 255 bytes, exactly one '@' that is not first, and none of: control characters,
// spaces, DEL or the listed punctuation. The domain needs at least three bytes and a dot, with no
// leading or trailing dot, no empty label and no leading hyphen; the local part may not start or
// end with a dot.
bool valid_email(const std::string& e) {
  if (e.empty() || e.size() > 255) return false;
  auto at = e.find('@');
  if (at == std::string::npos || at == 0 || e.find('@', at + 1) != std::string::npos) return false;
  for (unsigned char c : e)
    if (c <= ' ' || c == 0x7f || c == '<' || c == '>' || c == '(' || c == ')' || c == ',' || c == ';' ||
        c == ':' || c == '\\' || c == '"' || c == '[' || c == ']')
      return false;
  std::string domain = e.substr(at + 1);
  if (domain.size() < 3 || domain.find('.') == std::string::npos) return false;
  if (domain.front() == '.' || domain.back() == '.' || domain.find("..") != std::string::npos) return false;
  if (domain.front() == '-' || e[at - 1] == '.' || e.front() == '.') return false;
  return true;
}

struct Service::UserRow {
  // Field order matches the SELECT in load_user and the aggregate initialisations; the optional
  // fields are the columns read with opt_text.
  std::string id, email, password_hash, user_metadata, created_at, updated_at;
  std::optional<std::string> confirmed_at, confirmation_sent_at, last_sign_in_at;
};

// Allows up to 10 failed logins per e-mail and 30 per client address within any five minutes.
Service::Service(store::Store& st, const http::Settings& s)
    : st_(st), s_(s), by_email_(10, std::chrono::minutes(5)), by_ip_(30, std::chrono::minutes(5)) {
  // verified against when the address is unknown, so both cases take the same time
  dummy_hash_ = hash_password(random_token(16));
}

std::optional<Service::UserRow> Service::load_user(store::Db& db, const std::string& col, const std::string& v) {
  // col is one of our own constants, never caller text
  auto q = db.prepare(
      "SELECT id, email, password_hash, user_metadata, created_at, updated_at, confirmed_at, "
      "confirmation_sent_at, last_sign_in_at FROM users WHERE " +
      col + " = ?");
  q.bind(1, v);
  // Only the first matching row is read.
  if (!q.step()) return std::nullopt;
  return UserRow{q.text(0), q.text(1), q.text(2), q.text(3), q.text(4),
                 q.text(5), q.opt_text(6), q.opt_text(7), q.opt_text(8)};
}

json Service::user_json(const UserRow& u) const {
  auto ts = [](const std::optional<std::string>& v) { return v ? json(*v) : json(nullptr); };
  // user_metadata is stored as JSON text; text that does not parse is shown as an empty object
  // rather than failing the request.
  json meta = json::parse(u.user_metadata, nullptr, false);
  if (meta.is_discarded()) meta = json::object();
  json identity = {
      {"identity_id", u.id},
      {"id", u.id},
      {"user_id", u.id},
      {"identity_data",
       {{"email", u.email}, {"email_verified", u.confirmed_at.has_value()}, {"phone_verified", false}, {"sub", u.id}}},
      {"provider", "email"},
      {"last_sign_in_at", ts(u.last_sign_in_at)},
      {"created_at", u.created_at},
      {"updated_at", u.updated_at},
      {"email", u.email}};
  json j = {{"id", u.id},
            {"aud", "authenticated"},
            {"role", "authenticated"},
            {"email", u.email},
            {"email_confirmed_at", ts(u.confirmed_at)},
            {"phone", ""},
            {"confirmed_at", ts(u.confirmed_at)},
            {"last_sign_in_at", ts(u.last_sign_in_at)},
            {"app_metadata", {{"provider", "email"}, {"providers", {"email"}}}},
            {"user_metadata", meta},
            {"identities", json::array({identity})},
            {"created_at", u.created_at},
            {"updated_at", u.updated_at},
            {"is_anonymous", false}};
  // The key is left out entirely while no confirmation mail has been sent.
  if (u.confirmation_sent_at) j["confirmation_sent_at"] = *u.confirmation_sent_at;
  return j;
}

json Service::issue_session(store::Db& db, const UserRow& u, const std::string& session_id,
                            const std::string& amr_method) {
  long long iat = now_s();
  // For example, with a TTL of 3600 and an iat of 1000, exp and expires_at are both 4600.
  long long exp = iat + s_.access_token_ttl_s;
  json meta = json::parse(u.user_metadata, nullptr, false);
  if (meta.is_discarded()) meta = json::object();
  json claims = {{"iss", s_.base_url() + "/auth/v1"},
                 {"sub", u.id},
                 {"aud", "authenticated"},
                 {"exp", exp},
                 {"iat", iat},
                 {"email", u.email},
                 {"phone", ""},
                 {"app_metadata", {{"provider", "email"}, {"providers", {"email"}}}},
                 {"user_metadata", meta},
                 {"role", "authenticated"},
                 {"aal", "aal1"},
                 {"amr", json::array({{{"method", amr_method}, {"timestamp", iat}}})},
                 {"session_id", session_id},
                 {"is_anonymous", false}};
  // 24 random bytes give a 32-character token. Only its SHA-256 is stored, so the raw value exists
  // only in this response, and refresh_grant must hash what it receives to find the row.
  std::string refresh = random_token(24);
  std::string now = store::now_iso();
  db.prepare("INSERT INTO refresh_tokens(token_hash, session_id, user_id, created_at) VALUES (?, ?, ?, ?)")
      .bind(1, sha256_hex(refresh))
      .bind(2, session_id)
      .bind(3, u.id)
      .bind(4, now)
      .exec();
  return {{"access_token", jwt_sign(claims, s_.jwt_secret)},
          {"token_type", "bearer"},
          {"expires_in", s_.access_token_ttl_s},
          {"expires_at", exp},
          {"refresh_token", refresh},
          {"user", user_json(u)}};
}

// Counts only bytes that are not UTF-8 continuation bytes. For example, 'héllo!' (7 bytes) has 6
// characters and passes, while 'ééé' (6 bytes, 3 characters) fails.
void Service::check_password_strength(const std::string& pw) const {
  // counts characters, not bytes
  size_t chars = 0;
  for (unsigned char c : pw)
    if ((c & 0xc0) != 0x80) ++chars;
  if (chars < kMinPassword)
    throw ApiError(422, "weak_password", "Password should be at least 6 characters.",
                   json{{"reasons", {"length"}}});
}

void Service::send_confirmation(store::Db& db, const UserRow& u, const std::string& redirect_to) {
  std::string token = random_token(24);
  std::string now = store::now_iso();
  // Overwriting the stored hash means any earlier link for this user stops matching; the raw token
  // travels only inside the mailed link.
  db.prepare("UPDATE users SET confirmation_token_hash = ?, confirmation_sent_at = ? WHERE id = ?")
      .bind(1, sha256_hex(token))
      .bind(2, now)
      .bind(3, u.id)
      .exec();
  std::string link = s_.base_url() + "/auth/v1/verify?token=" + token + "&type=signup&redirect_to=" +
                     url_encode(safe_redirect(redirect_to));
  auto dir = s_.data_dir / "outbox";
  std::filesystem::create_directories(dir);
  // The file name uses the first 19 characters of the timestamp with ':' replaced by '-'. Two
  // mails to one user within the same second share a name, and O_TRUNC makes the later one replace
  // the earlier file.
  std::string stamp = now.substr(0, 19);
  std::replace(stamp.begin(), stamp.end(), ':', '-');
  auto file = dir / (stamp + "-" + u.id + ".eml");
  std::string msg = "To: " + u.email + "\r\nSubject: Confirm Your Signup\r\nDate: " + now +
                    "\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n"
                    "Follow this link to confirm your account:\r\n\r\n" +
                    link + "\r\n";
  // The file is created readable by its owner only. A failed open or a short write becomes a
  // runtime_error, which the route wrapper reports as a 500.
  int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) throw std::runtime_error("cannot write to the outbox");
  bool ok = ::write(fd, msg.data(), msg.size()) == static_cast<ssize_t>(msg.size());
  ::close(fd);
  if (!ok) throw std::runtime_error("cannot write to the outbox");
}

std::string Service::safe_redirect(const std::string& wanted) const {
  // Only our own pages: anything else would make the confirmation link an open redirect.
  std::string o = origin_of(wanted);
  // The whole origin must equal an allowed entry exactly; a relative or empty target has no origin
  // and falls back.
  if (!o.empty() &&
      std::find(s_.allowed_origins.begin(), s_.allowed_origins.end(), o) != s_.allowed_origins.end())
    return wanted;
  // The fallback is the first allowed origin, or the service's own base URL when no origins are
  // configured.
  return s_.allowed_origins.empty() ? s_.base_url() + "/" : s_.allowed_origins.front() + "/";
}

json Service::signup(const std::string& email_in, const std::string& password, const json& data,
                     const std::string& redirect_to, const std::string& ip) {
  (void)ip;
  std::string email = lower_trim(email_in);
  // Checks run in this order, so an empty password is reported before a missing e-mail, and a bad
  // format before a weak password.
  if (password.empty()) throw ApiError(422, "validation_failed", "Signup requires a valid password");
  if (email.empty()) throw ApiError(422, "validation_failed", "To signup, please provide your email");
  if (!valid_email(email))
    throw ApiError(400, "validation_failed", "Unable to validate email address: invalid format");
  check_password_strength(password);
  json meta = data.is_object() ? data : json::object();
  std::string hash = hash_password(password);  // outside the write lock: it is slow

  return st_.write([&](store::Db& db) -> json {
    auto existing = load_user(db, "email", email);
    std::string now = store::now_iso();
    if (existing) {
      // Under autoconfirm the existing account is reported openly; otherwise the answer depends on
      // whether it was confirmed.
      if (s_.autoconfirm) throw ApiError(422, "user_already_exists", "User already registered");
      if (existing->confirmed_at) {
        // Same answer shape as a new sign-up, so the form does not reveal who has an account.
        json fake = user_json(*existing);
        fake["id"] = uuid_v4();
        fake["identities"] = json::array();
        fake["user_metadata"] = json::object();
        fake["created_at"] = fake["updated_at"] = now;
        fake["confirmation_sent_at"] = now;
        return fake;
      }
      // A missing or unparsable sent time counts as old enough, so the mail goes out; within 60
      // seconds of the last mail, the user is returned without a new one.
      bool resend = !existing->confirmation_sent_at ||
                    now_s() - iso_to_epoch(*existing->confirmation_sent_at) >= kConfirmResendSeconds;
      if (resend) send_confirmation(db, *existing, redirect_to);
      // The row is reloaded so the answer shows the confirmation_sent_at just written when a mail
      // went out.
      return user_json(*load_user(db, "id", existing->id));
    }
    // Uses the hash computed before the write callback; confirmed_at stays empty unless
    // autoconfirm is on.
    UserRow u{uuid_v4(), email, hash, meta.dump(), now, now, std::nullopt, std::nullopt, std::nullopt};
    if (s_.autoconfirm) u.confirmed_at = now;
    db.prepare(
          "INSERT INTO users(id, email, password_hash, user_metadata, confirmed_at, created_at, updated_at) "
          "VALUES (?, ?, ?, ?, ?, ?, ?)")
        .bind(1, u.id)
        .bind(2, u.email)
        .bind(3, u.password_hash)
        .bind(4, u.user_metadata)
        .bind(5, u.confirmed_at)
        .bind(6, now)
        .bind(7, now)
        .exec();
    // Without autoconfirm, the caller gets the user but no session; tokens come only after the
    // link is followed.
    if (!s_.autoconfirm) {
      send_confirmation(db, u, redirect_to);
      return user_json(*load_user(db, "id", u.id));
    }
    // Under autoconfirm the new user is signed in at once: the session row is written first, then
    // issue_session adds its refresh token.
    std::string sid = uuid_v4();
    db.prepare("UPDATE users SET last_sign_in_at = ? WHERE id = ?").bind(1, now).bind(2, u.id).exec();
    db.prepare("INSERT INTO auth_sessions(id, user_id, created_at) VALUES (?, ?, ?)")
        .bind(1, sid)
        .bind(2, u.id)
        .bind(3, now)
        .exec();
    u.last_sign_in_at = now;
    return issue_session(db, u, sid, "password");
  });
}

json Service::password_grant(const std::string& email_in, const std::string& password, const std::string& ip) {
  std::string email = lower_trim(email_in);
  if (email.empty()) throw ApiError(400, "validation_failed", "missing email or phone");
  // A blocked e-mail or address is refused before any lookup or password check, so blocked
  // attempts record no new failures.
  if (by_email_.blocked(email) || by_ip_.blocked(ip))
    throw ApiError(429, "over_request_rate_limit", "Request rate limit reached");
  auto user = st_.read([&](store::Db& db) { return load_user(db, "email", email); });
  // The password is always checked, against the dummy hash when no user has that e-mail. has_value
  // comes second, so an unknown e-mail fails even if the password matched the dummy hash.
  bool ok = verify_password(user ? user->password_hash : dummy_hash_, password) && user.has_value();
  if (!ok) {
    // Both keys record the failure; a successful login does not clear earlier failures.
    by_email_.record_failure(email);
    by_ip_.record_failure(ip);
    throw ApiError(400, "invalid_credentials", "Invalid login credentials");
  }
  // Checked only after a correct password, so an unconfirmed account is disclosed only to someone
  // who knows its password.
  if (!user->confirmed_at) throw ApiError(400, "email_not_confirmed", "Email not confirmed");
  return st_.write([&](store::Db& db) {
    std::string now = store::now_iso();
    std::string sid = uuid_v4();
    db.prepare("UPDATE users SET last_sign_in_at = ? WHERE id = ?").bind(1, now).bind(2, user->id).exec();
    db.prepare("INSERT INTO auth_sessions(id, user_id, created_at) VALUES (?, ?, ?)")
        .bind(1, sid)
        .bind(2, user->id)
        .bind(3, now)
        .exec();
    // Reloaded so the response shows the last_sign_in_at just written.
    auto fresh = load_user(db, "id", user->id);
    return issue_session(db, *fresh, sid, "password");
  });
}

json Service::refresh_grant(const std::string& token) {
  if (token.empty()) throw ApiError(400, "validation_failed", "Refresh Token is missing");
  std::string h = sha256_hex(token);
  // The outcome of a reuse (revoking the family) must be committed even though we then fail.
  struct Out {
    json session;
    std::optional<ApiError> err;
  };
  Out out = st_.write([&](store::Db& db) -> Out {
    auto q = db.prepare("SELECT id, session_id, user_id, revoked FROM refresh_tokens WHERE token_hash = ?");
    q.bind(1, h);
    if (!q.step())
      return {nullptr, ApiError(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found")};
    long long id = q.i64(0);
    std::string sid = q.text(1), uid = q.text(2);
    bool revoked = q.i64(3) != 0;
    if (revoked) {
      // A rotated-out token came back: someone holds a copy. End the whole session.
      db.prepare("DELETE FROM auth_sessions WHERE id = ?").bind(1, sid).exec();
      return {nullptr, ApiError(400, "refresh_token_already_used", "Invalid Refresh Token: Already Used")};
    }
    auto user = load_user(db, "id", uid);
    if (!user) return {nullptr, ApiError(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found")};
    // Rotation: the presented token is marked revoked, so presenting it again takes the reuse
    // branch above; the new pair keeps the same session id.
    db.prepare("UPDATE refresh_tokens SET revoked = 1 WHERE id = ?").bind(1, id).exec();
    db.prepare("UPDATE auth_sessions SET refreshed_at = ? WHERE id = ?").bind(1, store::now_iso()).bind(2, sid).exec();
    return {issue_session(db, *user, sid, "password"), std::nullopt};
  });
  // Thrown only after st_.write has returned.
  if (out.err) throw *out.err;
  return out.session;
}

json Service::get_user(const Principal& p) {
  return st_.read([&](store::Db& db) {
    // Tokens without a session_id skip the session check. Otherwise the session must still exist
    // for the same user, so the access token of a logged-out session is refused here.
    if (!p.session_id.empty()) {
      auto q = db.prepare("SELECT 1 FROM auth_sessions WHERE id = ? AND user_id = ?");
      q.bind(1, p.session_id).bind(2, p.user_id);
      if (!q.step())
        throw ApiError(403, "session_not_found", "Session from session_id claim in JWT does not exist");
    }
    auto u = load_user(db, "id", p.user_id);
    if (!u) throw ApiError(403, "user_not_found", "User from sub claim in JWT does not exist");
    return user_json(*u);
  });
}

json Service::update_user(const Principal& p, const json& body) {
  // Called for its checks only; it throws before anything is parsed or written when the session or
  // user is gone.
  get_user(p);  // same session and user checks
  std::optional<std::string> new_hash;
  if (body.contains("password") && !body["password"].is_null()) {
    if (!body["password"].is_string()) throw ApiError(400, "validation_failed", "password must be a string");
    std::string pw = body["password"].get<std::string>();
    check_password_strength(pw);
    new_hash = hash_password(pw);
  }
  if (body.contains("email") && body["email"].is_string()) {
    auto cur = st_.read([&](store::Db& db) { return load_user(db, "id", p.user_id); });
    // Sending the current address, in any case or with surrounding spaces, is accepted and
    // ignored; a non-string email is ignored too.
    if (cur && lower_trim(body["email"].get<std::string>()) != cur->email)
      throw ApiError(422, "email_change_not_supported", "Changing the e-mail address is not supported");
  }
  std::optional<std::string> meta;
  if (body.contains("data") && !body["data"].is_null()) {
    if (!body["data"].is_object()) throw ApiError(400, "validation_failed", "data must be an object");
    // data replaces the whole stored metadata rather than being merged into it.
    meta = body["data"].dump();
  }
  // Every field is validated before this point, so a bad field leaves the row unchanged; both
  // updates share one write callback.
  return st_.write([&](store::Db& db) {
    std::string now = store::now_iso();
    if (meta)
      db.prepare("UPDATE users SET user_metadata = ?, updated_at = ? WHERE id = ?")
          .bind(1, *meta)
          .bind(2, now)
          .bind(3, p.user_id)
          .exec();
    if (new_hash)
      db.prepare("UPDATE users SET password_hash = ?, updated_at = ? WHERE id = ?")
          .bind(1, *new_hash)
          .bind(2, now)
          .bind(3, p.user_id)
          .exec();
    auto u = load_user(db, "id", p.user_id);
    if (!u) throw ApiError(403, "user_not_found", "User from sub claim in JWT does not exist");
    return user_json(*u);
  });
}

void Service::logout(const Principal& p, const std::string& scope) {
  st_.write([&](store::Db& db) {
    // local ends only the token's own session, others ends every other session of the user, and
    // any other value, which the route limits to global, ends all of them.
    if (scope == "local") {
      db.prepare("DELETE FROM auth_sessions WHERE id = ? AND user_id = ?").bind(1, p.session_id).bind(2, p.user_id).exec();
    } else if (scope == "others") {
      db.prepare("DELETE FROM auth_sessions WHERE user_id = ? AND id <> ?").bind(1, p.user_id).bind(2, p.session_id).exec();
    } else {
      db.prepare("DELETE FROM auth_sessions WHERE user_id = ?").bind(1, p.user_id).exec();
    }
  });
}

std::string Service::verify(const std::string& token, const std::string& type, const std::string& redirect_to) {
  // The target is settled first so that failure redirects also go to an allowed page.
  std::string target = safe_redirect(redirect_to);
  auto fail = [&] {
    return target + "#error=access_denied&error_code=otp_expired&error_description=" +
           url_encode("Email link is invalid or has expired");
  };
  // Only the signup and email link types are accepted; any other type gets the same expired-link
  // answer as a bad token.
  if (token.empty() || (type != "signup" && type != "email")) return fail();
  json session = st_.write([&](store::Db& db) -> json {
    auto q = db.prepare("SELECT id, confirmation_sent_at FROM users WHERE confirmation_token_hash = ?");
    q.bind(1, sha256_hex(token));
    if (!q.step()) return nullptr;
    std::string uid = q.text(0);
    auto sent = q.opt_text(1);
    // A link fails more than 24 hours after its last send, and also when the user row has no sent
    // time.
    if (!sent || now_s() - iso_to_epoch(*sent) > kConfirmValidSeconds) return nullptr;
    std::string now = store::now_iso();
    // COALESCE keeps the first confirmation time if the row was already confirmed, and clearing
    // the hash makes each link usable once.
    db.prepare(
          "UPDATE users SET confirmed_at = COALESCE(confirmed_at, ?), confirmation_token_hash = NULL, "
          "last_sign_in_at = ?, updated_at = ? WHERE id = ?")
        .bind(1, now)
        .bind(2, now)
        .bind(3, now)
        .bind(4, uid)
        .exec();
    std::string sid = uuid_v4();
    db.prepare("INSERT INTO auth_sessions(id, user_id, created_at) VALUES (?, ?, ?)")
        .bind(1, sid)
        .bind(2, uid)
        .bind(3, now)
        .exec();
    // The amr method here is otp, while the other token paths use password.
    return issue_session(db, *load_user(db, "id", uid), sid, "otp");
  });
  if (session.is_null()) return fail();
  // Tokens go into the URL fragment, which browsers do not send to servers, for the page at target
  // to read.
  return target + "#access_token=" + session["access_token"].get<std::string>() +
         "&expires_at=" + std::to_string(session["expires_at"].get<long long>()) +
         "&expires_in=" + std::to_string(session["expires_in"].get<int>()) +
         "&refresh_token=" + session["refresh_token"].get<std::string>() + "&token_type=bearer&type=signup";
}

}  // namespace auth
