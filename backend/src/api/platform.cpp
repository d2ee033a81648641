/*
 * Turns saved test sessions and user rows into the JSON figures for the public insights page and
 * the director's cohort view. load_results and load_students do the only database reads.
 * compute_insights and compute_director_stats are pure passes over those vectors and share the
 * helpers in the anonymous namespace for rounding, medians, correct/total tallies and ISO time
 * parsing. Both compute functions depend on results arriving oldest first, because "first",
 * "latest" and per-session positions are taken from vector order.
 */
#include "api/platform.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <set>

namespace api {

using nlohmann::json;

namespace {

// Every reported figure rounds halves upward: 2.5 gives 3, 2.4 gives 2, and -2.5 gives -2.
int round_half_up(double v) { return static_cast<int>(std::floor(v + 0.5)); }

// The vector is taken by value, so sorting leaves the caller's list untouched; by_session only
// calls this with at least one value.
int median(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  size_t n = v.size();
  // With an even count the two middle values are averaged and rounded, so {1200, 1251} gives
  // 1225.5, reported as 1226.
  return n % 2 ? v[n / 2] : round_half_up((v[n / 2 - 1] + v[n / 2]) / 2.0);
}

// {correct,total} or {c,t}, as readers accept both.
std::pair<int, int> tally(const json& v) {
  // The first of the two keys that holds a number is used, so "total" wins over "t". Fractions are
  // truncated, and a missing or non-numeric value counts as 0.
  auto num = [&](const char* a, const char* b) {
    for (const char* k : {a, b})
      if (v.contains(k) && v[k].is_number()) return static_cast<int>(v[k].get<double>());
    return 0;
  };
  if (!v.is_object()) return {0, 0};
  int t = num("total", "t");
  int c = num("correct", "c");
  // A negative total becomes 0 and correct is clamped into 0..total, so {"c":7,"t":5} yields {5,5}
  // and accuracy cannot pass 100%.
  return {std::clamp(c, 0, std::max(t, 0)), std::max(t, 0)};
}

// Built once; only these names appear in domainData, and in this order.
const std::vector<std::string>& sat_domains() {
  static const std::vector<std::string> v = {"Information and Ideas", "Craft and Structure", "Expression of Ideas",
                                             "Standard English Conventions", "Algebra", "Advanced Math",
                                             "Problem-solving and Data Analysis", "Geometry and Trigonometry"};
  return v;
}

// Time as seconds since the epoch from the store's ISO text.
long long epoch_of(const std::string& iso) {
  std::tm tm{};
  // Only the six date and time fields are read, and anything after the seconds is ignored. Text
  // that does not yield all six gives 0.
  if (std::sscanf(iso.c_str(), "%d-%d-%dT%d:%d:%d", &tm.tm_year, &tm.tm_mon, &tm.tm_mday, &tm.tm_hour, &tm.tm_min,
                  &tm.tm_sec) != 6)
    return 0;
  // struct tm counts years from 1900 and months from 0, and timegm reads the fields as UTC.
  tm.tm_year -= 1900;
  tm.tm_mon -= 1;
  return timegm(&tm);
}

}  // namespace

// ACT records never have one. A missing or non-positive composite falls back to rw + math when
// both are present: a null composite with 650 and 700 gives 1350. Anything outside 400..1600,
// including a lone section with no composite, gives nullopt.
std::optional<int> SavedResult::sat_composite() const {
  if (exam != "SAT") return std::nullopt;
  int c = composite.value_or(0);
  if (c <= 0 && rw && math) c = *rw + *math;
  if (c < 400 || c > 1600) return std::nullopt;
  return c;
}

json compute_insights(const std::vector<SavedResult>& results, int min_sessions) {
  // Caps scoreHistory and timeCurve at twelve points.
  const size_t kMaxSessions = 12;
  std::set<std::string> users;
  for (const auto& r : results)
    if (!r.user_id.empty()) users.insert(r.user_id);

  // per user, oldest first
  std::map<std::string, std::vector<int>> scores, paces;
  for (const auto& r : results) {
    if (auto c = r.sat_composite()) scores[r.user_id].push_back(*c);
    // Pace is seconds per answered question, rounded, so 1800 s over 54 answers gives 33.33,
    // stored as 33. Sessions without a time or without answers are left out.
    if (r.exam == "SAT" && r.time_seconds > 0 && r.answer_count > 0)
      paces[r.user_id].push_back(round_half_up(static_cast<double>(r.time_seconds) / r.answer_count));
  }
  // Point i is the median of every user's (i+1)-th entry. The series stops at the first position
  // no user reached, so later points come only from users with more sessions.
  auto by_session = [&](const std::map<std::string, std::vector<int>>& per_user) {
    json out = json::array();
    for (size_t i = 0; i < kMaxSessions; ++i) {
      std::vector<int> at;
      for (const auto& [u, v] : per_user)
        if (v.size() > i) at.push_back(v[i]);
      if (at.empty()) break;
      out.push_back(median(at));
    }
    return out;
  };
  double lift_sum = 0;
  int lifted = 0;
  // Improvement is last minus first composite, averaged over users with at least two composites; a
  // user going from 1100 to 1250 contributes 150.
  for (const auto& [u, v] : scores)
    if (v.size() >= 2) lift_sum += v.back() - v.front(), ++lifted;

  std::map<std::string, std::pair<long long, long long>> dom;
  for (const auto& r : results) {
    // Only SAT records are tallied here. Keys starting with "__", such as "__exam", hold metadata
    // and are skipped.
    if (r.exam != "SAT" || !r.domain_scores.is_object()) continue;
    for (const auto& [k, v] : r.domain_scores.items()) {
      if (k.rfind("__", 0) == 0) continue;
      auto [c, t] = tally(v);
      dom[k].first += c;
      dom[k].second += t;
    }
  }
  json domain_data = json::array();
  for (const auto& name : sat_domains()) {
    auto it = dom.find(name);
    // A domain never seen, or seen only with zero questions, is left out rather than shown at 0%.
    if (it == dom.end() || it->second.second == 0) continue;
    // Accuracy is pooled over all records, not averaged per session: 45 of 60 gives 75, which
    // falls in the middle tier (60 to 79).
    int acc = round_half_up(100.0 * it->second.first / it->second.second);
    const char* color = acc >= 80 ? "#10B981" : acc >= 60 ? "#2563EB" : "#F59E0B";
    const char* arc = acc >= 80 ? "#34D399" : acc >= 60 ? "#60A5FA" : "#FBBF24";
    domain_data.push_back({{"name", name}, {"accuracy", acc}, {"color", color}, {"arc", arc}});
  }

  int both = 0, rw_only = 0, math_only = 0, neither = 0;
  for (const auto& r : results) {
    // Only SAT records that stored at least one routing flag are counted, and a missing flag reads
    // as not higher.
    if (r.exam != "SAT" || (!r.rw_higher && !r.math_higher)) continue;
    bool a = r.rw_higher.value_or(false), b = r.math_higher.value_or(false);
    (a && b ? both : a ? rw_only : b ? math_only : neither)++;
  }
  int routed = both + rw_only + math_only + neither;
  json paths = json::array();
  // With no routed records, adaptivePaths stays an empty array.
  if (routed > 0) {
    // Each share is rounded on its own, so three paths with one record each show 33 apiece and the
    // four shares need not total 100.
    auto pct = [&](int n) { return round_half_up(100.0 * n / routed); };
    paths = json::array({{{"label", "Both Higher"}, {"pct", pct(both)}, {"color", "#10B981"}},
                         {{"label", "R&W Higher Only"}, {"pct", pct(rw_only)}, {"color", "#2563EB"}},
                         {{"label", "Math Higher Only"}, {"pct", pct(math_only)}, {"color", "#8B5CF6"}},
                         {{"label", "Both Standard"}, {"pct", pct(neither)}, {"color", "#F59E0B"}}});
  }
  // hasData and totalSessions count every record, ACT included.
  int total = static_cast<int>(results.size());
  return {{"hasData", total >= min_sessions},
          {"totalSessions", total},
          {"uniqueUsers", static_cast<int>(users.size())},
          {"avgImprovement", lifted ? round_half_up(lift_sum / lifted) : 0},
          {"scoreHistory", by_session(scores)},
          {"timeCurve", by_session(paces)},
          {"domainData", domain_data},
          {"adaptivePaths", paths}};
}

// Builds one accumulator per user id in a single pass over results, then walks the student list so
// that each student gets a roster row.
json compute_director_stats(const std::vector<SavedResult>& results, const std::vector<Student>& students,
                            const std::string& now_iso) {
  struct Acc {
    int tests = 0;
    std::vector<int> comps, rws, maths;
    std::string last_at;
  };
  std::map<std::string, Acc> per;
  json breakdown = json::object();
  std::map<std::string, std::pair<long long, long long>> dom;
  std::vector<std::string> dom_order;
  long long sum_comp = 0;
  int n_comp = 0;
  for (const auto& r : results) {
    Acc& a = per[r.user_id];
    ++a.tests;
    // ISO text compares in time order, so the largest string is the most recent completion.
    if (r.completed_at > a.last_at) a.last_at = r.completed_at;
    // Section scores are collected only alongside a valid composite, and each only when inside
    // 200..800.
    if (auto c = r.sat_composite()) {
      a.comps.push_back(*c);
      sum_comp += *c;
      ++n_comp;
      if (r.rw && *r.rw >= 200 && *r.rw <= 800) a.rws.push_back(*r.rw);
      if (r.math && *r.math >= 200 && *r.math <= 800) a.maths.push_back(*r.math);
    }
    // Unlike compute_insights, this breakdown counts domains from every exam, with no fixed name
    // list.
    if (r.domain_scores.is_object())
      for (const auto& [k, v] : r.domain_scores.items()) {
        if (k.rfind("__", 0) == 0) continue;
        auto [c, t] = tally(v);
        // dom_order records each domain key once, the first time it is seen.
        if (!dom.count(k)) dom_order.push_back(k);
        dom[k].first += c;
        dom[k].second += t;
      }
  }
  for (const auto& k : dom_order) breakdown[k] = {{"correct", dom[k].first}, {"total", dom[k].second}};

  auto mean = [](const std::vector<int>& v) {
    // An empty list averages to 0, which the roster shows for missing data.
    if (v.empty()) return 0;
    long long s = 0;
    for (int x : v) s += x;
    return round_half_up(static_cast<double>(s) / v.size());
  };
  // This point is seven days (604800 s) before now; a student is active when their latest
  // completion falls at or after it.
  long long week_ago = epoch_of(now_iso) - 7 * 24 * 3600;
  int bands[6] = {0, 0, 0, 0, 0, 0};
  int active = 0, total_tests = 0;
  json roster = json::array();
  for (const auto& s : students) {
    auto it = per.find(s.id);
    // A student with no results gets a default accumulator, so counts and averages read 0 and
    // last_test_at is null.
    Acc a = it == per.end() ? Acc{} : it->second;
    // total_tests counts only roster students, while the cohort avg_composite uses every result.
    total_tests += a.tests;
    if (!a.last_at.empty() && epoch_of(a.last_at) >= week_ago) ++active;
    // Latest means the last valid composite in result order, not the highest.
    int latest = a.comps.empty() ? 0 : a.comps.back();
    if (latest > 0) {
      // Bands are keyed on the latest composite: 1250 lands in index 1 (1200 to 1299), and
      // everything below 900 falls into the last band.
      int b = latest >= 1300 ? 0 : latest >= 1200 ? 1 : latest >= 1100 ? 2 : latest >= 1000 ? 3 : latest >= 900 ? 4 : 5;
      ++bands[b];
    }
    roster.push_back({{"user_id", s.id},
                      {"email", s.email},
                      {"total_tests", a.tests},
                      {"latest_composite", latest},
                      {"avg_composite", mean(a.comps)},
                      {"best_composite", a.comps.empty() ? 0 : *std::max_element(a.comps.begin(), a.comps.end())},
                      {"rw_avg", mean(a.rws)},
                      {"math_avg", mean(a.maths)},
                      {"last_test_at", a.last_at.empty() ? json(nullptr) : json(a.last_at)}});
  }
  json cohort = {{"total_students", static_cast<int>(students.size())},
                 {"avg_composite", n_comp ? round_half_up(static_cast<double>(sum_comp) / n_comp) : 0},
                 {"total_tests_taken", total_tests},
                 {"active_this_week", active},
                 {"score_1300_plus", bands[0]},
                 {"score_1200_1300", bands[1]},
                 {"score_1100_1200", bands[2]},
                 {"score_1000_1100", bands[3]},
                 {"score_900_1000", bands[4]},
                 {"score_800_900", bands[5]},
                 {"domain_breakdown", breakdown}};
  return {{"cohort", cohort}, {"students", roster}};
}

// Ordering by completed_at and then id gives a stable oldest-first list, which the compute
// functions rely on.
std::vector<SavedResult> load_results(store::Store& st) {
  return st.read([](store::Db& db) {
    // The answer count is the length of the answers column when it holds a JSON array, and 0
    // otherwise.
    auto q = db.prepare(
        "SELECT COALESCE(user_id, ''), completed_at, exam_type, rw_score, math_score, composite_score, rw_higher_path, "
        "math_higher_path, COALESCE(total_time_seconds, 0), "
        "CASE WHEN json_valid(answers) AND json_type(answers) = 'array' THEN json_array_length(answers) ELSE 0 END, "
        "domain_scores FROM user_test_sessions ORDER BY completed_at, id");
    std::vector<SavedResult> out;
    // NULL columns stay empty optionals, so sat_composite can tell a missing score from a zero.
    auto opt_int = [&](int c) { return q.is_null(c) ? std::optional<int>() : std::optional<int>(static_cast<int>(q.i64(c))); };
    auto opt_bool = [&](int c) { return q.is_null(c) ? std::optional<bool>() : std::optional<bool>(q.i64(c) != 0); };
    while (q.step()) {
      SavedResult r;
      r.user_id = q.text(0);
      r.completed_at = q.text(1);
      r.rw = opt_int(3);
      r.math = opt_int(4);
      r.composite = opt_int(5);
      r.rw_higher = opt_bool(6);
      r.math_higher = opt_bool(7);
      r.time_seconds = static_cast<int>(q.i64(8));
      r.answer_count = static_cast<int>(q.i64(9));
      // With exceptions off, malformed text parses to a discarded value, which the next line
      // replaces with an empty object.
      r.domain_scores = json::parse(q.text(10), nullptr, false);
      if (!r.domain_scores.is_object()) r.domain_scores = json::object();
      std::string exam;
      // An "__exam" entry inside domain_scores takes precedence over the exam_type column.
      if (r.domain_scores.contains("__exam") && r.domain_scores["__exam"].is_string())
        exam = r.domain_scores["__exam"].get<std::string>();
      if (exam.empty() && !q.is_null(2)) exam = q.text(2);
      for (auto& c : exam) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // Case is folded first, so "act" becomes ACT; every other value, empty included, is treated
      // as SAT.
      r.exam = exam == "ACT" ? "ACT" : "SAT";
      out.push_back(std::move(r));
    }
    return out;
  });
}

// Students are ordered by email, which fixes the roster order in compute_director_stats.
std::vector<Student> load_students(store::Store& st) {
  return st.read([](store::Db& db) {
    auto q = db.prepare("SELECT id, email FROM users ORDER BY email");
    std::vector<Student> out;
    while (q.step()) out.push_back({q.text(0), q.text(1)});
    return out;
  });
}

}  // namespace api
