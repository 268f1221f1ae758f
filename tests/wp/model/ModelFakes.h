/*
 * Test doubles for the document and paragraph-block interfaces, so paragraph code can run with no
 * real document behind it. FakeDocument records each undo save and broadcast and counts
 * ReformatAll calls; its answers come from public fields that a test sets. FakeBlock owns a singly
 * linked chain of top-level paragraphs, which it builds through Add and frees when it is
 * destroyed. It logs the paragraphs passed to its unlink, cursor, text-box and format hooks. Style
 * lookups and the options it reports come from public maps and sets, with 0 or null for unknown
 * keys.
 */
#pragma once
// Fakes of the document and text-block seams shared by the model's test programs: a document
// that records undo calls and broadcasts, and a block that owns its top-level chain, as the
// document's text block will.

#include "wp/model/attributes/ModelSeams.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/paragraphs/ParagraphBlock.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

namespace folion::wp::test {

class FakeDocument : public IVoRTFDocument {
public:
  struct UndoCall {
    TVoTextStyle* style;
    TVoUndoType type;
    TVoUndoKind kind;
  };
  // Only the style, type and kind are kept; the last two arguments are ignored.
  void UndoBufferSaveTo(TVoTextStyle* aStyle, TVoUndoType Typ, TVoUndoKind Kind, int, bool) override {
    undo.push_back({aStyle, Typ, Kind});
  }
  void BroadcastToEngines(int id, std::intptr_t param) override { broadcasts.emplace_back(id, param); }
  void ReformatAll() override { ++reformats; }
  bool HasText() const override { return false; }
  bool HasOption(TVoModelOption o) const override { return options.count(o) != 0; }
  int DefaultTabStop() const override { return 720; }
  std::uint32_t DefaultCharAttrIndex() const override { return defaultCharAttr; }

  std::vector<UndoCall> undo;
  std::vector<std::pair<int, std::intptr_t>> broadcasts;
  std::set<TVoModelOption> options;
  std::uint32_t defaultCharAttr = 0;
  int reformats = 0;
};

// A block that owns its top-level chain, as the document's text block will.
class FakeBlock : public IVoParagraphBlock {
public:
  FakeBlock(TVoRTFProps& props, IVoRTFDocument* doc) : FProps(props), FDoc(doc) {}
  // FFirst is cleared before the chain is freed, so FirstPar already reports no chain while the
  // paragraphs are being torn down.
  ~FakeBlock() override {
    TParagraph* f = FFirst;
    FFirst = nullptr;
    TParagraph::FreeChain(f);
  }

  IVoRTFDocument* Document() const override { return FDoc; }
  int BlockStyle() const override { return blockStyle; }
  int TextAreaWidth() const override { return 9000; }
  TParagraph* FirstPar() const override { return FFirst; }
  void SetFirstParLink(TParagraph* par) override { FFirst = par; }
  IVoParagraphBlock* NextBlock() const override { return next; }
  bool HasParOption(TVoParFormatOption o) const override { return parOptions.count(o) != 0; }
  bool RecordsUndo() const override { return recordsUndo; }
  void SetRecordsUndo(bool on) override { recordsUndo = on; }
  void EnumTextMarkers(const std::function<void(TVoTextMarker&)>& proc) override {
    for (auto& m : markers) proc(m);
  }
  void ParagraphUnlinked(TParagraph& par) override { unlinked.push_back(&par); }
  void MoveCursorRefsToParent(TParagraph& par) override { cursorMovedTo.push_back(&par); }
  void TextBoxChanged(TParagraph& par, TParagraph&) override { textBoxChanges.push_back(&par); }
  // An unmapped style number gives 0.
  int NextStyleOf(int styleNr) const override {
    auto it = nextStyles.find(styleNr);
    return it == nextStyles.end() ? 0 : it->second;
  }
  int DefaultStyle() const override { return defaultStyle; }
  TVoTextStyle* StyleElement(int styleNr) const override {
    auto it = styles.find(styleNr);
    return it == styles.end() ? nullptr : it->second;
  }
  void FormatParagraph(TParagraph& par) override { formatted.push_back(&par); }

  // Appends a new top-level paragraph with the given text (attribute index 1).
  TParagraph* Add(std::u16string_view text = u"", std::uint32_t ca = 0) {
    // The new paragraph gets the block's props and the block itself as its owner.
    auto p = std::make_unique<TParagraph>(FProps, this);
    p->InsertQuickly(0, text, ca);
    TParagraph* raw = p.get();
    // The first paragraph is released into FFirst, which the destructor frees. Each later one is
    // handed to the current last sibling through SetNextPar.
    if (!FFirst) FFirst = p.release();
    else FFirst->LastSibling()->SetNextPar(std::move(p));
    return raw;
  }

  // Public fields that tests fill to steer the block's answers or read to check which hooks ran.
  std::vector<TVoTextMarker> markers;
  std::vector<TParagraph*> unlinked, cursorMovedTo, textBoxChanges, formatted;
  std::set<TVoParFormatOption> parOptions;
  std::map<int, int> nextStyles;
  std::map<int, TVoTextStyle*> styles;
  IVoParagraphBlock* next = nullptr;
  bool recordsUndo = false;
  int blockStyle = 0;
  int defaultStyle = 0;

private:
  // Held by reference, so the props object must outlive the block.
  TVoRTFProps& FProps;
  IVoRTFDocument* FDoc;
  TParagraph* FFirst = nullptr;
};

}  // namespace folion::wp::test
