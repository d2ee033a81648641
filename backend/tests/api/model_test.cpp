// The model provider against a small fake OpenAI-compatible server on loopback (the only
// outside service the backend talks to, so the only thing mocked).
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "ai/chat.hpp"
#include "bank/answer_rules.hpp"
#include "bank/generator.hpp"
#include "harness.hpp"

using nlohmann::json;

namespace {

// Stands in for the chat service on a loopback port. Its handler runs on the server's own thread,
// so what it records from each request is kept behind mu_ and read through the getters. The test
// thread picks the kind of reply by setting mode between requests.
class FakeChatService {
 public:
  // Modes are stored as plain ints in an atomic. The test thread can then switch behaviour while
  // the handler thread reads it with no lock. server_error is reached through the switch's default
  // branch.
  enum Mode { ok, busy, slow, garbage, server_error };
  std::atomic<int> mode{ok};
  // The assistant text sent in ok mode. Tests assign it only between their synchronous requests,
  // while no handler is running.
  std::string content = "Hello from the model";

  FakeChatService() {
    // Each request is recorded first and then answered according to the current mode. The
    // expectations after a call can therefore inspect exactly what the client sent.
    srv_.Post("/v1/chat/completions", [this](const httplib::Request& req, httplib::Response& res) {
      {
        std::lock_guard<std::mutex> g(mu_);
        last_auth_ = req.get_header_value("Authorization");
        // With allow_exceptions set to false, a body that is not JSON gives a discarded value
        // instead of throwing inside the server thread.
        last_body_ = json::parse(req.body, nullptr, false);
      }
      // The mode is read after the lock scope ends, so the 1.5 s sleep in slow mode never holds
      // mu_ while a getter waits.
      switch (mode.load()) {
        case ok:
          // The smallest well-formed chat completion: one choice whose assistant message carries
          // content.
          res.set_content(json{{"id", "x"}, {"choices", {{{"index", 0}, {"message", {{"role", "assistant"}, {"content", content}}}}}}}.dump(),
                          "application/json");
          break;
        case busy:
          // A 429 with an error.message. The client is expected to map it to busy and to pass the
          // message through as busy_message.
          res.status = 429;
          res.set_content(R"({"error":{"message":"Rate limit reached, slow down."}})", "application/json");
          break;
        case slow:
          // 1500 ms is well past the 300 ms read_timeout in config(), so the client gives up
          // before this reply arrives.
          std::this_thread::sleep_for(std::chrono::milliseconds(1500));
          res.set_content(R"({"choices":[{"message":{"content":"too late"}}]})", "application/json");
          break;
        case garbage:
          // A 200 status whose body is HTML, not JSON.
          res.set_content("<html>upstream proxy error</html>", "text/html");
          break;
        default:
          res.status = 503;
          res.set_content("{}", "application/json");
      }
    });
    // Binding to any free loopback port keeps concurrent test binaries from colliding. The chosen
    // port feeds config().
    port_ = srv_.bind_to_any_port("127.0.0.1");
    // listen_after_bind blocks, so it runs on its own thread. The spin that follows waits for
    // is_running, so the first request is not refused.
    thread_ = std::thread([this] { srv_.listen_after_bind(); });
    while (!srv_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // stop() makes listen_after_bind return, which lets the join finish.
  ~FakeChatService() {
    srv_.stop();
    thread_.join();
  }
  // The client is pointed at the /v1 base of this fake. The short read timeout is what turns slow
  // mode into a timeout, while the longer connect timeout leaves room for loopback setup.
  ai::LlmConfig config() const {
    ai::LlmConfig c;
    c.url = "http://127.0.0.1:" + std::to_string(port_) + "/v1";
    c.model = "tiny-model";
    c.key = "test-key";
    c.connect_timeout = std::chrono::milliseconds(1000);
    c.read_timeout = std::chrono::milliseconds(300);
    return c;
  }
  // Both getters return copies taken under the lock, so the caller never shares state with the
  // handler thread.
  std::string last_auth() {
    std::lock_guard<std::mutex> g(mu_);
    return last_auth_;
  }
  json last_body() {
    std::lock_guard<std::mutex> g(mu_);
    return last_body_;
  }

 private:
  httplib::Server srv_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mu_;
  std::string last_auth_;
  json last_body_;
};

// slow and server_error are both expected to map to unavailable. Only busy and garbage get
// statuses of their own.
TEST(ChatClient, MapsEveryAnswerOfTheService) {
  FakeChatService fake;
  ai::OpenAiChat chat(fake.config());
  std::vector<ai::Message> msgs = {{"user", "hi"}};
  struct Case {
    int mode;
    ai::ChatStatus status;
  };
  for (auto c : std::vector<Case>{{FakeChatService::ok, ai::ChatStatus::ok},
                                  {FakeChatService::busy, ai::ChatStatus::busy},
                                  {FakeChatService::slow, ai::ChatStatus::unavailable},
                                  {FakeChatService::garbage, ai::ChatStatus::garbage},
                                  {FakeChatService::server_error, ai::ChatStatus::unavailable}}) {
    // The atomic int takes the enum value. The request that follows sees the new mode.
    fake.mode = c.mode;
    auto r = chat.complete(msgs, {});
    EXPECT_EQ(r.status, c.status) << "mode " << c.mode << ": " << r.detail;
    // Whatever the failure, the detail text must not echo the API key.
    EXPECT_EQ(r.detail.find("test-key"), std::string::npos);
  }
  // Mode goes back to ok so the recorded request can be checked: a bearer header with the key, the
  // configured model name and the user's message.
  fake.mode = FakeChatService::ok;
  EXPECT_EQ(chat.complete(msgs, {}).text, "Hello from the model");
  EXPECT_EQ(fake.last_auth(), "Bearer test-key");
  EXPECT_EQ(fake.last_body()["model"], "tiny-model");
  EXPECT_EQ(fake.last_body()["messages"][0]["content"], "hi");
  fake.mode = FakeChatService::busy;
  // The service's own rate-limit wording is handed back unchanged.
  EXPECT_EQ(chat.complete(msgs, {}).busy_message, "Rate limit reached, slow down.");
}

// A full endpoint address is split into origin and path. A non-http scheme, or text with no scheme
// at all, is rejected.
TEST(ChatClient, AcceptsBaseOrFullAddresses) {
  std::string o, p;
  ASSERT_TRUE(ai::split_url("https://api.example.com/v1/chat/completions", o, p));
  EXPECT_EQ(o, "https://api.example.com");
  EXPECT_EQ(p, "/v1/chat/completions");
  EXPECT_FALSE(ai::split_url("ftp://x/y", o, p));
  EXPECT_FALSE(ai::split_url("not a url", o, p));
}

// A real backend whose tutor wraps OpenAiChat aimed at the fake. be is declared after fake, so it
// is destroyed first and the fake outlives every backend call.
class ModelBackend : public ::testing::Test {
 protected:
  void SetUp() override {
    fake = std::make_unique<FakeChatService>();
    std::shared_ptr<ai::Tutor> t(ai::make_model_tutor(std::make_unique<ai::OpenAiChat>(fake->config())));
    be = std::make_unique<apitest::Backend>(std::nullopt, t);
    // The fixture bank gives routes that look up items something to find.
    be->add_items(apitest::fixture_items());
  }
  std::unique_ptr<FakeChatService> fake;
  std::unique_ptr<apitest::Backend> be;
};

// The reply text is passed through. The system message comes first and holds the student's context
// serialized as JSON, which is why the compact "weak":"Algebra" substring is searched for. The
// student's message is last.
TEST_F(ModelBackend, RepliesComeFromTheModelWithTheStudentsContext) {
  auto r = be->post("/api/ivrel", {{"messages", {{{"role", "user"}, {"content", "How do I get faster?"}}}},
                                   {"context", {{"weak", "Algebra"}, {"predicted", 1200}, {"target", 1400}, {"exam", "Digital SAT"}}}});
  ASSERT_EQ(r.status, 200) << r.raw;
  EXPECT_EQ(r.body["reply"], "Hello from the model");
  json sent = fake->last_body();
  EXPECT_EQ(sent["messages"][0]["role"], "system");
  EXPECT_NE(sent["messages"][0]["content"].get<std::string>().find("\"weak\":\"Algebra\""), std::string::npos);
  EXPECT_EQ(sent["messages"].back()["content"], "How do I get faster?");

  // Markdown from the model reaches the coach plan unchanged.
  fake->content = "# Week 1\n- **Algebra** 3 h";
  auto plan = be->post("/api/coach", {{"context", {{"exam", "Digital SAT"}, {"predicted", 1200}, {"target", 1400}, {"days", 14}, {"hours", 6}, {"domains", json::array()}}}});
  EXPECT_EQ(plan.body["plan"], "# Week 1\n- **Algebra** 3 h");
}

// busy is the one failure surfaced to the caller, as a 429 with the service's message. Timeouts,
// HTML and 503s instead get a 200 with the built-in tutor's answer, recognised by its "Quadratic
// formula" phrase.
TEST_F(ModelBackend, BusyIsPassedThroughAndOtherFailuresFallBackToTheBuiltInTutor) {
  fake->mode = FakeChatService::busy;
  auto busy = be->post("/api/ivrel", {{"messages", {{{"role", "user"}, {"content", "hi"}}}}, {"context", json::object()}});
  EXPECT_EQ(busy.status, 429);
  EXPECT_EQ(busy.body["message"], "Rate limit reached, slow down.");

  for (int mode : {FakeChatService::slow, FakeChatService::garbage, FakeChatService::server_error}) {
    fake->mode = mode;
    auto r = be->post("/api/ai-tutor", {{"messages", {{{"role", "user"}, {"content", "Explain how to solve quadratic equations for the SAT"}}}}});
    ASSERT_EQ(r.status, 200) << "mode " << mode << ": " << r.raw;
    EXPECT_NE(r.body["reply"].get<std::string>().find("Quadratic formula"), std::string::npos);
  }
}

TEST_F(ModelBackend, ExplanationsKeepTheAnswerKeysVerdict) {
  auto item = *tarvelon::bank::generate("sat.alg.linear_equation", 4);
  int key = tarvelon::bank::rules::correct_choice_index(item.options, item.correct_answer);
  // Any key from 0 to 3 gives a different position. For example, key 2 gives wrong 3, and key 3
  // wraps to 0.
  int wrong = (key + 1) % 4;
  // the model calls a wrong choice correct; the key wins
  json opts = json::array();
  for (int i = 0; i < 4; ++i)
    opts.push_back({{"letter", std::string(1, static_cast<char>('A' + i))}, {"verdict", i == wrong ? "correct" : "incorrect"},
                    {"why", "reason " + std::to_string(i)}});
  // The JSON is wrapped in leading prose, so the backend has to find the object inside the reply.
  fake->content = "Here you go: " + json{{"overall", "Isolate x."}, {"options", opts}}.dump();
  json ask = {{"questionText", item.question_text}, {"options", item.options}, {"correctIndex", key}};
  auto r = be->post("/api/explain", ask);
  ASSERT_EQ(r.status, 200) << r.raw;
  EXPECT_EQ(r.body["overall"], "Isolate x.");
  // The model's claim that the wrong option is correct is overruled by the key.
  EXPECT_EQ(r.body["options"][wrong]["verdict"], "incorrect");
  EXPECT_EQ(r.body["options"][key]["verdict"], "correct");
  // The verdict at the key position is forced to correct, yet the model's own reason text for that
  // position is kept.
  EXPECT_EQ(r.body["options"][key]["why"], "reason " + std::to_string(key));
  // the stored reasons reached the model
  EXPECT_NE(fake->last_body().dump().find(json(item.choice_why[wrong]).dump().substr(1, 20)), std::string::npos);

  // An unreadable model reply falls back to the item's stored rationale.
  fake->mode = FakeChatService::garbage;
  auto fallback = be->post("/api/explain", ask);
  ASSERT_EQ(fallback.status, 200);
  EXPECT_EQ(fallback.body["overall"], item.rationale);
}

// A question with no template depends on the model's variant. The index form of correctAnswer (1)
// comes back as an index.
TEST_F(ModelBackend, UntemplatedItemsGetTheModelsVariantWhenItIsUsable) {
  json ask = {{"questionText", "If 3x + 5 = 20, what is the value of x?"}, {"options", {"3", "5", "15", "25"}}, {"correctAnswer", 1}};
  fake->content = R"({"question":"If 4x - 2 = 18, what is the value of x?","options":["4","5","16","20"],"correctIndex":1,"rationale":"Add 2, then divide by 4."})";
  auto r = be->post("/api/variant", ask);
  ASSERT_EQ(r.status, 200) << r.raw;
  EXPECT_EQ(r.body["variant"]["question"], "If 4x - 2 = 18, what is the value of x?");
  EXPECT_EQ(r.body["variant"]["correctAnswer"], 1);

  ask["questionId"] = "m-1";
  ask["correctAnswer"] = "5";
  // Here the request sends correctAnswer as text, and the expected answer is "5", the model's
  // option at correctIndex 1.
  auto t = be->post("/api/quorbel", ask);
  ASSERT_EQ(t.status, 200) << t.raw;
  EXPECT_EQ(t.body["variant"]["correctAnswer"], "5");

  // Duplicate options, an index past the options, and a reply with no JSON must each be refused
  // with 422, an error string and no variant.
  for (std::string bad : {R"({"question":"Q","options":["1","1"],"correctIndex":0})", R"({"question":"Q","options":["1","2"],"correctIndex":5})",
                          "no json at all"}) {
    fake->content = bad;
    auto v = be->post("/api/variant", {{"questionText", "If 3x + 5 = 20, what is the value of x?"}, {"options", {"3", "5", "15", "25"}}, {"correctAnswer", 1}});
    EXPECT_EQ(v.status, 422) << bad;
    EXPECT_FALSE(v.body.contains("variant"));
    EXPECT_TRUE(v.body["error"].is_string());
  }
}

}  // namespace
