/*
 * Provides the shared setup for document tests: DocumentTest owns a document wired to a
 * RecordingEngine and a FakeCursor. The engine logs every broadcast message and every block handed
 * to it for removal; tests clear msgs before the step they check, read codes through Codes(), and
 * may set onMsg to inspect the document while a message is in flight. The cursor only moves when
 * the document tells it to and counts its resets. The destructor detaches the cursor because
 * cursor, declared after doc, is destroyed before it.
 */
#pragma once
// A document with a recording engine attached, for the document's tests.

#include "wp/model/document/DataCollection.h"
#include "wp/model/paragraphs/Paragraph.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace folion::wp::test {

class RecordingEngine : public IVoRTFEngine {
public:
  void BroadcastMsg(int code, std::intptr_t param) override {
    msgs.emplace_back(code, param);
    if (onMsg) onMsg(code, param);
  }
  void RemoveRTFData(TVoRTFDataBlock& block) override { removed.push_back(&block); }

  std::vector<int> Codes() const {
    std::vector<int> c;
    for (auto& m : msgs) c.push_back(m.first);
    return c;
  }
  std::vector<std::pair<int, std::intptr_t>> msgs;
  std::vector<TVoRTFDataBlock*> removed;
  std::function<void(int, std::intptr_t)> onMsg;
};

// A cursor that remembers where it stands and what it was told.
class FakeCursor : public IVoDocumentCursor {
public:
  TVoRTFDataBlock* CurrentBlock() const override { return block; }
  TParagraph* CurrentPar() const override { return par; }
  std::int32_t PosInPar() const override { return pos; }
  TParagraph* CurrentCell() const override { return par ? par->Cell() : nullptr; }
  bool CellBlockActive() const override { return cellBlock; }
  void MoveTo(TVoRTFDataBlock& b, TParagraph* p, std::int32_t posinpar) override {
    block = &b;
    par = p;
    pos = posinpar;
  }
  void ResetReferences() override { ++resets; }
  // Reacts only when the cursor stands in the dropped block; it then goes to the first paragraph
  // of the replacement block, or to no block and no paragraph.
  void DropBlock(TVoRTFDataBlock& b, TVoRTFDataBlock* moveTo) override {
    if (block != &b) return;
    block = moveTo;
    par = moveTo ? moveTo->FirstPar() : nullptr;
    pos = 0;
  }
  // Clears the paragraph when the dropped one is it or contains it.
  void DropParagraph(TParagraph& p) override {
    if (par && p.Contains(par)) par = nullptr;
  }
  void MoveRefsToParent(TParagraph&) override {}

  TVoRTFDataBlock* block = nullptr;
  TParagraph* par = nullptr;
  std::int32_t pos = 0;
  bool cellBlock = false;
  int resets = 0;
};

class DocumentTest : public ::testing::Test {
protected:
  DocumentTest() {
    doc.SetRTFEngine(engine, true);
    doc.SetCursor(&cursor);
  }
  ~DocumentTest() override { doc.SetCursor(nullptr); }

  // Adds a top-level paragraph with text to a block.
  static TParagraph* AddPar(TVoRTFDataBlock& block, std::u16string_view text) {
    TParagraph* p = block.AppendNewPar();
    p->InsertQuickly(0, text, 0);
    return p;
  }

  TVoRTFDataCollectionBase doc;
  RecordingEngine engine;
  FakeCursor cursor;
};

}  // namespace folion::wp::test
