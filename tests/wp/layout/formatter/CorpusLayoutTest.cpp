// Real documents of the shared corpus, read by the RTF reader and laid out on box metrics:
// the pass ends, every paragraph has lines and the page count is sane.

#include "FormatterFixture.h"
#include "support/Corpus.h"

#include "wp/layout/formatter/PagedFormatter.h"
#include "wp/layout/pages/BlockLayout.h"


#include <filesystem>

namespace folion::wp::fmttest {
namespace {

class CorpusLayoutTest : public FormatterFixture {
protected:
  CorpusLayoutTest() : FormatterFixture(PageGeometry{96, 96, 624, 864}) {}
};

void countUnplaced(const TParagraph* p, int& unplaced, int& total) {
  for (; p; p = p->NextPar()) {
    if (!p->IsTable() && !p->IsRow()) {
      ++total;
      const bool hiddenCell = p->prop.has(paprIsClippedCell) || p->prop.has(paprColMerge);
      if (p->Lines.empty() && !hiddenCell) ++unplaced;
    }
    countUnplaced(p->ChildPar(), unplaced, total);
  }
}

TEST_F(CorpusLayoutTest, RtfFilesLayOut) {
  FOLION_REQUIRE_CORPUS("rtf");
  const std::filesystem::path dir = folion::test::corpusPath("rtf");
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".rtf") continue;
    SCOPED_TRACE(entry.path().string());
    const std::string bytes = platform::readFile(entry.path());
    Doc.Clear(true, true);
    try {
      LoadRtf(bytes);
    } catch (const EVoError&) {
      continue;  // what the reader refuses is its own tests' business
    }
    Format();
    const int pages = Pages().GetPageCount();
    EXPECT_GE(pages, 1);
    EXPECT_LE(pages, 200);
    int unplaced = 0, total = 0;
    countUnplaced(Body->FirstPar(), unplaced, total);
    EXPECT_EQ(unplaced, 0) << total;
    // The same on the document's own pages, with its page size, headers and footers.
    TVoPagedFormatter paged(Engine);
    paged.Format(*Body);
    EXPECT_GE(PagesOf(*Body).GetPageCount(), 1);
    EXPECT_LE(PagesOf(*Body).GetPageCount(), 200);
    ++files;
  }
  EXPECT_GT(files, 10);
}

}  // namespace
}  // namespace folion::wp::fmttest
