/*
 * Loads a fixture engine library, looks up its control exports and resets its state on
 * construction. Through those exports it then reads the newline-separated call trace, sets
 * answers, and reads back the last init record and the instance count. It also supplies a loader
 * wrapper that counts loads, releases and unloads into a shared log, and can report one named
 * export as absent.
 */
#include "FixtureProbe.h"

#include <dlfcn.h>

#include <sstream>

namespace folion::pdf::test {

FixtureProbe::FixtureProbe(const char* path) {
  // A load failure throws with the library's error text, so the test fails at setup instead of at
  // a null call.
  if (!FLibrary.load(path)) throw std::runtime_error("cannot load fixture " + std::string(path) + ": " + FLibrary.lastError());
  FReset = FLibrary.function<TFixtureReset>("fixture_reset");
  FReadTrace = FLibrary.function<TFixtureReadTrace>("fixture_read_trace");
  FSetValue = FLibrary.function<TFixtureSetValue>("fixture_set_value");
  FLastInitRecord = FLibrary.function<TFixtureLastInitRecord>("fixture_last_init_record");
  FInstanceCount = FLibrary.function<TFixtureInstanceCount>("fixture_instance_count");
  // All five exports are required. Construction throws rather than keep a null function pointer.
  if (!FReset || !FReadTrace || !FSetValue || !FLastInitRecord || !FInstanceCount)
    throw std::runtime_error("fixture control exports missing");
  // Reset at construction, so each probe starts with an empty trace and default answers.
  FReset();
}

void FixtureProbe::reset() const { FReset(); }

void FixtureProbe::set(const char* key, intptr_t value) const { FSetValue(key, value); }

std::vector<std::string> FixtureProbe::trace() const {
  // Two calls: the first, with a null buffer, asks for the length. The second fills the buffer,
  // and the string is resized to the count it returns.
  std::string text(static_cast<std::size_t>(FReadTrace(nullptr, 0)), '\0');
  text.resize(static_cast<std::size_t>(FReadTrace(text.data(), static_cast<long>(text.size()))));
  std::vector<std::string> lines;
  std::istringstream in(text);
  // getline drops each newline, so a trailing newline does not produce an empty last line.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> FixtureProbe::traceOf(LumoHandle h) const {
  const std::string tag = " h=" + std::to_string(h);
  std::vector<std::string> lines;
  for (const std::string& line : trace()) {
    const auto at = line.find(tag);
    // The tag must be followed by a space or the end of the line, so " h=1" does not match a line
    // for handle 12.
    if (at != std::string::npos && (at + tag.size() == line.size() || line[at + tag.size()] == ' '))
      lines.push_back(line);
  }
  return lines;
}

std::optional<TPDFInitRecord> FixtureProbe::lastInitRecord() const {
  TPDFInitRecord record;
  // nullopt when the fixture reports no record captured yet.
  if (!FLastInitRecord(&record)) return std::nullopt;
  return record;
}

int FixtureProbe::instanceCount() const { return FInstanceCount(); }

bool isLibraryMapped(const char* path) {
  // RTLD_NOLOAD gives a handle only if the library is already mapped, and that handle counts as a
  // reference, so dlclose releases it.
  void* handle = dlopen(path, RTLD_LAZY | RTLD_NOLOAD);
  if (!handle) return false;
  dlclose(handle);
  return true;
}

namespace {

class CountingLibrary final : public IEngineLibrary {
public:
  CountingLibrary(std::unique_ptr<IEngineLibrary> inner, std::shared_ptr<LoaderLog> log, std::string hidden)
      : FInner(std::move(inner)), FLog(std::move(log)), FHidden(std::move(hidden)) {}
  // An unload is counted only when release was never called.
  ~CountingLibrary() override {
    if (!FReleased) ++FLog->unloads;
  }
  // Names equal to FHidden answer null. All other names go to the wrapped library.
  void* symbol(const char* name) override { return name == FHidden ? nullptr : FInner->symbol(name); }
  void release() noexcept override {
    ++FLog->releases;
    FReleased = true;
    FInner->release();
  }

private:
  std::unique_ptr<IEngineLibrary> FInner;
  std::shared_ptr<LoaderLog> FLog;
  std::string FHidden;
  bool FReleased = false;
};

}  // namespace

EngineLibraryLoader countingLoader(std::shared_ptr<LoaderLog> log, std::string hidden) {
  return [log, hidden](const std::string& fileName, std::string& error) -> std::unique_ptr<IEngineLibrary> {
    // A failed load returns null without counting anything. The error text comes from the default
    // loader.
    auto inner = defaultEngineLibraryLoader()(fileName, error);
    if (!inner) return nullptr;
    // Only successful loads are counted.
    ++log->loads;
    return std::make_unique<CountingLibrary>(std::move(inner), log, hidden);
  };
}

}  // namespace folion::pdf::test
