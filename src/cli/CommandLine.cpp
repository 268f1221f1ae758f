#include "cli/CommandLine.h"
#include "cli/commands/DumpCommand.h"
#include "cli/commands/LayoutCommand.h"

#include <algorithm>

namespace folion::cli {

Arguments::Arguments(const std::vector<std::string>& args, const std::vector<std::string>& valueOptions) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a.size() > 2 && a.starts_with("--")) {
      std::string name = a.substr(2);
      std::string value;
      const auto eq = name.find('=');
      const bool inlineValue = eq != std::string::npos;
      if (inlineValue) {
        value = name.substr(eq + 1);
        name.resize(eq);
      }
      if (std::find(valueOptions.begin(), valueOptions.end(), name) != valueOptions.end()) {
        if (!inlineValue) {
          if (i + 1 >= args.size()) {
            if (FError.empty()) FError = "option --" + name + " needs a value";
            continue;
          }
          value = args[++i];
        }
        FOptions[name] = value;
      } else {
        FFlags.push_back(name);
      }
    } else {
      FPositional.push_back(a);
    }
  }
}

std::optional<std::string> Arguments::option(const std::string& name) const {
  const auto it = FOptions.find(name);
  if (it == FOptions.end()) return std::nullopt;
  return it->second;
}

bool Arguments::flag(const std::string& name) const {
  return std::find(FFlags.begin(), FFlags.end(), name) != FFlags.end();
}

const std::vector<Command>& commands() {
  static const std::vector<Command> all = {recodeCommand(), renderEmfCommand(), convertCommand(), dumpCommand(),
                                           layoutCommand()};
  return all;
}

}  // namespace folion::cli
