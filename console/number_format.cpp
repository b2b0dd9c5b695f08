#include "console/number_format.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace rideo {

std::string formatNumber(std::int16_t value) {
  std::string text = value < 0 ? "-" : " ";
  return text + std::to_string(std::abs(static_cast<int>(value)));
}

namespace {
constexpr int SignificantDigits = 7;

// The magnitude rounded to seven significant digits, trailing zeros dropped:
// digits x 10^(pointAt - digits.size()).
struct Decimal {
  std::string digits;
  int pointAt = 1; // digits before the decimal point
};

Decimal roundedDigits(double magnitude) {
  // Every float has fewer than 120 significant decimal digits, so this is its exact
  // value and the eighth digit can be rounded half up as the number form requires.
  char exact[160];
  std::snprintf(exact, sizeof exact, "%.119e", magnitude);
  std::string digits{exact[0]};
  digits.append(exact + 2, SignificantDigits - 1);
  int exponent = std::atoi(std::strchr(exact, 'e') + 1);
  if (exact[2 + SignificantDigits - 1] >= '5') {
    int at = SignificantDigits - 1;
    while (at >= 0 && digits[at] == '9') {
      digits[at--] = '0';
    }
    if (at < 0) {
      digits.insert(digits.begin(), '1');
      digits.pop_back();
      ++exponent;
    } else {
      ++digits[at];
    }
  }
  while (digits.size() > 1 && digits.back() == '0') {
    digits.pop_back();
  }
  return {digits, exponent + 1};
}

std::string exponentForm(const Decimal& number) {
  std::string text{number.digits[0]};
  if (number.digits.size() > 1) {
    text += '.';
    text += number.digits.substr(1);
  }
  int exponent = number.pointAt - 1;
  text += exponent < 0 ? "E-" : "E+";
  std::string power = std::to_string(std::abs(exponent));
  return text + (power.size() < 2 ? "0" : "") + power;
}

std::string plainForm(const Decimal& number) {
  int k = static_cast<int>(number.digits.size());
  int n = number.pointAt;
  if (n <= 0) {
    std::string text(static_cast<std::size_t>(1 - n), '0');
    text[0] = '.';
    return text.append(number.digits);
  }
  if (k <= n) {
    return number.digits + std::string(n - k, '0');
  }
  return number.digits.substr(0, n) + "." + number.digits.substr(n);
}
} // namespace

std::string formatNumber(float value) {
  std::string sign = value < 0 ? "-" : " ";
  if (std::isnan(value)) {
    return " NaN";
  }
  if (std::isinf(value)) {
    return sign + "Inf";
  }
  if (value == 0) {
    return " 0";
  }
  Decimal number = roundedDigits(std::fabs(static_cast<double>(value)));
  int lastDigitPower = number.pointAt - static_cast<int>(number.digits.size());
  bool plain = lastDigitPower >= -SignificantDigits && number.pointAt <= SignificantDigits;
  return sign + (plain ? plainForm(number) : exponentForm(number));
}
} // namespace rideo
