// The wire layout of the contract's records, for both pointer widths.
#include "pdfengine/LumoContract.h"
#include "platform/system/DynamicLibrary.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

// A field of a wire record: its byte size, or 0 for an address (pointer-sized).
struct WireField {
  const char* name;
  std::size_t bytes;
  // Used only when bytes is nonzero. Address fields take pointerBytes for both their size and
  // their alignment.
  std::size_t align;  // of the field's element type; addresses align to the pointer width
};

struct Placed {
  std::string name;
  // Byte offset of the field from the start of the record.
  std::size_t offset;
};

// Natural alignment, as the compiler of either build lays the record out.
std::vector<Placed> layout(const std::vector<WireField>& fields, std::size_t pointerBytes, std::size_t& size) {
  // Each field's offset is rounded up to its alignment, the field is placed there, and the offset
  // moves past its size.
  std::vector<Placed> placed;
  std::size_t offset = 0;
  std::size_t maxAlign = 1;
  for (const WireField& f : fields) {
    const std::size_t bytes = f.bytes ? f.bytes : pointerBytes;
    const std::size_t align = f.bytes ? f.align : pointerBytes;
    // Rounds up to a multiple of align. For example, StreamWrite comes at offset 188 after the
    // 4-byte StreamOpen in the 32-bit build, and 188 rounded to 8 is 192 for the 8-byte
    // StreamWrite of the 64-bit build.
    offset = (offset + align - 1) / align * align;
    placed.push_back({f.name, offset});
    offset += bytes;
    maxAlign = std::max(maxAlign, align);
  }
  // The record size is rounded to the largest alignment. In 64-bit, Padding ends at 2076+4=2080,
  // already a multiple of 8. In 32-bit it ends at 2056, a multiple of 4.
  size = (offset + maxAlign - 1) / maxAlign * maxAlign;
  return placed;
}

// The order must match the header's declaration order, because layout places the fields in list
// order.
const std::vector<WireField> kInitRecord = {
    {"Size", 4, 4}, {"PDF_Encoding", 4, 4}, {"PDF_Compression", 4, 4}, {"PDF_BitCompression", 4, 4},
    {"PDF_ThumbNails", 4, 4}, {"PDF_FontMode", 4, 4}, {"PDF_PageMode", 4, 4}, {"INPUT_Mode", 4, 4},
    {"PDF_JPEGCompress", 4, 4}, {"PDF_EnhancedOptions", 4, 4}, {"PAGE_PDFXRes", 4, 4}, {"PAGE_PDFYRes", 4, 4},
    {"PAGE_PDFWidth", 4, 4}, {"PAGE_PDFHeight", 4, 4}, {"INPUT_PDFFile", 128, 1}, {"StreamOpen", 0, 0},
    {"StreamWrite", 0, 0}, {"StreamClose", 0, 0}, {"Error", 0, 0}, {"Message", 0, 0},
    {"PDF_MailMergeStart", 8, 1}, {"GetText", 0, 0}, {"SECURITY_Permission", 4, 4},
    {"SECURITY_UserPassword", 20, 1}, {"SECURITY_OwnerPassword", 20, 1}, {"INFO_Date", 256, 1},
    {"INFO_ModDate", 256, 1}, {"INFO_Author", 256, 1}, {"INFO_Producer", 256, 1}, {"INFO_Title", 256, 1},
    {"INFO_Subject", 256, 1}, {"INFO_Keywords", 256, 1}, {"Padding", 4, 1},
};

// The published offsets: field, 64-bit, 32-bit.
struct Expected {
  const char* name;
  std::size_t off64;
  std::size_t off32;
};
// The first fourteen 4-byte fields and the 128-byte file name sit at the same offsets in both
// builds. From StreamOpen on, each address shifts the 32-bit offsets down by 4 more.
const Expected kInitOffsets[] = {
    {"Size", 0, 0}, {"PDF_Encoding", 4, 4}, {"PDF_Compression", 8, 8}, {"PDF_BitCompression", 12, 12},
    {"PDF_ThumbNails", 16, 16}, {"PDF_FontMode", 20, 20}, {"PDF_PageMode", 24, 24}, {"INPUT_Mode", 28, 28},
    {"PDF_JPEGCompress", 32, 32}, {"PDF_EnhancedOptions", 36, 36}, {"PAGE_PDFXRes", 40, 40},
    {"PAGE_PDFYRes", 44, 44}, {"PAGE_PDFWidth", 48, 48}, {"PAGE_PDFHeight", 52, 52}, {"INPUT_PDFFile", 56, 56},
    {"StreamOpen", 184, 184}, {"StreamWrite", 192, 188}, {"StreamClose", 200, 192}, {"Error", 208, 196},
    {"Message", 216, 200}, {"PDF_MailMergeStart", 224, 204}, {"GetText", 232, 212},
    {"SECURITY_Permission", 240, 216}, {"SECURITY_UserPassword", 244, 220}, {"SECURITY_OwnerPassword", 264, 240},
    {"INFO_Date", 284, 260}, {"INFO_ModDate", 540, 516}, {"INFO_Author", 796, 772}, {"INFO_Producer", 1052, 1028},
    {"INFO_Title", 1308, 1284}, {"INFO_Subject", 1564, 1540}, {"INFO_Keywords", 1820, 1796},
    {"Padding", 2076, 2052},
};

TEST(Contract, InitRecordLayoutMatchesBothBuilds) {
  std::size_t size64 = 0;
  std::size_t size32 = 0;
  const auto placed64 = layout(kInitRecord, 8, size64);
  const auto placed32 = layout(kInitRecord, 4, size32);
  // The table must list the same fields in the same order, so a field added to one list and not
  // the other fails here.
  ASSERT_EQ(placed64.size(), std::size(kInitOffsets));
  for (std::size_t i = 0; i < placed64.size(); ++i) {
    SCOPED_TRACE(kInitOffsets[i].name);
    EXPECT_EQ(placed64[i].name, kInitOffsets[i].name);
    EXPECT_EQ(placed64[i].offset, kInitOffsets[i].off64);
    EXPECT_EQ(placed32[i].offset, kInitOffsets[i].off32);
  }
  EXPECT_EQ(size64, 2080u);
  EXPECT_EQ(size32, 2056u);
  // sizeof can only check the current build's pointer width. The other width is covered by the
  // computed layout alone.
  EXPECT_EQ(sizeof(TPDFInitRecord), sizeof(void*) == 8 ? size64 : size32);
}

TEST(Contract, EmDataRecordKeepsAddressesWhole) {
  // Every field is either 4 bytes or an address, so in the 32-bit build each takes 4 bytes: 12
  // fields make 48 bytes.
  const std::vector<WireField> fields = {
      {"DataStream", 0, 0}, {"DataPtr", 0, 0}, {"DataLen", 4, 4}, {"X", 4, 4},        {"Y", 4, 4},
      {"W", 4, 4},          {"H", 4, 4},       {"Params", 0, 0},  {"ParamsW", 0, 0}, {"ParamsLen", 4, 4},
      {"Options", 4, 4},    {"Reserved", 4, 4},
  };
  std::size_t size32 = 0;
  std::size_t size64 = 0;
  const auto placed32 = layout(fields, 4, size32);
  // Only the 64-bit size is needed. There, Params moves from 36 to 40 to align the address, and
  // the record ends at 68, rounded to 72.
  layout(fields, 8, size64);
  // The 32-bit build keeps the published 48-byte record with 4-byte steps.
  EXPECT_EQ(size32, 48u);
  for (std::size_t i = 0; i < placed32.size(); ++i) EXPECT_EQ(placed32[i].offset, 4 * i) << placed32[i].name;
  EXPECT_EQ(sizeof(TEmDataRec), sizeof(void*) == 8 ? size64 : size32);
  // DataPtr must span the full pointer width, so an address is never cut to 32 bits.
  EXPECT_EQ(sizeof(TEmDataRec::DataPtr), sizeof(void*));
}

TEST(Contract, HeaderCompilesAsPlainC) {
  // The fixture library contains a C translation unit built from the header alone.
  folion::platform::DynamicLibrary fixture;
  ASSERT_TRUE(fixture.load(FIXTURE_ENGINE)) << fixture.lastError();
  auto initSize = fixture.function<int32_t (*)()>("fixture_init_record_size");
  auto emSize = fixture.function<int32_t (*)()>("fixture_emdata_size");
  // The test stops here if an export is absent, before any null function could be called.
  ASSERT_TRUE(initSize && emSize);
  // Compares the size that the C compile of the header gives against the C++ sizeof of the same
  // record.
  EXPECT_EQ(initSize(), static_cast<int32_t>(sizeof(TPDFInitRecord)));
  EXPECT_EQ(emSize(), static_cast<int32_t>(sizeof(TEmDataRec)));
}

}  // namespace
