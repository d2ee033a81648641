/*
 * Unit tests for rest's query parser over the user_test_sessions table. They cover select lists
 * with aliases and '*', filters whose values are typed by their column, and order, limit and
 * offset. They also check rejections that carry an HTTP status and a PostgREST-style code.
 * parse_query returns either a Query or an Error, and the ok helper reports an Error as a test
 * failure. The last test checks that find_table exposes sat_question_bank as not client-writable
 * and returns null for users and refresh_tokens.
 */
#include <gtest/gtest.h>

#include "rest/query.hpp"

using namespace rest;

namespace {
// Dereferenced without a null check, so this table must be registered under exactly this name.
const Table& sessions() { return *find_table("user_test_sessions"); }

Query ok(const Params& p) {
  auto r = parse_query(sessions(), p);
  // ADD_FAILURE records the error but continues, so the std::get below then throws
  // bad_variant_access and the test still stops.
  if (auto* e = std::get_if<Error>(&r)) ADD_FAILURE() << e->code << " " << e->message;
  return std::get<Query>(r);
}
}  // namespace

TEST(QueryParser, SelectListsAliasesAndStar) {
  auto q = ok({{"select", "id,score:rw_score"}});
  ASSERT_EQ(q.select.size(), 2u);
  EXPECT_EQ(q.select[0].column->name, "id");
  // With 'alias:column', key holds the alias while column points at the real column.
  EXPECT_EQ(q.select[1].key, "score");
  EXPECT_EQ(q.select[1].column->name, "rw_score");
  EXPECT_EQ(ok({{"select", "*"}}).select.size(), sessions().columns.size());
  // No select parameter at all yields every column, the same as '*'.
  EXPECT_EQ(ok({}).select.size(), sessions().columns.size());
}

TEST(QueryParser, FiltersAreTypedByColumn) {
  // The quoted item "A,CT" stays one value despite its comma, not.eq sets negate instead of a new
  // operator, and the timestamp is rewritten to UTC with six fractional digits.
  auto q = ok({{"rw_score", "gte.500"},
               {"exam_type", "in.(SAT,\"A,CT\")"},
               {"rw_higher_path", "is.true"},
               {"user_id", "not.eq.abc"},
               {"completed_at", "lt.2024-05-01T10:00:00Z"}});
  ASSERT_EQ(q.filters.size(), 5u);
  EXPECT_EQ(q.filters[0].op, Op::gte);
  EXPECT_EQ(std::get<std::int64_t>(q.filters[0].values[0]), 500);
  EXPECT_EQ(q.filters[1].op, Op::in);
  ASSERT_EQ(q.filters[1].values.size(), 2u);
  EXPECT_EQ(std::get<std::string>(q.filters[1].values[1]), "A,CT");
  EXPECT_EQ(q.filters[2].op, Op::is);
  EXPECT_TRUE(q.filters[3].negate);
  EXPECT_EQ(std::get<std::string>(q.filters[4].values[0]), "2024-05-01T10:00:00.000000+00:00");
}

TEST(QueryParser, OrderLimitOffset) {
  // The third term, bare id, gets ascending order with nulls last; the second asks for nulls first
  // explicitly.
  auto q = ok({{"order", "completed_at.desc,rw_score.asc.nullsfirst,id"}, {"limit", "50"}, {"offset", "10"}});
  ASSERT_EQ(q.order.size(), 3u);
  EXPECT_TRUE(q.order[0].desc);
  EXPECT_TRUE(q.order[0].nulls_first);  // PostgreSQL's default for descending
  EXPECT_FALSE(q.order[1].desc);
  EXPECT_TRUE(q.order[1].nulls_first);
  EXPECT_FALSE(q.order[2].nulls_first);
  EXPECT_EQ(q.limit, 50);
  EXPECT_EQ(q.offset, 10);
}

TEST(QueryParser, RejectsWithPostgrestCodes) {
  struct Case {
    Params p;
    int status;
    const char* code;
  };
  // 42703 marks unknown columns. PGRST200 marks embedded resources. PGRST100 marks syntax errors:
  // casts, unknown operators, missing values, unparenthesized in lists, bad directions, negative
  // limit, non-numeric offset, or. 22P02, 22003 and 22007 mark values that fail the column's type
  // or range, or a bad timestamp. The answers comparison yields 404 with 42883.
  const Case cases[] = {
      {{{"select", "id,nope"}}, 400, "42703"},
      {{{"select", "id,profiles(name)"}}, 400, "PGRST200"},
      {{{"select", "id::text"}}, 400, "PGRST100"},
      {{{"nope", "eq.1"}}, 400, "42703"},
      {{{"rw_score", "like.5"}}, 400, "PGRST100"},
      {{{"rw_score", "eq"}}, 400, "PGRST100"},
      {{{"rw_score", "eq.five"}}, 400, "22P02"},
      {{{"rw_score", "eq.99999999999"}}, 400, "22003"},
      {{{"rw_score", "in.1,2"}}, 400, "PGRST100"},
      {{{"rw_higher_path", "eq.maybe"}}, 400, "22P02"},
      {{{"completed_at", "gt.yesterday"}}, 400, "22007"},
      {{{"answers", "eq.[]"}}, 404, "42883"},
      {{{"order", "rw_score.up"}}, 400, "PGRST100"},
      {{{"order", "ghost.desc"}}, 400, "42703"},
      {{{"limit", "-1"}}, 400, "PGRST100"},
      {{{"offset", "x"}}, 400, "PGRST100"},
      {{{"or", "(a.eq.1)"}}, 400, "PGRST100"},
  };
  for (const auto& c : cases) {
    auto r = parse_query(sessions(), c.p);
    // The first parameter pair is printed so a failing case can be identified.
    ASSERT_TRUE(std::holds_alternative<Error>(r)) << c.p[0].first << "=" << c.p[0].second;
    EXPECT_EQ(std::get<Error>(r).status, c.status) << c.p[0].second;
    EXPECT_EQ(std::get<Error>(r).code, c.code) << c.p[0].second;
  }
}

TEST(QueryParser, UnknownColumnMessageNamesTable) {
  auto r = parse_query(sessions(), {{"select", "bogus"}});
  // The message gives table and column in table.column form.
  EXPECT_EQ(std::get<Error>(r).message, "column user_test_sessions.bogus does not exist");
}

TEST(Tables, BankHasItsColumnsAndIsReadOnly) {
  const Table* t = find_table("sat_question_bank");
  ASSERT_NE(t, nullptr);
  for (const char* c : {"id", "question_text", "raw_original_text", "options", "correct_answer", "rationale", "domain",
                        "difficulty", "is_spr", "image_url", "module", "exam", "section", "template_id", "params"})
    EXPECT_NE(t->find(c), nullptr) << c;
  // A false client_writable marks the bank as read-only for clients.
  EXPECT_FALSE(t->client_writable);
  EXPECT_EQ(find_table("users"), nullptr);  // only the two tables are exposed
  EXPECT_EQ(find_table("refresh_tokens"), nullptr);
}
