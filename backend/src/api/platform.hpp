// Platform-wide figures over every saved result: the public insights and the director's
// cohort statistics. The computations are pure functions over loaded records.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "store/store.hpp"

namespace api {

struct SavedResult {
  std::string user_id;
  std::string completed_at;  // ISO text, sorts in time order
  std::string exam;          // "SAT" or "ACT": __exam, else exam_type, else SAT
  std::optional<int> rw, math, composite;
  std::optional<bool> rw_higher, math_higher;
  int time_seconds = 0;
  int answer_count = 0;
  nlohmann::json domain_scores;  // object (may be empty)

  // SAT composite on the 400-1600 scale, when the record has one.
  std::optional<int> sat_composite() const;
};

struct Student {
  std::string id, email;
};

// Sessions needed before the insights page shows platform figures.
inline constexpr int kInsightsMinSessions = 5;

nlohmann::json compute_insights(const std::vector<SavedResult>& results, int min_sessions = kInsightsMinSessions);
// now_iso: the current time in store::now_iso() form, for "active this week".
nlohmann::json compute_director_stats(const std::vector<SavedResult>& results, const std::vector<Student>& students,
                                      const std::string& now_iso);

// Every saved result, oldest first.
std::vector<SavedResult> load_results(store::Store& st);
std::vector<Student> load_students(store::Store& st);

}  // namespace api
