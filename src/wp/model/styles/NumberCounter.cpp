/*
 * Turns each paragraph of a pass into its number. Outline paragraphs keep one counter per level in
 * FC; all others share FSimple. The last style, mode, level and group seen decide when a counter
 * restarts, so Next must see the paragraphs in document order.
 */
#include "wp/model/styles/NumberCounter.h"

#include "wp/model/styles/NumberFormat.h"

#include <algorithm>
#include <cstdint>

namespace folion::wp {
namespace {
// Start values come from files: keep every count inside int32.
std::int64_t inc(std::int64_t v) { return std::min<std::int64_t>(v + 1, INT32_MAX); }
}  // namespace

TVoNumberResult TVoNumberCounter::Next(const TVoNumberInput& in) {
  TVoNumberResult r;
  if (!in.Style) {
    r.NumGroup = 0;
    // With the option on, and only while no outline paragraph has been counted, a paragraph
    // without a number style ends the simple list, so the next one starts again.
    if (FOptions.AutoRestartSimpleNumbering && FLastLevel == 0) {
      FSimple = 0;
      FLastSimpleStyle = nullptr;
    }
    return r;
  }
  if (in.Mode == 0) {
    r.NumGroup = 0;
    return r;
  }
  if (in.Level >= 1 && in.Level <= 9) {
    const int L = in.Level;
    // A new style at the same level restarts that level, and going back up restarts every deeper
    // level. Levels 1, 2, 2, 1, 2 of one style get 1, 1, 2, 2, 1.
    if (L == FLastLevel && in.Style != FLastOutlineStyle) FC[L] = 0;
    if (L < FLastLevel)
      for (int k = L + 1; k <= 9; ++k) FC[k] = 0;
    if (in.NumberStart)
      FC[L] = *in.NumberStart;
    else if (FC[L] == 0 && in.StartAt > 0)
      FC[L] = in.StartAt;
    else
      FC[L] = inc(FC[L]);
    r.Number = static_cast<std::int32_t>(FC[L]);
    FLastLevel = L;
    FLastOutlineStyle = FLastNumberStyle = in.Style;
    FGroup = in.Group;
    return r;
  }
  const int a = in.Mode;
  const bool bothCount = NumberModeCounts(a) && NumberModeCounts(FLastMode);
  if (in.Style == FLastNumberStyle) {
    if (a != FLastMode) {
      if (bothCount) FSimple = 0;
      FLastMode = a;
      FGroup = in.Group;
    }
  } else if (!(FOptions.SimpleNumberingPriorityOverOutlines && in.Style == FLastSimpleStyle)) {
    if (bothCount) FSimple = 0;
    FLastMode = a;
    FLastNumberStyle = FLastSimpleStyle = in.Style;
    FGroup = in.Group;
  }
  if (!NumberModeCounts(a)) {
    // Non-counting modes give 1 and leave NumGroup unset.
    r.Number = 1;
  } else {
    FSimple = in.NumberStart ? *in.NumberStart : inc(FSimple);
    r.Number = static_cast<std::int32_t>(FSimple);
    r.NumGroup = FGroup;
  }
  return r;
}

}  // namespace folion::wp
