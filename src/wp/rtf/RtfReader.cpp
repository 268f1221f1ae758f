/*
 * Turns RTF bytes into a TVoRTFLoadResult: it parses the option string, builds and caches a
 * decoder per code page, runs the token loop, keeps the group stack and sends control words, hex
 * bytes and text to the current destination. Parse creates a tokenizer over the input, and reset()
 * builds fresh state ending with one root frame and the body flow at index 0. run() then feeds
 * pushGroup/popGroup/handleWord/handleSymbol/handleByte/handleText, and the text paths end in
 * emitChar, which routes by the top frame's Dest. Each group's frame starts as a copy of its
 * parent's, so group state is restored when the frame is popped. After the loop, Parse closes open
 * groups and flows, finishes the body, and applies section columns, style numbering, style links
 * and cleanUp before moving the result out.
 */
#include "wp/rtf/RtfReader.h"
#include "wp/rtf/RtfSectionColumns.h"

#include "wp/rtf/RtfReaderState.h"
#include "wp/model/textobjects/TextObj.h"
#include "platform/text/Utf.h"

#include <cctype>
#include <string>

namespace folion::wp {

using A = TVoRTFActionID;
using Tok = TVoRTFTokenizer;

// The string is lowercased and a comma appended, so each option, the last one included, is found
// as "-name,". For example, "-NoStyles" becomes "-nostyles," and matches. Flags are only ever
// turned on here, never cleared.
void TVoRTFReaderOptions::SetOptions(std::string_view optstr) {
  std::string o(optstr);
  for (auto& c : o) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  o += ',';
  auto has = [&](std::string_view w) { return o.find(w) != std::string::npos; };
  if (has("-nostyles,")) IgnoreStylesheet = true;
  if (has("-dontfixattr,")) DontFixAttr = true;
  if (has("-onlybody,")) IgnoreHeaderFooter = true;
  if (has("-ignorefonts,")) IgnoreFonts = true;
  if (has("-ignorefontsize,")) IgnoreFontSize = true;
  if (has("-ignoresections,")) IgnoreSections = true;
  if (has("-ignorerowmerge,")) IgnoreRowMerge = true;
  if (has("-ignorerowheight,")) IgnoreRowHeight = true;
  if (has("-nobookmarks,")) IgnoreBookmarks = true;
  if (has("-ignorefontstyles,")) IgnoreFontStyle = true;
  if (has("-nocharstyles,")) NoCharStyles = true;
  if (has("-noparstyles,")) NoParStyles = true;
  if (has("-parasnewline,")) ParAsNewLine = true;
  if (has("-singlelevelbookmarks,")) SingleLevelBookmarks = true;
  // "-usenumstyles," takes back "-nonumstyles,".
  if (has("-nonumstyles,") && !has("-usenumstyles,")) KeepListText = IgnoreListTable = true;
  if (has("-onlyusedstyles,")) OnlyAddUsedStyles = true;
  if (has("-dontoverwritestyles,")) DontOverwriteStyles = true;
  if (has("-dontuseparstyles,")) DontUseParStyles = true;
  if (has("-ignoretablewidth,")) IgnoreTableWidth = true;
  if (has("-ignoretablesetags,")) IgnoreTableSETags = true;
  if (has("-noparnames,")) NoParNames = true;
  if (has("-nopagebreaks,")) NoPageBreaks = true;
  if (has("-ignorekeepn,")) IgnoreKeepN = true;
  if (has("-clipboardoperation,")) ClipboardOperation = true;
  if (has("-hieditfields,")) HiEditFields = true;
  if (has("-readqlt4fields,")) ReadQLT4Fields = true;
  if (has("-callrequesthttpimage,")) CallRequestHTTPImage = true;
  // When several of these are given, the last check that matches wins. With both "-quillet3," and
  // "-quillet5,", PresetQuilletVersion ends as 5.
  if (has("-quillet3,")) PresetQuilletVersion = 3;
  if (has("-quillet4,")) PresetQuilletVersion = 4;
  if (has("-quillet5,")) PresetQuilletVersion = 5;
  // Reads the digits right after the nine characters of "-codepage" and stops at a non-digit or
  // once the value reaches 100000. "-codepage1251," gives 1251. "-codepage," gives 0, which
  // reset() turns into 1252.
  if (auto p = o.find("-codepage"); p != std::string::npos) {
    int v = 0;
    for (std::size_t i = p + 9; i < o.size() && std::isdigit(static_cast<unsigned char>(o[i])) && v < 100000; ++i)
      v = v * 10 + (o[i] - '0');
    CodePage = v;
  }
}

TVoRTFReader::TVoRTFReader(TVoRTFProps& props, TVoRTFStyleCollection* styles) : FProps(props), FStyles(styles) {}
TVoRTFReader::~TVoRTFReader() = default;

// Skips leading spaces, CR, LF and tabs, then compares the next five bytes with "{\rtf". substr on
// shorter data just yields a shorter string, so the compare is false.
bool TVoRTFReader::MatchesContent(std::string_view data) noexcept {
  std::size_t i = 0;
  while (i < data.size() && (data[i] == ' ' || data[i] == '\r' || data[i] == '\n' || data[i] == '\t')) ++i;
  return data.substr(i, 5) == "{\\rtf";
}

// The offset is the tokenizer's current position, or -1 when no parse is running. addReadProblem
// decides whether the problem is listed or only counted in ProblemsNotListed.
void TVoRTFReader::problem(std::string text) {
  // The tokenizer only moves forward, so problems recorded as met are in input order.
  const std::int64_t at = FTok ? static_cast<std::int64_t>(FTok->position()) : -1;
  addReadProblem(FResult.Problems, FResult.ProblemsNotListed, at, std::move(text));
}

// Only the first 1000 status messages are kept; later ones are dropped without a count.
void TVoRTFReader::status(int code, std::string text) {
  if (FResult.Status.size() < 1000) FResult.Status.emplace_back(code, std::move(text));
}

// ---------------------------------------------------------------------------------------------
// code pages

TVoRTFReader::Decoder& TVoRTFReader::decoder(int codePage) {
  // Decoders are cached by code page, and reset() does not clear the cache. A decoder is built
  // only the first time its page is asked for, so an unknown page is reported only then. A
  // non-positive page means 1252.
  if (codePage <= 0) codePage = 1252;
  auto it = FDecoders.find(codePage);
  if (it != FDecoders.end()) return *it->second;
  auto d = std::make_unique<Decoder>();
  d->CodePage = codePage;
  // Every table starts from the 1252 mapping, so bytes below 0x80 keep it for every page except
  // the symbol page. The symbol page maps each byte to the code point of the same value.
  for (int b = 0; b < 256; ++b) d->Single[static_cast<std::size_t>(b)] = platform::windows1252ToUnicode(static_cast<unsigned char>(b));
  if (codePage == platform::kCodePageSymbol) {
    for (int b = 0; b < 256; ++b) d->Single[static_cast<std::size_t>(b)] = static_cast<char16_t>(b);
  } else if (codePage == platform::kCodePageUtf8) {
    d->Utf8 = true;
  } else if (codePage != 1252) {
    if (platform::CodePage::isSupported(codePage)) {
      d->Conv = std::make_unique<platform::CodePage>(codePage);
      d->MultiByte = d->Conv->isMultiByte();
      for (int b = 0x80; b < 256; ++b) {
        const unsigned char byte = static_cast<unsigned char>(b);
        // For multibyte pages, lead bytes are only marked in Lead. Their Single entry keeps the
        // 1252 value, because a lead byte is never decoded alone.
        if (d->MultiByte && d->Conv->isLeadByte(byte)) {
          d->Lead[static_cast<std::size_t>(b)] = true;
          continue;
        }
        const std::u16string u = d->Conv->toUnicode(std::string_view(reinterpret_cast<const char*>(&byte), 1));
        // A byte that converts to zero or several UTF-16 units becomes the replacement character.
        d->Single[static_cast<std::size_t>(b)] = u.size() == 1 ? u[0] : platform::kReplacementChar;
      }
    } else {
      problem("unknown code page " + std::to_string(codePage) + ", read as 1252");
      d->CodePage = 1252;
    }
  }
  // The reference is taken before the unique_ptr moves into the map. The Decoder itself stays
  // where it is on the heap, so the reference remains valid.
  Decoder& ref = *d;
  FDecoders.emplace(codePage, std::move(d));
  return ref;
}

// Applies to the top frame only; a non-positive page falls back to the document page. The
// tokenizer gets the lead-byte table so it can keep a lead byte together with its trail byte. A
// half-read byte sequence is dropped.
void TVoRTFReader::setCodePage(int codePage) {
  Frame& f = FStack.back();
  if (codePage <= 0) codePage = FDocCodePage;
  f.CodePage = codePage;
  FDecoder = &decoder(codePage);
  FTok->setLeadBytes(FDecoder->MultiByte ? &FDecoder->Lead : nullptr);
  resetPendingBytes();
}

// ---------------------------------------------------------------------------------------------
// parse

TVoRTFLoadResult TVoRTFReader::Parse(std::string_view data) {
  // The input size is checked against the configured limits before any tokenizing.
  FOptions.Limits.checkPartBytes(data.size(), "RTF input");
  Tok tok(data);
  // For clipboard loads the tokenizer stops at a NUL byte.
  tok.setStopAtNul(FOptions.ClipboardOperation);
  // FTok points at this local tokenizer and is cleared on both exit paths, because it would dangle
  // once Parse returns. reset() needs it set, since it ends with setCodePage.
  FTok = &tok;
  reset();
  try {
    run();
  } catch (const std::exception& e) {
    FResult.ReadingError = true;
    status(20, std::string("RTF Read error at position ") + std::to_string(tok.position()) + ": " + e.what());
    FTok = nullptr;
    throw;
  }
  // Close what the input left open, innermost first.
  while (FStack.size() > 1) {
    // While FIgnoredDepth is positive, popGroup only lowers that count without removing a frame.
    // Ignored groups are therefore unwound first, then real frames.
    if (!popGroup()) break;
  }
  // Flows other than the body are finished from the highest index down to 1, and empty slots are
  // skipped. The body comes last.
  for (std::size_t i = FFlows.size(); i-- > 1;)
    if (FFlows[i]) finishFlow(*FFlows[i]);
  Flow& body = *FFlows[0];
  // The body ends with a table if it is still inside one (Depth > 0) or its last paragraph is a
  // table with no paragraph open. In that case an empty paragraph of the current section is
  // appended, except for clipboard loads.
  const bool endsWithTable = body.Depth > 0 || (body.Last && body.Last->ParagraphType() == TVoParagraphType::voIsTable &&
                                                 !body.Open);
  FCurFlow = 0;
  finishFlow(body);
  if (endsWithTable && !FOptions.ClipboardOperation) {
    auto p = TParagraph::Create(FProps);
    p->SectionID = FSectionID;
    body.Last->SetNextPar(std::move(p));
    body.Last = body.Last->NextPar();
  }
  // Input with no text still yields one empty paragraph.
  if (!body.First) body.First = TParagraph::Create(FProps);
  FResult.Body = std::move(body.First);
  // With ParAsNewLine, a newline that ends the last paragraph is removed: "abc\n" becomes "abc".
  if (FOptions.ParAsNewLine && FResult.Body) {
    TParagraph* last = FResult.Body.get();
    while (last->NextPar()) last = last->NextPar();
    const int n = last->CharCount();
    if (n > 0 && last->CharItem(n - 1) == u'\n') last->DeleteChar(n - 1);
  }
  applySectionColumns(FResult.Body.get(), FResult.Sections);
  applyStyleNumbering();
  linkStyles();
  cleanUp();
  // The collected style entries move into the result, leaving FStyleInfos empty.
  FResult.Styles = std::move(FStyleInfos);
  FTok = nullptr;
  // The result is moved out and FResult reset, so the reader keeps none of the returned data
  // between parses.
  TVoRTFLoadResult r = std::move(FResult);
  FResult = TVoRTFLoadResult{};
  return r;
}

void TVoRTFReader::reset() {
  // Sections starts with section 0 on the default layout. The stack and flows are rebuilt further
  // down, with the root frame pushed last.
  FResult = TVoRTFLoadResult{};
  // Starts from the preset version of the options, or 0 when none was given.
  FResult.WrittenByQuilletVersion = FOptions.PresetQuilletVersion;
  FResult.HasPageLayout = !FOptions.NoPageInfo;
  FStack.clear();
  FStack.reserve(64);
  FIgnoredDepth = 0;
  FParStates.clear();
  FParStates.emplace_back();
  FFlows.clear();
  FFlows.push_back(std::make_unique<Flow>());
  FCurFlow = 0;
  FDocCodePage = FOptions.CodePage > 0 ? FOptions.CodePage : 1252;
  FPendingLead = -1;
  FPendingHigh = 0;
  FSoftHyphen = false;
  FFonts.clear();
  FDeff = 0;
  FDeffSeen = false;
  FFontEntryNr = -1;
  FFontEntryName.clear();
  FColorMap.clear();
  FColorEntryOpen = false;
  FLayout = TVoRTFPageLayout{};
  FSectionID = 0;
  FResult.Sections.push_back(TVoRTFReadSection{0, FLayout});
  FSectionPending = false;
  FPageBreakPending = false;
  FColumnBreakPending = false;
  FLastWasPar = false;
  FFields.clear();
  FPict.reset();
  FObj = std::make_unique<ObjectState>();
  FIgnoreNextPict = false;
  FObjProps.reset();
  FShape.reset();
  FBackImage.reset();
  FImageCount = 0;
  FLastImage = nullptr;
  FHorzLine = {};
  FCollect.clear();
  FFootnoteCount = FTextBoxCount = 0;
  FElementName.clear();
  FStyleInfos.clear();
  FParStyleIndex.clear();
  FCharStyleIndex.clear();
  FStyleDocNr.clear();
  FStyleWritten.clear();
  FStylesMade = 0;
  FLists.clear();
  FListOfLs.clear();
  FListIndexDirty = true;
  FListOverrides.clear();
  FLevelOwner = -1;
  FPnGroup = 0;
  // The root frame must exist before setCodePage, which writes FStack.back() and informs the
  // tokenizer.
  FStack.emplace_back();
  setCodePage(FDocCodePage);
}

void TVoRTFReader::run() {
  Tok::Token t;
  bool starred = false;
  Tok& tok = *FTok;
  for (;;) {
    // In a picture group with hex data, the tokenizer reads hex digits straight into the picture
    // data before the next token. Nibble carries a half byte from one call to the next.
    if (FPict && FStack.back().Dest == TVoRDS::rdsPicture && !FPict->Binary && FIgnoredDepth == 0)
      tok.readHex(FPict->Data, FPict->Nibble);
    tok.next(t);
    switch (t.kind) {
      case Tok::Kind::End:
        return;
      case Tok::Kind::GroupOpen:
        starred = false;
        pushGroup();
        continue;
      case Tok::Kind::GroupClose:
        starred = false;
        // popGroup returns false only for a brace closing the root frame when NoRTFStartTags is
        // off. Parsing then stops and the rest of the input is ignored.
        if (!popGroup()) return;
        continue;
      case Tok::Kind::Word: {
        const bool s = starred;
        starred = false;
        handleWord(t, s);
        continue;
      }
      case Tok::Kind::Symbol:
        // After "\*", a following control word is handled as starred. Otherwise the rest of the
        // group is skipped and its frame dropped without groupEnd. The star applies only to the
        // very next token.
        if (t.symbol == '*') {
          tok.skipBlanks();
          if (tok.nextIsWord()) {
            starred = true;
          } else if (FStack.size() > 1 && FIgnoredDepth == 0) {
            if (!tok.skipGroup()) return;
            FStack.pop_back();
          }
          continue;
        }
        starred = false;
        handleSymbol(t.symbol);
        continue;
      case Tok::Kind::HexByte:
        starred = false;
        handleByte(t.byte);
        continue;
      case Tok::Kind::Text:
        starred = false;
        handleText(t.text);
        continue;
    }
  }
}

// ---------------------------------------------------------------------------------------------
// groups

void TVoRTFReader::pushGroup() {
  // Past the depth limit, or inside an ignored group, a group is only counted in FIgnoredDepth and
  // no frame is pushed. The problem is reported each time the count leaves zero.
  if (FIgnoredDepth > 0 || FStack.size() >= FOptions.Limits.maxNestingDepth) {
    if (FIgnoredDepth == 0) problem("groups nested deeper than " + std::to_string(FOptions.Limits.maxNestingDepth));
    ++FIgnoredDepth;
    return;
  }
  // Pending bytes and a held high surrogate are settled first, so they never pair with bytes
  // inside the child group.
  resetPendingBytes();
  flushPendingSurrogate();
  // The child starts as a copy of its parent's frame; the fields that belong to one group only are
  // then reset.
  FStack.push_back(FStack.back());
  Frame& f = FStack.back();
  f.OwnsPar = false;
  f.FieldIndex = -1;
  f.PictOwner = 0;
  f.InStyleEntry = false;
  Frame& parent = FStack[FStack.size() - 2];
  // A direct child of the stylesheet group is one style entry.
  if (parent.Dest == TVoRDS::rdsStyleSheet && !parent.InStyleEntry) {
    f.InStyleEntry = true;
    FStyleEntry = TVoRTFStyleInfo{};
    FCollect.clear();
    // A style holds only what its own entry says, not the formatting in force around the sheet.
    f.CharAttr.Clear();
    f.AttrDirty = true;
    writablePar() = ParState{};
  }
}

bool TVoRTFReader::popGroup() {
  // Ignored groups close first, each by one count.
  if (FIgnoredDepth > 0) {
    --FIgnoredDepth;
    return true;
  }
  resetPendingBytes();
  flushPendingSurrogate();
  // At the root, the return value decides whether input after the extra closing brace is read
  // (NoRTFStartTags) or parsing stops.
  if (FStack.size() <= 1) return FOptions.NoRTFStartTags;
  // An open font entry is stored before the font table frame goes away.
  if (FStack.back().Dest == TVoRDS::rdsFontTbl && FFontEntryNr >= 0) finishFontEntry();
  // Stack size 2 means the outermost RTF group is closing.
  const bool documentEnds = FStack.size() == 2;
  if (documentEnds || FStack.back().Flow != FStack[FStack.size() - 2].Flow) {
    // The paragraph open at the end of a flow takes the formatting in force before the group
    // restores its parent's.
    Flow& fl = flow();
    if (fl.Open && fl.Depth == 0) {
      applyParState(*fl.Open, par());
      fl.Open = nullptr;
    }
  }
  // The child is moved out and popped first, so groupEnd sees both the finished child and the
  // parent that now lies on top.
  Frame child = std::move(FStack.back());
  FStack.pop_back();
  Frame& parent = FStack.back();
  groupEnd(child, parent);
  if (child.OwnsPar) FParStates.pop_back();
  // A numbering result set while the child group was read applies to the parent's paragraph state.
  if (FPnResult > 0) {
    writablePar().PnStyle = FPnResult;
    pnParagraph(writablePar());
    FPnResult = 0;
  }
  // Leaving a flow's group finishes that flow, and text goes back to the parent's flow.
  if (child.Flow != parent.Flow) {
    if (FFlows[child.Flow]) finishFlow(*FFlows[child.Flow]);
    FCurFlow = parent.Flow;
  }
  if (child.CodePage != parent.CodePage) setCodePage(parent.CodePage);
  return true;
}

// ---------------------------------------------------------------------------------------------
// words and symbols

void TVoRTFReader::handleWord(const Tok::Token& t, bool starred) {
  if (t.word != "u") resetPendingBytes();
  if (!t.word.empty() && t.word != "u" && FPendingHigh) flushPendingSurrogate();
  const TVoRTFTagParams* e = findRtfControlWord(t.word);
  Frame& f = FStack.back();
  // Unknown words are ignored, but after "\*" their whole group is skipped and its frame popped.
  if (!e) {
    if (starred && FStack.size() > 1 && FIgnoredDepth == 0) {
      if (!FTok->skipGroup()) return;
      if (FStack.back().OwnsPar) FParStates.pop_back();
      FStack.pop_back();
    }
    return;
  }
  // Without a parameter, or when the entry forces it, the table's DefaultValue is used. For
  // example, "\b" takes DefaultValue while "\b0" takes 0. FRawParam keeps the parameter as
  // written.
  const int v = (e->UseDefaultValue || !t.hasParam) ? e->DefaultValue : t.param;
  FRawParam = t.param;
  if (starred && e->TagAction != TVoRTFTagAction::voraDestination && e->ActionID != A::CharStyle &&
      e->ActionID != A::UnicodeChar && e->ActionID != A::ListOverride) {
    if (FStack.size() > 1 && FIgnoredDepth == 0) {
      if (!FTok->skipGroup()) return;
      if (FStack.back().OwnsPar) FParStates.pop_back();
      FStack.pop_back();
    }
    return;
  }
  switch (e->TagAction) {
    case TVoRTFTagAction::voraChar:
      emitChar(static_cast<char32_t>(e->DefaultValue));
      return;
    case TVoRTFTagAction::voraDestination:
      destination(*e, v, t.hasParam);
      return;
    case TVoRTFTagAction::voraProperty:
    case TVoRTFTagAction::voraSectionDefault:
      break;
  }
  // Object and picture-property words are tried before the general switch.
  if (objectWord(*e, v)) return;
  switch (e->ActionID) {
    case A::UnicodeChar:
      emitUnicodeValue(t.hasParam ? t.param : 0);
      FTok->skipReplacement(f.UcCount);
      return;
    case A::Uc:
      f.UcCount = std::clamp(v, 0, 10);
      return;
    case A::AnsiCpg:
      // UTF-8 and unsupported pages are read as 1252 and reported. The page is set on every frame,
      // so \ansicpg1251 changes the root and all open groups.
      if (v > 0 && v <= 65001) {
        FDocCodePage = v == platform::kCodePageUtf8 || !platform::CodePage::isSupported(v) ? 1252 : v;
        if (v != FDocCodePage) problem("code page " + std::to_string(v) + " read as 1252");
        for (auto& fr : FStack) fr.CodePage = FDocCodePage;
        setCodePage(FDocCodePage);
      }
      return;
    case A::Bin: {
      // \binN takes N raw bytes. Inside a picture they are appended and Binary is set, which stops
      // the hex reading in run().
      bool truncated = false;
      const std::string_view bytes = FTok->takeBinary(t.hasParam ? t.param : 0, truncated);
      if (truncated) problem("\\bin data longer than the input");
      if (FPict && f.Dest == TVoRDS::rdsPicture) {
        FPict->Binary = true;
        FPict->Data.insert(FPict->Data.end(), bytes.begin(), bytes.end());
      }
      return;
    }
    case A::Ignore:
    case A::None:
      return;
    case A::Deff:
      // \deff is clamped to the font table range.
      FDeff = std::clamp(v, 0, kMaxFonts - 1);
      FDeffSeen = true;
      return;
    case A::Font:
      // Inside the font table, \f stores the previous entry and starts a new one. An out-of-range
      // number gives -1, and that entry is not stored.
      if (f.Dest == TVoRDS::rdsFontTbl) {
        if (FFontEntryNr >= 0) finishFontEntry();
        FFontEntryNr = (v >= 0 && v < kMaxFonts) ? v : -1;
        FFontEntryCharset = -1;
        FFontEntryName.clear();
        return;
      }
      break;
    case A::FontCharset:
      if (f.Dest == TVoRDS::rdsFontTbl) FFontEntryCharset = std::clamp(v, 0, 255);
      return;
    case A::ColorRed:
    case A::ColorGreen:
    case A::ColorBlue:
      if (f.Dest == TVoRDS::rdsColorTable) colorComponent(e->DefaultValue, t.hasParam ? t.param : 0);
      return;
    case A::PicW:
    case A::PicH:
    case A::PicWGoal:
    case A::PicHGoal:
    case A::PicScaleX:
    case A::PicScaleY:
    case A::PicCrop:
    case A::PicType:
    case A::PicBpp:
    case A::PicProp:
      pictureWord(*e, v);
      return;
    case A::ShpLeft:
    case A::ShpTop:
    case A::ShpRight:
    case A::ShpBottom:
    case A::ShpWrap:
    case A::ShpPosProp:
      shapeWord(*e, v);
      return;
    case A::ObjProp:
      objectProperty(*e, v);
      return;
    case A::HorzLine:
      horizontalLineWord(*e, v);
      return;
    case A::ListProp:
      listProperty(*e, v);
      return;
    case A::PnProp:
      pnProperty(*e, v);
      return;
    default:
      break;
  }
  // These tests rely on the enum order. The field-to-marker and charset-to-colour ranges are
  // consumed here, ids up to LtrCh are character properties, and the rest are paragraph or section
  // properties.
  if (e->ActionID >= A::FormField && e->ActionID <= A::Marker) return;
  if (e->ActionID >= A::FontCharset && e->ActionID <= A::ColorBlue) return;
  if (e->ActionID <= A::LtrCh) {
    charProperty(*e, v, t.hasParam);
  } else {
    parProperty(*e, v, t.hasParam, e->TagAction == TVoRTFTagAction::voraSectionDefault);
  }
}

void TVoRTFReader::handleSymbol(char s) {
  resetPendingBytes();
  // "\~" gives a no-break space (160), "\_" a hyphen (45), and "\-" marks the next character as a
  // hyphenation point. "\:" is ignored.
  switch (s) {
    case '\\':
    case '{':
    case '}':
      emitChar(static_cast<unsigned char>(s));
      return;
    case '~':
      emitChar(160);
      return;
    case '_':
      emitChar(45);
      return;
    case '-':
      FSoftHyphen = true;
      return;
    case '\n':
      emitChar(10);
      return;
    case '\t':
      emitChar(9);
      return;
    case '\'':
      emitChar('\'');
      return;
    case ':':
      return;
    default:
      return;
  }
}

// ---------------------------------------------------------------------------------------------
// text

void TVoRTFReader::handleByte(std::uint8_t b) {
  // One \'hh byte. Font-table bytes are kept raw, picture and skipped groups drop it, and other
  // bytes go through the current decoder.
  flushPendingSurrogate();
  const Frame& f = FStack.back();
  if (f.Dest == TVoRDS::rdsSkip || f.Dest == TVoRDS::rdsSkipText) return;
  if (f.Dest == TVoRDS::rdsFontTbl) {
    const char c = static_cast<char>(b);
    fontTableText(std::string_view(&c, 1));
    return;
  }
  if (f.Dest == TVoRDS::rdsPicture) return;
  // Level-text bytes below 9 are kept as raw numbers in FCollect, up to 256 bytes.
  if (f.Dest == TVoRDS::rdsLevelText && b < 9 && FPendingLead < 0) {
    // Level placeholders (and the length byte) are numbers, not characters of any code page.
    if (FCollect.size() < 256) FCollect += static_cast<char>(b);
    return;
  }
  Decoder& d = *FDecoder;
  // The second byte of a pair completes the pending lead byte. Without a converter, the pair
  // yields nothing.
  if (FPendingLead >= 0) {
    const char pair[2] = {static_cast<char>(FPendingLead), static_cast<char>(b)};
    FPendingLead = -1;
    const std::u16string u = d.Conv ? d.Conv->toUnicode(std::string_view(pair, 2)) : std::u16string();
    for (char16_t c : u) emitChar(c);
    return;
  }
  if (d.MultiByte && d.Lead[b]) {
    FPendingLead = b;
    return;
  }
  emitChar(d.Single[b]);
}

void TVoRTFReader::handleText(std::string_view bytes) {
  flushPendingSurrogate();
  const Frame& f = FStack.back();
  switch (f.Dest) {
    case TVoRDS::rdsSkip:
    case TVoRDS::rdsSkipText:
    case TVoRDS::rdsPicture:
      return;
    case TVoRDS::rdsFontTbl:
      fontTableText(bytes);
      return;
    case TVoRDS::rdsColorTable:
      colorTableText(bytes);
      return;
    case TVoRDS::rdsQLTObject:
    case TVoRDS::rdsvoobjdata:
    case TVoRDS::rdsVoBinDataHex:
      objectHexText(bytes);
      return;
    default:
      break;
  }
  Decoder& d = *FDecoder;
  std::size_t i = 0;
  // A lead byte held from an earlier \'hh or text run pairs with the first byte here.
  if (FPendingLead >= 0 && !bytes.empty()) {
    handleByte(static_cast<std::uint8_t>(bytes[0]));
    i = 1;
  }
  // Fast path: single-byte page, body text, nothing held, no soft hyphen. The run is appended with
  // one attribute index.
  if (!d.MultiByte && f.Dest == TVoRDS::rdsNorm && !FPendingHigh && !FSoftHyphen) {
    // The common case: a run of single-byte text into the paragraph at once.
    std::u16string run;
    run.resize(bytes.size() - i);
    std::size_t n = 0;
    for (; i < bytes.size(); ++i) run[n++] = d.Single[static_cast<unsigned char>(bytes[i])];
    if (n == 0) return;
    TParagraph& p = textParagraph();
    p.Append(std::u16string_view(run.data(), n), currentAttrIndex());
    FLastWasPar = false;
    return;
  }
  for (; i < bytes.size(); ++i) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    // A lead byte whose trail byte is in the same run is converted together with it. A lead byte
    // at the end of the run waits for the next token.
    if (d.MultiByte && d.Lead[b] && i + 1 < bytes.size()) {
      const std::u16string u = d.Conv->toUnicode(bytes.substr(i, 2));
      for (char16_t c : u) emitChar(c);
      ++i;
      continue;
    }
    if (d.MultiByte && d.Lead[b]) {
      FPendingLead = b;
      continue;
    }
    emitChar(d.Single[b]);
  }
}

// A high surrogate with no low half becomes U+FFFD.
void TVoRTFReader::flushPendingSurrogate() {
  if (!FPendingHigh) return;
  FPendingHigh = 0;
  emitChar(platform::kReplacementChar);
}

void TVoRTFReader::emitUnicodeValue(std::int32_t v) {
  // Negative values name the upper half of the 16-bit range.
  std::int64_t u = v;
  if (u < 0) u += 65536;
  if (u < 0 || u > 0xFFFF) u = platform::kReplacementChar;
  const auto c = static_cast<char16_t>(u);
  if (platform::isHighSurrogate(c)) {
    flushPendingSurrogate();
    FPendingHigh = c;
    return;
  }
  if (platform::isLowSurrogate(c)) {
    if (FPendingHigh) {
      const char32_t cp = platform::combineSurrogates(FPendingHigh, c);
      FPendingHigh = 0;
      emitChar(cp);
    } else {
      emitChar(platform::kReplacementChar);
    }
    return;
  }
  flushPendingSurrogate();
  emitChar(c);
}

void TVoRTFReader::collect(std::string_view bytes) { FCollect.append(bytes); }

// The bytes collected as UTF-8 are converted to UTF-16, and the buffer is cleared.
std::u16string TVoRTFReader::takeCollected() {
  std::u16string r = platform::utf8ToUtf16(FCollect);
  FCollect.clear();
  return r;
}

void TVoRTFReader::emitChar(char32_t c) {
  // NUL is never emitted.
  if (c == 0) return;
  const Frame& f = FStack.back();
  switch (f.Dest) {
    case TVoRDS::rdsNorm: {
      TParagraph& p = textParagraph();
      std::uint32_t attr = currentAttrIndex();
      // The soft-hyphen mark goes only onto the next body character and is then cleared.
      if (FSoftHyphen) {
        attr |= kCharFlagHyphenPoint;
        FSoftHyphen = false;
      }
      // A character beyond the BMP becomes a SYMBOL text object whose source is the decimal code
      // point, so U+1F600 gives "128512".
      if (c > 0xFFFF) {
        auto obj = std::make_unique<TVoTextObjEx>(TVoTextObjType::voobjTextObject);
        obj->SetName(u"SYMBOL");
        obj->SetSource(platform::asciiToUtf16(std::to_string(static_cast<std::uint32_t>(c))));
        insertObject(std::move(obj), kObjectChar);
      } else {
        p.AppendChar(static_cast<char16_t>(c), attr);
      }
      FLastWasPar = false;
      return;
    }
    case TVoRDS::rdsSkip:
    case TVoRDS::rdsSkipText:
    case TVoRDS::rdsPicture:
    case TVoRDS::rdsColorTable:
      return;
    // Font names are collected as UTF-8 in FFontEntryName.
    case TVoRDS::rdsFontTbl: {
      std::string s;
      platform::appendUtf8(s, c);
      FFontEntryName += s;
      return;
    }
    case TVoRDS::rdsField:
      return;
    case TVoRDS::rdsFieldStringBuilder:
      if (!FFields.empty()) {
        // A field instruction keeps at most 65536 bytes.
        if (FFields.back().Inst.size() < 65536) platform::appendUtf8(FFields.back().Inst, c);
      }
      return;
    default:
      // Any other destination collects into FCollect, up to 1 MiB.
      if (FCollect.size() < (1u << 20)) platform::appendUtf8(FCollect, c);
      return;
  }
}

}  // namespace folion::wp
