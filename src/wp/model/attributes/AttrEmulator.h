/*
 * Wraps a character attribute interface behind per-attribute calls; each getter and setter
 * forwards straight to the wrapped target. The tag is the exception: it comes from two optional
 * callbacks the owner assigns. GetAttr and SetAttr move all fields at once through TAttr.
 */
#pragma once
// TVoTAttrEmulator: the older per-attribute API (font, size in whole points, colours, styles,
// tag) forwarded to an attribute interface, for callers written against it.

#include "wp/model/attributes/CharAttrInterfaces.h"

#include <functional>
#include <string>

namespace folion::wp {

// Snapshot of the attributes that GetAttr reads and SetAttr writes; Size keeps the target's size
// without rounding.
struct TAttr {
  std::uint32_t Style = 0;  // TOneWrtStyle bits that are on
  std::uint32_t Color = voUndefinedColor;
  std::uint32_t BGColor = voUndefinedColor;
  std::u16string Font;
  int CharSet = 0;
  float Size = 0;
  int Tag = 0;
};

class TVoTAttrEmulator {
public:
  explicit TVoTAttrEmulator(TVoAbstractCharAttrInterface& target) : FTarget(&target) {}

  int GetFont() { return FTarget->GetFont(); }
  void SetFont(int nr) { FTarget->SetFont(nr); }
  std::u16string GetFontName() { return FTarget->GetFontName(); }
  void SetFontName(std::u16string_view name) { FTarget->SetFontName(name); }
  int GetCharSet() { return FTarget->GetFontCharset(); }
  // Rounds half up to whole points, e.g. 10.5 becomes 11 and 10.4 becomes 10.
  int GetSize() { return static_cast<int>(FTarget->GetFontSize() + 0.5); }
  void SetSize(int points) { FTarget->SetFontSize(points); }
  std::uint32_t GetColor() { return FTarget->GetColor(); }
  void SetColor(std::uint32_t c) { FTarget->SetColor(c); }
  std::uint32_t GetBGColor() { return FTarget->GetBGColor(); }
  void SetBGColor(std::uint32_t c) { FTarget->SetBGColor(c); }
  void IncludeStyle(TOneWrtStyle s) { FTarget->IncludeStyle(s); }
  void ExcludeStyle(TOneWrtStyle s) { FTarget->ExcludeStyle(s); }
  bool HasStyle(TOneWrtStyle s) { return FTarget->HasStyle(s); }
  std::uint32_t GetStyle() { return FTarget->GetStyles(); }
  void SetStyle(std::uint32_t bits) { FTarget->SetStyles(bits); }
  int GetUnderlineMode() { return FTarget->GetUnderlineMode(); }
  void SetUnderlineMode(int mode) { FTarget->SetUnderlineMode(mode); }
  // The object index at the cursor; the cursor supplies it.
  int GetTag() { return FGetTag ? FGetTag() : 0; }
  // Without an FSetTag callback the tag is dropped.
  void SetTag(int tag) {
    if (FSetTag) FSetTag(tag);
  }
  // Any non-zero tag counts as an object; with no FGetTag callback the tag is 0, so nothing is an
  // object.
  bool IsObject() { return GetTag() != 0; }
  int GetObject() { return GetTag(); }
  TAttr GetAttr();
  void SetAttr(const TAttr& attr);
  void BeginUpdate() { FTarget->BeginUpdate(); }
  void EndUpdate() { FTarget->EndUpdate(); }

  std::function<int()> FGetTag;
  std::function<void(int)> FSetTag;

private:
  // Not owned; the target passed to the constructor must outlive the emulator.
  TVoAbstractCharAttrInterface* FTarget;
};

}  // namespace folion::wp
