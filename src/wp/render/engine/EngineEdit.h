#pragma once
// TVoRTFEngineEdit: the desktop side of the edit engine — how the pages of the displayed block
// are sized, zoomed and arranged on the scrolling desktop of a window, and how a point of a page
// maps to the desktop and back. Editing itself comes with the edit engine.

#include "wp/render/engine/EngineBasis.h"
#include "wp/render/engine/PaintPages.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace folion::wp {

// What the desktop needs of one laid-out page: paper and margins in twips and the lowest text
// line in the page's own pixels. A page without a document page (HasPage false) uses the
// document's default section.
struct TVoPageGeometry {
  bool HasPage = true;
  std::int32_t WidthTw = 0, HeightTw = 0;
  std::int32_t MarginLeftTw = 0, MarginTopTw = 0, MarginRightTw = 0, MarginBottomTw = 0;
  std::int32_t LastPrintedYPos = 0;  // lowest line bottom, page pixels
  std::int32_t YPixelsPerInch = 96;  // the page's resolution
};

// Where a page the host supplies goes on the desktop.
enum class TVoExternPageRule : std::uint8_t {
  voepBeforeFirst = 1,
  voepAfterLast = 2,
  voepAtPosition = 3,   // Position: the desktop index (0-based)
  voepBeforePage = 4,   // Position: the document page (one-based)
  voepAfterPage = 5,
  voepOnEveryPage = 6,  // painted on every document page (OnPaintExternPage)
};

struct TVoExternPageRef {
  void* Ref = nullptr;  // the host's page object, observed
  TVoExternPageRule Rule = TVoExternPageRule::voepAfterLast;
  std::int32_t Position = 0;
  std::int32_t WidthTw = 0, HeightTw = 0;  // 0: the document's default page
  bool DontFree = false;
};

// Where a desktop point lies: the desktop page and the layout pixel of that page.
struct TVoDesktopHit {
  std::int32_t PaintPageNr = -1;
  std::int32_t X = 0, Y = 0;
};

class TVoRTFEngineEdit : public TVoRTFEngineBasis {
public:
  using TVoRTFEngineBasis::TVoRTFEngineBasis;

  // --- zoom and resolution of the edit engine ---
  // FZooming = Value, at least 1.
  void SetZooming(std::int32_t Value);
  std::int32_t FCurrentXPixelsPerInch = 0, FCurrentYPixelsPerInch = 0;  // 0 = the format resolution
  std::int32_t GetCurrentXPixelsPerInch() const noexcept;
  std::int32_t GetCurrentYPixelsPerInch() const noexcept;

  // --- desktop arrangement ---
  TVoLayoutMode FLayoutMode = TVoLayoutMode::volayFullLayout;
  std::int32_t FPageColumns = 1, FPageRows = 1;
  std::int32_t FXBetween = 144, FYBetween = 144, FYPageGapBetween = 144;  // twips
  std::int32_t FXOffset = 144, FYOffset = 144;                           // twips
  std::int32_t _NormalYOffset = 0;                                        // pixels
  std::int32_t FThumbWidth = 2880, FThumbHeight = 2880;                   // twips
  std::int32_t FWindowWidth = 0, FWindowHeight = 0;                       // client area; 0 = unknown
  std::int32_t FDeskWidth = 0, FDeskHeight = 0;
  std::int32_t FTextHeight = 0, FTextWidth = 0, FPaintPagesHeight = 0;
  bool FSinglePageMode = false;
  std::int32_t FLastSetPageNumber = 0;  // 0-based page shown in single-page mode
  std::int32_t PageMaxCount = 0;        // 0 = no limit
  std::int32_t PageMinCount = 0;
  std::int32_t PageMultiplicator = 0;   // 0 or 1 = no rounding up
  bool PageOverflow = false;
  platform::gfx::ColorRef FPaperColor = 0xFFFFFF;
  // Scroll position of the window on the desktop.
  std::int32_t F_LeftOffset = 0, F_TopOffset = 0;
  std::vector<TVoRTFEnginePaintPages> _PaintPages;
  // Pages the host supplies, placed by their rules when the desktop list is built.
  std::vector<TVoExternPageRef> FExternPageRefs;

  // Called per desktop page with sizes in twips; may attach a watermark, replace the page by a
  // host page or change its colour and size.
  std::function<void(TVoRTFEngineEdit& Sender, std::int32_t paintpagenr, std::int32_t rtfpagenr,
                     void*& ExternPageRef, void*& WatermarkRef, platform::gfx::ColorRef& PaperColor,
                     std::int32_t& pagewidth, std::int32_t& pageheight, std::int32_t& marginleft,
                     std::int32_t& margintop, std::int32_t& marginright, std::int32_t& marginbottom)>
      OnInitPage;
  // The arrangement changed (the desktop's double buffer is stale).
  std::function<void(TVoRTFEngineEdit& Sender)> OnAfterReorder;

  // Rebuilds the desktop page list from the pages of the displayed block.
  virtual void InitializePaintPages();
  // Rebuilds it from page geometries (index i = page i + 1 of the block); what
  // InitializePaintPages does once it has read the pages.
  void InitializePaintPagesFrom(const std::vector<TVoPageGeometry>& pages);
  // Sizes, zooms and places the desktop pages; returns the desktop height.
  std::int32_t ReorderPaintPages();

  // The resolution the desktop is arranged in: the monitor's when known and adapted to, else
  // the screen's.
  std::int32_t ArrangementPixelsPerInch() const noexcept;
  // A layout pixel (x, y) of desktop page `p` (page resolution xppi, yppi) on the window.
  platform::gfx::Point PageToWindow(const TVoRTFEnginePaintPages& p, std::int32_t x, std::int32_t y,
                                    std::int32_t xppi, std::int32_t yppi) const noexcept;
  // The desktop page under a window point and the layout pixel there.
  TVoDesktopHit WindowToPage(platform::gfx::Point pt, std::int32_t xppi, std::int32_t yppi) const noexcept;

protected:
  // The default page of the document (section 0) in twips.
  TVoPageGeometry DefaultPageGeometry();
  // The laid-out pages of the displayed block; none here (the paint engine reads its pages).
  virtual std::vector<TVoPageGeometry> PageGeometries() { return {}; }
};

}  // namespace folion::wp
