#pragma once
// Embedded objects and background images as the dump shows them: class, format, byte count and
// fingerprint; for images also the natural size read from the data, the size the document
// gives, cropping, rotation, the linked file and whether it is only a placeholder.

#include <string>

namespace folion::wp {
class TVoObject;
class TVoTextStyle;
}  // namespace folion::wp

namespace folion::wp::dump {

// " embedded=Class:EXT:bytes:fingerprint" and, for images, their fields.
std::string embeddedObjectText(const TVoObject& obj);
// The background image of a paragraph or style ("" when it has none): mode bits, file name and
// the image itself.
std::string backgroundImageText(const TVoTextStyle& holder);

}  // namespace folion::wp::dump
