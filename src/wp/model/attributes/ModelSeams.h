#pragma once
// What the attribute layer calls in parts of the model that sit above it: the style and
// numbering collections, the document and its text blocks. Those parts implement these
// interfaces; tests use small fakes.

#include "wp/model/attributes/UndoSeam.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace folion::wp {

class TVoTextStyle;
struct TVoCharAttr;

// The paragraph and character styles of a properties object (FParStyles).
class IVoParStyles {
public:
  virtual ~IVoParStyles() = default;
  // The holder of style number `nr`; nullptr when there is none.
  virtual TVoTextStyle* GetStyleElement(int nr) = 0;
  // The number of the style named `name` (exact, then without regard to case); 0 when none.
  virtual int FindStyleNr(std::u16string_view name) = 0;
  virtual std::u16string GetStyleName(int nr) = 0;
};

// Document options that change how numbering is resolved and counted.
struct TVoNumberingOptions {
  bool NumberingControlledByStyles = false;          // vofNumberingControlledByStyles
  bool DisableNumberPropsInStyles = false;           // voDisableNumberPropsInStyles
  bool AutoRestartSimpleNumbering = false;           // vofAutoRestartSimpleNumbering
  bool SimpleNumberingPriorityOverOutlines = false;  // vofSimpleNumberingPriorityOverOutlines
};

// The numbering styles of a properties object (FNumStyles).
class IVoNumberStyles {
public:
  virtual ~IVoNumberStyles() = default;
  // The number style a holder refers to (through code 31 or its style chain), or nullptr.
  virtual TVoTextStyle* FindParNumberStyle(const TVoTextStyle& holder) = 0;
  // The group of a number style (0 = a simple style, otherwise an outline group).
  virtual int GetGroup(const TVoTextStyle& numberStyle) = 0;
  // InitGroupArray(−1): the id of the first style of the outline group of the current default
  // outline, or 0 when there is no outline group.
  virtual int FirstStyleOfOutlineGroup() = 0;
  // Copies the number style's indents onto the holder (ApplyIndents).
  virtual void ApplyIndents(TVoTextStyle& holder) = 0;
  // Lets the collection create its default outline styles (TVoRTFProps::Init).
  virtual void CreateDefaultOutlines() {}

  // The numbering functions of a holder forward here, so that the rules of the collection
  // (outline groups, levels, indents) apply. The defaults write the plain codes, for
  // collections that do not take these over.
  // SetNumbering: code 31 = the style's number, code 32 = its level; false (both 0) when
  // there is no such style.
  virtual bool HolderSetNumbering(TVoTextStyle& holder, int number_id, int numlevel, bool ApplyWithIndents);
  // SetNumberLevel: level > 0 numbers the holder at that level of the default outline; with
  // indent > 0 also 17 = indent × level and 19 = −indent. level ≤ 0 removes the numbering (and
  // the indents when indent ≠ 0).
  virtual void HolderSetNumberLevel(TVoTextStyle& holder, int level, int indent);
  // NumberingLevel: code 32, or 1 for a grouped style without a level.
  virtual int HolderNumberingLevel(const TVoTextStyle& holder);
  virtual void HolderSetNumberingLevel(TVoTextStyle& holder, int Value);
  // GetNumberStyleEx: the number style and level of a holder (HTML lists included).
  virtual TVoTextStyle* HolderNumberStyleEx(const TVoTextStyle& holder, int& numlevel, bool& SkipNumber);
};

// Format and edit options that the attribute layer consults, each a flag of the document's
// option sets.
enum class TVoModelOption : std::uint8_t {
  voDontInheritCellAttr,
  voUseDIVTree,
  voDontUseSPANStyles,
  voDontUseNumberIndents,
  voAllColorsAreBlack,  // while printing
};

// A document attached to a properties object (FRTFDataCollections).
class IVoRTFDocument : public IVoUndoRecorder {
public:
  // Sends a numbered notification (1000 repaint, 1006 reformat, …) to the engines showing it.
  virtual void BroadcastToEngines(int id, std::intptr_t param) = 0;
  // Marks every paragraph for measuring and reformatting.
  virtual void ReformatAll() = 0;
  // True while any block holds text whose characters refer to cache indices.
  virtual bool HasText() const = 0;
  virtual bool HasOption(TVoModelOption option) const = 0;
  // Default tab step in twips (the caller uses 360 when this is below 1).
  virtual int DefaultTabStop() const = 0;
  // The document's default character set (FANSITextAttr), as a cache index.
  virtual std::uint32_t DefaultCharAttrIndex() const = 0;
  // The options of the document's format option sets that numbering reads.
  virtual TVoNumberingOptions NumberingOptions() const { return {}; }
};

// The text block a holder belongs to (FRTFDataBlock).
class IVoTextBlock {
public:
  virtual ~IVoTextBlock() = default;
  virtual IVoRTFDocument* Document() const = 0;
  // Style used by paragraphs of the block that have no style of their own (0 = none).
  virtual int BlockStyle() const = 0;
  // Width of the text area in twips.
  virtual int TextAreaWidth() const = 0;
};

}  // namespace folion::wp
