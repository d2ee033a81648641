/*
 * Unit tests for the auth token helpers. Base64url encoding must round-trip every length up to 39
 * bytes and reject bad input. Signed tokens must verify with the same secret before their expiry.
 * Tokens with a wrong secret, a swapped payload, a reached or missing exp, an alg of none, or the
 * wrong number of parts must fail with a specific JwtError.
 */
#include <gtest/gtest.h>

#include "auth/jwt.hpp"

using namespace auth;

namespace {
const std::string kSecret = "0123456789abcdef0123456789abcdef";
}

TEST(Base64Url, RoundTripsEveryLength) {
  std::string data;
  // Each pass checks the string built so far, so lengths 0 through 39 are covered, which includes
  // every remainder mod 3 and so every padding case; i * 37 + 200 wraps in a char and gives bytes
  // above 127.
  for (int i = 0; i < 40; ++i) {
    auto enc = base64url_encode(data);
    EXPECT_EQ(enc.find_first_of("+/="), std::string::npos);
    auto dec = base64url_decode(enc);
    ASSERT_TRUE(dec.has_value());
    EXPECT_EQ(*dec, data);
    data += static_cast<char>(i * 37 + 200);
  }
  // '$' is outside the alphabet, and one character carries only 6 bits, less than a byte, so both
  // must fail.
  EXPECT_FALSE(base64url_decode("ab$c").has_value());
  EXPECT_FALSE(base64url_decode("a").has_value());
}

TEST(Jwt, SignsAndVerifies) {
  nlohmann::json claims = {{"sub", "u1"}, {"role", "authenticated"}, {"exp", 2000}};
  auto tok = jwt_sign(claims, kSecret);
  auto r = jwt_verify(tok, kSecret, 1000);
  ASSERT_EQ(r.error, JwtError::none);
  EXPECT_EQ(r.claims["sub"], "u1");
}

TEST(Jwt, RejectsTamperingExpiryAndOtherAlgorithms) {
  nlohmann::json claims = {{"sub", "u1"}, {"exp", 2000}};
  auto tok = jwt_sign(claims, kSecret);
  // dot1 and dot2 bound the payload segment, so the cases below can splice a different payload or
  // header around it.
  auto dot1 = tok.find('.'), dot2 = tok.rfind('.');
  std::string forged_payload = base64url_encode(R"({"sub":"u2","exp":2000})");
  std::string none_header = base64url_encode(R"({"alg":"none","typ":"JWT"})");
  struct Case {
    std::string token;
    std::string secret;
    long long now;
    JwtError want;
  };
  // The spliced-payload case keeps the real header and signature; now equal to exp counts as
  // expired; the none-header case carries an empty signature and is malformed, not a bad
  // signature; a token without exp is expired.
  const Case cases[] = {
      {tok, "another-secret-another-secret-xx", 1000, JwtError::bad_signature},
      {tok.substr(0, dot1 + 1) + forged_payload + tok.substr(dot2), kSecret, 1000, JwtError::bad_signature},
      {tok, kSecret, 2000, JwtError::expired},
      {none_header + tok.substr(dot1, dot2 - dot1) + ".", kSecret, 1000, JwtError::malformed},
      {"not-a-token", kSecret, 1000, JwtError::malformed},
      {tok + ".x", kSecret, 1000, JwtError::malformed},
      {jwt_sign({{"sub", "u1"}}, kSecret), kSecret, 1000, JwtError::expired},  // no exp at all
  };
  // Streaming the token makes a failing case identify itself.
  for (const auto& c : cases) EXPECT_EQ(jwt_verify(c.token, c.secret, c.now).error, c.want) << c.token;
}
