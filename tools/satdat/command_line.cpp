// The options and operands of one satdat command.
#include "tools/satdat/command_line.h"

#include "tools/satdat/satdat_files.h"

namespace satdat {
namespace {

// Sorts the words after a command's name into options, operands, a help flag or an error.
// ReadCommandLine walks the words once and passes each option word to ReadOption, which looks it
// up through FindOption and may move the shared index past a value. Values are stored under the
// long name, so the short and long spellings fill one entry and OptionValue needs only the long
// one. The first error ends the walk and stays in the result.
const OptionSpec* FindOption(const std::vector<OptionSpec>& specs, const std::string& name) {
  for (const OptionSpec& spec : specs) {
    if (name == spec.longName || (spec.shortName != nullptr && name == spec.shortName)) {
      return &spec;
    }
  }
  return nullptr;
}

// One option at args[at]; at moves past its value when the value is the next word.
void ReadOption(const std::vector<std::string>& args, std::size_t& at,
                const std::vector<OptionSpec>& specs, CommandLine& line) {
  std::string word = args[at];
  std::size_t equals = word.find('=');
  // Only a word with "--" is split at "=": "--merge=a=b" gives the name "--merge" and the value
  // "a=b", while "-o=x" is looked up whole.
  bool inlineValue = word.compare(0, 2, "--") == 0 && equals != std::string::npos;
  std::string name = inlineValue ? word.substr(0, equals) : word;
  const OptionSpec* spec = FindOption(specs, name);
  if (spec == nullptr) {
    line.error = "unknown option " + name;
  } else if (line.options.count(spec->longName) != 0) {
    line.error = std::string(spec->longName) + " is given twice";
  } else if (!spec->takesValue && inlineValue) {
    line.error = std::string(spec->longName) + " takes no value";
  } else if (!spec->takesValue) {
    line.options[spec->longName] = "";
  } else if (inlineValue) {
    line.options[spec->longName] = word.substr(equals + 1);
  } else if (at + 1 < args.size()) {
    // The next word is taken as the value even when it begins with "-".
    line.options[spec->longName] = args[++at];
  } else {
    line.error = std::string(spec->longName) + " needs a value";
  }
}

}  // namespace

CommandLine ReadCommandLine(const std::vector<std::string>& args,
                            const std::vector<OptionSpec>& specs) {
  CommandLine line;
  bool optionsEnded = false;
  for (std::size_t at = 0; at < args.size() && line.error.empty(); ++at) {
    const std::string& word = args[at];
    // A lone "-" is an operand, and after "--" so is every word, "-h" included.
    if (optionsEnded || word.size() < 2 || word[0] != '-') {
      line.operands.push_back(word);
    } else if (word == "--") {
      optionsEnded = true;
    } else if (word == "-h" || word == "--help") {
      line.help = true;
    } else {
      ReadOption(args, at, specs, line);
    }
  }
  return line;
}

bool OptionValue(const CommandLine& line, const std::string& longName, std::string& value) {
  auto found = line.options.find(longName);
  if (found == line.options.end()) return false;
  value = found->second;
  return true;
}

int UsageError(const std::string& command, const std::string& error) {
  PrintError("satdat " + command + ": " + error + " (satdat " + command + " --help tells more)");
  return kExitUsage;
}

}  // namespace satdat
