// SPDX-License-Identifier: GPL-2.0-or-later
// Fuzz target: any bytes as a text file, read line by line, against a plain model of the rules.
//
// The model: Ctrl-Z (26) ends the text; a line ends at CR (an LF right after it belongs to
// that line end) or at a lone LF; a line keeps its first 255 characters. The reader must give
// exactly the model's lines, the same with TextEnded asked before every read, and then only
// empty lines marked as ended.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/harness.h"
#include "platform/text_reader.h"

namespace {

constexpr char kFile[] = "TEXT.TXT";
constexpr std::size_t kLineMax = 255;

std::vector<std::string> ModelLines(std::string_view bytes) {
  std::size_t end = bytes.find('\x1A');
  if (end != std::string_view::npos) bytes = bytes.substr(0, end);
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::string line;
    while (at < bytes.size() && bytes[at] != '\r' && bytes[at] != '\n') {
      if (line.size() < kLineMax) line += bytes[at];
      ++at;
    }
    if (at < bytes.size()) at += bytes.compare(at, 2, "\r\n") == 0 ? 2 : 1;
    lines.push_back(line);
  }
  return lines;
}

void ReadAndCompare(const std::vector<std::string>& model, bool askEnded) {
  platform::TextReader file;
  fuzz::Require(platform::OpenTextReader(file, kFile), "the text file does not open");
  std::string line;
  for (std::size_t i = 0; i <= model.size(); ++i) {
    if (askEnded) {
      fuzz::Require(platform::TextEnded(file) == (i == model.size()), "TextEnded is wrong");
    }
    platform::LineRead read = platform::ReadTextLine(file, line);
    if (i == model.size()) {
      fuzz::Require(read == platform::LineRead::ended, "a line past the model's last");
      fuzz::Require(line.empty(), "the line past the end is not empty");
    } else {
      fuzz::Require(read == platform::LineRead::line, "the text ended before the model's");
      fuzz::Require(line == model[i], "a line differs from the model's");
    }
  }
  fuzz::Require(platform::ReadTextLine(file, line) == platform::LineRead::ended && line.empty(),
                "reading on past the end gives more than empty lines");
  fuzz::Require(platform::TextEnded(file), "TextEnded is false after the end");
  platform::CloseTextReader(file);
}

void RunOne(const std::uint8_t* data, std::size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::WriteFile(kFile, bytes);
  std::vector<std::string> model = ModelLines(bytes);
  ReadAndCompare(model, false);
  ReadAndCompare(model, true);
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
