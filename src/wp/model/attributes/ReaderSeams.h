#pragma once
// What readers hand to the attribute layer: the process environment they were created in and a
// way to load the image a holder paints as its background. The io layer implements both; the
// attribute layer keeps only observing pointers.

#include <string_view>

namespace folion::wp {

class TVoObject;

// The reader/writer environment (format registry) of a properties object (FEnvironment).
class IVoEnvironment {
public:
  virtual ~IVoEnvironment() = default;
};

// Loads an image for BackgroundImageLoad. The returned object is owned by the loader's owner
// list (the document or the shared properties object) and outlives the holder's use of it.
class IVoBackgroundImageLoader {
public:
  virtual ~IVoBackgroundImageLoader() = default;
  // `path` as the document names it (relative to LoadPath when not absolute); nullptr when it
  // cannot be read as an image.
  virtual TVoObject* LoadBackgroundImage(std::u16string_view path, std::u16string_view LoadPath) = 0;
};

}  // namespace folion::wp
