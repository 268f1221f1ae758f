#pragma once
// TVoLinePainter: paints one line record of a laid-out page onto a device: shading, list
// label, text runs at the formatter's advances, inline objects and fields, tab leaders,
// underlines, strike-out, spelling waves, the hyphen of a broken word, borders, and for the
// PDF engine the records of hyperlinks, bookmarks, structure and images. It only reads layout.
//
// Coordinates are format pixels of the page; the caller maps them onto the device (scale) and
// passes the page's offset.

#include "wp/layout/pages/PageRecords.h"
#include "wp/render/lines/CanvasAttr.h"
#include "wp/render/lines/ExportRecordWriter.h"
#include "wp/render/lines/FieldText.h"
#include "wp/render/lines/LineBorders.h"
#include "wp/render/lines/PaintModes.h"

#include <cstdint>
#include <functional>
#include <string>

namespace folion::platform::gfx {
class Device;
}

namespace folion::wp {

class TVoTextObjEx;

enum class TVoInternPaintStage : std::uint8_t { voBeforeLineText, voBeforeLineBorders, voAfterLineText, voAfterLineBorders };

// Destinations told to an object painter (OnTextObjectPaint).
enum class TVoPaintObjMode : std::uint8_t {
  voPaintObjInEditor, voPaintObjInInactiveLayer, voPaintObjDestIsPDF, voPaintObjMetaAsBitmap,
  voPaintObjDestIsPrinter, voInMakeGraphic, voPaintObjInRTFLabel,
};
using TVoPaintObjModes = VoSet<TVoPaintObjMode>;

struct TVoLinePaintParams {
  TVoPaintModes PaintMode;
  std::int32_t XOff = 0, YOff = 0;  // where the page's origin lies on the device
  bool PaintInGray = false;         // fbPaintInGray: the block is painted grayed
  TVoFieldContext Fields;           // page facts for page fields
  // Clip band in page pixels (-1: none): lines wholly outside are skipped.
  std::int32_t ClipY = -1, ClipH = -1;
};

// Formatting marks shown with vopShowSymbolsOptional (voShowCR, voShowTAB, … of the view).
struct TVoShowMarks {
  bool voShowCR = false;             // paragraph ends: "¶", "¤" in cells
  bool voShowCRButNotInCells = false;  // "¶" at full height, none in cells
  bool voShowNL = false;             // soft line breaks
  bool voShowTAB = false;            // an arrow across every tab
  bool voShowSPC = false;            // a dot in every space
  bool voShowHardSPC = false;        // a dot in every no-break space
};

class TVoLinePainter {
public:
  explicit TVoLinePainter(TVoTextPaintSettings settings = {}) : FSettings(std::move(settings)) {}

  void PaintLine(platform::gfx::Device& dc, const TVoVirtPageImageLineRef& line, const TVoLinePaintParams& params);

  TVoTextPaintSettings& Settings() noexcept { return FSettings; }
  TVoExportRecordWriter& Records() noexcept { return FRecords; }

  // Options of the view that change painting.
  bool voDrawFineUnderlines = false;
  bool voDisableMisspellMarkers = false;
  bool voTraditionalMisspellMarkers = false;
  platform::gfx::ColorRef FSpellMarkColor = platform::gfx::rgb(255, 0, 0);
  platform::gfx::ColorRef FStdBorderColor = 0;
  TVoHideTableBordersMode FHideTableBorders = TVoHideTableBordersMode::voDontHide;
  TVoShowMarks FShowMarks;
  // When set, only this paragraph's lines are painted.
  const TParagraph* _FilterPar = nullptr;

  // Hooks.
  std::function<void(TVoInternPaintStage Stage, const TVoVirtPageImageLineRef& LineData, TParagraph& Par,
                     platform::gfx::Device& Canvas, platform::gfx::ColorRef& ParColorOverride,
                     platform::gfx::ColorRef& TextColorOverride, bool& IgnoreOutput)>
      _OnInternPaintPar;
  std::function<void(platform::gfx::Device& Canvas, const platform::gfx::Rect& R, TVoSpecialTextFlags Flags,
                     std::int32_t BaseY, int& LineMode, platform::gfx::ColorRef& LineColor, TParagraph& par,
                     std::int32_t posinpar, bool& Ignore)>
      OnDrawUnderline;
  // Paints an inline object into its box; returns true when it did.
  std::function<bool(TVoTextObjEx& obj, platform::gfx::Device& Canvas, const platform::gfx::Rect& Box,
                     std::int32_t Base, TVoPaintObjModes Modes, const TVoPaintExtraParams& CanvasExtraAttr)>
      OnTextObjectPaint;

private:
  class LineRun;
  friend class LineRun;

  TVoTextPaintSettings FSettings;
  TVoExportRecordWriter FRecords;
};

}  // namespace folion::wp
