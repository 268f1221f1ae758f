// Numbering of a holder: the holder functions forward to the numbering collection; the seam's
// defaults write the plain codes for collections that do not take them over.
#include "wp/model/attributes/ModelSeams.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/attributes/TextStyle.h"

#include <algorithm>

namespace folion::wp {

// An id of 0 or below writes explicit zeros and returns false. Otherwise the id and level are
// stored and, if asked, ApplyIndents runs after them.
bool IVoNumberStyles::HolderSetNumbering(TVoTextStyle& holder, int number_id, int numlevel, bool ApplyWithIndents) {
  if (number_id <= 0) {
    holder.ASet(voat::NumberStyle, 0);
    holder.ASet(voat::NumberLevel, 0);
    return false;
  }
  holder.ASet(voat::NumberStyle, number_id);
  holder.ASet(voat::NumberLevel, numlevel);
  if (ApplyWithIndents) ApplyIndents(holder);
  return true;
}

// A positive level with a positive indent gives a hanging indent: with indent 360 and level 2,
// left is 720 and first is -360. Left is capped at 0x7FFFFF. A level of 0 or below removes the
// numbering codes, and the indents too when indent is non-zero.
void IVoNumberStyles::HolderSetNumberLevel(TVoTextStyle& holder, int level, int indent) {
  if (level > 0) {
    holder.ASet(voat::NumberLevel, level);
    if (indent > 0) {
      holder.ASet(voat::IndentLeft, static_cast<int>(std::min<long long>(1LL * indent * level, 0x7FFFFF)));
      holder.ASet(voat::IndentFirst, -indent);
    }
    return;
  }
  holder.ADelAllIn({voat::NumberStyle, voat::NumberLevel});
  if (indent != 0) holder.ADelAllIn({voat::IndentLeft, voat::IndentFirst});
}

int IVoNumberStyles::HolderNumberingLevel(const TVoTextStyle& holder) { return holder.AGetDef(voat::NumberLevel, 0); }

// Levels outside 0–9 are ignored.
void IVoNumberStyles::HolderSetNumberingLevel(TVoTextStyle& holder, int Value) {
  if (Value < 0 || Value > 9) return;
  holder.ASet(voat::NumberLevel, Value);
}

// The level comes from the inheritance chain. The default never asks to skip the number.
TVoTextStyle* IVoNumberStyles::HolderNumberStyleEx(const TVoTextStyle& holder, int& numlevel, bool& SkipNumber) {
  numlevel = holder.AGetDefInherited(voat::NumberLevel, 0);
  SkipNumber = false;
  return FindParNumberStyle(holder);
}

bool TVoTextStyle::SetNumbering(int number_id, int numlevel, bool ApplyWithIndents) {
  IVoNumberStyles* numbers = FRTFProps->NumStyles();
  // Without a numbering collection the holder gets the same zeros as for an id of 0 or below.
  if (!numbers) {
    ASet(voat::NumberStyle, 0);
    ASet(voat::NumberLevel, 0);
    return false;
  }
  return numbers->HolderSetNumbering(*this, number_id, numlevel, ApplyWithIndents);
}

void TVoTextStyle::SetNumberLevel(int level, int indent) {
  if (IVoNumberStyles* numbers = FRTFProps->NumStyles())
    numbers->HolderSetNumberLevel(*this, level, indent);
}

int TVoTextStyle::NumberingLevel() const {
  IVoNumberStyles* numbers = FRTFProps->NumStyles();
  // Without a collection this reads only the holder's own level, not an inherited one.
  return numbers ? numbers->HolderNumberingLevel(*this) : AGetDef(voat::NumberLevel, 0);
}

void TVoTextStyle::SetNumberingLevel(int Value) {
  if (IVoNumberStyles* numbers = FRTFProps->NumStyles()) numbers->HolderSetNumberingLevel(*this, Value);
}

}  // namespace folion::wp
