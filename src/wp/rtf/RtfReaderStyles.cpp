// Styles read from the style sheet: the entries as read, their holders in the document's style
// collection (made when the sheet ends, or when text first uses them) and the links between them.

#include "wp/rtf/RtfReader.h"

#include "wp/rtf/RtfReaderState.h"
#include "wp/model/styles/StyleCollection.h"
#include "wp/model/styles/StyleElement.h"
#include "platform/text/Utf.h"

#include <unordered_map>

namespace folion::wp {

using A = TVoRTFActionID;

namespace {

// At most this many styles are made when the sheet ends; the rest when text first uses them, so
// that a sheet of thousands of styles costs only what the text needs.
constexpr std::size_t kEagerStyles = 500;

std::string styleName(std::string_view raw) {
  std::size_t b = 0, e = raw.size();
  while (b < e && static_cast<unsigned char>(raw[b]) <= ' ') ++b;
  while (e > b && (static_cast<unsigned char>(raw[e - 1]) <= ' ' || raw[e - 1] == ';')) --e;
  return std::string(raw.substr(b, e - b));
}

bool makesDocumentStyle(const TVoRTFStyleInfo& s) {
  return s.Kind == TVoRTFStyleKind::Paragraph || s.Kind == TVoRTFStyleKind::Character;
}

}  // namespace

void TVoRTFReader::styleEntryWord(const TVoRTFTagParams& e, int v) {
  TVoRTFStyleInfo& s = FStyleEntry;
  auto kind = [&](TVoRTFStyleKind k) {
    s.Number = v;
    s.Kind = k;
    s.IsCharStyle = k == TVoRTFStyleKind::Character;
  };
  if (e.ActionID == A::ParStyle) return kind(TVoRTFStyleKind::Paragraph);
  if (e.ActionID == A::CharStyle) return kind(TVoRTFStyleKind::Character);
  const std::string_view w = e.Name;
  if (w == "sbasedon") s.BasedOn = v;
  else if (w == "snext") s.Next = v;
  else if (w == "sdefault") s.IsDefault = true;
  else if (w == "ds") kind(TVoRTFStyleKind::Section);
  else if (w == "ts") kind(TVoRTFStyleKind::Table);
  else if (w == "shidden") s.Hidden = true;
  else if (w == "additive") s.Additive = true;
  else if (w == "autoupd" || w == "sautoupd") s.AutoUpdate = true;
}

void TVoRTFReader::styleEntryDone(const Frame& entry) {
  TVoRTFStyleInfo s = std::move(FStyleEntry);
  FStyleEntry = TVoRTFStyleInfo{};
  s.Name = platform::utf8ToUtf16(styleName(FCollect));
  FCollect.clear();
  s.CharAttr = entry.CharAttr;
  const ParState& ps = FParStates[entry.ParIdx];
  s.ParAttrs = ps.Attrs;
  s.Tabs = ps.Tabs;
  if (s.Name.empty() || FStyleInfos.size() >= FOptions.Limits.maxEntries) return;
  // A later entry of the same number wins, as the last definition does in RTF.
  if (s.Kind == TVoRTFStyleKind::Paragraph) FParStyleIndex[s.Number] = FStyleInfos.size();
  if (s.Kind == TVoRTFStyleKind::Character) FCharStyleIndex[s.Number] = FStyleInfos.size();
  FStyleInfos.push_back(std::move(s));
  FStyleDocNr.push_back(0);
  FStyleWritten.push_back(false);
}

void TVoRTFReader::createStyles() {
  if (!FStyles || FOptions.OnlyAddUsedStyles) return;
  std::size_t made = 0;
  for (std::size_t i = 0; i < FStyleInfos.size() && made < kEagerStyles; ++i) {
    if (!makesDocumentStyle(FStyleInfos[i]) || FStyleDocNr[i] != 0) continue;
    createStyle(i);
    ++made;
  }
}

int TVoRTFReader::docStyleFor(int rtfNr, bool charStyle) {
  if (!FStyles) return 0;
  const auto& index = charStyle ? FCharStyleIndex : FParStyleIndex;
  const auto it = index.find(rtfNr);
  return it == index.end() ? 0 : createStyle(it->second);
}

int TVoRTFReader::createStyle(std::size_t i) {
  if (FStyleDocNr[i] != 0) return std::max(FStyleDocNr[i], 0);
  FStyleDocNr[i] = -1;
  const TVoRTFStyleInfo& s = FStyleInfos[i];
  if (!FStyles || !makesDocumentStyle(s)) return 0;
  if (FStylesMade >= FOptions.MaxStyles) {
    if (FStylesMade++ == FOptions.MaxStyles)
      problem("more than " + std::to_string(FOptions.MaxStyles) + " styles; the rest are not created");
    return 0;
  }
  ++FStylesMade;
  TVoRTFStyleElement* existing = FStyles->FindStyle(s.Name);
  if (!existing && FOptions.IgnoreUnknownStyles) return 0;
  TVoStyleHolder* holder = dynamic_cast<TVoStyleHolder*>(FStyles->AddStyle(s.Name));
  if (!holder) return 0;
  TVoRTFStyleElement& el = holder->Element();
  FStyleDocNr[i] = el.FStyleID;
  el._RTF_ID = s.Number;
  const bool keep =
      existing && (FOptions.DontOverwriteStyles || el.FLock.contains(TVoRTFStyleElementLock::voLoadDoesNotOverride));
  if (keep) return el.FStyleID;
  FStyleWritten[i] = true;
  const bool charStyle = s.Kind == TVoRTFStyleKind::Character;
  holder->AClear();
  holder->TabstopClear();
  holder->FStyle = 0;
  for (int code = 1; code <= voatLastCharCode; ++code)
    if (s.CharAttr.Has(code)) holder->ASet(code, s.CharAttr.Get(code));
  if (!charStyle) {
    for (const auto& [code, value] : s.ParAttrs) holder->ASet(code, value);
    for (const auto& [pos, packed] : s.Tabs)
      holder->TabstopAdd(pos, static_cast<TTabKind>(packed & 0xFF), static_cast<TTabFill>((packed >> 8) & 0xFF),
                         packed >> 16);
    holder->TabStopSort();  // the sheet may list them in any order
  }
  el.FKind = charStyle ? TVoRTFStyleElementKind::voIsCharStyle : TVoRTFStyleElementKind::voIsParStyle;
  el.FHidden = s.Hidden ? 1 : 0;
  if (s.IsDefault && !charStyle) el.SetIsDefault(true);
  return el.FStyleID;
}

void TVoRTFReader::linkStyles() {
  if (!FStyles) return;
  // Base styles resolve only now: a style may be based on one defined after it. A base that was
  // not made yet (first use, "-onlyusedstyles") is made here, and then linked in turn.
  std::vector<std::size_t> todo;
  for (std::size_t i = 0; i < FStyleInfos.size(); ++i)
    if (FStyleDocNr[i] > 0) todo.push_back(i);
  if (todo.empty()) return;
  // The collection looks numbers up linearly: one index for all links.
  std::unordered_map<int, TVoRTFStyleElement*> byNumber;
  for (int k = 0; k < FStyles->Count(); ++k) byNumber.emplace(FStyles->Items(k)->FStyleID, FStyles->Items(k));
  auto element = [&](int nr) -> TVoRTFStyleElement* {
    const auto it = byNumber.find(nr);
    return it == byNumber.end() ? nullptr : it->second;
  };
  // A base whose chain leads back to the style (or into any circle) is refused, as the
  // collection's own check would; this walk is linear where that one searches every step.
  auto closesCircle = [&](const TVoRTFStyleElement& el, int base) {
    std::size_t steps = 0;
    for (int nr = base; nr > 0; ++steps) {
      if (nr == el.FStyleID || steps > byNumber.size()) return true;
      const TVoRTFStyleElement* e = element(nr);
      if (!e) return false;
      nr = e->TextStyle().FStyle;
    }
    return false;
  };
  while (!todo.empty()) {
    const std::size_t i = todo.back();
    todo.pop_back();
    if (!FStyleWritten[i]) continue;
    const TVoRTFStyleInfo& s = FStyleInfos[i];
    TVoRTFStyleElement* el = element(FStyleDocNr[i]);
    if (!el) continue;
    const auto& index = s.Kind == TVoRTFStyleKind::Character ? FCharStyleIndex : FParStyleIndex;
    if (const auto b = index.find(s.BasedOn); s.BasedOn >= 0 && b != index.end() && b->second != i) {
      const bool fresh = FStyleDocNr[b->second] == 0;
      const int base = createStyle(b->second);
      if (fresh && base > 0) {
        todo.push_back(b->second);
        byNumber.emplace(base, FStyles->GetStyle(base));
      }
      if (base > 0 && !closesCircle(*el, base)) el->TextStyle().ASetBaseStyle(base);
    }
    if (const auto n = index.find(s.Next); s.Next >= 0 && n != index.end())
      el->SetNextStyleName(FStyleInfos[n->second].Name);
  }
}

}  // namespace folion::wp
