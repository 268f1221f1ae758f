// List tables: "\list" definitions with their levels, "\listoverride" entries, and the numbering
// styles that paragraphs and styles with "\ls"/"\ilvl" get.

#include "wp/rtf/RtfReader.h"

#include "wp/rtf/RtfReaderState.h"
#include "wp/model/attributes/AttrCodes.h"
#include "wp/model/styles/NumberStyleCollection.h"
#include "wp/model/styles/StyleCollection.h"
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
    case 22: return TVoNumberStyle::vo_01;
    case 23: return TVoNumberStyle::vo_bullet;
    case 255: return TVoNumberStyle::vo_none;
    default: return TVoNumberStyle::vo_1;
  }
}

// Symbol-font characters arrive as private-use U+F020–U+F0FF; the model keeps symbol bullets as
// their 8-bit codes ("l" in Wingdings, "·" in Symbol).
std::u16string symbolCodes(std::u16string t) {
  for (auto& c : t)
    if (c >= 0xF020 && c <= 0xF0FF) c = static_cast<char16_t>(c - 0xF000);
  return t;
}

// List words by their value in the control-word table.
enum ListWord {
  lwListId = 0, lwListSimple = 2, lwStartAt = 4, lwNfc = 5, lwJc = 6, lwFollow = 7, lwIndent = 8,
  lwSpace = 9, lwLegal = 13, lwNoRestart = 14, lwRestartSection = 17, lwOverrideStartAt = 20,
};

}  // namespace

TVoRTFNumberStyleCollection* TVoRTFReader::numberStyles() const {
  return dynamic_cast<TVoRTFNumberStyleCollection*>(FProps.NumStyles());
}

TVoRTFReader::LevelDef* TVoRTFReader::levelBeingRead(int level) {
  ListDef* l = nullptr;
  if (FLevelOwner >= 0) {
    const auto i = static_cast<std::size_t>(FLevelOwner);
    if (i < FListOverrides.size()) l = FListOverrides[i].Levels.get();
  } else if (!FLists.empty()) {
    l = &FLists.back();
  }
  if (!l || level < 0 || static_cast<std::size_t>(level) >= l->Levels.size()) return nullptr;
  return &l->Levels[static_cast<std::size_t>(level)];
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
      if (fr.Dest == TVoRDS::rdsList && !FLists.empty() && FLists.back().Levels.size() < 9) {
        fr.Aux = static_cast<int>(FLists.back().Levels.size());
        FLists.back().Levels.emplace_back();
        FLevelOwner = -1;
        fr.Dest = TVoRDS::rdsListLevel;
        return true;
      }
      if (fr.Dest == TVoRDS::rdsListOverride && fr.Aux > 0 && !FListOverrides.empty()) {
        // "\listoverrideformat": the level as this override shows it.
        ListOverrideDef& o = FListOverrides.back();
        if (!o.Levels) o.Levels = std::make_unique<ListDef>();
        fr.Aux -= 1;
        o.Format[static_cast<std::size_t>(fr.Aux)] = true;
        if (o.Levels->Levels.size() <= static_cast<std::size_t>(fr.Aux))
          o.Levels->Levels.resize(static_cast<std::size_t>(fr.Aux) + 1);
        FLevelOwner = static_cast<int>(FListOverrides.size() - 1);
        fr.Dest = TVoRDS::rdsListLevel;
        return true;
      }
      return false;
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
      if (e.DefaultValue == 1) {  // "\lfolevel": the next level of the override
        if (fr.Dest != TVoRDS::rdsListOverride || fr.Aux != 0 || FListOverrides.empty()) return false;
        ListOverrideDef& o = FListOverrides.back();
        if (o.LfoCount >= 9) return false;
        fr.Aux = ++o.LfoCount;
        return true;
      }
      if (fr.Dest != TVoRDS::rdsListOverrideTable || FListOverrides.size() >= FOptions.Limits.maxEntries) return false;
      FListOverrides.emplace_back();
      FListIndexDirty = true;
      fr.Dest = TVoRDS::rdsListOverride;
      fr.Aux = 0;
      return true;
    default:
      return false;
  }
}

void TVoRTFReader::listProperty(const TVoRTFTagParams& e, int v) {
  const Frame& fr = FStack.back();
  const int word = e.DefaultValue;
  if (fr.Dest == TVoRDS::rdsListOverride && !FListOverrides.empty()) {
    ListOverrideDef& o = FListOverrides.back();
    if (fr.Aux == 0) {
      if (word == lwListId) {
        o.ListId = v;
        FListIndexDirty = true;
      }
      return;
    }
    const auto k = static_cast<std::size_t>(std::clamp(fr.Aux - 1, 0, 8));
    if (word == lwOverrideStartAt) o.StartAt[k] = true;
    else if (word == lwStartAt) o.StartValue[k] = std::clamp(v, 0, 0x7FFFFE) + 1;
    return;
  }
  if (word == lwListId) {
    if (fr.Dest == TVoRDS::rdsList && !FLists.empty()) {
      FLists.back().Id = v;
      FListIndexDirty = true;
    }
  } else if (word == lwListSimple && fr.Dest == TVoRDS::rdsList && !FLists.empty()) {
    FLists.back().Simple = v != 0;
  } else if (word == lwRestartSection && fr.Dest == TVoRDS::rdsList && !FLists.empty()) {
    FLists.back().RestartSection = v != 0;
  } else if (fr.Dest == TVoRDS::rdsListLevel) {
    LevelDef* l = levelBeingRead(fr.Aux);
    if (!l) return;
    switch (word) {
      case lwNfc: l->Nfc = v; break;
      case lwStartAt: l->Start = std::clamp(v, 0, 0x7FFFFF); break;
      case lwJc: l->Jc = std::clamp(v, 0, 2); break;
      case lwIndent: l->Indent = std::clamp(v, 0, 0x7FFFFF); break;
      case lwSpace: l->Space = std::clamp(v, 0, 0x7FFFFF); break;
      case lwFollow: l->Follow = v >= 0 && v <= 2 ? v : 0; break;
      case lwLegal: l->Legal = v != 0; break;
      case lwNoRestart: l->NoRestart = v != 0; break;
      // "\levelprev": this system's writer puts "\levelprev1" on every level, whatever the level
      // shows; read as UsePrev it would put the enclosing numbers in front of level texts that
      // already hold them, so a written list would not read back as it was.
      // "\levelprevspace", "\levelpicture", "\levelold": nothing in the model.
      default: break;
    }
  }
}

void TVoRTFReader::listLevelDone(const Frame& level, const Frame& list) {
  LevelDef* owner = levelBeingRead(level.Aux);
  if (!owner) return;
  LevelDef& l = *owner;
  // Only what the level's own group set: indents and font inherited from around the list table
  // are not the level's.
  if (level.OwnsPar) {
    const auto& around = FParStates[list.ParIdx].Attrs;
    for (const auto& [code, value] : FParStates[level.ParIdx].Attrs)
      if ((code == voat::IndentLeft || code == voat::IndentFirst || code == voat::IndentRight) &&
          std::find(around.begin(), around.end(), std::pair<int, int>(code, value)) == around.end())
        l.ParAttrs.emplace_back(code, value);
  }
  auto own = [&](int code) {
    return level.CharAttr.Has(code) &&
           (!list.CharAttr.Has(code) || list.CharAttr.Get(code) != level.CharAttr.Get(code));
  };
  if (own(voat::CharFont)) l.Font = level.CharAttr.Get(voat::CharFont) + 1;
  if (own(voat::CharFontSize)) l.Size = level.CharAttr.Get(voat::CharFontSize);
  if (own(voat::CharColor)) l.Color = level.CharAttr.Get(voat::CharColor) + 1;
}

void TVoRTFReader::levelTextDone(int level) {
  // The first character is the text's length; characters 0–8 stand for level numbers. What
  // precedes the first number and follows the last one frames this level's number.
  const std::u16string t = platform::utf8ToUtf16(FCollect);
  FCollect.clear();
  LevelDef* owner = levelBeingRead(level);
  if (!owner || t.empty()) return;
  const std::u16string body = symbolCodes(t.substr(1, std::min<std::size_t>(t[0], t.size() - 1)));
  std::size_t first = std::u16string::npos, last = 0, numbers = 0;
  for (std::size_t i = 0; i < body.size(); ++i)
    if (body[i] < 9) {
      if (first == std::u16string::npos) first = i;
      last = i;
      ++numbers;
    }
  LevelDef& l = *owner;
  if (first == std::u16string::npos) {
    l.Literal = body;
    return;
  }
  // "1.2.": before/after text cannot hold the numbers of the levels above.
  if (numbers > 1) l.Text = body;
  l.TextB = body.substr(0, first);
  l.TextA = body.substr(last + 1);
}

void TVoRTFReader::pnProperty(const TVoRTFTagParams& e, int v) {
  const Frame& fr = FStack.back();
  const std::string_view w = e.Name;
  if (fr.Dest != TVoRDS::rdsPNDef) {
    // Outside a "\pn" group these two belong to the paragraph: the writer puts them after "\ls".
    if (fr.Dest != TVoRDS::rdsNorm || fr.InStyleEntry) return;
    if (w == "pnlvlcont") writablePar().set(voat::NumberFLAGS, vonf::SkipNumber);
    else if (w == "pnstart") writablePar().set(voat::NumberStart, std::clamp(v, 0, 0x7FFFFF));
    return;
  }
  if (w == "pnindent") {
    FPn.Indent = std::clamp(v, 0, 0x7FFFFF);
  } else if (w == "pnf") {
    if (v >= 0 && static_cast<std::size_t>(v) < FFonts.size()) FPn.Font = FFonts[static_cast<std::size_t>(v)].DocFont;
  } else if (w == "pnfs") {
    FPn.Size = std::clamp(v, 0, 1999) / 2;  // half points
  } else if (w == "pnstart") {
    FPn.StartAt = std::clamp(v, 0, 0x7FFFFF);
  } else if (w == "pnprev") {
    FPn.UsePrev = true;
  } else if (w == "pnlvlcont") {
    FPn.Skip = true;
  } else if (w == "pnlvl") {
    FPn.Level = v >= 1 && v <= 9 ? v : 0;
  } else if (w == "pnlvlbody") {
    FPn.Level = 0;
  } else if (w != "pnhang") {
    FPn.Mode = e.DefaultValue;  // the format words carry their number mode
  }
}

void TVoRTFReader::pnDone() {
  TVoRTFNumberStyleCollection* ns = numberStyles();
  if (!ns) return;
  const TVoNumberStyle style = ModeToNumberStyle(FPn.Mode);
  const std::u16string font = FPn.Font >= 0 ? FProps.GetFontName(FPn.Font) : std::u16string();
  if (FPn.Level > 0) {
    // Heading levels of one outline: a level-1 paragraph between level-2 ones restarts level 2,
    // and level 1 counts on across them. The first paragraph of a level defines it.
    if (FPnGroup == 0) {
      for (int i = 0; i < ns->Count(); ++i) FPnGroup = std::max(FPnGroup, ns->Items(i)->Group());
      ++FPnGroup;
    }
    TVoRTFNumberingStyle* e = ns->AddOutlineStyle(FPnGroup, FPn.Level);
    if (!e) return;
    if (!e->TextStyle().AHasAttrib(voat::NumberMode)) {
      e->SetStyle(style == TVoNumberStyle::vo_none ? TVoNumberStyle::vo_1 : style);
      if (!FPn.TextB.empty()) e->SetTextB(symbolCodes(FPn.TextB));
      if (!FPn.TextA.empty()) e->SetTextA(symbolCodes(FPn.TextA));
      if (!font.empty()) e->SetFont(font);
      if (FPn.Indent > 0) e->SetIndent(FPn.Indent);
      if (FPn.Size > 0) e->SetSize(FPn.Size);
      if (FPn.UsePrev) e->SetUsePrev(true);
      if (FPn.StartAt > 1) e->TextStyle().ASet(voat::Number_STARTAT, FPn.StartAt);
    }
    FPnResult = FPn.SectionLevel ? 0 : e->FStyleID;
    return;
  }
  const int before = ns->Count();
  FPnResult = ns->AddNumberStyle(style == TVoNumberStyle::vo_none ? TVoNumberStyle::vo_1 : style,
                                 symbolCodes(FPn.TextB), symbolCodes(FPn.TextA), font, FPn.Indent, FPn.Size,
                                 FPn.UsePrev, 0, 0);
  // Only a style of its own takes the start value: an equal one found may count from elsewhere.
  if (FPn.StartAt > 1 && ns->Count() > before)
    if (TVoTextStyle* h = ns->GetTextStyle(FPnResult)) h->ASet(voat::Number_STARTAT, FPn.StartAt);
}

// "\pnseclvl N": the definition of level N of the old-style outline, before any paragraph uses it.
bool TVoRTFReader::pnSectionLevel(int level) {
  Frame& fr = FStack.back();
  if (fr.Dest != TVoRDS::rdsNorm || level < 1 || level > 9) return false;
  FPn = PnDef{};
  FPn.Level = level;
  FPn.SectionLevel = true;
  fr.Dest = TVoRDS::rdsPNDef;
  return true;
}

void TVoRTFReader::pnParagraph(ParState& s) {
  if (FPn.Skip) s.set(voat::NumberFLAGS, vonf::SkipNumber);
  if (FPn.Level > 0) s.set(voat::NumberLevel, FPn.Level);
}

TVoRTFReader::ListNumbering TVoRTFReader::numberStyleFor(int ls, int ilvl) {
  TVoRTFNumberStyleCollection* ns = numberStyles();
  if (!ns) return {};
  if (FListIndexDirty) {
    // The first list of an id and the first override of a number whose list exists win.
    std::unordered_map<int, std::size_t> byId;
    for (std::size_t i = 0; i < FLists.size(); ++i) byId.try_emplace(FLists[i].Id, i);
    FListOfLs.clear();
    for (std::size_t i = 0; i < FListOverrides.size(); ++i)
      if (const auto it = byId.find(FListOverrides[i].ListId); it != byId.end())
        FListOfLs.try_emplace(FListOverrides[i].Nr, it->second, i);
    FListIndexDirty = false;
  }
  const auto found = FListOfLs.find(ls);
  if (found == FListOfLs.end() || found->second.first >= FLists.size()) return {};
  ListOverrideDef& o = FListOverrides[found->second.second];
  ListDef* def = &FLists[found->second.first];
  if (o.Levels) {
    if (!o.Built) {
      // The list with the override's own levels: styles and a group of its own.
      ListDef merged = *def;
      std::vector<LevelDef>& own = o.Levels->Levels;
      if (merged.Levels.size() < own.size()) merged.Levels.resize(own.size());
      for (std::size_t k = 0; k < own.size(); ++k)
        if (o.Format[k]) merged.Levels[k] = std::move(own[k]);
      for (LevelDef& lv : merged.Levels) lv.StyleId = lv.Count = 0;
      merged.Group = 0;
      merged.LastSection = -1;
      *o.Levels = std::move(merged);
      o.Built = true;
    }
    def = o.Levels.get();
  }
  ListDef& l = *def;
  if (l.Levels.empty()) l.Levels.emplace_back();  // a list without levels numbers in decimal
  const bool multi = !l.Simple && l.Levels.size() > 1;
  if (multi && l.Group == 0) {
    for (int i = 0; i < ns->Count(); ++i) l.Group = std::max(l.Group, ns->Items(i)->Group());
    ++l.Group;
  }
  const int levels = multi ? static_cast<int>(l.Levels.size()) : 1;
  const int level = std::clamp(ilvl, 0, levels - 1);
  if (l.Levels[0].StyleId == 0) {
    // The whole group at once, so that every level of the list exists in the model.
    for (int k = 0; k < levels; ++k) {
      LevelDef& lv = l.Levels[static_cast<std::size_t>(k)];
      TVoRTFNumberingStyle* e = multi ? ns->AddOutlineStyle(l.Group, k + 1)
                                      : static_cast<TVoRTFNumberingStyle*>(ns->Add(std::u16string_view()));
      if (!e) return {};
      const TVoNumberStyle format = numberStyleOfNfc(lv.Nfc);
      e->SetStyle(format);
      // "\levelfollow1": a space, not a tab, between the number and the text.
      const std::u16string space = lv.Follow == 1 ? u" " : u"";
      if (!lv.TextB.empty()) e->SetTextB(lv.TextB);
      if (!(lv.TextA + space).empty()) e->SetTextA(lv.TextA + space);
      if (!lv.Text.empty()) e->SetNumberText(lv.Text + space);
      // A bullet's character, drawn in the level's font. A counting level whose text holds no
      // number keeps its number: some writers leave a bullet there and show the number in
      // "\listtext".
      if (format == TVoNumberStyle::vo_bullet && !lv.Literal.empty()) e->SetTextB(lv.Literal);
      if (lv.Jc > 0) e->TextStyle().ASet(voat::Number_ALIGN, lv.Jc);
      if (lv.Indent > 0) e->SetIndent(lv.Indent);
      if (lv.Space > 0) e->TextStyle().ASet(voat::Number_SPACE, lv.Space);
      // Counting starts at 1 anyway; the model has no way to start at 0.
      if (lv.Start > 1) e->TextStyle().ASet(voat::Number_STARTAT, lv.Start);
      if (lv.Legal) e->SetLegal(true);
      for (const auto& [code, value] : lv.ParAttrs) e->TextStyle().ASet(code, value);
      if (lv.Font > 0) e->TextStyle().ASet(voat::CharFont, lv.Font - 1);
      if (lv.Size > 0) e->TextStyle().ASet(voat::CharFontSize, lv.Size);
      if (lv.Color > 0) e->TextStyle().ASet(voat::CharColor, lv.Color - 1);
      lv.StyleId = e->FStyleID;
    }
  }
  return {l.Levels[static_cast<std::size_t>(level)].StyleId, multi ? level + 1 : 0,
          static_cast<int>(found->second.second)};
}

void TVoRTFReader::applyListNumbering(TParagraph& p, const ParState& s) {
  const ListNumbering n = numberStyleFor(s.ListOverride, s.ListLevel);
  if (n.Style <= 0) return;
  p.ASet(voat::NumberStyle, n.Style);
  if (n.Level > 0) p.ASet(voat::NumberLevel, n.Level);
  ListOverrideDef& o = FListOverrides[static_cast<std::size_t>(n.Override)];
  const auto li = FListOfLs.find(s.ListOverride);
  if (li == FListOfLs.end()) return;
  // The list as this override shows it.
  ListDef& def = o.Levels && o.Built ? *o.Levels : FLists[li->second.first];
  const auto k = static_cast<std::size_t>(std::max(n.Level - 1, 0));
  LevelDef& lv = def.Levels[std::min(k, def.Levels.size() - 1)];
  // Number 0 would read as "no number".
  auto restart = [&](int start) { p.ASet(voat::NumberStart, std::max(start, 1)); };
  if (def.RestartSection && def.LastSection >= 0 && def.LastSection != p.SectionID) restart(lv.Start);
  def.LastSection = p.SectionID;
  // An override that starts a level anew: its first paragraph there restarts the count.
  if (o.StartAt[k] && (!o.StartedBy[k] || o.StartedBy[k] == &p)) {
    o.StartedBy[k] = &p;
    restart(o.StartValue[k] > 0 ? o.StartValue[k] - 1 : lv.Start);
  }
  // The model clears a level's count after a higher level; a level that counts on across them
  // gives each of its paragraphs its number.
  if (lv.NoRestart && !(p.AGetDef(voat::NumberFLAGS, 0) & vonf::SkipNumber)) {
    int given = 0;
    if (p.AGet(voat::NumberStart, given)) {
      lv.Count = given;
    } else {
      lv.Count = lv.Count == 0 ? std::max(lv.Start, 1) : std::min(lv.Count + 1, 0x7FFFFF);
      p.ASet(voat::NumberStart, lv.Count);
    }
  }
}

void TVoRTFReader::applyStyleNumbering() {
  if (!FStyles) return;
  for (std::size_t i = 0; i < FStyleInfos.size(); ++i) {
    const TVoRTFStyleInfo& s = FStyleInfos[i];
    if (s.IsCharStyle || s.ListOverride <= 0 || FStyleDocNr[i] <= 0 || !FStyleWritten[i]) continue;
    TVoTextStyle* holder = FStyles->GetTextStyle(FStyleDocNr[i]);
    if (!holder) continue;
    const ListNumbering n = numberStyleFor(s.ListOverride, s.ListLevel);
    if (n.Style <= 0) continue;
    holder->ASet(voat::NumberStyle, n.Style);
    if (n.Level > 0) holder->ASet(voat::NumberLevel, n.Level);
  }
}

}  // namespace folion::wp
