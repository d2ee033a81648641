#include "store/store.hpp"

namespace store {

// Append new steps; never edit a step that has shipped.
const std::vector<Migration>& migrations() {
  // A function-local static is built once, on the first call, and C++ makes that initialisation
  // thread-safe; every caller gets the same vector. Versions must rise along the list, since
  // migrate records each version as it goes and skips any at or below the stored one.
  static const std::vector<Migration> m = {
      {1, R"SQL(
CREATE TABLE users (
  id TEXT PRIMARY KEY,
  email TEXT NOT NULL COLLATE NOCASE UNIQUE,
  password_hash TEXT NOT NULL,
  user_metadata TEXT NOT NULL DEFAULT '{}',
  confirmed_at TEXT,
  confirmation_token_hash TEXT,
  confirmation_sent_at TEXT,
  last_sign_in_at TEXT,
  created_at TEXT NOT NULL,
  updated_at TEXT NOT NULL
);
CREATE UNIQUE INDEX users_confirmation_token ON users(confirmation_token_hash)
  WHERE confirmation_token_hash IS NOT NULL;

CREATE TABLE auth_sessions (
  id TEXT PRIMARY KEY,
  user_id TEXT NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at TEXT NOT NULL,
  refreshed_at TEXT
);
CREATE INDEX auth_sessions_user ON auth_sessions(user_id);

-- only hashes of refresh tokens are kept; revoked rows stay to detect reuse
CREATE TABLE refresh_tokens (
  id INTEGER PRIMARY KEY,
  token_hash TEXT NOT NULL UNIQUE,
  session_id TEXT NOT NULL REFERENCES auth_sessions(id) ON DELETE CASCADE,
  user_id TEXT NOT NULL,
  revoked INTEGER NOT NULL DEFAULT 0,
  created_at TEXT NOT NULL
);
CREATE INDEX refresh_tokens_session ON refresh_tokens(session_id);

CREATE TABLE user_test_sessions (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id TEXT,
  completed_at TEXT NOT NULL,
  exam_type TEXT,
  rw_score INTEGER,
  math_score INTEGER,
  composite_score INTEGER,
  rw_higher_path INTEGER,
  math_higher_path INTEGER,
  act_english_score INTEGER,
  act_math_score INTEGER,
  act_reading_score INTEGER,
  act_science_score INTEGER,
  act_composite_score INTEGER,
  total_time_seconds INTEGER,
  answers TEXT,
  domain_scores TEXT
);
CREATE INDEX user_test_sessions_owner_time ON user_test_sessions(user_id, completed_at, id);

CREATE TABLE sat_question_bank (
  id TEXT PRIMARY KEY,
  question_text TEXT NOT NULL,
  raw_original_text TEXT,
  options TEXT,
  correct_answer TEXT,
  rationale TEXT,
  domain TEXT,
  difficulty TEXT,
  is_spr INTEGER NOT NULL DEFAULT 0,
  image_url TEXT,
  module TEXT,
  exam TEXT,
  section TEXT,
  template_id TEXT,
  params TEXT
);
CREATE INDEX sat_question_bank_module_domain ON sat_question_bank(module, domain, difficulty);
CREATE INDEX sat_question_bank_domain ON sat_question_bank(domain, difficulty);
)SQL"},
      // Per-choice one-line reasons (JSON list of texts), so imported items keep them too.
      {2, R"SQL(
ALTER TABLE sat_question_bank ADD COLUMN choice_why TEXT;
CREATE TABLE IF NOT EXISTS newsletter_subscribers (
  email TEXT PRIMARY KEY COLLATE NOCASE,
  source TEXT,
  created_at TEXT NOT NULL
);
)SQL"},
  };
  return m;
}

}  // namespace store
