#pragma once
// Sets the process-wide system code page for one test and puts the old one back.

#include "platform/text/CodePage.h"

namespace folion::pdf::test {

class SystemCodePageScope {
public:
  explicit SystemCodePageScope(int codePage) : FSaved(platform::systemCodePage()) {
    platform::setSystemCodePage(codePage);
  }
  SystemCodePageScope(const SystemCodePageScope&) = delete;
  SystemCodePageScope& operator=(const SystemCodePageScope&) = delete;
  ~SystemCodePageScope() { platform::setSystemCodePage(FSaved); }

private:
  int FSaved;
};

}  // namespace folion::pdf::test
