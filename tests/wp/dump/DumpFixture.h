#pragma once
// A properties object with both style collections, a text block to build paragraphs in, and
// helpers that intern character sets by meaning.

#include "wp/dump/ParagraphDump.h"
#include "wp/model/attributes/CharAttr.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/styles/NumberStyleCollection.h"
#include "wp/model/styles/StyleCollection.h"

#include "../model/ModelFakes.h"

#include <gtest/gtest.h>

#include <string>

namespace folion::wp::test {

class DumpModel {
public:
  explicit DumpModel(std::u16string_view defaultFont = u"") : styles(props), numbers(props), block(props, &doc) {
    props.SetParStyles(&styles);
    props.SetNumStyles(&numbers);
    props.Init(defaultFont);
  }
  ~DumpModel() {
    props.SetParStyles(nullptr);
    props.SetNumStyles(nullptr);
  }
  DumpModel(const DumpModel&) = delete;
  DumpModel& operator=(const DumpModel&) = delete;

  // The cache index of a set with the font, size (1/100 pt), style bits on/off and text colour.
  std::uint32_t set(std::u16string_view font, int size = 0, std::uint32_t on = 0, std::uint32_t off = 0,
                    std::uint32_t rgb = voUndefinedColor) {
    TVoCharAttr ca;
    if (!font.empty()) ca.Set(voat::CharFont, static_cast<std::uint16_t>(props.AddFontName(font)));
    if (size) ca.Set(voat::CharFontSize, static_cast<std::uint16_t>(size));
    if (on | off) ca.SetCharStyles(on | off, on);
    if (rgb != voUndefinedColor) ca.Set(voat::CharColor, static_cast<std::uint16_t>(props.AddColor(rgb)));
    return props.Attributes().GetIndex(ca);
  }
  TParagraph* par(std::u16string_view text = u"", std::uint32_t ca = 0) { return block.Add(text, ca); }
  std::string dump(const dump::DumpOptions& o = {}) const { return dump::dumpParagraphs(block.FirstPar(), props, o); }

  TVoRTFProps props;
  TVoRTFStyleCollection styles;
  TVoRTFNumberStyleCollection numbers;
  FakeDocument doc;
  FakeBlock block;
};

}  // namespace folion::wp::test
