// folion formats: the readers and writers of the format registry the tool runs with.

#include "cli/Command.h"
#include "wp/io/BasicEnviroment.h"

#include <ostream>

namespace folion::cli {

namespace {

// One line per class: the name it is asked for by, the other names it answers to (a file whose
// extension is one of them goes to it too), the class and whether it recognises content.
template <typename T>
void list(std::ostream& out, const char* title, const std::vector<std::shared_ptr<const T>>& classes) {
  out << title << ":\n";
  if (classes.empty()) out << "  (none registered)\n";
  for (const auto& c : classes) {
    const std::string name = c->FormatNames.empty() ? c->ClassName : c->FormatNames.front();
    out << "  " << name;
    for (std::size_t i = 1; i < c->FormatNames.size(); ++i) out << (i == 1 ? " (also " : ", ") << c->FormatNames[i];
    if (c->FormatNames.size() > 1) out << ')';
    out << "  class " << c->ClassName << (c->ContentTest ? ", recognised by content" : "") << '\n';
  }
}

int run(Invocation& args) {
  if (!args.positional().empty()) return args.usage("takes no arguments");
  std::ostream& out = args.console().out;
  list(out, "readers", args.registry().Readers());
  list(out, "writers", args.registry().Writers());
  return kExitSuccess;
}

}  // namespace

Command formatsCommand() {
  return {"formats",
          "list the formats documents are read and written in (for --from and --to)",
          "",
          "",
          {},
          "A format is asked for by its name or class name in any case; a file whose extension is one of\n"
          "its names is read by it when no reader recognises the content.",
          run};
}

}  // namespace folion::cli
