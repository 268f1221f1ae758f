#pragma once
// The canonical text form of a laid-out document: the body laid out through the document
// printer, then per page its paper, margins, print rectangles, the frames of other blocks shown
// on it, floating images and every line record in order; after the body, the pages of each
// header, footer and footnote block. Golden files of the corpus hold it and `folion layout`
// prints it, so every change to layout shows up as a readable diff.
//
// The dump measures with the font provider of the document's properties object: set a
// FixedMetricsProvider before loading for numbers that are the same on every machine. Lengths
// are format pixels at `Ppi` (at 1440 a pixel is a twip); paper and margins are also given in
// twips. Nothing in it depends on addresses: paragraphs are numbered in document order per block.

#include <cstddef>
#include <cstdint>
#include <string>

namespace folion::wp {
class TVoRTFDataCollectionBase;
}

namespace folion::wp::dump {

struct LayoutDumpOptions {
  std::int32_t Ppi = 1440;       // layout resolution, 1 … 4800
  std::size_t TextChars = 40;    // UTF-16 code units of a line's text shown; the rest is counted
  bool FrameBlocks = true;       // the pages of header, footer and footnote blocks after the body
};

// Lays the body of `document` out (changing only its layout records) and dumps the result.
// Raises EAssertionFailed for a resolution out of range.
std::string dumpLayout(TVoRTFDataCollectionBase& document, const LayoutDumpOptions& options = {});

}  // namespace folion::wp::dump
