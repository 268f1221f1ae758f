#pragma once
// Errors of the XML element tree. Reading never raises (malformed input goes to the error hook);
// these are raised for misuse by callers: a path that yields no element, an end tag written
// without its start tag.

#include "platform/core/Errors.h"

namespace folion::wp {

class EVoXMLError : public EVoError {
public:
  using EVoError::EVoError;
};

}  // namespace folion::wp
