// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target: any bytes as KEPSRV.CFG, read as the server reads its five values.
//
// The values are checked against the rules applied to the file's lines: comment lines (first
// character after blanks "#", ";" or 156) are skipped, every other line is the next value
// trimmed of blanks, and the fifth is a number only when its first 15 characters, commas
// removed, are 1 to 9 decimal digits.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bbs/config.h"
#include "fuzz/harness.h"
#include "platform/text_reader.h"

namespace {

constexpr char kFile[] = "KEPSRV.CFG";
constexpr std::size_t kValues = 5;

std::vector<std::string> FileLines() {
  platform::TextReader file;
  fuzz::Require(platform::OpenTextReader(file, kFile), "KEPSRV.CFG does not open");
  std::vector<std::string> lines;
  std::string line;
  while (platform::ReadTextLine(file, line) == platform::LineRead::line) lines.push_back(line);
  platform::CloseTextReader(file);
  return lines;
}

std::string Trimmed(const std::string& line) {
  std::size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

bool IsComment(const std::string& value) {
  return !value.empty() && (value[0] == '#' || value[0] == ';' || value[0] == '\x9C');
}

// The first five values as the rules give them; empty ones once the lines run out.
std::vector<std::string> ModelValues(const std::vector<std::string>& lines) {
  std::vector<std::string> values;
  for (const std::string& line : lines) {
    if (values.size() == kValues) break;
    std::string value = Trimmed(line);
    if (!IsComment(value)) values.push_back(value);
  }
  values.resize(kValues);
  return values;
}

std::int32_t ModelNumber(const std::string& value) {
  std::string digits;
  for (char c : value.substr(0, 15)) {
    if (c != ',') digits += c;
  }
  if (digits.empty() || digits.size() > 9) return bbs::kDefaultMaxReplySize;
  std::int32_t number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return bbs::kDefaultMaxReplySize;
    number = number * 10 + (c - '0');
  }
  return number;
}

void CheckValue(const std::string& value, const std::string& model) {
  fuzz::Require(value == model, "a value differs from the rules'");
  fuzz::Require(value.size() <= 255, "a value longer than 255 characters");
  fuzz::Require(value.empty() || (value.front() != ' ' && value.back() != ' '),
                "a value keeps a leading or trailing blank");
}

void RunOne(const std::uint8_t* data, std::size_t size) {
  fuzz::WriteFile(kFile, std::string_view(reinterpret_cast<const char*>(data), size));
  std::vector<std::string> model = ModelValues(FileLines());
  platform::TextReader file;
  fuzz::Require(platform::OpenTextReader(file, kFile), "KEPSRV.CFG does not open");
  for (std::size_t i = 0; i + 1 < kValues; ++i) CheckValue(bbs::NextConfigLine(file), model[i]);
  std::int32_t number = bbs::ConfigNumber(file, bbs::kDefaultMaxReplySize);
  fuzz::Require(number == ModelNumber(model[4]), "maxReplySize differs from the rules'");
  fuzz::Require(number >= 0 && number <= 999999999, "maxReplySize out of its range");
  platform::CloseTextReader(file);
  auto n = static_cast<std::uint8_t>(size);
  fuzz::Require(platform::OpenTextReader(file, kFile), "KEPSRV.CFG does not open");
  fuzz::Require(bbs::ConfigText(file, n) == model[0].substr(0, n), "ConfigText is not a prefix");
  platform::CloseTextReader(file);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::CreateScratchFolder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::EnterScratchFolder();
  RunOne(data, size);
  fuzz::LeaveScratchFolder();
  return 0;
}
