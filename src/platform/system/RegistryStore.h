#pragma once
// A small file-backed store of keys and values laid out like the system registry of the
// original platform: keys are backslash-separated paths ("Software\Halvane\LumoControl"),
// compared without regard to case, holding named string and 32-bit values. Two roots exist,
// the current user's and the machine-wide one; each is one UTF-8 text file.
//
// Location: $FOLION_REGISTRY_DIR/user.reg and machine.reg when that variable is set (tests use a
// temporary folder), else $XDG_CONFIG_HOME/folion/registry.reg (default ~/.config) for the user
// and /etc/folion/registry.reg for the machine. Every call reads the file afresh and every change
// is written to a temporary file that then replaces the store, under a lock file, so two
// processes never see a half-written store. Thread-safe.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace folion::platform {

enum class RegistryRoot { currentUser, localMachine };

class RegistryStore {
public:
  explicit RegistryStore(std::filesystem::path file);
  static RegistryStore open(RegistryRoot root);
  static std::filesystem::path defaultLocation(RegistryRoot root);

  const std::filesystem::path& file() const noexcept { return FFile; }

  // An empty value name stands for the key's default value.
  std::optional<std::string> readString(std::string_view key, std::string_view valueName) const;
  std::optional<std::uint32_t> readDword(std::string_view key, std::string_view valueName) const;
  bool keyExists(std::string_view key) const;
  std::vector<std::string> valueNames(std::string_view key) const;
  // Direct sub-keys of a key, with the spelling they were created with.
  std::vector<std::string> subKeys(std::string_view key) const;

  // Writing creates the key and its parents. Raises EFileError when the store cannot be written.
  void writeString(std::string_view key, std::string_view valueName, std::string_view value);
  void writeDword(std::string_view key, std::string_view valueName, std::uint32_t value);
  void createKey(std::string_view key);
  // False when the value or key did not exist. Deleting a key deletes its sub-keys.
  bool deleteValue(std::string_view key, std::string_view valueName);
  bool deleteKey(std::string_view key);

private:
  std::filesystem::path FFile;
};

}  // namespace folion::platform
