#pragma once
// Numbers of paragraphs: the text shown in front of a numbered paragraph and the renumbering of
// a text block. Both compute with per-call state over the shared numbering collection.
#include "wp/model/styles/NumberCounter.h"
#include "wp/model/styles/NumberStyleCollection.h"

#include <string>

namespace folion::wp {

class TParagraph;

// The number text of `par` (TParagraph::GetNumberText); NumberStyle receives the number style.
std::u16string GetNumberText(const TVoRTFNumberStyleCollection& numbers, const TParagraph& par,
                             TVoTextStyle*& NumberStyle, bool IgnoreUsePrev, const TVoNumberingOptions& options = {});

// The counter input of one paragraph (number style, mode, level, start values).
TVoNumberInput NumberInputOf(const TVoRTFNumberStyleCollection& numbers, const TParagraph& par,
                             const TVoNumberingOptions& options = {});

// Recomputes Number and NumGroup from the top-level ancestor of startpar (blockFirst when
// startpar is nullptr) to the end of the block (TVoRTFDataBlock::RenumberText).
void RenumberText(const TVoRTFNumberStyleCollection& numbers, TParagraph* blockFirst, TParagraph* startpar,
                  const TVoNumberingOptions& options = {});

}  // namespace folion::wp
