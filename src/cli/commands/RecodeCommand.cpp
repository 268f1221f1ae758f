// folion recode: re-encodes a text file from one code page to another.

#include "cli/CommandLine.h"
#include "platform/io/ByteStream.h"
#include "platform/text/CodePage.h"

#include <charconv>

namespace folion::cli {

namespace {

bool parseCodePage(const std::string& text, int& codePage) {
  if (text == "utf-8" || text == "UTF-8" || text == "utf8") {
    codePage = platform::kCodePageUtf8;
    return true;
  }
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), codePage);
  return ec == std::errc() && end == text.data() + text.size() && codePage > 0;
}

int run(const std::vector<std::string>& raw, std::ostream& out, std::ostream& err) {
  const Arguments args(raw, {"from", "to"});
  if (!args.error().empty() || args.positional().size() != 2) {
    err << "folion recode: " << (args.error().empty() ? "expected an input and an output file" : args.error())
        << '\n';
    return 2;
  }
  int from = platform::kCodePageWestern, to = platform::kCodePageUtf8;
  if ((args.option("from") && !parseCodePage(*args.option("from"), from)) ||
      (args.option("to") && !parseCodePage(*args.option("to"), to))) {
    err << "folion recode: a code page is a number such as 1252 or 932, or utf-8\n";
    return 2;
  }
  for (int cp : {from, to}) {
    if (!platform::CodePage::isSupported(cp)) {
      err << "folion recode: unknown code page " << cp << '\n';
      return 2;
    }
  }
  const std::string& input = args.positional()[0];
  const std::string& output = args.positional()[1];
  const std::u16string text = platform::codePageToUtf16(from, platform::readFile(input));
  bool lossy = false;
  platform::writeFileAtomic(output, platform::utf16ToCodePage(to, text, '?', &lossy));
  out << input << " (code page " << from << ") -> " << output << " (code page " << to << "), " << text.size()
      << " characters\n";
  if (lossy) err << "folion recode: some characters have no form in code page " << to << " and became \"?\"\n";
  return 0;
}

}  // namespace

Command recodeCommand() {
  return {"recode", "[--from CP] [--to CP] INPUT OUTPUT",
          "re-encode a text file between code pages (default 1252 to utf-8)", run};
}

}  // namespace folion::cli
