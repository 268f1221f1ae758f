/*
 * Collects PDF form fields from a stream of export records. Option records (font, kind, border,
 * multiline, size) accumulate in the pending field FNext. A field record (515 for a check box, 519
 * for a text field) copies that pending state, adds the page and rectangle, appends it to FFields
 * and resets FNext. Names are cleaned and made unique against FNames, and anything that cannot be
 * written is noted once in FNotes.
 */
#include "convello/FormFields.h"

#include "platform/core/InputLimits.h"
#include "platform/text/CodePage.h"
#include "platform/text/Utf.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace folion::convello {

namespace {

// The cast to unsigned char keeps std::tolower defined for bytes above 0x7F.
std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Empty or all-whitespace input gives an empty string; for example "  1 \r\n" becomes "1".
std::string trim(const std::string& s) {
  const std::size_t a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// Field names are partial names of the form tree: a dot would make a hierarchy.
std::string fieldName(std::string name) {
  // Control characters below 0x20 are dropped and the result is cut to 255 bytes.
  std::replace(name.begin(), name.end(), '.', '_');
  std::erase_if(name, [](char c) { return static_cast<unsigned char>(c) < 0x20; });
  if (name.size() > 255) name.resize(255);
  return name;
}

}  // namespace

// Assigning a default-constructed collector resets every member in one step.
void FormFieldCollector::clear() { *this = FormFieldCollector(); }

void FormFieldCollector::note(const std::string& text) {
  // FNoted filters out duplicates, while FNotes keeps the notes in first-seen order.
  if (FNoted.insert(text).second) FNotes.push_back(text);
}

std::string FormFieldCollector::uniqueName(std::string name) {
  if (name.empty()) name = "field";
  std::string candidate = name;
  // Suffixes count up from 2, so three uses of "name" give "name", "name_2" and "name_3"; each
  // chosen candidate is recorded for later calls.
  for (int n = 2; FNames.count(candidate) != 0; ++n) candidate = name + "_" + std::to_string(n);
  FNames.insert(candidate);
  return candidate;
}

void FormFieldCollector::onRecord(const platform::gfx::ExportRecord& r, int page, double left, double top,
                                  double right, double bottom) {
  // Payloads of the simple form are 8-bit text of the system code page; 519 is UTF-8.
  const std::string text = r.magic == platform::gfx::kExportMagicUtf8
                               ? r.payload
                               : platform::utf16ToUtf8(platform::systemToUtf16(r.payload));
  switch (r.code) {
    // Family names must match "times" or "cour" exactly after trimming; anything else becomes
    // Helvetica.
    case 516: {
      const std::string family = lower(trim(text));
      FNext.font = family == "times" ? "/TiRo" : family == "cour" ? "/Cour" : "/Helv";
      return;
    }
    case 530: {
      // Unlike 516, this searches for a substring anywhere in the lowercased name.
      const std::string name = lower(text);
      FNext.font = name.find("times") != std::string::npos     ? "/TiRo"
                   : name.find("courier") != std::string::npos ? "/Cour"
                                                               : "/Helv";
      return;
    }
    case 517:
      // Only kind "1" passes without a note; the field is still written when its field record
      // arrives.
      if (trim(text) != "1") note("form field kind " + trim(text) + " is written as a text field");
      return;
    case 518: {
      const std::string option = trim(text);
      const std::size_t eq = option.find('=');
      // Without '=', the key is the whole option and the value is empty, so a bare "border" turns
      // the border on; "size=900" is clamped to 400, and a non-numeric size becomes 0.
      const std::string key = lower(option.substr(0, eq));
      const std::string value = eq == std::string::npos ? "" : option.substr(eq + 1);
      if (key == "border") {
        FNext.border = value != "0";
      } else if (key == "multi") {
        FNext.multiline = value != "0";
      } else if (key == "size") {
        FNext.fontSize = std::clamp(std::atof(value.c_str()), 0.0, 400.0);
      } else if (key == "codepage") {
        // Field texts arrive as UTF-8 already.
      } else {
        note("form field option " + key + " is not written");
      }
      return;
    }
    case 515:
    case 519: {
      // Once the entry limit is reached, further field records are ignored.
      if (FFields.size() >= folion::InputLimits::defaults().maxEntries) return;
      if (right - left <= 0 || bottom - top <= 0) {
        note("form fields without an area are not written");
        // Pending options are dropped so they do not carry over to the next field.
        FNext = PdfFormField();
        return;
      }
      PdfFormField f = FNext;
      // Resetting after the copy makes each set of options apply to one field only.
      FNext = PdfFormField();
      f.page = page;
      f.left = left, f.top = top, f.right = right, f.bottom = bottom;
      if (r.code == 515) {
        // rfind lets the name itself contain '='; "Agree=1" gives name "Agree", checked, while
        // text with no '=' is all name and unchecked.
        const std::size_t eq = text.rfind('=');
        f.checkBox = true;
        f.checked = eq != std::string::npos && trim(text.substr(eq + 1)) == "1";
        f.name = uniqueName(fieldName(trim(text.substr(0, eq))));
      } else {
        // "@City =Paris" loses its '@', the name stops at the space (end 4), rest trims to
        // "=Paris", and the value becomes "Paris".
        std::string def = text;
        if (!def.empty() && def[0] == '@') def.erase(0, 1);
        const std::size_t end = def.find_first_of(" \t;=");
        f.name = uniqueName(fieldName(def.substr(0, end)));
        if (end != std::string::npos) {
          const std::string rest = trim(def.substr(end));
          if (!rest.empty() && rest[0] == '=') {
            f.value = rest.substr(1);
          } else if (!rest.empty()) {
            note("form field parameters are not written");
          }
        }
      }
      FFields.push_back(std::move(f));
      return;
    }
    default:
      return;
  }
}

}  // namespace folion::convello
