/*
 * Turns the query-string parameters of a REST request into a Query against a fixed, built-in table
 * schema, using PostgREST-style syntax and PostgreSQL-style error codes. parse_query walks the
 * parameters once. select, order, limit and offset have their own parsers, a few keys are ignored,
 * and every other key is read as a column filter. Filter values pass through typed_value, which
 * converts text into the store::Value form for the column's type. Failures come back as an Error
 * in the returned variant rather than as exceptions, and the first one ends parsing.
 */
#include "rest/query.hpp"

#include <charconv>

namespace rest {

namespace {
// Every syntax failure is a 400 with code PGRST100 and a null hint.
Error parse_error(const std::string& what, const std::string& details) {
  return Error{400, "PGRST100", what, details, nullptr};
}

// Only used to word error messages; any type not listed reads as text.
const char* type_name(ColType t) {
  switch (t) {
    case ColType::integer: return "integer";
    case ColType::boolean: return "boolean";
    case ColType::timestamp: return "timestamp with time zone";
    case ColType::json: return "jsonb";
    default: return "text";
  }
}

// Letters, digits and underscore only; the empty string is rejected.
bool is_ident(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

// Splits "a,b,\"c,d\"" on commas outside double quotes; strips the quotes.
std::optional<std::vector<std::string>> split_quoted(std::string_view s) {
  std::vector<std::string> out;
  std::string cur;
  // q means "inside quotes". was_quoted marks that the current item had a quoted part, after which
  // bare characters fail: "\"a\"b" is rejected, as is "x\"a\"" by the non-empty check. Backslash
  // escapes the next character inside quotes. For example, a,"b,c" gives {"a", "b,c"}.
  bool q = false, was_quoted = false;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (q) {
      if (c == '\\' && i + 1 < s.size()) cur += s[++i];
      else if (c == '"') q = false;
      else cur += c;
    } else if (c == '"') {
      if (!cur.empty()) return std::nullopt;
      q = was_quoted = true;
    } else if (c == ',') {
      out.push_back(cur);
      cur.clear();
      was_quoted = false;
    } else {
      if (was_quoted) return std::nullopt;
      cur += c;
    }
  }
  // An unclosed quote fails. An empty input still yields one empty item, and a trailing comma
  // yields a trailing empty item.
  if (q) return std::nullopt;
  out.push_back(cur);
  return out;
}
}  // namespace

// Linear, case-sensitive lookup; returns nullptr when the column is unknown.
const Column* Table::find(std::string_view col) const {
  for (const auto& c : columns)
    if (c.name == col) return &c;
  return nullptr;
}

const std::vector<Table>& tables() {
  using enum ColType;
  // Built once on first use and returned by reference, so Table and Column pointers from find and
  // find_table stay valid for the whole run.
  static const std::vector<Table> t = {
      {"user_test_sessions",
       {{"id", integer, false, true, true},
        {"user_id", text},
        {"completed_at", timestamp, true, true, true},
        {"exam_type", text},
        {"rw_score", integer},
        {"math_score", integer},
        {"composite_score", integer},
        {"rw_higher_path", boolean},
        {"math_higher_path", boolean},
        {"act_english_score", integer},
        {"act_math_score", integer},
        {"act_reading_score", integer},
        {"act_science_score", integer},
        {"act_composite_score", integer},
        {"total_time_seconds", integer},
        {"answers", json},
        {"domain_scores", json}},
       true,
       "user_id"},
      {"sat_question_bank",
       {{"id", text, true, true},
        {"question_text", text, true, true},
        {"raw_original_text", text},
        {"options", json},
        {"correct_answer", text},
        {"rationale", text},
        {"domain", text},
        {"difficulty", text},
        {"is_spr", boolean, true, true, true},
        {"image_url", text},
        {"module", text},
        {"exam", text},
        {"section", text},
        {"template_id", text},
        {"params", json}},
       false,
       ""},
  };
  return t;
}

// Exact, case-sensitive match on the table name; nullptr when nothing matches.
const Table* find_table(std::string_view name) {
  for (const auto& t : tables())
    if (t.name == name) return &t;
  return nullptr;
}

Error unknown_column(const Table& t, std::string_view col) {
  return Error{400, "42703", "column " + t.name + "." + std::string(col) + " does not exist"};
}

// Converts request text into the stored form for column c. Integers become int64 limited to the
// 32-bit range, booleans become 0/1, and timestamps are normalised by store::normalize_iso. JSON
// is re-serialised compactly, and any other type is kept as given. For example "+42" gives 42,
// "Yes" gives 1 and "3000000000" gives a 22003 error.
std::variant<store::Value, Error> typed_value(const Table& t, const Column& c, std::string_view text) {
  (void)t;
  auto invalid = [&](const char* code = "22P02") {
    return Error{400, code,
                 std::string("invalid input syntax for type ") + type_name(c.type) + ": \"" + std::string(text) + "\""};
  };
  switch (c.type) {
    case ColType::integer: {
      std::int64_t v = 0;
      std::string_view s = text;
      // from_chars rejects a leading '+', so it is stripped first. The whole text must be
      // consumed, so "", "+" and "12abc" all fail with 22P02.
      if (!s.empty() && s.front() == '+') s.remove_prefix(1);
      auto r = std::from_chars(s.data(), s.data() + s.size(), v);
      if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return invalid();
      // A number too large even for int64 already failed above with 22P02; only values that fit
      // int64 but not int32 reach 22003.
      if (v > 2147483647LL || v < -2147483648LL)
        return Error{400, "22003", "value \"" + std::string(text) + "\" is out of range for type integer"};
      return store::Value(v);
    }
    case ColType::boolean: {
      std::string l;
      for (char ch : text) l += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      if (l == "true" || l == "t" || l == "yes" || l == "y" || l == "on" || l == "1") return store::Value(std::int64_t{1});
      if (l == "false" || l == "f" || l == "no" || l == "n" || l == "off" || l == "0") return store::Value(std::int64_t{0});
      return invalid();
    }
    case ColType::timestamp: {
      auto v = store::normalize_iso(text);
      if (!v) return invalid("22007");
      return store::Value(*v);
    }
    case ColType::json: {
      // Parses without exceptions. dump then gives the compact form, so "{ \"a\" : 1 }" is stored
      // as {"a":1}.
      auto j = nlohmann::json::parse(text, nullptr, false);
      if (j.is_discarded()) return Error{400, "22P02", "invalid input syntax for type json"};
      return store::Value(j.dump());
    }
    default:
      return store::Value(std::string(text));
  }
}

// Splits the select list on every comma and maps each item to a column and an output key. An empty
// select means "*", and "*" expands to every column in schema order. "*" can be mixed with named
// items, and duplicates are kept. For example "n:user_id,*" gives key n for user_id followed by
// all columns.
std::variant<std::vector<SelectItem>, Error> parse_select(const Table& t, std::string_view select) {
  std::vector<SelectItem> out;
  if (select.empty()) select = "*";
  size_t start = 0;
  // Using <= lets an empty item after a trailing comma be parsed too, so "id," fails on the empty
  // name.
  while (start <= select.size()) {
    size_t comma = select.find(',', start);
    std::string_view item = select.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    // Any item with a parenthesis is an embedded resource; with no relationships defined it always
    // fails with PGRST200.
    if (item.find('(') != std::string_view::npos) {
      std::string rel(item.substr(0, item.find('(')));
      if (auto colon = rel.find(':'); colon != std::string::npos) rel = rel.substr(colon + 1);
      return Error{400, "PGRST200",
                   "Could not find a relationship between '" + t.name + "' and '" + rel + "' in the schema cache",
                   "Searched for a foreign key relationship between '" + t.name + "' and '" + rel +
                       "' in the schema 'public', but no matches were found.",
                   nullptr};
    }
    if (item == "*") {
      for (const auto& c : t.columns) out.push_back({&c, c.name});
    } else {
      std::string_view alias, col = item;
      if (auto colon = item.find(':'); colon != std::string_view::npos) {
        // "score::text" has its colon at index 5, and the two characters there are "::", so it is
        // a cast, not an alias.
        if (item.substr(colon, 2) == "::")
          return parse_error("failed to parse select parameter (" + std::string(select) + ")",
                             "casts are not supported");
        alias = item.substr(0, colon);
        col = item.substr(colon + 1);
        if (!is_ident(alias))
          return parse_error("failed to parse select parameter (" + std::string(select) + ")",
                             "unexpected \"" + std::string(alias) + "\"");
      }
      // Surrounding double quotes are removed, but the inner name must still be a plain
      // identifier.
      if (col.size() >= 2 && col.front() == '"' && col.back() == '"') col = col.substr(1, col.size() - 2);
      if (!is_ident(col))
        return parse_error("failed to parse select parameter (" + std::string(select) + ")",
                           "unexpected \"" + std::string(col) + "\"");
      const Column* c = t.find(col);
      if (!c) return unknown_column(t, col);
      // Without an alias, the output key is the column name itself.
      out.push_back({c, std::string(alias.empty() ? col : alias)});
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

namespace {
// Parses one key=[not.]op.value pair. A key that is not a column is an error, with the logic-tree
// keys getting their own message.
std::variant<Filter, Error> parse_filter(const Table& t, const std::string& key, const std::string& raw) {
  const Column* c = t.find(key);
  if (!c) {
    if (key == "or" || key == "and" || key == "not.or" || key == "not.and")
      return parse_error("failed to parse logic tree (" + raw + ")", "logic trees are not supported");
    return unknown_column(t, key);
  }
  Filter f{c, Op::eq, false, {}};
  std::string_view v = raw;
  auto bad = [&] {
    return parse_error("failed to parse filter (" + raw + ")",
                       "unexpected \"" + raw.substr(0, 1) + "\" expecting \"not\" or operator (eq, gt, ...)");
  };
  // "not.eq.5" sets negate and leaves "eq.5" to parse.
  if (v.substr(0, 4) == "not.") {
    f.negate = true;
    v.remove_prefix(4);
  }
  // The operator ends at the first dot and the rest is the argument, so "eq.1.5" passes "1.5".
  auto dot = v.find('.');
  if (dot == std::string_view::npos) return bad();
  std::string_view op = v.substr(0, dot), arg = v.substr(dot + 1);
  if (op == "eq") f.op = Op::eq;
  else if (op == "neq") f.op = Op::neq;
  else if (op == "gt") f.op = Op::gt;
  else if (op == "gte") f.op = Op::gte;
  else if (op == "lt") f.op = Op::lt;
  else if (op == "lte") f.op = Op::lte;
  else if (op == "in") f.op = Op::in;
  else if (op == "is") f.op = Op::is;
  else return bad();

  // The lowercased keyword is kept as a plain string rather than a typed value; build_where turns
  // it into IS NULL, IS 1 or IS 0.
  if (f.op == Op::is) {
    std::string a(arg);
    for (auto& ch : a) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (a != "null" && a != "true" && a != "false" && a != "unknown")
      return parse_error("failed to parse filter (" + raw + ")", "unexpected \"" + a + "\" expecting null or trilean value (unknown, true, false)");
    f.values.push_back(store::Value(a));
    return f;
  }
  // Checked after the is case, so "is.null" still works on json columns while every other operator
  // on them fails.
  if (c->type == ColType::json)
    return Error{404, "42883", std::string("operator does not exist: jsonb ") + std::string(op) + " unknown",
                 nullptr, "No operator matches the given name and argument types. You might need to add explicit type casts."};
  if (f.op == Op::in) {
    // The list must be wrapped in parentheses, e.g. in.(1,2,"a,b") gives three values.
    if (arg.size() < 2 || arg.front() != '(' || arg.back() != ')') return bad();
    auto items = split_quoted(arg.substr(1, arg.size() - 2));
    if (!items) return bad();
    // "in.()" reaches here as one empty item; clearing it leaves an empty list, which build_where
    // turns into a condition matching no row.
    if (items->size() == 1 && (*items)[0].empty()) items->clear();
    for (auto& it : *items) {
      auto tv = typed_value(t, *c, it);
      if (auto* e = std::get_if<Error>(&tv)) return *e;
      f.values.push_back(std::get<store::Value>(tv));
    }
    return f;
  }
  std::string a(arg);
  // One pair of surrounding quotes is removed, so eq."a,b" compares with a,b; no escapes are
  // handled here.
  if (a.size() >= 2 && a.front() == '"' && a.back() == '"') a = a.substr(1, a.size() - 2);
  auto tv = typed_value(t, *c, a);
  if (auto* e = std::get_if<Error>(&tv)) return *e;
  f.values.push_back(std::get<store::Value>(tv));
  return f;
}

// Each comma-separated term is column[.asc|.desc][.nullsfirst|.nullslast], with at most three dot
// parts. Later modifiers override earlier ones, so "x.desc.asc" sorts ascending.
std::variant<std::vector<Order>, Error> parse_order(const Table& t, const std::string& raw) {
  std::vector<Order> out;
  auto parts = split_quoted(raw);
  if (!parts) return parse_error("failed to parse order (" + raw + ")", "unbalanced quotes");
  for (const auto& p : *parts) {
    std::vector<std::string> seg;
    size_t s = 0;
    while (true) {
      size_t d = p.find('.', s);
      seg.push_back(p.substr(s, d == std::string::npos ? std::string::npos : d - s));
      if (d == std::string::npos) break;
      s = d + 1;
    }
    if (seg.empty() || seg[0].empty() || seg.size() > 3)
      return parse_error("failed to parse order (" + raw + ")", "unexpected \"" + p + "\"");
    const Column* c = t.find(seg[0]);
    if (!c) return unknown_column(t, seg[0]);
    Order o{c};
    bool nulls_set = false;
    for (size_t i = 1; i < seg.size(); ++i) {
      if (seg[i] == "asc") o.desc = false;
      else if (seg[i] == "desc") o.desc = true;
      else if (seg[i] == "nullsfirst") o.nulls_first = true, nulls_set = true;
      else if (seg[i] == "nullslast") o.nulls_first = false, nulls_set = true;
      else
        return parse_error("failed to parse order (" + raw + ")",
                           "unexpected \"" + seg[i] + "\" expecting \"asc\", \"desc\", \"nullsfirst\" or \"nullslast\"");
    }
    // PostgreSQL's default: nulls sort as the largest value
    if (!nulls_set) o.nulls_first = o.desc;
    out.push_back(o);
  }
  return out;
}

// Only plain decimal digits are accepted, with no '+' sign and nothing trailing. "-0" still passes
// as 0 because the check is v < 0.
std::optional<long long> parse_nonneg(const std::string& s) {
  long long v = 0;
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || v < 0) return std::nullopt;
  return v;
}
}  // namespace

// Parameters are handled in the order Params yields them. A later select, limit or offset replaces
// an earlier one, order terms accumulate, and every filter is added.
std::variant<Query, Error> parse_query(const Table& t, const Params& params) {
  Query q;
  bool have_select = false;
  for (const auto& [k, v] : params) {
    if (k == "select") {
      auto s = parse_select(t, v);
      if (auto* e = std::get_if<Error>(&s)) return *e;
      q.select = std::move(std::get<std::vector<SelectItem>>(s));
      have_select = true;
    } else if (k == "order") {
      auto o = parse_order(t, v);
      if (auto* e = std::get_if<Error>(&o)) return *e;
      auto& more = std::get<std::vector<Order>>(o);
      q.order.insert(q.order.end(), more.begin(), more.end());
    } else if (k == "limit") {
      auto n = parse_nonneg(v);
      if (!n) return parse_error("failed to parse limit (" + v + ")", "expecting a non-negative integer");
      q.limit = *n;
    } else if (k == "offset") {
      auto n = parse_nonneg(v);
      if (!n) return parse_error("failed to parse offset (" + v + ")", "expecting a non-negative integer");
      q.offset = *n;
    } else if (k == "apikey" || k == "columns" || k == "on_conflict") {
      continue;
    } else {
      auto f = parse_filter(t, k, v);
      if (auto* e = std::get_if<Error>(&f)) return *e;
      q.filters.push_back(std::get<Filter>(f));
    }
  }
  // "*" parses for every table, so the result is taken without an error check.
  if (!have_select) {
    auto s = parse_select(t, "*");
    q.select = std::move(std::get<std::vector<SelectItem>>(s));
  }
  return q;
}

}  // namespace rest
