#pragma once
// Argument parsing and the table of sub-commands of the `folion` tool.

#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace folion::cli {

// The arguments after the sub-command: "--name value" options, "--flag" switches and positional
// arguments, in the order given.
class Arguments {
public:
  // `valueOptions` names the options that take a value; any other "--x" is a switch.
  Arguments(const std::vector<std::string>& args, const std::vector<std::string>& valueOptions);

  std::optional<std::string> option(const std::string& name) const;
  bool flag(const std::string& name) const;
  const std::vector<std::string>& positional() const noexcept { return FPositional; }
  // The switches given ("--x" without a value), in order.
  const std::vector<std::string>& flags() const noexcept { return FFlags; }
  // The first problem found while parsing (unknown option, missing value), empty when none.
  const std::string& error() const noexcept { return FError; }

private:
  std::map<std::string, std::string> FOptions;
  std::vector<std::string> FFlags;
  std::vector<std::string> FPositional;
  std::string FError;
};

struct Command {
  std::string name;
  std::string usage;    // one line: arguments
  std::string summary;  // one line: what it does
  std::function<int(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)> run;
};

// Every sub-command; each lives in its own file under commands/.
const std::vector<Command>& commands();

Command recodeCommand();
Command renderEmfCommand();
Command convertCommand();

}  // namespace folion::cli
