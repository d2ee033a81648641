#pragma once
#include <string>
#include <vector>

namespace tarvelon::bank {

// One question as the bank stores and serves it. The exam and module pair says which
// section it belongs to: SAT "Reading_Writing" / "Math"; ACT "English" / "Math" /
// "Reading" / "Science".
struct Item {
  std::string id;
  std::string exam;        // "SAT" or "ACT"
  std::string module;
  std::string domain;
  std::string difficulty;  // "Easy", "Medium", "Hard"
  std::string question_text;
  std::string raw_original_text;         // passage or data; empty when none
  std::vector<std::string> options;      // empty for a student-produced response
  std::string correct_answer;            // text of the correct choice, or the typed key
  std::string rationale;
  bool is_spr = false;
  std::string image_url;
  std::vector<std::string> choice_why;   // one line per option, same order; may be empty
  std::string template_id;               // generated items only
  std::string params;                    // JSON object text, generated items only
};

inline const std::vector<std::string>& sat_rw_domains() {
  static const std::vector<std::string> v{"Information and Ideas", "Craft and Structure",
                                          "Expression of Ideas", "Standard English Conventions"};
  return v;
}
inline const std::vector<std::string>& sat_math_domains() {
  static const std::vector<std::string> v{"Algebra", "Advanced Math",
                                          "Problem-solving and Data Analysis",
                                          "Geometry and Trigonometry"};
  return v;
}
// The twelve ACT domains, three per section in section order.
inline const std::vector<std::string>& act_domains() {
  static const std::vector<std::string> v{
      "Pre-Algebra / Elementary Algebra", "Intermediate Algebra / Coordinate Geometry",
      "Plane Geometry / Trigonometry", "Production of Writing", "Knowledge of Language",
      "Conventions of Standard English", "Key Ideas and Details", "Craft and Structure",
      "Integration of Knowledge and Ideas", "Interpretation of Data", "Scientific Investigation",
      "Evaluation of Models, Inferences, and Experimental Results"};
  return v;
}
inline const std::vector<std::string>& difficulties() {
  static const std::vector<std::string> v{"Easy", "Medium", "Hard"};
  return v;
}

}  // namespace tarvelon::bank
