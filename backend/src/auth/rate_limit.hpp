// Sliding-window counter of failed password attempts per key (an e-mail or a client address).
#pragma once

#include <chrono>
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace auth {

// Keeps, per key, the times of recent failures in push order under one mutex. Both public methods
// first drop times older than the window, so counts only cover the last window.
class FailureLimiter {
 public:
  using Clock = std::chrono::steady_clock;
  FailureLimiter(int limit, std::chrono::seconds window) : limit_(limit), window_(window) {}

  bool blocked(const std::string& key, Clock::time_point now = Clock::now()) {
    std::lock_guard<std::mutex> g(mu_);
    auto it = m_.find(key);
    if (it == m_.end()) return false;
    prune(it->second, now);
    if (it->second.empty()) {
      m_.erase(it);
      return false;
    }
    // With a limit of 10, the key is refused once ten failures fall inside the window, until the
    // oldest one ages out.
    return static_cast<int>(it->second.size()) >= limit_;
  }

  void record_failure(const std::string& key, Clock::time_point now = Clock::now()) {
    std::lock_guard<std::mutex> g(mu_);
    auto& q = m_[key];
    prune(q, now);
    q.push_back(now);
    // Keys are dropped only here or by blocked(); past 100000 keys, every key is pruned and the
    // empty ones are erased.
    if (m_.size() > 100000) sweep(now);
  }

 private:
  void prune(std::deque<Clock::time_point>& q, Clock::time_point now) {
    while (!q.empty() && now - q.front() >= window_) q.pop_front();
  }
  void sweep(Clock::time_point now) {
    for (auto it = m_.begin(); it != m_.end();) {
      prune(it->second, now);
      it = it->second.empty() ? m_.erase(it) : std::next(it);
    }
  }
  int limit_;
  std::chrono::seconds window_;
  std::mutex mu_;
  std::unordered_map<std::string, std::deque<Clock::time_point>> m_;
};

}  // namespace auth
