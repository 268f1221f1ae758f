#pragma once
// Fakes of the document and text block seams, and helpers that build paragraphs holding text
// objects: "a{b}c" style layouts are built with Open/Close/Single.

#include "wp/model/attributes/RTFProps.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/textobjects/TextObj.h"

#include "../ModelFakes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace folion::wp::test {

class TextObjTest : public ::testing::Test {
protected:
  TextObjTest() : block(props, &doc) { props.Init(); }

  TParagraph* par(std::u16string_view text = u"") { return block.Add(text); }

  // Appends an object of the kind to the paragraph: '1' single, '2' opening, '3' closing.
  TVoTextObjEx* put(TParagraph* p, TVoTextObjType type, char16_t ch, std::u16string name = u"",
                    std::int32_t tag = 0) {
    auto o = std::make_unique<TVoTextObjEx>(type);
    o->SetName(std::move(name));
    o->SetTag(tag);
    TVoTextObjEx* raw = o.get();
    p->AppendObject(std::move(o), 0, ch);
    return raw;
  }

  TVoRTFProps props;
  FakeDocument doc;
  FakeBlock block;
};

}  // namespace folion::wp::test
