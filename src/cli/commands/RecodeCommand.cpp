// folion recode: re-encodes a text file from one code page to another.

#include "cli/Command.h"
#include "cli/commands/DocumentInput.h"
#include "cli/commands/OutputFile.h"
#include "platform/core/Errors.h"
#include "platform/text/CodePage.h"

#include <ostream>

namespace folion::cli {

namespace {

bool parseCodePage(const std::string& text, int& codePage) {
  // Only these three spellings name UTF-8. Anything else must be a positive number, so 0 and
  // negatives are rejected here, and unsupported numbers are rejected later by isSupported.
  if (text == "utf-8" || text == "UTF-8" || text == "utf8") {
    codePage = platform::kCodePageUtf8;
    return true;
  }
  const std::optional<int> v = parseInt(text);
  if (!v || *v <= 0) return false;
  codePage = *v;
  return true;
}

int run(Invocation& args) {
  // The output is -o OUT; an older form names it as a second argument.
  const auto& files = args.positional();
  const bool hasOption = args.option("output").has_value();
  // With -o exactly one positional argument is allowed, and without it exactly two. So "recode
  // a.txt b.txt" and "recode a.txt -o b.txt" both work, but "recode a.txt b.txt -o c.txt" is a
  // usage error.
  if (files.size() != (hasOption ? 1u : 2u)) return args.usage("expected an input and an output file (IN -o OUT)");
  // Each default is replaced only when its option is given, so --to alone keeps the Western source
  // code page.
  int from = platform::kCodePageWestern, to = platform::kCodePageUtf8;
  if ((args.option("from") && !parseCodePage(*args.option("from"), from)) ||
      (args.option("to") && !parseCodePage(*args.option("to"), to)))
    return args.usage("a code page is a number such as 1252 or 932, or utf-8");
  for (int cp : {from, to}) {
    if (!platform::CodePage::isSupported(cp)) return args.usage("unknown code page " + std::to_string(cp));
  }
  const std::string& input = files[0];
  const std::string output = hasOption ? *args.option("output") : files[1];
  std::u16string text;
  bool lossy = false;
  try {
    // text holds UTF-16 code units, so the summary's character count counts a character outside
    // the Basic Multilingual Plane as two.
    text = platform::codePageToUtf16(from, readInput(args, input));
    // The OutputFile lives only for this statement. For "-", write() sends the bytes to standard
    // output directly, so no deliver() call is needed. Characters that the target code page lacks
    // become '?' and set lossy.
    OutputFile(args, output).write(platform::utf16ToCodePage(to, text, '?', &lossy));
  } catch (const EVoError& e) {
    args.error(e.what());
    return kExitDocumentFailed;
  }
  // Standard output carries the text itself then; the summary would spoil it.
  if (output != "-" && !args.quiet())
    args.console().out << input << " (code page " << from << ") -> " << output << " (code page " << to << "), "
                       << text.size() << " characters\n";
  if (lossy) args.warning("some characters have no form in code page " + std::to_string(to) + " and became \"?\"");
  return kExitSuccess;
}

}  // namespace

Command recodeCommand() {
  return {"recode",
          "re-encode a text file between code pages (default 1252 to utf-8)",
          "IN",
          "the text file (\"-\": standard input)",
          {
              {"output", "o", "OUT", "the re-encoded file (\"-\": standard output)"},
              {"from", "", "CP", "the code page of IN: a Windows code-page number (1252, 1251, 932) or utf-8"},
              {"to", "", "CP", "the code page to write (utf-8 unless given)"},
          },
          "",
          run};
}

}  // namespace folion::cli
