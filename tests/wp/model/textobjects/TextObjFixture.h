#pragma once
// Fakes of the document and text block seams, and helpers that build paragraphs holding text
// objects: "a{b}c" style layouts are built with Open/Close/Single.

#include "wp/model/attributes/RTFProps.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/textobjects/TextObj.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace folion::wp::test {

class FakeDocument : public IVoRTFDocument {
public:
  void UndoBufferSaveTo(TVoTextStyle*, TVoUndoType, TVoUndoKind, int, bool) override {}
  void BroadcastToEngines(int id, std::intptr_t param) override { broadcasts.emplace_back(id, param); }
  void ReformatAll() override {}
  bool HasText() const override { return false; }
  bool HasOption(TVoModelOption) const override { return false; }
  int DefaultTabStop() const override { return 720; }
  std::uint32_t DefaultCharAttrIndex() const override { return 0; }
  std::vector<std::pair<int, std::intptr_t>> broadcasts;
};

class FakeBlock : public IVoParagraphBlock {
public:
  FakeBlock(TVoRTFProps& props, FakeDocument* doc) : FProps(props), FDoc(doc) {}
  ~FakeBlock() override {
    TParagraph* f = FFirst;
    FFirst = nullptr;
    TParagraph::FreeChain(f);
  }
  IVoRTFDocument* Document() const override { return FDoc; }
  int BlockStyle() const override { return 0; }
  int TextAreaWidth() const override { return 9000; }
  TParagraph* FirstPar() const override { return FFirst; }
  void SetFirstParLink(TParagraph* par) override { FFirst = par; }
  IVoParagraphBlock* NextBlock() const override { return nullptr; }
  bool HasParOption(TVoParFormatOption) const override { return false; }
  bool RecordsUndo() const override { return false; }
  void SetRecordsUndo(bool) override {}
  void EnumTextMarkers(const std::function<void(TVoTextMarker&)>&) override {}
  void ParagraphUnlinked(TParagraph&) override {}
  void MoveCursorRefsToParent(TParagraph&) override {}
  void TextBoxChanged(TParagraph&, TParagraph&) override {}
  int NextStyleOf(int) const override { return 0; }
  int DefaultStyle() const override { return 0; }
  TVoTextStyle* StyleElement(int) const override { return nullptr; }
  void FormatParagraph(TParagraph&) override {}

  TParagraph* Add(std::u16string_view text = u"") {
    auto p = std::make_unique<TParagraph>(FProps, this);
    p->InsertQuickly(0, text, 0);
    TParagraph* raw = p.get();
    if (!FFirst)
      FFirst = p.release();
    else
      FFirst->LastSibling()->SetNextPar(std::move(p));
    return raw;
  }

private:
  TVoRTFProps& FProps;
  FakeDocument* FDoc;
  TParagraph* FFirst = nullptr;
};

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
