/*
 * Matches format names and holds the content tests for the built-in formats. MatchesFormatName is
 * compiled here for the reader and writer descriptors only. The content tests look only at the
 * first bytes of the input.
 */
#include "wp/io/ReaderWriterClass.h"

#include "platform/text/CaseMapping.h"

namespace folion::wp {

template <typename T>
bool TQuilletFormatClass<T>::MatchesFormatName(std::string_view name) const {
  // The class name counts as a format name too.
  if (platform::asciiEqualsIgnoreCase(name, ClassName)) return true;
  for (const std::string& n : FormatNames)
    if (platform::asciiEqualsIgnoreCase(name, n)) return true;
  return false;
}

// The member is defined in this file, so only these two instantiations exist.
template struct TQuilletFormatClass<TVoCustomTextReader>;
template struct TQuilletFormatClass<TVoCustomTextWriter>;

// Input shorter than 5 bytes fails.
bool rtfContentTest(std::string_view first500) { return first500.substr(0, 5) == "{\\rtf"; }

bool quilletContentTest(std::string_view first500) {
  return first500.find("<!Quillet_Format") != std::string_view::npos;
}

bool htmlContentTest(std::string_view first500) {
  // RTF, PDF and Quillet input is ruled out before any tag is looked at.
  if (first500.substr(0, 5) == "{\\rtf" || first500.substr(0, 5) == "%PDF-") return false;
  if (quilletContentTest(first500)) return false;
  bool open = false;
  bool plain = true;  // the candidate's bytes so far are all space, "/" or letters
  std::size_t length = 0;
  for (char ch : first500) {
    if (ch == '<') {
      if (open) return false;
      open = true;
      plain = true;
      length = 0;
    } else if (ch == '>') {
      if (!open) return false;
      // The first closed tag holding fewer than 20 letters, spaces or slashes decides; for
      // example, "<html>" passes.
      if (plain && length < 20) return true;
      open = false;
    } else if (open) {
      ++length;
      const bool letter = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z');
      if (!letter && ch != ' ' && ch != '/') plain = false;
    }
  }
  return false;
}

}  // namespace folion::wp
