// Input primitives of the reader base: raw byte access, the character funnel into paragraphs,
// and double-byte decoding. Reported as bytes per second of input.

#include "platform/io/ByteStream.h"
#include "wp/io/CustomTextReader.h"
#include "wp/io/CustomHTMLTag.h"
#include "wp/model/attributes/RTFProps.h"
#include "wp/model/paragraphs/Paragraph.h"
#include "wp/model/paragraphs/ParagraphBlock.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace folion::wp;

// The smallest block and document the reader needs: blocks own their chains.
class BenchBlock final : public IVoParagraphBlock {
public:
  // The block owns its paragraph chain: SetFirstParLink stores the head and the destructor frees
  // the chain from it, so destroying a block frees its paragraphs.
  ~BenchBlock() override { TParagraph::FreeChain(FFirst); }
  IVoRTFDocument* Document() const override { return nullptr; }
  int BlockStyle() const override { return 0; }
  // A fixed width; this block gives the reader no document (nullptr) and no styles.
  int TextAreaWidth() const override { return 9000; }
  TParagraph* FirstPar() const override { return FFirst; }
  void SetFirstParLink(TParagraph* par) override { FFirst = par; }
  IVoParagraphBlock* NextBlock() const override { return nullptr; }
  bool HasParOption(TVoParFormatOption) const override { return false; }
  bool RecordsUndo() const override { return false; }
  void SetRecordsUndo(bool) override {}
  void EnumTextMarkers(const std::function<void(TVoTextMarker&)>&) override {}
  void ParagraphUnlinked(TParagraph&) override {}
  void MoveCursorRefsToParent(TParagraph&) override {}
  void TextBoxChanged(TParagraph&, TParagraph&) override {}
  int NextStyleOf(int) const override { return 0; }
  int DefaultStyle() const override { return 0; }
  TVoTextStyle* StyleElement(int) const override { return nullptr; }
  void FormatParagraph(TParagraph&) override {}

private:
  TParagraph* FFirst = nullptr;
};

class BenchDocument final : public IVoIODocument {
public:
  // props is initialised at construction; RTFProps hands out a pointer to it, which stays valid as
  // long as the document lives.
  BenchDocument() { props.Init(); }
  TVoRTFProps* RTFProps() override { return &props; }
  // Every request makes a new block owned by blocks and ignores its arguments; GetClearedBlock
  // does the same, so no block is ever reused.
  IVoParagraphBlock* AppendBlock(int, int, std::u16string_view, int) override {
    blocks.push_back(std::make_unique<BenchBlock>());
    return blocks.back().get();
  }
  IVoParagraphBlock* GetClearedBlock(int k, int r, std::u16string_view n, int s) override {
    return AppendBlock(k, r, n, s);
  }
  void SetBlockReadOnly(IVoParagraphBlock&, bool) override {}
  void DeleteBlock(IVoParagraphBlock&) override {}
  std::vector<TVoIOBlockInfo> Blocks() const override { return {}; }
  IVoParagraphBlock* BodyBlock() override { return nullptr; }
  TParagraph* CursorParagraph() override { return nullptr; }
  int StyleLockMode() const override { return 0; }
  bool FindTarget(char, std::u16string_view, TVoIORange&) override { return false; }
  void PlaceLoadedBlock(IVoParagraphBlock&, const TVoIOPlacement&) override {}
  void StatusMessage(int, std::u16string_view) override {}

  TVoRTFProps props;
  // Public so a benchmark can clear the blocks, and with them their paragraphs, between
  // iterations.
  std::vector<std::unique_ptr<BenchBlock>> blocks;
};

std::string textInput(std::size_t bytes) {
  std::string s;
  s.reserve(bytes);
  // The line is 62 bytes with its newline; the result is cut to exactly bytes, so the last line
  // may be partial.
  const std::string line = "The quick brown fox jumps over the lazy dog, again and again.\n";
  while (s.size() < bytes) s += line;
  s.resize(bytes);
  return s;
}

void BM_ReadByte(benchmark::State& state) {
  BenchDocument doc;
  const std::string data = textInput(8 << 20);
  for (auto _ : state) {
    // A new reader each iteration, bound to the same 8 << 20 = 8,388,608 bytes; the loop below
    // stops at the first negative value from ReadByte.
    TVoCustomTextReader r(&doc);
    r.BindInput(data);
    std::uint64_t sum = 0;
    // Summing the bytes gives DoNotOptimize a result that depends on every read.
    for (int c = r.ReadByte(); c >= 0; c = r.ReadByte()) sum += static_cast<unsigned>(c);
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_ReadByte)->Unit(benchmark::kMillisecond);

void BM_UnreadAndLookAhead(benchmark::State& state) {
  BenchDocument doc;
  const std::string data = textInput(1 << 20);
  for (auto _ : state) {
    TVoCustomTextReader r(&doc);
    r.BindInput(data);
    int hits = 0;
    while (!r.AtEnd()) {
      // One look-ahead every 8 bytes; the inner loop stops early when ReadByte reports the end,
      // and AtEnd then ends the outer loop.
      hits += r.LooksAhead("DOG", 8);
      for (int i = 0; i < 8 && r.ReadByte() >= 0; ++i) {
      }
    }
    benchmark::DoNotOptimize(hits);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_UnreadAndLookAhead)->Unit(benchmark::kMillisecond);

// Every byte through the code page and the funnel into paragraphs, one per line.
void BM_Funnel(benchmark::State& state) {
  const std::string data = textInput(4 << 20);
  const int codePage = static_cast<int>(state.range(0));
  for (auto _ : state) {
    // Building the document and the stream is not timed; constructing the reader, Parse, setting
    // the code page and building paragraphs are.
    state.PauseTiming();
    BenchDocument doc;
    folion::platform::MemoryStream in(data);
    state.ResumeTiming();
    TVoCustomTextReader r(&doc);
    r.Parse(in);
    // The calls run in the order Parse, SetCodePage, NewParagraph, so a paragraph is open before
    // the first character arrives.
    r.SetCodePage(codePage);
    r.NewParagraph();
    for (int c = r.ReadByte(); c >= 0; c = r.ReadByte()) {
      // Each newline starts a paragraph instead of being printed: 4 MiB / 62 bytes gives 67,650
      // newlines, so 67,651 paragraphs counting the first.
      if (c == '\n')
        r.NewParagraph();
      else
        r.PrintAnsiChar(static_cast<std::uint8_t>(c));
    }
    state.PauseTiming();
    // Clearing blocks frees every paragraph chain through BenchBlock's destructor outside the
    // timed part, so the next iteration starts with an empty document.
    doc.blocks.clear();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_Funnel)->Arg(1252)->Arg(1251)->Unit(benchmark::kMillisecond);

void BM_DoubleByteDecode(benchmark::State& state) {
  BenchDocument doc;
  std::string data;
  while (data.size() < (4u << 20)) data += "\x82\xA0\x82\xA2\x93\xFA\x96\x7B" "abc";
  for (auto _ : state) {
    TVoCustomTextReader r(&doc);
    r.SetCodePage(932);
    r.BindInput(data);
    std::uint64_t sum = 0;
    for (int c = r.ReadByte(); c >= 0; c = r.ReadByte()) {
      char16_t ch = 0;
      // Only bytes for which DecodeByte returns true add their character to the sum.
      if (r.DecodeByte(static_cast<std::uint8_t>(c), ch)) sum += ch;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_DoubleByteDecode)->Unit(benchmark::kMillisecond);

void BM_TagTokenizer(benchmark::State& state) {
  BenchDocument doc;
  std::string data;
  while (data.size() < (2u << 20)) data += "<td class=\"cell\" width=\"12.5pt\" style='x:y'>text</td>";
  for (auto _ : state) {
    TVoCustomTextReader r(&doc);
    r.BindInput(data);
    std::size_t tags = 0;
    for (int c = r.ReadByte(); c >= 0; c = r.ReadByte())
      if (c == '<') tags += TVoCustomHTMLTag::ReadCreate(r)->ParamCount() + 1;
    benchmark::DoNotOptimize(tags);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_TagTokenizer)->Unit(benchmark::kMillisecond);

}  // namespace
