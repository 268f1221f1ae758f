// Character and paragraph property words.

#include "wp/rtf/RtfReader.h"

#include "wp/rtf/RtfReaderState.h"
#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/textobjects/TextObj.h"
#include "platform/text/CodePage.h"

#include <algorithm>

namespace folion::wp {

using A = TVoRTFActionID;

namespace {

// Values stored in attributes are signed 24-bit.
constexpr int clamp24(int v) { return std::clamp(v, -0x7FFFFF, 0x7FFFFF); }
// Character values are 16-bit; signed meanings keep the sign in 0x8000.
constexpr std::uint16_t signed16(int v) {
  // Positive values saturate at 0x7FFF, so 40000 becomes 0x7FFF.
  if (v >= 0) return static_cast<std::uint16_t>(std::min(v, 0x7FFF));
  // Negatives are stored as sign and magnitude, not two's complement: -30 becomes 0x8000 | 30 =
  // 0x801E, and the magnitude saturates at 0x7FFF.
  return static_cast<std::uint16_t>(0x8000 | std::min(-v, 0x7FFF));
}

}  // namespace

// The character attribute is interned lazily, so a run of property words costs one table lookup
// when the index is next needed. Every change to CharAttr must set AttrDirty, or the index of an
// older attribute is returned.
std::uint32_t TVoRTFReader::currentAttrIndex() {
  Frame& f = FStack.back();
  if (f.AttrDirty) {
    f.AttrIndex = FProps.Attributes().GetIndex(f.CharAttr);
    f.AttrDirty = false;
  }
  return f.AttrIndex;
}

// Reads the paragraph state this frame shares with its enclosing group until writablePar gives the
// frame its own copy.
const TVoRTFReader::ParState& TVoRTFReader::par() const { return FParStates[FStack.back().ParIdx]; }

TVoRTFReader::ParState& TVoRTFReader::writablePar() {
  Frame& f = FStack.back();
  if (!f.OwnsPar) {
    // Copy on first write: groups without paragraph words copy nothing.
    FParStates.push_back(FParStates[f.ParIdx]);
    // The frame now points at the new copy while the enclosing frame keeps its ParIdx on the
    // original entry, so paragraph words in this group leave the outer state untouched.
    f.ParIdx = static_cast<std::uint32_t>(FParStates.size() - 1);
    f.OwnsPar = true;
  }
  return FParStates[f.ParIdx];
}

int TVoRTFReader::mapColor(int rtfColor) const noexcept {
  // Indices outside 0..1025, or past the colour table, give 0; the colour words treat 0 as no
  // colour and delete the attribute.
  if (rtfColor < 0 || rtfColor > 1025) return 0;
  const auto i = static_cast<std::size_t>(rtfColor);
  return i < FColorMap.size() ? FColorMap[i] : 0;
}

void TVoRTFReader::setStyleBit(TOneWrtStyle bit, bool on) {
  Frame& f = FStack.back();
  f.CharAttr.SetCharStyles(styleBit(bit), on ? styleBit(bit) : 0);
  // Only the one named bit changes; the other style bits keep their values.
  f.AttrDirty = true;
}

void TVoRTFReader::plain() {
  Frame& f = FStack.back();
  // "\plain" read inside the font or colour table switches the destination back to normal text.
  if (f.Dest == TVoRDS::rdsFontTbl || f.Dest == TVoRDS::rdsColorTable) f.Dest = TVoRDS::rdsNorm;
  f.CharAttr.Clear();
  // The default font is reapplied only when fonts are not ignored and "\deff" has been read. Its
  // code page is set too, so later bytes decode in that font's code page.
  if (!FOptions.IgnoreFonts && FDeffSeen) {
    const auto n = static_cast<std::size_t>(FDeff);
    if (n < FFonts.size() && FFonts[n].DocFont >= 0) {
      f.CharAttr.Set(voat::CharFont, static_cast<std::uint16_t>(FFonts[n].DocFont));
      if (FFonts[n].Charset > 0) f.CharAttr.Set(voat::CharCharset, static_cast<std::uint16_t>(FFonts[n].Charset));
      setCodePage(FFonts[n].CodePage);
    }
  }
  f.AttrDirty = true;
}

void TVoRTFReader::charProperty(const TVoRTFTagParams& e, int v, bool hasParam) {
  Frame& f = FStack.back();
  TVoCharAttr& ca = f.CharAttr;
  const bool on = v != 0;
  // Inside a style-sheet entry, bold, italic and underline are always kept, even with
  // IgnoreFontStyle on.
  const bool fontStyleIgnored = FOptions.IgnoreFontStyle && !f.InStyleEntry;
  switch (e.ActionID) {
    case A::Plain:
      plain();
      return;
    case A::Bold:
      if (!fontStyleIgnored) setStyleBit(afsBold, on);
      return;
    case A::Italic:
      if (!fontStyleIgnored) setStyleBit(afsItalic, on);
      return;
    case A::Underline:
      if (fontStyleIgnored) return;
      setStyleBit(afsUnderline, on);
      // A plain underline word drops any mode set by an earlier mode word.
      ca.Del(voat::UnderlineMode);
      return;
    case A::UlNone:
      // Unlike the plain underline word, UlNone applies even when font styles are ignored.
      setStyleBit(afsUnderline, false);
      ca.Del(voat::UnderlineMode);
      ca.Del(voat::UnderlineColor);
      f.AttrDirty = true;
      return;
    case A::UlMode:
      setStyleBit(afsUnderline, true);
      // The mode comes from the table entry's DefaultValue rather than the parameter, so each
      // underline-kind word carries its own mode.
      ca.Set(voat::UnderlineMode, static_cast<std::uint16_t>(e.DefaultValue));
      return;
    case A::UlColor:
      if (v == 0) ca.Del(voat::UnderlineColor);
      else ca.Set(voat::UnderlineColor, static_cast<std::uint16_t>(mapColor(v)));
      f.AttrDirty = true;
      return;
    case A::Strike:
      // Single and double strike-out exclude each other. Turning one on clears the other; turning
      // one off leaves the other as it was.
      setStyleBit(afsStrikeOut, on);
      if (on) setStyleBit(afsDoubleStrikeOut, false);
      return;
    case A::StrikeD:
      setStyleBit(afsDoubleStrikeOut, on);
      if (on) setStyleBit(afsStrikeOut, false);
      return;
    case A::Hidden:
      setStyleBit(afsHidden, on);
      return;
    case A::Caps:
      setStyleBit(afsUppercaseStyle, on);
      return;
    case A::SCaps:
      setStyleBit(afsSmallCaps, on);
      return;
    case A::Lower:
      setStyleBit(afsLowercaseStyle, on);
      return;
    case A::Protect:
      setStyleBit(afsProtected, on);
      return;
    case A::Button:
      setStyleBit(afsButton, on);
      return;
    case A::UserStyle:
      setStyleBit(afsUserdefined, on);
      return;
    case A::Shadow:
    case A::Effect: {
      // Shadow, emboss, imprint, outline and animation are bits of the effect code.
      const int bit = e.ActionID == A::Shadow ? kCharEffectShadow : e.DefaultValue;
      // A bare word sets the bit, and an explicit zero clears it. The test reads FRawParam, not v.
      const bool set = !hasParam || FRawParam != 0;
      int cur = ca.Get(voat::CharEffect);
      cur = set ? (cur | bit) : (cur & ~bit);
      // An effect code that becomes 0 is removed rather than stored as 0.
      if (cur) ca.Set(voat::CharEffect, static_cast<std::uint16_t>(cur));
      else ca.Del(voat::CharEffect);
      f.AttrDirty = true;
      return;
    }
    case A::Highlighted:
      if (on) ca.Set(voat::CharHighlight, 1);
      else ca.Del(voat::CharHighlight);
      f.AttrDirty = true;
      return;
    case A::CustCS:
      if (v > 0) ca.Set(voat::CharStyleSheet, static_cast<std::uint16_t>(std::min(v, 0xFFFF)));
      else ca.Del(voat::CharStyleSheet);
      f.AttrDirty = true;
      return;
    case A::Super:
      setStyleBit(afsSuper, on);
      if (on) setStyleBit(afsSub, false);
      return;
    case A::Sub:
      setStyleBit(afsSub, on);
      if (on) setStyleBit(afsSuper, false);
      return;
    case A::NoSuperSub:
      setStyleBit(afsSuper, false);
      setStyleBit(afsSub, false);
      return;
    case A::Up:
    case A::Dn: {
      // Raised N, lowered N + 0x8000; a negative N means the other direction.
      const bool down = (e.ActionID == A::Dn) != (v < 0);
      const int n = v < 0 ? -v : v;
      if (n == 0 || n >= 32768) ca.Del(voat::CharLevel);
      else ca.Set(voat::CharLevel, static_cast<std::uint16_t>(down ? n + 0x8000 : n));
      f.AttrDirty = true;
      return;
    }
    case A::Font: {
      // Out-of-range font numbers are ignored. A number the table does not define falls back to
      // the "\deff" entry, and if that is undefined too, nothing changes.
      if (FOptions.IgnoreFonts || v < 0 || v >= kMaxFonts) return;
      const auto n = static_cast<std::size_t>(v);
      const FontEntry* fe = n < FFonts.size() && FFonts[n].DocFont >= 0 ? &FFonts[n] : nullptr;
      if (!fe) {
        // A font the table does not define: the default font.
        const auto d = static_cast<std::size_t>(FDeff);
        fe = d < FFonts.size() && FFonts[d].DocFont >= 0 ? &FFonts[d] : nullptr;
        if (!fe) return;
      }
      ca.Set(voat::CharFont, static_cast<std::uint16_t>(fe->DocFont));
      // Unlike plain(), a font without a charset deletes the charset left by the previous font.
      if (fe->Charset > 0) ca.Set(voat::CharCharset, static_cast<std::uint16_t>(fe->Charset));
      else ca.Del(voat::CharCharset);
      f.AttrDirty = true;
      setCodePage(fe->CodePage);
      return;
    }
    case A::FontSize:
      if (FOptions.IgnoreFontSize || v <= 0 || v >= 2000) return;
      // Sizes are 16-bit 1/100 pt: 655 pt and more would wrap to small text.
      ca.Set(voat::CharFontSize, static_cast<std::uint16_t>(std::min(v * 50, 65535)));
      f.AttrDirty = true;
      return;
    case A::ExpndTw:
      // The value is in twips, stored in the sign-and-magnitude form of signed16.
      if (v == 0) ca.Del(voat::CharSpacing);
      else ca.Set(voat::CharSpacing, signed16(v));
      f.AttrDirty = true;
      return;
    case A::Expnd:
      // Quarter points; "\expndtw" that follows gives the exact twips.
      if (v == 0) ca.Del(voat::CharSpacing);
      else ca.Set(voat::CharSpacing, signed16(v * 5));
      f.AttrDirty = true;
      return;
    case A::CharScaleX:
      // Non-positive scales and 100 (normal width) remove the attribute.
      if (v <= 0 || v == 100) ca.Del(voat::CharWidth);
      else ca.Set(voat::CharWidth, static_cast<std::uint16_t>(std::min(v, 0xFFFF)));
      f.AttrDirty = true;
      return;
    case A::Color:
      // Colour 0, or an index mapColor rejects, removes the attribute instead of storing 0.
      if (mapColor(v) == 0) ca.Del(voat::CharColor);
      else ca.Set(voat::CharColor, static_cast<std::uint16_t>(mapColor(v)));
      f.AttrDirty = true;
      return;
    case A::BgColor:
      if (mapColor(v) == 0) ca.Del(voat::CharBGColor);
      else ca.Set(voat::CharBGColor, static_cast<std::uint16_t>(mapColor(v)));
      f.AttrDirty = true;
      return;
    case A::Lang:
      // Only language ids 1..0xFFFF are stored; anything else removes the attribute.
      if (v <= 0 || v > 0xFFFF) ca.Del(voat::TextLanguage);
      else ca.Set(voat::TextLanguage, static_cast<std::uint16_t>(v));
      f.AttrDirty = true;
      return;
    case A::CharStyle:
      // Inside a style-sheet entry the word defines that entry, so styleEntryWord handles it
      // instead of applying a style.
      if (f.InStyleEntry) return styleEntryWord(e, v);
      if (FOptions.NoCharStyles) return;
      // A character set holds 16 bits: a larger number would name another style.
      if (const int nr = docStyleFor(v, true); nr > 0 && nr <= 0xFFFF) {
        ca.Set(voat::CharStyleSheet, static_cast<std::uint16_t>(nr));
        f.AttrDirty = true;
      }
      return;
    case A::SoftHyphen:
      // The flag is only raised here; this function does not clear it.
      FSoftHyphen = true;
      return;
    case A::UnicodeObject: {
      // Outside normal text the object becomes a plain character with the code in DefaultValue.
      if (f.Dest != TVoRDS::rdsNorm) {
        emitChar(static_cast<char32_t>(e.DefaultValue));
        return;
      }
      auto obj = std::make_unique<TVoTextObjEx>(TVoTextObjType::voobjTextObject);
      obj->SetName(u"UNICODEC");
      obj->SetIParam(e.DefaultValue);
      insertObject(std::move(obj), kObjectChar);
      return;
    }
    case A::TextObjectWord: {
      if (f.Dest != TVoRDS::rdsNorm) return;
      static constexpr std::u16string_view kNames[] = {u"DATE", u"TIME", u"PAGE"};
      auto obj = std::make_unique<TVoTextObjEx>(TVoTextObjType::voobjTextObject);
      // DefaultValue is clamped to 0..2, so out-of-range values give DATE or PAGE.
      obj->SetName(std::u16string(kNames[std::clamp(e.DefaultValue, 0, 2)]));
      insertObject(std::move(obj), kObjectChar);
      return;
    }
    case A::FootnoteChar: {
      if (f.Dest != TVoRDS::rdsNorm) return;
      const Flow& fl = flow();
      // Inside a footnote block the mark becomes a footnote-number symbol object. Elsewhere a '?'
      // is written, and its paragraph and position (CharCount() - 1, the '?' just emitted) are
      // kept in FFootnoteMarkPar and FFootnoteMarkPos.
      if (fl.BlockIndex >= 0 &&
          FResult.Blocks[static_cast<std::size_t>(fl.BlockIndex)].Kind == TVoRTFBlockKind::Footnote) {
        auto obj = std::make_unique<TVoTextObjEx>(TVoTextObjType::voobjTextObject);
        obj->SetName(u"SYMBOL");
        obj->SetSource(u"FOOTNR");
        insertObject(std::move(obj), kObjectChar);
      } else {
        emitChar(u'?');
        FFootnoteMarkPar = &textParagraph();
        FFootnoteMarkPos = FFootnoteMarkPar->CharCount() - 1;
      }
      return;
    }
    // Character direction words are read but change no property.
    case A::RtlCh:
    case A::LtrCh:
      return;
    default:
      return;
  }
}

}  // namespace folion::wp
