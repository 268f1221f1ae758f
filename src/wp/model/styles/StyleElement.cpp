/*
 * Gives a style element its name forms, its holder and its links to the collection. SetName
 * derives the folded full name used for lookups of names that contain a blank, and the lowercase
 * key and uppercase class used by the key search. The default flag lives in the collection as
 * DefaultID, not in the element. The element's holder reads style-sheet keys that set the level in
 * its group, the default flag and the two locks.
 */
#include "wp/model/styles/StyleElement.h"

#include "wp/model/attributes/AttrSwitches.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/styles/StyleCollection.h"
#include "platform/text/CaseMapping.h"

#include <charconv>

namespace folion::wp {
namespace {
// The class part of a style name is cut here: a hostile name must not make every CSS line huge.
constexpr std::size_t kMaxClassLength = 255;

// Accepts only a whole decimal integer: "12" gives 12, while "12x" and "" fail.
bool parseInt(std::string_view s, int& v) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

bool TVoStyleHolder::ASetVoSSKey(std::string_view key, std::string_view value) {
  TVoRTFStyleElement& e = *FOwner;
  int v = 0;
  // A value that does not parse counts as off, so "yes" clears a lock.
  const bool on = parseInt(value, v) && v != 0;
  auto setLock = [&](TVoRTFStyleElementLock l) {
    if (on)
      e.FLock.include(l);
    else
      e.FLock.exclude(l);
  };
  if (key == "LevelInGroup") {
    if (parseInt(value, v)) e.FLevelInGroup = v;
  } else if (key == "Default") {
    // Default=0 leaves an existing default in place; any of the four known keys gives true, even
    // when LevelInGroup's value fails to parse.
    if (on) e.SetIsDefault(true);
  } else if (key == "NoClear") {
    setLock(TVoRTFStyleElementLock::voClearDoesNotDelete);
  } else if (key == "NoOverride") {
    setLock(TVoRTFStyleElementLock::voLoadDoesNotOverride);
  } else {
    return false;
  }
  return true;
}

TVoRTFStyleElement::TVoRTFStyleElement(TVoRTFStyleCollection& collection)
    : FARTFProps(&collection.RTFProps()),
      FCollection(&collection),
      FTextStyle(std::make_unique<TVoStyleHolder>(collection.RTFProps(), *this)) {}

TVoRTFStyleElement::~TVoRTFStyleElement() = default;

void TVoRTFStyleElement::SetTextStyle(const TVoTextStyle& holder) {
  FTextStyle->ACopy(holder);
  FTextStyle->TabstopAssign(holder);
}

void TVoRTFStyleElement::SetName(std::u16string_view name) {
  FFullName = std::u16string(name);
  FTextStyle->FName = FFullName;
  FFoldedFullName = platform::foldCase(name);
  // Splits at the first blank: "Normal Intro" gives key "normal" and class "INTRO", with the class
  // capped at kMaxClassLength characters.
  std::size_t blank = name.find(u' ');
  if (blank != std::u16string_view::npos) {
    FLowercaseName = platform::toLower(name.substr(0, blank));
    FCSSClassName = platform::toUpper(name.substr(blank + 1, kMaxClassLength));
  } else {
    FLowercaseName = platform::toLower(name);
    FCSSClassName.clear();
  }
  // A lone "." is kept as the key.
  if (FLowercaseName.size() > 1 && FLowercaseName.front() == u'.') FLowercaseName.erase(0, 1);
  FLowercaseNameLen = static_cast<std::int32_t>(FLowercaseName.size());
}

std::u16string TVoRTFStyleElement::NameNoSpace() const {
  std::u16string s = FFullName;
  for (char16_t& c : s)
    if (c == u' ') c = u'_';
  return s;
}

std::u16string TVoRTFStyleElement::NextStyleName() const {
  int nr = 0;
  // The next style is stored as a number that the props map to and from its name, not as a style
  // number.
  return FTextStyle->AGet(voatNextStyleName, nr) && nr > 0 ? FARTFProps->ANumberToString(nr) : std::u16string();
}

void TVoRTFStyleElement::SetNextStyleName(std::u16string_view name) {
  if (name.empty())
    FTextStyle->ADel(voatNextStyleName);
  else
    FTextStyle->ASet(voatNextStyleName, FARTFProps->AStringToNumber(name));
}

bool TVoRTFStyleElement::IsDefault() const { return FCollection->DefaultID() == FStyleID; }

// Switching off clears the collection's default only when it is this style; -1 then means no
// default.
void TVoRTFStyleElement::SetIsDefault(bool on) {
  if (on)
    FCollection->SetDefaultID(FStyleID);
  else if (IsDefault())
    FCollection->SetDefaultID(-1);
}

void TVoRTFStyleElement::Assign(const TVoRTFStyleElement& source) {
  if (&source == this) return;
  FTextStyle->Assign(source.TextStyle());
  // Copying the holder may bring the source's name along, so the element's own name is put back.
  FTextStyle->FName = FFullName;
}

std::string TVoRTFStyleElement::GetDisplayName() const {
  std::string name = toSwitchedString(FFullName);
  return name + "=" + FTextStyle->AGetVoSS(false, true, true, false, false);
}

}  // namespace folion::wp
