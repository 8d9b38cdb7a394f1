#include "jobs/natural_order.h"

#include <cstddef>

namespace tarnwell::jobs {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Where a character that is not a digit stands: "/" lowest, ASCII letters as their
// lower case, any other byte by its unsigned value. No character gets the rank of
// a digit, so a number (ranked as "0") compares the same way against each of them.
int Rank(char c) {
  if (c == '/') {
    return -1;
  }
  if (c >= 'A' && c <= 'Z') {
    return c - 'A' + 'a';
  }
  return static_cast<unsigned char>(c);
}

// The digits of the number that starts at `pos`, without its leading zeros; `pos`
// is moved past the number.
std::string_view TakeNumber(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && text[pos] == '0') {
    ++pos;
  }
  const std::size_t start = pos;
  while (pos < text.size() && IsDigit(text[pos])) {
    ++pos;
  }
  return text.substr(start, pos - start);
}

// Negative, zero or positive as `a` comes before, alike or after `b` when numbers
// count by value and letters without case.
int CompareNatural(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      const std::string_view numberA = TakeNumber(a, i);
      const std::string_view numberB = TakeNumber(b, j);
      // Without leading zeros, the longer number is the larger one; at equal
      // length the digits compare as text.
      if (numberA.size() != numberB.size()) {
        return numberA.size() < numberB.size() ? -1 : 1;
      }
      if (const int order = numberA.compare(numberB); order != 0) {
        return order;
      }
      continue;
    }
    const int rankA = IsDigit(a[i]) ? '0' : Rank(a[i]);
    const int rankB = IsDigit(b[j]) ? '0' : Rank(b[j]);
    if (rankA != rankB) {
      return rankA < rankB ? -1 : 1;
    }
    ++i;
    ++j;
  }
  // One name ran out: the one that did comes first.
  return (i < a.size()) - (j < b.size());
}

}  // namespace

bool NaturalLess(std::string_view a, std::string_view b) {
  if (const int order = CompareNatural(a, b); order != 0) {
    return order < 0;
  }
  // std::string_view compares bytes as unsigned values, like memcmp.
  return a < b;
}

}  // namespace tarnwell::jobs
