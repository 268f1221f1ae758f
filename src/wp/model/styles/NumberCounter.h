#pragma once
// The counter engine of numbered paragraphs. One instance is the working state of one pass
// (a block renumbering, a formatter run); the shared numbering collection holds none, so passes
// over documents sharing one properties object never disturb each other.
#include <array>
#include <cstdint>
#include <optional>

namespace folion::wp {

class TVoTextStyle;

struct TVoNumberCounterOptions {
  bool AutoRestartSimpleNumbering = false;           // vofAutoRestartSimpleNumbering
  bool SimpleNumberingPriorityOverOutlines = false;  // vofSimpleNumberingPriorityOverOutlines
};

// What the pass knows of one paragraph.
struct TVoNumberInput {
  const TVoTextStyle* Style = nullptr;  // the number style (identity only); nullptr = none/skip
  int Mode = 0;                         // its code 33
  int Level = 0;                        // 1–9 = outline level
  int Group = 0;                        // group of the numbering element (0 without one)
  std::optional<int> NumberStart;       // the paragraph's code 159
  int StartAt = 0;                      // the style's code 37
};

struct TVoNumberResult {
  std::int32_t Number = 0;
  std::optional<std::int32_t> NumGroup;  // nullopt: leave the paragraph's NumGroup as it is
};

class TVoNumberCounter {
public:
  explicit TVoNumberCounter(TVoNumberCounterOptions options = {}) : FOptions(options) {}
  TVoNumberResult Next(const TVoNumberInput& in);
  int OutlineCounter(int level) const { return level >= 1 && level <= 9 ? static_cast<int>(FC[level]) : 0; }

private:
  TVoNumberCounterOptions FOptions;
  std::array<std::int64_t, 10> FC{};  // index 1–9; saturating at int32 max
  int FLastLevel = 0;
  const TVoTextStyle* FLastOutlineStyle = nullptr;
  const TVoTextStyle* FLastNumberStyle = nullptr;
  const TVoTextStyle* FLastSimpleStyle = nullptr;
  std::int64_t FSimple = 0;
  int FLastMode = 0;
  int FGroup = 0;
};

}  // namespace folion::wp
