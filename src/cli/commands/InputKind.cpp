/*
 * Decides whether a path names a metafile, first by a case-insensitive .emf extension, then by
 * reading its first 44 bytes and checking them for the header record.
 */
#include "cli/commands/InputKind.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace folion::cli {

bool hasMetafileHeader(std::string_view head) {
  return head.size() >= 44 && head[0] == 1 && head[1] == 0 && head[2] == 0 && head[3] == 0 && head.substr(40, 4) == " EMF";
}

bool looksLikeMetafile(const std::string& file) {
  std::string ext = std::filesystem::path(file).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".emf") return true;
  std::ifstream in(file, std::ios::binary);
  char head[44] = {};
  // Files shorter than 44 bytes, or ones that cannot be opened, count as not metafiles.
  if (!in.read(head, sizeof head)) return false;
  return hasMetafileHeader(std::string_view(head, sizeof head));
}

}  // namespace folion::cli
