/*
 * Implements the two bulk copies of a character attribute. Each one builds or takes the new
 * values, compares them with the current ones, and fires the change notification with reformat set
 * to true only when something differs.
 */
#include "wp/model/attributes/CharacterAttr.h"

namespace folion::wp {

void TCharacterAttr::Assign(const TCharacterAttr& other) {
  if (FValues == other.FValues) return;
  FValues = other.FValues;
  // Any field may have changed here, so reformatting is always requested.
  Changed(true);
}

void TCharacterAttr::CopyPrintProps(const TCharacterAttr& other) {
  Values v = FValues;
  const Values& o = other.FValues;
  v.Bold = o.Bold;
  v.Italic = o.Italic;
  v.Underline = o.Underline;
  v.DoubleUnderline = o.DoubleUnderline;
  v.StrikeOut = o.StrikeOut;
  v.SuperScript = o.SuperScript;
  v.SubScript = o.SubScript;
  v.Hidden = o.Hidden;
  v.UseUnderlineColor = o.UseUnderlineColor;
  v.UnderlineColor = o.UnderlineColor;
  v.UseTextColor = o.UseTextColor;
  v.TextColor = o.TextColor;
  v.UseBackgroundColor = o.UseBackgroundColor;
  v.BackgroundColor = o.BackgroundColor;
  v.UseStrikeOutColor = o.UseStrikeOutColor;
  v.StrikeOutColor = o.StrikeOutColor;
  v.AlsoUseForPrintout = o.AlsoUseForPrintout;
  if (v == FValues) return;
  FValues = v;
  Changed(true);
}

}  // namespace folion::wp
