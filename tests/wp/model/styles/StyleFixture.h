/*
 * Shared setup for the style tests. RecordingDocument answers the document interface with fixed
 * values, logs each broadcast id and counts reformat requests. StyleTest links one properties
 * object to a paragraph style collection and a numbering collection, initialises it and attaches
 * the recording document. The helpers build numbered paragraphs in the block and return their
 * number text.
 */
#pragma once
// A properties object with both collections attached, a recording document and a text block
// whose paragraphs tests build line by line.
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/paragraphs/ParagraphBlock.h"
#include "wp/model/styles/NumberStyleCollection.h"
#include "wp/model/styles/NumberText.h"
#include "wp/model/styles/StyleCollection.h"

#include "../ModelFakes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace folion::wp::test {

class RecordingDocument : public IVoRTFDocument {
public:
  void UndoBufferSaveTo(TVoTextStyle*, TVoUndoType, TVoUndoKind, int, bool) override {}
  // Ids are appended in call order, so a test can check which notifications were sent and in what
  // sequence.
  void BroadcastToEngines(int id, std::intptr_t) override { broadcasts.push_back(id); }
  void ReformatAll() override { ++reformats; }
  bool HasText() const override { return false; }
  bool HasOption(TVoModelOption) const override { return false; }
  int DefaultTabStop() const override { return 720; }
  std::uint32_t DefaultCharAttrIndex() const override { return 0; }
  std::vector<int> broadcasts;
  int reformats = 0;
};

class StyleTest : public ::testing::Test {
protected:
  // props is declared first, so it is built before the collections that take it. The collection
  // pointers are set before Init, and the document is attached last.
  StyleTest() : styles(props), numbers(props), block(props, nullptr) {
    props.SetParStyles(&styles);
    props.SetNumStyles(&numbers);
    props.Init();
    props.AttachRTFData(doc);
  }
  // The body runs before any member is destroyed, so props detaches the document and forgets both
  // collections while they all still exist.
  ~StyleTest() override {
    props.DetachRTFData(doc);
    props.SetParStyles(nullptr);
    props.SetNumStyles(nullptr);
  }

  // A paragraph with number style `id` at `level` (level < 0: no code 32).
  TParagraph* numbered(int id, int level = -1) {
    TParagraph* p = block.Add();
    p->ASet(voat::NumberStyle, id);
    if (level >= 0) p->ASet(voat::NumberLevel, level);
    return p;
  }
  std::u16string text(const TParagraph& p, const TVoNumberingOptions& o = {}) {
    TVoTextStyle* ns = nullptr;
    // Only the text is returned. Whatever style GetNumberText reports through ns is discarded.
    return GetNumberText(numbers, p, ns, false, o);
  }

  TVoRTFProps props;
  TVoRTFStyleCollection styles;
  TVoRTFNumberStyleCollection numbers;
  RecordingDocument doc;
  FakeBlock block;
};

inline std::string narrow(std::u16string_view s) {
  std::string out;
  // Every code unit of 128 or above becomes '?', so a surrogate pair yields two question marks.
  for (char16_t c : s) out.push_back(c < 128 ? static_cast<char>(c) : '?');
  return out;
}

}  // namespace folion::wp::test
