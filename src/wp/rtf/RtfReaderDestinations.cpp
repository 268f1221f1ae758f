// Destinations and what happens when their groups end: font and colour tables, style sheet,
// document info, headers, footers, footnotes, text boxes, fields, bookmarks and pictures.

#include "wp/rtf/RtfReader.h"

#include "wp/rtf/RtfReaderState.h"
#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/styles/StyleCollection.h"
#include "wp/model/textobjects/TextObj.h"
#include "platform/text/CaseMapping.h"
#include "platform/text/CaseMapping.h"
#include "platform/text/Utf.h"

#include <string>

namespace folion::wp {

using A = TVoRTFActionID;

namespace {

// Uppercases only the ASCII letters a–z and leaves every other byte, including UTF-8 sequences, as
// it is, so field names compare without regard to case: "hyperlink" becomes "HYPERLINK".
std::string upperAscii(std::string_view s) {
  std::string r(s);
  for (auto& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

// The first argument of a field instruction after its name, without quotes.
std::string firstArgument(std::string_view rest) {
  // Skips blanks and switches until an argument starts: for `"a b" \h` the result is "a b", and
  // for `\l anchor` it is "#anchor".
  std::size_t i = 0;
  while (i < rest.size()) {
    while (i < rest.size() && rest[i] == ' ') ++i;
    // Only a backslash counts as the start of a switch; any other non-blank character begins the
    // argument.
    if (i < rest.size() && rest[i] == '\\') {
      // a switch; "\l" takes the next argument as the anchor
      const bool anchor = i + 1 < rest.size() && (rest[i + 1] == 'l' || rest[i + 1] == 'L');
      // Only the backslash and its letter are consumed, so whatever follows is taken up by the
      // next round of the loop.
      i += 2;
      if (anchor) {
        // The recursion works on the rest after "\l" and consumes at least two characters per
        // level, so its depth stays below half the input length.
        std::string a = firstArgument(rest.substr(i));
        return "#" + a;
      }
      continue;
    }
    break;
  }
  // Empty when nothing but blanks and switches follow the field name.
  if (i >= rest.size()) return {};
  if (rest[i] == '"') {
    // A quote that is never closed takes the rest of the instruction as the argument.
    const std::size_t end = rest.find('"', i + 1);
    return std::string(rest.substr(i + 1, (end == std::string_view::npos ? rest.size() : end) - i - 1));
  }
  std::size_t end = i;
  while (end < rest.size() && rest[end] != ' ') ++end;
  return std::string(rest.substr(i, end - i));
}

// One half of a paired object: the mode bits mark it as paired and as the opening or the closing
// half, and the caller gives both halves the same name.
std::unique_ptr<TVoTextObjEx> pairPart(TVoTextObjType type, std::u16string name, bool opening) {
  auto o = std::make_unique<TVoTextObjEx>(type);
  o->SetName(std::move(name));
  o->IncludeMode(voobjUsedPairwise);
  o->IncludeMode(opening ? voobjIsOpening : voobjIsClosing);
  return o;
}

}  // namespace

// Property words read before the object are applied to it first, then it is appended to the
// current flow's text paragraph with the character attributes now in force.
void TVoRTFReader::insertObject(std::unique_ptr<TVoTextObjEx> obj, char16_t placeholder) {
  applyPendingObjectProps(*obj);
  TParagraph& p = textParagraph();
  p.AppendObject(std::move(obj), currentAttrIndex(), placeholder);
  // The object counts as content, so the flow no longer stands right after a paragraph end.
  FLastWasPar = false;
}

// Records the block with the current section, gives it a flow of its own and points the current
// group at that flow, so the group's text goes into the block; returns the block's index in
// FResult.Blocks.
int TVoRTFReader::openBlock(TVoRTFBlockKind kind, TVoRTFBlockRange range, std::u16string name, bool deleted) {
  TVoRTFReadBlock b;
  b.Kind = kind;
  b.Range = range;
  b.Name = std::move(name);
  b.Deleted = deleted;
  b.SectionID = FSectionID;
  FResult.Blocks.push_back(std::move(b));
  auto f = std::make_unique<Flow>();
  f->BlockIndex = static_cast<int>(FResult.Blocks.size() - 1);
  FFlows.push_back(std::move(f));
  // Only the frame that named the destination is redirected; the frames below it keep the flow
  // they had.
  Frame& fr = FStack.back();
  fr.Flow = FFlows.size() - 1;
  fr.Dest = TVoRDS::rdsNorm;
  FCurFlow = fr.Flow;
  // The block starts with fresh paragraph state: the anchor may sit in a table.
  writablePar() = ParState{};
  return static_cast<int>(FResult.Blocks.size() - 1);
}

// Makes f current for a moment, because closeTablesFrom and applyParState work on the current
// flow, then restores the flow that was current before.
void TVoRTFReader::finishFlow(Flow& f) {
  const std::size_t saved = FCurFlow;
  // Found by pointer; when f is not in FFlows the flow that was current stays in use.
  for (std::size_t i = 0; i < FFlows.size(); ++i)
    if (FFlows[i].get() == &f) FCurFlow = i;
  // Tables still open at the end are closed from the outermost level down.
  if (f.Depth > 0) closeTablesFrom(1);
  // Only the main flow's open paragraph takes the paragraph state here.
  if (f.Open && f.BlockIndex < 0) applyParState(*f.Open, par());
  f.Open = nullptr;
  // A block flow hands its chain to its block and starts empty again; a block that got no
  // paragraph keeps First empty.
  if (f.BlockIndex >= 0 && f.First) {
    FResult.Blocks[static_cast<std::size_t>(f.BlockIndex)].First = std::move(f.First);
    f.Last = nullptr;
    f.Tables.clear();
    f.Depth = 0;
  }
  FCurFlow = saved;
}

// ---------------------------------------------------------------------------------------------
// font and colour tables

void TVoRTFReader::fontTableText(std::string_view bytes) {
  // Bytes of one entry may arrive across several calls; the name collects until a ';' ends the
  // entry.
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    // A ';' right after a '$' belongs to the name and does not end the entry.
    if (c == ';' && !(!FFontEntryName.empty() && FFontEntryName.back() == '$')) {
      finishFontEntry();
      continue;
    }
    // Names are capped at 512 bytes; further bytes are dropped, but a later ';' still ends the
    // entry.
    if (FFontEntryName.size() < 512) FFontEntryName.push_back(c);
  }
}

// Maps the entry's charset to a code page: 2 is the symbol page, 1 the option's code page or else
// the document's, above 2 the page of that charset, and 0 or none gives page 0. Example: charset 1
// with no option and a document page of 1252 gives 1252.
void TVoRTFReader::finishFontEntry() {
  const int nr = FFontEntryNr;
  // The collected name and number are cleared before any check, so the next entry always starts
  // empty.
  std::string raw = std::move(FFontEntryName);
  FFontEntryName.clear();
  FFontEntryNr = -1;
  // Font numbers outside 0 to kMaxFonts − 1 are dropped.
  if (nr < 0 || nr >= kMaxFonts) return;
  int charset = FFontEntryCharset;
  FFontEntryCharset = -1;
  int cp = 0;
  if (charset == 2) cp = platform::kCodePageSymbol;
  else if (charset == 1) cp = FOptions.CodePage > 0 ? FOptions.CodePage : FDocCodePage;
  else if (charset > 2) cp = platform::codePageFromCharset(charset);
  // Pages the platform cannot convert fall back to 1252; the symbol page is kept.
  if (cp > 0 && cp != platform::kCodePageSymbol && !platform::CodePage::isSupported(cp)) cp = 1252;
  // A "(CV)" suffix is cut off, and so are trailing '$' and ';'.
  std::string name = trimmedGroupText(raw);
  if (auto p = name.find("(CV)"); p != std::string::npos) name = trimmedGroupText(name.substr(0, p));
  while (!name.empty() && (name.back() == '$' || name.back() == ';')) name.pop_back();
  // The name is decoded in the font's own page, or in the document's page when the font has none
  // or uses the symbol page.
  const int nameCp = cp > 0 && cp != platform::kCodePageSymbol ? cp : FDocCodePage;
  std::u16string uname;
  Decoder& d = decoder(nameCp);
  // A converter decodes multi-byte pages; otherwise each byte goes through the single-byte table.
  if (d.Conv) uname = d.Conv->toUnicode(name);
  else
    for (unsigned char c : name) uname.push_back(d.Single[c]);
  FontEntry fe;
  fe.Charset = charset;
  fe.CodePage = cp;
  // When fonts may not be added, the entry maps only to a document font of the same name (case
  // ignored); otherwise the name is added or looked up by AddFontName.
  if (!uname.empty() && (FOptions.DontAddFonts || FOptions.IgnoreFonts)) {
    // Only fonts the document already has are mapped.
    for (int i = 0; i < FProps.GetFontMaxAnz() && fe.DocFont < 0; ++i)
      if (platform::equalsIgnoreCase(FProps.GetFontName(i), uname)) fe.DocFont = i;
  } else if (!uname.empty()) {
    fe.DocFont = FProps.AddFontName(uname);
  }
  // Any negative result means the entry has no document font.
  if (fe.DocFont < 0) fe.DocFont = -1;
  // The table is indexed by RTF font number: a first entry "\f5" grows it to 6, and the gaps keep
  // DocFont −1.
  if (static_cast<std::size_t>(nr) >= FFonts.size()) FFonts.resize(static_cast<std::size_t>(nr) + 1);
  FFonts[static_cast<std::size_t>(nr)] = fe;
  // Every open group takes the default font, its charset when above 0 and its code page, and is
  // marked dirty so the next text interns new attributes.
  if (nr == FDeff && fe.DocFont >= 0 && !FOptions.IgnoreFonts) {
    // The default font: every open group takes it.
    for (auto& fr : FStack) {
      fr.CharAttr.Set(voat::CharFont, static_cast<std::uint16_t>(fe.DocFont));
      if (charset > 0) fr.CharAttr.Set(voat::CharCharset, static_cast<std::uint16_t>(charset));
      fr.AttrDirty = true;
      fr.CodePage = cp > 0 ? cp : FDocCodePage;
    }
    setCodePage(cp);
  }
}

// Each ';' closes one entry; an entry with no colour words, like the leading ";" of a table, maps
// to palette 0.
void TVoRTFReader::colorTableText(std::string_view bytes) {
  for (char c : bytes) {
    if (c != ';') continue;
    const std::size_t idx = FColorMap.size();
    // The index check runs before each push, so the map holds at most kMaxColors + 1 entries (0 to
    // 1024); later entries are read and dropped.
    if (idx > static_cast<std::size_t>(kMaxColors)) {
      FColorEntryOpen = false;
      continue;
    }
    int pal = 0;
    if (FColorEntryOpen) {
      // Pure black after the first entry uses the palette's black index instead of adding a
      // colour.
      if (idx >= 1 && FColorR == 0 && FColorG == 0 && FColorB == 0) pal = FProps.BlackColorIndex;
      else pal = FProps.AddColor(FColorR, FColorG, FColorB);
    }
    // A negative palette result is stored as 0.
    FColorMap.push_back(std::max(pal, 0));
    FColorR = FColorG = FColorB = 0;
    FColorEntryOpen = false;
  }
}

// which is 0 for red, 1 for green, 2 for blue; values are clamped, so "\red300" gives 255, and the
// entry now counts as a real colour.
void TVoRTFReader::colorComponent(int which, int v) {
  const int c = std::clamp(v, 0, 255);
  if (which == 0) FColorR = c;
  if (which == 1) FColorG = c;
  if (which == 2) FColorB = c;
  FColorEntryOpen = true;
}

// ---------------------------------------------------------------------------------------------
// destinations

void TVoRTFReader::destination(const TVoRTFTagParams& e, int v, bool hasParam) {
  (void)hasParam;
  // Runs for each destination word; the frame at the top of the stack is the group that word
  // opened.
  Frame& fr = FStack.back();
  // Past the nesting cap the braces are only counted, so a group can be skipped by the tokenizer
  // only inside the cap and below the outermost group.
  const bool canSkip = FStack.size() > 1 && FIgnoredDepth == 0;
  auto skip = [&] {
    if (!canSkip) {
      if (FStack.size() > 1) fr.Dest = TVoRDS::rdsSkip;
      return;
    }
    // skipGroup reads through the matching brace, so the frame pushed for this group, and its
    // paragraph state when it owns one, are removed here and groupEnd never sees the group.
    FTok->skipGroup();
    if (FStack.back().OwnsPar) FParStates.pop_back();
    FStack.pop_back();
  };
  auto startCollect = [&](TVoRDS d, int aux) {
    fr.Dest = d;
    fr.Aux = aux;
    FCollect.clear();
  };
  // The outermost group cannot become a destination.
  if (FStack.size() <= 1) return;  // a destination needs a group of its own
  // Words for own objects, named data, report bands and page frames are tried first.
  if (objectDestination(e, v)) return;
  const Flow& fl = flow();
  // Text goes into a header, footer, footnote or text box at the moment.
  const bool inBlock = fl.BlockIndex >= 0;
  switch (e.ActionID) {
    case A::DstSkip:
      skip();
      return;
    case A::DstFontTbl:
      fr.Dest = TVoRDS::rdsFontTbl;
      // Any half-read entry of an earlier table is dropped.
      FFontEntryNr = -1;
      FFontEntryName.clear();
      return;
    case A::DstColorTbl:
      fr.Dest = TVoRDS::rdsColorTable;
      // A second colour table replaces the whole map.
      FColorMap.clear();
      FColorR = FColorG = FColorB = 0;
      FColorEntryOpen = false;
      return;
    case A::DstStyleSheet:
      if (FOptions.IgnoreStylesheet) return skip();
      fr.Dest = TVoRDS::rdsStyleSheet;
      fr.InStyleEntry = false;
      return;
    case A::DstListTable:
      if (FOptions.IgnoreListTable) return skip();
      // Only the list table itself depends on the option; its inner groups go to the list code
      // directly.
      [[fallthrough]];
    case A::DstListOverrideTable:
    case A::DstList:
    case A::DstListLevel:
    case A::DstListOverride:
    case A::DstLevelText:
      if (listDestination(e)) return;
      return skip();
    case A::DstPn:
      if (FOptions.IgnoreNumberDefs) return skip();
      [[fallthrough]];
    case A::DstPnText:
      if (listDestination(e)) return;
      return skip();
    case A::DstPnSecLvl:
      // pnSectionLevel reports false for levels it does not take; the group is then skipped.
      if (FOptions.IgnoreOldStyleListTable || FOptions.IgnoreNumberDefs || !pnSectionLevel(v)) return skip();
      return;
    case A::DstListName:
      return skip();
    case A::DstListText:
      if (!FOptions.KeepListText) return skip();
      return;
    case A::DstInfo:
    case A::DstUserProps:
      // The info and user-property groups drop their own text; only the item groups inside them
      // collect.
      fr.Dest = TVoRDS::rdsSkipText;
      return;
    case A::DstInfoItem:
      // Aux carries the item's number from the word table; −1 marks a static value named by the
      // preceding "\propname", −2 the generator.
      return startCollect(TVoRDS::rdsInfoItem, e.DefaultValue);
    case A::DstPropName:
      return startCollect(TVoRDS::rdsInfoItemName, 0);
    case A::DstStaticVal:
      return startCollect(TVoRDS::rdsInfoItem, -1);
    case A::DstGenerator:
      return startCollect(TVoRDS::rdsInfoItem, -2);
    case A::DstHeader:
    case A::DstFooter: {
      // Headers and footers are not read inside another block, in clipboard loads, or when the
      // option says so.
      if (FOptions.IgnoreHeaderFooter || FOptions.ClipboardOperation || inBlock) return skip();
      // The word table's value selects the range and is clamped to its four values.
      auto range = static_cast<TVoRTFBlockRange>(std::clamp(e.DefaultValue, 0, 3));
      bool deleted = false;
      // A first-page block without a title page, or an even-page block without facing pages, is
      // still read but marked deleted.
      if (range == TVoRTFBlockRange::First && !FLayout.TitlePage) deleted = true;
      if (range == TVoRTFBlockRange::Even && !FLayout.FacingPages) deleted = true;
      if (range == TVoRTFBlockRange::Odd && !FLayout.FacingPages) {
        bool hasAll = false;
        const auto kind = e.ActionID == A::DstHeader ? TVoRTFBlockKind::Header : TVoRTFBlockKind::Footer;
        for (const auto& b : FResult.Blocks)
          if (b.Kind == kind && b.SectionID == FSectionID && b.Range == TVoRTFBlockRange::All && !b.Deleted) hasAll = true;
        if (!hasAll) range = TVoRTFBlockRange::All;
        else deleted = true;
      }
      // The name read by an earlier element-name group goes to this block and is cleared so no
      // later block takes it.
      openBlock(e.ActionID == A::DstHeader ? TVoRTFBlockKind::Header : TVoRTFBlockKind::Footer, range,
                std::move(FElementName), deleted);
      FElementName.clear();
      return;
    }
    case A::DstFootnote: {
      // Footnotes are read only in the main flow, in plain text.
      if (inBlock || fr.Dest != TVoRDS::rdsNorm) return skip();
      TParagraph& p = textParagraph();
      // A '?' that "\chftn" put as the last character of this same paragraph is removed; the
      // footnote object takes its place.
      if (FFootnoteMarkPar == &p && FFootnoteMarkPos >= 0 && FFootnoteMarkPos == p.CharCount() - 1 &&
          p.CharItem(FFootnoteMarkPos) == u'?')
        p.DeleteChar(FFootnoteMarkPos);
      FFootnoteMarkPar = nullptr;
      // Footnotes are numbered in reading order, FOOT_1, FOOT_2, …, and the object and its block
      // share the name.
      std::u16string name = u"FOOT_" + platform::asciiToUtf16(std::to_string(++FFootnoteCount));
      auto obj = std::make_unique<TVoTextObjEx>(TVoTextObjType::voobjFootnote);
      obj->SetName(name);
      // The object goes into the current flow before openBlock switches the group to the
      // footnote's flow.
      insertObject(std::move(obj), kObjectChar);
      openBlock(TVoRTFBlockKind::Footnote, TVoRTFBlockRange::Named, std::move(name), false);
      return;
    }
    case A::DstShpTxt: {
      // A text box inside a text box is skipped.
      if (inBlock && FResult.Blocks[static_cast<std::size_t>(fl.BlockIndex)].Kind == TVoRTFBlockKind::TextBox)
        return skip();
      std::u16string name = u"TXTBOX_" + platform::asciiToUtf16(std::to_string(++FTextBoxCount));
      auto obj = std::make_unique<TVoTextObjEx>(TVoTextObjType::voobjImage);
      obj->SetName(name);
      obj->SetMode(64);
      obj->SetObjClass(u"TVoORTFTextBox");
      if (FShape) FShape->TextBox = obj.get();  // sized and placed when the shape ends
      insertObject(std::move(obj), kObjectChar);
      openBlock(TVoRTFBlockKind::TextBox, TVoRTFBlockRange::Named, std::move(name), false);
      return;
    }
    case A::DstBookmarkStart:
    case A::DstBookmarkEnd:
      if (FOptions.IgnoreBookmarks) return skip();
      return startCollect(TVoRDS::rdsBookmark, e.ActionID == A::DstBookmarkStart ? 1 : 2);
    case A::DstField: {
      // The value 2 inside an open field marks that field as a form field and drops the group's
      // text.
      if (v == 2 && !FFields.empty()) {
        FFields.back().FormField = true;
        fr.Dest = TVoRDS::rdsSkipText;
        return;
      }
      // At most kMaxFieldDepth fields are open; deeper ones are skipped whole.
      if (FFields.size() >= static_cast<std::size_t>(kMaxFieldDepth)) {
        problem("fields nested deeper than " + std::to_string(kMaxFieldDepth));
        return skip();
      }
      // Two fields in one group: the earlier one is finished before the new one starts.
      if (!FFields.empty() && FFields.back().FrameIndex == FStack.size() - 1) {
        // A second field in the same group: the first one ends here.
        problem("Fields are nested on same level");
        finishField(FFields.back());
        FFields.pop_back();
      }
      FieldState fs;
      // The frame index ties the field to its group; groupEnd finishes the field when that group
      // closes.
      fs.FrameIndex = FStack.size() - 1;
      // A field inside an instruction or another special destination creates no object; its result
      // text joins the outer text instead.
      fs.Nested = fr.Dest != TVoRDS::rdsNorm && fr.Dest != TVoRDS::rdsField;
      fs.FormField = v == 2;
      fr.FieldIndex = static_cast<int>(FFields.size());
      fr.Dest = TVoRDS::rdsField;
      FFields.push_back(std::move(fs));
      return;
    }
    case A::DstFldInst:
      // An instruction outside any field is skipped.
      if (FFields.empty()) return skip();
      fr.Dest = TVoRDS::rdsFieldStringBuilder;
      return;
    case A::DstFldParam:
      return skip();
    case A::DstFldRslt: {
      // A result without a field is read as plain text.
      if (FFields.empty()) {
        fr.Dest = TVoRDS::rdsNorm;
        return;
      }
      FieldState& F = FFields.back();
      // The instruction is handled before the result so the opening object comes ahead of the
      // result text.
      if (!F.InstDone) fieldInstructionDone(F);
      // The nested field's result feeds the enclosing instruction.
      if (F.Nested) {
        fr.Dest = TVoRDS::rdsFieldStringBuilder;
        return;
      }
      // Fields whose object stands for their result drop the result text.
      if (!F.KeepResult) return skip();
      fr.Dest = TVoRDS::rdsNorm;
      return;
    }
    case A::DstFfName:
      return startCollect(TVoRDS::rdsffname, 0);
    case A::DstFfDefText:
      return startCollect(TVoRDS::rdsffdeftext, 0);
    case A::DstFfOther:
      return skip();
    case A::DstPict:
      if (!startPicture()) return skip();
      return;
    case A::DstShpPict:
      // The shape picture clears the flag; the alternative picture is read only when the flag is
      // set again.
      FLastShpPictUnknown = false;
      return;
    case A::DstNonShpPict:
      if (!FLastShpPictUnknown) return skip();
      return;
    case A::DstShp:
      startShape();
      return;
    case A::DstShpInst:
    case A::DstSp:
      fr.Dest = TVoRDS::rdsSkipText;
      return;
    case A::DstShpRslt:
      return skip();
    case A::DstSn:
      return startCollect(TVoRDS::rdsShpSN, 0);
    case A::DstSv:
      return startCollect(TVoRDS::rdsShpSV, 0);
    case A::DstNestTableProps:
      fr.InNestProps = true;
      fr.Dest = TVoRDS::rdsNorm;
      return;
    case A::DstParName:
      if (FOptions.NoParNames) return skip();
      return startCollect(TVoRDS::rdsParName, 0);
    case A::DstCellName:
      return startCollect(TVoRDS::rdsCellName, 0);
    case A::DstCellCom:
      return startCollect(TVoRDS::rdsCellCommand, 0);
    case A::DstVoTable:
      return startCollect(TVoRDS::rdsVoTable, 0);
    case A::DstElementName:
      return startCollect(TVoRDS::rdsElementName, 0);
    case A::DstObject:
      fr.Dest = TVoRDS::rdsSkipText;
      return;
    case A::DstObjResult:
      fr.Dest = TVoRDS::rdsNorm;
      return;
    case A::DstUpr:
      fr.Aux = static_cast<int>(fr.Dest);
      fr.Dest = TVoRDS::rdsSkipText;
      return;
    case A::DstUd:
      fr.Dest = static_cast<TVoRDS>(std::clamp(fr.Aux, 0, static_cast<int>(TVoRDS::rdsvoextradata)));
      return;
    case A::DstBackImage:
    case A::DstPicName:
    case A::DstPicSource:
      if (!pictureDestination(e, v)) return skip();
      return;
    // Groups of these kinds that the object code did not take are skipped.
    case A::DstQuillet:
    case A::DstVoBinData:
    case A::DstExtraData:
    case A::DstMergeVar:
    case A::DstMergePar:
    case A::DstText:
      return skip();
    default:
      return skip();
  }
}

// ---------------------------------------------------------------------------------------------
// fields

void TVoRTFReader::fieldInstructionDone(FieldState& F) {
  // Marked done first, so finishField and the result word run it at most once.
  F.InstDone = true;
  // A nested field makes no object; keeping its result puts that text into the outer instruction.
  if (F.Nested) {
    F.KeepResult = true;
    return;
  }
  const std::string inst = trimmedGroupText(F.Inst);
  std::size_t sp = 0;
  while (sp < inst.size() && inst[sp] != ' ') ++sp;
  // The field name is the first blank-separated word, compared in upper case.
  const std::string word = upperAscii(inst.substr(0, sp));
  const std::string rest = trimmedGroupText(std::string_view(inst).substr(sp));
  auto u16 = [](std::string_view s) { return platform::utf8ToUtf16(s); };
  if (word == "HYPERLINK") {
    // The opening half takes the first argument as its link; ClosePair tells finishField which
    // closing half to insert after the result.
    auto o = pairPart(TVoTextObjType::voobjHyperlink, {}, true);
    o->SetSource(u16(firstArgument(rest)));
    insertObject(std::move(o), kObjectOpenChar);
    F.ClosePair = 1;
    F.KeepResult = true;
  } else if (word == "MERGEFIELD" || word == "TOC") {
    // A TOC field is stored as a merge field named "__TOC__"; both kinds keep the whole rest as
    // parameters.
    std::u16string name = word == "TOC" ? std::u16string(u"__TOC__") : u16(firstArgument(rest));
    F.Name = name;
    auto o = pairPart(TVoTextObjType::voobjMergeField, name, true);
    o->SetParams(u16(rest));
    insertObject(std::move(o), kObjectOpenChar);
    F.ClosePair = 2;
    F.KeepResult = true;
  } else if (word == "PAGE" || word == "NEXTPAGE" || word == "PRIORPAGE" || word == "PARNUM" ||
             word == "NUMPAGES" || word == "DATE" || word == "TIME") {
    // Fields that show a computed value become a single object and drop the result.
    auto o = std::make_unique<TVoTextObjEx>(TVoTextObjType::voobjTextObject);
    o->SetName(u16(word));
    o->SetParams(u16(rest));
    insertObject(std::move(o), kObjectChar);
    F.KeepResult = false;
  } else if (word == "SYMBOL") {
    auto o = std::make_unique<TVoTextObjEx>(TVoTextObjType::voobjTextObject);
    o->SetName(u"SYMBOL");
    // SYMBOL keeps the whole instruction as its source, not just the argument.
    o->SetSource(u16(inst));
    insertObject(std::move(o), kObjectChar);
    F.KeepResult = false;
  } else if (word == "PAGEREF") {
    auto o = std::make_unique<TVoTextObjEx>(TVoTextObjType::voobjReference);
    o->SetName(u16(firstArgument(rest)));
    // A "\h" anywhere after the name is kept as the reference's parameter.
    if (rest.find("\\h") != std::string::npos) o->SetParams(u"\\h");
    insertObject(std::move(o), kObjectChar);
    F.KeepResult = false;
  } else if (word == "INCLUDEPICTURE") {
    // The picture the producing program showed stays; the field names the file it links.
    F.IncludePicture = true;
    F.IncludeArgs = rest;
    // The image count at this point lets includePictureDone tell which pictures the result placed.
    F.ImagesAtStart = FImageCount;
    F.KeepResult = true;
  } else if (word == "QUILLETOBJ") {
    quilletField(rest);
    F.KeepResult = false;
  } else {
    // Fields this system does not render (INCLUDEPICTURE, FORMTEXT, REF, SEQ, …) keep the
    // result the producing program showed.
    F.KeepResult = true;
  }
}

void TVoRTFReader::finishField(FieldState& F) {
  // A field without a result group is handled here at its end.
  if (!F.InstDone) fieldInstructionDone(F);
  if (F.IncludePicture && !F.Nested) includePictureDone(F);
  // Only hyperlinks (1) and merge fields (2) opened a pair that needs closing.
  if (F.Nested || F.ClosePair == 0) return;
  const auto type = F.ClosePair == 1 ? TVoTextObjType::voobjHyperlink : TVoTextObjType::voobjMergeField;
  // The closing part goes where the result ended, in the flow the field started in.
  insertObject(pairPart(type, F.Name, false), kObjectCloseChar);
}

// ---------------------------------------------------------------------------------------------
// group ends

void TVoRTFReader::groupEnd(Frame& child, Frame& parent) {
  // A shape ends when the group at the depth it recorded closes.
  if (FShape && FShape->FrameIndex == FStack.size()) shapeEnd();
  if (objectGroupEnd(child, parent)) return;
  // A field group that closes also finishes every deeper field still open, innermost first: with
  // three open and FieldIndex 1, fields 2 then 1 are finished.
  if (child.FieldIndex >= 0 && static_cast<std::size_t>(child.FieldIndex) < FFields.size()) {
    while (FFields.size() > static_cast<std::size_t>(child.FieldIndex) + 1) {
      finishField(FFields.back());
      FFields.pop_back();
    }
    finishField(FFields.back());
    FFields.pop_back();
    return;
  }
  // Aux holds the destination in force when the picture began; the picture is placed only in text,
  // skipped text or a shape value, otherwise dropped.
  if (child.PictOwner) {
    const auto where = static_cast<TVoRDS>(child.Aux);
    if (where == TVoRDS::rdsNorm || where == TVoRDS::rdsSkipText || where == TVoRDS::rdsShpSV) {
      // finishPicture works on the top frame, so a copy of the parent is pushed for it and popped
      // afterwards.
      FStack.push_back(parent);  // place the picture with the parent's formatting and destination
      FStack.back().Dest = TVoRDS::rdsNorm;
      FStack.back().OwnsPar = false;
      finishPicture();
      FStack.pop_back();
    } else {
      FPict.reset();
    }
    return;
  }
  if (child.Dest == TVoRDS::rdsPicName || child.Dest == TVoRDS::rdsPicSource ||
      (child.Dest == TVoRDS::rdsAnyString && child.Aux == kBackImageGroup)) {
    // An inner group with the same destination and Aux belongs to the same name, so only the
    // outermost end acts.
    if (child.Dest != parent.Dest || child.Aux != parent.Aux) pictureDestinationEnd(child);
    return;
  }
  if (child.InStyleEntry && !parent.InStyleEntry) {
    styleEntryDone(child);
    return;
  }
  // A child with its parent's destination is a subgroup of it; only the outermost group's end
  // acts, except for instructions, which are checked below.
  if (child.Dest == parent.Dest && child.Dest != TVoRDS::rdsFieldStringBuilder) return;
  switch (child.Dest) {
    case TVoRDS::rdsStyleSheet:
      createStyles();
      return;
    case TVoRDS::rdsLevelText:
      levelTextDone(child.Aux);
      return;
    case TVoRDS::rdsListLevel:
      listLevelDone(child, parent);
      return;
    case TVoRDS::rdsPNTextA:
    case TVoRDS::rdsPNTextB: {
      std::u16string t = platform::utf8ToUtf16(FCollect);
      FCollect.clear();
      (child.Dest == TVoRDS::rdsPNTextA ? FPn.TextA : FPn.TextB) = std::move(t);
      return;
    }
    case TVoRDS::rdsPNDef:
      pnDone();
      return;
    case TVoRDS::rdsFieldStringBuilder:
      // An instruction ends only when its outermost builder group closes; the innermost field
      // still waiting takes it.
      if (parent.Dest != TVoRDS::rdsFieldStringBuilder && !FFields.empty()) {
        // The instruction of the innermost field whose instruction was open ends here.
        for (std::size_t i = FFields.size(); i-- > 0;)
          if (!FFields[i].InstDone) {
            fieldInstructionDone(FFields[i]);
            break;
          }
      }
      return;
    case TVoRDS::rdsInfoItem: {
      static constexpr std::u16string_view kNames[] = {u"title",   u"subject", u"author",  u"keywords",
                                                       u"operator", u"comment", u"comment", u"manager",
                                                       u"company", u"category", u"hlinkbase"};
      const std::u16string value = platform::utf8ToUtf16(trimmedGroupText(FCollect));
      FCollect.clear();
      std::u16string name;
      // Aux 0–10 picks a fixed name, −2 is the generator, and any other value takes the name read
      // by "\propname".
      if (child.Aux >= 0 && child.Aux <= 10) name = std::u16string(kNames[child.Aux]);
      else if (child.Aux == -2) {
        name = u"generator";
        std::string g = platform::utf16ToUtf8(value);
        if (auto p = g.find("Quillet_"); p != std::string::npos && FOptions.PresetQuilletVersion == 0) {
          // Reads the number after the marker: digits before '.' build the whole part, each later
          // digit adds digit × scale, and the next other character stops; "4.25x" gives 4 + 0.2 +
          // 0.05 = 4.25.
          double ver = 0, scale = 0;
          for (std::size_t i = p + 8; i < g.size(); ++i) {
            const char c = g[i];
            if (c >= '0' && c <= '9') {
              if (scale == 0) ver = ver * 10 + (c - '0');
              else {
                ver += (c - '0') * scale;
                scale /= 10;
              }
            } else if (c == '.' && scale == 0) {
              scale = 0.1;
            } else {
              break;
            }
          }
          FResult.WrittenByQuilletVersion = ver;
        }
        while (!name.empty() && !value.empty() && value.back() == u';') break;
      } else {
        name = FPropName;
      }
      std::u16string v = value;
      while (!v.empty() && v.back() == u';') v.pop_back();
      // Variables are capped at the limit's entry count; with NoVariables none are stored.
      if (!name.empty() && !FOptions.NoVariables && FResult.Variables.size() < FOptions.Limits.maxEntries)
        FResult.Variables.emplace_back(name, v);
      return;
    }
    case TVoRDS::rdsInfoItemName:
      // The name waits in FPropName for the static value that follows.
      FPropName = platform::utf8ToUtf16(trimmedGroupText(FCollect));
      FCollect.clear();
      return;
    case TVoRDS::rdsBookmark: {
      std::u16string name = platform::utf8ToUtf16(trimmedGroupText(FCollect));
      FCollect.clear();
      // The name is always consumed, but a bookmark is placed only when its group sits in plain
      // text.
      if (parent.Dest != TVoRDS::rdsNorm) return;
      const bool start = child.Aux == 1;
      // With single-level bookmarks a new start first closes the bookmark opened last.
      if (start && FOptions.SingleLevelBookmarks && !FOpenBookmarks.empty()) {
        insertObject(pairPart(TVoTextObjType::voobjBookmark, FOpenBookmarks.back(), false), kObjectCloseChar);
        FOpenBookmarks.pop_back();
      }
      if (start) {
        // Past 10000 open names a start is still inserted but no longer tracked.
        if (FOpenBookmarks.size() < 10000) FOpenBookmarks.push_back(name);
      } else {
        auto it = std::find(FOpenBookmarks.begin(), FOpenBookmarks.end(), name);
        // An end with no matching start is dropped in single-level mode and inserted otherwise.
        if (it == FOpenBookmarks.end() && FOptions.SingleLevelBookmarks) return;
        if (it != FOpenBookmarks.end()) FOpenBookmarks.erase(it);
      }
      insertObject(pairPart(TVoTextObjType::voobjBookmark, std::move(name), start),
                   start ? kObjectOpenChar : kObjectCloseChar);
      return;
    }
    case TVoRDS::rdsffname:
      if (!FFields.empty()) FFields.back().Name = platform::utf8ToUtf16(trimmedGroupText(FCollect));
      FCollect.clear();
      return;
    case TVoRDS::rdsffdeftext:
      // The default text is kept untrimmed, blanks included.
      if (!FFields.empty()) FFields.back().DefText = platform::utf8ToUtf16(FCollect);
      FCollect.clear();
      return;
    case TVoRDS::rdsParName: {
      const std::u16string name = platform::utf8ToUtf16(trimmedGroupText(FCollect));
      FCollect.clear();
      // Paragraph and cell names are stored as numbers that AStringToNumber gives for the string.
      if (!name.empty()) writablePar().set(voat::PAR_NAME, FProps.AStringToNumber(name));
      return;
    }
    case TVoRDS::rdsCellName:
    case TVoRDS::rdsCellCommand: {
      const std::u16string name = platform::utf8ToUtf16(trimmedGroupText(FCollect));
      FCollect.clear();
      if (!name.empty())
        writablePar().set(child.Dest == TVoRDS::rdsCellName ? voat::PAR_NAME : voat::PAR_COMMAND,
                          FProps.AStringToNumber(name));
      return;
    }
    case TVoRDS::rdsElementName:
      // Kept for the next header or footer, which takes it as its block name.
      FElementName = platform::utf8ToUtf16(trimmedGroupText(FCollect));
      FCollect.clear();
      return;
    case TVoRDS::rdsShpSN:
    case TVoRDS::rdsShpSV:
      shapePropertyDone(child.Dest);
      return;
    case TVoRDS::rdsVoTable:
      // The collected text is discarded.
      FCollect.clear();
      return;
    default:
      return;
  }
}

}  // namespace folion::wp
