#pragma once
// Embedded objects made from files and decoded images: the class comes from the registry by
// the file's extension (or the image's format), sizes are bounded by the input limits. Also the
// loader that attribute holders use for their background images.

#include "platform/core/InputLimits.h"
#include "wp/model/attributes/ReaderSeams.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace folion::platform::gfx {
class Image;
}

namespace folion::wp {

class TVoObject;
class TVoObjectClassRegistry;
class TVoObjectOwnerList;

// "dir/pic.png" → "png"; a text without an extension is the format itself.
std::string ObjectFormatOf(std::u16string_view text);

// The file a document names, when it lies inside `folder` (the folder the document was read
// from). Names come from document content: absolute paths, drives, addresses and ".." are
// refused, and a link inside the folder may not lead out of it. Nothing without a folder.
std::optional<std::filesystem::path> ContentFileInsideFolder(std::u16string_view name, std::u16string_view folder);

// The object of one of `classes` for a file; nullptr when the file is missing, unreadable,
// larger than limits.maxPartBytes, of no registered class, or its data is refused by the class.
std::unique_ptr<TVoObject> LoadEmbeddedObjectFromFile(const TVoObjectClassRegistry& classes,
                                                      const std::filesystem::path& file,
                                                      const InputLimits& limits = InputLimits::defaults());
// The object for the encoded bytes of a decoded image (PNG, JPEG, GIF, BMP); nullptr when the
// image keeps no bytes of its own or no class takes its format.
std::unique_ptr<TVoObject> LoadEmbeddedObjectFromImage(const TVoObjectClassRegistry& classes,
                                                       const platform::gfx::Image& image);

// Background images from files inside the load folder, kept in an owner list (the document's
// or the shared one).
class TVoObjectFileImageLoader : public IVoBackgroundImageLoader {
public:
  TVoObjectFileImageLoader(TVoObjectOwnerList& owner, const TVoObjectClassRegistry& classes,
                           const InputLimits& limits = InputLimits::defaults())
      : FOwner(owner), FClasses(classes), FLimits(limits) {}
  TVoObject* LoadBackgroundImage(std::u16string_view path, std::u16string_view LoadPath) override;

private:
  TVoObjectOwnerList& FOwner;
  const TVoObjectClassRegistry& FClasses;
  InputLimits FLimits;
};

}  // namespace folion::wp
