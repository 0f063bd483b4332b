// SPDX-License-Identifier: GPL-2.0-or-later
// The extended settings of KEPSRV.CFG: NAME=VALUE lines after its five values.
#include "bbs/extended_settings.h"

#include <array>

#include "common/case_folding.h"
#include "common/text_rules.h"
#include "orbit/locator.h"

namespace bbs {
namespace {

// Turns the lines after the five values into ExtendedSettings. ClassifySettingLine splits a line
// and looks its name up in kSettings, then ApplySetting calls that row's function, which checks
// the value and stores it. An empty string means success or nothing to do throughout; other text
// is the reason for a refusal, which ReadExtendedSettings logs.
constexpr unsigned char kPoundSign = 156;

bool IsComment(std::string_view trimmed) {
  if (trimmed.empty()) return false;
  unsigned char c = static_cast<unsigned char>(trimmed[0]);
  return c == '#' || c == ';' || c == kPoundSign;
}

std::string Upper(std::string_view text) { return common::UpCaseStr(std::string(text)); }

std::string SetSwitch(std::string_view value, bool& setting) {
  const std::string word = Upper(value);
  // The test comes before the assignment, so a refused word leaves the setting as it was. "On" is
  // compared as "ON" and stores true.
  if (word != "ON" && word != "OFF") return "the value must be on or off";
  setting = word == "ON";
  return {};
}

// A whole number of one to three digits from low to high.
std::string SetNumber(std::string_view value, std::int32_t low, std::int32_t high,
                      std::int32_t& setting, std::string_view reason) {
  std::uint32_t number = 0;
  // The length is tested first, so at most three characters reach ParseUnsigned and the number
  // stays small. With a high of 200, "200" is taken, "201" is out of range, and "0200" is refused
  // for its four characters.
  bool digits = value.size() <= 3 && common::ParseUnsigned(value, number);
  // The casts rely on low and high not being negative, as in the calls below; a low of -1 would
  // become a huge number and refuse every value.
  if (!digits || number < static_cast<std::uint32_t>(low) ||
      number > static_cast<std::uint32_t>(high)) {
    return std::string(reason);
  }
  setting = static_cast<std::int32_t>(number);
  return {};
}

std::string SetPasses(std::string_view value, ExtendedSettings& s) {
  return SetSwitch(value, s.passes);
}
std::string SetHints(std::string_view value, ExtendedSettings& s) {
  return SetSwitch(value, s.hints);
}
std::string SetDays(std::string_view value, ExtendedSettings& s) {
  return SetNumber(value, 1, 7, s.days, "the value must be a whole number from 1 to 7");
}
std::string SetMinElevation(std::string_view value, ExtendedSettings& s) {
  return SetNumber(value, 0, 45, s.minElevation, "the value must be a whole number from 0 to 45");
}
std::string SetTableMinElevation(std::string_view value, ExtendedSettings& s) {
  return SetNumber(value, 0, 89, s.tableMinElevation,
                   "the value must be a whole number from 0 to 89");
}
std::string SetHours(std::string_view value, ExtendedSettings& s) {
  return SetNumber(value, 1, 48, s.hours, "the value must be a whole number from 1 to 48");
}
std::string SetMaxPasses(std::string_view value, ExtendedSettings& s) {
  return SetNumber(value, 1, 200, s.maxPasses, "the value must be a whole number from 1 to 200");
}
std::string SetLocator(std::string_view value, ExtendedSettings& s) {
  double latitude = 0, longitude = 0;
  // The coordinates are dropped here: parsing serves only to check the value, and the locator is
  // kept as text.
  if (!orbit::ParseLocator(value, latitude, longitude)) {
    return "the value must be a Maidenhead locator of 4, 6 or 8 characters";
  }
  s.locator = Upper(value);
  return {};
}

struct Setting {
  std::string_view name;  // upper case
  std::string (*apply)(std::string_view value, ExtendedSettings& settings);
};

// FindSetting compares upper-cased text, so a name with a lower-case letter here would not be
// found. The size must match the rows: a size too large leaves a row with an empty name and a null
// function, which a line such as "=5" would select.
constexpr std::array<Setting, 8> kSettings = {{
    {"PASSES", SetPasses},
    {"HINTS", SetHints},
    {"LOCATOR", SetLocator},
    {"DAYS", SetDays},
    {"MINELEVATION", SetMinElevation},
    {"TABLEMINELEVATION", SetTableMinElevation},
    {"HOURS", SetHours},
    {"MAXPASSES", SetMaxPasses},
}};

// The line's name and value, trimmed; false when it is a comment or holds no "=".
bool SplitSetting(std::string_view line, std::string_view& name, std::string_view& value) {
  const std::string_view trimmed = common::Trim(line);
  // Only the first "=" divides the line, so "A=B=C" has the value "B=C". Name and value are views
  // into the caller's line and must not outlive it; when the result is false they are left unset.
  const std::size_t equals = trimmed.find('=');
  if (IsComment(trimmed) || equals == std::string_view::npos) return false;
  name = common::Trim(trimmed.substr(0, equals));
  value = common::Trim(trimmed.substr(equals + 1));
  return true;
}

const Setting* FindSetting(std::string_view name) {
  const std::string upper = Upper(name);
  for (const Setting& setting : kSettings) {
    if (setting.name == upper) return &setting;
  }
  return nullptr;
}

// The table's names are upper-case ASCII.
std::string Lower(std::string_view name) {
  std::string lower;
  for (char c : name) lower += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return lower;
}

// Separates a likely misspelling from a note: "dayz = 3" passes and gets logged, while "see also =
// x" fails on its blank and stays silent.
bool IsSettingName(std::string_view name) {
  if (name.empty()) return false;
  for (char c : name) {
    if (!common::IsLetterOrDigit(c) && c != '_' && c != '-') return false;
  }
  return true;
}

}  // namespace

SettingLine ClassifySettingLine(std::string_view line) {
  SettingLine classified;
  classified.text = std::string(common::Trim(line));
  std::string_view name, value;
  if (!SplitSetting(line, name, value)) return classified;
  classified.value = std::string(value);
  if (const Setting* setting = FindSetting(name); setting != nullptr) {
    classified.kind = SettingLineKind::known;
    // The name comes from the table, so "MinElevation" and "MINELEVATION" both become
    // "minelevation".
    classified.name = Lower(setting->name);
  } else if (IsSettingName(name)) {
    classified.kind = SettingLineKind::unknown;
    classified.name = std::string(name);
  }
  return classified;
}

std::string ApplySetting(const SettingLine& line, ExtendedSettings& settings) {
  if (line.kind != SettingLineKind::known) return {};
  // The lower-case name is found again because FindSetting upper-cases it. The null test covers a
  // SettingLine filled in by other code with a name the table lacks.
  const Setting* setting = FindSetting(line.name);
  return setting != nullptr ? setting->apply(line.value, settings) : std::string();
}

std::string KnownSettingNames() {
  std::string names;
  for (const Setting& setting : kSettings) {
    if (!names.empty()) names += ", ";
    names += Lower(setting.name);
  }
  return names;
}

void ReadExtendedSettings(platform::TextReader& file, common::RunLog& log,
                          ExtendedSettings& settings) {
  std::string line;
  // The settings are not reset between lines, so a refused value keeps what an earlier line set:
  // "days=5" followed by "days=9" leaves 5.
  while (platform::ReadTextLine(file, line) == platform::LineRead::line) {
    const SettingLine classified = ClassifySettingLine(line);
    const std::string reason = ApplySetting(classified, settings);
    if (!reason.empty()) {
      common::LogLine(log, {"ERROR: ", classified.text, ": ", reason, "."});
    } else if (classified.kind == SettingLineKind::unknown) {
      common::LogLine(log, {"Unknown setting ignored: ", classified.text});
    }
  }
}

}  // namespace bbs
