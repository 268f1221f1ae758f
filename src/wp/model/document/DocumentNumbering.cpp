// Numbering seen from the document: the shared numbering collection computes, the document
// supplies the options of its own format option sets.

#include "wp/model/document/DataCollection.h"

#include "wp/model/attributes/RTFProps.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/styles/NumberText.h"

namespace folion::wp {

// Copies four bits of the document's own option sets into the options passed to every numbering
// call here. A shared numbering collection thus still follows the calling document's settings.
TVoNumberingOptions TVoRTFDataCollectionBase::NumberingOptions() const {
  TVoNumberingOptions o;
  o.NumberingControlledByStyles = FFormatOptionsEx.contains(TVoFormatOptionEx::vofNumberingControlledByStyles);
  o.DisableNumberPropsInStyles = FFormatOptionsEx3.contains(TVoFormatOptionEx3::voDisableNumberPropsInStyles);
  o.AutoRestartSimpleNumbering = FFormatOptionsEx.contains(TVoFormatOptionEx::vofAutoRestartSimpleNumbering);
  o.SimpleNumberingPriorityOverOutlines =
      FFormatOptionsEx.contains(TVoFormatOptionEx::vofSimpleNumberingPriorityOverOutlines);
  return o;
}

// nullptr when there are no properties or the numbering collection is of another type; each caller
// below then returns its default.
TVoRTFNumberStyleCollection* TVoRTFDataCollectionBase::NumberStyles() const {
  return FRTFProps ? dynamic_cast<TVoRTFNumberStyleCollection*>(FRTFProps->NumStyles()) : nullptr;
}

TVoTextStyle* TVoRTFDataCollectionBase::GetNumberStyleEx(const TVoTextStyle& holder, int& numlevel,
                                                         bool& SkipNumber) const {
  // The outputs are set before the null check, so without numbering the caller gets level 0 and
  // SkipNumber true.
  numlevel = 0;
  SkipNumber = true;
  TVoRTFNumberStyleCollection* numbers = NumberStyles();
  if (!numbers) return nullptr;
  // The element found by the collection is not passed back to the caller.
  TVoRTFNumberingStyle* ele = nullptr;
  return numbers->GetNumberStyleEx(holder, numlevel, SkipNumber, ele, NumberingOptions());
}

void TVoRTFDataCollectionBase::SetNumberingLevel(TVoTextStyle& holder, int Value) {
  if (TVoRTFNumberStyleCollection* numbers = NumberStyles())
    numbers->SetNumberingLevel(holder, Value, NumberingOptions());
}

std::u16string TVoRTFDataCollectionBase::GetNumberText(const TParagraph& par, TVoTextStyle*& NumberStyle,
                                                       bool IgnoreUsePrev) const {
  // Cleared first, so without a numbering collection the caller gets empty text and a null style.
  NumberStyle = nullptr;
  TVoRTFNumberStyleCollection* numbers = NumberStyles();
  if (!numbers) return {};
  return wp::GetNumberText(*numbers, par, NumberStyle, IgnoreUsePrev, NumberingOptions());
}

void TVoRTFDataCollectionBase::RenumberText(TVoRTFDataBlock& block, TParagraph* startpar) {
  TVoRTFNumberStyleCollection* numbers = NumberStyles();
  // A block without paragraphs has nothing to renumber.
  if (!numbers || !block.FirstPar()) return;
  wp::RenumberText(*numbers, block.FirstPar(), startpar, NumberingOptions());
}

}  // namespace folion::wp
