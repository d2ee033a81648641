// /rest/v1/<table>: PostgREST-style reads and inserts over the two tables.
#pragma once

#include <httplib.h>

#include "auth/gate.hpp"
#include "rest/query.hpp"
#include "store/store.hpp"

namespace rest {

// Holds references, not copies, to the store and the gate, so both must outlive the Handler and
// every use of it.
class Handler {
 public:
  Handler(store::Store& st, const auth::Gate& gate);
  void select(const httplib::Request& req, httplib::Response& res) const;
  void insert(const httplib::Request& req, httplib::Response& res) const;
  bool authorize(const httplib::Request& req, httplib::Response& res, auth::Principal& p) const;
  const Table* table_or_404(const std::string& name, httplib::Response& res) const;

 private:
  store::Store& st_;
  const auth::Gate& gate_;
};

// Takes the Handler by non-const reference, so the caller keeps ownership of it.
void register_routes(httplib::Server& srv, Handler& h);

}  // namespace rest
