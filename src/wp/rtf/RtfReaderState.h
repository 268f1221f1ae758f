#pragma once
// The reader's working records: paragraph state, group frames, text flows, table levels,
// fields and pictures. Private to the reader's sources.

#include "wp/rtf/RtfReader.h"
#include "wp/rtf/RtfPictureState.h"
#include "platform/text/CodePage.h"

#include "wp/model/textobjects/VoObject.h"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace folion::wp {

// Group texts (names, instructions, values) without the blanks and control bytes around them.
inline std::string trimmedGroupText(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= 32) ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= 32) --e;
  return std::string(s.substr(b, e - b));
}

// Paragraph properties collected in a group; applied when the paragraph ends.
struct TVoRTFReader::ParState {
  std::vector<std::pair<int, int>> Attrs;
  std::vector<std::pair<int, int>> Tabs;  // position, packed kind/fill/colour
  int Style = -1;
  int TabKind = 0, TabFill = 0, TabColor = 0;
  int BorderSide = -1;  // 0–9 paragraph, 100+ row, 200+ cell, 300+ table style
  int LineSpacing = 0;
  bool HasLineSpacing = false;
  bool LineMult = false;
  bool InTable = false;
  int Itap = 0;
  bool Rtl = false;
  bool PageBreakBefore = false;
  int ListOverride = 0;  // "\ls": 0 = not in a list
  int ListLevel = 0;     // "\ilvl"
  int PnStyle = 0;       // number style from an old-style "\pn" group

  void set(int code, int value) {
    for (auto& a : Attrs)
      if (a.first == code) {
        a.second = value;
        return;
      }
    Attrs.emplace_back(code, value);
  }
  void del(int code) {
    Attrs.erase(std::remove_if(Attrs.begin(), Attrs.end(), [code](const auto& a) { return a.first == code; }),
                Attrs.end());
  }
};

struct TVoRTFReader::Frame {
  TVoRDS Dest = TVoRDS::rdsNorm;
  TVoCharAttr CharAttr;
  std::uint32_t AttrIndex = 0;
  bool AttrDirty = true;
  bool OwnsPar = false;
  bool InRowDef = false;
  bool InNestProps = false;
  bool InStyleEntry = false;
  bool CharDeleted = false;
  int CodePage = 1252;
  int UcCount = 1;
  std::uint32_t ParIdx = 0;
  std::size_t Flow = 0;
  int Aux = 0;           // what the destination needs: info item, bookmark side, saved destination
  int FieldIndex = -1;   // the field whose group this frame opened
  int PictOwner = 0;     // this frame opened the picture
};

struct TVoRTFReader::Flow {
  std::unique_ptr<TParagraph> First;
  TParagraph* Last = nullptr;  // last top-level paragraph
  TParagraph* Open = nullptr;  // top-level paragraph receiving text
  std::vector<TableLevel> Tables;  // [0] = depth 1
  int Depth = 0;
  int BlockIndex = -1;  // −1: the body
};

struct TVoRTFCellDef {
  int Right = 0;
  int PrefWidth = 0, PrefUnit = 0;
  int HMerge = 0, VMerge = 0;
  std::vector<std::pair<int, int>> Attrs;
};

struct TVoRTFRowDef {
  std::vector<TVoRTFCellDef> Cells;
  TVoRTFCellDef Pending;  // the cell being defined (words before its \cellx)
  int Left = 0, Gap = -1, Height = 0, Align = -1, Flags = 0;
  int WidthValue = 0, WidthUnit = 0;
  bool AutoFit = false;
  std::array<int, 4> Pad{}, PadUnit{}, Space{}, SpaceUnit{};
  std::array<bool, 4> HasPad{}, HasSpace{};
  std::vector<std::pair<int, int>> Attrs;  // row borders and the like

  int width() const { return Cells.empty() ? 0 : Cells.back().Right - Left; }
};

struct TVoRTFReader::TableLevel {
  TParagraph* Table = nullptr;
  TParagraph* Row = nullptr;
  TParagraph* Cell = nullptr;
  TParagraph* Open = nullptr;  // paragraph receiving text inside the cell
  bool CellHasPar = false;     // the cell's own text slot is taken
  int CellCount = 0;
  int TableWidth = -1;
  TVoRTFRowDef Def;
  bool DefFresh = false;  // a \trowd was read since the last row ended
  bool RowImplied = false;  // the open row was started by text without \intbl
};

struct TVoRTFReader::FieldState {
  std::size_t FrameIndex = 0;
  std::string Inst;
  bool InstDone = false;
  bool KeepResult = true;
  bool Nested = false;  // inside another field's instruction: text only
  bool FormField = false;
  int ClosePair = 0;    // 1 hyperlink, 2 merge field
  std::u16string Name, DefText;
  bool IncludePicture = false;  // INCLUDEPICTURE: a linked image once the field ends
  std::string IncludeArgs;      // its instruction after the field name
  std::size_t ImagesAtStart = 0;
};

struct TVoRTFReader::PictState {
  std::vector<std::uint8_t> Data;
  int Nibble = -1;
  int Type = 0;
  int W = 0, H = 0, GoalW = 0, GoalH = 0, ScaleX = 100, ScaleY = 100;
  std::array<int, 4> Crop{};
  bool Binary = false;
  bool DeviceBitmap = false;  // "\wbitmap": rows of a device bitmap without a header
  bool Background = false;    // inside "\voparpic": the paragraph's background image
  int Rotation = 0;           // "\shprotation", degrees
};

// Own object data, named binary data and the properties written before inline objects.
struct TVoRTFReader::ObjectState {
  int PairOpen = 0, PairClose = 0;  // "\vofopen", "\vofclose"
  // Hex text of the group being read, decoded as it arrives.
  std::string Bytes;
  int Nibble = -1;
  // An object read from its stream that waits for the words written after it.
  std::unique_ptr<TVoObject> Pending;
  std::u16string PendingClass;
  bool PendingPlaceholder = false;
  std::size_t PendingDepth = 0;  // stack size of the group that holds the object data
  bool InsertingOwn = false;     // the object being inserted is one read from its stream
  bool ReplacesPicture = false;  // read inside a picture group, which it replaces
  bool IgnorePar = false;        // "\voignpar": the next paragraph end is none
  bool SpecialHF = false;        // "\vospecialhf": odd and even header words mean last and middle pages
  std::u16string BinName;
};

struct TVoRTFReader::Decoder {
  int CodePage = 1252;
  bool MultiByte = false;
  bool Utf8 = false;
  std::array<char16_t, 256> Single{};
  std::array<bool, 256> Lead{};
  std::unique_ptr<platform::CodePage> Conv;
};

}  // namespace folion::wp
