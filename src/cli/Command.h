#pragma once
// A sub-command of the `folion` tool as data: its options and positional arguments, which the
// command-line parser turns into an Invocation, and the function that runs it.

#include "cli/CommandLine.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace folion::cli {

struct OptionSpec {
  std::string key;        // the long name without dashes: "dpi"
  std::string shortName;  // "o" for -o; empty when none
  std::string valueName;  // "N", "FILE"; empty for a switch
  std::string help;
  // Older spellings that still work but are not shown: "resolution" for --resolution.
  std::vector<std::string> hiddenAliases = {};
};

class Invocation;

struct Command {
  std::string name;
  std::string summary;      // one line for the list of commands
  std::string positionals;  // "IN... " as the usage line shows them
  std::string positionalHelp;
  std::vector<OptionSpec> options;
  std::string notes;  // more text below the options in the command's help
  std::function<int(Invocation&)> run;
};

// One parsed command line of a command, with the streams and formats it runs with.
class Invocation {
public:
  Invocation(const Command& command, Console& console, const wp::TQuilletBasicEnviroment& registry)
      : FCommand(command), FConsole(console), FRegistry(registry) {}

  const Command& command() const noexcept { return FCommand; }
  Console& console() const noexcept { return FConsole; }
  const wp::TQuilletBasicEnviroment& registry() const noexcept { return FRegistry; }

  std::optional<std::string> option(const std::string& key) const;
  bool flag(const std::string& key) const { return FFlags.count(key) != 0; }
  const std::vector<std::string>& positional() const noexcept { return FPositional; }
  bool quiet() const { return flag("quiet"); }
  bool verbose() const { return flag("verbose"); }

  // "folion NAME: what" on stderr; the usage exit code.
  int usage(const std::string& what) const;
  // "folion NAME: what" on stderr.
  void error(const std::string& what) const;
  // "folion: warning: what" on stderr, unless -q.
  void warning(const std::string& what) const;

  // Filled by the parser.
  void setOption(const std::string& key, std::string value) { FOptions[key] = std::move(value); }
  void setFlag(const std::string& key) { FFlags.insert(key); }
  void setPositional(std::vector<std::string> values) { FPositional = std::move(values); }

private:
  const Command& FCommand;
  Console& FConsole;
  const wp::TQuilletBasicEnviroment& FRegistry;
  std::map<std::string, std::string> FOptions;
  std::set<std::string> FFlags;
  std::vector<std::string> FPositional;
};

// Every sub-command, in the order the help lists them; each lives in its own file in commands/.
const std::vector<Command>& commands();

Command convertCommand();
Command dumpCommand();
Command layoutCommand();
Command renderCommand();
Command recodeCommand();
Command formatsCommand();

// `text` as a whole decimal number, all of it ("-3" too; a range check is the caller's); nullopt
// for anything else ("", "12a", " 1", out of int's range).
std::optional<int> parseInt(std::string_view text);

// The closest of `candidates` to `word` by edit distance ("--titel" -> "--title"), or empty when
// none is close enough to be what was meant.
std::string closestName(const std::string& word, const std::vector<std::string>& candidates);

}  // namespace folion::cli
