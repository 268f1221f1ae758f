#pragma once
// The entry of the `folion` tool: the program and the tests run a command line through the same
// function, with their own streams and format registry.

#include <iosfwd>
#include <string>
#include <vector>

namespace folion::wp {
class TQuilletBasicEnviroment;
}

namespace folion::cli {

// The documented exit codes of every command.
enum ExitCode : int {
  kExitSuccess = 0,
  kExitDocumentFailed = 1,  // a document could not be read, converted or written
  kExitUsage = 2,           // wrong arguments; nothing was done
  kExitEnvironment = 3,     // the engine library or something else the tool needs is missing
};

// Where a run reads and writes. `errIsTerminal` turns on the progress line of long commands.
struct Console {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  bool errIsTerminal = false;
};

// Runs one command line (the arguments after the program name) with the formats of `registry`.
int runCommandLine(const std::vector<std::string>& args, Console& console,
                   const wp::TQuilletBasicEnviroment& registry);

}  // namespace folion::cli
