#pragma once
// What page settings, the label sheet and the variables need from the document that owns them.
// The document implements it; tests use a recording fake.

#include <cstdint>

namespace folion::wp {

class TVoRTFProps;

class IVoSectionOwner {
public:
  virtual ~IVoSectionOwner() = default;
  // Sends a numbered notification (BroadcastCodes.h) to the engines showing the document.
  virtual void BroadcastToEngines(int Code, std::intptr_t param) = 0;
  // Marks the whole document for reformatting and tells the engines.
  virtual void ReformatAll(bool InititializeAll) = 0;
  // The properties object: reference resolution and tab rounding. nullptr when there is none.
  virtual const TVoRTFProps* SectionRTFProps() const = 0;
};

}  // namespace folion::wp
