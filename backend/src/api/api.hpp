// The service API under /api/: questions, variants, figures, explanations and tutoring,
// accounts, and platform data. One route module for http::Server:
//   server.add_module(api::module(store, settings, gate));
#pragma once

#include <memory>

#include "ai/tutor.hpp"
#include "auth/gate.hpp"
#include "http/server.hpp"
#include "http/settings.hpp"
#include "store/store.hpp"

namespace api {

struct Options {
  // null: the model tutor when TARVELON_LLM_URL/_MODEL are set, else the built-in tutor
  std::shared_ptr<ai::Tutor> tutor;
};

http::RouteModule module(store::Store& st, const http::Settings& settings, const auth::Gate& gate,
                         Options opts = {});

}  // namespace api
