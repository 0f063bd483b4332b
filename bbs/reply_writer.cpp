// The import file as the server writes it: messages built in memory and appended whole.
#include "bbs/reply_writer.h"

namespace bbs {
namespace {

constexpr char kCtrlZ = 26;

void AddText(ReplyWriter& writer, std::string_view text) {
  std::size_t from = writer.message.size();
  writer.message += text;
  for (std::size_t i = from; i < writer.message.size(); ++i) {
    if (writer.message[i] == kCtrlZ) writer.message[i] = ' ';
  }
}

}  // namespace

void WriteLine(ReplyWriter& writer, std::string_view text) {
  AddText(writer, text);
  writer.message += "\r\n";
}

void WritePieces(ReplyWriter& writer, std::string_view first, std::string_view second) {
  AddText(writer, first);
  AddText(writer, second);
  writer.message += "\r\n";
}

void WriteCountedLines(ReplyWriter& writer, const std::vector<std::string>& lines,
                       std::int32_t& replySize) {
  for (const std::string& line : lines) {
    WriteLine(writer, line);
    std::int64_t grown = static_cast<std::int64_t>(replySize) +
                         static_cast<std::int64_t>(line.size()) + 2;
    replySize = grown > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(grown);
  }
}

bool SendMessage(ReplyWriter& writer) {
  bool sent = platform::AppendWhole(writer.file, writer.message);
  writer.message.clear();
  return sent;
}

}  // namespace bbs
