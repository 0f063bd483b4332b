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

}  // namespace

unsigned char UpCaseChar(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - ('a' - 'A'));
  for (const CasePair& pair : kAccented) {
    if (pair.small == c) return pair.capital;
  }
  return c;
}

std::string UpCaseStr(std::string text) {
  for (char& c : text) c = static_cast<char>(UpCaseChar(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace common
