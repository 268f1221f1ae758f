#pragma once
// folion layout: loads a document, lays it out and prints its pages as text.

#include "cli/CommandLine.h"

namespace folion::cli {

Command layoutCommand();

}  // namespace folion::cli
