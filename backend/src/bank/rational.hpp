/*
 * Holds a fraction always in lowest terms with a positive denominator, so equality is a plain
 * field comparison and printing never shows an unreduced form. Each arithmetic operator works in
 * 128-bit integers and passes the result to the private make, which reduces it and throws
 * overflow_error when the reduced parts leave the int64 range. Division by zero and a zero
 * denominator throw domain_error. plain, tex and decimal render the same value as typed text, as
 * TeX and as a terminating decimal.
 */
#pragma once
// Exact fractions for answers: a generated key must never depend on floating-point rounding.
#include <cstdint>
#include <numeric>
#include <stdexcept>
#include <string>

namespace tarvelon::bank {

class Rational {
 public:
  constexpr Rational(int64_t n = 0) : num_(n), den_(1) {}
  Rational(int64_t n, int64_t d) { set(n, d); }

  int64_t num() const { return num_; }
  int64_t den() const { return den_; }
  bool is_integer() const { return den_ == 1; }
  double to_double() const { return static_cast<double>(num_) / static_cast<double>(den_); }
  int sign() const { return num_ > 0 ? 1 : (num_ < 0 ? -1 : 0); }

  friend Rational operator+(Rational a, Rational b) {
    // Example: 1/6 + 1/3 forms 9/18 here, and make reduces it to 1/2.
    return make(static_cast<__int128>(a.num_) * b.den_ + static_cast<__int128>(b.num_) * a.den_,
                static_cast<__int128>(a.den_) * b.den_);
  }
  friend Rational operator-(Rational a, Rational b) { return a + (-b); }
  friend Rational operator*(Rational a, Rational b) {
    return make(static_cast<__int128>(a.num_) * b.num_, static_cast<__int128>(a.den_) * b.den_);
  }
  friend Rational operator/(Rational a, Rational b) {
    if (b.num_ == 0) throw std::domain_error("division by zero");
    return make(static_cast<__int128>(a.num_) * b.den_, static_cast<__int128>(a.den_) * b.num_);
  }
  Rational operator-() const { return Rational(-num_, den_); }
  Rational& operator+=(Rational o) { return *this = *this + o; }
  Rational& operator-=(Rational o) { return *this = *this - o; }
  Rational& operator*=(Rational o) { return *this = *this * o; }
  Rational& operator/=(Rational o) { return *this = *this / o; }
  // Valid only because make keeps every value reduced with a positive denominator: 2/4 is stored
  // as 1/2, so equal values always have equal fields.
  friend bool operator==(Rational a, Rational b) { return a.num_ == b.num_ && a.den_ == b.den_; }
  // Cross-multiplies in 128 bits; the direction of the comparison holds because both denominators
  // are positive.
  friend bool operator<(Rational a, Rational b) {
    return static_cast<__int128>(a.num_) * b.den_ < static_cast<__int128>(b.num_) * a.den_;
  }
  friend bool operator>(Rational a, Rational b) { return b < a; }
  friend bool operator<=(Rational a, Rational b) { return !(b < a); }
  friend bool operator>=(Rational a, Rational b) { return !(a < b); }
  Rational abs() const { return Rational(num_ < 0 ? -num_ : num_, den_); }

  // "3/4", "-2", the form a student types.
  std::string plain() const {
    return den_ == 1 ? std::to_string(num_) : std::to_string(num_) + "/" + std::to_string(den_);
  }
  // TeX without delimiters: "-\frac{3}{4}".
  std::string tex() const {
    if (den_ == 1) return std::to_string(num_);
    std::string s = num_ < 0 ? "-" : "";
    return s + "\\frac{" + std::to_string(num_ < 0 ? -num_ : num_) + "}{" + std::to_string(den_) + "}";
  }
  // Exact decimal when the denominator has only factors 2 and 5, else empty.
  std::string decimal() const;

 private:
  // Moves the sign to the numerator, divides by the gcd, then checks the range. The bound is
  // symmetric, so a numerator of INT64_MIN is rejected. Example: make(6, -8) becomes -6/8, gcd 2,
  // stored as -3/4.
  static Rational make(__int128 n, __int128 d) {
    if (d == 0) throw std::domain_error("zero denominator");
    if (d < 0) { n = -n; d = -d; }
    __int128 a = n < 0 ? -n : n, b = d;
    while (b != 0) { __int128 t = a % b; a = b; b = t; }
    if (a > 1) { n /= a; d /= a; }
    constexpr __int128 lim = INT64_MAX;
    if (n > lim || n < -lim || d > lim) throw std::overflow_error("rational overflow");
    Rational r;
    r.num_ = static_cast<int64_t>(n);
    r.den_ = static_cast<int64_t>(d);
    return r;
  }
  void set(int64_t n, int64_t d) { *this = make(n, d); }
  int64_t num_;
  int64_t den_;
};

// Strips the factors 2 and 5 from the denominator; anything left means the decimal repeats. The
// number of places is the larger of the two exponents, and the numerator is scaled by 10^places /
// den. Example: 3/8 has three 2s, so scale 1000 and scaled 375, padded to "0375" and pointed as
// "0.375". -1/4 gives "-0.25", and an integer gets no point.
inline std::string Rational::decimal() const {
  int64_t d = den_;
  int twos = 0, fives = 0;
  while (d % 2 == 0) { d /= 2; ++twos; }
  while (d % 5 == 0) { d /= 5; ++fives; }
  if (d != 1) return {};
  int places = twos > fives ? twos : fives;
  __int128 scale = 1;
  for (int i = 0; i < places; ++i) scale *= 10;
  __int128 scaled = static_cast<__int128>(num_) * (scale / den_);
  bool neg = scaled < 0;
  if (neg) scaled = -scaled;
  std::string digits;
  do { digits.insert(digits.begin(), static_cast<char>('0' + static_cast<int>(scaled % 10))); scaled /= 10; } while (scaled > 0);
  while (static_cast<int>(digits.size()) <= places) digits.insert(digits.begin(), '0');
  if (places > 0) digits.insert(digits.size() - places, ".");
  return (neg ? "-" : "") + digits;
}

}  // namespace tarvelon::bank
