/*
 * Implements the bulk read and write of TVoTAttrEmulator, copying every TAttr field from or to the
 * target in one pass.
 */
#include "wp/model/attributes/AttrEmulator.h"

namespace folion::wp {

TAttr TVoTAttrEmulator::GetAttr() {
  TAttr a;
  a.Style = FTarget->GetStyles();
  a.Color = FTarget->GetColor();
  a.BGColor = FTarget->GetBGColor();
  a.Font = FTarget->GetFontName();
  a.CharSet = FTarget->GetFontCharset();
  a.Size = static_cast<float>(FTarget->GetFontSize());
  a.Tag = GetTag();
  return a;
}

void TVoTAttrEmulator::SetAttr(const TAttr& attr) {
  FTarget->BeginUpdate();
  FTarget->SetStyles(attr.Style);
  FTarget->SetColor(attr.Color);
  FTarget->SetBGColor(attr.BGColor);
  // An empty font name leaves the target's current font unchanged.
  if (!attr.Font.empty()) FTarget->SetFontName(attr.Font);
  FTarget->SetFontCharSet(attr.CharSet);
  FTarget->SetFontSize(attr.Size);
  FTarget->EndUpdate();
  SetTag(attr.Tag);
}

}  // namespace folion::wp
