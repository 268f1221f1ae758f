#pragma once
// How one kind of special text (hidden text, hyperlinks, inserted text, …) is shown on screen.
// The document keeps one per kind; every change fires OnAttributeChanged with whether the text
// must be measured again (styles and code texts) or only repainted (colours).

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

namespace folion::wp {

enum class TVoSpecialCharacterAttrKind : std::uint8_t {
  voHiddenText, voFootnote, voInsertpoints, voHyperlink, voSPANStyle, voAutomaticText, voProtectedText,
  voBookmarkedText, voInsertedText, voDeletedText, voWordHighlight, voFieldTextObjects, voTableOfContents,
  voXMLTag,
};

enum class TVoTextEffect : std::uint8_t { voeffNone, voeffPopup, voeffOutline, voeffTextColor };

class TCharacterAttr {
public:
  struct Values {
    bool Bold = false, Italic = false, Underline = false, DoubleUnderline = false, StrikeOut = false;
    bool SuperScript = false, SubScript = false, Hidden = false, NotUsedForSpellAsYouGo = false;
    bool UseUnderlineColor = false, UseTextColor = false, UseBackgroundColor = false, UseStrikeOutColor = false;
    std::uint32_t UnderlineColor = 0, TextColor = 0, BackgroundColor = 0xFFFFFF, StrikeOutColor = 0;
    std::uint32_t HotUnderlineColor = 0, HotBackgroundColor = 0xFFFFFF, HotTextColor = 0;
    bool HotUnderline = false;
    TVoTextEffect HotEffect = TVoTextEffect::voeffNone;
    bool HotStyleIsActive = false;
    std::uint32_t HotStyleEffectColor = 0;
    bool UseOnGetAttrColorEvent = false, OnHintEventIsActive = false, AlsoUseForPrintout = false;
    std::u16string CodeTextFont, CodeOpeningText, CodeClosingText, CodeSingularText;
    int CodeTextCharset = 0;
    std::uint32_t CodeTextColor = 0;
    bool operator==(const Values&) const = default;
  };

  const Values& Get() const { return FValues; }
  // Changes one property; fires OnAttributeChanged when the value differs.
  template <typename T>
  void Set(T Values::*field, const T& value) {
    if (FValues.*field == value) return;
    FValues.*field = value;
    Changed(NeedsReformat(field));
  }
  void Assign(const TCharacterAttr& other);
  // Copies what applies to printing: the styles and the text, background, underline and
  // strike-out colours, not the hot (mouse-over) look or the screen-only switches.
  void CopyPrintProps(const TCharacterAttr& other);

  std::function<void(TCharacterAttr& Sender, bool NeedReformat)> OnAttributeChanged;

private:
  template <typename T>
  static bool NeedsReformat(T Values::*field) {
    if constexpr (std::is_same_v<T, bool>)
      return field == &Values::Bold || field == &Values::Italic || field == &Values::SuperScript ||
             field == &Values::SubScript || field == &Values::Hidden;
    else if constexpr (std::is_same_v<T, std::u16string> || std::is_same_v<T, int>)
      return true;
    else
      return false;
  }
  void Changed(bool needReformat) {
    if (OnAttributeChanged) OnAttributeChanged(*this, needReformat);
  }
  Values FValues;
};

}  // namespace folion::wp
