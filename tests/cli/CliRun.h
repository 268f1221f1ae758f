#pragma once
// Runs a folion command line in the test process through the entry the program uses, with the
// built-in formats, standard input from a string and the output and errors captured.

#include "cli/CommandLine.h"
#include "wp/formats/BuiltinFormats.h"
#include "wp/io/BasicEnviroment.h"

#include <sstream>
#include <string>
#include <vector>

namespace folion::cli::test {

struct CliResult {
  int code = -1;
  std::string out, err;
};

inline const wp::TQuilletBasicEnviroment& builtinRegistry() {
  static const wp::TQuilletBasicEnviroment& registry = [] () -> const wp::TQuilletBasicEnviroment& {
    static wp::TQuilletBasicEnviroment r;
    wp::formats::registerBuiltinFormats(r);
    return r;
  }();
  return registry;
}

// `terminal`: stderr counts as a terminal, which draws the progress line.
inline CliResult runCli(const std::vector<std::string>& args, const std::string& input = {}, bool terminal = false,
                        const wp::TQuilletBasicEnviroment& registry = builtinRegistry()) {
  std::istringstream in(input);
  std::ostringstream out, err;
  Console console{in, out, err, terminal};
  CliResult r;
  r.code = runCommandLine(args, console, registry);
  r.out = out.str();
  r.err = err.str();
  return r;
}

}  // namespace folion::cli::test
