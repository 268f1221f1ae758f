#pragma once
// The formats this engine reads and writes, registered by one explicit call that programs make
// at start-up: registration from static initialisers is dropped when the linker leaves a
// library's object files out.

namespace folion::wp {
class TQuilletBasicEnviroment;
}

namespace folion::wp::formats {

// Registers every built-in reader and writer class. Calling it again changes nothing: a class
// registered again by name replaces itself in place.
void registerBuiltinFormats(TQuilletBasicEnviroment& registry);

}  // namespace folion::wp::formats
