/*
 * Keeps the registry's reader and writer class lists behind a shared mutex and chooses classes
 * from them for loads and saves. Registration copies each class into a shared pointer and replaces
 * an entry of the same class name in place, so the list keeps the order of first registration.
 * Queries take the shared lock and hand out copies of the pointers. Reader choice tries an
 * explicit format name, then a content test on the input's first 500 bytes, then the file
 * extension with fixed fallbacks; writer choice goes by format name or extension, with RTF as the
 * fallback for AUTO.
 */
#include "wp/io/BasicEnviroment.h"

#include "platform/text/CaseMapping.h"

#include <algorithm>
#include <array>

namespace folion::wp {

namespace {

template <typename T>
void registerInto(std::vector<std::shared_ptr<const T>>& list, std::span<const T> classes) {
  for (const T& c : classes) {
    auto entry = std::make_shared<const T>(c);
    // Matching is by exact ClassName; a later entry in the same span with the same name replaces
    // the earlier one.
    auto same = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e->ClassName == c.ClassName; });
    if (same != list.end())
      *same = std::move(entry);
    else
      list.push_back(std::move(entry));
  }
}

template <typename T>
void unregisterFrom(std::vector<std::shared_ptr<const T>>& list, std::span<const std::string> names) {
  // Removes every entry with the name; names that are not listed are ignored.
  for (const std::string& n : names)
    std::erase_if(list, [&](const auto& e) { return e->ClassName == n; });
}

std::string upper(std::string_view s) { return platform::asciiUpper(s); }

}  // namespace

void TQuilletBasicEnviroment::RegisterReader(std::span<const TVoTextReaderClass> classes) {
  std::unique_lock lock(FLock);
  registerInto(FReaderList, classes);
}

void TQuilletBasicEnviroment::RegisterWriter(std::span<const TVoTextWriterClass> classes) {
  std::unique_lock lock(FLock);
  registerInto(FWriterList, classes);
}

void TQuilletBasicEnviroment::UnRegisterReader(std::span<const std::string> classNames) {
  std::unique_lock lock(FLock);
  unregisterFrom(FReaderList, classNames);
}

void TQuilletBasicEnviroment::UnRegisterWriter(std::span<const std::string> classNames) {
  std::unique_lock lock(FLock);
  unregisterFrom(FWriterList, classNames);
}

std::size_t TQuilletBasicEnviroment::ReaderCount() const {
  std::shared_lock lock(FLock);
  return FReaderList.size();
}

std::size_t TQuilletBasicEnviroment::WriterCount() const {
  std::shared_lock lock(FLock);
  return FWriterList.size();
}

std::vector<std::shared_ptr<const TVoTextReaderClass>> TQuilletBasicEnviroment::Readers() const {
  std::shared_lock lock(FLock);
  return FReaderList;
}

std::vector<std::shared_ptr<const TVoTextWriterClass>> TQuilletBasicEnviroment::Writers() const {
  std::shared_lock lock(FLock);
  return FWriterList;
}

// Reads FReaderList without locking; the choice functions that call it already hold FLock.
std::shared_ptr<const TVoTextReaderClass> TQuilletBasicEnviroment::firstReaderByName(std::string_view name) const {
  for (const auto& c : FReaderList)
    if (c->MatchesFormatName(name)) return c;
  return nullptr;
}

std::shared_ptr<const TVoTextWriterClass> TQuilletBasicEnviroment::firstWriterByName(std::string_view name) const {
  for (const auto& c : FWriterList)
    if (c->MatchesFormatName(name)) return c;
  return nullptr;
}

// Example: ".RTF-nostyles," becomes "RTF"; with no dash, npos makes substr keep the whole rest.
std::string formatNameOf(std::string_view format) {
  if (!format.empty() && format.front() == '.') format.remove_prefix(1);
  const std::size_t dash = format.find('-');
  return std::string(format.substr(0, dash));
}

// The dash is kept: "RTF-nostyles," gives "-nostyles,".
std::string formatOptionsOf(std::string_view format) {
  const std::size_t dash = format.find('-');
  return dash == std::string_view::npos ? std::string() : std::string(format.substr(dash));
}

TVoReaderChoice TQuilletBasicEnviroment::GetReaderClass(std::string_view data, std::string_view aTextLoadFormat,
                                                        std::string_view FFileExtension) const {
  std::shared_lock lock(FLock);
  TVoReaderChoice choice;
  // The first 500 bytes, zero filled, as every content test sees them.
  std::array<char, 500> head{};
  std::copy_n(data.begin(), std::min(data.size(), head.size()), head.begin());
  const std::string_view first500(head.data(), head.size());

  std::string format = upper(formatNameOf(aTextLoadFormat));
  // head is zero filled, so input shorter than two bytes never matches the FF FE test. The mark
  // only overrides AUTO or TXT, and SkipBytes tells the caller to skip it.
  if (static_cast<unsigned char>(head[0]) == 0xFF && static_cast<unsigned char>(head[1]) == 0xFE &&
      (format == "AUTO" || format == "TXT")) {
    format = "UNICODE";
    choice.SkipBytes = 2;
  }
  // An explicit name that no reader matches falls through to the content and extension tests
  // instead of failing.
  if (!format.empty() && format != "AUTO") {
    choice.Class = firstReaderByName(format);
    if (choice.Class) return choice;
  }

  std::string ext(FFileExtension);
  if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
  ext = upper(ext);
  // XML and XMLTAGS extensions skip the content test entirely and are chosen by extension.
  if (ext != "XMLTAGS" && ext != "XML") {
    std::shared_ptr<const TVoTextReaderClass> html;
    for (const auto& c : FReaderList) {
      if (!c->MatchesContent(first500)) continue;
      // The first matching reader whose class name lacks HTML wins at once. The first HTML match
      // is kept and used only if no other reader matches, so with an HTML reader registered before
      // an RTF one, RTF content still picks the RTF reader.
      if (upper(c->ClassName).find("HTML") == std::string::npos) {
        choice.Class = c;
        return choice;
      }
      if (!html) html = c;
    }
    if (html) {
      choice.Class = html;
      return choice;
    }
  }

  std::string name;
  // Example: "doc" maps to the RTF reader and "htm" to HTML; an unknown extension first tries a
  // reader of that very name and then ANSI.
  if (ext == "RTF" || ext == "DOC")
    name = "RTF";
  else if (ext == "HTM" || ext == "HTML")
    name = "HTML";
  else if (ext == "XML")
    name = "XML";
  else if (!ext.empty()) {
    choice.Class = firstReaderByName(ext);
    if (choice.Class) return choice;
    name = "ANSI";
  } else
    name = "ANSI";
  // Class stays null when no reader has the chosen name.
  choice.Class = firstReaderByName(name);
  return choice;
}

std::shared_ptr<const TVoTextWriterClass> TQuilletBasicEnviroment::GetWriterClass(
    std::string_view aTextSaveFormat, std::string_view FFileExtension) const {
  std::shared_lock lock(FLock);
  std::string ext(FFileExtension);
  if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
  const std::string format = upper(formatNameOf(aTextSaveFormat));
  std::string name = format;
  // An empty or AUTO format takes the upper-cased extension, or RTF when there is no extension.
  if (name.empty() || name == "AUTO") name = ext.empty() ? std::string("RTF") : upper(ext);
  if (name == "HTM") name = "HTML";
  if (auto c = firstWriterByName(name)) return c;
  // Only an explicit AUTO falls back to RTF: format "" with extension "xyz" and no XYZ writer
  // returns null, while "AUTO" returns the RTF writer.
  if (format == "AUTO") return firstWriterByName("RTF");
  return nullptr;
}

}  // namespace folion::wp
