#pragma once
// The attribute code vocabulary: every formatting property is one numbered code (1–179) with a
// signed 24-bit value. Readers, writers, the formatter and the painter name properties only by
// these numbers, so the numbers, names and short names are a stored-file interface.

#include <cstdint>
#include <string_view>

namespace folion::wp {

enum class TVoExpectedValueForCode : std::uint8_t {
  voexInteger = 0,
  voexTW = 1,       // twips
  voexBITS = 2,     // bit set
  voexPERCENT = 3,
  voexPT = 4,       // points × 100
  voexFONT = 5,     // font table index
  voexCHARSET = 6,
  voexCOLOR = 7,    // palette index
  voexSTRING = 8,   // string table index
  voexBOOL = 9,
};

struct TVoAttrCodeInfo {
  std::string_view Name;
  std::string_view ShortName;
  TVoExpectedValueForCode Kind;
  std::uint8_t Group;             // 0–3, for callers that list attributes
  std::string_view Description;   // begins with "[code]"
};

inline constexpr int voatFirstCode = 1;
inline constexpr int voatLastCharCode = 16;
inline constexpr int voatLastCode = 179;
// Internal codes: never written to the attribute string. 181 holds the next style's name
// (string table index); 182 is reserved for the style collection.
inline constexpr int voatNextStyleName = 181;
inline constexpr int voatInternal182 = 182;

// nullptr for codes outside 1–179.
const TVoAttrCodeInfo* attrCodeInfo(int code) noexcept;
// The kind of a code; voexInteger for codes without a table entry.
TVoExpectedValueForCode attrCodeKind(int code) noexcept;
inline bool isCharAttrCode(int code) noexcept { return code >= 1 && code <= voatLastCharCode; }

// Name lookup as the attribute string reader does it: when `abbreviated`, the short names
// (case-sensitive) first; then, or otherwise, the full names without regard to ASCII case.
// Both scan from 179 down to 1. Returns 0 when nothing matches.
int findAttrCodeByName(std::string_view name, bool abbreviated) noexcept;

// Codes that stay with the holder itself when the holder is bound to a template paragraph.
bool isTemplateRedirectedCode(int code) noexcept;

// Character style bits (values of CharStyleMask / CharStyleON): bit n is element n.
enum TOneWrtStyle : std::uint8_t {
  afsBold = 0,
  afsItalic,
  afsUnderline,
  afsStrikeOut,
  afsSuper,
  afsSub,
  afsHidden,
  afsUppercaseStyle,
  afsSmallCaps,
  afsLowercaseStyle,
  afsNoProof,
  afsDoubleStrikeOut,
  afsButton,
  afsProtected,
  afsUserdefined,
};
inline constexpr std::uint32_t styleBit(TOneWrtStyle s) noexcept { return 1u << s; }
inline constexpr std::uint32_t afsAllStyleBits = 0x7FFF;
// The name a user interface shows for a style bit; empty for the bits that have none.
std::string_view styleBitName(TOneWrtStyle s) noexcept;

// Named code constants. CharSpacing and CharLevel hold signed meanings but, as character
// values (0…65535), readers store them offset by 0x8000 for the compressed/lowered side.
namespace voat {
inline constexpr int CharFont = 1;
inline constexpr int CharCharset = 2;
inline constexpr int CharFontSize = 3;
inline constexpr int CharWidth = 4;
inline constexpr int CharEffect = 5;
inline constexpr int CharStyleMask = 6;
inline constexpr int CharStyleON = 7;
inline constexpr int CharColor = 8;
inline constexpr int CharBGColor = 9;
inline constexpr int CharSpacing = 10;
inline constexpr int CharLevel = 11;
inline constexpr int CharHighlight = 12;
inline constexpr int UnderlineMode = 13;
inline constexpr int UnderlineColor = 14;
inline constexpr int TextLanguage = 15;
inline constexpr int CharStyleSheet = 16;
inline constexpr int IndentLeft = 17;
inline constexpr int IndentRight = 18;
inline constexpr int IndentFirst = 19;
inline constexpr int SpaceBefore = 20;
inline constexpr int SpaceAfter = 21;
inline constexpr int LineHeight = 22;
inline constexpr int SpaceBetween = 23;
inline constexpr int PaddingLeft = 24;
inline constexpr int PaddingRight = 25;
inline constexpr int PaddingTop = 26;
inline constexpr int PaddingBottom = 27;
inline constexpr int WordSpacing = 28;
inline constexpr int Alignment = 29;
inline constexpr int VertAlignment = 30;
inline constexpr int NumberStyle = 31;
inline constexpr int NumberLevel = 32;
inline constexpr int NumberMode = 33;
inline constexpr int NumberTEXTB = 34;
inline constexpr int NumberTEXTA = 35;
inline constexpr int NumberTEXT = 36;
inline constexpr int Number_STARTAT = 37;
inline constexpr int Number_ALIGN = 38;
inline constexpr int Number_SPACE = 39;
inline constexpr int NumberFONT = 40;
inline constexpr int NumberFONTSIZE = 41;
inline constexpr int NumberFONTColor = 42;
inline constexpr int NumberFONTSTYLES = 43;
inline constexpr int NumberINDENT = 44;
inline constexpr int NumberFLAGS = 45;
inline constexpr int NumberPICTURE = 46;
inline constexpr int Number_Group = 47;
inline constexpr int Number_Abstract = 48;
inline constexpr int Number_RES3 = 49;
inline constexpr int BGColor = 50;
inline constexpr int FGColor = 51;
inline constexpr int ShadingValue = 52;
inline constexpr int ShadingType = 53;
inline constexpr int BGBitMap = 54;
inline constexpr int BGBitMapMode = 55;
inline constexpr int AParRes1 = 56;
inline constexpr int AParRes2 = 57;
inline constexpr int AParRes3 = 58;
inline constexpr int GROUPLEVEL = 59;
inline constexpr int BorderTypeL = 60;
inline constexpr int BorderTypeT = 61;
inline constexpr int BorderTypeR = 62;
inline constexpr int BorderTypeB = 63;
inline constexpr int BorderTypeDiaTLBR = 64;
inline constexpr int BorderTypeDiaTRBL = 65;
inline constexpr int BorderWidthL = 66;
inline constexpr int BorderWidthT = 67;
inline constexpr int BorderWidthR = 68;
inline constexpr int BorderWidthB = 69;
inline constexpr int BorderWidthDiaTLBR = 70;
inline constexpr int BorderWidthDiaTRBL = 71;
inline constexpr int BorderColorL = 72;
inline constexpr int BorderColorT = 73;
inline constexpr int BorderColorR = 74;
inline constexpr int BorderColorB = 75;
inline constexpr int BorderColorDiaTLBR = 76;
inline constexpr int BorderColorDiaTRBL = 77;
inline constexpr int BorderTypeH = 78;
inline constexpr int BorderWidthH = 79;
inline constexpr int BorderColorH = 80;
inline constexpr int BorderTypeV = 81;
inline constexpr int BorderWidthV = 82;
inline constexpr int BorderColorV = 83;
inline constexpr int BorderTypeBar = 84;
inline constexpr int BorderWidthBar = 85;
inline constexpr int BorderColorBar = 86;
inline constexpr int BorderType = 87;
inline constexpr int BorderWidth = 88;
inline constexpr int BorderColor = 89;
inline constexpr int BorderFlags = 90;
inline constexpr int PaddingAll = 91;
inline constexpr int ParProtected = 92;
inline constexpr int ParKeep = 93;
inline constexpr int ParKeepN = 94;
inline constexpr int paresD = 95;
inline constexpr int paresE = 96;
inline constexpr int paresF = 97;
inline constexpr int paresG = 98;
inline constexpr int paresH = 99;
inline constexpr int paresI = 100;
inline constexpr int paresJ = 101;
inline constexpr int Box_HPositionMode = 102;
inline constexpr int Box_VPositionMode = 103;
inline constexpr int BoxWidth = 104;
inline constexpr int BoxHeight = 105;
inline constexpr int BoxMinWidth = 106;
inline constexpr int BoxMinHeight = 107;
inline constexpr int BoxMaxWidth = 108;
inline constexpr int BoxMaxHeight = 109;
inline constexpr int BoxOverflow = 110;
inline constexpr int Box_XPos = 111;
inline constexpr int Box_YPos = 112;
inline constexpr int Boy_ZIndex = 113;
inline constexpr int Box_TextDistanceX = 114;
inline constexpr int Box_TextDistanceY = 115;
inline constexpr int Box_NoWrapMode = 116;
inline constexpr int Box_TextFlow = 117;
inline constexpr int Box_Align = 118;
inline constexpr int BoxWidth_PC = 119;
inline constexpr int BoxMarginLeft = 120;
inline constexpr int BoxMarginRight = 121;
inline constexpr int Display = 122;
inline constexpr int Visibility = 123;
inline constexpr int VisibilityOptions = 124;
inline constexpr int NoWrap = 125;
inline constexpr int ParID = 126;
inline constexpr int ParFlags = 127;
inline constexpr int HTMLSyntax = 128;
inline constexpr int BANDFLAGS_1 = 129;
inline constexpr int BANDFLAGS_2 = 130;
inline constexpr int BANDPAR_1 = 131;
inline constexpr int BANDPAR_2 = 132;
inline constexpr int BANDPAR_STR = 133;
inline constexpr int CounterReset = 134;
inline constexpr int CounterID = 135;
inline constexpr int CounterIncrement = 136;
inline constexpr int ContentBefore = 137;
inline constexpr int ContentAfter = 138;
inline constexpr int ContentDefault = 139;
inline constexpr int LINENUM_INC = 140;
inline constexpr int LINENUM_X = 141;
inline constexpr int LINENUM_START = 142;
inline constexpr int LINENUM_FLAGS = 143;
inline constexpr int COLUMNS = 144;
inline constexpr int COLUMN_X = 145;
inline constexpr int COLFLAGS = 146;
inline constexpr int COLRES1 = 147;
inline constexpr int COLRES2 = 148;
inline constexpr int COLRES3 = 149;
inline constexpr int PAR_NAME = 150;
inline constexpr int PAR_COMMAND = 151;
inline constexpr int PAR_FORMAT = 152;
inline constexpr int paresA = 153;
inline constexpr int ParProtectStyle = 154;
inline constexpr int ParOnlyNumbers = 155;
inline constexpr int ParOneLine = 156;
inline constexpr int paresB = 157;
inline constexpr int paresC = 158;
inline constexpr int NumberStart = 159;
inline constexpr int ParIsOutline = 160;
inline constexpr int ParOutlineBreak = 161;
inline constexpr int paresK = 162;
inline constexpr int ParCaption = 163;
inline constexpr int ParOptions = 164;
inline constexpr int ParInplace = 165;
inline constexpr int paresO = 166;
inline constexpr int paresP = 167;
inline constexpr int USERPROPA = 168;
inline constexpr int USERPROPB = 169;
inline constexpr int CellSpaceL = 170;
inline constexpr int CellSpaceR = 171;
inline constexpr int CellSpaceT = 172;
inline constexpr int CellSpaceB = 173;
inline constexpr int CELLFlags = 174;
inline constexpr int COLWIDTH_PC = 175;
inline constexpr int COLWIDTH = 176;
inline constexpr int ROWDefaultHeight = 177;
inline constexpr int CellUIOpt = 178;
inline constexpr int CellRes2 = 179;
}  // namespace voat

}  // namespace folion::wp
