// Clearing the document and the display settings of special text.

#include "wp/model/document/DataCollection.h"

#include "wp/model/attributes/RTFProps.h"
#include "wp/model/settings/ExtraDataCollection.h"
#include "wp/model/settings/SectionProps.h"
#include "wp/model/settings/TextHeader.h"
#include "wp/model/styles/NumberStyleCollection.h"
#include "wp/model/styles/StyleCollection.h"
#include "platform/core/Assert.h"

namespace folion::wp {

// Empties the document in a fixed order. Cursor references go first, then engines get
// voMsgBeforeClear, then every block is freed. After that the properties may be swapped, styles
// and page settings are reset as the flags ask, and voMsgAfterClear is sent last. Section settings
// and text objects are cleared on every call. Example: Clear(false, true, other) throws before any
// change, because swapping the properties needs both flags.
void TVoRTFDataCollectionBase::Clear(bool styles, bool PageInfo, TVoRTFProps* NewRTFProps) {
  // Refuse before touching anything: a refused call leaves the document as it was.
  if (NewRTFProps && NewRTFProps != FRTFProps && !(styles && PageInfo))
    throw EVoDocumentError("When a new RTFProp object should be set all data must be deleted");

  // Resetting cursor references before any block is freed keeps the cursor from pointing into
  // freed blocks.
  if (FCursor) FCursor->ResetReferences();
  FBody = nullptr;

  // Engines hear of the clear while the blocks still exist. The loop always frees the last block,
  // so the index it passes is valid on each pass.
  BroadcastToEngines(voMsgBeforeClear, 0, nullptr);
  while (!FBlocks.empty()) FreeBlock(FBlocks.size() - 1);
  // An open transaction is dropped, not committed. Section ids restart, so the next
  // AddSectionProps yields id 1.
  FInTransaction = false;
  FLastSectionID = 0;

  // The check at the top guarantees that styles and PageInfo are both true here. The old
  // properties are detached and the owned engine properties released before the new ones attach.
  if (NewRTFProps && NewRTFProps != FRTFProps) {
    DetachProps();
    FOwnRTFEngineProps.reset();
    AttachProps(*NewRTFProps);
  }

  TVoRTFProps& props = *FRTFProps;
  // Locked properties keep their styles and attribute cache; only page and section settings are
  // reset below.
  if (styles && !props.FLocked) {
    if (FRTFVariables) FRTFVariables->ClearForDocument();
    // The two sets are values here; they are interned again on their next use.
    const TVoCharAttr savedDefault = FDefaultAttr, savedANSI = FANSITextAttr;
    // A collection of another type gives nullptr and is simply not cleared.
    auto* parStyles = dynamic_cast<TVoRTFStyleCollection*>(props.ParStyles());
    auto* numStyles = dynamic_cast<TVoRTFNumberStyleCollection*>(props.NumStyles());
    if (parStyles) parStyles->ClearStyles(voAllStyleUsers);
    if (numStyles) numStyles->ClearStyles();
    props.ResetOutlineGroups();
    // Other documents sharing the properties may still hold text that names cache entries.
    bool othersHoldText = false;
    // Every attached document other than this one is checked. A single one with text keeps the
    // shared cache.
    for (int i = 0; i < props.AttachedRTFDataCount(); ++i) {
      IVoRTFDocument* d = props.AttachedRTFData(i);
      if (d && d != this && d->HasText()) othersHoldText = true;
    }
    if (!othersHoldText) props.ClearAttributeCache();
    // Init recreates the default outline styles through the numbering collection.
    props.Init(props.GetFontName(0),
               FFormatOptions.contains(TVoFormatOption::vofAlwaysFormatWithScreenRes));
    // Restores the document's own default and ANSI sets after Init has reset the properties.
    FDefaultAttr = savedDefault;
    FANSITextAttr = savedANSI;
  }

  // Only PageInfo resets the main page settings; the section settings on the next line are dropped
  // regardless.
  if (PageInfo) FHeader->Clear();

  FSectionProperties.clear();
  FTextObjects.Clear();
  FModified = false;
  BroadcastToEngines(voMsgAfterClear, 0, nullptr);
}

// Uses the kind's underlying value as the slot index; a kind past the array trips the assertion.
TCharacterAttr& TVoRTFDataCollectionBase::SpecialTextAttr(TVoSpecialCharacterAttrKind kind) {
  const auto i = static_cast<std::size_t>(kind);
  VO_ASSERT(i < FASpecialTextAttr.size(), "special text kind out of range");
  return FASpecialTextAttr[i];
}

// Builds each kind's defaults in a local array, then copies them field by field into the live
// attributes with the change hook detached. The hook is attached again at the end. Kinds given no
// values below keep value-initialised fields, that is false, zero or empty.
void TVoRTFDataCollectionBase::InitSpecialTextAttr() {
  using K = TVoSpecialCharacterAttrKind;
  using V = TCharacterAttr::Values;
  // Colours are packed with red in the low byte, so red is 0x0000FF and blue is 0xFF0000.
  constexpr std::uint32_t red = 0x0000FF, blue = 0xFF0000, green = 0x008000, gray = 0x808080,
                          yellow = 0x00FFFF;
  // Sets the opening, closing and singular code texts of a kind, and the colour its codes are
  // drawn in.
  auto codes = [](V& v, std::u16string_view open, std::u16string_view close, std::u16string_view single,
                  std::uint32_t colour) {
    v.CodeOpeningText = std::u16string(open);
    v.CodeClosingText = std::u16string(close);
    v.CodeSingularText = std::u16string(single);
    v.CodeTextColor = colour;
  };
  std::array<V, voSpecialTextKinds> values{};
  values[static_cast<std::size_t>(K::voHiddenText)].Hidden = true;
  values[static_cast<std::size_t>(K::voFootnote)].SuperScript = true;
  {
    V& v = values[static_cast<std::size_t>(K::voInsertpoints)];
    v.UseTextColor = true;
    v.TextColor = red;
    codes(v, u"\u00AB", u"\u00BB", u":", red);
  }
  {
    V& v = values[static_cast<std::size_t>(K::voHyperlink)];
    v.UseTextColor = true;
    v.TextColor = blue;
    v.Underline = true;
    v.HotUnderline = true;
    v.UseUnderlineColor = true;
    v.UnderlineColor = blue;
    v.HotUnderlineColor = red;
    v.HotTextColor = red;
    // Hyperlinks are blue and underlined in blue; when hot, the text and the underline turn red.
    codes(v, u"[a]", u"[/a]", u"[a/]", red);
  }
  // SPAN styles change no text attribute; only their codes are defined, drawn in gray.
  codes(values[static_cast<std::size_t>(K::voSPANStyle)], u"[s %Y]", u"[/s]", u"[s/]", gray);
  {
    V& v = values[static_cast<std::size_t>(K::voProtectedText)];
    // Protected text changes no text attribute; its codes also get their own font and charset.
    codes(v, u"\u00AB", u"\u00BB", u"\u00D3", red);
    v.CodeTextFont = u"Wingdings 2";
    v.CodeTextCharset = 2;
  }
  codes(values[static_cast<std::size_t>(K::voBookmarkedText)], u"[b:%N]", u"[/b]", u"[b:%N/]", green);
  {
    V& v = values[static_cast<std::size_t>(K::voInsertedText)];
    v.UseTextColor = true;
    v.TextColor = green;
  }
  {
    V& v = values[static_cast<std::size_t>(K::voDeletedText)];
    v.StrikeOut = true;
    v.UseStrikeOutColor = true;
    v.StrikeOutColor = 0x0000FF;
  }
  {
    V& v = values[static_cast<std::size_t>(K::voWordHighlight)];
    v.UseBackgroundColor = true;
    v.BackgroundColor = yellow;
  }
  for (std::size_t i = 0; i < values.size(); ++i) {
    TCharacterAttr& a = FASpecialTextAttr[i];
    // With the hook cleared, the Set calls below do not start a reformat for each field.
    a.OnAttributeChanged = nullptr;
    const V& v = values[i];
    // Field-wise, so that a later change compares against exactly these defaults.
    a.Set(&V::Hidden, v.Hidden);
    a.Set(&V::SuperScript, v.SuperScript);
    a.Set(&V::Underline, v.Underline);
    a.Set(&V::StrikeOut, v.StrikeOut);
    a.Set(&V::UseTextColor, v.UseTextColor);
    a.Set(&V::TextColor, v.TextColor);
    a.Set(&V::UseUnderlineColor, v.UseUnderlineColor);
    a.Set(&V::UnderlineColor, v.UnderlineColor);
    a.Set(&V::HotUnderline, v.HotUnderline);
    a.Set(&V::HotUnderlineColor, v.HotUnderlineColor);
    a.Set(&V::HotTextColor, v.HotTextColor);
    a.Set(&V::UseStrikeOutColor, v.UseStrikeOutColor);
    a.Set(&V::StrikeOutColor, v.StrikeOutColor);
    a.Set(&V::UseBackgroundColor, v.UseBackgroundColor);
    a.Set(&V::BackgroundColor, v.BackgroundColor);
    a.Set(&V::CodeOpeningText, v.CodeOpeningText);
    a.Set(&V::CodeClosingText, v.CodeClosingText);
    a.Set(&V::CodeSingularText, v.CodeSingularText);
    a.Set(&V::CodeTextColor, v.CodeTextColor);
    a.Set(&V::CodeTextFont, v.CodeTextFont);
    a.Set(&V::CodeTextCharset, v.CodeTextCharset);
    // Every change of these settings makes the document reformat.
    a.OnAttributeChanged = [this](TCharacterAttr&, bool) { ReformatAll(false); };
  }
}

}  // namespace folion::wp
