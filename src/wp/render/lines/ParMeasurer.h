#pragma once
// TVoParMeasurer: the measuring step the formatter asks of the painter engine. Characters are
// measured with the fonts SetCanvasAttr selects for painting, on the properties object's
// reference device, in format pixels.

#include "wp/layout/FormatEngine.h"
#include "wp/render/lines/CanvasAttr.h"
#include "wp/render/lines/FieldText.h"

#include <cstdint>
#include <string>

namespace folion::platform::gfx {
class Device;
}

namespace folion::wp {

class TVoRTFProps;
class TVoTextObjEx;

class TVoParMeasurer : public IVoFormatEngine {
public:
  // Characters measured in one call of the platform's partial extents.
  static constexpr std::int32_t voMaxMeasureRun = 199;

  explicit TVoParMeasurer(TVoTextPaintSettings settings = {}) : FSettings(std::move(settings)) {}

  void InitializePar(TVoRTFDataBlock& block, TParagraph& par) override;
  std::int32_t MeasureNumberLabel(TVoRTFDataBlock& block, TParagraph& par) override;
  void InitParPadding(TVoRTFDataBlock& block, TParagraph& par) override;
  TVoObjectExtent MeasureObject(TVoRTFDataBlock& block, TParagraph& par, std::int32_t posinpar,
                                const TVoObjectMeasureArea& area) override;

  // Measures the paragraph alone (the block is only needed for the number label).
  void MeasurePar(TParagraph& par);

  TVoTextPaintSettings& Settings() noexcept { return FSettings; }
  // Page facts for the text of page fields.
  TVoFieldContext FieldContext;
  // OnMeasureObject: sets the box of an object itself when it returns true.
  std::function<bool(TVoTextObjEx& obj, TParagraph& par, std::int32_t posinpar, TVoObjectExtent& extent)>
      OnMeasureObject;

private:
  platform::gfx::Device& Canvas(TVoRTFProps& props) const;
  TVoTextPaintSettings FSettings;
};

}  // namespace folion::wp
