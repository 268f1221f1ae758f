#pragma once
// TVoCacheList: a bounded, thread-safe cache from keys to shared values that drops the least
// recently used entry when full. TVoFontCache is the properties object's cache of platform font
// objects (FFontCache): measuring and painting ask it for the same few fonts again and again,
// and the engines of the stress test share fonts across threads.

#include "platform/graphics/GraphicsTypes.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace folion::platform::gfx {
class FontMetricsProvider;
class ResolvedFont;
}  // namespace folion::platform::gfx

namespace folion::wp {

template <class Key, class Value, class Hash = std::hash<Key>>
class TVoCacheList {
public:
  explicit TVoCacheList(std::size_t capacity) : FCapacity(capacity < 1 ? 1 : capacity) {}
  TVoCacheList(const TVoCacheList&) = delete;
  TVoCacheList& operator=(const TVoCacheList&) = delete;

  std::optional<Value> Find(const Key& key) {
    std::lock_guard lock(FLock);
    auto it = FIndex.find(key);
    if (it == FIndex.end()) return std::nullopt;
    FOrder.splice(FOrder.begin(), FOrder, it->second);
    ++FHits;
    return it->second->second;
  }

  // The cached value, or make(key) stored and returned. `make` runs outside the lock (it may be
  // slow); when two threads make the same key at once, the first stored value wins for both.
  template <class Make>
  Value GetOrAdd(const Key& key, Make&& make) {
    if (std::optional<Value> hit = Find(key)) return *std::move(hit);
    Value made = make(key);
    std::lock_guard lock(FLock);
    ++FMisses;
    auto it = FIndex.find(key);
    if (it != FIndex.end()) {
      FOrder.splice(FOrder.begin(), FOrder, it->second);
      return it->second->second;
    }
    FOrder.emplace_front(key, made);
    FIndex.emplace(key, FOrder.begin());
    trim();
    return made;
  }

  void Clear() {
    std::lock_guard lock(FLock);
    FIndex.clear();
    FOrder.clear();
  }
  std::size_t Count() const {
    std::lock_guard lock(FLock);
    return FOrder.size();
  }
  std::size_t Capacity() const {
    std::lock_guard lock(FLock);
    return FCapacity;
  }
  void SetCapacity(std::size_t capacity) {
    std::lock_guard lock(FLock);
    FCapacity = capacity < 1 ? 1 : capacity;
    trim();
  }
  std::uint64_t Hits() const {
    std::lock_guard lock(FLock);
    return FHits;
  }
  std::uint64_t Misses() const {
    std::lock_guard lock(FLock);
    return FMisses;
  }

private:
  using Entry = std::pair<Key, Value>;
  void trim() {
    while (FOrder.size() > FCapacity) {
      FIndex.erase(FOrder.back().first);
      FOrder.pop_back();
    }
  }

  mutable std::mutex FLock;
  std::size_t FCapacity;
  std::list<Entry> FOrder;  // most recently used first
  std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> FIndex;
  std::uint64_t FHits = 0, FMisses = 0;
};

struct TVoLogicalFontHash {
  std::size_t operator()(const platform::gfx::LogicalFont& f) const noexcept;
};

class TVoFontCache {
public:
  // Enough for the fonts of a few documents at a few zoom levels.
  static constexpr std::size_t voDefaultFontCacheSize = 256;

  explicit TVoFontCache(std::size_t capacity = voDefaultFontCacheSize);
  ~TVoFontCache();

  // The provider fonts are resolved with; none set = the process's shared FreeType provider.
  void SetProvider(std::shared_ptr<platform::gfx::FontMetricsProvider> provider);
  std::shared_ptr<platform::gfx::FontMetricsProvider> Provider();

  // The platform font for `font`; never null (the provider substitutes unknown names).
  std::shared_ptr<const platform::gfx::ResolvedFont> GetFont(const platform::gfx::LogicalFont& font);
  // A logical font for a face at a size in 1/100 pt on a device of `ppiY` pixels per inch.
  static platform::gfx::LogicalFont MakeLogicalFont(std::u16string_view face, int size100, bool bold, bool italic,
                                                    int ppiY, bool symbol = false);

  void Clear() { FCache.Clear(); }
  std::size_t Count() const { return FCache.Count(); }
  TVoCacheList<platform::gfx::LogicalFont, std::shared_ptr<const platform::gfx::ResolvedFont>, TVoLogicalFontHash>&
  List() noexcept {
    return FCache;
  }

private:
  std::mutex FProviderLock;
  std::shared_ptr<platform::gfx::FontMetricsProvider> FProvider;
  TVoCacheList<platform::gfx::LogicalFont, std::shared_ptr<const platform::gfx::ResolvedFont>, TVoLogicalFontHash>
      FCache;
};

}  // namespace folion::wp
