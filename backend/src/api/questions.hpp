// Reading the question bank for the service API: filtered random samples, look-ups by id and
// by text, and the vocabulary the pages send (exam names, short and full domain names).
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "store/store.hpp"

namespace api {

struct QuestionRow {
  std::string id, question_text, raw_original_text, correct_answer, rationale, domain, difficulty, image_url, module;
  std::string exam, template_id, params;
  std::vector<std::string> options;
  std::vector<std::string> choice_why;
  bool is_spr = false;
  // The record as the pages read it.
  nlohmann::json to_json() const;
};

struct Filter {
  std::string exam;                  // "SAT" / "ACT"; empty: any
  std::vector<std::string> modules;  // any of these; empty: any
  std::vector<std::string> domains;  // any of these; empty: any
  std::string difficulty;            // empty: any
  std::vector<std::string> words;    // each must occur in the stem or the passage
  std::set<std::string> exclude;     // ids left out
  // Only items with at least two choices: the views that sample drop typed-answer items, so
  // returning them would shorten every set they ask for.
  bool choices_only = false;
};

// "Digital SAT"/"SAT"/"sat" -> "SAT", "ACT"/"act" -> "ACT"; nullopt otherwise.
std::optional<std::string> exam_type(const std::string& name);
// A full or short domain name -> the full domain names it stands for (for the given exam);
// empty when the name is unknown.
std::vector<std::string> resolve_domain(const std::string& exam, const std::string& name);
// "Easy"/"Medium"/"Hard" in any case -> canonical; nullopt otherwise.
std::optional<std::string> canonical_difficulty(const std::string& d);
// Search words: split on white space, lower-cased, at most 8, each at most 40 characters.
std::vector<std::string> search_words(const std::string& q);

class Bank {
 public:
  explicit Bank(store::Store& st);

  // Up to `count` random rows matching the filter, no id twice.
  std::vector<QuestionRow> sample(const Filter& f, size_t count);
  // Rows by id (missing ids are skipped).
  std::vector<QuestionRow> by_ids(const std::vector<std::string>& ids);
  std::optional<QuestionRow> by_id(const std::string& id);
  // Bank rows whose stem is exactly this text (the pages send the stem as stored); several
  // items can share a stem ("Which choice completes the text…"), so callers tell them apart
  // by their choices.
  std::vector<QuestionRow> by_text(const std::string& question_text, size_t limit = 200);

 private:
  // Ids matching the filter (exclusions aside), shared for a short while: the bank only
  // changes on import, and a sample otherwise rescans thousands of rows per request.
  std::shared_ptr<const std::vector<std::string>> matching_ids(const Filter& f);
  std::string columns();
  QuestionRow read_row(store::Stmt& q);
  store::Store& st_;
  std::mutex ids_mu_;
  std::unordered_map<std::string, std::pair<std::chrono::steady_clock::time_point,
                                            std::shared_ptr<const std::vector<std::string>>>>
      ids_cache_;
};

// A per-thread random source seeded from the OS.
std::mt19937_64& rng();

}  // namespace api
