/*
 * Unit tests for auth's password and token helpers: argon2id hashes are salted and verify only the
 * exact password, UUIDs have the version-4 layout, and neither UUIDs nor random tokens repeat over
 * 100 draws.
 */
#include <gtest/gtest.h>

#include <set>

#include "auth/password.hpp"

using namespace auth;

TEST(Password, Argon2idHashVerifiesOnlyTheSamePassword) {
  auto h1 = hash_password("correct horse");
  auto h2 = hash_password("correct horse");
  EXPECT_EQ(h1.rfind("$argon2id$", 0), 0u);
  EXPECT_NE(h1, h2);  // salted
  EXPECT_TRUE(verify_password(h1, "correct horse"));
  EXPECT_TRUE(verify_password(h2, "correct horse"));
  EXPECT_FALSE(verify_password(h1, "correct horse "));
  EXPECT_FALSE(verify_password(h1, ""));
  EXPECT_FALSE(verify_password("garbage", "correct horse"));
}

TEST(Tokens, RandomUuidAndDigest) {
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    auto u = uuid_v4();
    ASSERT_EQ(u.size(), 36u);
    EXPECT_EQ(u[14], '4');
    // The variant character at index 19 must be 8, 9, a or b.
    EXPECT_NE(std::string("89ab").find(u[19]), std::string::npos);
    seen.insert(u);
    seen.insert(random_token(24));
  }
  // 200 distinct entries means no UUID or token repeated and none matched each other.
  EXPECT_EQ(seen.size(), 200u);
  EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}
