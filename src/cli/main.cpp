// folion: converts documents and metafiles from the command line.

#include "cli/CommandLine.h"
#include "platform/core/Errors.h"

#include <iostream>

namespace {

void printUsage(std::ostream& out) {
  out << "Usage: folion <command> [arguments]\n\nCommands:\n";
  for (const auto& c : folion::cli::commands())
    out << "  " << c.name << ' ' << c.usage << "\n      " << c.summary << '\n';
  out << "\n  folion --version    show the version\n  folion help         show this text\n";
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "help" || args[0] == "--help" || args[0] == "-h") {
    printUsage(args.empty() ? std::cerr : std::cout);
    return args.empty() ? 2 : 0;
  }
  if (args[0] == "--version") {
    std::cout << "folion " << FOLION_VERSION << '\n';
    return 0;
  }
  for (const auto& command : folion::cli::commands()) {
    if (command.name != args[0]) continue;
    try {
      return command.run({args.begin() + 1, args.end()}, std::cout, std::cerr);
    } catch (const std::exception& e) {
      std::cerr << "folion " << command.name << ": " << e.what() << '\n';
      return 1;
    }
  }
  std::cerr << "folion: unknown command \"" << args[0] << "\"\n";
  printUsage(std::cerr);
  return 2;
}
