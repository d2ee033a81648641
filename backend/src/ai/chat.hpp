// Talking to an OpenAI-compatible chat completions endpoint (TARVELON_LLM_URL/_MODEL/_KEY).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace ai {

struct Message {
  std::string role;  // "system", "user" or "assistant"
  std::string content;
};

struct LlmConfig {
  std::string url;    // base ("http://host:port/v1") or the full ".../chat/completions" address
  std::string model;
  std::string key;    // sent as a bearer token; never logged
  std::chrono::milliseconds connect_timeout{3000};
  std::chrono::milliseconds read_timeout{45000};

  // nullopt unless URL and model are both set.
  static std::optional<LlmConfig> from_env();
};

enum class ChatStatus {
  ok,
  busy,         // the service answered 429
  unavailable,  // no connection, timeout, 5xx or any other refusal
  garbage,      // an answer we cannot read
};

struct ChatResult {
  ChatStatus status = ChatStatus::unavailable;
  std::string text;        // the model's reply when ok
  std::string detail;      // why it failed, for the log (never holds the key)
  std::string busy_message;  // the service's own words on a 429, when it gave any
};

struct ChatOptions {
  double temperature = 0.4;
  int max_tokens = 900;
  bool json_reply = false;  // ask for a JSON object reply
};

class ChatModel {
 public:
  virtual ~ChatModel() = default;
  virtual ChatResult complete(const std::vector<Message>& messages, const ChatOptions& opt) = 0;
};

class OpenAiChat : public ChatModel {
 public:
  explicit OpenAiChat(LlmConfig cfg);
  ChatResult complete(const std::vector<Message>& messages, const ChatOptions& opt) override;

 private:
  LlmConfig cfg_;
  std::string origin_;  // scheme://host[:port]
  std::string path_;    // /v1/chat/completions
};

// Splits an absolute http(s) URL into origin and path; false when it is not one.
bool split_url(const std::string& url, std::string& origin, std::string& path);

}  // namespace ai
