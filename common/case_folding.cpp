// SPDX-License-Identifier: GPL-2.0-or-later
// Upper-casing in code page 437: the ASCII letters and seven accented small letters.
#include "common/case_folding.h"

#include <array>

namespace common {
namespace {

struct CasePair {
  unsigned char small;
  unsigned char capital;
};

// The only bytes above 127 that change; 134 (a ring) stays although the code page has its
// capital at 143.
constexpr std::array<CasePair, 7> kAccented = {{
    {129, 154},  // u diaeresis
    {130, 144},  // e acute
    {132, 142},  // a diaeresis
    {135, 128},  // c cedilla
    {145, 146},  // ae
    {148, 153},  // o diaeresis
    {164, 165},  // n tilde
}};

// Every byte's capital, worked out once at compile time from the rule above.
constexpr std::array<unsigned char, 256> CapitalTable() {
  std::array<unsigned char, 256> capital{};
  for (std::size_t c = 0; c < 256; ++c) capital[c] = static_cast<unsigned char>(c);
  for (std::size_t c = 'a'; c <= 'z'; ++c) capital[c] = static_cast<unsigned char>(c - 'a' + 'A');
  for (const CasePair& pair : kAccented) capital[pair.small] = pair.capital;
  return capital;
}

constexpr std::array<unsigned char, 256> kCapital = CapitalTable();

}  // namespace

unsigned char UpCaseChar(unsigned char c) { return kCapital[c]; }

std::string UpCaseStr(std::string text) {
  for (char& c : text) c = static_cast<char>(UpCaseChar(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace common
