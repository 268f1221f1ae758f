#pragma once
// The engine's call trace: when FOLION_CONVELLO_TRACE names a file, every entry point appends
// one line with its arguments ("BeginDoc h=1 file=out.pdf us=0 -> 1"), so a test can assert the
// calls a flow made. Read at each line, so a test can switch it per case.

#include <string>
#include <string_view>

namespace folion::convello {

bool traceEnabled();
void traceLine(std::string_view line);

}  // namespace folion::convello
