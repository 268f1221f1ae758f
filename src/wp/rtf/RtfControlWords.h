#pragma once
// The RTF control-word table: one constexpr list, sorted at compile time, looked up by binary
// search. Each entry names what the reader does with the word; unknown words are ignored.

#include <cstdint>
#include <span>
#include <string_view>

namespace folion::wp {

// What a word does with its value (TagAction).
enum class TVoRTFTagAction : std::uint8_t {
  voraChar = 1,         // stands for one character: ActionID is its code
  voraDestination = 2,  // opens a destination
  voraProperty = 3,     // sets a property
  voraSectionDefault = 4,
};

// Handlers the reader dispatches to (ActionID of property and destination words).
enum class TVoRTFActionID : std::uint16_t {
  None = 0,
  Ignore,
  // character formatting
  Plain, Bold, Italic, Underline, UlNone, UlMode, UlColor, Strike, StrikeD, Hidden, Caps, SCaps,
  Lower, Shadow, Effect, Protect, Button, UserStyle, Highlighted, CustCS, Super, Sub, NoSuperSub,
  Up, Dn, Font, FontSize, ExpndTw, Expnd, CharScaleX, Color, BgColor, Lang, CharStyle, SoftHyphen,
  TextObjectWord, UnicodeObject, FootnoteChar, RtlCh, LtrCh,
  // document
  AnsiCpg, Deff, DefTab, Uc, UnicodeChar, Bin, Generator,
  // paragraph
  Par, Line, Page, PageBB, Column, Pard, LeftIndent, RightIndent, FirstIndent, SpaceBefore,
  SpaceAfter, LineSpacing, LineMult, Align, VertAlign, Keep, KeepN, ParProt, WidowCtl, RtlPar,
  OutlineLevel, Toc, OutlineBreak, ParID, ParFlags, CellFrm, MaxPar, NoWrap, ParHide, ReadOnly,
  ParStyle, ListOverride, ListLevelNr, TabKind, TabFill, TabColor, TabPos, TabBar, Shading,
  ShadingBg, ShadingFg, ShadingType, BorderSide, BorderStyle, BorderWidth, BorderColor,
  BorderSpace, PageBorder, IgnorePar,
  // tables
  InTable, Itap, Trowd, Cellx, Cell, NestCell, Row, NestRow, RowLeft, RowGap, RowHeight,
  RowAlign, RowFlag, RowPadding, RowPaddingUnit, RowSpacing, RowSpacingUnit, RowWidth,
  RowWidthUnit, CellMerge, CellVMerge, CellWidth, CellWidthUnit, CellPadding, CellPaddingUnit,
  CellShading, CellBg, CellFg, CellShadingType, CellVertAlign, TableStart, TableEnd, AutoFit,
  RowIndex, CellDefStatus,
  // sections and page
  Sect, Sectd, SectBreak, PgnStart, PgnRestart, SectionPg, TitlePg, FacingP, Landscape,
  MarginMirror, PaperW, PaperH, MargL, MargR, MargT, MargB, HeaderY, FooterY, Cols, ColsX,
  LineBetCol,
  // fields, objects, pictures, shapes
  FormField, FieldPriv, PicW, PicH, PicWGoal, PicHGoal, PicScaleX, PicScaleY, PicCrop, PicType,
  PicBpp, PicProp, ShpLeft, ShpTop, ShpRight, ShpBottom, ShpWrap, ShpPosProp, ObjProp, ObjPair, HorzLine, ListProp, PnProp,
  FieldEdit, Marker, StyleProp, FontCharset, FontCodePage, ColorRed, ColorGreen, ColorBlue,
  // destinations
  DstSkip, DstFontTbl, DstColorTbl, DstStyleSheet, DstListTable, DstList, DstListName,
  DstListLevel, DstLevelText, DstListOverrideTable, DstListOverride, DstListText, DstPn,
  DstPnText, DstInfo, DstInfoItem, DstUserProps, DstPropName, DstStaticVal, DstGenerator,
  DstHeader, DstFooter, DstFootnote, DstBookmarkStart, DstBookmarkEnd, DstField, DstFldInst,
  DstFldRslt, DstFfName, DstFfDefText, DstPict, DstShpPict, DstNonShpPict, DstShp, DstShpInst,
  DstShpRslt, DstShpTxt, DstSp, DstSn, DstSv, DstNestTableProps, DstParName, DstCellName,
  DstCellCom, DstVoTable, DstElementName, DstQuillet, DstObject, DstObjResult, DstText,
  DstVoBinData, DstUpr, DstUd, DstPnSecLvl, DstBackImage, DstPicName,
  DstPicSource, DstExtraData, DstMergeVar, DstMergePar, DstFldParam, DstFfOther,
};

struct TVoRTFTagParams {
  std::string_view Name;  // lower case
  std::int32_t DefaultValue;
  bool UseDefaultValue;   // the value is always DefaultValue, whatever number follows
  TVoRTFTagAction TagAction;
  TVoRTFActionID ActionID;
};

// The whole table, sorted by name (byte order), names unique.
std::span<const TVoRTFTagParams> rtfControlWords() noexcept;
// nullptr for words the table does not know. `name` must already be lower case.
const TVoRTFTagParams* findRtfControlWord(std::string_view name) noexcept;

}  // namespace folion::wp
