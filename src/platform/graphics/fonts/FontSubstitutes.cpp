/*
 * Looks a face name up in a fixed table of substitute families. Names match case-insensitively,
 * with spaces and tabs around them ignored. Only the first matching entry is used, and its
 * non-empty families come back in table order.
 */
#include "platform/graphics/fonts/FontSubstitutes.h"

#include <array>
#include <cctype>
#include <utility>

namespace folion::platform::gfx {

namespace {

// An entry lists at most three families; unused slots hold empty views, which substituteFamilies
// skips.
struct Entry {
  std::string_view name;
  std::array<std::string_view, 3> families;
};

// Names are compared through sameFamilyName, so their case here does not matter; the first entry
// whose name matches wins, and a later entry with the same name would never be reached.
constexpr Entry kTable[] = {
    {"arial", {"Liberation Sans", "Arimo", ""}},
    {"helvetica", {"Liberation Sans", "Arimo", ""}},
    {"arial narrow", {"Liberation Sans Narrow", "Liberation Sans", ""}},
    {"times new roman", {"Liberation Serif", "Tinos", ""}},
    {"times", {"Liberation Serif", "Tinos", ""}},
    {"courier new", {"Liberation Mono", "Cousine", ""}},
    {"courier", {"Liberation Mono", "Cousine", ""}},
    {"calibri", {"Carlito", "", ""}},
    {"cambria", {"Caladea", "", ""}},
    {"ms sans serif", {"Liberation Sans", "", ""}},
    {"microsoft sans serif", {"Liberation Sans", "", ""}},
    {"ms serif", {"Liberation Serif", "", ""}},
    {"tahoma", {"DejaVu Sans", "", ""}},
    {"verdana", {"DejaVu Sans", "", ""}},
    {"segoe ui", {"DejaVu Sans", "", ""}},
    {"consolas", {"DejaVu Sans Mono", "Liberation Mono", ""}},
    {"lucida console", {"DejaVu Sans Mono", "Liberation Mono", ""}},
    {"georgia", {"DejaVu Serif", "Liberation Serif", ""}},
    {"segoe ui emoji", {"Noto Color Emoji", "Symbola", "DejaVu Sans"}},
    {"segoe ui symbol", {"Symbola", "DejaVu Sans", ""}},
};

// Strips spaces and tabs at both ends; other whitespace such as newlines is kept and makes names
// differ.
std::string_view trimmed(std::string_view s) noexcept {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}

}  // namespace

bool sameFamilyName(std::string_view a, std::string_view b) noexcept {
  a = trimmed(a);
  b = trimmed(b);
  // Lengths are compared after trimming, so " sans " and "Sans" still match.
  if (a.size() != b.size()) return false;
  // Each byte is cast to unsigned char first because std::tolower is undefined for negative values
  // other than EOF.
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

std::vector<std::string> substituteFamilies(std::string_view faceName) {
  std::vector<std::string> out;
  for (const Entry& e : kTable) {
    if (!sameFamilyName(e.name, faceName)) continue;
    for (std::string_view f : e.families)
      if (!f.empty()) out.emplace_back(f);
    // Stops at the first matching entry, so an entry with two non-empty families yields exactly
    // those two, best first.
    break;
  }
  return out;
}

}  // namespace folion::platform::gfx
