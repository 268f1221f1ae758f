#pragma once
// A metafile that can be handed across the library boundary as a metafile handle: the object
// behind the handle is the Metafile itself, pinned at one address for as long as this object
// lives (the PDF engine reads it back with folionHandleObject and the metafile magic).

#include "platform/graphics/device/HandleAnchor.h"
#include "platform/graphics/emf/Metafile.h"

namespace folion::platform::gfx {

class MetafileObject {
public:
  explicit MetafileObject(Metafile metafile) : FMetafile(std::move(metafile)) {}
  MetafileObject(const MetafileObject&) = delete;
  MetafileObject& operator=(const MetafileObject&) = delete;

  const Metafile& metafile() const noexcept { return FMetafile; }
  FolionMetafileHandle handle() const noexcept { return FAnchor.handle(); }
  // nullptr for anything that is not a live metafile handle.
  static Metafile* fromHandle(const void* handle) noexcept { return Anchor::fromHandle(handle); }

private:
  using Anchor = HandleAnchor<Metafile, FOLION_HANDLE_MAGIC_METAFILE>;
  Metafile FMetafile;
  Anchor FAnchor{&FMetafile};
};

}  // namespace folion::platform::gfx
