/*
 * Implements RegistryStore over a text file. Every query and change loads and parses the whole
 * file into an ordered map keyed by the lower-cased, normalised path. Readers answer from that
 * copy. Changes go through modify: it takes the in-process mutex and then an exclusive lock file,
 * reloads, applies the change and, only when the change reports success, serialises the map to a
 * temporary file that is renamed over the store. Readers take only the mutex and rely on that
 * rename, so they see either the old file or the new one. Names are matched ignoring case, but the
 * spelling first written is what gets stored and listed.
 */
#include "platform/system/RegistryStore.h"

#include "platform/core/Errors.h"
#include "platform/text/CaseMapping.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

namespace folion::platform {

namespace {

// One mutex for every store and file in the process; FileLock adds the exclusion between
// processes.
std::mutex gStoreLock;  // serialises read-modify-write within the process

// One named value. isDword decides whether number or text is the payload. An empty name is the
// key's default value and is written as @.
struct Value {
  std::string name;
  bool isDword = false;
  std::string text;
  std::uint32_t number = 0;
};

// Values keep file order and are searched linearly by findValue, ignoring case.
struct Key {
  std::string name;  // as first written
  std::vector<Value> values;
};

// Keys by their normalised (lower-case, no surrounding or doubled backslashes) path.
using KeyMap = std::map<std::string, Key>;

// Turns slashes into backslashes and drops leading, doubled and trailing separators, e.g.
// "/Software//Foo\" becomes "Software\Foo".
std::string normaliseKey(std::string_view key) {
  std::string out;
  for (char c : key) {
    if (c == '/') c = '\\';
    if (c == '\\' && (out.empty() || out.back() == '\\')) continue;
    out.push_back(c);
  }
  while (!out.empty() && out.back() == '\\') out.pop_back();
  return out;
}

// Map key for lookups. The simple lower-case mapping keeps the UTF-16 length, e.g. "Software\Foo"
// gives "software\foo".
std::string lookupKey(std::string_view key) { return toLowerUtf8(normaliseKey(key)); }

// Inverse of unquote for value names and texts; all other bytes, UTF-8 included, pass unchanged.
// Key names in brackets go through no escaping.
std::string escape(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\0': out += "\\0"; break;
      default: out.push_back(c);
    }
  }
  return out;
}

// Reads a quoted string starting at text[pos] == '"'; advances pos past the closing quote.
bool unquote(std::string_view text, std::size_t& pos, std::string& out) {
  if (pos >= text.size() || text[pos] != '"') return false;
  ++pos;
  out.clear();
  while (pos < text.size()) {
    const char c = text[pos++];
    if (c == '"') return true;
    if (c == '\\' && pos < text.size()) {
      const char e = text[pos++];
      out.push_back(e == 'n' ? '\n' : e == 'r' ? '\r' : e == '0' ? '\0' : e);
    } else {
      out.push_back(c);
    }
  }
  return false;
}

// Lenient: any line that does not match the format is dropped. A header without ']' discards the
// value lines after it until the next header. Repeated headers merge into one key, which keeps the
// first spelling.
KeyMap parse(const std::string& content) {
  KeyMap keys;
  Key* current = nullptr;
  std::istringstream in(content);
  std::string line;
  while (std::getline(in, line)) {
    // Lets files with CRLF line ends parse like LF ones.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      // The last ']' ends the name, so a ']' inside a name survives.
      const auto close = line.rfind(']');
      if (close == std::string::npos) {
        current = nullptr;
        continue;
      }
      const std::string name = normaliseKey(std::string_view(line).substr(1, close - 1));
      Key& key = keys[toLowerUtf8(name)];
      if (key.name.empty()) key.name = name;
      current = &key;
      continue;
    }
    if (!current) continue;
    // "name"=sz:"text"  or  "name"=dword:0000002a ; "@" for the default value
    Value value;
    std::size_t pos = 0;
    // The default value: value.name stays empty, matching what serialise writes for an empty name.
    if (line[0] == '@') {
      pos = 1;
    } else if (!unquote(line, pos, value.name)) {
      continue;
    }
    // The '=' must follow the name directly; a space before it drops the line.
    if (pos >= line.size() || line[pos] != '=') continue;
    ++pos;
    const std::string_view rest = std::string_view(line).substr(pos);
    if (rest.starts_with("sz:")) {
      pos += 3;
      if (!unquote(line, pos, value.text)) continue;
    } else if (rest.starts_with("dword:")) {
      char* end = nullptr;
      const std::string digits(rest.substr(6));
      errno = 0;
      // Base 16, so "0000002a" gives 42. The upper bound matters because unsigned long may be
      // wider than 32 bits.
      const unsigned long n = std::strtoul(digits.c_str(), &end, 16);
      if (errno || end == digits.c_str() || n > 0xFFFFFFFFul) continue;
      value.isDword = true;
      value.number = static_cast<std::uint32_t>(n);
    } else {
      continue;
    }
    // A repeated name adds a second entry; findValue always returns the first one.
    current->values.push_back(std::move(value));
  }
  return keys;
}

// The map orders keys by lower-case path, so a parent such as "a" is written before "a\b". Each
// line takes a form that parse reads back.
std::string serialise(const KeyMap& keys) {
  std::ostringstream out;
  out << "; Folion registry store\n";
  for (const auto& [lower, key] : keys) {
    out << "\n[" << key.name << "]\n";
    for (const Value& v : key.values) {
      if (v.name.empty())
        out << '@';
      else
        out << '"' << escape(v.name) << '"';
      if (v.isDword) {
        char digits[16];
        // Eight lower-case hex digits, e.g. 42 becomes "0000002a".
        std::snprintf(digits, sizeof digits, "%08x", v.number);
        out << "=dword:" << digits << '\n';
      } else {
        out << "=sz:\"" << escape(v.text) << "\"\n";
      }
    }
  }
  return out.str();
}

// A missing or unreadable file gives an empty map, so a store that was never written reads as
// empty. The file is read in binary; parse strips any '\r'.
KeyMap load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return {};
  std::ostringstream content;
  content << in.rdbuf();
  return parse(content.str());
}

// The store is never written in place. Only the rename replaces it, so a failed write leaves the
// previous content intact.
void save(const std::filesystem::path& file, const KeyMap& keys) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  const std::filesystem::path temp = file.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << serialise(keys);
    out.flush();
    // Checked after flush, so a failed open and a failed write both throw here, with errno as the
    // reason.
    if (!out) throw EFileError("Cannot write registry store " + temp.string(), errno);
  }
  // rename replaces an existing store in one step.
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    throw EFileError("Cannot replace registry store " + file.string(), ec.value());
  }
}

// Holds the cross-process lock file of a store for the duration of a read-modify-write.
class FileLock {
public:
  // Creates the directories because the lock file sits beside a store that may not exist yet.
  // flock blocks until other holders release the lock. When the file cannot be opened, FFd stays
  // -1 and no lock is taken.
  explicit FileLock(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    const std::string lockName = file.string() + ".lock";
    FFd = ::open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (FFd >= 0) ::flock(FFd, LOCK_EX);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock() {
    if (FFd >= 0) ::close(FFd);  // closing releases the lock
  }

private:
  int FFd = -1;
};

// The mutex is taken before the lock file, and the load comes after both, so the change always
// sees the latest file. The change's return value decides whether to save and is passed back to
// the caller.
template <typename Change>
auto modify(const std::filesystem::path& file, Change change) {
  std::lock_guard lock(gStoreLock);
  FileLock fileLock(file);
  KeyMap keys = load(file);
  const auto result = change(keys);
  // A false result, such as a missing value in deleteValue, leaves the file untouched.
  if (result) save(file, keys);
  return result;
}

// Walks every backslash, e.g. "A\B\C" makes "A", "A\B" and "A\B\C". Levels that already exist keep
// their spelling.
Key& ensureKey(KeyMap& keys, std::string_view key) {
  // Create the parents too, so that subKeys() finds every level.
  const std::string name = normaliseKey(key);
  std::size_t pos = 0;
  while (true) {
    const std::size_t slash = name.find('\\', pos);
    const std::string prefix = name.substr(0, slash);
    Key& k = keys[toLowerUtf8(prefix)];
    if (k.name.empty()) k.name = prefix;
    // Only the last level is returned to the caller.
    if (slash == std::string::npos) return k;
    pos = slash + 1;
  }
}

std::vector<Value>::iterator findValue(Key& key, std::string_view name) {
  for (auto it = key.values.begin(); it != key.values.end(); ++it)
    if (equalsIgnoreCaseUtf8(it->name, name)) return it;
  return key.values.end();
}

// An existing value keeps its stored spelling. A new one is appended under the name as given.
Value& valueFor(Key& key, std::string_view name) {
  auto v = findValue(key, name);
  if (v != key.values.end()) return *v;
  Value& created = key.values.emplace_back();
  created.name = name;
  return created;
}

// Copies the value into the caller's storage because keys is local and is destroyed on return.
const Value* readValue(const std::filesystem::path& file, std::string_view key, std::string_view name,
                       Value& storage) {
  std::lock_guard lock(gStoreLock);
  KeyMap keys = load(file);
  const auto k = keys.find(lookupKey(key));
  if (k == keys.end()) return nullptr;
  const auto v = findValue(k->second, name);
  if (v == k->second.values.end()) return nullptr;
  storage = *v;
  return &storage;
}

}  // namespace

RegistryStore::RegistryStore(std::filesystem::path file) : FFile(std::move(file)) {}

// Precedence: FOLION_REGISTRY_DIR, then the fixed machine path, then XDG_CONFIG_HOME, then
// HOME/.config, then the temp directory.
std::filesystem::path RegistryStore::defaultLocation(RegistryRoot root) {
  if (const char* dir = std::getenv("FOLION_REGISTRY_DIR"); dir && *dir)
    return std::filesystem::path(dir) / (root == RegistryRoot::currentUser ? "user.reg" : "machine.reg");
  if (root == RegistryRoot::localMachine) return "/etc/folion/registry.reg";
  std::filesystem::path base;
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config)
    base = config;
  else if (const char* home = std::getenv("HOME"); home && *home)
    base = std::filesystem::path(home) / ".config";
  else
    base = std::filesystem::temp_directory_path();
  return base / "folion" / "registry.reg";
}

RegistryStore RegistryStore::open(RegistryRoot root) { return RegistryStore(defaultLocation(root)); }

std::optional<std::string> RegistryStore::readString(std::string_view key, std::string_view valueName) const {
  Value storage;
  const Value* v = readValue(FFile, key, valueName, storage);
  // A value of the other type reads as absent; no conversion is made.
  if (!v || v->isDword) return std::nullopt;
  return v->text;
}

std::optional<std::uint32_t> RegistryStore::readDword(std::string_view key, std::string_view valueName) const {
  Value storage;
  const Value* v = readValue(FFile, key, valueName, storage);
  if (!v || !v->isDword) return std::nullopt;
  return v->number;
}

bool RegistryStore::keyExists(std::string_view key) const {
  std::lock_guard lock(gStoreLock);
  return load(FFile).count(lookupKey(key)) != 0;
}

std::vector<std::string> RegistryStore::valueNames(std::string_view key) const {
  std::lock_guard lock(gStoreLock);
  KeyMap keys = load(FFile);
  std::vector<std::string> names;
  if (const auto k = keys.find(lookupKey(key)); k != keys.end())
    for (const Value& v : k->second.values) names.push_back(v.name);
  return names;
}

std::vector<std::string> RegistryStore::subKeys(std::string_view key) const {
  std::lock_guard lock(gStoreLock);
  KeyMap keys = load(FFile);
  // For "Software" the prefix is "software\": "software\a" matches, while the second check drops
  // "software\a\b".
  const std::string prefix = lookupKey(key) + "\\";
  std::vector<std::string> names;
  for (const auto& [lower, k] : keys) {
    if (lower.size() <= prefix.size() || lower.compare(0, prefix.size(), prefix) != 0) continue;
    if (lower.find('\\', prefix.size()) != std::string::npos) continue;
    // The entry's own spelling, after its last backslash.
    names.push_back(k.name.substr(k.name.rfind('\\') + 1));
  }
  return names;
}

void RegistryStore::writeString(std::string_view key, std::string_view valueName, std::string_view value) {
  modify(FFile, [&](KeyMap& keys) {
    Key& k = ensureKey(keys, key);
    Value& v = valueFor(k, valueName);
    v.isDword = false;
    v.text = value;
    return true;
  });
}

void RegistryStore::writeDword(std::string_view key, std::string_view valueName, std::uint32_t value) {
  modify(FFile, [&](KeyMap& keys) {
    Key& k = ensureKey(keys, key);
    Value& v = valueFor(k, valueName);
    v.isDword = true;
    // The text is cleared so a value switched from string to dword carries nothing stale.
    v.text.clear();
    v.number = value;
    return true;
  });
}

void RegistryStore::createKey(std::string_view key) {
  modify(FFile, [&](KeyMap& keys) {
    ensureKey(keys, key);
    return true;
  });
}

bool RegistryStore::deleteValue(std::string_view key, std::string_view valueName) {
  return modify(FFile, [&](KeyMap& keys) {
    const auto k = keys.find(lookupKey(key));
    if (k == keys.end()) return false;
    const auto v = findValue(k->second, valueName);
    if (v == k->second.values.end()) return false;
    k->second.values.erase(v);
    return true;
  });
}

bool RegistryStore::deleteKey(std::string_view key) {
  return modify(FFile, [&](KeyMap& keys) {
    const std::string lower = lookupKey(key);
    // An empty path matches no key, so it cannot clear the whole store.
    if (lower.empty() || keys.erase(lower) == 0) return false;
    const std::string prefix = lower + "\\";
    // All keys starting with the prefix sort together from lower_bound on. Deleting "a" removes
    // "a\b" and "a\b\c" but not "ab".
    for (auto it = keys.lower_bound(prefix); it != keys.end() && it->first.starts_with(prefix);)
      it = keys.erase(it);
    return true;
  });
}

}  // namespace folion::platform
