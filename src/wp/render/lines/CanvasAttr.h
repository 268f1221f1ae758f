#pragma once
// SetCanvasAttr: what one character looks like (font, colours, lines, hidden, special text) and,
// given a device, selecting it there. The measurer and the line painter share one mapping.

#include "wp/render/lines/FontValues.h"
#include "wp/render/lines/PaintExtraParams.h"

#include <cstdint>

namespace folion::platform::gfx {
class Device;
}

namespace folion::wp {

class TParagraph;
class TVoRTFProps;
class TVoRTFDataCollectionBase;

struct TVoTextPaintSettings {
  TVoFontSettings Fonts;
  platform::gfx::ColorRef FStdTextColor = 0;  // text without a colour of its own
  bool ShowHiddenText = false;                // in addition to the document's voShowInvisibleText
  bool DisableAllSpecialAttributes = false;   // voDisableAllSpecialAttributes
  // Web addresses found in the text show as hyperlinks (else with the word-highlight look).
  bool voUnderlineWebLinks = false;
};

// The result of one evaluation: the paint record and the font values it selected.
struct TVoCharLook {
  TVoPaintExtraParams Params;
  TVoFontCacheInput Font;
  // Letter spacing in pixels (negative compresses), added to every measured character.
  std::int32_t CharSpacingPx = 0;
  // The logical font for a character of this look (small capitals shrink lower-case letters).
  platform::gfx::LogicalFont LogicalFont(int ppiY, const TVoFontSettings& settings, bool smallCapsLower) const;
};

class TVoCanvasAttr {
public:
  TVoCanvasAttr(int ppiY, TVoTextPaintSettings settings) : FPpiY(ppiY), FSettings(std::move(settings)) {}

  // The look of the character at pos_in_par. `objectFlags` are the special-text kinds of the
  // inline objects around the character (hyperlinks, bookmarks, fields), which the caller
  // tracks while it walks the line. With `aCanvas` the font, text colour and background mode
  // are selected there (the font is left alone for hidden characters).
  TVoCharLook SetCanvasAttr(TParagraph& par, std::int32_t pos_in_par, platform::gfx::Device* aCanvas,
                            bool Printing, TVoSpecialTextFlags objectFlags = 0) const;
  // Selects a look on a device; `smallCapsLower` for the lower-case letters of small capitals.
  void SelectLook(platform::gfx::Device& canvas, const TVoCharLook& look, bool smallCapsLower) const;

  int PpiY() const noexcept { return FPpiY; }
  const TVoTextPaintSettings& Settings() const noexcept { return FSettings; }

  // The document of a paragraph's block, nullptr for paragraphs outside a document.
  static TVoRTFDataCollectionBase* DocumentOf(const TParagraph& par);
  // True when the character changes when converted to upper case (after 127–255 was mapped
  // through Windows-1252): small capitals draw it smaller.
  static bool ChangesInUpperCase(char16_t c);
  // The character as drawn with capitalisation mode 1, 2 or 3.
  static char16_t Capitalised(char16_t c, int mode);

private:
  int FPpiY;
  TVoTextPaintSettings FSettings;
};

}  // namespace folion::wp
