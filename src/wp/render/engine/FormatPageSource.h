#pragma once
// TVoVirtPageFormatSource: the formatter's pages (IVoFormatPageSource) on the page lists the
// blocks own. Body pages are set up with headers, footers and their reservations; a header,
// footer, footnote or text box is laid out on a one-page list of its own, with the side margins
// of the page it is made for, so that its lines lie where its frame puts them.

#include "wp/layout/formatter/FormatPages.h"
#include "wp/layout/pages/PageSetup.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace folion::wp {

class TVoVirtPage;
class TVoVirtPageList;

class TVoVirtPageFormatSource final : public IVoFormatPageSource {
public:
  // `setup` gives resolutions and header/footer rules; its ReformatSpecial lays a header or
  // footer out (the engine points it at the formatter through LayOutSpecial).
  explicit TVoVirtPageFormatSource(std::function<TVoPageSetup(std::int32_t sectionID)> setup);
  ~TVoVirtPageFormatSource() override;

  IVoFormatPageList& BodyPages(TVoRTFDataBlock& body) override;
  IVoFormatPageList& SpecialPages(TVoRTFDataBlock& block, std::int32_t widthPx) override;

  // The next special list of `block` is made for this page (side margins kept).
  void SetSpecialParams(TVoRTFDataBlock& block, const TVoSpecialReformatParams& params);
  // Writes what the formatter kept per page into the pages and forgets the lists.
  void Finish();

  class PageList;

private:
  std::function<TVoPageSetup(std::int32_t)> FSetup;
  std::map<const TVoRTFDataBlock*, std::unique_ptr<PageList>> FLists;
  std::map<const TVoRTFDataBlock*, TVoSpecialReformatParams> FSpecialParams;
};

}  // namespace folion::wp
