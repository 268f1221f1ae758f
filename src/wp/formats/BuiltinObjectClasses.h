#pragma once
// The embedded object classes this engine brings, registered by one explicit call (from
// registerBuiltinFormats) rather than by static initialisers.

namespace folion::wp {
class TQuilletBasicEnviroment;
}

namespace folion::wp::formats {

// Registers the image class for the picture formats readers hand over ("BMP", "EMF", "PNG",
// "JPG", "JPEG", "GIF", "WMF", "PICT") and makes it the default image class. Calling it again
// changes nothing.
void registerBuiltinObjectClasses(TQuilletBasicEnviroment& registry);

}  // namespace folion::wp::formats
