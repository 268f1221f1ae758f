// Tab stops of an attribute holder: one word per stop, unique positions.
#include "wp/model/attributes/TextStyle.h"

#include "wp/model/attributes/RTFProps.h"

#include <algorithm>

namespace folion::wp {
namespace {

// The low 14 bits hold kind (bits 0–2), fill (bits 3–5) and fill colour (bits 6–13). The position
// starts at bit 14 and is offset by voTabMinPos, so negative positions pack unsigned.
constexpr std::uint32_t kFlagBits = 0x3FFF;
int kindBits(std::uint32_t w) { return static_cast<int>(w & 7); }
// Bar tabs and every other kind with bit 2 set are not stops for text.
bool isTextStop(std::uint32_t w) { return (w & 4) == 0; }

}  // namespace

std::uint32_t TVoTextStyle::TabstopPack(int Value, TTabKind Kind, TTabFill Fill, int ColorNr) {
  // Each field is kept inside its bits: a palette beyond 256 entries must not shift into the
  // position. Fill colours that do not fit fall back to 0 (the text colour).
  std::uint32_t color = (ColorNr >= 0 && ColorNr < 256) ? static_cast<std::uint32_t>(ColorNr) : 0;
  std::uint32_t flags = (static_cast<std::uint32_t>(Kind) & 7) | ((static_cast<std::uint32_t>(Fill) & 7) << 3) |
                        (color << 6);
  // Positions outside the range are clamped, so a value of voTabMinPos packs to a position field
  // of 0.
  int pos = std::clamp(Value, voTabMinPos, voTabMaxPos);
  return (static_cast<std::uint32_t>(pos - voTabMinPos) << 14) | flags;
}

bool TVoTextStyle::TabstopAdd(int Value, TTabKind Kind, TTabFill Fill, int ColorNr) {
  // Only the flag bits are packed here; TabstopSet adds the position.
  return TabstopSet(Value, TabstopPack(0, Kind, Fill, ColorNr) & kFlagBits);
}

// Works on tabTarget's list. Positions stay unique: a stop already at the clamped position is
// overwritten and false is returned. A new stop is appended unsorted and true is returned. Two
// values beyond the range clamp onto one stop.
bool TVoTextStyle::TabstopSet(int Value, std::uint32_t Flags) {
  TVoTextStyle& t = tabTarget();
  std::uint32_t w = (TabstopPack(Value, TTabKind::tkLeft, TTabFill::tkNoFill, 0) & ~kFlagBits) | (Flags & kFlagBits);
  int i = t.TabstopFind(TabstopPosition(w));
  if (i >= 0) {
    t.FParTabs[static_cast<std::size_t>(i)] = w;
    return false;
  }
  t.FParTabs.push_back(w);
  return true;
}

bool TVoTextStyle::TabstopDelete(int Value) {
  TVoTextStyle& t = tabTarget();
  int i = t.TabstopFind(Value);
  if (i < 0) return false;
  t.FParTabs.erase(t.FParTabs.begin() + i);
  return true;
}

bool TVoTextStyle::TabstopMove(int OldValue, int NewValue) {
  TVoTextStyle& t = tabTarget();
  int i = t.TabstopFind(OldValue);
  if (i < 0) return false;
  // Keeps the flags and changes the position. If a stop already sits at NewValue, the moved stop
  // overwrites it.
  std::uint32_t flags = t.FParTabs[static_cast<std::size_t>(i)] & kFlagBits;
  t.FParTabs.erase(t.FParTabs.begin() + i);
  t.TabstopSet(NewValue, flags);
  return true;
}

void TVoTextStyle::TabstopClear() { tabTarget().FParTabs.clear(); }

int TVoTextStyle::TabstopFind(int Value) const {
  const std::vector<std::uint32_t>& tabs = tabTarget().FParTabs;
  for (std::size_t i = 0; i < tabs.size(); ++i)
    if (TabstopPosition(tabs[i]) == Value) return static_cast<int>(i);
  return -1;
}

bool TVoTextStyle::TabstopGet(int nr, int& Value, TTabKind& Kind, TTabFill& FillMode, int& FillColor) const {
  const std::vector<std::uint32_t>& tabs = tabTarget().FParTabs;
  // An index out of range fills in neutral values and returns false.
  if (nr < 0 || nr >= static_cast<int>(tabs.size())) {
    Value = 0;
    Kind = TTabKind::tkLeft;
    FillMode = TTabFill::tkNoFill;
    FillColor = 0;
    return false;
  }
  std::uint32_t w = tabs[static_cast<std::size_t>(nr)];
  Value = TabstopPosition(w);
  Kind = static_cast<TTabKind>(w & 7);
  FillMode = static_cast<TTabFill>((w >> 3) & 7);
  FillColor = static_cast<int>((w >> 6) & 0xFF);
  return true;
}

int TVoTextStyle::TabstopCount() const { return static_cast<int>(tabTarget().FParTabs.size()); }

void TVoTextStyle::TabStopSort() {
  std::vector<std::uint32_t>& tabs = tabTarget().FParTabs;
  // The position is the top field, so ordering words orders positions.
  std::stable_sort(tabs.begin(), tabs.end(), [](std::uint32_t a, std::uint32_t b) { return (a >> 14) < (b >> 14); });
}

// Returns the index of the nearest text stop strictly between AfterVal and UntilVal. Failing that,
// it returns a right stop at or past UntilVal, reported at UntilVal. Failing that, it uses the
// default grid, and returns -1 when nothing fits.
int TVoTextStyle::TabstopGetNext(int AfterVal, int UntilVal, int& Value, TTabKind& Kind,
                                 int DefaultTabstopValue) const {
  const TVoTextStyle* h = this;
  // A holder without tabs takes its base style's (bounded: style chains may be cyclic).
  for (int depth = 0; depth < voMaxStyleDepth && h->tabTarget().FParTabs.empty(); ++depth) {
    const TVoTextStyle* base = h->ABaseStyleElement();
    if (!base) break;
    h = base;
  }
  const std::vector<std::uint32_t>& tabs = h->tabTarget().FParTabs;
  int best = -1, bestPos = 0;
  int right = -1, rightPos = 0;
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    std::uint32_t w = tabs[i];
    if (!isTextStop(w)) continue;
    int p = TabstopPosition(w);
    if (p > AfterVal && p < UntilVal && (best < 0 || p < bestPos)) {
      best = static_cast<int>(i);
      bestPos = p;
    }
    if (p >= UntilVal && kindBits(w) == static_cast<int>(TTabKind::tkRight) && (right < 0 || p < rightPos)) {
      right = static_cast<int>(i);
      rightPos = p;
    }
  }
  if (best >= 0) {
    Value = bestPos;
    Kind = static_cast<TTabKind>(kindBits(tabs[static_cast<std::size_t>(best)]));
    return best;
  }
  if (right >= 0) {
    Value = UntilVal;
    Kind = TTabKind::tkRight;
    return right;
  }
  if (DefaultTabstopValue > 0) {
    const int D = DefaultTabstopValue;
    // The next multiple of D above AfterVal+1: with D=720, AfterVal 718 gives 720 and AfterVal 719
    // gives 1440.
    Value = D * ((AfterVal + D + 1) / D);
    Kind = TTabKind::tkLeft;
    // 10000 marks a default grid stop rather than an index. 0 means the grid point is not before
    // UntilVal.
    return Value < UntilVal ? 10000 : 0;
  }
  return -1;
}

// Unlike TabstopGetNext this reads only this holder's stops, with no base-style lookup.
int TVoTextStyle::TabstopGetPrev(int BeforeVal, int& Value, TTabKind& Kind, int DefaultTabstopValue) const {
  const std::vector<std::uint32_t>& tabs = tabTarget().FParTabs;
  int best = -1, bestPos = 0;
  bool anyStop = false;
  for (std::size_t i = 0; i < tabs.size(); ++i) {
    std::uint32_t w = tabs[i];
    if (!isTextStop(w)) continue;
    anyStop = true;
    int p = TabstopPosition(w);
    if (p > 0 && p < BeforeVal && (best < 0 || p > bestPos)) {
      best = static_cast<int>(i);
      bestPos = p;
    }
  }
  Value = 0;
  Kind = TTabKind::tkLeft;
  if (DefaultTabstopValue > 0) {
    const int D = DefaultTabstopValue;
    // The largest multiple of D below BeforeVal: with D=720, BeforeVal 1440 gives 720.
    const int m = D * ((BeforeVal - 1) / D);
    if (best < 0) {
      // The grid is used only when the holder has no text stops at all. When stops exist but none
      // lies before BeforeVal, the result is -1.
      Value = anyStop ? 0 : m;
      return Value > 0 ? 10000 : -1;
    }
    // A grid point between the best stop and BeforeVal wins over that stop.
    if (bestPos < m) {
      Value = m;
      return 10000;
    }
  }
  if (best < 0) return -1;
  Value = bestPos;
  Kind = static_cast<TTabKind>(kindBits(tabs[static_cast<std::size_t>(best)]));
  return best;
}

int TVoTextStyle::TabstopGetFirstPos() const {
  const std::vector<std::uint32_t>& tabs = tabTarget().FParTabs;
  int first = 0;
  bool found = false;
  for (std::uint32_t w : tabs) {
    if (!isTextStop(w)) continue;
    int p = TabstopPosition(w);
    if (!found || p < first) first = p;
    found = true;
  }
  // Returns 0 when there is no text stop, which is indistinguishable from a stop at 0.
  return first;
}

// Order-insensitive, and compares whole words, so kind, fill and colour must match as well as
// position.
bool TVoTextStyle::TabstopEqual(const TVoTextStyle& Style) const {
  std::vector<std::uint32_t> a = tabTarget().FParTabs, b = Style.tabTarget().FParTabs;
  std::sort(a.begin(), a.end());
  std::sort(b.begin(), b.end());
  return a == b;
}

void TVoTextStyle::TabstopAssign(const TVoTextStyle& Source) {
  std::vector<std::uint32_t> tabs = Source.tabTarget().FParTabs;
  tabTarget().FParTabs = std::move(tabs);
}

void TVoTextStyle::TabstopAddRightMost(int Value) { TabstopAdd(Value, TTabKind::tkRight); }

const std::vector<std::uint32_t>& TVoTextStyle::TabWords() const { return tabTarget().FParTabs; }

}  // namespace folion::wp
