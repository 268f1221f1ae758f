// The INI form of a holder: the attribute string split into name → value pairs.
#include "wp/model/attributes/AttrStringTokenizer.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/attributes/TextStyle.h"

namespace folion::wp {
namespace {

using O = TVoINIOption;

// Codes 1–16 belong to character attributes. The border range is tested before the paragraph
// ranges, so a border code also inside 17–59 counts as a border. Everything else falls to
// ParSpecial.
bool inGroups(int code, TVoINIOptions o) {
  if (code >= 1 && code <= 16) return o.contains(O::voINI_CharAttr);
  if (code >= voat::BorderTypeL && code <= voat::BorderFlags) return o.contains(O::voINI_Borders);
  if ((code >= 17 && code <= 59) || (code >= voat::PaddingAll && code <= voat::ParKeepN))
    return o.contains(O::voINI_ParAttr);
  return o.contains(O::voINI_ParSpecial);
}

// Keys whose values the attribute string quotes.
bool quotedKey(std::string_view key) {
  if (key == "Name" || key == "Style" || key == "Next" || key == "NumberTextW") return true;
  int code = findAttrCodeByName(key, false);
  if (code == 0) return false;
  TVoExpectedValueForCode kind = attrCodeKind(code);
  return kind == TVoExpectedValueForCode::voexSTRING || kind == TVoExpectedValueForCode::voexFONT;
}

}  // namespace

// Collects the codes 0–255 whose groups are selected and lets AGetVoSS write only those. The
// string is then split into pairs that are appended; existing entries in ValueList stay.
void TVoTextStyle::AGetAsINI(TVoINIValueList& ValueList, TVoINIOptions Options) const {
  std::vector<int> codes;
  for (int code = 0; code <= 255; ++code)
    if (inGroups(code, Options)) codes.push_back(code);
  const std::string text = AGetVoSS(Options.contains(O::voINI_Names), Options.contains(O::voINI_CharAttr),
                                    Options.contains(O::voINI_Tabstops), false, false, &codes);
  TVoAttrStringTokenizer tokens(text);
  while (auto e = tokens.Next()) ValueList.emplace_back(std::string(e->Key), std::string(e->Value));
}

// Rebuilds the attribute string. Name, Style, Next, NumberTextW and string or font codes are
// quoted, so Name gives "Name:'Body';". KeepExisting is passed on to ASetVoSS.
void TVoTextStyle::ASetAsINI(const TVoINIValueList& ValueList, TVoINIOptions Options) {
  std::string text;
  for (const auto& [key, value] : ValueList) {
    text += key;
    text += quotedKey(key) ? ":'" + value + "';" : ":" + value + ";";
  }
  ASetVoSS(text, Options.contains(O::voINI_KeepExisting), false, true);
}

}  // namespace folion::wp
