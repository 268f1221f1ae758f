#include "pdfengine/ModulePath.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace folion::pdf {

std::string bindingModulePath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&bindingModulePath), &info) == 0 || !info.dli_fname) return {};
  std::error_code error;
  std::filesystem::path module(info.dli_fname);
  // The loader names the main program by the (possibly relative, possibly stale) name it was
  // started with; the kernel's link to the running program is exact.
  if (!module.is_absolute()) module = "/proc/self/exe";
  const std::filesystem::path canonical = std::filesystem::canonical(module, error);
  return error ? std::string() : canonical.string();
}

}  // namespace folion::pdf
