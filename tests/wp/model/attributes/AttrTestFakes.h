/*
 * Test doubles for the model seams above the attribute layer. FakeStyles registers itself with the
 * props it is given and unregisters in its destructor, so it must be destroyed before that props.
 * FakeDocument records undo, broadcast and reformat calls and answers queries from public fields
 * that tests set. FakeBlock returns a document, a block style and a text width, and makeSet builds
 * a TVoCharAttr from code/value pairs.
 */
#pragma once
// Small stand-ins for the parts of the model above the attribute layer: a style collection, a
// document that records undo calls and notifications, and a text block.

#include "wp/model/attributes/ModelSeams.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/attributes/TextStyle.h"
#include "platform/text/Utf.h"

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace folion::wp::testing {

class FakeStyles : public IVoParStyles {
public:
  explicit FakeStyles(TVoRTFProps& props) : FProps(props) { props.SetParStyles(this); }
  ~FakeStyles() override { FProps.SetParStyles(nullptr); }
  // Style `nr`, created on first use, named "S<nr>".
  TVoTextStyle& Style(int nr) {
    // operator[] inserts an empty pointer for a new number, which the check below fills.
    auto& s = FStyles[nr];
    if (!s) {
      s = std::make_unique<TVoTextStyle>(FProps);
      s->FName = u"S" + platform::asciiToUtf16(std::to_string(nr));
    }
    return *s;
  }
  TVoTextStyle* GetStyleElement(int nr) override {
    auto it = FStyles.find(nr);
    return it == FStyles.end() ? nullptr : it->second.get();
  }
  int FindStyleNr(std::u16string_view name) override {
    for (auto& [nr, s] : FStyles)
      if (s->FName == name) return nr;
    // 0 means no style has that name.
    return 0;
  }
  std::u16string GetStyleName(int nr) override {
    TVoTextStyle* s = GetStyleElement(nr);
    return s ? s->FName : std::u16string();
  }

private:
  TVoRTFProps& FProps;
  std::map<int, std::unique_ptr<TVoTextStyle>> FStyles;
};

class FakeDocument : public IVoRTFDocument {
public:
  struct UndoCall {
    TVoTextStyle* style;
    TVoUndoType type;
    TVoUndoKind kind;
  };
  std::vector<UndoCall> undo;
  std::vector<int> broadcasts;
  bool hasText = false;
  int reformats = 0;
  std::set<TVoModelOption> options;
  int tabStop = 720;
  std::uint32_t defaultIndex = 0;

  // Only the style, type and kind are recorded; the last two arguments are dropped.
  void UndoBufferSaveTo(TVoTextStyle* aStyle, TVoUndoType Typ, TVoUndoKind Kind, int, bool) override {
    undo.push_back({aStyle, Typ, Kind});
  }
  void BroadcastToEngines(int id, std::intptr_t) override { broadcasts.push_back(id); }
  void ReformatAll() override { ++reformats; }
  bool HasText() const override { return hasText; }
  bool HasOption(TVoModelOption o) const override { return options.count(o) != 0; }
  int DefaultTabStop() const override { return tabStop; }
  std::uint32_t DefaultCharAttrIndex() const override { return defaultIndex; }
};

class FakeBlock : public IVoTextBlock {
public:
  IVoRTFDocument* doc = nullptr;
  int blockStyle = 0;
  // Text area width that indent steps must stay within.
  int width = 9000;
  IVoRTFDocument* Document() const override { return doc; }
  int BlockStyle() const override { return blockStyle; }
  int TextAreaWidth() const override { return width; }
};

inline TVoCharAttr makeSet(std::initializer_list<std::pair<int, int>> codes) {
  TVoCharAttr ca;
  // Each value is cast to 16 bits, so -1 is stored as 65535.
  for (auto [c, v] : codes) ca.Set(c, static_cast<std::uint16_t>(v));
  return ca;
}

}  // namespace folion::wp::testing
