// The one place that parses with CLI11: each command's options become a CLI::App, parsed into an
// Invocation. The top level (folion --help, help CMD, --version) is routed by hand.

#include "cli/Command.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <charconv>
#include <iostream>
#include <sstream>

#ifndef FOLION_VERSION
// Printed by --version when the build defines no version.
#define FOLION_VERSION "dev"
#endif

namespace folion::cli {

namespace {

// Shown at the end of the main help and in the footer of every command's help; the numbers match
// the ExitCode values in CommandLine.h.
constexpr const char* kExitCodes =
    "Exit codes:\n"
    "  0  success\n"
    "  1  a document could not be read, converted or written (the others still were)\n"
    "  2  wrong arguments: nothing was done\n"
    "  3  the engine library or something else the tool needs is missing\n";

// Options every command takes, after its own.
const std::vector<OptionSpec>& commonOptions() {
  // Built once. CommandParser adds these after each command's own options, so they come last in
  // every command's help.
  static const std::vector<OptionSpec> all = {
      {"quiet", "q", "", "no warnings and no progress line"},
      {"verbose", "v", "", "say more about what is done"},
  };
  return all;
}

// Edits that turn `a` into `b`: a letter inserted, dropped, changed, or two neighbours swapped.
std::size_t editDistance(const std::string& a, const std::string& b) {
  // Three rows of the table: before holds row i-2 (needed for swaps), previous holds row i-1, and
  // row is being filled. For example, "--titel" against "--title" costs 1, because the swap of e
  // and l counts as a single edit.
  std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), row(b.size() + 1);
  // Row 0 of the table: turning an empty prefix of a into the first j letters of b takes j
  // insertions.
  for (std::size_t j = 0; j <= b.size(); ++j) previous[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      row[j] = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      // When the last two letters of each prefix are the same pair in swapped order, the swap
      // costs one edit on top of the distance two letters back in both words.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) row[j] = std::min(row[j], before[j - 2] + 1);
    }
    // Rotates the rows: before takes row i-1 and previous takes row i, and the old before is
    // overwritten next pass. After the loop, previous is the last row; when a is empty it is still
    // 0..b.size().
    before.swap(previous);
    previous.swap(row);
  }
  return previous[b.size()];
}

void printMainHelp(std::ostream& out) {
  out << "Usage: folion <command> [options] [--] [arguments]\n\nCommands:\n";
  for (const Command& c : commands()) {
    std::string name = c.name;
    // Pads short names to 9 characters so the summaries line up; longer names are kept whole. For
    // example, "convert" (7 letters) gets two spaces plus the separating one.
    name.resize(std::max<std::size_t>(name.size(), 9), ' ');
    out << "  " << name << ' ' << c.summary << '\n';
  }
  out << "\n  folion help COMMAND, folion COMMAND --help   the options of a command\n"
         "  folion --version                             the version\n\n"
         "Every command takes -q (quiet) and -v (verbose); \"--\" ends the options; \"-\" names standard\n"
         "input or output where one file is read or written.\n\n"
      << kExitCodes;
}

std::string optionNames(const OptionSpec& o) {
  // For example, key "output" with short name "o" gives "-o,--output", and "dpi" without one gives
  // "--dpi". CLI11 reads the comma-separated list as the option's names.
  return (o.shortName.empty() ? "" : "-" + o.shortName + ",") + "--" + o.key;
}

// Rewords CLI11's messages where they would puzzle a user of this tool.
std::string reword(const CLI::ParseError& e) {
  const std::string what = e.what();
  // Only this message kind is reworded, and only when "required" and "missing" follow the first ":
  // ". The text before that colon becomes the option name in the new message; anything else passes
  // through unchanged.
  if (e.get_name() == "ArgumentMismatch") {
    const std::size_t colon = what.find(": ");
    if (colon != std::string::npos && what.find("required", colon) != std::string::npos &&
        what.find("missing", colon) != std::string::npos)
      return "option " + what.substr(0, colon) + " needs a value";
  }
  return what;
}

class CommandParser {
public:
  // The help then shows the command's summary as its description and "folion NAME" as the program
  // name.
  explicit CommandParser(const Command& command)
      : FCommand(command), FApp(command.summary, "folion " + command.name) {
    FApp.set_help_flag("-h,--help", "show this help");
    // Unknown options come back as extras, so that the error can suggest the option meant.
    FApp.allow_extras();
    // The command's notes come first when it has any, then the exit codes; with no notes, only the
    // exit codes are shown.
    FApp.footer(command.notes.empty() ? std::string(kExitCodes) : command.notes + "\n\n" + kExitCodes);
    for (const OptionSpec& o : command.options) add(o);
    for (const OptionSpec& o : commonOptions()) add(o);
    // Collects every argument that is not an option into FPositional. A command without
    // positionals still gets this option under the name ARGS, hidden below by the empty group.
    CLI::Option* files = FApp.add_option(command.positionals.empty() ? "ARGS" : command.positionals, FPositional,
                                         command.positionalHelp);
    // An empty type name keeps CLI11 from adding a type label after the positionals in the help.
    files->type_name("");
    if (command.positionals.empty()) files->group("");
  }

  std::string help() { return FApp.help(); }

  int parse(const std::vector<std::string>& args, Invocation& invocation) {
    Console& io = invocation.console();
    std::vector<std::string> reversed(args.rbegin(), args.rend());  // CLI11 takes them last first
    try {
      FApp.parse(reversed);
    } catch (const CLI::CallForHelp&) {
      io.out << FApp.help();
      return kExitSuccess;
    } catch (const CLI::ParseError& e) {
      return invocation.usage(reword(e) + "\n(see folion " + FCommand.name + " --help)");
    }
    // The first extra ends the parse with a usage error. A word without a leading dash, or a lone
    // "-", is an unexpected argument; any other dashed word is an unknown option.
    for (const std::string& extra : FApp.remaining()) {
      if (extra == "--") continue;  // CLI11 keeps the end of the options among the extras
      if (!extra.starts_with("-") || extra == "-") return invocation.usage("unexpected argument \"" + extra + "\"");
      // The value after '=' is cut off before suggesting. For example, "--titel=X" looks up
      // "--titel" and suggests "--title".
      const std::string name = extra.substr(0, extra.find('='));
      const std::string near = closestName(name, FNames);
      return invocation.usage("unknown option " + name + (near.empty() ? "" : "; did you mean " + near + "?"));
    }
    // An option counts as given when its main name or any hidden alias was seen. A switch becomes
    // a flag; a valued option copies the string CLI11 filled, which under TakeLast holds the last
    // value given.
    for (const auto& [key, option] : FOptions) {
      bool given = option.main->count() > 0;
      for (CLI::Option* alias : option.aliases) given = given || alias->count() > 0;
      if (!given) continue;
      if (option.isSwitch) invocation.setFlag(key);
      else invocation.setOption(key, FValues[key]);
    }
    invocation.setPositional(FPositional);
    // -1 means the parse succeeded and the command should run; any value of 0 or more is the exit
    // code the caller returns at once.
    return -1;
  }

private:
  struct Parsed {
    CLI::Option* main = nullptr;
    std::vector<CLI::Option*> aliases;
    bool isSwitch = false;
  };

  void add(const OptionSpec& o) {
    Parsed& parsed = FOptions[o.key];
    parsed.isSwitch = o.valueName.empty();
    // CLI11 writes the option's value into this string during the parse, and parse() later copies
    // it out by key.
    std::string& value = FValues[o.key];
    // Both branches return a CLI::Option*, so the main name and the aliases are handled alike.
    auto make = [&](const std::string& names, const std::string& help) {
      if (parsed.isSwitch) return FApp.add_flag(names, help);
      return FApp.add_option(names, value, help)
          ->type_name(o.valueName)
          ->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    };
    parsed.main = make(optionNames(o), o.help);
    FNames.push_back("--" + o.key);
    // Aliases are added with empty help and an empty group, which hides them from help. They are
    // never added to FNames, so a suggestion never offers an old spelling.
    for (const std::string& alias : o.hiddenAliases) parsed.aliases.push_back(make("--" + alias, "")->group(""));
  }

  const Command& FCommand;
  CLI::App FApp;
  std::map<std::string, Parsed> FOptions;
  std::map<std::string, std::string> FValues;  // a map keeps the bound strings in place
  std::vector<std::string> FPositional;
  std::vector<std::string> FNames;
};

// A linear search in help order; null when no command has that exact name.
const Command* findCommand(const std::string& name) {
  for (const Command& c : commands())
    if (c.name == name) return &c;
  return nullptr;
}

std::vector<std::string> commandNames() {
  std::vector<std::string> names;
  for (const Command& c : commands()) names.push_back(c.name);
  // "help" is not a Command but is added so that a misspelling of it still gets a suggestion.
  names.push_back("help");
  return names;
}

int unknownCommand(const std::string& name, Console& io) {
  const std::string near = closestName(name, commandNames());
  io.err << "folion: unknown command \"" << name << "\"" << (near.empty() ? "" : "; did you mean " + near + "?")
         << "\n(see folion --help)\n";
  return kExitUsage;
}

}  // namespace

// std::from_chars accepts a leading '-' but not '+' or spaces. An empty text or a number out of
// int's range sets an error code, and a partial read such as "12a" stops before the end. All of
// these return nullopt.
std::optional<int> parseInt(std::string_view text) {
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::string closestName(const std::string& word, const std::vector<std::string>& candidates) {
  std::string best;
  std::size_t bestDistance = 0;
  for (const std::string& c : candidates) {
    // A word the candidate starts with is what was meant when only one candidate starts so.
    std::size_t d = editDistance(word, c);
    // A word longer than 3 characters that begins a candidate counts as at most 1 edit. For
    // example, "--out" against "--output" has distance 3 but scores 1.
    if (word.size() > 3 && c.starts_with(word)) d = std::min<std::size_t>(d, 1);
    // The first candidate always sets best. Equal distances are joined, as in "--a or --b", and a
    // later, closer candidate replaces the whole joined text.
    if (best.empty() || d < bestDistance) {
      best = c;
      bestDistance = d;
    } else if (d == bestDistance) {
      best += " or " + c;
    }
  }
  // Close enough: a third of the word may be wrong, but never more than three letters.
  const std::size_t allowed = std::min<std::size_t>(3, std::max<std::size_t>(1, word.size() / 3));
  if (best.empty() || bestDistance > allowed) return {};
  return best;
}

std::optional<std::string> Invocation::option(const std::string& key) const {
  const auto it = FOptions.find(key);
  // A key that was never set gives nullopt; a key given an empty value gives an empty string.
  if (it == FOptions.end()) return std::nullopt;
  return it->second;
}

int Invocation::usage(const std::string& what) const {
  error(what);
  // Prints the message, then returns 2 (kExitUsage) so callers can return it directly.
  return kExitUsage;
}

void Invocation::error(const std::string& what) const { FConsole.err << "folion " << FCommand.name << ": " << what << '\n'; }

void Invocation::warning(const std::string& what) const {
  if (!quiet()) FConsole.err << "folion: warning: " << what << '\n';
}

const std::vector<Command>& commands() {
  // Built on the first call; this order is the order of the main help.
  static const std::vector<Command> all = {convertCommand(), dumpCommand(),   layoutCommand(),
                                           renderCommand(),  recodeCommand(), formatsCommand()};
  return all;
}

int runCommandLine(const std::vector<std::string>& args, Console& io, const wp::TQuilletBasicEnviroment& registry) {
  // With no arguments the main help goes to standard error with the usage code. An explicit --help
  // sends it to standard output with success.
  if (args.empty()) {
    printMainHelp(io.err);
    return kExitUsage;
  }
  const std::string& first = args[0];
  // "help" alone means the same as --help, so the "help" branch below always has args[1].
  if (first == "--help" || first == "-h" || (first == "help" && args.size() == 1)) {
    printMainHelp(io.out);
    return kExitSuccess;
  }
  if (first == "--version") {
    io.out << "folion " << FOLION_VERSION << '\n';
    return kExitSuccess;
  }
  if (first == "help") {
    // An unknown name is reported before the extra-word check, so "help nosuch x" gets the
    // unknown-command message.
    const Command* command = findCommand(args[1]);
    if (!command) return unknownCommand(args[1], io);
    // "help" takes exactly one command name; extra words are a usage error.
    if (args.size() > 2) {
      io.err << "folion: help takes one command\n";
      return kExitUsage;
    }
    io.out << CommandParser(*command).help();
    return kExitSuccess;
  }
  const Command* command = findCommand(first);
  if (!command) {
    // A dashed first word at the top level can only be --help or --version, so suggestions come
    // from those two alone.
    if (first.starts_with("-")) {
      const std::string near = closestName(first, {"--help", "--version"});
      io.err << "folion: unknown option " << first << (near.empty() ? "" : "; did you mean " + near + "?")
             << "\n(see folion --help)\n";
      return kExitUsage;
    }
    return unknownCommand(first, io);
  }
  Invocation invocation(*command, io, registry);
  CommandParser parser(*command);
  // The command name is dropped before parsing. A result of 0 or more is help already printed or a
  // usage error, and the command does not run.
  if (const int parsed = parser.parse({args.begin() + 1, args.end()}, invocation); parsed >= 0) return parsed;
  try {
    // Any std::exception that escapes a command becomes a "folion NAME: ..." line with exit code
    // 1.
    return command->run(invocation);
  } catch (const std::exception& e) {
    invocation.error(e.what());
    return kExitDocumentFailed;
  }
}

}  // namespace folion::cli
