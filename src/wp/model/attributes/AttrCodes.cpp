/*
 * Holds the table of all attribute codes (full name, short name, value kind, group and
 * description) and the display names of the character style bits, and answers lookups into both.
 * The table is indexed by code minus one, so entries must stay in code order with exactly
 * voatLastCode of them. attrCodeInfo and attrCodeKind read by number. findAttrCodeByName scans the
 * names from the highest code down. isTemplateRedirectedCode classifies codes by a fixed exclusion
 * list, and styleBitName reads the style bit names. Nothing is shared but these constant tables,
 * so the functions have no required call order.
 */
#include "wp/model/attributes/AttrCodes.h"

#include "platform/text/CaseMapping.h"

#include <array>

namespace folion::wp {
namespace {

using K = TVoExpectedValueForCode;

// Index = code − 1.
constexpr std::array<TVoAttrCodeInfo, voatLastCode> kCodes = {{
    {"CharFont", "cF", K::voexFONT, 0, "[1] index into the document font table (font name list)"},
    {"CharCharset", "cCS", K::voexCHARSET, 1, "[2] character set of the font"},
    {"CharFontSize", "cS", K::voexPT, 0, "[3] font size in 1/100 pt"},
    {"CharWidth", "cW", K::voexInteger, 1, "[4] character scaling value (width)"},
    {"CharEffect", "cE", K::voexBITS, 2, "[5] special character effects, a bit set"},
    {"CharStyleMask", "cSM", K::voexBITS, 2, "[6] mask of style bits that this set defines; always used together with CharStyleON"},
    {"CharStyleON", "cSO", K::voexBITS, 0, "[7] style bits that are on, within CharStyleMask (TOneWrtStyle bits)"},
    {"CharColor", "cC", K::voexCOLOR, 0, "[8] text colour, palette index"},
    {"CharBGColor", "cBC", K::voexCOLOR, 0, "[9] text background colour, palette index"},
    {"CharSpacing", "cSP", K::voexTW, 1, "[10] letter spacing in twips; 0..0x8000 expands, larger values compress"},
    {"CharLevel", "cLVL", K::voexInteger, 1, "[11] raise (+) or lower (-) the characters, in half points"},
    {"CharHighlight", "cHigh", K::voexInteger, 2, "[12] highlight mode (reserved)"},
    {"UnderlineMode", "cUL", K::voexInteger, 0, "[13] underline kind, used with the style bit afsUnderline: undefined = single line; 2–18 the painter's line kinds (2 dotted, 3 dashed, 4 dash-dot, 5 dash-dot-dot, 6 double, … 18 small wave), in the order of the RTF underline control words"},
    {"UnderlineColor", "cUC", K::voexCOLOR, 0, "[14] underline colour: 0 = text colour, otherwise palette index + 1"},
    {"TextLanguage", "cB", K::voexInteger, 2, "[15] language id of the text (reserved)"},
    {"CharStyleSheet", "cSTY", K::voexInteger, 2, "[16] character style number"},
    {"IndentLeft", "IL", K::voexTW, 0, "[17] Indent Left (CSS: margin-left)"},
    {"IndentRight", "IR", K::voexTW, 0, "[18] Indent Right (CSS: margin-right)"},
    {"IndentFirst", "IF", K::voexTW, 0, "[19] Indent First (CSS: text-indent)"},
    {"SpaceBefore", "SB", K::voexTW, 0, "[20] Space Before (CSS: margin-top)"},
    {"SpaceAfter", "SA", K::voexTW, 0, "[21] Space After (CSS: margin-bottom)"},
    {"LineHeight", "LH", K::voexPERCENT, 0, "[22] line height in % (takes priority over SpaceBetween)"},
    {"SpaceBetween", "SL", K::voexTW, 0, "[23] line spacing: negative = exact (absolute), positive = at least"},
    {"PaddingLeft", "PL", K::voexTW, 1, "[24] Distance from Border to Text"},
    {"PaddingRight", "PR", K::voexTW, 1, "[25] Distance from Border to Text"},
    {"PaddingTop", "PT", K::voexTW, 1, "[26] Distance from Border to Text"},
    {"PaddingBottom", "PB", K::voexTW, 1, "[27] Distance from Border to Text"},
    {"WordSpacing", "WS", K::voexInteger, 2, "[28] word spacing: 0 default, otherwise % of the em; ignored for justified text"},
    {"Alignment", "AL", K::voexInteger, 0, "[29] paragraph alignment (TParAlign: paralLeft, paralCenter, paralRight, paralBlock)"},
    {"VertAlignment", "VAL", K::voexInteger, 0, "[30] vertical alignment in cells: paralVertTop, paralVertCenter, paralVertBottom, paprVertJustified"},
    {"NumberStyle", "NSTY", K::voexInteger, 3, "[31] reference to a numbering style (a single style or an outline level style)"},
    {"NumberLevel", "NLVL", K::voexInteger, 3, "[32] Numbering Level - used for outlines"},
    {"NumberMode", "NMOD", K::voexInteger, 3, "[33] Numbering Mode, decimal, roman ..."},
    {"NumberTEXTB", "NTB", K::voexSTRING, 3, "[34] text before the number, index into the document string table"},
    {"NumberTEXTA", "NTA", K::voexSTRING, 3, "[35] text after the number, index into the document string table"},
    {"NumberTEXT", "NT", K::voexSTRING, 3, "[36] number text template: the characters with codes 0 to 8 stand for the numbers of levels 1 to 9, all other characters are literal text (string table index)"},
    {"Number_STARTAT", "NST", K::voexInteger, 3, "[37] Start Numbering if this is first in level"},
    {"Number_ALIGN", "NA", K::voexInteger, 3, "[38] 0=Left, 1=Center, 2=Right"},
    {"Number_SPACE", "NSP", K::voexInteger, 3, "[39] Minimum distance from the right edge of the number to the start of the paragraph text"},
    {"NumberFONT", "NF", K::voexFONT, 3, "[40] Optional: Font for the text"},
    {"NumberFONTSIZE", "NFS", K::voexInteger, 3, "[41] Optional: FontSize (pnfs) in pt * 100"},
    {"NumberFONTColor", "NFC", K::voexPT, 3, "[42] Optional: FontColor (pncf)"},
    {"NumberFONTSTYLES", "NFSty", K::voexInteger, 3, "[43] Optional: CharStyles bitfield ( pnb, pni, pnul etc ...)"},
    {"NumberINDENT", "NIND", K::voexTW, 3, "[44] number indent (older form; number styles may also use IndentFirst/IndentLeft)"},
    {"NumberFLAGS", "NFLAGS", K::voexInteger, 3, "[45] numbering options (for example legal numbering)"},
    {"NumberPICTURE", "NPIC", K::voexInteger, 3, "[46] Reserved for number pictures"},
    {"Number_Group", "NGrp", K::voexInteger, 3, "[47] number group"},
    {"Number_Abstract", "NAbst", K::voexInteger, 3, "[48] the abstract ancestor of this number"},
    {"Number_RES3", "NRes3", K::voexInteger, 3, "[49] reserved"},
    {"BGColor", "bgBC", K::voexCOLOR, 0, "[50] Background Color"},
    {"FGColor", "bgFC", K::voexCOLOR, 0, "[51] Foreground Shading Color"},
    {"ShadingValue", "shadV", K::voexPERCENT, 0, "[52] background shading in %"},
    {"ShadingType", "shadT", K::voexInteger, 0, "[53] background shading pattern type"},
    {"BGBitMap", "bgBit", K::voexInteger, 3, "[54] Background Image."},
    {"BGBitMapMode", "bgBitM", K::voexInteger, 3, "[55] Bitfield for scroll, center, center, repeat"},
    {"AParRes1", "parres1", K::voexInteger, 3, "[56] reserved"},
    {"AParRes2", "parres2", K::voexInteger, 3, "[57] reserved"},
    {"AParRes3", "parres3", K::voexInteger, 3, "[58] reserved"},
    {"GROUPLEVEL", "grplvl", K::voexInteger, 3, "[59] paragraph / row group level"},
    {"BorderTypeL", "brTL", K::voexInteger, 3, "[60] Border Mode Left(no, single, double etc)"},
    {"BorderTypeT", "brTT", K::voexInteger, 3, "[61] Border Mode Top (no, single, double etc)"},
    {"BorderTypeR", "brTR", K::voexInteger, 3, "[62] Border Mode Right(no, single, double etc)"},
    {"BorderTypeB", "brTB", K::voexInteger, 3, "[63] Border Mode Bottom (no, single, double etc)"},
    {"BorderTypeDiaTLBR", "brTDa", K::voexInteger, 3, "[64] diagonal line top-left to bottom-right (RTF \\cldglu)"},
    {"BorderTypeDiaTRBL", "brTDb", K::voexInteger, 3, "[65] Diagonal Line - TopRight/BottomLeft"},
    {"BorderWidthL", "brWL", K::voexInteger, 3, "[66] Thickness left inner Line"},
    {"BorderWidthT", "brWT", K::voexInteger, 3, "[67] Thickness top inner Line"},
    {"BorderWidthR", "brWR", K::voexInteger, 3, "[68] Thickness right inner Line"},
    {"BorderWidthB", "brEB", K::voexInteger, 3, "[69] Thickness bottom inner Line"},
    {"BorderWidthDiaTLBR", "brWDa", K::voexInteger, 3, "[70] Diagonal Line - TopLeft/BottomRight"},
    {"BorderWidthDiaTRBL", "brWDb", K::voexInteger, 3, "[71] Diagonal Line - TopRight/BottomLeft"},
    {"BorderColorL", "brCL", K::voexCOLOR, 3, "[72] Color left inner Line"},
    {"BorderColorT", "brCT", K::voexCOLOR, 3, "[73] Color top inner Line"},
    {"BorderColorR", "brCR", K::voexCOLOR, 3, "[74] Color right inner Line"},
    {"BorderColorB", "brCB", K::voexCOLOR, 3, "[75] Color bottom inner Line"},
    {"BorderColorDiaTLBR", "brCDa", K::voexCOLOR, 3, "[76] Diagonal Line - TopLeft/BottomRight"},
    {"BorderColorDiaTRBL", "brCDb", K::voexCOLOR, 3, "[77] Diagonal Line - TopRight/BottomLeft"},
    {"BorderTypeH", "brTH", K::voexInteger, 3, "[78] Border Mode ALL INNER horizontal LINES - for table"},
    {"BorderWidthH", "brWH", K::voexInteger, 3, "[79] Thickness ALL INNER horizontal LINES - for table"},
    {"BorderColorH", "brCH", K::voexCOLOR, 3, "[80] Color ALL ALL INNER horizontal LINES - for table"},
    {"BorderTypeV", "brTV", K::voexInteger, 3, "[81] Border Mode ALL INNER vertical LINES - for table"},
    {"BorderWidthV", "brWV", K::voexInteger, 3, "[82] Thickness ALL INNER vertical LINES - for table"},
    {"BorderColorV", "brCV", K::voexCOLOR, 3, "[83] Color ALL ALL INNER vertical LINES - for table"},
    {"BorderTypeBar", "brTBa", K::voexInteger, 3, "[84] Border Mode ALL INNER vertical LINES - for table"},
    {"BorderWidthBar", "brWBa", K::voexInteger, 3, "[85] Thickness ALL INNER vertical LINES - for table"},
    {"BorderColorBar", "brCBa", K::voexCOLOR, 3, "[86] Color ALL ALL INNER vertical LINES - for table"},
    {"BorderType", "brT", K::voexInteger, 3, "[87] border line type for all lines around the box"},
    {"BorderWidth", "brW", K::voexInteger, 3, "[88] border thickness for all lines"},
    {"BorderColor", "brC", K::voexCOLOR, 3, "[89] border colour for all lines"},
    {"BorderFlags", "brFL", K::voexInteger, 3, "[90] border switch: must be set for any border to show"},
    {"PaddingAll", "Pall", K::voexInteger, 3, "[91] padding of all sides; overridden by PaddingLeft etc."},
    {"ParProtected", "ParProtect", K::voexInteger, 3, "[92] paragraph protected (no editing)"},
    {"ParKeep", "ParKeep", K::voexInteger, 3, "[93] keep the paragraph together"},
    {"ParKeepN", "ParKeepN", K::voexInteger, 3, "[94] keep the paragraph with the next"},
    {"paresD", "resD", K::voexInteger, 3, "[95] Reserved"},
    {"paresE", "resE", K::voexInteger, 3, "[96] Reserved"},
    {"paresF", "resF", K::voexInteger, 3, "[97] Reserved"},
    {"paresG", "resG", K::voexInteger, 3, "[98] Reserved"},
    {"paresH", "resH", K::voexInteger, 3, "[99] Reserved"},
    {"paresI", "resI", K::voexInteger, 3, "[100] Reserved"},
    {"paresJ", "resJ", K::voexInteger, 3, "[101] Reserved"},
    {"Box_HPositionMode", "bxHM", K::voexInteger, 3, "[102] horizontal positioning mode: normal, relative, absolute, fixed on page, alignment"},
    {"Box_VPositionMode", "bxVM", K::voexInteger, 3, "[103] vertical positioning mode: normal, relative, absolute, fixed on page"},
    {"BoxWidth", "bxW", K::voexInteger, 3, "[104] TABLES"},
    {"BoxHeight", "bxH", K::voexInteger, 3, "[105] TABLES"},
    {"BoxMinWidth", "bxMW", K::voexInteger, 3, "[106] minimum width"},
    {"BoxMinHeight", "bxMH", K::voexInteger, 3, "[107] minimum height; also the minimum row height"},
    {"BoxMaxWidth", "bxMxW", K::voexInteger, 3, "[108] TABLES"},
    {"BoxMaxHeight", "bxMxH", K::voexInteger, 3, "[109] maximum height; also the absolute (fixed) row height"},
    {"BoxOverflow", "bxOV", K::voexInteger, 3, "[110] overflow handling"},
    {"Box_XPos", "bxX", K::voexInteger, 3, "[111] reserved"},
    {"Box_YPos", "bxY", K::voexInteger, 3, "[112] reserved"},
    {"Boy_ZIndex", "bxZ", K::voexInteger, 3, "[113] stacking order (images)"},
    {"Box_TextDistanceX", "bxDistX", K::voexInteger, 3, "[114] horizontal distance from text on both sides of a frame, twips"},
    {"Box_TextDistanceY", "bxDistY", K::voexInteger, 3, "[115] vertical distance from text around a frame, twips"},
    {"Box_NoWrapMode", "bxNWR", K::voexInteger, 3, "[116] switch off text wrapping on the left/right side"},
    {"Box_TextFlow", "bxFlow", K::voexInteger, 3, "[117] reserved"},
    {"Box_Align", "bxA", K::voexInteger, 3, "[118] alignment of the box or image (overrides the position)"},
    {"BoxWidth_PC", "bxWpc", K::voexInteger, 3, "[119] width of a table or row in %"},
    {"BoxMarginLeft", "bxMargL", K::voexInteger, 3, "[120] left margin of the table"},
    {"BoxMarginRight", "bxMargR", K::voexInteger, 3, "[121] right margin of the table"},
    {"Display", "dspl", K::voexInteger, 3, "[122] none hides; for images: inline or block"},
    {"Visibility", "vis", K::voexInteger, 3, "[123] CSS visibility: visible, hidden, collapse, inherit"},
    {"VisibilityOptions", "visO", K::voexInteger, 3, "[124] reserved"},
    {"NoWrap", "nwrap", K::voexInteger, 3, "[125] 0 = neutral, otherwise a maximum length in characters"},
    {"ParID", "ID", K::voexInteger, 3, "[126] any value (paragraph id); never taken from a template"},
    {"ParFlags", "FL", K::voexInteger, 3, "[127] paragraph flags taken from RTF paragraph switches (keep, hyphenation, line numbering, widow control, page break before); used in styles only"},
    {"HTMLSyntax", "HTMSTX", K::voexInteger, 3, "[128] flags set by the HTML reader to use HTML instead of CSS syntax"},
    {"BANDFLAGS_1", "BANDFLAGS_1", K::voexInteger, 3, "[129] report band flags"},
    {"BANDFLAGS_2", "BANDFLAGS_2", K::voexInteger, 3, "[130] report band flags"},
    {"BANDPAR_1", "BANDPAR_1", K::voexInteger, 3, "[131] report band parameter"},
    {"BANDPAR_2", "BANDPAR_2", K::voexInteger, 3, "[132] report band parameter"},
    {"BANDPAR_STR", "BANDPAR_STR", K::voexSTRING, 3, "[133] report band parameter string"},
    {"CounterReset", "CounterReset", K::voexInteger, 3, "[134] counter reset: low word = counter id (0 = the current numbering style), high word = value"},
    {"CounterID", "CounterID", K::voexInteger, 3, "[135] Counter ID"},
    {"CounterIncrement", "CounterIncrement", K::voexInteger, 3, "[136] Counter Increment Value"},
    {"ContentBefore", "ContentBefore", K::voexInteger, 3, "[137] generated text before the element (CSS content)"},
    {"ContentAfter", "ContentAfter", K::voexInteger, 3, "[138] generated text after the element (CSS content)"},
    {"ContentDefault", "ContentDefault", K::voexInteger, 3, "[139] generated text when the element is empty (forms)"},
    {"LINENUM_INC", "LINENUM_INC", K::voexInteger, 3, "[140] line numbering: increment between printed line numbers (default 1)"},
    {"LINENUM_X", "LINENUM_X", K::voexInteger, 3, "[141] line numbering: distance of the number from the left text margin in twips (default 360)"},
    {"LINENUM_START", "LINENUM_START", K::voexInteger, 3, "[142] Start number"},
    {"LINENUM_FLAGS", "LINENUM_FLAGS", K::voexInteger, 3, "[143] Numbering flags"},
    {"COLUMNS", "COLUMNS", K::voexInteger, 3, "[144] Column Count - 0 to switch off"},
    {"COLUMN_X", "COLUMN_X", K::voexInteger, 3, "[145] space between columns in twips (default 720)"},
    {"COLFLAGS", "COLFLAGS", K::voexInteger, 3, "[146] Flags"},
    {"COLRES1", "COLRES1", K::voexInteger, 3, "[147] reserved for autoformat and width"},
    {"COLRES2", "COLRES2", K::voexInteger, 3, "[148] reserved"},
    {"COLRES3", "COLRES3", K::voexInteger, 3, "[149] reserved"},
    {"PAR_NAME", "PAR_NAME", K::voexSTRING, 3, "[150] name of the paragraph or cell (string table index); never inherited"},
    {"PAR_COMMAND", "PAR_COMMAND", K::voexSTRING, 3, "[151] command (calculation formula) of the paragraph or cell (string table index); never inherited"},
    {"PAR_FORMAT", "PAR_FORMAT", K::voexInteger, 3, "[152] display format of the paragraph or cell value"},
    {"paresA", "paresA", K::voexInteger, 3, "[153] reserved"},
    {"ParProtectStyle", "ProtectStyle", K::voexInteger, 3, "[154] The style may not be changed"},
    {"ParOnlyNumbers", "ParOnlyNum", K::voexInteger, 3, "[155] only accept numbers (for table calc!)"},
    {"ParOneLine", "ParOneLine", K::voexInteger, 3, "[156] No Linebreak on Input allowed"},
    {"paresB", "paresB", K::voexInteger, 3, "[157] reserved"},
    {"paresC", "paresC", K::voexInteger, 3, "[158] reserved"},
    {"NumberStart", "NumberStart", K::voexInteger, 3, "[159] a certain start number for numbering"},
    {"ParIsOutline", "ParIsOutline", K::voexInteger, 3, "[160] outline marker used by the PDF export; the value is the outline level"},
    {"ParOutlineBreak", "ParOutlineBreak", K::voexInteger, 3, "[161] Restart numbering"},
    {"paresK", "resK", K::voexInteger, 3, "[162] Maximum length for this paragraph."},
    {"ParCaption", "parcap", K::voexSTRING, 3, "[163] Caption for this paragraph or outline."},
    {"ParOptions", "paropt", K::voexSTRING, 3, "[164] Possible values for this paragraph"},
    {"ParInplace", "parinpl", K::voexSTRING, 3, "[165] classname of inplace editor"},
    {"paresO", "resO", K::voexInteger, 3, "[166] Reserved"},
    {"paresP", "paresP", K::voexInteger, 3, "[167] Reserved"},
    {"USERPROPA", "usrA", K::voexInteger, 3, "[168] User Property 1"},
    {"USERPROPB", "usrB", K::voexInteger, 3, "[169] User Property 2"},
    {"CellSpaceL", "clSL", K::voexInteger, 3, "[170] Cell distance between adjacent cells. (Left Cell Spacing)"},
    {"CellSpaceR", "clSR", K::voexInteger, 3, "[171] (Right Cell Spacing)"},
    {"CellSpaceT", "clST", K::voexInteger, 3, "[172] (Top Cell Spacing)"},
    {"CellSpaceB", "clSB", K::voexInteger, 3, "[173] (Bottom Cell pacing)"},
    {"CELLFlags", "clFL", K::voexInteger, 3, "[174] cell or row flags (see also the paragraph property set)"},
    {"COLWIDTH_PC", "clWpc", K::voexPERCENT, 3, "[175] Width of this cell in %"},
    {"COLWIDTH", "clW", K::voexInteger, 3, "[176] Width of this cell in twips"},
    {"ROWDefaultHeight", "gridrowheight", K::voexInteger, 3, "[177] default row height for grids"},
    {"CellUIOpt", "cUIOpt", K::voexInteger, 3, "[178] UI option for cell, i.e. dropdown"},
    {"CellRes2", "cResB", K::voexInteger, 3, "[179] reserved"},
}};

// Indexed by TOneWrtStyle value: its 15 entries run from afsBold (0) to afsUserdefined (14).
// NoProof (10), DoubleStrikeOut (11), Button (12) and Userdefined (14) have empty names. Adding or
// reordering enum members without changing this array gives bits wrong names, or leaves new bits
// without one.
constexpr std::array<std::string_view, 15> kStyleBitNames = {
    "Bold", "Italic", "Underline", "Strike", "Superscript", "Subscript", "Hidden", "Uppercase",
    "Smallcaps", "Lowercase", "", "", "", "Protected", ""};

}  // namespace

// Returns a pointer into the static table that stays valid for the whole run. Example: code 29
// maps to kCodes[28], the Alignment entry. Code 0, negative codes, 180, and the internal codes 181
// and 182 get nullptr.
const TVoAttrCodeInfo* attrCodeInfo(int code) noexcept {
  // This range test is the only guard before indexing the fixed-size table.
  if (code < voatFirstCode || code > voatLastCode) return nullptr;
  // The cast happens after the range test, so code − 1 is 0 to 178 and never wraps to a huge
  // size_t.
  return &kCodes[static_cast<std::size_t>(code - 1)];
}

// Codes without a table entry, including the internal 181 and 182, are treated as plain integers,
// so callers never need a null check.
TVoExpectedValueForCode attrCodeKind(int code) noexcept {
  const TVoAttrCodeInfo* info = attrCodeInfo(code);
  return info ? info->Kind : K::voexInteger;
}

// Each pass stops at its first match, and a lookup costs at most two linear scans of the 179
// entries.
int findAttrCodeByName(std::string_view name, bool abbreviated) noexcept {
  // An empty name returns 0 before any scan.
  if (name.empty()) return 0;
  // The short-name pass compares exactly, so "IL" finds IndentLeft (17) here, but "il" does not.
  // "il" then falls through to the full-name pass, finds no full name equal to it, and yields 0.
  if (abbreviated) {
    // Scanning downward means that if two entries share a short name, the higher code wins.
    for (int c = voatLastCode; c >= voatFirstCode; --c)
      if (kCodes[static_cast<std::size_t>(c - 1)].ShortName == name) return c;
  }
  // This pass runs in both modes. With abbreviated set, "indentleft" still finds 17 here after the
  // short pass misses. Without it, short names such as "IL" never match.
  for (int c = voatLastCode; c >= voatFirstCode; --c)
    if (platform::asciiEqualsIgnoreCase(kCodes[static_cast<std::size_t>(c - 1)].Name, name)) return c;
  // Code 0 is below voatFirstCode, so it can double as "not found".
  return 0;
}

// Returns true for every code from 0 to 255 except the eight listed, and false for those eight and
// for anything outside 0–255. The range also takes in 0, the internal 181 and 182, and numbers
// with no table entry, so those answer true as well. Examples: Alignment (29) gives true, ParID
// (126) gives false, 300 gives false.
bool isTemplateRedirectedCode(int code) noexcept {
  switch (code) {
    // Group level, paragraph protection, the two keep flags, the paragraph id, the paragraph name
    // and the two user properties are the only codes inside 0–255 answered with false.
    case voat::GROUPLEVEL:
    case voat::ParProtected:
    case voat::ParKeep:
    case voat::ParKeepN:
    case voat::ParID:
    case voat::PAR_NAME:
    case voat::USERPROPA:
    case voat::USERPROPB:
      return false;
    // Every other value reaches this branch, including negatives, which then fail the lower bound.
    default:
      return code >= 0 && code <= 255;
  }
}

// TOneWrtStyle is one byte wide, so a value cast from outside the enum can reach 255. Anything
// from 15 up yields an empty view instead of reading past the array. Example: afsProtected (13)
// gives "Protected", while afsButton (12) gives an empty view, the same result as an out-of-range
// value.
std::string_view styleBitName(TOneWrtStyle s) noexcept {
  return s < kStyleBitNames.size() ? kStyleBitNames[s] : std::string_view{};
}

}  // namespace folion::wp
