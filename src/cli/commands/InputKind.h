#pragma once
// Telling a metafile from a document before choosing the road it takes.

#include <string>
#include <string_view>

namespace folion::cli {

// Starts with a metafile header record: type 1, " EMF" at offset 40.
bool hasMetafileHeader(std::string_view bytes);

// Named .emf, or a file that starts with a metafile header.
bool looksLikeMetafile(const std::string& file);

}  // namespace folion::cli
