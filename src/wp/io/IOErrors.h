#pragma once
// Errors of the reader/writer framework: a missing document, no reader for the input, a broken
// traversal. Formats raise these (or subclasses of their own) with the message texts they name.

#include "platform/core/Errors.h"

namespace folion::wp {

class EVoIOError : public EVoError {
public:
  using EVoError::EVoError;
};

// No reader or writer class fits, or a class cannot work on the given document.
class EVoIOClassError : public EVoIOError {
public:
  using EVoIOError::EVoIOError;
};

}  // namespace folion::wp
