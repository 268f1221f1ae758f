/*
 * Registers the built-in image class with the registry, by class name, extensions and a factory,
 * and makes it the default image class.
 */
#include "wp/formats/BuiltinObjectClasses.h"

#include "wp/io/BasicEnviroment.h"
#include "wp/objects/image/CustomImage.h"

namespace folion::wp::formats {

void registerBuiltinObjectClasses(TQuilletBasicEnviroment& registry) {
  const TVoObjectClassEntry image{std::string(TVoOCustomImage::voClassName), TVoOCustomImage::Extensions(),
                                  [] { return std::make_unique<TVoOCustomImage>(); }};
  registry.RegisterVoObject(std::span<const TVoObjectClassEntry>(&image, 1));
  registry.SetDefaultImageClass(std::string(TVoOCustomImage::voClassName));
}

}  // namespace folion::wp::formats
