#pragma once
// Where the binding itself lives: the canonical absolute path of the program or library whose
// code contains the binding (what an engine's VoInitTypelib is told).

#include <string>

namespace folion::pdf {

// UTF-8 path; empty when the loader cannot tell.
std::string bindingModulePath();

}  // namespace folion::pdf
