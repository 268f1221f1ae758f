/*
 * Writes a paragraph tree as indented text lines. ParagraphDumper first flattens the chain from
 * the first paragraph into document order with nesting depths. If objects are shown, it then pairs
 * opening and closing objects across that whole order. Finally it writes each paragraph as a head
 * line, followed two spaces deeper by its attributes, character runs and objects, as the options
 * select. Flag and type values are named from the tables here, and a value past a table shows as a
 * prefix plus its number.
 */
#include "wp/dump/ParagraphDump.h"

#include "wp/dump/AttrDump.h"
#include "wp/dump/DumpText.h"
#include "wp/dump/ObjectDump.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/textobjects/TextObj.h"
#include "wp/model/textobjects/VoObject.h"

#include <array>
#include <map>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace folion::wp::dump {
namespace {

// Indexed by the numeric paragraph type; a type past the table shows as "type" plus its number.
constexpr std::array<std::string_view, 19> kParTypes = {
    "par",          "HTML_DIV",        "HTML_LI",          "HTML_CODE",          "XMLTag",
    "XMLComment",   "table",           "row",              "XMLTopLevel",        "XMLSubLevel",
    "XMLDataLevel", "ReportGroup",     "ReportHeaderBand", "ReportDataBand",     "ReportFooterBand",
    "HTML_UOL",     "TextBoxPar",      "TableRowGroup",    "TableTemplateList"};

// Indexed by bit position in the paragraph property set; attributes names bits 41 to 63 as "prop"
// plus the bit.
constexpr std::array<std::string_view, 41> kParProps = {
    "NewPage",        "NewSection",          "PagenrRestart",    "NewColumn",          "MustInit",
    "MustReformat",   "IsSelected",          "CellIsSelected",   "HasDroppedMarker",   "InActive",
    "IsTable",        "IsPositioned",        "ColMerge",         "ColMergeFirst",      "RowMerge",
    "RowMergeFirst",  "IsHeader",            "IsFooter",         "GridTable",          "GridDataRow",
    "GridDataRowNeedData", "AutoFit",        "ReadFromHTML",     "DisableAutoFit",     "RightToLeft",
    "DisableHyphenation", "IsMergeCommandStart", "IsMergeCommandEnd", "IsCollapsed", "CanRemoveInAppend",
    "Hidden",         "HasMarkedChar",       "HasGraphics",      "HasHyphenation",     "HasCharSpacing",
    "DebugMarker",    "NeedPreparePaintEvent", "NeedSpellCheckBeforePaint", "IsClippedCell",
    "IgnoreSPANStyles", "IsCellLabel"};

// Layout requests, selection, caches of the formatter and the cell mark (shown by "cell").
constexpr std::uint64_t kParPropsNotShown =
    kParPropsNotCopied | TParProps::bit(paprIsTable) | TParProps::bit(paprHasMarkedChar) |
    TParProps::bit(paprHasGraphics) | TParProps::bit(paprHasHyphenation) | TParProps::bit(paprHasCharSpacing) |
    TParProps::bit(paprNeedPreparePaintEvent) | TParProps::bit(paprNeedSpellCheckBeforePaint) |
    TParProps::bit(paprIsClippedCell);

// Indexed by the numeric state value; attributes never writes Marked or DebugLock.
constexpr std::array<std::string_view, 25> kParStates = {
    "ProtectTabs",   "Marked",        "DebugLock",       "LevelBegin",       "LevelEnd",
    "ParIsBand",     "ParError",      "ParWarning",      "Hidden",           "Hidden2",
    "UserState1",    "UserState2",    "UserState3",      "UserState4",       "AdjustBoxWidth",
    "CellAutoWidth", "IgnoreAlign",   "HasArabicText",   "BordersIncludeIndentRight", "RowMergeLast",
    "TemporaryMarkerForQuillet", "LoadedFromHTML", "StartingComment", "IsDivTreeParagraph", "ClipParOnPaint"};

// Indexed by object type; the layout dump reaches it through objectTypeName.
constexpr std::array<std::string_view, 18> kObjTypes = {
    "Custom",    "MergeField", "Hyperlink", "Bookmark",   "TextProtection", "SPANStyle",
    "Code",      "TextObject", "Reference", "PageSize",   "PageProps",      "Footnote",
    "Image",     "HorizontalLine", "Annotation", "XMLTag", "CDATA",         "Condition"};

// Indexed by mode bit position; objectText shows only persistent bits and the two margin bits, and
// never the pair bits.
constexpr std::array<std::string_view, 30> kModes = {
    "UsedPairwise",     "DrawAsRect",        "DrawAsText",          "IsOpening",       "IsClosing",
    "ImageNotLoaded",   "RelativeToParagraph", "RelativeToPage",    "WithinEditable",  "WithinProtected",
    "PositionAtRight",  "PositionAtCenter",  "PositionInMargin",    "LockedPos",       "CreateAutoName",
    "SizingDisabled",   "SizingAspectRatio", "ObjectUnderText",     "ReadSourceFromEmbeddedText",
    "DisableAutoSize",  "UseForMailmerge",   "ForceNewLineAtObj",   "SizeToContents",  "PosHRelativeToPChar",
    "IsUsed",           "IsSelected",        "UseFixedWidthAndPaintObj", "LockEmbeddedText",
    "PosHRelativeToLeftMargin", "PosVRelativeToTopMargin"};

// Indexed by wrap value; Automatic is never written, since objectText omits the default.
constexpr std::array<std::string_view, 7> kWraps = {"Automatic", "Left", "Right", "None", "Both", "Unchanged",
                                                    "UseWholeLine"};

// Example: nameOf(kParProps, 45, "prop") gives "prop45", since 45 is past the 41 names.
template <std::size_t N>
std::string nameOf(const std::array<std::string_view, N>& names, std::size_t i, std::string_view fallback) {
  return i < N ? std::string(names[i]) : std::string(fallback) + std::to_string(i);
}

// Bits 25–27 are spell-check state of the editor, not content.
constexpr std::uint32_t kShownCharFlags = kCharAttrFlagMask & ~kCharFlagsClearedOnInsert;

// Looks only at bits 24 to 31. Known bits get names, and any other set bit b shows as "flag"
// followed by b. Names are joined by commas in rising bit order.
std::string charFlagsText(std::uint32_t flags) {
  std::string out;
  for (unsigned b = 24; b < 32; ++b) {
    if (!((flags >> b) & 1u)) continue;
    if (!out.empty()) out += ',';
    const std::uint32_t bit = 1u << b;
    out += bit == kCharFlagHyphenPoint ? "HyphenPoint"
           : bit == kCharFlagWebLink   ? "WebLink"
           : bit == kCharFlagDeleteMark ? "Deleted"
                                        : "flag" + std::to_string(b);
  }
  return out;
}

// The next paragraph after `p` in document order, staying inside the chain that starts at `top`
// (siblings of `top` and their descendants). Iterative: trees from hostile input may be deep.
const TParagraph* nextInDump(const TParagraph* p, int& depth) {
  if (p->ChildPar()) {
    ++depth;
    return p->ChildPar();
  }
  while (p) {
    if (p->NextPar()) return p->NextPar();
    if (depth == 0) return nullptr;
    --depth;
    p = p->ParentPar();
  }
  return nullptr;
}

// Position of an object: its paragraph's index in the flattened order and its character position.
struct ObjPlace {
  std::size_t par;
  std::int32_t pos;
};

// Appends to a string owned by the caller; every line gets FIndent spaces plus two spaces per
// depth.
class ParagraphDumper {
public:
  ParagraphDumper(std::string& out, const TVoRTFProps& props, const DumpOptions& options, int indent)
      : FOut(out), FProps(props), FOptions(options), FIndent(indent) {}

  // Pairing runs over the whole order before anything is written, since an opening object's line
  // must show where a later closing partner is.
  void run(const TParagraph* first) {
    if (!first) return;
    std::vector<std::pair<const TParagraph*, int>> order;
    int depth = 0;
    for (const TParagraph* p = first; p; p = nextInDump(p, depth)) order.emplace_back(p, depth);
    if (FOptions.Objects) matchPairs(order);
    // i is the paragraph's index in order; objectText measures pair offsets from it.
    for (std::size_t i = 0; i < order.size(); ++i) paragraph(*order[i].first, order[i].second, i);
  }

private:
  void line(int depth, const std::string& text) {
    FOut.append(static_cast<std::size_t>(FIndent + 2 * depth), ' ');
    FOut += text;
    FOut += '\n';
  }

  // Partners of paired objects: by tag when the opening has one, else by kind with nesting.
  void matchPairs(const std::vector<std::pair<const TParagraph*, int>>& order) {
    std::map<std::pair<int, std::int32_t>, std::vector<ObjPlace>> open;
    for (std::size_t i = 0; i < order.size(); ++i) {
      const TParagraph& p = *order[i].first;
      if (!p.HasObjects()) continue;
      for (std::int32_t k = 0; k < p.CharCount(); ++k) {
        const TVoTextObj* o = p.GetObjectRef(k);
        if (!o) continue;
        const auto* ex = dynamic_cast<const TVoTextObjEx*>(o);
        const std::int32_t tag = ex ? ex->Tag() : 0;
        // Tagged objects key on (-1, tag) whatever their type, and untagged ones on (type, 0). A
        // closing object therefore matches the latest unmatched opening with the same key. A
        // closing object with no open partner stays unpaired and later shows pair=none.
        const std::pair<int, std::int32_t> key{tag ? -1 : static_cast<int>(o->ObjType()), tag};
        if (o->HasMode(voobjIsOpening)) {
          open[key].push_back({i, k});
        } else if (o->HasMode(voobjIsClosing)) {
          auto it = open.find(key);
          if (it == open.end() || it->second.empty()) continue;
          const ObjPlace start = it->second.back();
          it->second.pop_back();
          // Both ends are recorded so that each object's line can point at the other.
          FPartner[{order[start.par].first, start.pos}] = {i, k};
          FPartner[{&p, k}] = start;
        }
      }
    }
  }

  void paragraph(const TParagraph& p, int depth, std::size_t index) {
    const auto type = static_cast<std::size_t>(p.ParagraphType());
    // A standard paragraph with the IsTable bit is a table cell and is named "cell"; that bit is
    // kept out of the flags line, so the head line alone shows it.
    std::string head = p.ParagraphType() == TVoParagraphType::voIsSTDPar && p.prop.has(paprIsTable)
                           ? std::string("cell")
                           : nameOf(kParTypes, type, "type");
    head += ' ';
    head += quotedText(p.Chars().Text());
    line(depth, head);
    const int sub = depth + 1;
    if (FOptions.ParAttrs) attributes(p, sub);
    if (FOptions.Runs) runs(p, sub);
    if (FOptions.Objects) objects(p, sub, index);
  }

  // A nonzero style id whose name is empty or cannot be resolved shows as the number followed by
  // "?", e.g. "style 12?".
  void attributes(const TParagraph& p, int sub) {
    if (p.FStyle != 0) {
      std::u16string name;
      if (IVoParStyles* styles = FProps.ParStyles()) name = styles->GetStyleName(p.FStyle);
      line(sub, "style " + (name.empty() ? std::to_string(p.FStyle) + "?" : quotedText(name)));
    }
    if (!p.FName.empty()) line(sub, "name " + quotedText(p.FName));
    if (p.SectionID != 0) line(sub, "section " + std::to_string(p.SectionID));
    std::string flags;
    const std::uint64_t bits = p.prop.bits() & ~kParPropsNotShown;
    // All 64 bits are scanned, so bits beyond the name table still show as "prop" plus their
    // number.
    for (std::size_t b = 0; b < 64; ++b)
      if ((bits >> b) & 1u) flags += ' ' + nameOf(kParProps, b, "prop");
    if (!flags.empty()) line(sub, "flags" + flags);
    std::string states;
    for (std::size_t b = 0; b < kParStates.size(); ++b) {
      const auto s = static_cast<TParOneParState>(b);
      if (s == TParOneParState::vostystateMarked || s == TParOneParState::vostystateDebugLock) continue;
      if (p.FState.contains(s)) states += ' ' + std::string(kParStates[b]);
    }
    if (!states.empty()) line(sub, "state" + states);
    const std::string attrs = holderAttrText(p, FProps);
    if (!attrs.empty()) line(sub, "attr " + attrs);
    const std::string tabs = holderTabsText(p, FProps);
    if (!tabs.empty()) line(sub, "tabs " + tabs);
    const std::string background = backgroundImageText(p);
    if (!background.empty()) line(sub, "background " + background);
  }

  // Attribute index 0 formats a default-constructed set. A nonzero index that the attribute table
  // does not hold gives "invalid" plus the index.
  std::string setText(std::uint32_t word) {
    TVoCharAttr set;
    const std::uint32_t index = word & kCharAttrIndexMask;
    if (index != 0 && !FProps.Attributes().GetCharAttr(index, set)) return "invalid" + std::to_string(index);
    return charSetText(set, FProps);
  }

  // Groups consecutive characters whose attribute index and shown flags are equal; spell-check
  // bits are masked out first, so they never split a run. At i == n the sentinel ~0u differs from
  // the current word, which writes the last run. Example: words A, A, B over three characters give
  // run 0+2 and run 2+1.
  void runs(const TParagraph& p, int sub) {
    const std::int32_t n = p.CharCount();
    // An empty paragraph shows the attribute it was loaded with, if that has a nonzero index, as a
    // zero-length run.
    if (n == 0) {
      if ((p.LoadedCharAttr() & kCharAttrIndexMask) != 0) line(sub, "run 0+0 " + setText(p.LoadedCharAttr()));
      return;
    }
    std::int32_t start = 0;
    std::uint32_t word = p.GetCharAttr(0) & (kCharAttrIndexMask | kShownCharFlags);
    for (std::int32_t i = 1; i <= n; ++i) {
      const std::uint32_t w = i < n ? p.GetCharAttr(i) & (kCharAttrIndexMask | kShownCharFlags) : ~0u;
      if (w == word) continue;
      std::string text = "run " + std::to_string(start) + '+' + std::to_string(i - start) + ' ' + setText(word);
      if (word & kShownCharFlags) text += " flags=" + charFlagsText(word & kShownCharFlags);
      line(sub, text);
      start = i;
      word = w;
    }
  }

  // Scans every character position for an object reference and writes one line per object found.
  void objects(const TParagraph& p, int sub, std::size_t index) {
    if (!p.HasObjects()) return;
    for (std::int32_t k = 0; k < p.CharCount(); ++k) {
      const TVoTextObj* o = p.GetObjectRef(k);
      if (o) line(sub, objectText(p, *o, k, index));
    }
  }

  // The character at the object's position decides the marker: open, close, nothing for the plain
  // object character, or any other character quoted as on=.
  std::string objectText(const TParagraph& p, const TVoTextObj& o, std::int32_t pos, std::size_t index) {
    std::string t = "obj " + std::to_string(pos) + ' ' + nameOf(kObjTypes, static_cast<std::size_t>(o.ObjType()), "type");
    const char16_t ch = p.CharItem(pos);
    if (ch == kObjectOpenChar) t += " open";
    else if (ch == kObjectCloseChar) t += " close";
    else if (ch != kObjectChar) t += " on=" + quotedText(std::u16string(1, ch));
    // Empty strings are left out, so only fields that hold text appear.
    auto field = [&t](std::string_view key, const std::u16string& v) {
      if (!v.empty()) t += ' ' + std::string(key) + '=' + quotedText(v);
    };
    field("name", o.Name());
    const auto* ex = dynamic_cast<const TVoTextObjEx*>(&o);
    if (ex) {
      field("source", ex->RawSource());
      field("style", ex->StyleName());
      field("class", ex->ObjClass());
      field("params", ex->Params());
      if (ex->IParam()) t += " iparam=" + std::to_string(ex->IParam());
      if (ex->CParam()) t += " cparam=" + std::to_string(ex->CParam());
      if (ex->Width() || ex->Height()) t += " size=" + std::to_string(ex->Width()) + 'x' + std::to_string(ex->Height());
      if (ex->RelX() || ex->RelY()) t += " at=" + std::to_string(ex->RelX()) + ',' + std::to_string(ex->RelY());
      if (ex->Wrap() != TTextObjWrap::vowrAutomatic)
        t += " wrap=" + nameOf(kWraps, static_cast<std::size_t>(ex->Wrap()), "wrap");
      if (const std::int32_t f = FrameToInt(ex->Frame())) t += " frame=" + std::to_string(f);
      if (ex->Frame() & frameMask(TVoTextObjFrame::voframeCrossedOut)) t += " crossedout";
      if (const std::int32_t r = RenderModeToInt(ex->RenderMode())) t += " render=" + std::to_string(r);
    }
    // Pair bits show as open/close and pair=; runtime bits are not content. The margin bits
    // have no stored value but say what RelX and RelY are measured from.
    const TVoTextObjModes shown = o.ObjMode() &
                                  (persistentModeMask() | modeMask(voobjPosHRelativeToLeftMargin) |
                                   modeMask(voobjPosVRelativeToTopMargin)) &
                                  ~voobjPairModes;
    if (shown) {
      std::string modes;
      // All 32 bits are tested, and each set bit is named from kModes by its position.
      for (std::size_t b = 0; b < 32; ++b)
        if ((shown >> b) & 1u) modes += (modes.empty() ? "" : ",") + nameOf(kModes, b, "mode");
      t += " modes=" + modes;
    }
    if (o.HasMode(voobjIsOpening) || o.HasMode(voobjIsClosing)) {
      const auto it = FPartner.find({&p, pos});
      if (it == FPartner.end()) {
        t += " pair=none";
      } else {
        t += " pair=";
        // pair= gives the partner's paragraph offset from this one and its character position, and
        // leaves out the offset within the same paragraph. Example: a partner two paragraphs later
        // at position 5 gives "pair=+2@5", and one in the same paragraph gives "pair=@5".
        const auto delta = static_cast<long long>(it->second.par) - static_cast<long long>(index);
        if (delta > 0) t += '+';
        if (delta != 0) t += std::to_string(delta);
        t += '@' + std::to_string(it->second.pos);
      }
    }
    if (ex) {
      if (const TVoTextObjEx::TExtraList* extra = ex->Extra()) {
        // Extra key-value pairs are written in the list's own iteration order, each key and value
        // quoted.
        for (const auto& [k, v] : *extra) t += " extra:" + quotedText(k) + '=' + quotedText(v);
      }
      if (const TVoObject* obj = ex->ObjRef()) t += embeddedObjectText(*obj);
      if (const TVoTextStyle* st = ex->Style()) {
        // The object's own style attributes are wrapped in braces so they are not read as fields
        // of the object line.
        const std::string a = holderAttrText(*st, FProps);
        if (!a.empty()) t += " attr{" + a + '}';
      }
    }
    return t;
  }

  // Mixes the paragraph address with the position multiplied by a large odd constant, so that
  // objects in one paragraph fall into different buckets.
  struct PlaceHash {
    std::size_t operator()(const std::pair<const TParagraph*, std::int32_t>& k) const noexcept {
      return std::hash<const void*>()(k.first) ^ (static_cast<std::size_t>(k.second) * 0x9E3779B97F4A7C15ull);
    }
  };

  std::string& FOut;
  const TVoRTFProps& FProps;
  const DumpOptions& FOptions;
  int FIndent;
  // Filled by matchPairs and read by objectText; keyed by paragraph address and character
  // position.
  std::unordered_map<std::pair<const TParagraph*, std::int32_t>, ObjPlace, PlaceHash> FPartner;
};

}  // namespace

// A type past the table gives "type" plus its number.
std::string objectTypeName(std::size_t type) { return nameOf(kObjTypes, type, "type"); }

// Appends in place under a base indent, so a caller can nest a paragraph dump under its own lines.
void appendParagraphs(std::string& out, const TParagraph* first, const TVoRTFProps& props, const DumpOptions& options,
                      int indent) {
  ParagraphDumper(out, props, options, indent).run(first);
}

// Gives the same output, started from an empty string at indent 0; a null first paragraph gives an
// empty string.
std::string dumpParagraphs(const TParagraph* first, const TVoRTFProps& props, const DumpOptions& options) {
  std::string out;
  appendParagraphs(out, first, props, options, 0);
  return out;
}

}  // namespace folion::wp::dump
