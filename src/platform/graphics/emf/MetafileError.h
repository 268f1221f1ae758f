#pragma once
// A metafile that cannot be read or played: the message names the source, the record index and
// type where there is one, and what is wrong.

#include "platform/core/Errors.h"

namespace folion::platform::gfx {

class EMetafileError : public EVoError {
public:
  using EVoError::EVoError;
};

}  // namespace folion::platform::gfx
