#pragma once
// The reader's records for pictures and shapes: the properties this system writes before an
// inline object, the shape being read and the background image waiting for its paragraph.
// Private to the reader's sources.

#include "wp/rtf/RtfReader.h"
#include "wp/model/textobjects/TextObj.h"

#include <memory>
#include <optional>
#include <string>

namespace folion::wp {

class TVoObject;

// Frame.Aux of the groups whose text is not their destination's usual one: "\voparpic" (its
// picture is the paragraph's background) and "\vobackbmp" (its text names the image file).
inline constexpr int kParPicGroup = -0x7B01;
inline constexpr int kBackImageGroup = -0x7B02;

// "\ppar", "\relx", "\picwrap", "\voomode" … : the next inline object's layout, written before
// it (after the data of an object read from its stream). Taken by that object and then
// forgotten: pictures apply them themselves, other objects through applyPendingObjectProps.
struct TVoRTFReader::ObjectProps {
  int PositionMode = 0;  // 0 none given, 1 "\ppar" (paragraph), 2 "\ppag" (page)
  std::optional<int> RelX, RelY, Wrap, Mode, Frame, Render, Tag, Width, Height, IParam;
  std::optional<int> FieldFrame, FieldMode;  // "\voframeparam", "\vomodeparam": field objects
  int ShapePos = 0;  // "\voshppos": 1 in the margin, 2 centred, 3 at the right
  std::u16string Name, Source;  // "\vopicname", "\vopicsource"

  void applyTo(TVoTextObjEx& obj) const;
};

// One "\shp" group: its position words, the properties named by "\sn"/"\sv", and the picture
// of its "pib" property, placed when the group ends.
struct TVoRTFReader::ShapeState {
  std::size_t FrameIndex = 0;  // the stack frame that read "\shp"
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  int XRef = -1;  // "\shpbx…": 0 page, 1 and 2 column, 3 margin; −1 not given
  int YRef = -1;  // "\shpby…": 0 page, 1 paragraph, 3 margin
  int Wrap = -1, WrapSide = -1;  // "\shpwr", "\shpwrk"
  bool BelowText = false;        // "\shpfblwtxt1"
  bool HorizRule = false;        // "fHorizRule"
  int RuleHeight = 0;            // "dxHeightHR", twips
  int Rotation = 0;              // "rotation", degrees
  std::u16string Name, PropName;
  std::unique_ptr<TVoTextObjEx> Image;  // the "pib" picture
  TVoTextObjEx* TextBox = nullptr;       // the text box of "\shptxt", already in the text

  // Size, position, wrap and layering of the shape, given to the object that shows it.
  void applyLayout(TVoTextObjEx& obj, double writtenByVersion) const;
};

// "\vobackbmp" (an image file) or "\voparpic" (a picture) for the paragraph being read.
struct TVoRTFReader::BackImage {
  std::u16string URL;
  int Mode = 0;
  TVoObject* Picture = nullptr;  // owned by the object owner list
  bool Pending = false;
};

}  // namespace folion::wp
