#pragma once
// TVoRTFReader: reads RTF bytes into a loaded body (paragraph chains, blocks, sections,
// variables) on a shared properties object. Table-driven: the control-word table names the
// handler, a group stack scopes the state that braces scope, a destination on each frame tells
// what the text of the group means.

#include "wp/model/attributes/CharAttr.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/rtf/RtfControlWords.h"
#include "wp/rtf/RtfLoadResult.h"
#include "wp/rtf/RtfTokenizer.h"
#include "platform/core/InputLimits.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace folion::platform {
class CodePage;
}

namespace folion::wp {

class TQuilletBasicEnviroment;

class TVoRTFStyleCollection;
class TVoRTFNumberStyleCollection;
class TVoTextObjEx;
class TVoObject;
class TVoObjectOwnerList;

// Destinations: what the text of a group means.
enum class TVoRDS : std::uint8_t {
  rdsNorm, rdsSkip, rdsSkipText, rdsAnyString, rdsFontTbl, rdsColorTable, rdsNestRowProps, rdsPicture,
  rdsPicName, rdsPicSource, rdsField, rdsFieldStringBuilder, rdsFldrSlt, rdsFieldParams, rdsParName,
  rdsCellName, rdsCellCommand, rdsStyleSheet, rdsListtable, rdsList, rdsListName, rdsListLevel,
  rdsListOverrideTable, rdsListOverride, rdsLevelText, rdsPNDef, rdsPNTextA, rdsPNTextB,
  rdsInfoGroup, rdsInfoItem, rdsInfoItemName, rdsUserProps, rdsFootnote, rdsBookmark, rdsQLTObject, rdsHeader,
  rdsFooter, rdsVoTable, rdsMergeVar, rdsMergePar, rdsElementName, rdsShpinst, rdsShprslt,
  rdsShpText, rdsShpSP, rdsShpSN, rdsShpSV, rdsVoBinInfo, rdsVoBinName, rdsVoBinDataHex, rdsffname,
  rdsffdeftext, rdsvoextradata, rdsvoobjdata,
};

struct TVoRTFReaderOptions {
  int CodePage = 0;              // "-codepage": 0 = 1252 (the RTF default)
  bool IgnoreStylesheet = false; // "-nostyles"
  bool IgnoreHeaderFooter = false;
  bool IgnoreFonts = false;
  bool IgnoreFontSize = false;
  bool IgnoreGraphics = false;
  bool IgnoreSections = false;
  bool IgnoreRowMerge = false;
  bool IgnoreRowHeight = false;
  bool IgnoreBookmarks = false;
  bool IgnoreFontStyle = false;
  bool NoCharStyles = false;
  bool NoParStyles = false;
  bool ParAsNewLine = false;
  bool SingleLevelBookmarks = false;
  bool NoRTFStartTags = false;   // an excess "}" does not end reading
  bool ClipboardOperation = false;
  bool DontFixAttr = false;      // "-dontfixattr": paragraphs keep attributes equal to their style
  bool KeepListText = false;     // "\listtext" kept as text
  // Style sheet and clean-up.
  bool OnlyAddUsedStyles = false;  // "-onlyusedstyles": a style is created when text first uses it
  bool DontOverwriteStyles = false;  // "-dontoverwritestyles": existing styles keep their attributes
  bool DontUseParStyles = false;   // "-dontuseparstyles": the clean-up drops paragraph styles
  bool DontDeleteAttrEqualToParStyle = false;  // no clean-up at all
  bool IgnoreUnknownStyles = false;  // only styles the collection already has are used
  // Styles one load makes at most: the collection finds styles by a linear search, so a sheet of
  // many thousand styles that text all uses would make loading quadratic. Real sheets stay far
  // below; styles past the cap are not made and their paragraphs keep their own formatting.
  int MaxStyles = 4000;
  // The load fills a whole document (not a clipboard or body-only load): its default text
  // attributes take the RTF default font, and text loses what equals them.
  bool DocumentDefaults = false;
  // Other reader words.
  bool IgnoreTableWidth = false;   // "-ignoretablewidth": tables take no width from their rows
  bool IgnoreTableSETags = false;  // "-ignoretablesetags"
  bool NoParNames = false;         // "-noparnames": "\voparname" groups are skipped
  bool NoPageBreaks = false;       // "-nopagebreaks": "\page" is ignored
  bool IgnoreKeepN = false;        // "-ignorekeepn": "\keepn" is ignored
  // What the framework's load options (and base option words) leave out.
  bool IgnoreListTable = false;          // "-nonumstyles", loIgnoreListTable: "\listtable" skipped
  bool IgnoreOldStyleListTable = false;  // loIgnoreOldStyleListTable: "\pnseclvl" skipped
  bool IgnoreNumberDefs = false;         // loIgnoreNumberDefs: "\pn" skipped
  bool IgnoreQuilletObjects = false;     // "\quillet" skipped: the picture written after it is read
  bool IgnorePageFrame = false;          // the page-border words are ignored
  bool IgnoreDefaultTabstop = false;     // "\deftab" is ignored
  bool NoPageInfo = false;  // "-nopageinfo", loIgnorePageSize, body-only: the target keeps its page layout
  bool DontAddFonts = false;   // loIgnoreFonts: fonts map to the document's fonts, none is added
  bool NoVariables = false;    // info items, user properties and named data do not become variables
  bool PrintHeaderFooterParameter = false;  // "\voprheadfoot" sets the document's parameter
  // Stored for the field and picture code: "-hieditfields", "-readqlt4fields", "-callrequesthttpimage".
  bool HiEditFields = false;
  bool ReadQLT4Fields = false;
  bool CallRequestHTTPImage = false;
  double PresetQuilletVersion = 0;
  // Embedded objects read from the input go into this list (the document's); without one the
  // load result keeps them.
  TVoObjectOwnerList* ObjectOwner = nullptr;
  // The format registry the load runs with: pictures and object data become objects of its
  // object classes. None: they stay placeholders that keep their bytes.
  const TQuilletBasicEnviroment* Environment = nullptr;
  InputLimits Limits = InputLimits::defaults();
  // The folder of the file being read: linked pictures are read from inside it, and only from
  // there. Empty: no file is read.
  std::u16string LoadPath;

  // Reads the format option words ("-nostyles," …) of a format name.
  void SetOptions(std::string_view optstr);
};

class TVoRTFReader {
public:
  // Tables nest at most this deep; deeper \itap levels read as this depth.
  static constexpr int kMaxTableDepth = 64;
  static constexpr int kMaxCellsPerRow = 301;  // further cells of a row share the last one
  static constexpr int kMaxFonts = 32000;      // higher font numbers are ignored (table kept by number)
  static constexpr int kMaxColors = 1024;      // colour entries past it are dropped; real tables stay below
  static constexpr int kMaxFieldDepth = 32;    // deeper fields are reported and their instructions skipped
  // Bits of the character effect code that the effect words set.
  static constexpr int kCharEffectShadow = 1;
  static constexpr int kCharEffectEmboss = 2;
  static constexpr int kCharEffectImprint = 4;
  static constexpr int kCharEffectOutline = 8;
  static constexpr int kCharEffectAnimated = 16;

  // The character formatting that ends up in the text is interned on `props`; styles, when a
  // collection is given, are created there.
  explicit TVoRTFReader(TVoRTFProps& props, TVoRTFStyleCollection* styles = nullptr);
  ~TVoRTFReader();
  TVoRTFReader(const TVoRTFReader&) = delete;
  TVoRTFReader& operator=(const TVoRTFReader&) = delete;

  TVoRTFReaderOptions& Options() noexcept { return FOptions; }
  void SetOptions(std::string_view optstr) { FOptions.SetOptions(optstr); }

  // True when the bytes look like RTF ("{\rtf" at the start, blanks allowed before).
  static bool MatchesContent(std::string_view data) noexcept;

  // Parses the whole input. Raises only for limits and internal faults; malformed RTF is read
  // as far as it goes and its faults end up in Problems/Status.
  TVoRTFLoadResult Parse(std::string_view data);

private:
  struct ParState;
  struct Frame;
  struct Flow;
  struct TableLevel;
  struct FieldState;
  struct PictState;
  struct FontEntry {
    int DocFont = -1;
    int Charset = -1;
    int CodePage = 0;
  };
  struct Decoder;

  // ---- main loop (RtfReader.cpp) ----
  void reset();
  void run();
  void pushGroup();
  bool popGroup();  // false: the document ended
  void handleWord(const TVoRTFTokenizer::Token& t, bool starred);
  void handleSymbol(char s);
  void handleText(std::string_view bytes);
  void handleByte(std::uint8_t b);
  void emitChar(char32_t c);
  void emitUnicodeValue(std::int32_t v);
  void flushPendingSurrogate();
  void resetPendingBytes() noexcept { FPendingLead = -1; }
  Decoder& decoder(int codePage);
  void setCodePage(int codePage);
  void problem(std::string text);
  void status(int code, std::string text);

  // ---- character and paragraph properties (RtfReaderProps.cpp) ----
  void charProperty(const TVoRTFTagParams& e, int v, bool hasParam);
  void parProperty(const TVoRTFTagParams& e, int v, bool hasParam, bool sectionDefault);
  void setStyleBit(TOneWrtStyle bit, bool on);
  std::uint32_t currentAttrIndex();
  ParState& writablePar();
  const ParState& par() const;
  int mapColor(int rtfColor) const noexcept;
  void plain();

  // ---- paragraphs, tables, sections (RtfReaderStructure.cpp) ----
  TParagraph& textParagraph();
  void endParagraph();
  void applyParState(TParagraph& p, const ParState& s);
  void ensureDepth(int depth);
  void openTable(int level);
  void openRow(int level);
  void openCell(int level);
  void endCell(int level);
  void endRow(int level);
  void closeTablesFrom(int level);
  void finishRowGeometry(TableLevel& lvl, int level);
  int requiredDepth() const;
  int rowDefDepth() const;
  void startSection();
  bool sectionBreaksPage() const;
  void pageLayoutWord(const TVoRTFTagParams& e, int v, bool sectionDefault);
  Flow& flow() { return *FFlows[FCurFlow]; }
  void finishFlow(Flow& f);

  // ---- destinations and group ends (RtfReaderDestinations.cpp) ----
  void destination(const TVoRTFTagParams& e, int v, bool hasParam);
  void groupEnd(Frame& child, Frame& parent);
  void fontTableText(std::string_view bytes);
  void finishFontEntry();
  void colorTableText(std::string_view bytes);
  void colorComponent(int which, int v);
  void finishField(FieldState& f);
  void fieldInstructionDone(FieldState& f);
  void finishPicture();
  void insertObject(std::unique_ptr<TVoTextObjEx> obj, char16_t placeholder);
  int openBlock(TVoRTFBlockKind kind, TVoRTFBlockRange range, std::u16string name, bool deleted);
  void collect(std::string_view bytes);
  std::u16string takeCollected();

  // ---- own objects, named binary data, report bands, page frame (RtfReaderObjects.cpp) ----
  struct ObjectState;
  // True when the destination was this file's (the group is then set up or skipped).
  bool objectDestination(const TVoRTFTagParams& e, int v);
  // True when the group that ended was this file's.
  bool objectGroupEnd(const Frame& child, const Frame& parent);
  // Sees every property word first; keeps what the next inline object or the section needs.
  // True when the word is fully handled here.
  bool objectWord(const TVoRTFTagParams& e, int v);
  void objectHexText(std::string_view bytes);
  // The properties written before an inline object, taken by the object inserted next.
  void applyPendingObjectProps(TVoTextObjEx& obj);
  void quilletField(std::string_view rest);
  void insertStreamObject();
  // Where embedded objects read from the input go: the target's list, else the result's.
  TVoObjectOwnerList& embeddedObjectOwner();
  // ---- pictures, shapes, horizontal lines (RtfReaderPictures.cpp) ----
  struct ObjectProps;
  struct ShapeState;
  struct BackImage;
  bool startPicture();
  void pictureWord(const TVoRTFTagParams& e, int v);
  void objectProperty(const TVoRTFTagParams& e, int v);
  void shapeWord(const TVoRTFTagParams& e, int v);
  void horizontalLineWord(const TVoRTFTagParams& e, int v);
  void startShape();
  void shapeEnd();
  void shapePropertyDone(TVoRDS which);
  bool pictureDestination(const TVoRTFTagParams& e, int v);
  void pictureDestinationEnd(const Frame& child);
  // A paragraph is finished: the background image waiting for it is applied and object words
  // whose object never came are dropped.
  void finishParagraphPictures(TParagraph& p);
  void includePictureDone(FieldState& f);
  std::unique_ptr<TVoObject> createEmbeddedObject(std::string_view ext);
  void placeImage(std::unique_ptr<TVoTextObjEx> obj);

  // ---- styles (RtfReaderStyles.cpp) ----
  void styleEntryWord(const TVoRTFTagParams& e, int v);
  void styleEntryDone(const Frame& entry);
  void createStyles();
  // The document style for an RTF style number ("\s" or "\cs"), created on first use when it
  // was not created with the style sheet; 0 when there is none.
  int docStyleFor(int rtfNr, bool charStyle);
  int createStyle(std::size_t info);
  void linkStyles();
  // ---- parse-end clean-up (RtfReaderCleanup.cpp) ----
  void cleanUp();

  // ---- list tables (RtfReaderLists.cpp) ----
  TVoRTFNumberStyleCollection* numberStyles() const;
  bool listDestination(const TVoRTFTagParams& e);
  void listProperty(const TVoRTFTagParams& e, int v);
  struct ListNumbering {
    int Style = 0;  // number style id, 0 = none
    int Level = 0;  // level in the outline group (1–9), 0 for a single-level list
    int Override = -1;  // index into FListOverrides
  };
  struct LevelDef;
  ListNumbering numberStyleFor(int ls, int ilvl);
  void applyListNumbering(TParagraph& p, const ParState& s);
  void applyStyleNumbering();
  LevelDef* levelBeingRead(int level);
  void levelTextDone(int level);
  void listLevelDone(const Frame& level, const Frame& list);
  void pnProperty(const TVoRTFTagParams& e, int v);
  void pnDone();
  void pnParagraph(ParState& s);
  bool pnSectionLevel(int level);

  TVoRTFProps& FProps;
  TVoRTFStyleCollection* FStyles;
  TVoRTFReaderOptions FOptions;
  TVoRTFTokenizer* FTok = nullptr;
  TVoRTFLoadResult FResult;

  std::vector<Frame> FStack;
  std::size_t FIgnoredDepth = 0;  // braces counted past the nesting cap
  std::vector<ParState> FParStates;
  std::vector<std::unique_ptr<Flow>> FFlows;
  std::size_t FCurFlow = 0;

  // code pages
  int FDocCodePage = 1252;
  std::unordered_map<int, std::unique_ptr<Decoder>> FDecoders;
  Decoder* FDecoder = nullptr;
  int FPendingLead = -1;
  char16_t FPendingHigh = 0;

  // character attributes: the set in force is interned only when text needs it
  bool FAttrDirty = true;
  std::uint32_t FAttrIndex = 0;
  bool FSoftHyphen = false;

  // tables: font, colour
  std::vector<FontEntry> FFonts;
  int FDeff = 0;
  bool FDeffSeen = false;
  int FFontEntryNr = -1;
  int FFontEntryCharset = -1;
  std::string FFontEntryName;
  std::vector<int> FColorMap;
  int FColorR = 0, FColorG = 0, FColorB = 0;
  bool FColorEntryOpen = false;

  // document state
  TVoRTFPageLayout FLayout;
  int FSectionID = 0;
  bool FSectionPending = false;
  bool FPageBreakPending = false;
  bool FColumnBreakPending = false;  // \column: the next paragraph starts a column
  int FLastAction = 0;
  bool FLastWasPar = false;

  // fields, objects
  std::vector<FieldState> FFields;
  std::unique_ptr<PictState> FPict;
  std::unique_ptr<ObjectState> FObj;
  // Set by own object data whose object writes its own RTF: the picture that follows it is the
  // same object for other readers and is not read.
  bool FIgnoreNextPict = false;
  std::string FCollect;  // the string builder of names, info items, styles…
  std::u16string FInfoName;
  std::u16string FPropName;
  int FBookmarkOpen = 0;
  std::vector<std::u16string> FOpenBookmarks;
  int FFootnoteCount = 0;
  TParagraph* FFootnoteMarkPar = nullptr;  // where "\chftn" put its "?"
  int FFootnoteMarkPos = -1;
  int FRawParam = 0;  // the number of the word being handled, also for fixed-value words
  int FTextBoxCount = 0;
  std::u16string FElementName;
  int FShapeDepth = 0;
  bool FLastShpPictUnknown = false;
  std::unique_ptr<ObjectProps> FObjProps;
  std::unique_ptr<ShapeState> FShape;
  std::unique_ptr<BackImage> FBackImage;
  std::size_t FImageCount = 0;
  TVoTextObjEx* FLastImage = nullptr;   // the image placed last, for INCLUDEPICTURE
  std::array<int, 4> FHorzLine{};        // offsets, colour, width of the next horizontal line
  std::vector<TVoRTFStyleInfo> FStyleInfos;
  TVoRTFStyleInfo FStyleEntry;
  bool FInStyleEntry = false;
  // RTF number → index into FStyleInfos; paragraph and character styles number apart.
  std::unordered_map<int, std::size_t> FParStyleIndex, FCharStyleIndex;
  // Per entry of FStyleInfos: the collection number, 0 = not created yet, −1 = none.
  std::vector<int> FStyleDocNr;
  std::vector<bool> FStyleWritten;  // this load gave the style its attributes (and so its links)
  int FStylesMade = 0;
  struct LevelDef {
    int Nfc = 0;
    std::u16string TextB, TextA;  // around the level's number
    std::u16string Text;          // the whole text when it shows several levels' numbers
    std::u16string Literal;       // a text without a number: a bullet's character
    int Start = 0;                // "\levelstartat"; 0 = not given
    int Jc = 0, Indent = 0, Space = 0;  // "\leveljc", "\levelindent", "\levelspace"
    std::vector<std::pair<int, int>> ParAttrs;  // indents read inside the level
    int Font = 0;                 // document font index + 1; 0 = none
    int Size = 0, Color = 0;      // the number's own size (1/100 pt) and colour + 1
    int Follow = 0;               // "\levelfollow": 0 tab, 1 space, 2 nothing
    bool Legal = false;           // "\levellegal1"
    bool NoRestart = false;       // "\levelnorestart1": counts on after higher levels
    int Count = 0;                // such a level's running count; 0 = not begun
    int StyleId = 0;              // its number style, made on first use
  };
  struct ListDef {
    int Id = 0;
    std::vector<LevelDef> Levels;  // as read, at most 9: memory follows the input
    bool Simple = false;           // "\listsimple1": one level whatever follows
    bool RestartSection = false;   // "\listrestarthdn1": counts anew in each section
    int LastSection = -1;          // the section of the list's last paragraph
    // Made on first use: each list numbers on its own, even when its format equals another's.
    int Group = 0;
  };
  std::vector<ListDef> FLists;
  // One "\listoverride": a "\ls" number for a list, with levels that start anew or take a
  // format of their own ("\lfolevel" groups, in level order).
  struct ListOverrideDef {
    int Nr = 0;      // "\ls"
    int ListId = 0;  // "\listid"
    int LfoCount = 0;
    std::array<bool, 9> StartAt{};  // "\listoverridestartat"
    std::array<int, 9> StartValue{};  // its "\levelstartat" + 1; 0 = the list's own start
    std::array<bool, 9> Format{};     // "\listoverrideformat": the level read into Levels
    std::unique_ptr<ListDef> Levels;  // the overriding levels; then the whole list as used
    bool Built = false;
    // The paragraph that takes each level's new start: the first one of the override there.
    std::array<const TParagraph*, 9> StartedBy{};
  };
  std::vector<ListOverrideDef> FListOverrides;
  // "\ls" number → indexes into FLists and FListOverrides, rebuilt after the tables change: a
  // scan per paragraph would make many lists times many paragraphs quadratic.
  std::unordered_map<int, std::pair<std::size_t, std::size_t>> FListOfLs;
  bool FListIndexDirty = true;
  int FLevelOwner = -1;  // the level being read: −1 the last list, else an override's own levels
  struct PnDef {
    int Mode = 1;  // the value of the "\pn…" format word
    int Indent = 0;
    int Font = -1;  // document font index
    int Size = 0;   // whole points
    int StartAt = 0;
    bool UsePrev = false;
    bool Skip = false;  // "\pnlvlcont": the paragraph continues the list without a number
    int Level = 0;      // "\pnlvl" 1–9: a level of the document's old-style outline
    bool SectionLevel = false;  // "\pnseclvl": defines the level, numbers no paragraph
    std::u16string TextB, TextA;
  };
  PnDef FPn;  // the old-style numbering group being read
  int FPnResult = 0;  // its number style, for the enclosing group once the group has closed
  int FPnGroup = 0;   // the outline group of "\pnlvl" levels, made on first use
};

}  // namespace folion::wp
