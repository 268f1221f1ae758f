#pragma once
// The framework on the document container: the document seam of readers and writers over
// TVoRTFDataCollectionBase, and the reader factory through which a block loads and saves its
// contents. Kept in its own library so that formats need not link the document.

#include "wp/io/BasicEnviroment.h"
#include "wp/io/IODocument.h"
#include "wp/model/document/ReaderFactory.h"

#include <memory>
#include <string_view>
#include <vector>

namespace folion::wp {

class TVoRTFDataBlock;
class TVoRTFDataCollectionBase;

class TVoDocumentIO final : public IVoIODocument {
public:
  explicit TVoDocumentIO(TVoRTFDataCollectionBase& doc) : FDoc(doc) {}

  // The next loaded body goes into this block instead of a new one.
  void SetLoadTarget(TVoRTFDataBlock* block) noexcept { FLoadTarget = block; }

  TVoRTFProps* RTFProps() override;
  TVoObjectOwnerList* ObjectOwnerList() override;
  IVoParagraphBlock* AppendBlock(int kind, int range, std::u16string_view name, int sectionID) override;
  IVoParagraphBlock* GetClearedBlock(int kind, int range, std::u16string_view name, int sectionID) override;
  void SetBlockReadOnly(IVoParagraphBlock& block, bool readOnly) override;
  void DeleteBlock(IVoParagraphBlock& block) override;
  std::vector<TVoIOBlockInfo> Blocks() const override;
  IVoParagraphBlock* BodyBlock() override;
  TParagraph* CursorParagraph() override;
  int StyleLockMode() const override;
  // '@' finds a paragraph by its name (a named table whole); the pair letters the text between
  // the first opening object of that kind and name and its partner. Upper and lower case
  // letters search alike: every block, body first. Names compare as objects do.
  bool FindTarget(char letter, std::u16string_view name, TVoIORange& range) override;
  void BeginLoad() override;
  void RollbackLoad(IVoParagraphBlock* loaded) override;
  void PlaceLoadedBlock(IVoParagraphBlock& loaded, const TVoIOPlacement& placement) override;
  void StatusMessage(int code, std::u16string_view text) override;
  TVoCharAttr* DefaultTextAttr() override;

private:
  TVoRTFDataBlock* blockOf(const IVoParagraphBlock& block) const;
  // Loading with a target prefix: the addressed text is replaced by the loaded text.
  void placeAtTarget(TVoRTFDataBlock& loaded, const TVoIORange& target);
  // The loaded paragraphs at (dest, pos): the first and last plain ones join the text there.
  void insertLoaded(TVoRTFDataBlock& loaded, TParagraph& dest, std::int32_t pos);
  // A named table: loaded rows replace its rows; other text replaces its cells' text.
  void placeIntoTable(TVoRTFDataBlock& loaded, TParagraph& table);
  // A named paragraph with children (a cell, a text box, a group): its whole text is replaced.
  void placeIntoParagraphTree(TVoRTFDataBlock& loaded, TParagraph& par);

  TVoRTFDataCollectionBase& FDoc;
  TVoRTFDataBlock* FLoadTarget = nullptr;
  bool FOwnTransaction = false;
  // Embedded objects the document owned when the load began: a failed load takes back the
  // ones its reader added (pictures read before the failure).
  std::size_t FObjectsAtLoadStart = 0;
};

// Readers and writers of the registry for a document's blocks.
class TVoIOReaderFactory final : public IVoReaderFactory {
public:
  TVoIOReaderFactory(TVoRTFDataCollectionBase& doc, const TQuilletBasicEnviroment& env) : FDoc(doc), FEnv(env) {}
  std::unique_ptr<IVoBlockReader> CreateReader(std::string_view format) override;
  std::unique_ptr<IVoBlockWriter> CreateWriter(std::string_view format) override;

private:
  TVoRTFDataCollectionBase& FDoc;
  const TQuilletBasicEnviroment& FEnv;
};

}  // namespace folion::wp
