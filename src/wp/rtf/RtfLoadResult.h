#pragma once
// What one RTF parse produces before it is placed into a document: the body chain, the other
// text blocks (headers, footers, footnotes, text boxes), sections with their page layout,
// document variables, pictures and the problems met on the way.

#include "wp/io/ReadProblem.h"
#include "wp/model/attributes/CharAttr.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/textobjects/VoObject.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace folion::wp {

class TVoTextObjEx;

// Block kinds and header/footer ranges as the document stores them.
enum class TVoRTFBlockKind : std::uint8_t { Body = 0, Header = 1, Footer = 2, Footnote = 3, TextBox = 6 };
enum class TVoRTFBlockRange : std::uint8_t {
  All = 0, Odd = 1, Even = 2, First = 3, Named = 4,
  // the ranges only this system's own words give
  LastPage, NotOnFirstAndLastPages, NotOnLastPage, Ignored, NotOnFirstPage, OnGivenPageNr, Temporary,
};

struct TVoRTFPageLayout {
  std::int32_t PaperWidth = 12240, PaperHeight = 15840;
  std::int32_t MarginLeft = 1800, MarginRight = 1800, MarginTop = 1440, MarginBottom = 1440;
  std::int32_t DefaultTab = 720, HeaderY = 720, FooterY = 720;
  bool Landscape = false, FacingPages = false, TitlePage = false, MirrorMargins = false;
  std::int32_t Columns = 1, ColumnSpace = 0, BreakMode = 0, PageFrame = 0, PageNumberStart = 0;
  bool RestartPageNumbers = false;
  bool ResetOutlineNumbers = false;  // the section restarts outline numbering
  std::int32_t ColumnFlags = 0;      // bit 0: a line between the columns (\linebetcol)
};

struct TVoRTFReadBlock {
  TVoRTFBlockKind Kind = TVoRTFBlockKind::Header;
  TVoRTFBlockRange Range = TVoRTFBlockRange::All;
  std::u16string Name;
  std::int32_t SectionID = 0;
  bool Deleted = false;  // read but not shown (e.g. a left-page header without facing pages)
  bool ReadOnly = false;
  std::unique_ptr<TParagraph> First;
};

struct TVoRTFReadSection {
  std::int32_t ID = 0;
  TVoRTFPageLayout Layout;
};

// Paragraph styles ("\s"), character styles ("\cs"), section ("\ds") and table ("\ts") styles; the
// model keeps no section or table styles, so those are read and not created.
enum class TVoRTFStyleKind : std::uint8_t { Paragraph, Character, Section, Table };
// Named binary data ("\vobininfo"): a document variable of data mode once placed.
struct TVoRTFReadBinData {
  std::u16string Name;
  std::string Data;
};

struct TVoRTFStyleInfo {
  std::int32_t Number = 0;
  bool IsCharStyle = false;  // Kind == Character
  TVoRTFStyleKind Kind = TVoRTFStyleKind::Paragraph;
  std::u16string Name;
  std::int32_t BasedOn = -1, Next = -1;
  bool IsDefault = false;   // "\sdefault"
  bool Hidden = false;      // "\shidden"
  bool Additive = false;    // "\additive": adds to the paragraph's formatting (kept, not modelled)
  bool AutoUpdate = false;  // "\autoupd" (kept, not modelled)
  // What the style's own group set: character codes and paragraph codes with their values.
  TVoCharAttr CharAttr;
  std::vector<std::pair<int, int>> ParAttrs;
  std::vector<std::pair<int, int>> Tabs;  // position, packed kind | fill << 8 | colour << 16
  std::int32_t ListOverride = 0, ListLevel = 0;  // "\ls" (0 = none) and "\ilvl" of a numbered style
};

struct TVoRTFLoadResult {
  // Embedded objects the text objects refer to when the reader was given no owner list. First,
  // so that it outlives the paragraphs that refer to it.
  std::unique_ptr<TVoObjectOwnerList> EmbeddedObjects;
  std::unique_ptr<TParagraph> Body;
  std::vector<TVoRTFReadBlock> Blocks;
  std::vector<TVoRTFReadSection> Sections;  // Sections[0] is the first section (ID 0)
  std::vector<std::pair<std::u16string, std::u16string>> Variables;
  // False when the page layout was not to be taken ("-nopageinfo" and the like): the target
  // keeps its own page size, margins and default tab.
  bool HasPageLayout = true;
  // "\voprheadfoot" when the load takes it: headers and footers print inside the page margins.
  std::optional<bool> PrintHeaderFooterInPageMargins;
  // The image text objects placed, in order (observed; they belong to the paragraphs).
  std::vector<TVoTextObjEx*> Images;
  std::vector<TVoRTFStyleInfo> Styles;
  // The RTF default font ("\deff", with its charset) and size that the document's default text
  // attributes take; only set for loads of a whole document.
  bool HasDocumentDefaults = false;
  TVoCharAttr DocumentDefaults;
  std::vector<TVoRTFReadBinData> BinaryData;
  // Merge variable names ("\vomergevar") in the order read; the model has no field for them.
  std::vector<std::u16string> MergeVariables;
  // Report group marks were read: the group pass of the framework builds the groups.
  bool HasReportGroups = false;
  // Minor faults met and repaired, in input order with their offsets in the parsed text; past
  // kMaxReadProblems only counted.
  std::vector<TVoReadProblem> Problems;
  std::size_t ProblemsNotListed = 0;
  std::vector<std::pair<int, std::string>> Status;    // status messages (20: table nesting)
  double WrittenByQuilletVersion = 0;
  bool ReadingError = false;

  // Text objects let go of the embedded objects in EmbeddedObjects, which are then freed: for a
  // target that keeps no embedded objects and would outlive this result.
  void DropEmbeddedObjects();

  std::u16string Variable(std::u16string_view name) const {
    for (const auto& [n, v] : Variables)
      if (n == name) return v;
    return {};
  }
};

}  // namespace folion::wp
