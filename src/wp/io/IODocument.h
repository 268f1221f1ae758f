#pragma once
// What readers and writers ask of the document they load into or save from. The document
// container implements it (or an adapter beside it); tests use a small fake. Blocks are known
// by the paragraph-chain interface they already implement for their paragraphs.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace folion::wp {

class IVoParagraphBlock;
class TParagraph;
struct TVoCharAttr;
class TVoRTFProps;
class TVoTextObjEx;
class TVoObjectOwnerList;

// One text block of the document as the writer traversal sees it.
struct TVoIOBlockInfo {
  IVoParagraphBlock* Block = nullptr;
  int Kind = 0;       // IVoIODocument::BlockKind
  int Range = 0;      // IVoIODocument::BlockRange
  int Index = 0;      // position in the document's block list
  int SectionID = 0;  // 0 or below: not tied to a section
  std::u16string Name;
};

// A range of a block: from (ParS, PosS) to (ParE, PosE); a whole block when ParS is none.
struct TVoIORange {
  IVoParagraphBlock* Block = nullptr;
  TParagraph* ParS = nullptr;
  TParagraph* ParE = nullptr;
  std::int32_t PosS = 0;
  std::int32_t PosE = 0;
  bool Whole = false;  // a named paragraph: with everything it holds (rows, cells, paragraphs)
};

// How a loaded block is placed (the document's placement rules decide the rest).
struct TVoIOPlacement {
  bool InsertText = false;  // insert at the cursor instead of replacing the target
  bool SplitPar = false;
  bool AlwaysAppendInTopLevel = false;
  bool DontNestTable = false;          // "-dontnesttable,"
  bool OverwriteParAttr = false;       // "-overwriteparattr,"
  const TVoIORange* Target = nullptr;  // text addressed by a target prefix, replaced by the load
};

class IVoIODocument {
public:
  // Block kinds and ranges, numbered as the document numbers them.
  enum BlockKind : int {
    voIsBody = 0,
    voIsHeader = 1,
    voIsFooter = 2,
    voIsFootnote = 3,
    voIsLoadedBody = 4,
    voIsDeleted = 5,
    voIsOwnerSelected = 6,
  };
  enum BlockRange : int {
    voraOnAllPages = 0,
    voraOnOddPages,
    voraOnEvenPages,
    voraOnFirstPage,
    voraOnLastPage,
    voraNotOnFirstAndLastPages,
    voraNotOnLastPage,
    voraNamed,
    voraIgnored,
    voraNotOnFirstPage,
    voraOnGivenPageNr,
    voraTemporary,
  };

  virtual ~IVoIODocument() = default;

  // None while the document has no properties object.
  virtual TVoRTFProps* RTFProps() = 0;
  // The list that owns the document's embedded objects (pictures); none when it keeps none.
  virtual TVoObjectOwnerList* ObjectOwnerList() { return nullptr; }

  // ---- blocks ----
  // Appends a new empty block that the document owns.
  virtual IVoParagraphBlock* AppendBlock(int kind, int range, std::u16string_view name, int sectionID) = 0;
  // The block of that kind, range and name, created when missing, with its paragraphs cleared.
  virtual IVoParagraphBlock* GetClearedBlock(int kind, int range, std::u16string_view name, int sectionID) = 0;
  virtual void SetBlockReadOnly(IVoParagraphBlock& block, bool readOnly) = 0;
  virtual void DeleteBlock(IVoParagraphBlock& block) = 0;
  // Every block in document order.
  virtual std::vector<TVoIOBlockInfo> Blocks() const = 0;
  virtual IVoParagraphBlock* BodyBlock() = 0;
  // The paragraph the cursor stands in, or none.
  virtual TParagraph* CursorParagraph() = 0;

  // ---- loading and saving ----
  // The paragraph-style collection's lock mode (bit 0: readers keep existing styles; bit 2:
  // writers write no styles).
  virtual int StyleLockMode() const = 0;
  // Text addressed by a target prefix: '@' a named paragraph, text box or table; B, C, F, H, P,
  // S (or lower case) the text between the pair of that kind and name. False when not found.
  // A load asks again after reading, so the range must describe the document as it is then.
  virtual bool FindTarget(char letter, std::u16string_view name, TVoIORange& range) = 0;
  // Around a load: the document may open a transaction before the reader creates its block;
  // a failed load undoes it (by default the loaded block is deleted).
  virtual void BeginLoad() {}
  virtual void RollbackLoad(IVoParagraphBlock* loaded) {
    if (loaded) DeleteBlock(*loaded);
  }
  // Moves a loaded block into the document (the placement rules of the document) and frees it.
  virtual void PlaceLoadedBlock(IVoParagraphBlock& loaded, const TVoIOPlacement& placement) = 0;
  // Status messages: 1 "Loaded", 20 "Table Nesting Problem", ...
  virtual void StatusMessage(int code, std::u16string_view text) = 0;
  // The document's default text attributes, which a reader of a whole document may set (the RTF
  // default font); none when the document keeps its own.
  virtual TVoCharAttr* DefaultTextAttr() { return nullptr; }
  // The list that owns the document's embedded objects; readers put the objects they read there.
  // None: the reader keeps them with what it loaded.

  // ---- image export ----
  // The prepare hook: may give a name or veto the save. Returns false to veto.
  virtual bool PrepareImageSave(TVoTextObjEx& image, std::u16string& name) {
    (void)image;
    (void)name;
    return true;
  }
  // The attachment list the document keeps for saved files, or none.
  virtual std::vector<std::u16string>* Attachments() { return nullptr; }
  // "-listimages": the image-list hook is told about every image.
  virtual void ListImage(TVoTextObjEx& image, std::u16string_view fileName) {
    (void)image;
    (void)fileName;
  }
};

}  // namespace folion::wp
