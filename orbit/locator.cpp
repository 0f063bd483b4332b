// SPDX-License-Identifier: GPL-2.0-or-later
// Maidenhead locators of 4, 6 or 8 characters.
#include "orbit/locator.h"

#include <array>

#include "common/text_rules.h"

namespace orbit {
namespace {

// Turns a locator into the centre of its square by adding up steps from a table, one row for each
// pair of characters. The sums start at 180 degrees west and 90 degrees south. The two shape tests
// ignore the table's ranges, so ZZ00 passes both and still fails in ParseLocator.
struct Pair {
  char first, last;            // the characters allowed, upper case for letters
  double longitude, latitude;  // the size of one step, degrees
};

constexpr std::array<Pair, 4> kPairs = {{
    {'A', 'R', 20.0, 10.0},
    {'0', '9', 2.0, 1.0},
    {'A', 'X', 5.0 / 60.0, 2.5 / 60.0},
    {'0', '9', 0.5 / 60.0, 0.25 / 60.0},
}};

char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool LooksLikeLocator(std::string_view text) {
  return text.size() >= 4 && common::IsLetter(text[0]) && common::IsLetter(text[1]) &&
         common::IsDigit(text[2]) && common::IsDigit(text[3]);
}

bool HasLocatorShape(std::string_view text) {
  if (text.size() != 4 && text.size() != 6 && text.size() != 8) return false;
  for (std::size_t k = 0; k < text.size(); ++k) {
    // k / 2 is the pair's number: characters 0, 1, 4 and 5 must be letters, 2, 3, 6 and 7 digits.
    const bool letterPair = k / 2 % 2 == 0;
    if (letterPair ? !common::IsLetter(text[k]) : !common::IsDigit(text[k])) return false;
  }
  return true;
}

bool ParseLocator(std::string_view text, double& latitude, double& longitude) {
  // These lengths keep pairs between 2 and 4, within kPairs.
  if (text.size() != 4 && text.size() != 6 && text.size() != 8) return false;
  double lon = -180.0, lat = -90.0;
  const std::size_t pairs = text.size() / 2;
  for (std::size_t k = 0; k < pairs; ++k) {
    const Pair& pair = kPairs[k];
    const char x = Upper(text[2 * k]), y = Upper(text[2 * k + 1]);
    if (x < pair.first || x > pair.last || y < pair.first || y > pair.last) return false;
    lon += (x - pair.first) * pair.longitude;
    lat += (y - pair.first) * pair.latitude;
  }
  // Half of the last pair's step leads from the south-west corner to the centre: JO62 has its
  // corner at 12 east, 52 north and gives 13 and 52.5.
  longitude = lon + kPairs[pairs - 1].longitude / 2.0;
  latitude = lat + kPairs[pairs - 1].latitude / 2.0;
  return true;
}

}  // namespace orbit
