// The built-in tutor's written knowledge: SAT and ACT structure, routing, scoring, pacing and
// strategies per domain, as Markdown answers found by keywords.
#pragma once

#include <string>
#include <vector>

namespace ai {

struct Topic {
  const char* id;
  const char* title;
  const char* exam;  // "SAT", "ACT" or "" for both
  std::vector<const char*> keys;  // lower-case words or phrases that point to it
  const char* body;               // Markdown
};

const std::vector<Topic>& topics();
const Topic* topic_by_id(const std::string& id);

struct TopicMatch {
  const Topic* topic = nullptr;
  int score = 0;
};

// Topics that fit the text, best first; `exam` ("SAT"/"ACT"/"") breaks ties toward that exam.
std::vector<TopicMatch> find_topics(const std::string& text, const std::string& exam);

// The domain topic for a domain name (SAT or ACT spelling), or nullptr.
const Topic* topic_for_domain(const std::string& domain);

std::string lower_ascii(std::string s);

}  // namespace ai
