#include "wp/formats/BuiltinFormats.h"

#include "wp/formats/BuiltinObjectClasses.h"
#include "wp/io/BasicEnviroment.h"
#include "wp/rtf/RtfFormat.h"

namespace folion::wp::formats {

void registerBuiltinFormats(TQuilletBasicEnviroment& registry) {
  // The order is the order of the content test: readers registered first win.
  registerRtfFormat(registry);
  registerBuiltinObjectClasses(registry);
}

}  // namespace folion::wp::formats
