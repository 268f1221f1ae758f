#pragma once
// TVoRTFDataBlock: one text flow of a document (the body, a header, a footer, a footnote text,
// a text box). It owns its chain of top-level paragraphs; the paragraphs own their children.

#include "wp/model/document/BlockKinds.h"
#include "wp/model/document/DocumentSeams.h"
#include "wp/model/paragraphs/ParagraphBlock.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace folion::wp {

class TParagraph;
class TVoRTFProps;
class TVoRTFDataCollectionBase;
class TVoRTFDataContents;

class TVoRTFDataBlock final : public IVoParagraphBlock {
public:
  explicit TVoRTFDataBlock(TVoRTFDataCollectionBase& owner);
  ~TVoRTFDataBlock() override;
  TVoRTFDataBlock(const TVoRTFDataBlock&) = delete;
  TVoRTFDataBlock& operator=(const TVoRTFDataBlock&) = delete;

  // --- identity ---
  std::int32_t ID() const noexcept { return FID; }
  TVoPagePropertyKind Kind() const noexcept { return FKind; }
  // Making a block the body deletes the document's other body first (see the document).
  void SetKind(TVoPagePropertyKind kind);
  TVoPagePropertyRange Range() const noexcept { return FRange; }
  void SetRange(TVoPagePropertyRange range) noexcept { FRange = range; }
  const std::u16string& Name() const noexcept { return FName; }
  void SetName(std::u16string name) { FName = std::move(name); }
  TVoRTFDataCollectionBase& DataCollection() const noexcept { return FDataCollection; }
  TVoRTFProps& RTFProps() const noexcept;
  // The block's contents in a file format (load/save through the document's readers).
  TVoRTFDataContents& Text() { return *FText; }
  const TVoRTFDataContents& Text() const { return *FText; }

  // --- paragraphs ---
  // The first paragraph; creates it when the block is empty (body: the default character set
  // and, unless voNoDefaultParStyles, the default style).
  TParagraph* EnsureFirstPar();
  TParagraph* LastPar() const;
  TParagraph* AppendNewPar();
  // Links a free-standing paragraph (or chain) at the end of the top level.
  TParagraph* AppendPar(std::unique_ptr<TParagraph> par);
  // Unlinks the whole chain and hands it to the caller (the block is then empty).
  std::unique_ptr<TParagraph> TakeParagraphs();
  std::int32_t ParCount() const;  // top-level paragraphs
  // Frees every paragraph; unless Complete a new first paragraph keeps codes 1–59 of the old.
  void Clear(bool Complete);
  // Blanks, tabs and line feeds count as empty; only the first paragraph is looked at unless
  // IgnoreEmptyPars (then every top-level paragraph must be empty).
  bool IsEmpty(bool IgnoreWhiteSpace = true, bool IgnoreEmptyPars = false) const;
  // Recomputes paragraph numbers from the top-level ancestor of startpar (the first paragraph
  // when nullptr) on, with the document's numbering options.
  void RenumberText(TParagraph* startpar = nullptr);
  bool Empty() const { return FFirstPar == nullptr; }

  // --- state ---
  bool FModified = true;
  bool FNeedReformat = true;
  bool FActivateUNDO = false;
  bool FReadonly = false;
  std::int32_t FUsedForSectionID = 0;
  std::int32_t FBlockStyleNr = 0;
  std::int32_t FTransactionID = 0;
  std::int32_t FLeftMarginOffset = 0, FRightMarginOffset = 0;
  std::int32_t FDisplayOrder = 0;
  std::vector<std::u16string> FBookmarkList;
  std::int32_t FBookmarkListSelect = -1;
  // Layout's state of the block (pages, columns); created by layout, freed with the block.
  std::unique_ptr<IVoBlockLayoutState> FLayoutState;

  // Text markers follow edits of the paragraphs; the block only observes them.
  void AddTextMarker(TVoTextMarker& marker);
  void RemoveTextMarker(TVoTextMarker& marker);

  // --- IVoTextBlock / IVoParagraphBlock ---
  IVoRTFDocument* Document() const override;
  int BlockStyle() const override { return FBlockStyleNr; }
  int TextAreaWidth() const override;
  // The chain as it is (no paragraph is created); EnsureFirstPar creates one.
  TParagraph* FirstPar() const override { return FFirstPar; }
  void SetFirstParLink(TParagraph* par) override;
  IVoParagraphBlock* NextBlock() const override;
  bool HasParOption(TVoParFormatOption option) const override;
  bool RecordsUndo() const override { return FActivateUNDO; }
  void SetRecordsUndo(bool on) override { FActivateUNDO = on; }
  void EnumTextMarkers(const std::function<void(TVoTextMarker&)>& proc) override;
  void ParagraphUnlinked(TParagraph& par) override;
  void MoveCursorRefsToParent(TParagraph& par) override;
  void TextBoxChanged(TParagraph& par, TParagraph& textBoxPar) override;
  int NextStyleOf(int styleNr) const override;
  int DefaultStyle() const override;
  TVoTextStyle* StyleElement(int styleNr) const override;
  void FormatParagraph(TParagraph& par) override;
  // Objects built by the block's paragraphs are complete text objects of this document, so
  // they keep names, source, render mode and reach the document's embedded objects.
  std::unique_ptr<TVoTextObj> NewTextObj(TVoTextObjType ObjType) override;
  std::unique_ptr<TVoTextObj> NewFieldObj(std::u16string_view aName, std::u16string_view aText,
                                          std::uint32_t aRenderMode) override;

  // Text-box change hook hold-back (the paragraph tree reports, the block filters).
  TParagraph* FLockTextBoxChangeEventFor = nullptr;
  std::int32_t FLockTextBoxChangeEventForCount = 0;

private:
  static std::atomic<std::int32_t> sNextID;

  TVoRTFDataCollectionBase& FDataCollection;
  std::unique_ptr<TVoRTFDataContents> FText;
  std::int32_t FID;
  std::u16string FName;
  TVoPagePropertyKind FKind = TVoPagePropertyKind::voIsBody;
  TVoPagePropertyRange FRange = TVoPagePropertyRange::voraIgnored;
  TParagraph* FFirstPar = nullptr;  // owned chain
  mutable TParagraph* FLastPar = nullptr;  // cache
  std::vector<TVoTextMarker*> FMarkers;

  friend class TVoRTFDataCollectionBase;
  friend class TVoRTFDataContents;
  void SetKindRaw(TVoPagePropertyKind kind) noexcept { FKind = kind; }
};

}  // namespace folion::wp
