/*
 * Registers test reader and writer classes under the built-in class and format names, so load and
 * save tests can see which class the environment picked without real parsers. Each reader record
 * gets a factory that makes a LineReader carrying its class name, and each writer record one that
 * makes a RecordingWriter. LineReader's block starts with a paragraph holding that name, then has
 * one paragraph per input line. RecordingWriter turns each writer hook into a text line, both in
 * its output stream and in its calls list, and merges runs of WriteChar into a single line.
 */
#pragma once
// Small formats for the framework's tests: a reader that turns lines into paragraphs (naming
// itself in the first paragraph so that the choice is visible) and a writer that records every
// hook call as one line.

#include "wp/io/BasicEnviroment.h"
#include "wp/io/CustomTextReader.h"
#include "wp/io/CustomTextWriter.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/textobjects/TextObj.h"
#include "platform/text/Utf.h"

#include <string>
#include <vector>

namespace folion::wp::test {

class LineReader : public TVoCustomTextReader {
public:
  LineReader(IVoIODocument& doc, std::string name) : TVoCustomTextReader(&doc), FClass(std::move(name)) {}
  // Calls the base Parse first and returns its block; the paragraphs added after it fill that
  // block. The first NewParagraph holds the class name and the second starts the first input line,
  // so "a\nb" yields the paragraphs name, a, b.
  IVoParagraphBlock* Parse(platform::ByteStream& s) override {
    IVoParagraphBlock* block = TVoCustomTextReader::Parse(s);
    NewParagraph();
    PrintWideString(platform::utf8ToUtf16(FClass));
    NewParagraph();
    // ReadByte answers a negative value at the end of input, which ends the loop. Each newline
    // opens a paragraph, so input ending in "\n" leaves an empty last paragraph. Other bytes are
    // cast to uint8 so that bytes from 128 up reach PrintAnsiChar as positive values.
    for (int c = ReadByte(); c >= 0; c = ReadByte()) {
      if (c == '\n') NewParagraph();
      else PrintAnsiChar(static_cast<std::uint8_t>(c));
    }
    return block;
  }
  std::string FClass;
};

// Builds a reader class record. When test is given, it is the content test used while a reader is
// being chosen; nullptr leaves the class to be found by its format names.
inline TVoTextReaderClass readerClass(std::string name, std::vector<std::string> formats,
                                      bool (*test)(std::string_view) = nullptr) {
  TVoTextReaderClass c;
  // name is copied here, not moved, because the Create lambda below captures it as well.
  c.ClassName = name;
  c.FormatNames = std::move(formats);
  c.ContentTest = test;
  c.Create = [name](IVoIODocument& doc) -> std::unique_ptr<TVoCustomTextReader> {
    return std::make_unique<LineReader>(doc, name);
  };
  return c;
}

class RecordingWriter : public TVoCustomTextWriter {
public:
  explicit RecordingWriter(IVoIODocument& doc) : TVoCustomTextWriter(&doc) {}
  // Gives the paragraph text as UTF-8. It is used for the "par" and "cell{" lines, and the load
  // tests use it to join paragraphs.
  static std::string text(const TParagraph& p) { return platform::utf16ToUtf8(p.Text()); }
  bool WriteHeader() override { return log("header"); }
  bool WriteFooter() override { return log("footer"); }
  bool WriteTable(TParagraph&, TVoTextStyle*, bool Start) override { return log(Start ? "table{" : "}table"); }
  bool WriteRow(TParagraph&, TVoTextStyle*, bool Start, bool) override { return log(Start ? "row{" : "}row"); }
  bool WriteCell(TParagraph& p, TVoTextStyle*, bool Start) override {
    return log(Start ? "cell{" + text(p) : "}cell");
  }
  bool WriteParagraphStart(TParagraph& p, TVoParagraphType, TVoTextStyle*) override {
    flushChars();
    return log("par " + text(p));
  }
  bool WriteParagraphEnd(TParagraph&, TVoParagraphType, bool) override {
    flushChars();
    return log("end");
  }
  // Characters are only buffered here. flushChars writes them as one "chars" line, and a line feed
  // (10) shows as "|" so that each call stays on one line.
  bool WriteChar(char16_t c) override {
    chars += c == 10 ? std::string("|") : platform::utf16ToUtf8(std::u16string(1, c));
    return true;
  }
  bool WriteObject(TVoTextObjEx& o, TParagraph&, std::int32_t) override {
    flushChars();
    return log("obj " + platform::utf16ToUtf8(o.Name()) + (o.IsEndTag() ? " close" : o.IsStartTag() ? " open" : ""));
  }
  bool BeforeWriteElement(const TVoIOBlockInfo& b) override {
    flushChars();
    return log("block " + std::to_string(b.Kind) + "." + std::to_string(b.Index));
  }
  // Every hook ends here and returns true so writing goes on. Pending characters are flushed
  // first, so the output and calls keep the order in which the hooks ran.
  bool log(std::string s) {
    flushChars();
    WriteString(s + "\n");
    calls.push_back(std::move(s));
    return true;
  }
  void flushChars() {
    if (chars.empty()) return;
    WriteString("chars " + chars + "\n");
    calls.push_back("chars " + chars);
    chars.clear();
  }
  // Mirrors the lines written to the stream, without their newlines.
  std::vector<std::string> calls;
  std::string chars;
};

// Writer records have no content test; only their format names select them.
inline TVoTextWriterClass writerClass(std::string name, std::vector<std::string> formats) {
  TVoTextWriterClass c;
  c.ClassName = std::move(name);
  c.FormatNames = std::move(formats);
  c.Create = [](IVoIODocument& doc) -> std::unique_ptr<TVoCustomTextWriter> {
    return std::make_unique<RecordingWriter>(doc);
  };
  return c;
}

// The built-in format names with test classes, in the order the formats register.
inline void registerTestFormats(TQuilletBasicEnviroment& env) {
  // The readers with a content test come first. The load tests show that a matching content test
  // wins over the file extension, so "{\rtf1}" in "x.htm" loads with the RTF class.
  const TVoTextReaderClass readers[] = {
      readerClass("TVoRTFReader", {"RTF", "DOC"}, rtfContentTest),
      readerClass("TQUILLETReader", {"QLT", "QUILLET"}, quilletContentTest),
      readerClass("TVoHTMLReader", {"HTML", "HTM"}, htmlContentTest),
      readerClass("TVoDOCXReader", {"DOCX"}),
      readerClass("TVoTextReader", {"ANSI"}),
      readerClass("TVoUNITextReader", {"UNICODE"}),
  };
  env.RegisterReader(readers);
  // Format names act as aliases: "DOC" saves through the RTF class and "TXT" through the ANSI text
  // class.
  const TVoTextWriterClass writers[] = {
      writerClass("TVoRTFWriter", {"RTF", "DOC"}),       writerClass("TQUILLETWriter", {"QUILLET", "QLT"}),
      writerClass("TVoHTMLWriter", {"HTML", "XHTML", "HTM"}), writerClass("TVoDOCXWriter", {"DOCX"}),
      writerClass("TVoTextWriter", {"ANSI", "TXT"}),     writerClass("TVoUNITextWriter", {"UNICODE", "UNI"}),
  };
  env.RegisterWriter(writers);
}

}  // namespace folion::wp::test
