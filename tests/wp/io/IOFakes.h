/*
 * Blocks live in `entries` in the order they were appended. Each entry owns a `FakeBlock` that
 * shares this document's props and model document, and the body is appended first by the
 * constructor. `Blocks` reports the entries with their current positions. Public fields let tests
 * choose the cursor, lock mode, targets, whether props and attachments are offered, and read back
 * placements, status messages, read-only flags and the count of deletions.
 */
#pragma once
// A document for the reader/writer framework's tests: it owns fake blocks with kinds, ranges
// and names, records status messages and placements, and finds targets in a small table.

#include "wp/io/IODocument.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/paragraphs/Paragraph.h"

#include "../model/ModelFakes.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace folion::wp::test {

class FakeIODocument : public IVoIODocument {
public:
  FakeIODocument() {
    props.Init();
    body = AppendBlock(voIsBody, voraOnAllPages, u"", 0);
  }

  // Tests set `withProps` to false to see how readers cope without RTF properties.
  TVoRTFProps* RTFProps() override { return withProps ? &props : nullptr; }

  IVoParagraphBlock* AppendBlock(int kind, int range, std::u16string_view name, int sectionID) override {
    auto b = std::make_unique<FakeBlock>(props, &modelDoc);
    Entry e{std::move(b), kind, range, std::u16string(name), sectionID};
    entries.push_back(std::move(e));
    // The block lives behind a `unique_ptr`, so the returned pointer survives the vector growing;
    // it dies only when `DeleteBlock` erases its entry.
    return entries.back().block.get();
  }
  IVoParagraphBlock* GetClearedBlock(int kind, int range, std::u16string_view name, int sectionID) override {
    // Matches kind, range and name; `sectionID` is used only when a new block has to be appended.
    for (Entry& e : entries)
      if (e.kind == kind && e.range == range && e.name == name) {
        TParagraph* f = e.block->FirstPar();
        // The chain is unlinked before it is freed, so the block never points at freed paragraphs.
        e.block->SetFirstParLink(nullptr);
        TParagraph::FreeChain(f);
        return e.block.get();
      }
    return AppendBlock(kind, range, name, sectionID);
  }
  void SetBlockReadOnly(IVoParagraphBlock& block, bool ro) override { readOnly[&block] = ro; }
  void DeleteBlock(IVoParagraphBlock& block) override {
    std::erase_if(entries, [&](const Entry& e) { return e.block.get() == &block; });
    // Counts calls, not erased entries; a block not found is still counted.
    ++deletedBlocks;
  }
  std::vector<TVoIOBlockInfo> Blocks() const override {
    std::vector<TVoIOBlockInfo> out;
    int i = 0;
    // The index is the position in `entries` at the time of the call, so it shifts after a
    // deletion.
    for (const Entry& e : entries) out.push_back({e.block.get(), e.kind, e.range, i++, e.section, e.name});
    return out;
  }
  IVoParagraphBlock* BodyBlock() override { return body; }
  TParagraph* CursorParagraph() override { return cursor; }
  int StyleLockMode() const override { return lockMode; }
  bool FindTarget(char letter, std::u16string_view name, TVoIORange& range) override {
    // An exact lookup of letter and name in `targets`; only the ranges a test stored there are
    // found.
    auto it = targets.find({letter, std::u16string(name)});
    if (it == targets.end()) return false;
    range = it->second;
    return true;
  }
  void PlaceLoadedBlock(IVoParagraphBlock& loaded, const TVoIOPlacement& placement) override {
    // Every placed block is kept in order, but only the most recent placement.
    placed.push_back(&loaded);
    lastPlacement = placement;
  }
  void StatusMessage(int code, std::u16string_view text) override { status.emplace_back(code, text); }
  // Returns nullptr unless a test sets `keepAttachments`.
  std::vector<std::u16string>* Attachments() override { return keepAttachments ? &attachments : nullptr; }

  FakeBlock& blockAt(std::size_t i) { return *entries.at(i).block; }
  // Casts without a check, so it is only valid for blocks made by `AppendBlock`.
  FakeBlock& fake(IVoParagraphBlock* b) { return static_cast<FakeBlock&>(*b); }
  int kindOf(const IVoParagraphBlock* b) const {
    for (const Entry& e : entries)
      if (e.block.get() == b) return e.kind;
    // Returns -1 for a block that was never appended or has been deleted.
    return -1;
  }

  struct Entry {
    std::unique_ptr<FakeBlock> block;
    int kind;
    int range;
    std::u16string name;
    int section;
  };
  TVoRTFProps props;
  FakeDocument modelDoc;
  std::vector<Entry> entries;
  IVoParagraphBlock* body = nullptr;
  TParagraph* cursor = nullptr;
  bool withProps = true;
  int lockMode = 0;
  std::map<std::pair<char, std::u16string>, TVoIORange> targets;
  std::vector<IVoParagraphBlock*> placed;
  TVoIOPlacement lastPlacement;
  std::vector<std::pair<int, std::u16string>> status;
  std::map<IVoParagraphBlock*, bool> readOnly;
  std::vector<std::u16string> attachments;
  bool keepAttachments = false;
  int deletedBlocks = 0;
};

}  // namespace folion::wp::test
