// The whole road from metafile to PDF (binding, engine library, cairo, the qpdf pass) over the
// corpus metafiles with one and two workers, the cost of tagging and of appending to an input
// PDF, and the cost of starting and stopping an engine.

#include "pdfengine/PDFInterface.h"
#include "platform/graphics/device/Device.h"
#include "platform/graphics/device/ExportRecord.h"
#include "platform/graphics/device/HandleAnchor.h"
#include "platform/graphics/emf/Metafile.h"
#include "support/Corpus.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace gfx = folion::platform::gfx;
using folion::pdf::TPDFInterface;

struct LoadedMetafile {
  std::unique_ptr<gfx::Metafile> metafile;
  std::unique_ptr<gfx::HandleAnchor<gfx::Metafile, FOLION_HANDLE_MAGIC_METAFILE>> anchor;
};

const std::vector<LoadedMetafile>& corpus() {
  static const std::vector<LoadedMetafile> all = [] {
    std::vector<LoadedMetafile> v;
    std::vector<std::filesystem::path> names;
    if (folion::test::corpusHas("emf")) {
      for (const auto& e : std::filesystem::directory_iterator(folion::test::corpusPath("emf"))) names.push_back(e.path());
    }
    std::sort(names.begin(), names.end());
    for (const auto& n : names) {
      try {
        LoadedMetafile m;
        m.metafile = std::make_unique<gfx::Metafile>(gfx::Metafile::fromFile(n));
        m.anchor = std::make_unique<gfx::HandleAnchor<gfx::Metafile, FOLION_HANDLE_MAGIC_METAFILE>>(m.metafile.get());
        v.push_back(std::move(m));
      } catch (const std::exception&) {
      }
    }
    return v;
  }();
  return all;
}

// Each metafile into its own PDF kept in memory (UseStream 2), as `folion convert` does.
void convertShare(TPDFInterface& pdf, std::atomic<std::size_t>& next) {
  const auto& all = corpus();
  for (std::size_t i = next++; i < all.size(); i = next++) {
    pdf.BeginDoc(u"", LUMO_USESTREAM_MEMORY);
    pdf.DrawMetafile(all[i].anchor->handle(), 0, 0, 0, 0);
    pdf.EndDoc();
    benchmark::DoNotOptimize(pdf.ExecIntCommand(LUMO_CMD_RESULTSIZE, 0));
  }
}

void BM_CorpusToPdf(benchmark::State& state) {
  if (corpus().empty()) {
    state.SkipWithError("corpus not found");
    return;
  }
  const int workers = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<TPDFInterface>> engines;
  for (int i = 0; i < workers; ++i) {
    engines.push_back(std::make_unique<TPDFInterface>());
    if (!engines.back()->StartEngine(CONVELLO_LIBRARY)) {
      state.SkipWithError("engine library did not start");
      return;
    }
  }
  for (auto _ : state) {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> threads;
    for (int i = 1; i < workers; ++i) threads.emplace_back([&, i] { convertShare(*engines[i], next); });
    convertShare(*engines[0], next);
    for (auto& t : threads) t.join();
  }
  state.counters["metafiles/s"] =
      benchmark::Counter(static_cast<double>(corpus().size()) * state.iterations(), benchmark::Counter::kIsRate);
  // The engines run on threads of their own, so wall time is what counts.
}
BENCHMARK(BM_CorpusToPdf)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// A 20-page document whose pages all show one watermark (a corpus metafile): as the stored form
// every page refers to (0), or with the same drawing repeated on every page (1). The counter
// "bytes" is the size of the PDF.
void BM_WatermarkedDocument(benchmark::State& state) {
  const bool repeated = state.range(0) != 0;
  const auto& all = corpus();
  const LoadedMetafile* art = nullptr;
  for (const auto& m : all) {
    if (m.metafile->bytes().size() > 20000 && (art == nullptr || m.metafile->bytes().size() < art->metafile->bytes().size())) {
      art = &m;
    }
  }
  TPDFInterface pdf;
  if (art == nullptr || !pdf.StartEngine(CONVELLO_LIBRARY)) {
    state.SkipWithError("no engine or no metafile");
    return;
  }
  std::size_t bytes = 0;
  for (auto _ : state) {
    pdf.BeginDoc(u"", LUMO_USESTREAM_MEMORY);
    if (!repeated) {
      pdf.StartWatermark(u"art");
      pdf.DrawMetafile(art->anchor->handle(), 0, 0, 0, 0);
      pdf.EndWatermark();
    }
    for (int page = 0; page < 20; ++page) {
      pdf.StartPage();
      if (repeated) {
        pdf.DrawMetafile(art->anchor->handle(), 0, 0, 0, 0);
      } else {
        pdf.DrawWatermark(u"art", 0);
      }
      pdf.TextOut(72, 72, u"page text");
      pdf.EndPage();
    }
    pdf.EndDoc();
    bytes = static_cast<std::size_t>(pdf.ExecIntCommand(LUMO_CMD_RESULTSIZE, 0));
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_WatermarkedDocument)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

std::vector<std::uint8_t> structureRecord(std::int32_t code, std::int32_t id, std::int32_t kind, const char* tag) {
  gfx::ExportRecord r;
  r.code = code;
  r.structure = true;
  r.id = id;
  r.kind = kind;
  r.tag = tag;
  return gfx::encodeExportRecord(r);
}

// A 20-page document of 30 paragraphs a page, each with an underline, drawn through the page
// device: untagged (0), tagged (1), tagged and appended to a two-page corpus PDF (2). The
// counter "bytes" is the size of the PDF.
void BM_TaggedDocument(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  TPDFInterface pdf;
  const std::string input = folion::test::corpusPath("reference/pdf/pandoc-pageref.docx.pdf").string();
  if (mode == 2 && !folion::test::corpusHas("reference/pdf/pandoc-pageref.docx.pdf")) {
    state.SkipWithError("corpus not found");
    return;
  }
  if (mode == 2) {
    pdf.INPUT_PDFFile = std::u16string(input.begin(), input.end());
    pdf.INPUT_Mode = folion::pdf::TPDFInputFileMode::AppendToInputPDFfile;
  }
  if (!pdf.StartEngine(CONVELLO_LIBRARY)) {
    state.SkipWithError("engine library did not start");
    return;
  }
  pdf.SetIProp(LUMO_IPROP_OPTION41, mode != 0 ? 1 : 0);
  gfx::ExportRecord end;
  end.code = 3015;
  const std::vector<std::uint8_t> endContent = gfx::encodeExportRecord(end);
  const std::vector<std::uint8_t> artifact = structureRecord(3014, 0x7fff, 4, "Layout");
  const std::vector<std::uint8_t> artifactEnd = structureRecord(3015, 0x7fff, 4, "Layout");
  std::size_t bytes = 0;
  for (auto _ : state) {
    pdf.BeginDoc(u"", LUMO_USESTREAM_MEMORY);
    for (int page = 0; page < 20; ++page) {
      pdf.StartPage();
      gfx::Device* d = gfx::Device::fromHandle(pdf.DC());
      for (int p = 0; p < 30; ++p) {
        const std::int32_t y = 40 + p * 25;
        d->comment(structureRecord(3014, page * 100 + p + 1, 8, "P"));
        d->textOut({40, y}, u"A paragraph of the document");
        d->comment(endContent);
        d->comment(artifact);
        d->moveTo({40, y + 16});
        d->lineTo({240, y + 16});
        d->comment(artifactEnd);
      }
      pdf.EndPage();
    }
    pdf.EndDoc();
    bytes = static_cast<std::size_t>(pdf.ExecIntCommand(LUMO_CMD_RESULTSIZE, 0));
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_TaggedDocument)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_StartStopEngine(benchmark::State& state) {
  for (auto _ : state) {
    TPDFInterface pdf;
    if (!pdf.StartEngine(CONVELLO_LIBRARY)) {
      state.SkipWithError("engine library did not start");
      return;
    }
    pdf.StopEngine();
  }
}
BENCHMARK(BM_StartStopEngine)->Unit(benchmark::kMicrosecond);

}  // namespace
