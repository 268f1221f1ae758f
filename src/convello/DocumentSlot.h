#pragma once
// The document an engine instance holds for the host's document commands: cleared before each
// load, loaded from a named file or from bytes (format chosen by content, then extension), and
// handed to rendering. A failed load leaves no document behind. Each slot builds its own format
// registry when the engine starts: engines in several threads share no registry state.

#include <memory>
#include <string>
#include <string_view>

namespace folion::wp {
class TQuilletBasicEnviroment;
class TVoRTFDataCollectionBase;
}

namespace folion::convello {

class DocumentSlot {
public:
  DocumentSlot();
  ~DocumentSlot();
  DocumentSlot(const DocumentSlot&) = delete;
  DocumentSlot& operator=(const DocumentSlot&) = delete;

  void clear() noexcept;
  // Both raise EVoError with a message naming the input on failure.
  void loadFile(const std::u16string& fileName);
  // Empty bytes give an empty document.
  void loadBytes(std::string_view bytes);

  wp::TVoRTFDataCollectionBase* document() const noexcept { return FDocument.get(); }

private:
  void load(std::string bytes, std::u16string_view fileName);

  // Before the document: a document refers to its registry's object classes.
  std::unique_ptr<wp::TQuilletBasicEnviroment> FRegistry;
  std::unique_ptr<wp::TVoRTFDataCollectionBase> FDocument;
};

}  // namespace folion::convello
