#pragma once
// folion dump: loads a document through the format registry and prints its canonical dump.

#include "cli/CommandLine.h"

namespace folion::cli {

Command dumpCommand();

}  // namespace folion::cli
