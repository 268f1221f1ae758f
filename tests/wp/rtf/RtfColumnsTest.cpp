// Section columns and column breaks as the reader hands them to the formatter: the paragraph
// that starts a section of another column count carries COLUMNS, COLUMN_X and COLFLAGS;
// "\column" and "\sbkcol" make the next paragraph start a column.

#include "RtfTestUtil.h"

#include "wp/model/attributes/AttrCodes.h"

#include <gtest/gtest.h>

#include <vector>

namespace folion::wp {
namespace {

// Per top-level paragraph: "cols,gap,flags" of its own attributes ("-" when it has none) and
// "|" when it starts a column.
std::vector<std::string> columnsOf(const std::string& rtf) {
  TVoRTFProps props;
  props.Init();
  TVoRTFReader reader(props);
  const TVoRTFLoadResult r = reader.Parse(rtf);
  std::vector<std::string> out;
  for (const TParagraph* p = r.Body.get(); p; p = p->NextPar()) {
    int cols = 0;
    std::string s = p->AGet(voat::COLUMNS, cols)
                        ? std::to_string(cols) + "," + std::to_string(p->AGetDef(voat::COLUMN_X, 0)) + "," +
                              std::to_string(p->AGetDef(voat::COLFLAGS, 0))
                        : "-";
    if (p->prop.has(paprNewColumn)) s += "|";
    out.push_back(s);
  }
  return out;
}

TEST(RtfColumns, SectionColumnsAndColumnBreaks) {
  struct Case {
    const char* rtf;
    std::vector<std::string> expected;
  } cases[] = {
      // One column throughout: nothing is written.
      {"{\\rtf1 a\\par b\\sect c\\par}", {"-", "-", "-"}},
      {"{\\rtf1 \\cols2\\colsx500\\linebetcol a\\par b\\par}", {"2,500,1", "-"}},
      {"{\\rtf1 \\cols3 a\\column b\\par c\\par}", {"3,0,0", "-|", "-"}},
      // A column break between paragraphs belongs to the one that follows.
      {"{\\rtf1 \\cols2 a\\par\\column b\\par}", {"2,0,0", "-|"}},
      // Continuous sections change the count; "\sectd" starts the next one at one column.
      {"{\\rtf1 a\\par\\sect\\sectd\\sbknone\\cols2 b\\par c\\sect\\sectd\\sbknone d\\par}",
       {"-", "2,0,0", "-", "1,0,0"}},
      // The same count again writes nothing; "\sbkcol" breaks to the next column.
      {"{\\rtf1 \\cols2 a\\sect\\sbkcol b\\par}", {"2,0,0", "-|"}},
  };
  for (const Case& c : cases) EXPECT_EQ(columnsOf(c.rtf), c.expected) << c.rtf;
}

TEST(RtfColumns, ColumnBreaksStayOutOfHeadersAndFootnotes) {
  // Only the body flows in columns: a "\column" in a footnote must not mark a body paragraph.
  EXPECT_EQ(columnsOf("{\\rtf1 a{\\footnote x\\column y}\\par b\\par}"), (std::vector<std::string>{"-", "-"}));
}

}  // namespace
}  // namespace folion::wp
