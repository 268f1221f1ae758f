#pragma once
// What a paragraph asks of the text block that owns its chain: the chain's first link, the
// block order, text markers and cursor references, undo, format options and the text-box hook.
// The document's text block implements it; tests use a small fake. A paragraph without a block
// (a free-standing copy, a paragraph being built) skips all of it.

#include "wp/model/attributes/ModelSeams.h"
#include "wp/model/paragraphs/TextObject.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace folion::wp {

class TParagraph;

// A text position that follows edits: the paragraph moves it on insert, delete, split and join.
struct TVoTextMarker {
  TParagraph* Paragraph = nullptr;
  std::int32_t Position = 0;
};

// Format options that only paragraph operations read (the document maps its option sets).
enum class TVoParFormatOption : std::uint8_t {
  vofDontCombineDifferentStylePars,
  voAlwaysContinueBorderAfterCR,
  voAlwaysContinueShadingAfterCR,
  voCopyNumberSettingsFromStyleOnEnter,
  voNoDefaultParStyles,
  vofHideParagraphWithHiddenText,
};

class IVoParagraphBlock : public IVoTextBlock {
public:
  // The block owns the chain that starts here; the paragraph only rewrites the link.
  virtual TParagraph* FirstPar() const = 0;
  virtual void SetFirstParLink(TParagraph* par) = 0;
  // The next block of the document (document order for globalnext), or nullptr.
  virtual IVoParagraphBlock* NextBlock() const = 0;

  virtual bool HasParOption(TVoParFormatOption option) const = 0;

  // Undo recording of the block: the paragraph switches it off around compound edits.
  virtual bool RecordsUndo() const = 0;
  virtual void SetRecordsUndo(bool on) = 0;

  // Every text marker of the block, for the paragraph to move.
  virtual void EnumTextMarkers(const std::function<void(TVoTextMarker&)>& proc) = 0;
  // The paragraph leaves the tree: clear the block's cached last paragraph, the watched
  // paragraph and the cursor references to it or inside it.
  virtual void ParagraphUnlinked(TParagraph& par) = 0;
  // Children of `par` are about to be deleted: cursor positions inside them move to `par`.
  virtual void MoveCursorRefsToParent(TParagraph& par) = 0;

  // Text-box change hook; the block keeps the lock counter.
  virtual void TextBoxChanged(TParagraph& par, TParagraph& textBoxPar) = 0;

  // Styles: the next style of a style (Enter at the end), the default style, numbering codes.
  virtual int NextStyleOf(int styleNr) const = 0;  // 0 = none
  virtual int DefaultStyle() const = 0;             // 0 = none
  virtual TVoTextStyle* StyleElement(int styleNr) const = 0;

  // The formatter hook: lays the paragraph out again.
  virtual void FormatParagraph(TParagraph& par) = 0;

  // The inline objects paragraphs build themselves (pairs, fields) come from the document's
  // object classes; nullptr lets the paragraph make a plain TVoTextObj.
  virtual std::unique_ptr<TVoTextObj> NewTextObj(TVoTextObjType) { return nullptr; }
  virtual std::unique_ptr<TVoTextObj> NewFieldObj(std::u16string_view /*name*/, std::u16string_view /*text*/,
                                                  std::uint32_t /*renderMode*/) {
    return nullptr;
  }
};

}  // namespace folion::wp
