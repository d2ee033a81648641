/*
 * Sends chat-completion requests to the language-model service named by the TARVELON_LLM_*
 * environment variables and turns the HTTP outcome into a ChatResult. LlmConfig::from_env reads
 * the settings, the OpenAiChat constructor splits the URL into an origin and a path ending in
 * /chat/completions, and complete posts the messages and sorts the reply into ok, busy,
 * unavailable or garbage. An address the constructor cannot split leaves origin_ empty, and
 * complete then fails without any network call.
 */
#include "ai/chat.hpp"

#include <httplib.h>

#include <cstdlib>
#include <nlohmann/json.hpp>

namespace ai {

using nlohmann::json;

namespace {
std::string env(const char* name) {
  const char* v = std::getenv(name);
  // An unset variable reads as an empty string, which from_env treats as missing.
  return v ? std::string(v) : std::string();
}

// The service's own text for a refusal, kept short for the log.
std::string error_text(const std::string& body) {
  // Parses without exceptions, so a non-JSON body yields a value that is not an object and the
  // function returns empty.
  json j = json::parse(body, nullptr, false);
  if (j.is_object()) {
    if (j.contains("error")) {
      const json& e = j["error"];
      if (e.is_object() && e.contains("message") && e["message"].is_string()) return e["message"].get<std::string>();
      if (e.is_string()) return e.get<std::string>();
    }
    if (j.contains("message") && j["message"].is_string()) return j["message"].get<std::string>();
  }
  return {};
}
}  // namespace

std::optional<LlmConfig> LlmConfig::from_env() {
  LlmConfig c;
  c.url = env("TARVELON_LLM_URL");
  c.model = env("TARVELON_LLM_MODEL");
  c.key = env("TARVELON_LLM_KEY");
  // The key may be absent, for services that need no authorization, but a URL and a model are both
  // required.
  if (c.url.empty() || c.model.empty()) return std::nullopt;
  return c;
}

bool split_url(const std::string& url, std::string& origin, std::string& path) {
  auto p = url.find("://");
  if (p == std::string::npos) return false;
  std::string scheme = url.substr(0, p);
  if (scheme != "http" && scheme != "https") return false;
  auto slash = url.find('/', p + 3);
  origin = url.substr(0, slash);
  if (origin.size() <= p + 3) return false;
  path = slash == std::string::npos ? "/" : url.substr(slash);
  return true;
}

OpenAiChat::OpenAiChat(LlmConfig cfg) : cfg_(std::move(cfg)) {
  std::string path;
  if (!split_url(cfg_.url, origin_, path)) {
    origin_.clear();
    return;
  }
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  const std::string tail = "/chat/completions";
  if (path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0)
    path_ = path;
  else
    path_ = (path == "/" ? "" : path) + tail;
}

ChatResult OpenAiChat::complete(const std::vector<Message>& messages, const ChatOptions& opt) {
  ChatResult r;
  if (origin_.empty()) {
    r.detail = "TARVELON_LLM_URL is not an http(s) address";
    return r;
  }
  json msgs = json::array();
  for (const auto& m : messages) msgs.push_back({{"role", m.role}, {"content", m.content}});
  json body = {{"model", cfg_.model}, {"messages", msgs}, {"temperature", opt.temperature},
               {"max_tokens", opt.max_tokens}};
  if (opt.json_reply) body["response_format"] = {{"type", "json_object"}};

  httplib::Client cli(origin_);
  // Splits a millisecond timeout into seconds and microseconds for httplib, so 2500 ms becomes 2 s
  // and 500000 µs.
  auto secs = [](std::chrono::milliseconds ms) { return std::pair<time_t, time_t>(ms.count() / 1000, (ms.count() % 1000) * 1000); };
  auto [cs, cus] = secs(cfg_.connect_timeout);
  auto [rs, rus] = secs(cfg_.read_timeout);
  cli.set_connection_timeout(cs, cus);
  cli.set_read_timeout(rs, rus);
  cli.set_write_timeout(rs, rus);
  // Redirects are not followed, so a 3xx reply lands in the non-2xx branch below.
  cli.set_follow_location(false);
  httplib::Headers headers;
  if (!cfg_.key.empty()) headers.emplace("Authorization", "Bearer " + cfg_.key);
  // Invalid UTF-8 in message text is replaced during serialization instead of throwing.
  auto res = cli.Post(path_, headers, body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
  if (!res) {
    r.status = ChatStatus::unavailable;
    r.detail = "no answer from the chat service: " + httplib::to_string(res.error());
    return r;
  }
  // Rate limiting is kept apart from other errors so the caller can show the service's own message
  // from the body.
  if (res->status == 429) {
    r.status = ChatStatus::busy;
    r.busy_message = error_text(res->body);
    r.detail = "the chat service is rate limiting";
    return r;
  }
  if (res->status < 200 || res->status >= 300) {
    r.status = ChatStatus::unavailable;
    r.detail = "the chat service answered " + std::to_string(res->status);
    return r;
  }
  json j = json::parse(res->body, nullptr, false);
  const json* content = nullptr;
  if (j.is_object() && j.contains("choices") && j["choices"].is_array() && !j["choices"].empty()) {
    const json& c0 = j["choices"][0];
    if (c0.is_object() && c0.contains("message") && c0["message"].is_object()) {
      const json& m = c0["message"];
      if (m.contains("content") && m["content"].is_string()) content = &m["content"];
    }
  }
  if (!content) {
    r.status = ChatStatus::garbage;
    r.detail = "the chat service's answer has no choices[0].message.content";
    return r;
  }
  std::string text = content->get<std::string>();
  auto b = text.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) {
    r.status = ChatStatus::garbage;
    r.detail = "the chat service answered with empty text";
    return r;
  }
  r.status = ChatStatus::ok;
  // Returns the content without surrounding whitespace; blank content was already reported as
  // garbage above.
  r.text = text.substr(b, text.find_last_not_of(" \t\r\n") - b + 1);
  return r;
}

}  // namespace ai
