#include "convello/DocumentRenderer.h"
#include "platform/core/Errors.h"
namespace folion::convello {
struct DocumentRenderer::State {};
DocumentRenderer::DocumentRenderer(wp::TVoRTFDataCollectionBase&, std::int32_t, std::int32_t) {}
DocumentRenderer::~DocumentRenderer() = default;
std::int32_t DocumentRenderer::layout() { throw EVoError("layout is not available yet"); }
platform::gfx::Size DocumentRenderer::pageSize(std::int32_t) const { return {}; }
void DocumentRenderer::paintPage(std::int32_t, platform::gfx::Device&, bool) {}
}  // namespace folion::convello
