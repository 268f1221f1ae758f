#pragma once
// A document seam that records what page settings, label sheet and variables tell it, and can
// make an engine's handler fail on one notification code.

#include "wp/model/attributes/RTFProps.h"
#include "wp/model/settings/SectionOwner.h"

#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace folion::wp::test {

class RecordingSectionOwner : public IVoSectionOwner {
public:
  void BroadcastToEngines(int Code, std::intptr_t param) override {
    broadcasts.emplace_back(Code, param);
    if (Code == throwOn) throw std::runtime_error("engine failed");
  }
  void ReformatAll(bool InititializeAll) override { reformats.push_back(InititializeAll); }
  const TVoRTFProps* SectionRTFProps() const override { return withProps ? &props : nullptr; }

  std::vector<int> codes() const {
    std::vector<int> out;
    for (const auto& b : broadcasts) out.push_back(b.first);
    return out;
  }

  TVoRTFProps props;
  bool withProps = true;
  int throwOn = 0;
  std::vector<std::pair<int, std::intptr_t>> broadcasts;
  std::vector<bool> reformats;
};

}  // namespace folion::wp::test
