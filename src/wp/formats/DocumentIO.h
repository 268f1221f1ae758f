#pragma once
// The document as readers and writers see it: the reader/writer framework talks to
// IVoIODocument, the document container is TVoRTFDataCollectionBase; this adapter joins them.
// It keeps no state of its own, so any number may stand in front of one document.

#include "wp/io/IODocument.h"

namespace folion::wp {
class TVoRTFDataBlock;
class TVoRTFDataCollectionBase;
}  // namespace folion::wp

namespace folion::wp::formats {

class TVoDocumentIO final : public IVoIODocument {
public:
  explicit TVoDocumentIO(TVoRTFDataCollectionBase& doc) : FDoc(doc) {}

  TVoRTFProps* RTFProps() override;
  IVoParagraphBlock* AppendBlock(int kind, int range, std::u16string_view name, int sectionID) override;
  IVoParagraphBlock* GetClearedBlock(int kind, int range, std::u16string_view name, int sectionID) override;
  void SetBlockReadOnly(IVoParagraphBlock& block, bool readOnly) override;
  void DeleteBlock(IVoParagraphBlock& block) override;
  std::vector<TVoIOBlockInfo> Blocks() const override;
  IVoParagraphBlock* BodyBlock() override;
  // No cursor: the adapter serves whole-document loads and saves.
  TParagraph* CursorParagraph() override { return nullptr; }
  int StyleLockMode() const override;
  // Target prefixes need the document's pair search, which this adapter does not offer yet.
  bool FindTarget(char letter, std::u16string_view name, TVoIORange& range) override;
  void PlaceLoadedBlock(IVoParagraphBlock& loaded, const TVoIOPlacement& placement) override;
  void StatusMessage(int code, std::u16string_view text) override;

private:
  TVoRTFDataBlock* blockOf(IVoParagraphBlock& block) const;
  TVoRTFDataCollectionBase& FDoc;
};

}  // namespace folion::wp::formats
