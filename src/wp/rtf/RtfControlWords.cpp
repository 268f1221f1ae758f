/*
 * Holds the fixed table of RTF control words the reader knows, built and sorted by name at compile
 * time so lookups can binary-search it. Each entry pairs a name with a number, a fixed flag, an
 * action kind and an action ID. The kinds are property, section default, destination or character,
 * and the five one-letter helpers fill these fields per kind. A static_assert rejects duplicate
 * names and any character outside a-z and 0-9, so a mistake in the table stops the build.
 * rtfControlWords hands out the sorted array; findRtfControlWord looks up a single name.
 */
#include "wp/rtf/RtfControlWords.h"

#include <algorithm>
#include <array>

namespace folion::wp {
namespace {

using A = TVoRTFActionID;
using K = TVoRTFTagAction;

// V: value word (number or default). F: fixed value ("\qc5" still centres). X: section-default
// page word. D: destination. C: one character.
constexpr TVoRTFTagParams V(std::string_view n, std::int32_t d, A a) { return {n, d, false, K::voraProperty, a}; }
// F sets the fixed flag, so the table's value stands whatever number follows the word. Many F
// words share one action and differ only in that value: ql, qc, qr and qj give Align 0, 1, 2 and
// 3, and qd shares 3 with qj. Border sides group by hundreds per prefix: brdr words 0 to 9, trbrdr
// 100 to 105, clbrdr and the cell diagonals 200 to 207, tsbrdr 300 to 307.
constexpr TVoRTFTagParams F(std::string_view n, std::int32_t d, A a) { return {n, d, true, K::voraProperty, a}; }
// X differs from V only in the action kind, voraSectionDefault. margl (V) and marglsxn (X) both
// carry MargL with 1800. landscape (F) and lndscpsxn (X) both carry Landscape with 1, but only
// landscape is fixed. For V words the number is the default: b carries Bold with 1, fs carries
// FontSize with 100.
constexpr TVoRTFTagParams X(std::string_view n, std::int32_t d, A a) { return {n, d, false, K::voraSectionDefault, a}; }
// D marks a destination. Its number tells apart destinations sharing one action: header, headerr,
// headerl and headerf give DstHeader 0 to 3, pntxta and pntxtb give DstPnText 0 and 1. Words
// listed with DstSkip are still found by the lookup, as are property words with A::Ignore.
constexpr TVoRTFTagParams D(std::string_view n, std::int32_t d, A a) { return {n, d, false, K::voraDestination, a}; }
// C keeps the character code in the number field and sets the fixed flag, so a following number
// cannot change the code. Its action ID is A::None; tab, for example, carries 9.
constexpr TVoRTFTagParams C(std::string_view n, std::int32_t code) { return {n, code, true, K::voraChar, A::None}; }

// Entries may appear in any order and are grouped only for reading, because kSorted sorts them.
// Several names are aliases with identical action and value, such as li and lin, ri and rin, keepn
// and vokeepn, brdrnone and brdrnil. The lookup returns each alias as its own entry under its own
// name. A property word can share its action and value with another, like relx and vorelx (ObjProp
// 9), as long as the names differ.
constexpr TVoRTFTagParams kWords[] = {
    // --- characters ---
    C("tab", 9), C("line", 10), C("lquote", 0x2018), C("rquote", 0x2019), C("ldblquote", 0x201C),
    C("rdblquote", 0x201D), C("emspace", 0x2003), C("enspace", 0x2002), C("qmspace", 0x2005),
    C("zwj", 0x200D), C("zwnj", 0x200C), C("ltrmark", 0x200E), C("rtlmark", 0x200F), C("zwbo", 0x200B),
    C("zwnbo", 0xFEFF),
    F("endash", 8211, A::UnicodeObject), F("emdash", 8212, A::UnicodeObject), F("bullet", 8226, A::UnicodeObject),
    F("chdate", 0, A::TextObjectWord), F("chdpl", 0, A::TextObjectWord), F("chdpa", 0, A::TextObjectWord),
    F("chtime", 1, A::TextObjectWord), F("chpgn", 2, A::TextObjectWord), F("chftn", 0, A::FootnoteChar),
    // --- character formatting ---
    F("plain", 0, A::Plain), V("b", 1, A::Bold), V("i", 1, A::Italic), V("ul", 1, A::Underline),
    F("ulnone", 0, A::UlNone), V("ulc", 0, A::UlColor), V("strike", 1, A::Strike), V("striked", 1, A::StrikeD),
    V("v", 1, A::Hidden), V("caps", 1, A::Caps), V("scaps", 1, A::SCaps), V("lower", 1, A::Lower),
    V("shad", 1, A::Shadow), V("voprot", 1, A::Protect), V("vobut", 1, A::Button), V("vouser", 1, A::UserStyle),
    V("vohigh", 1, A::Highlighted), V("vocustcs", 0, A::CustCS),
    F("embo", 2, A::Effect), F("impr", 4, A::Effect), F("outl", 8, A::Effect), F("animtext", 16, A::Effect),
    V("super", 1, A::Super), V("sub", 1, A::Sub), V("nosupersub", 1, A::NoSuperSub), V("up", 6, A::Up),
    V("dn", 6, A::Dn), V("f", 0, A::Font), V("fs", 100, A::FontSize), V("expndtw", 0, A::ExpndTw),
    V("expnd", 0, A::Expnd), V("charscalex", 100, A::CharScaleX), V("cf", 0, A::Color), V("cb", 0, A::BgColor),
    V("highlight", 0, A::BgColor), V("chcbpat", 0, A::BgColor), V("lang", 0, A::Lang), V("cs", 0, A::CharStyle),
    F("rtlch", 1, A::RtlCh), F("ltrch", 0, A::LtrCh),
    F("uld", 2, A::UlMode), F("uldash", 3, A::UlMode), F("uldashd", 4, A::UlMode), F("uldashdd", 5, A::UlMode),
    F("uldb", 6, A::UlMode), F("ulhwave", 7, A::UlMode), F("ulldash", 8, A::UlMode), F("ulth", 9, A::UlMode),
    F("ulthd", 10, A::UlMode), F("ulthdash", 11, A::UlMode), F("ulthdashd", 12, A::UlMode),
    F("ulthdashdd", 13, A::UlMode), F("ulthldash", 14, A::UlMode), F("ululdbwave", 15, A::UlMode),
    F("ulw", 16, A::UlMode), F("ulwave", 17, A::UlMode), F("ulcurly", 18, A::UlMode),
    // --- document ---
    V("ansicpg", 1252, A::AnsiCpg), V("deff", 0, A::Deff), V("deftab", 720, A::DefTab), V("uc", 1, A::Uc),
    V("u", 0, A::UnicodeChar), V("bin", 0, A::Bin),
    // --- paragraph ---
    F("par", 0, A::Par), V("page", 0, A::Page), F("pagebb", 1, A::PageBB), F("column", 0, A::Column),
    F("pard", 0, A::Pard), V("li", 0, A::LeftIndent), V("lin", 0, A::LeftIndent), V("ri", 0, A::RightIndent),
    V("rin", 0, A::RightIndent), V("fi", 0, A::FirstIndent), V("fin", 0, A::FirstIndent),
    V("sb", 0, A::SpaceBefore), V("sa", 0, A::SpaceAfter), V("sl", 0, A::LineSpacing),
    V("slmult", 0, A::LineMult), F("ql", 0, A::Align), F("qc", 1, A::Align), F("qr", 2, A::Align),
    F("qj", 3, A::Align), F("qd", 3, A::Align), F("vertalt", 0, A::VertAlign), F("vertalc", 1, A::VertAlign),
    F("vertalb", 2, A::VertAlign), F("vertalj", 3, A::VertAlign), V("keep", 1, A::Keep), V("keepn", 1, A::KeepN),
    V("vokeepn", 1, A::KeepN), F("voparprot", 1, A::ParProt), F("vomergestart", 1, A::ParProt),
    F("vomergeend", 1, A::ParProt), F("widctlpar", 1, A::WidowCtl), F("nowidctlpar", 2, A::WidowCtl),
    F("rtlpar", 1, A::RtlPar), F("ltrpar", 0, A::RtlPar), V("outlinelevel", 0, A::OutlineLevel), V("toc", 0, A::Toc),
    F("vooutlinebreak", 1, A::OutlineBreak), V("voparid", 0, A::ParID), V("voparflg", 0, A::ParFlags),
    V("vocellfrm", 0, A::CellFrm), V("vomaxpar", 0, A::MaxPar), V("voparnowwrap", 1, A::NoWrap),
    V("nowwrap", 1, A::NoWrap), F("voparhide", 1, A::ParHide), F("voreadonly", 1, A::ReadOnly),
    V("s", 0, A::ParStyle), V("ls", 0, A::ListOverride), V("ilvl", 0, A::ListLevelNr),
    F("tqr", 1, A::TabKind), F("tqc", 2, A::TabKind), F("tqdec", 3, A::TabKind), F("tldot", 1, A::TabFill),
    F("tlmdot", 2, A::TabFill), F("tlhyph", 3, A::TabFill), F("tlul", 4, A::TabFill), F("tlth", 5, A::TabFill),
    F("tleq", 6, A::TabFill), F("tlarrow", 7, A::TabFill), V("tbxcolor", 0, A::TabColor), V("tx", 0, A::TabPos),
    V("tb", 0, A::TabBar), V("shading", 0, A::Shading), V("cbpat", 0, A::ShadingBg), V("cfpat", 0, A::ShadingFg),
    F("bgbnil", -1, A::ShadingType), F("bgbdiag", 3, A::ShadingType), F("bgcross", 4, A::ShadingType),
    F("bgdcross", 5, A::ShadingType), F("bgdkbdiag", 6, A::ShadingType), F("bgdkcross", 7, A::ShadingType),
    F("bgdkdcross", 8, A::ShadingType), F("bgdkfdiag", 9, A::ShadingType), F("bgdkhor", 10, A::ShadingType),
    F("bgdkvert", 11, A::ShadingType), F("bgfdiag", 12, A::ShadingType), F("bghoriz", 13, A::ShadingType),
    F("bgvert", 14, A::ShadingType),
    F("brdrl", 0, A::BorderSide), F("brdrt", 1, A::BorderSide), F("brdrr", 2, A::BorderSide),
    F("brdrb", 3, A::BorderSide), F("brdrbar", 8, A::BorderSide), F("box", 9, A::BorderSide),
    F("trbrdrl", 100, A::BorderSide), F("trbrdrt", 101, A::BorderSide), F("trbrdrr", 102, A::BorderSide),
    F("trbrdrb", 103, A::BorderSide), F("trbrdrv", 104, A::BorderSide), F("trbrdrh", 105, A::BorderSide),
    F("clbrdrl", 200, A::BorderSide), F("clbrdrt", 201, A::BorderSide), F("clbrdrr", 202, A::BorderSide),
    F("clbrdrb", 203, A::BorderSide), F("cldglu", 206, A::BorderSide), F("cldgll", 207, A::BorderSide),
    F("tsbrdrl", 300, A::BorderSide), F("tsbrdrt", 301, A::BorderSide), F("tsbrdrr", 302, A::BorderSide),
    F("tsbrdrb", 303, A::BorderSide), F("tsbrdrv", 304, A::BorderSide), F("tsbrdrh", 305, A::BorderSide),
    F("tsbrdrdgl", 306, A::BorderSide), F("tsbrdrdgr", 307, A::BorderSide),
    F("brdrs", 0, A::BorderStyle), F("brdrtbl", 1, A::BorderStyle), F("brdnil", 1, A::BorderStyle),
    F("brdrnone", 1, A::BorderStyle), F("brdrnil", 1, A::BorderStyle), F("brdrth", 2, A::BorderStyle),
    F("brdrsh", 3, A::BorderStyle), F("brdrdb", 4, A::BorderStyle), F("brdrdot", 5, A::BorderStyle),
    F("brdrdash", 6, A::BorderStyle), F("brdrhair", 7, A::BorderStyle), F("brdrinset", 8, A::BorderStyle),
    F("brdrdashsm", 9, A::BorderStyle), F("brdrdashd", 10, A::BorderStyle), F("brdrdashdd", 11, A::BorderStyle),
    F("brdroutset", 12, A::BorderStyle), F("brdrtriple", 13, A::BorderStyle), F("brdrtnthsg", 14, A::BorderStyle),
    F("brdrthtnsg", 15, A::BorderStyle), F("brdrtnthtnsg", 16, A::BorderStyle), F("brdrtnthmg", 17, A::BorderStyle),
    F("brdrthtnmg", 18, A::BorderStyle), F("brdrtnthtnmg", 19, A::BorderStyle), F("brdrtnthlg", 20, A::BorderStyle),
    F("brdrthtnlg", 21, A::BorderStyle), F("brdrtnthtnlg", 22, A::BorderStyle), F("brdrwavy", 23, A::BorderStyle),
    F("brdrwavydb", 24, A::BorderStyle), F("brdrdashdotstr", 25, A::BorderStyle), F("brdremboss", 26, A::BorderStyle),
    F("brdrengrave", 27, A::BorderStyle), F("brdrframe", 28, A::BorderStyle),
    V("brdrw", 0, A::BorderWidth), V("brdrcf", 0, A::BorderColor), V("brsp", 0, A::BorderSpace),
    F("brdrart", 0, A::PageBorder), F("pgbrdrhead", 1, A::PageBorder), F("pgbrdrfoot", 2, A::PageBorder),
    F("pgbrdrt", 3, A::PageBorder), F("pgbrdrb", 4, A::PageBorder), F("pgbrdrl", 5, A::PageBorder),
    F("pgbrdrr", 6, A::PageBorder), F("voignpar", 1, A::IgnorePar),
    // --- tables ---
    F("intbl", 1, A::InTable), V("itap", 1, A::Itap), F("trowd", 0, A::Trowd), F("tcelld", 0, A::CellDefStatus),
    V("cellx", 0, A::Cellx), F("cell", 0, A::Cell), F("nestcell", 0, A::NestCell), F("row", 0, A::Row),
    F("nestrow", 0, A::NestRow), V("trleft", 0, A::RowLeft), V("trgaph", 0, A::RowGap), V("trrh", 0, A::RowHeight),
    F("trql", 0, A::RowAlign), F("trqc", 1, A::RowAlign), F("trqr", 2, A::RowAlign), F("trhdr", 1, A::RowFlag),
    F("trfooter", 2, A::RowFlag), F("trkeep", 4, A::RowFlag), F("trkeepn", 4, A::RowFlag),
    F("trkeepfollow", 8, A::RowFlag), F("trhidden", 2048, A::RowFlag), F("taprtl", 32, A::RowFlag),
    F("rtlrow", 32, A::RowFlag), F("ltrrow", 0, A::RowFlag), V("trautofit", 1, A::AutoFit),
    V("trpaddl", 0, A::RowPadding), V("trpaddt", 1, A::RowPadding), V("trpaddr", 2, A::RowPadding),
    V("trpaddb", 3, A::RowPadding), V("trpaddfl", 0, A::RowPaddingUnit), V("trpaddft", 1, A::RowPaddingUnit),
    V("trpaddfr", 2, A::RowPaddingUnit), V("trpaddfb", 3, A::RowPaddingUnit), V("trspdl", 0, A::RowSpacing),
    V("trspdt", 1, A::RowSpacing), V("trspdr", 2, A::RowSpacing), V("trspdb", 3, A::RowSpacing),
    V("trspdfl", 0, A::RowSpacingUnit), V("trspdft", 1, A::RowSpacingUnit), V("trspdfr", 2, A::RowSpacingUnit),
    V("trspdfb", 3, A::RowSpacingUnit), V("trwwidth", 0, A::RowWidth), V("trftswidth", 0, A::RowWidthUnit),
    V("irow", 0, A::RowIndex), V("irowband", 0, A::RowIndex), F("lastrow", 0, A::RowIndex),
    F("tbllkborder", 4, A::Ignore), F("tbllkshading", 8, A::Ignore), F("tbllkfont", 16, A::Ignore),
    F("tbllkcolor", 32, A::Ignore), F("tbllkbestfit", 64, A::Ignore), F("tbllkhdrrows", 128, A::Ignore),
    F("tbllklastrow", 256, A::Ignore), F("tbllkhdrcols", 512, A::Ignore), F("tbllklastcol", 1024, A::Ignore),
    F("clmgf", 1, A::CellMerge), F("clmrg", 2, A::CellMerge), F("clvmgf", 1, A::CellVMerge),
    F("clvmrg", 2, A::CellVMerge), V("clwwidth", 0, A::CellWidth), V("clftswidth", 0, A::CellWidthUnit),
    V("clpadl", 0, A::CellPadding), V("clpadt", 1, A::CellPadding), V("clpadr", 2, A::CellPadding),
    V("clpadb", 3, A::CellPadding), V("clpadfl", 0, A::CellPaddingUnit), V("clpadft", 1, A::CellPaddingUnit),
    V("clpadfr", 2, A::CellPaddingUnit), V("clpadfb", 3, A::CellPaddingUnit), F("clvertalt", 0, A::CellVertAlign),
    F("clvertalc", 1, A::CellVertAlign), F("clvertalb", 2, A::CellVertAlign), F("clvertalj", 3, A::CellVertAlign),
    V("clcbpat", 0, A::CellBg), V("clcfpat", 0, A::CellFg), V("clshdng", 0, A::CellShading),
    V("clcbpatraw", 0, A::CellBg), V("clcfpatraw", 0, A::CellFg), V("clshdngraw", 0, A::CellShading),
    F("clshdnil", 0, A::Ignore),
    F("clbgbdiag", 3, A::CellShadingType), F("clbgcross", 4, A::CellShadingType), F("clbgdcross", 5, A::CellShadingType),
    F("clbgdkbdiag", 6, A::CellShadingType), F("clbgdkcross", 7, A::CellShadingType),
    F("clbgdkdcross", 8, A::CellShadingType), F("clbgdkfdiag", 9, A::CellShadingType),
    F("clbgdkhor", 10, A::CellShadingType), F("clbgdkvert", 11, A::CellShadingType),
    F("clbgfdiag", 12, A::CellShadingType), F("clbghoriz", 13, A::CellShadingType), F("clbgvert", 14, A::CellShadingType),
    F("tblstart", 1, A::TableStart), F("tblend", 1, A::TableEnd), F("tblleft", 1, A::Ignore), F("tblright", 1, A::Ignore),
    // --- sections and page ---
    F("sect", 0, A::Sect), F("sectd", 1, A::Sectd), F("sbknone", 3, A::SectBreak), F("sbkcol", 4, A::SectBreak),
    F("sbkpage", 0, A::SectBreak), F("sbkeven", 1, A::SectBreak), F("sbkodd", 2, A::SectBreak),
    V("pgnstart", 1, A::PgnStart), F("pgnrestart", 6, A::PgnRestart), F("pgndec", 1, A::Ignore),
    F("pgnucrm", 2, A::Ignore), F("pgnlcrm", 3, A::Ignore), F("pgnucltr", 4, A::Ignore), F("pgnlcltr", 5, A::Ignore),
    V("pgnx", 0, A::Ignore), V("pgny", 0, A::Ignore), F("sectionpg", 1, A::SectionPg), V("titlepg", 1, A::TitlePg),
    V("facingp", 1, A::FacingP), F("landscape", 1, A::Landscape), X("lndscpsxn", 1, A::Landscape),
    F("margmirror", 1, A::MarginMirror), X("margmirsxn", 1, A::MarginMirror),
    V("paperw", 12240, A::PaperW), X("pgwsxn", 12240, A::PaperW), V("paperh", 15480, A::PaperH),
    X("pghsxn", 15480, A::PaperH), V("margl", 1800, A::MargL), X("marglsxn", 1800, A::MargL),
    V("margr", 1800, A::MargR), X("margrsxn", 1800, A::MargR), V("margt", 1440, A::MargT),
    X("margtsxn", 1440, A::MargT), V("margb", 1440, A::MargB), X("margbsxn", 1440, A::MargB),
    V("margh", 254, A::HeaderY), V("headery", 254, A::HeaderY), V("margf", 254, A::FooterY),
    V("footery", 254, A::FooterY), V("cols", 1, A::Cols), V("colsx", 1, A::ColsX), F("linebetcol", 1, A::LineBetCol),
    V("colsy", 0, A::Ignore), V("colsw", 0, A::Ignore), V("colno", 0, A::Ignore), V("colsr", 0, A::Ignore),
    V("colflg", 0, A::Ignore),
    // --- pictures, shapes, objects ---
    V("picw", 0, A::PicW), V("pich", 0, A::PicH), V("picwgoal", 0, A::PicWGoal), V("pichgoal", 0, A::PicHGoal),
    V("picscalex", 100, A::PicScaleX), V("picscaley", 100, A::PicScaleY), V("picscaled", 0, A::Ignore),
    V("piccropl", 0, A::PicCrop), V("piccropt", 1, A::PicCrop), V("piccropr", 2, A::PicCrop), V("piccropb", 3, A::PicCrop),
    F("emfblip", 3, A::PicType), F("bmpblip", 2, A::PicType), F("wbmpfile", 2, A::PicType), F("pngblip", 4, A::PicType),
    F("jpegblip", 5, A::PicType), F("macpict", 6, A::PicType), F("pmmetafile", 3, A::PicType),
    F("wmetafile", 7, A::PicType), F("dibitmap", 2, A::PicType), F("wbitmap", 2, A::PicType),
    V("picbmp", 1, A::PicProp), V("wbmbitspixel", 1, A::PicBpp), V("picbpp", 1, A::PicBpp),
    V("wbmplanes", 1, A::PicProp), V("wbmwidthbytes", 0, A::PicProp), V("bliptag", 0, A::PicProp),
    V("blipupi", 0, A::PicProp), V("defshp", 1, A::PicProp), V("shprotation", 0, A::PicProp),
    V("shpleft", 0, A::ShpLeft), V("shptop", 0, A::ShpTop), V("shpright", 0, A::ShpRight),
    V("shpbottom", 0, A::ShpBottom), V("shpwr", 0, A::ShpWrap), V("shpwrk", 0, A::ShpPosProp),
    V("shpfblwtxt", 0, A::ShpPosProp), F("shpbxpage", 0, A::ShpPosProp), F("shpbxpara", 1, A::ShpPosProp),
    F("shpbxcolumn", 2, A::ShpPosProp), F("shpbypage", 0, A::ShpPosProp), F("shpbypara", 1, A::ShpPosProp),
    F("shpbxmargin", 3, A::ShpPosProp), F("shpbymargin", 3, A::ShpPosProp), F("shpbxignore", 0, A::ShpPosProp),
    F("shpbyignore", 0, A::ShpPosProp), V("shpfhdr", 0, A::ShpPosProp), V("shpz", 0, A::ShpPosProp),
    V("posrelh", 0, A::ShpPosProp), V("posrelv", 0, A::ShpPosProp), V("shplid", 0, A::ShpPosProp),
    V("voobjtag", 0, A::ObjProp), V("voobjw", 1, A::ObjProp), V("voobjh", 2, A::ObjProp), V("voomode", 3, A::ObjProp),
    V("vooframe", 4, A::ObjProp), V("voiparam", 5, A::ObjProp), V("vorender", 6, A::ObjProp),
    V("voframeparam", 7, A::ObjProp), V("vomodeparam", 8, A::ObjProp), V("relx", 9, A::ObjProp),
    V("rely", 10, A::ObjProp), V("picwrap", 11, A::ObjProp), F("ppar", 1, A::ObjProp), F("ppag", 2, A::ObjProp),
    V("vorelx", 9, A::ObjProp), V("voshppos", 12, A::ObjProp), V("voshpflg", 13, A::ObjProp),
    V("vofopen", 0, A::ObjPair), V("vofclose", 1, A::ObjPair),
    V("vohzlino", 0, A::HorzLine), V("vohzlinc", 1, A::HorzLine), V("vohzlinw", 2, A::HorzLine),
    V("vohzline", 3, A::HorzLine), V("vohzlinetw", 4, A::HorzLine),
    V("fldedit", 0, A::FieldEdit), V("bkmksingle", 0, A::Ignore), V("fldlock", 0, A::FieldEdit), V("flddirty", 0, A::FieldEdit),
    V("inspnt", 0, A::FieldEdit), V("inaut", 0, A::FieldEdit), V("ffmaxlen", 0, A::FieldEdit),
    V("vortf", 0, A::Marker), V("vonr", 0, A::Marker), V("vosnr", 0, A::Marker), V("vofnnr", 0, A::Marker),
    V("volevel", 0, A::Marker), V("voformatted", 0, A::Marker), V("voparsel", 0, A::Marker),
    V("vocellsel", 0, A::Marker), V("vopage", 0, A::Marker), V("voresoutl", 0, A::Marker),
    V("vospecialhf", 0, A::Marker), V("voprheadfoot", 0, A::Marker),
    V("objupdate", 0, A::Ignore), V("objw", 0, A::Ignore), V("objh", 0, A::Ignore),
    // lists
    V("listid", 0, A::ListProp), V("listtemplateid", 1, A::ListProp), V("listsimple", 2, A::ListProp),
    V("listhybrid", 3, A::ListProp), V("levelstartat", 4, A::ListProp), V("levelnfc", 5, A::ListProp),
    V("levelnfcn", 5, A::ListProp), V("leveljc", 6, A::ListProp), V("leveljcn", 6, A::ListProp),
    V("levelfollow", 7, A::ListProp), V("levelindent", 8, A::ListProp), V("levelspace", 9, A::ListProp),
    V("levelold", 10, A::ListProp), V("levelprev", 11, A::ListProp), V("levelprevspace", 12, A::ListProp),
    V("levellegal", 13, A::ListProp), V("levelnorestart", 14, A::ListProp), V("levelpicture", 15, A::ListProp),
    V("listoverridecount", 16, A::ListProp), V("listrestarthdn", 17, A::ListProp), V("liststyleid", 18, A::ListProp),
    V("levelid", 19, A::ListProp), V("listoverridestartat", 20, A::ListProp),
    V("listoverrideformat", 21, A::ListProp), D("lfolevel", 1, A::DstListOverride),
    V("pnlvl", 0, A::PnProp), F("pnlvlbody", 10, A::PnProp), F("pnlvlblt", 24, A::PnProp), F("pndec", 1, A::PnProp),
    F("pnucltr", 4, A::PnProp), F("pnlcltr", 5, A::PnProp), F("pnucrm", 2, A::PnProp), F("pnlcrm", 3, A::PnProp),
    F("pnord", 6, A::PnProp), F("pnordt", 8, A::PnProp), F("pncard", 7, A::PnProp), F("pncnum", 19, A::PnProp),
    V("pnindent", 0, A::PnProp), V("pnf", 0, A::PnProp), V("pnfs", 0, A::PnProp), F("pnprev", 2, A::PnProp),
    F("pnhang", 512, A::PnProp), F("pnlvlcont", 2048, A::PnProp), V("pnstart", 1, A::PnProp),
    // style sheet entries
    V("sbasedon", 0, A::StyleProp), V("snext", 1, A::StyleProp), F("sdefault", 2, A::StyleProp),
    V("ds", 3, A::StyleProp), V("ts", 3, A::StyleProp), F("shidden", 4, A::StyleProp), F("additive", 4, A::StyleProp),
    F("autoupd", 4, A::StyleProp), F("sautoupd", 4, A::StyleProp), V("fn", 4, A::StyleProp),
    V("sqformat", 4, A::StyleProp), V("spriority", 4, A::StyleProp), V("slocked", 4, A::StyleProp),
    V("ssemihidden", 4, A::StyleProp), V("sunhideused", 4, A::StyleProp), V("slink", 4, A::StyleProp),
    // font table entries
    V("fcharset", 0, A::FontCharset), F("fnil", 0, A::Ignore), F("froman", 1, A::Ignore), F("fswiss", 2, A::Ignore),
    F("fmodern", 3, A::Ignore), F("fscript", 4, A::Ignore), F("fdecor", 5, A::Ignore), F("ftech", 6, A::Ignore),
    F("fbidi", 7, A::Ignore), V("fprq", 0, A::Ignore), V("cpg", 0, A::FontCodePage),
    // colour table entries
    V("red", 0, A::ColorRed), V("green", 1, A::ColorGreen), V("blue", 2, A::ColorBlue),
    // --- destinations ---
    D("fonttbl", 0, A::DstFontTbl), D("colortbl", 0, A::DstColorTbl), D("stylesheet", 0, A::DstStyleSheet),
    D("listtable", 0, A::DstListTable), D("list", 0, A::DstList), D("listname", 0, A::DstListName),
    D("listlevel", 0, A::DstListLevel), D("leveltext", 0, A::DstLevelText),
    D("listoverridetable", 0, A::DstListOverrideTable), D("listoverride", 0, A::DstListOverride),
    D("listtext", 0, A::DstListText), D("pntext", 0, A::DstListText), D("pn", 0, A::DstPn),
    D("pntxta", 0, A::DstPnText), D("pntxtb", 1, A::DstPnText), D("pnseclvl", 0, A::DstPnSecLvl),
    D("info", 0, A::DstInfo), D("title", 0, A::DstInfoItem), D("subject", 1, A::DstInfoItem),
    D("author", 2, A::DstInfoItem), D("keywords", 3, A::DstInfoItem), D("operator", 4, A::DstInfoItem),
    D("doccomm", 5, A::DstInfoItem), D("comment", 5, A::DstInfoItem), D("manager", 7, A::DstInfoItem),
    D("company", 8, A::DstInfoItem), D("category", 9, A::DstInfoItem), D("hlinkbase", 10, A::DstInfoItem),
    D("userprops", 0, A::DstUserProps), D("propname", 0, A::DstPropName), V("proptype", 0, A::Ignore),
    D("staticval", 0, A::DstStaticVal), D("generator", 0, A::DstGenerator),
    D("header", 0, A::DstHeader), D("headerr", 1, A::DstHeader), D("headerl", 2, A::DstHeader),
    D("headerf", 3, A::DstHeader), D("footer", 0, A::DstFooter), D("footerr", 1, A::DstFooter),
    D("footerl", 2, A::DstFooter), D("footerf", 3, A::DstFooter), D("voheader", 0, A::DstHeader),
    D("vofooter", 0, A::DstFooter), D("footnote", 0, A::DstFootnote), D("bkmkstart", 0, A::DstBookmarkStart),
    D("bkmkend", 0, A::DstBookmarkEnd), D("field", 1, A::DstField), D("formfield", 2, A::DstField),
    D("fldinst", 0, A::DstFldInst), D("vofldinst", 0, A::DstFldInst), D("fldrslt", 0, A::DstFldRslt),
    D("vofldparam", 0, A::DstFldParam), D("ffname", 0, A::DstFfName), D("ffdeftext", 0, A::DstFfDefText),
    D("ffformat", 0, A::DstFfOther), D("ffstattext", 0, A::DstFfOther), D("ffhelptext", 0, A::DstFfOther),
    D("ffentrymcr", 0, A::DstFfOther), D("ffexitmcr", 0, A::DstFfOther), D("fldtitle", 0, A::DstSkip),
    D("pict", 0, A::DstPict), D("shppict", 0, A::DstShpPict), D("nonshppict", 0, A::DstNonShpPict),
    D("shp", 0, A::DstShp), D("shpinst", 0, A::DstShpInst), D("shprslt", 0, A::DstShpRslt),
    D("shptxt", 0, A::DstShpTxt), D("sp", 0, A::DstSp), D("sn", 0, A::DstSn), D("sv", 0, A::DstSv),
    D("nesttableprops", 0, A::DstNestTableProps), D("voparname", 0, A::DstParName),
    D("vocellname", 0, A::DstCellName), D("vocellcom", 0, A::DstCellCom), D("votable", 0, A::DstVoTable),
    D("voelementname", 0, A::DstElementName), D("elementname", 0, A::DstElementName),
    D("quillet", 0, A::DstQuillet), D("object", 0, A::DstObject), D("result", 0, A::DstObjResult),
    D("objdata", 0, A::DstSkip), D("objclass", 0, A::DstSkip), D("objname", 0, A::DstSkip),
    D("objtime", 0, A::DstSkip), D("vobininfo", 0, A::DstVoBinData), D("vobinname", 1, A::DstVoBinData),
    D("vobindata", 2, A::DstVoBinData), D("upr", 0, A::DstUpr), D("ud", 0, A::DstUd),
    D("vobackbmp", 0, A::DstBackImage), D("vopicname", 0, A::DstPicName), D("vopicsource", 0, A::DstPicSource),
    D("voparpic", 0, A::DstBackImage), D("voextradata", 0, A::DstExtraData), D("voobjdata", 1, A::DstExtraData),
    D("vomergevar", 0, A::DstMergeVar), D("vomergepar", 0, A::DstMergePar), D("voparinpl", 0, A::DstSkip),
    // skipped groups
    D("printim", 0, A::DstSkip), D("rxe", 0, A::DstSkip), D("tc", 0, A::DstSkip), D("tcn", 0, A::DstSkip),
    D("buptim", 0, A::DstSkip), D("creatim", 0, A::DstSkip), D("private", 0, A::DstSkip),
    D("private1", 0, A::DstSkip), D("revtim", 0, A::DstSkip), D("ftncn", 0, A::DstSkip),
    D("ftnsep", 0, A::DstSkip), D("ftnsepc", 0, A::DstSkip), D("aftncn", 0, A::DstSkip),
    D("aftnsep", 0, A::DstSkip), D("aftnsepc", 0, A::DstSkip), D("picprop", 0, A::DstSkip),
    D("blipuid", 0, A::DstSkip), D("nonesttables", 0, A::DstSkip), D("do", 0, A::DstSkip),
    D("vofldfrm", 0, A::DstSkip), D("liststylename", 0, A::DstSkip), D("levelnumbers", 0, A::DstSkip),
    D("xe", 0, A::DstSkip), D("txe", 0, A::DstSkip), D("filetbl", 0, A::DstSkip), D("revtbl", 0, A::DstSkip),
    D("rsidtbl", 0, A::DstSkip), D("xmlnstbl", 0, A::DstSkip), D("themedata", 0, A::DstSkip),
    D("colorschememapping", 0, A::DstSkip), D("datastore", 0, A::DstSkip), D("latentstyles", 0, A::DstSkip),
    D("panose", 0, A::DstSkip), D("falt", 0, A::DstSkip), D("fname", 0, A::DstSkip), D("atnid", 0, A::DstSkip),
    D("atnauthor", 0, A::DstSkip), D("annotation", 0, A::DstSkip), D("atrfstart", 0, A::DstSkip),
    D("atrfend", 0, A::DstSkip), D("mmathpr", 0, A::DstSkip), D("listpicture", 0, A::DstSkip),
    D("pgdsctbl", 0, A::DstSkip), D("wgrffmtfilter", 0, A::DstSkip), D("docvar", 0, A::DstSkip),
    D("fchars", 0, A::DstSkip), D("lchars", 0, A::DstSkip), D("keycode", 0, A::DstSkip),
    D("template", 0, A::DstSkip), D("bkmkpub", 0, A::DstSkip), D("objalias", 0, A::DstSkip),
    D("objsect", 0, A::DstSkip), D("protusertbl", 0, A::DstSkip), D("defchp", 0, A::DstSkip),
    D("defpap", 0, A::DstSkip), D("nextfile", 0, A::DstSkip), D("hl", 0, A::DstSkip),
    D("background", 0, A::DstSkip), D("shpgrp", 0, A::DstSkip), D("dptxbxtext", 0, A::DstSkip),
    D("cocoatextscaling", 0, A::DstSkip), D("expandedcolortbl", 0, A::DstSkip),
    // frame and drawing words of the extended reader: accepted, no effect
    V("absw", 0, A::Ignore), V("absh", 0, A::Ignore), V("posx", 0, A::Ignore), V("posnegx", 0, A::Ignore),
    V("posy", 0, A::Ignore), V("posnegy", 0, A::Ignore), F("pvpara", 0, A::Ignore), F("pvmrg", 1, A::Ignore),
    F("pvpg", 2, A::Ignore), F("posyil", 3, A::Ignore), F("posyt", 4, A::Ignore), F("posyc", 5, A::Ignore),
    F("posyb", 6, A::Ignore), F("posyin", 7, A::Ignore), F("posyout", 8, A::Ignore), V("abslock", 0, A::Ignore),
    V("nowrap", 0, A::Ignore), V("dxfrtext", 0, A::Ignore), V("dfrmtxtx", 0, A::Ignore),
    V("dfrmtxty", 0, A::Ignore), F("frmtxlrtb", 1, A::Ignore), F("frmtxtbrl", 2, A::Ignore),
    F("frmtxbtlr", 3, A::Ignore), F("frmtxlrtbv", 4, A::Ignore), F("frmtxtbrlv", 5, A::Ignore),
    V("dpx", 0, A::Ignore), V("dpy", 0, A::Ignore), V("dpxsize", 0, A::Ignore), V("dpysize", 0, A::Ignore),
};

// The sorted copy is built by a constexpr lambda during compilation, which needs std::copy and
// std::sort to be usable in constant expressions, as C++20 allows.
constexpr auto kSorted = [] {
  // The array's size follows the table through std::size, so adding an entry to kWords needs no
  // other change.
  std::array<TVoRTFTagParams, std::size(kWords)> a{};
  // Every entry is copied; kWords keeps its source order and is not read by the lookups.
  std::copy(std::begin(kWords), std::end(kWords), a.begin());
  // Names compare as std::string_view, byte by byte, so a prefix sorts before its extensions: b
  // before bin, bin before box. findRtfControlWord relies on exactly this order, so the two
  // comparators must stay in step.
  std::sort(a.begin(), a.end(), [](const TVoRTFTagParams& l, const TVoRTFTagParams& r) { return l.Name < r.Name; });
  // std::sort is not stable, but the uniqueness check below rules out equal keys, so the result is
  // fully determined.
  return a;
}();

// Called only from the static_assert, so it runs during compilation and costs nothing at run time.
constexpr bool uniqueAndLowerCase() {
  // Walks the sorted copy, which holds the same entries as kWords, so every word in the table is
  // checked.
  for (std::size_t i = 0; i < kSorted.size(); ++i) {
    // After sorting, equal names are neighbours, so comparing each entry with the one before finds
    // every duplicate. Adding a second b entry makes this return false and the build fail.
    if (i > 0 && kSorted[i - 1].Name == kSorted[i].Name) return false;
    // Each character must be a lower-case letter or a digit: private1 and ulth pass, while Bin or
    // ul-none would fail.
    for (char c : kSorted[i].Name)
      if (c < 'a' || c > 'z') {
        // A character outside a-z that is also not a digit fails the whole table.
        if (!(c >= '0' && c <= '9')) return false;
      }
  }
  // Reached only when no adjacent pair matched and every character passed.
  return true;
}
// Because the check is a static_assert, a bad name is reported while compiling instead of showing
// up as a failed lookup.
static_assert(uniqueAndLowerCase(), "control words must be unique and lower case");

}  // namespace

// The span covers the sorted array, not the table's source order. kSorted has static storage, so
// the span stays valid for the whole program.
std::span<const TVoRTFTagParams> rtfControlWords() noexcept { return kSorted; }

// Case-sensitive binary search over the sorted names: b is found, B is not, since every stored
// name is lower case. A miss returns nullptr.
const TVoRTFTagParams* findRtfControlWord(std::string_view name) noexcept {
  // lower_bound with a comparator taking a string_view finds the first entry whose name is not
  // less than the one asked for, using the order kSorted was sorted by. For bi it stops at bin,
  // which is not an exact match.
  auto it = std::lower_bound(kSorted.begin(), kSorted.end(), name,
                             [](const TVoRTFTagParams& e, std::string_view n) { return e.Name < n; });
  // Both tests are needed: lower_bound returns end for a name past the last entry, or a later name
  // for a miss, as with bi. The pointer returned refers into kSorted and is never freed.
  return (it != kSorted.end() && it->Name == name) ? &*it : nullptr;
}

}  // namespace folion::wp
