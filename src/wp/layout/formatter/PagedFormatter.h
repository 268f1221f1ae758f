#pragma once
// The formatter wired to the document's own pages: page set-up lays headers and footers out
// through the formatter, and the formatter fills the pages each block owns (PagesOf). This is
// what an engine holds to lay a document out.

#include "wp/layout/formatter/BlockFormatter.h"
#include "wp/layout/formatter/VirtPageFormatAccess.h"

namespace folion::wp {

class TVoPagedFormatter {
public:
  explicit TVoPagedFormatter(IVoFormatEngine& engine) : Formatter(engine, Source) {
    Source.SetReformatSpecial([this](TVoRTFDataBlock& block, const TVoSpecialReformatParams& params) {
      return Formatter.ReformatSpecial(block, params);
    });
  }
  TVoPagedFormatter(const TVoPagedFormatter&) = delete;
  TVoPagedFormatter& operator=(const TVoPagedFormatter&) = delete;

  // Lays the whole block out onto PagesOf(block).
  void Format(TVoRTFDataBlock& block) { Formatter.Format(block, 0, -1, nullptr); }

  TVoDocumentPageSource Source;
  TVoSTDRTFBlockFormatter Formatter;
};

}  // namespace folion::wp
