// List tables: "\list" definitions with their levels, "\listoverride" entries, and the numbering
// styles that paragraphs with "\ls"/"\ilvl" get.

#include "wp/rtf/RtfReader.h"

#include "wp/rtf/RtfReaderState.h"
#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/styles/NumberStyleCollection.h"
#include "platform/text/Utf.h"

namespace folion::wp {

using A = TVoRTFActionID;

namespace {

// "\levelnfc" values to the model's number styles; unknown formats count as decimal.
TVoNumberStyle numberStyleOfNfc(int nfc) {
  switch (nfc) {
    case 1: return TVoNumberStyle::vo_lg_i;
    case 2: return TVoNumberStyle::vo_i;
    case 3: return TVoNumberStyle::vo_lg_a;
    case 4: return TVoNumberStyle::vo_a;
    case 23: return TVoNumberStyle::vo_bullet;
    case 255: return TVoNumberStyle::vo_none;
    default: return TVoNumberStyle::vo_1;
  }
}

}  // namespace

TVoRTFNumberStyleCollection* TVoRTFReader::numberStyles() const {
  return dynamic_cast<TVoRTFNumberStyleCollection*>(FProps.NumStyles());
}

bool TVoRTFReader::listDestination(const TVoRTFTagParams& e) {
  Frame& fr = FStack.back();
  if (!numberStyles()) return false;
  switch (e.ActionID) {
    case A::DstListTable:
      fr.Dest = TVoRDS::rdsListtable;
      return true;
    case A::DstListOverrideTable:
      fr.Dest = TVoRDS::rdsListOverrideTable;
      return true;
    case A::DstList:
      if (fr.Dest != TVoRDS::rdsListtable || FLists.size() >= FOptions.Limits.maxEntries) return false;
      FLists.emplace_back();
      FListIndexDirty = true;
      fr.Dest = TVoRDS::rdsList;
      return true;
    case A::DstListLevel:
      if (fr.Dest != TVoRDS::rdsList || FLists.empty() || FLists.back().LevelCount >= 9) return false;
      fr.Aux = FLists.back().LevelCount++;
      fr.Dest = TVoRDS::rdsListLevel;
      return true;
    case A::DstPn:
      if (fr.Dest != TVoRDS::rdsNorm) return false;
      FPn = PnDef{};
      fr.Dest = TVoRDS::rdsPNDef;
      return true;
    case A::DstPnText:
      if (fr.Dest != TVoRDS::rdsPNDef) return false;
      fr.Dest = e.DefaultValue == 1 ? TVoRDS::rdsPNTextB : TVoRDS::rdsPNTextA;
      FCollect.clear();
      return true;
    case A::DstLevelText:
      if (fr.Dest != TVoRDS::rdsListLevel) return false;
      fr.Dest = TVoRDS::rdsLevelText;
      FCollect.clear();
      return true;
    case A::DstListOverride:
      if (fr.Dest != TVoRDS::rdsListOverrideTable || FListOverrides.size() >= FOptions.Limits.maxEntries) return false;
      FListOverrides.emplace_back(0, 0);
      FListIndexDirty = true;
      fr.Dest = TVoRDS::rdsListOverride;
      return true;
    default:
      return false;
  }
}

void TVoRTFReader::listProperty(const TVoRTFTagParams& e, int v) {
  const Frame& fr = FStack.back();
  if (e.DefaultValue == 0) {  // "\listid"
    FListIndexDirty = true;
    if (fr.Dest == TVoRDS::rdsList && !FLists.empty()) FLists.back().Id = v;
    else if (fr.Dest == TVoRDS::rdsListOverride && !FListOverrides.empty()) FListOverrides.back().second = v;
  } else if (e.DefaultValue == 2 && fr.Dest == TVoRDS::rdsList && !FLists.empty()) {  // "\listsimple"
    FLists.back().Simple = v != 0;
  } else if (fr.Dest == TVoRDS::rdsListLevel && !FLists.empty()) {
    const auto lv = static_cast<std::size_t>(std::clamp(fr.Aux, 0, 8));
    if (e.DefaultValue == 5) FLists.back().Nfc[lv] = v;                                       // "\levelnfc"
    else if (e.DefaultValue == 4) FLists.back().Start[lv] = std::clamp(v, 0, 0x7FFFFF);  // "\levelstartat"
    else if (e.DefaultValue == 6) FLists.back().Jc[lv] = std::clamp(v, 0, 2);            // "\leveljc"
    else if (e.DefaultValue == 8) FLists.back().Indent[lv] = std::clamp(v, 0, 0x7FFFFF);  // "\levelindent"
    else if (e.DefaultValue == 9) FLists.back().Space[lv] = std::clamp(v, 0, 0x7FFFFF);   // "\levelspace"
  }
}

void TVoRTFReader::listLevelDone(const Frame& level, const Frame& list) {
  if (FLists.empty() || level.Aux < 0 || level.Aux > 8) return;
  ListDef& l = FLists.back();
  const auto lv = static_cast<std::size_t>(level.Aux);
  // Only what the level's own group set: indents and font inherited from around the list table
  // are not the level's.
  if (level.OwnsPar) {
    const auto& around = FParStates[list.ParIdx].Attrs;
    for (const auto& [code, value] : FParStates[level.ParIdx].Attrs)
      if ((code == voat::IndentLeft || code == voat::IndentFirst || code == voat::IndentRight) &&
          std::find(around.begin(), around.end(), std::pair<int, int>(code, value)) == around.end())
        l.ParAttrs[lv].emplace_back(code, value);
  }
  if (level.CharAttr.Has(voat::CharFont) &&
      (!list.CharAttr.Has(voat::CharFont) || list.CharAttr.Get(voat::CharFont) != level.CharAttr.Get(voat::CharFont)))
    l.Font[lv] = level.CharAttr.Get(voat::CharFont) + 1;
}

void TVoRTFReader::levelTextDone(int level) {
  // The first character is the text's length; characters 0–8 stand for level numbers. What
  // precedes the first number and follows the last one frames this level's number.
  const std::u16string t = platform::utf8ToUtf16(FCollect);
  FCollect.clear();
  if (FLists.empty() || t.empty() || level < 0 || level > 8) return;
  const std::u16string body = t.substr(1, std::min<std::size_t>(t[0], t.size() - 1));
  std::size_t first = std::u16string::npos, last = 0, numbers = 0;
  for (std::size_t i = 0; i < body.size(); ++i)
    if (body[i] < 9) {
      if (first == std::u16string::npos) first = i;
      last = i;
      ++numbers;
    }
  if (first == std::u16string::npos) return;  // a bullet: the format draws it
  ListDef& l = FLists.back();
  // "1.2.": before/after text cannot hold the numbers of the levels above.
  if (numbers > 1) l.Text[static_cast<std::size_t>(level)] = body;
  l.TextB[static_cast<std::size_t>(level)] = body.substr(0, first);
  l.TextA[static_cast<std::size_t>(level)] = body.substr(last + 1);
}

void TVoRTFReader::pnProperty(const TVoRTFTagParams& e, int v) {
  if (FStack.back().Dest != TVoRDS::rdsPNDef) return;
  const std::string_view w = e.Name;
  if (w == "pnindent") FPn.Indent = std::clamp(v, 0, 0x7FFFFF);
  else if (w == "pnlvlblt" || w == "pndec" || w == "pnucltr" || w == "pnlcltr" || w == "pnucrm" || w == "pnlcrm")
    FPn.Mode = v;
}

void TVoRTFReader::pnDone() {
  TVoRTFNumberStyleCollection* ns = numberStyles();
  if (!ns) return;
  TVoNumberStyle style = TVoNumberStyle::vo_1;
  switch (FPn.Mode) {
    case 24: style = TVoNumberStyle::vo_bullet; break;
    case 2: style = TVoNumberStyle::vo_lg_i; break;
    case 3: style = TVoNumberStyle::vo_i; break;
    case 4: style = TVoNumberStyle::vo_lg_a; break;
    case 5: style = TVoNumberStyle::vo_a; break;
    default: break;
  }
  // A bullet's character comes from its before-text; the format draws it.
  const std::u16string textB = style == TVoNumberStyle::vo_bullet ? std::u16string() : FPn.TextB;
  FPnResult = ns->AddNumberStyle(style, textB, FPn.TextA, {}, FPn.Indent, 0, false, 0, 0);
}

TVoRTFReader::ListNumbering TVoRTFReader::numberStyleFor(int ls, int ilvl) {
  TVoRTFNumberStyleCollection* ns = numberStyles();
  if (!ns) return {};
  if (FListIndexDirty) {
    // The first list of an id and the first override of a number whose list exists win.
    std::unordered_map<int, std::size_t> byId;
    for (std::size_t i = 0; i < FLists.size(); ++i) byId.try_emplace(FLists[i].Id, i);
    FListOfLs.clear();
    for (const auto& [nr, listId] : FListOverrides)
      if (const auto it = byId.find(listId); it != byId.end()) FListOfLs.try_emplace(nr, it->second);
    FListIndexDirty = false;
  }
  const auto found = FListOfLs.find(ls);
  if (found == FListOfLs.end() || found->second >= FLists.size()) return {};
  ListDef& l = FLists[found->second];
  const bool multi = !l.Simple && l.LevelCount > 1;
  if (multi && l.Group == 0) {
    for (int i = 0; i < ns->Count(); ++i) l.Group = std::max(l.Group, ns->Items(i)->Group());
    ++l.Group;
  }
  const int levels = multi ? l.LevelCount : 1;
  const int level = std::clamp(ilvl, 0, levels - 1);
  if (l.StyleId[0] == 0) {
    // The whole group at once, so that every level of the list exists in the model.
    for (int k = 0; k < levels; ++k) {
      const auto lv = static_cast<std::size_t>(k);
      TVoRTFNumberingStyle* e = multi ? ns->AddOutlineStyle(l.Group, k + 1)
                                      : static_cast<TVoRTFNumberingStyle*>(ns->Add(std::u16string_view()));
      if (!e) return {};
      e->SetStyle(numberStyleOfNfc(k < l.LevelCount ? l.Nfc[lv] : 0));
      if (!l.TextB[lv].empty()) e->SetTextB(l.TextB[lv]);
      if (!l.TextA[lv].empty()) e->SetTextA(l.TextA[lv]);
      if (!l.Text[lv].empty()) e->SetNumberText(l.Text[lv]);
      if (l.Jc[lv] > 0) e->TextStyle().ASet(voat::Number_ALIGN, l.Jc[lv]);
      if (l.Indent[lv] > 0) e->SetIndent(l.Indent[lv]);
      if (l.Space[lv] > 0) e->TextStyle().ASet(voat::Number_SPACE, l.Space[lv]);
      // Counting starts at 1 anyway; the model has no way to start at 0.
      if (l.Start[lv] > 1) e->TextStyle().ASet(voat::Number_STARTAT, l.Start[lv]);
      for (const auto& [code, value] : l.ParAttrs[lv]) e->TextStyle().ASet(code, value);
      if (l.Font[lv] > 0) e->TextStyle().ASet(voat::CharFont, l.Font[lv] - 1);
      l.StyleId[lv] = e->FStyleID;
    }
  }
  return {l.StyleId[static_cast<std::size_t>(level)], multi ? level + 1 : 0};
}

}  // namespace folion::wp
