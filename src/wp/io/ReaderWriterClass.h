#pragma once
// A format class as the registry lists it: the class name, the format names it accepts, its
// content test and how to create an instance. Readers and writers have one descriptor each.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace folion::wp {

class IVoIODocument;
class TVoCustomTextReader;
class TVoCustomTextWriter;

template <typename T>
struct TQuilletFormatClass {
  std::string ClassName;                 // "TVoRTFReader"; also accepted as a format name
  std::vector<std::string> FormatNames;  // "RTF", "DOC"
  // The first bytes of the input (up to 500, zero filled); none: never matches content.
  bool (*ContentTest)(std::string_view first500) = nullptr;
  std::function<std::unique_ptr<T>(IVoIODocument&)> Create;

  // The class name or one of the format names, without regard to case.
  bool MatchesFormatName(std::string_view name) const;
  // The name reports give the format: the first format name, else the class name.
  const std::string& FormatName() const noexcept { return FormatNames.empty() ? ClassName : FormatNames.front(); }
  bool MatchesContent(std::string_view first500) const { return ContentTest && ContentTest(first500); }
};

using TVoTextReaderClass = TQuilletFormatClass<TVoCustomTextReader>;
using TVoTextWriterClass = TQuilletFormatClass<TVoCustomTextWriter>;

template <typename T>
using TQuilletReaderWriterClassList = std::vector<TQuilletFormatClass<T>>;

// Content tests of the built-in formats, for their descriptors.
bool rtfContentTest(std::string_view first500);      // starts with "{\rtf"
bool quilletContentTest(std::string_view first500);  // contains "<!Quillet_Format"
bool htmlContentTest(std::string_view first500);     // the HTML heuristic

}  // namespace folion::wp
