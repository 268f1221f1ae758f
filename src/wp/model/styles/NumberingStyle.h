#pragma once
// TVoRTFNumberingStyle: a numbering style (one list kind or one outline level). Its properties
// are views of numbering codes of its holder.
#include "wp/model/styles/NumberFormat.h"
#include "wp/model/styles/StyleElement.h"

#include <memory>
#include <string>

namespace folion::platform::gfx {
class Device;
}

namespace folion::wp {

// Bits of code 45 (NumberFLAGS).
namespace vonf {
inline constexpr int UsePrev = 0x2;
// Legal numbering: the numbers of the other levels in this level's template show in decimal,
// whatever their own levels' modes ("Article IV" above, "4.2" below).
inline constexpr int Legal = 0x4;
inline constexpr int SkipNumber = 0x800;  // on a paragraph: no number for it
inline constexpr int IsAbstract = 0x1000;
}  // namespace vonf

// Engine-wide numbering defaults.
struct TVoNumberingDefaults {
  static constexpr char16_t BulletChar[] = u"l";
  static constexpr char16_t BulletFont[] = u"Wingdings";
  static constexpr char16_t CircleChar[] = u"l";
  static constexpr char16_t CircleFont[] = u"Wingdings";
  static constexpr int NumberIndent = 360;
};

class TVoRTFNumberingStyle : public TVoRTFStyleElement {
public:
  explicit TVoRTFNumberingStyle(TVoRTFStyleCollection& collection);
  ~TVoRTFNumberingStyle() override;

  // Scratch of a number-text composition for callers of InitGroupArray; the composition itself
  // keeps its level texts in per-call state.
  std::u16string _TmpLevelText;
  bool _TmpLevelTextDefault = false;

  virtual TVoTextStyle& TextStyleVisual() { return TextStyle(); }
  // The abstract pattern (code 48) with the own attributes merged over it, else the own holder.
  TVoTextStyle& TextStyleInherited();

  int Number() const { return FStyleID; }
  int Mode() const { return TextStyle().AGetDef(voat::NumberMode, 0); }
  TVoNumberStyle Style() const { return ModeToNumberStyle(Mode()); }
  void SetStyle(TVoNumberStyle s);
  std::u16string TextB() const;
  void SetTextB(std::u16string_view t);
  std::u16string TextA() const;
  void SetTextA(std::u16string_view t);
  // The template with "{1}"–"{9}" for the level placeholders; setting it deletes codes 34/35.
  std::u16string NumberText() const;
  void SetNumberText(std::u16string_view t);
  std::u16string Font() const { return TextStyle().AGetFontName(); }
  void SetFont(std::u16string_view name);
  int Size() const { return TextStyle().AGetDef(voat::CharFontSize, 0) / 100; }
  void SetSize(int points);
  int Indent() const { return TextStyle().AGetDef(voat::NumberINDENT, 0); }
  void SetIndent(int twips) { TextStyle().ASet(voat::NumberINDENT, twips); }
  bool UsePrev() const { return (TextStyle().AGetDef(voat::NumberFLAGS, 0) & vonf::UsePrev) != 0; }
  void SetUsePrev(bool on);
  bool Legal() const { return (TextStyle().AGetDef(voat::NumberFLAGS, 0) & vonf::Legal) != 0; }
  void SetLegal(bool on);
  bool IsAbstract() const { return (TextStyle().AGetDef(voat::NumberFLAGS, 0) & vonf::IsAbstract) != 0; }
  void SetIsAbstract(bool on);

  // Writes the number indents onto DestStyle (17 = indent left, 19 = −own indent).
  void ApplyIndents(TVoTextStyle* DestStyle);
  // The number text of Num in this style, as a paragraph of this style and level shows it.
  std::u16string GetNumberString(int Num);
  // Draws GetNumberString(Number) with its baseline at (x, Y): the style's font name and size
  // (at yres pixels per inch; 0 = the canvas's) over the canvas font, the colour of code 8 or
  // the window-text colour. A label wider than Width (> 0) is drawn with a font scaled to fit.
  // The canvas state is restored afterwards.
  void DrawTo(platform::gfx::Device& toCanvas, int Number, int x, int Y, int yres, int Width);

private:
  std::unique_ptr<TVoTextStyle> FTempTextStyle;
};

// The raw template text (placeholders as characters 0–8) of code 36, "" when none.
std::u16string RawNumberTemplate(const TVoTextStyle& holder);

}  // namespace folion::wp
