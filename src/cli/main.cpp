// folion: converts documents and metafiles from the command line.

#include "cli/CommandLine.h"
#include "wp/formats/BuiltinFormats.h"
#include "wp/io/BasicEnviroment.h"

#include <unistd.h>

#include <iostream>

int main(int argc, char** argv) {
  // One registry for the whole run, handed to the commands.
  folion::wp::TQuilletBasicEnviroment registry;
  folion::wp::formats::registerBuiltinFormats(registry);
  folion::cli::Console console{std::cin, std::cout, std::cerr, ::isatty(2) == 1};
  return folion::cli::runCommandLine({argv + 1, argv + argc}, console, registry);
}
