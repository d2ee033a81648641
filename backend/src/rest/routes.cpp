/*
 * Serves /rest/v1/<table> over the built-in tables: GET reads rows, POST inserts them, and other
 * write methods are refused. Each request is authorized through the Gate, then its table is looked
 * up and its parameters parsed by the query code. SQL is built from quoted schema column names,
 * with every request value bound as a parameter, and runs inside the Store's read or write
 * callbacks. Result rows are written straight into a JSON string rather than a json tree. Errors
 * go out as JSON bodies with PostgreSQL or PostgREST codes.
 */
#include "rest/routes.hpp"

#include <algorithm>
#include <iostream>

#include "http/server.hpp"

namespace rest {

using nlohmann::json;
using ojson = nlohmann::ordered_json;

namespace {

// Also clamps explicit limits, so limit=5000 still returns at most 1000 rows.
constexpr long long kMaxRows = 1000;  // the hosted service's default row cap per request

void send_error(httplib::Response& res, const Error& e) { http::send_json(res, e.status, e.body()); }

// Adds quotes without escaping. Every name passed here comes from the fixed schema, not from
// request text.
std::string quote(const std::string& ident) { return "\"" + ident + "\""; }

// Every Prefer header, split on commas, e.g. {"count=exact", "return=representation"}.
std::vector<std::string> prefer(const httplib::Request& req) {
  std::vector<std::string> out;
  auto range = req.headers.equal_range("Prefer");
  for (auto it = range.first; it != range.second; ++it)
    for (auto& p : http::split_list(it->second)) out.push_back(p);
  return out;
}
// Exact, case-sensitive comparison against items already trimmed by split_list.
bool has_pref(const std::vector<std::string>& p, const std::string& v) {
  return std::find(p.begin(), p.end(), v) != p.end();
}

void append_json_string(std::string& out, std::string_view s) {
  out += '"';
  size_t run = 0;  // start of the pending stretch that needs no escaping
  for (size_t i = 0; i < s.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c != '"' && c != '\\') continue;
    out.append(s.data() + run, i - run);
    run = i + 1;
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default: {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        out += buf;
      }
    }
  }
  out.append(s.data() + run, s.size() - run);
  out += '"';
}

// Appends one result row as a JSON object; stored JSON columns are already minified JSON.
void append_row(std::string& out, const std::vector<SelectItem>& sel, store::Stmt& q) {
  out += '{';
  for (size_t i = 0; i < sel.size(); ++i) {
    if (i) out += ',';
    append_json_string(out, sel[i].key);
    out += ':';
    // Result column i matches sel[i], because select_list emits the columns in the same order.
    int c = static_cast<int>(i);
    // SQL NULL is written as null whatever the column's type.
    if (q.is_null(c)) {
      out += "null";
      continue;
    }
    switch (sel[i].column->type) {
      case ColType::integer: out += std::to_string(q.i64(c)); break;
      // Booleans are stored as 0/1 integers.
      case ColType::boolean: out += q.i64(c) ? "true" : "false"; break;
      // JSON columns are spliced in unescaped, relying on them being stored as dumped JSON text by
      // typed_value and from_json.
      case ColType::json: out += q.view(c); break;
      default: append_json_string(out, q.view(c));
    }
  }
  out += '}';
}

// sql is empty or starts with " WHERE "; args hold one value per ? placeholder, in order.
struct Where {
  std::string sql;
  std::vector<store::Value> args;
};

// The owner condition comes first, so its value is args[0]. An anonymous caller gets the constant
// false "0", so owner-scoped tables return no rows rather than an error. Parts are joined with
// AND. For example, user u1 with rw_score=gt.5 gives ' WHERE "user_id" = ? AND "rw_score" > ?'
// with args [u1, 5].
Where build_where(const Table& t, const Query& q, const auth::Principal& p) {
  Where w;
  std::vector<std::string> parts;
  if (!t.owner_column.empty()) {
    // Row ownership is applied whatever filters the request carries.
    if (!p.authenticated) {
      parts.push_back("0");
    } else {
      parts.push_back(quote(t.owner_column) + " = ?");
      w.args.push_back(p.user_id);
    }
  }
  for (const auto& f : q.filters) {
    std::string col = quote(f.column->name), e;
    switch (f.op) {
      case Op::eq: e = col + " = ?"; break;
      case Op::neq: e = col + " <> ?"; break;
      case Op::gt: e = col + " > ?"; break;
      case Op::gte: e = col + " >= ?"; break;
      case Op::lt: e = col + " < ?"; break;
      case Op::lte: e = col + " <= ?"; break;
      case Op::in: {
        // An empty in-list matches nothing; negated it becomes NOT (0) and matches every row.
        if (f.values.empty()) {
          e = "0";
        } else {
          e = col + " IN (";
          for (size_t i = 0; i < f.values.size(); ++i) e += i ? ",?" : "?";
          e += ")";
        }
        break;
      }
      case Op::is: {
        // Booleans are stored as 0/1, hence IS 1 and IS 0. "unknown" is treated like null.
        const auto& kw = std::get<std::string>(f.values[0]);
        if (kw == "null" || kw == "unknown") e = col + " IS NULL";
        else if (kw == "true") e = col + " IS 1";
        else e = col + " IS 0";
        break;
      }
    }
    // The is keyword is written into the SQL, so no value is bound for it.
    if (f.op != Op::is)
      for (const auto& v : f.values) w.args.push_back(v);
    parts.push_back(f.negate ? "NOT (" + e + ")" : e);
  }
  for (size_t i = 0; i < parts.size(); ++i) w.sql += (i ? " AND " : " WHERE ") + parts[i];
  return w;
}

store::Stmt bind_all(store::Db& db, const std::string& sql, const std::vector<store::Value>& args) {
  auto st = db.prepare(sql);
  // SQLite placeholders are numbered from 1.
  for (size_t i = 0; i < args.size(); ++i) st.bind(static_cast<int>(i + 1), args[i]);
  return st;
}

std::string select_list(const std::vector<SelectItem>& sel) {
  std::string s;
  for (size_t i = 0; i < sel.size(); ++i) s += (i ? ", " : "") + quote(sel[i].column->name);
  return s;
}

// Gives first-last/total, e.g. offset 20, 5 rows, total 42 gives "20-24/42". With no rows the
// range is "*", and an unknown total is "*".
std::string content_range(long long offset, size_t n, std::optional<long long> total) {
  std::string r = n == 0 ? "*" : std::to_string(offset) + "-" + std::to_string(offset + static_cast<long long>(n) - 1);
  return r + "/" + (total ? std::to_string(*total) : "*");
}

Error rls_error(const Table& t, const auth::Principal& p) {
  // Anonymous callers get 401 and signed-in callers 403.
  return Error{p.authenticated ? 403 : 401, "42501",
               "new row violates row-level security policy for table \"" + t.name + "\""};
}

Error permission_error(const Table& t, const auth::Principal& p) {
  return Error{p.authenticated ? 403 : 401, "42501", "permission denied for table " + t.name};
}

// Request JSON value -> stored value for one column, as PostgreSQL would cast it.
std::variant<store::Value, Error> from_json(const Table& t, const Column& c, const ojson& v) {
  // Null is refused for not_null columns with 23502 and allowed otherwise.
  if (v.is_null()) {
    if (c.not_null)
      return Error{400, "23502",
                   "null value in column \"" + c.name + "\" of relation \"" + t.name + "\" violates not-null constraint"};
    return store::Value(store::Null{});
  }
  auto mismatch = [&](const std::string& shown) {
    return Error{400, "22P02", std::string("invalid input syntax for type ") +
                                   (c.type == ColType::integer ? "integer" : c.type == ColType::boolean ? "boolean" : "text") +
                                   ": \"" + shown + "\""};
  };
  switch (c.type) {
    case ColType::json:
      return store::Value(v.dump());
    case ColType::integer:
      if (v.is_number_integer()) {
        // Unsigned values are capped at 2^40 before the cast, so a huge number reliably fails the
        // range check below instead of wrapping.
        auto n = v.is_number_unsigned() ? static_cast<long long>(std::min<std::uint64_t>(v.get<std::uint64_t>(), 1ull << 40))
                                        : v.get<long long>();
        if (n > 2147483647LL || n < -2147483648LL)
          return Error{400, "22003", "value \"" + v.dump() + "\" is out of range for type integer"};
        return store::Value(static_cast<std::int64_t>(n));
      }
      // Strings go through typed_value, so "42" is accepted for an integer column.
      if (v.is_string()) return typed_value(t, c, v.get<std::string>());
      // Floats, arrays and objects fail here, e.g. 1.5 gives 'invalid input syntax for type
      // integer: "1.5"'.
      return mismatch(v.is_string() ? v.get<std::string>() : v.dump());
    case ColType::boolean:
      if (v.is_boolean()) return store::Value(std::int64_t{v.get<bool>() ? 1 : 0});
      if (v.is_string()) return typed_value(t, c, v.get<std::string>());
      return mismatch(v.dump());
    case ColType::timestamp:
      // Timestamps are only accepted as strings.
      if (v.is_string()) return typed_value(t, c, v.get<std::string>());
      return Error{400, "22007", "invalid input syntax for type timestamp with time zone: \"" + v.dump() + "\""};
    default:
      // Text columns store non-string values as their JSON text, e.g. 12 becomes "12".
      if (v.is_string()) return store::Value(v.get<std::string>());
      if (v.is_number() || v.is_boolean()) return store::Value(v.dump());
      return store::Value(v.dump());
  }
}

// Items are already trimmed and non-empty from split_list; one pair of quotes is removed, and a
// name left empty, such as "", fails the whole parameter.
std::optional<std::vector<std::string>> parse_columns_param(const std::string& raw) {
  std::vector<std::string> out;
  for (auto& part : http::split_list(raw)) {
    std::string c = part;
    if (c.size() >= 2 && c.front() == '"' && c.back() == '"') c = c.substr(1, c.size() - 2);
    if (c.empty()) return std::nullopt;
    out.push_back(c);
  }
  return out;
}

}  // namespace

Handler::Handler(store::Store& st, const auth::Gate& gate) : st_(st), gate_(gate) {}

// Both anonymous and signed-in callers pass here, and row ownership is enforced later per table.
// An expired token gives PGRST303, and any other state gives PGRST301, each with a
// WWW-Authenticate header. When check_apikey fails, nothing more is written here.
bool Handler::authorize(const httplib::Request& req, httplib::Response& res, auth::Principal& p) const {
  if (!gate_.check_apikey(req, res)) return false;
  switch (gate_.resolve(req, p)) {
    case auth::TokenState::anon:
    case auth::TokenState::user:
      return true;
    case auth::TokenState::expired:
      send_error(res, Error{401, "PGRST303", "JWT expired"});
      res.set_header("WWW-Authenticate", "Bearer error=\"invalid_token\", error_description=\"JWT expired\"");
      return false;
    default:
      send_error(res, Error{401, "PGRST301", "No suitable key or wrong key type"});
      res.set_header("WWW-Authenticate", "Bearer error=\"invalid_token\"");
      return false;
  }
}

// Sends the 404 itself and returns nullptr, so callers only need to return.
const Table* Handler::table_or_404(const std::string& name, httplib::Response& res) const {
  const Table* t = find_table(name);
  if (!t) {
    json hint = nullptr;
    send_error(res, Error{404, "PGRST205", "Could not find the table 'public." + name + "' in the schema cache",
                          nullptr, hint});
  }
  return t;
}

void Handler::select(const httplib::Request& req, httplib::Response& res) const {
  auth::Principal p;
  if (!authorize(req, res, p)) return;
  const Table* t = table_or_404(req.matches[1], res);
  if (!t) return;
  Params params(req.params.begin(), req.params.end());
  auto parsed = parse_query(*t, params);
  if (auto* e = std::get_if<Error>(&parsed)) return send_error(res, *e);
  const Query& q = std::get<Query>(parsed);
  auto prefs = prefer(req);
  // Any count preference leads to an exact COUNT(*) using the same WHERE and args, without limit
  // or offset.
  bool want_count = has_pref(prefs, "count=exact") || has_pref(prefs, "count=planned") ||
                    has_pref(prefs, "count=estimated");

  Where w = build_where(*t, q, p);
  std::string sql = "SELECT " + select_list(q.select) + " FROM " + quote(t->name) + w.sql;
  if (!q.order.empty()) {
    sql += " ORDER BY ";
    for (size_t i = 0; i < q.order.size(); ++i) {
      const auto& o = q.order[i];
      sql += (i ? ", " : "") + quote(o.column->name) + (o.desc ? " DESC" : " ASC");
      // a NOT NULL key needs no nulls clause, which lets SQLite walk the index in order
      if (!o.column->not_null) sql += o.nulls_first ? " NULLS FIRST" : " NULLS LAST";
    }
    // rows saved in the same microsecond keep their insertion order
    sql += std::string(", rowid ") + (q.order[0].desc ? "DESC" : "ASC");
  }
  // No limit means 1000. The offset is not capped.
  long long limit = std::min(q.limit.value_or(kMaxRows), kMaxRows);
  sql += " LIMIT ? OFFSET ?";
  // Argument order must match the SQL: the WHERE values, then LIMIT, then OFFSET.
  std::vector<store::Value> args = w.args;
  args.push_back(static_cast<std::int64_t>(limit));
  args.push_back(static_cast<std::int64_t>(q.offset));

  std::string body;
  body.reserve(64 * 1024);
  body += '[';
  size_t n = 0;
  std::optional<long long> total;
  st_.read([&](store::Db& db) {
    auto st = bind_all(db, sql, args);
    while (st.step()) {
      if (n++) body += ',';
      append_row(body, q.select, st);
    }
    if (want_count) {
      auto c = bind_all(db, "SELECT COUNT(*) FROM " + quote(t->name) + w.sql, w.args);
      c.step();
      total = c.i64(0);
    }
  });
  body += "]";
  res.status = total && static_cast<long long>(n) < *total && n > 0 ? 206 : 200;
  res.set_header("Content-Range", content_range(q.offset, n, total));
  // httplib answers HEAD through this GET route and leaves the body out
  res.set_content(std::move(body), "application/json; charset=utf-8");
}

// Checks everything before writing: body shape, column set, table writability, identity columns,
// typed values, not-null columns and ownership. Only then does it insert every row in one write
// callback, and for return=representation it reads the new rows back by rowid.
void Handler::insert(const httplib::Request& req, httplib::Response& res) const {
  auth::Principal p;
  if (!authorize(req, res, p)) return;
  const Table* t = table_or_404(req.matches[1], res);
  if (!t) return;
  auto prefs = prefer(req);
  bool representation = has_pref(prefs, "return=representation");
  bool missing_default = has_pref(prefs, "missing=default");

  ojson body = ojson::parse(req.body, nullptr, false);
  // A single object is treated as a one-row array; any other JSON type is refused.
  if (body.is_discarded() || !(body.is_object() || body.is_array()))
    return send_error(res, Error{400, "PGRST102", "Empty or invalid json"});
  std::vector<const ojson*> rows;
  if (body.is_object()) {
    rows.push_back(&body);
  } else {
    for (const auto& r : body) {
      if (!r.is_object()) return send_error(res, Error{400, "PGRST102", "All object keys must match"});
      rows.push_back(&r);
    }
  }

  // The insert's column set: the `columns` parameter, else the keys of the first object.
  std::vector<std::string> names;
  // With columns given, object keys outside the list are ignored and rows may differ in their
  // keys; a listed key a row lacks becomes null or its default.
  bool explicit_columns = req.has_param("columns");
  if (explicit_columns) {
    auto c = parse_columns_param(req.get_param_value("columns"));
    if (!c) return send_error(res, Error{400, "PGRST100", "failed to parse columns parameter (" + req.get_param_value("columns") + ")"});
    names = *c;
  } else if (!rows.empty()) {
    // ordered_json keeps key order, so the first object fixes the column order. Every other object
    // must have exactly the same key set, so [{"a":1},{"b":2}] fails with PGRST102.
    for (auto it = rows[0]->begin(); it != rows[0]->end(); ++it) names.push_back(it.key());
    for (const auto* r : rows) {
      bool same = r->size() == names.size();
      for (size_t i = 0; same && i < names.size(); ++i) same = r->contains(names[i]);
      if (!same) return send_error(res, Error{400, "PGRST102", "All object keys must match"});
    }
  }
  std::vector<const Column*> cols;
  for (const auto& n : names) {
    const Column* c = t->find(n);
    if (!c)
      return send_error(res, Error{400, "PGRST204",
                                   "Could not find the '" + n + "' column of '" + t->name + "' in the schema cache"});
    // A column named twice is used once.
    if (std::find(cols.begin(), cols.end(), c) == cols.end()) cols.push_back(c);
  }
  // Checked after name validation, so an unknown column is reported before a permission error.
  if (!t->client_writable) return send_error(res, permission_error(*t, p));
  for (const auto* c : cols)
    if (!c->insertable)
      return send_error(res, Error{400, "428C9", "cannot insert a non-DEFAULT value into column \"" + c->name + "\"",
                                   "Column \"" + c->name + "\" is an identity column defined as GENERATED ALWAYS.",
                                   "Use OVERRIDING SYSTEM VALUE to override."});

  // Typed values per row; a column the row lacks takes its default (missing=default) or null.
  struct RowVals {
    std::vector<const Column*> cols;
    std::vector<store::Value> vals;
  };
  std::vector<RowVals> prepared;
  for (const auto* r : rows) {
    RowVals rv;
    for (const auto* c : cols) {
      auto it = r->find(c->name);
      // The column is left out of the INSERT, letting the database default apply, under
      // missing=default or when it has a default. Otherwise the missing value is bound as null,
      // which from_json refuses for not_null columns.
      if (it == r->end() && (missing_default || c->has_default)) continue;
      ojson v = it == r->end() ? ojson(nullptr) : *it;
      auto tv = from_json(*t, *c, v);
      if (auto* e = std::get_if<Error>(&tv)) return send_error(res, *e);
      rv.cols.push_back(c);
      rv.vals.push_back(std::get<store::Value>(tv));
    }
    // A table with a completed_at column gets the server time when the row does not supply that
    // column.
    if (t->find("completed_at") && std::find(rv.cols.begin(), rv.cols.end(), t->find("completed_at")) == rv.cols.end()) {
      rv.cols.push_back(t->find("completed_at"));
      rv.vals.push_back(store::now_iso());
    }
    for (const auto& col : t->columns) {
      const Column* c = &col;
      // A required column with no default that is still absent is refused here, before any row is
      // written.
      if (c->not_null && !c->has_default && std::find(rv.cols.begin(), rv.cols.end(), c) == rv.cols.end())
        return send_error(res, Error{400, "23502", "null value in column \"" + c->name + "\" of relation \"" + t->name +
                                                       "\" violates not-null constraint"});
    }
    // The owner column must be present as a string equal to the caller's user_id. A signed-in u1
    // posting user_id "u2" gets 403, and an anonymous caller gets 401.
    if (!t->owner_column.empty()) {
      // Only the owner may write a row, and only as themselves.
      auto oc = std::find(rv.cols.begin(), rv.cols.end(), t->find(t->owner_column));
      const std::string* owner = nullptr;
      if (oc != rv.cols.end()) owner = std::get_if<std::string>(&rv.vals[oc - rv.cols.begin()]);
      if (!p.authenticated || !owner || *owner != p.user_id) return send_error(res, rls_error(*t, p));
    }
    prepared.push_back(std::move(rv));
  }

  std::vector<std::int64_t> ids;
  try {
    st_.write([&](store::Db& db) {
      for (const auto& rv : prepared) {
        std::string sql = "INSERT INTO " + quote(t->name) + " (";
        std::string qs;
        for (size_t i = 0; i < rv.cols.size(); ++i) {
          sql += (i ? ", " : "") + quote(rv.cols[i]->name);
          qs += i ? ", ?" : "?";
        }
        // A row with no columns is inserted with DEFAULT VALUES.
        sql += rv.cols.empty() ? ") DEFAULT VALUES" : ") VALUES (" + qs + ")";
        if (rv.cols.empty()) sql = "INSERT INTO " + quote(t->name) + " DEFAULT VALUES";
        bind_all(db, sql, rv.vals).exec();
        // Rowids are kept so that return=representation can read back exactly these rows.
        ids.push_back(db.last_insert_rowid());
      }
    });
  } catch (const store::Error& e) {
    // Every constraint failure reported by the store is answered as 409 23505, and other store
    // errors propagate.
    if (e.constraint())
      return send_error(res, Error{409, "23505", "duplicate key value violates unique constraint"});
    throw;
  }

  res.status = 201;
  res.set_header("Content-Range", "*/*");
  if (!representation) return;
  auto sel = parse_select(*t, req.has_param("select") ? req.get_param_value("select") : "*");
  if (auto* e = std::get_if<Error>(&sel)) return send_error(res, *e);
  const auto& items = std::get<std::vector<SelectItem>>(sel);
  std::string out = "[";
  st_.read([&](store::Db& db) {
    // Reading back by rowid in rowid order returns the rows in the order they were inserted.
    std::string sql = "SELECT " + select_list(items) + " FROM " + quote(t->name) + " WHERE rowid IN (";
    std::vector<store::Value> args;
    for (size_t i = 0; i < ids.size(); ++i) {
      sql += i ? ",?" : "?";
      args.push_back(ids[i]);
    }
    sql += ") ORDER BY rowid";
    auto q = bind_all(db, sql, args);
    size_t n = 0;
    while (q.step()) {
      if (n++) out += ',';
      append_row(out, items, q);
    }
  });
  out += "]";
  res.set_content(std::move(out), "application/json; charset=utf-8");
}

void register_routes(httplib::Server& srv, Handler& h) {
  // The pattern limits table names to letters, digits and underscore; capture 1 is the table name.
  // The handler is captured by reference, so it must outlive the server.
  const char* path = R"(/rest/v1/([A-Za-z0-9_]+))";
  srv.Get(path, [&h](const httplib::Request& req, httplib::Response& res) { h.select(req, res); });
  srv.Post(path, [&h](const httplib::Request& req, httplib::Response& res) { h.insert(req, res); });
  // Authorization and the table lookup run first, so 401 and 404 still come before the refusal.
  auto unsupported = [&h](const httplib::Request& req, httplib::Response& res) {
    auth::Principal p;
    if (!h.authorize(req, res, p)) return;
    const Table* t = h.table_or_404(req.matches[1], res);
    if (!t) return;
    // Results are written once and never edited; the bank is read-only.
    send_error(res, permission_error(*t, p));
  };
  srv.Patch(path, unsupported);
  srv.Delete(path, unsupported);
  srv.Put(path, unsupported);
}

}  // namespace rest
