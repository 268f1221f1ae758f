/*
 * The contract between a host and a PDF engine library: entry points, callbacks, the init record,
 * and the property, command and message numbers. Shared by the binding (TPDFInterface), the engine
 * library and the test fixtures; plain C so that an engine may be written in any language.
 *
 * Wire rules:
 * - The engine handle is an unsigned 32-bit number, 0 = failure. Engines hand out small integers,
 *   never addresses.
 * - Text ("LumoText") is UTF-16 when LUMO_IsUnicodeDLL answers non-zero, else 8-bit text in the
 *   system code page; entry points ending in W always take UTF-16. Text is zero-terminated.
 * - Everything passed in is owned by the caller and valid for the duration of the call only.
 * - Addresses always travel pointer-sized (command values, record address fields, results).
 * - Callbacks run on the thread that called into the engine.
 */
#ifndef FOLION_PDFENGINE_LUMOCONTRACT_H
#define FOLION_PDFENGINE_LUMOCONTRACT_H

#include "platform/graphics/device/Handles.h"

#include <stddef.h>
#include <stdint.h>
#ifndef __cplusplus
#include <uchar.h>
#endif

#ifdef __cplusplus
#define LUMO_STATIC_ASSERT(cond, text) static_assert(cond, text)
#define LUMO_EXTERN_C extern "C"
#else
#define LUMO_STATIC_ASSERT(cond, text) _Static_assert(cond, text)
#define LUMO_EXTERN_C
#endif

/* Calling convention of every entry point and callback (only one exists on this platform). */
#define LUMO_CALL
/* An engine library marks its exports with this; the rest of its symbols stay hidden. */
#define LUMO_EXPORT LUMO_EXTERN_C __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t LumoHandle;   /* engine instance, 0 = none */
typedef const void* LumoText;  /* UTF-16 or 8-bit per LUMO_IsUnicodeDLL, zero-terminated */
typedef const char16_t* LumoTextW;

/* Metafiles, bitmaps and the engine's page device cross as the graphics layer's boundary
 * handles: the receiver checks the record's magic before it touches the object behind it. */
typedef FolionMetafileHandle LumoMetafile;
typedef FolionBitmapHandle LumoBitmap;
typedef FolionDeviceHandle LumoDC; /* valid until the page ends */

/* ---- Callbacks (slots of the init record) ---------------------------------------------------- */

/* Stream output opens; Text is always 8-bit. */
typedef void(LUMO_CALL* TLUMO_StreamOpenProc)(LumoHandle h, int32_t Number, const char* Text);
/* Bytes of stream output; Buffer is valid during the call only. */
typedef void(LUMO_CALL* TLUMO_StreamWriteProc)(LumoHandle h, int32_t Unused, const void* Buffer, int32_t Length);
typedef void(LUMO_CALL* TLUMO_StreamCloseProc)(LumoHandle h);
/* Error, message and get-text callbacks: Text in the library's text form. */
typedef void(LUMO_CALL* TLUMO_MessageProc)(LumoHandle h, int32_t Number, LumoText Text);

/* ---- The init record passed to LUMO_InitializeEx ---------------------------------------------- */

/* Zero-filled before it is written; strings are 8-bit in the system code page, zero-terminated,
 * cut at a character boundary to fit their field. */
typedef struct TPDFInitRecord {
  int32_t Size; /* sizeof(TPDFInitRecord): 2080 on 64-bit, 2056 on 32-bit */
  int32_t PDF_Encoding;
  int32_t PDF_Compression;
  int32_t PDF_BitCompression;
  int32_t PDF_ThumbNails;
  int32_t PDF_FontMode;
  int32_t PDF_PageMode;
  int32_t INPUT_Mode;
  int32_t PDF_JPEGCompress;
  int32_t PDF_EnhancedOptions;
  int32_t PAGE_PDFXRes;
  int32_t PAGE_PDFYRes;
  int32_t PAGE_PDFWidth;
  int32_t PAGE_PDFHeight;
  char INPUT_PDFFile[128];
  TLUMO_StreamOpenProc StreamOpen;
  TLUMO_StreamWriteProc StreamWrite;
  TLUMO_StreamCloseProc StreamClose;
  TLUMO_MessageProc Error;
  TLUMO_MessageProc Message;
  char PDF_MailMergeStart[8];
  TLUMO_MessageProc GetText;
  int32_t SECURITY_Permission;
  char SECURITY_UserPassword[20];
  char SECURITY_OwnerPassword[20];
  char INFO_Date[256];
  char INFO_ModDate[256];
  char INFO_Author[256];
  char INFO_Producer[256];
  char INFO_Title[256];
  char INFO_Subject[256];
  char INFO_Keywords[256];
  char Padding[4];
} TPDFInitRecord;

#define LUMO_INIT_OFFSET_OK(field, off64, off32) \
  LUMO_STATIC_ASSERT(offsetof(TPDFInitRecord, field) == (sizeof(void*) == 8 ? (off64) : (off32)), \
                     "TPDFInitRecord." #field " is not at its wire offset")
LUMO_INIT_OFFSET_OK(Size, 0, 0);
LUMO_INIT_OFFSET_OK(PDF_Encoding, 4, 4);
LUMO_INIT_OFFSET_OK(PDF_Compression, 8, 8);
LUMO_INIT_OFFSET_OK(PDF_BitCompression, 12, 12);
LUMO_INIT_OFFSET_OK(PDF_ThumbNails, 16, 16);
LUMO_INIT_OFFSET_OK(PDF_FontMode, 20, 20);
LUMO_INIT_OFFSET_OK(PDF_PageMode, 24, 24);
LUMO_INIT_OFFSET_OK(INPUT_Mode, 28, 28);
LUMO_INIT_OFFSET_OK(PDF_JPEGCompress, 32, 32);
LUMO_INIT_OFFSET_OK(PDF_EnhancedOptions, 36, 36);
LUMO_INIT_OFFSET_OK(PAGE_PDFXRes, 40, 40);
LUMO_INIT_OFFSET_OK(PAGE_PDFYRes, 44, 44);
LUMO_INIT_OFFSET_OK(PAGE_PDFWidth, 48, 48);
LUMO_INIT_OFFSET_OK(PAGE_PDFHeight, 52, 52);
LUMO_INIT_OFFSET_OK(INPUT_PDFFile, 56, 56);
LUMO_INIT_OFFSET_OK(StreamOpen, 184, 184);
LUMO_INIT_OFFSET_OK(StreamWrite, 192, 188);
LUMO_INIT_OFFSET_OK(StreamClose, 200, 192);
LUMO_INIT_OFFSET_OK(Error, 208, 196);
LUMO_INIT_OFFSET_OK(Message, 216, 200);
LUMO_INIT_OFFSET_OK(PDF_MailMergeStart, 224, 204);
LUMO_INIT_OFFSET_OK(GetText, 232, 212);
LUMO_INIT_OFFSET_OK(SECURITY_Permission, 240, 216);
LUMO_INIT_OFFSET_OK(SECURITY_UserPassword, 244, 220);
LUMO_INIT_OFFSET_OK(SECURITY_OwnerPassword, 264, 240);
LUMO_INIT_OFFSET_OK(INFO_Date, 284, 260);
LUMO_INIT_OFFSET_OK(INFO_ModDate, 540, 516);
LUMO_INIT_OFFSET_OK(INFO_Author, 796, 772);
LUMO_INIT_OFFSET_OK(INFO_Producer, 1052, 1028);
LUMO_INIT_OFFSET_OK(INFO_Title, 1308, 1284);
LUMO_INIT_OFFSET_OK(INFO_Subject, 1564, 1540);
LUMO_INIT_OFFSET_OK(INFO_Keywords, 1820, 1796);
LUMO_INIT_OFFSET_OK(Padding, 2076, 2052);
#undef LUMO_INIT_OFFSET_OK
LUMO_STATIC_ASSERT(sizeof(TPDFInitRecord) == (sizeof(void*) == 8 ? 2080 : 2056), "TPDFInitRecord size");

#define LUMO_INIT_RECORD_SIZE ((int32_t)sizeof(TPDFInitRecord))

/* ---- Data for command 24 (embed data) --------------------------------------------------------- */

/* Zero-filled before use. The address fields are pointer-sized (48 bytes on 32-bit builds,
 * 72 on 64-bit); an address must never be cut to 32 bits. */
typedef struct TEmDataRec {
  void* DataStream;       /* stream object, or null (none exist on this platform) */
  const void* DataPtr;    /* data in memory, or null */
  int32_t DataLen;        /* bytes at DataPtr */
  int32_t X;
  int32_t Y;
  int32_t W;
  int32_t H;
  const char* Params;     /* 8-bit parameter text, or null */
  const char16_t* ParamsW; /* UTF-16 parameter text, or null when empty */
  int32_t ParamsLen;      /* characters at ParamsW */
  int32_t Options;
  int32_t Reserved;
} TEmDataRec;

#define LUMO_EMDATA_OFFSET_OK(field, off64, off32) \
  LUMO_STATIC_ASSERT(offsetof(TEmDataRec, field) == (sizeof(void*) == 8 ? (off64) : (off32)), \
                     "TEmDataRec." #field " is not at its wire offset")
LUMO_EMDATA_OFFSET_OK(DataStream, 0, 0);
LUMO_EMDATA_OFFSET_OK(DataPtr, 8, 4);
LUMO_EMDATA_OFFSET_OK(DataLen, 16, 8);
LUMO_EMDATA_OFFSET_OK(X, 20, 12);
LUMO_EMDATA_OFFSET_OK(Y, 24, 16);
LUMO_EMDATA_OFFSET_OK(W, 28, 20);
LUMO_EMDATA_OFFSET_OK(H, 32, 24);
LUMO_EMDATA_OFFSET_OK(Params, 40, 28);
LUMO_EMDATA_OFFSET_OK(ParamsW, 48, 32);
LUMO_EMDATA_OFFSET_OK(ParamsLen, 56, 36);
LUMO_EMDATA_OFFSET_OK(Options, 60, 40);
LUMO_EMDATA_OFFSET_OK(Reserved, 64, 44);
#undef LUMO_EMDATA_OFFSET_OK
LUMO_STATIC_ASSERT(sizeof(TEmDataRec) == (sizeof(void*) == 8 ? 72 : 48), "TEmDataRec size");

/* ---- Numbers ---------------------------------------------------------------------------------- */

/* UseStream argument of LUMO_BeginDoc[W]. */
enum {
  LUMO_USESTREAM_FILE = 0,      /* write the file named by FileName */
  LUMO_USESTREAM_CALLBACKS = 1, /* feed stream open / write / close */
  LUMO_USESTREAM_MEMORY = 2     /* keep the PDF for commands 21-23 (and feed stream write) */
};

/* Integer properties (LUMO_SetIProp). */
enum {
  LUMO_IPROP_FONTMODE = 4,        /* TPDFFontMode ordinal; sent at each BeginDoc */
  LUMO_IPROP_OPTION5 = 5,         /* the demo sets 1 */
  LUMO_IPROP_EXACTTEXT = 10,      /* 8 = exact text positions */
  LUMO_IPROP_SECURITY = 13,       /* sent at each BeginDoc */
  LUMO_IPROP_CIDFONTS = 22,       /* sent at each BeginDoc */
  LUMO_IPROP_PDFAMODE = 23,       /* sent at each BeginDoc */
  LUMO_IPROP_ROTATEDTEXTFIX = 37, /* 256 fixes rotated text alignment */
  LUMO_IPROP_OPTION39 = 39,       /* the demo sets 6 */
  LUMO_IPROP_OPTION41 = 41,       /* the demo sets 1 */
  LUMO_IPROP_OPTION42 = 42,       /* the demo sets -1028 */
  LUMO_IPROP_OPTION43 = 43        /* the demo sets 1 */
};
#define LUMO_EXACTTEXT_ON 8
#define LUMO_ROTATEDTEXTFIX_ON 256

/* String properties (LUMO_SetSProp). */
enum {
  LUMO_SPROP_AUTHOR = 1,
  LUMO_SPROP_CREATIONDATE = 2,
  LUMO_SPROP_MODDATE = 3,
  LUMO_SPROP_PRODUCER = 4,
  LUMO_SPROP_TITLE = 5,
  LUMO_SPROP_SUBJECT = 6,
  LUMO_SPROP_KEYWORDS = 7,
  LUMO_SPROP_DEBUGFOLDER = 16, /* folder receiving a recording of each page's DC drawing */
  LUMO_SPROP_LANGUAGE = 20,
  LUMO_SPROP_TAG_H1 = 21,      /* 21-27: names of the heading tags "H1"-"H7" */
  LUMO_SPROP_TAG_H7 = 27,
  LUMO_SPROP_TAG_FIGURE = 30,
  LUMO_SPROP_TAG_DOCUMENT = 31,
  LUMO_SPROP_TAG_LISTBULLET = 32,
  LUMO_SPROP_TAG_LISTNUMBER = 33
};

/* Commands (LUMO_ExecCommand). */
enum {
  LUMO_CMD_EVENTSINK = 20,       /* value = event sink; sent after every initialisation */
  LUMO_CMD_RESULTSIZE = 21,      /* size of the kept PDF of the last UseStream-2 document */
  LUMO_CMD_RESULTADDRESS = 22,   /* its address */
  LUMO_CMD_RESULTRELEASE = 23,   /* release it */
  LUMO_CMD_EMBEDDATA = 24,       /* value = address of a TEmDataRec */
  LUMO_CMD_CLEARDOCUMENT = 1000, /* before each load */
  LUMO_CMD_HASDOCENGINE = 1001,  /* value 1; 0 = no document engine */
  LUMO_CMD_LOADFILE = 1002,      /* buf = file name, buflen = its length in units of buf */
  LUMO_CMD_LOADBYTES = 1030,     /* buf/buflen = document bytes */
  LUMO_CMD_RENDERDOCUMENT = 1100,
  LUMO_CMD_OBJECT1301 = 1301,    /* 1301-1304, 1307: automation objects */
  LUMO_CMD_OBJECT1302 = 1302,
  LUMO_CMD_OBJECT1303 = 1303,
  LUMO_CMD_OBJECT1304 = 1304,
  LUMO_CMD_PRINTEDITOR1 = 1305,
  LUMO_CMD_PRINTEDITOR2 = 1306,
  LUMO_CMD_OBJECT1307 = 1307
};

/* Message callback numbers. */
enum {
  LUMO_MSG_BEFOREBEGINDOC = 1,
  LUMO_MSG_AFTERENDDOC = 2,
  LUMO_MSG_EMBEDFONT = 3,
  LUMO_MSG_INPUTPDFFILE = 4,
  LUMO_MSG_AFTERBEGINDOC = 24,
  LUMO_MSG_BEFOREENDDOC = 25,
  LUMO_MSG_AFTERSTARTPAGE = 26,
  LUMO_MSG_BEFOREENDPAGE = 27,
  LUMO_MSG_RTFLOAD = 1001,
  LUMO_MSG_RTFPAGECOUNT = 1002,
  LUMO_MSG_RTFPRINTPAGE = 1003
};

/* LUMO_SetResult buffer types; size -1 = zero-terminated. */
enum { LUMO_RESULT_TEXT8 = 1 };
#define LUMO_RESULT_ZEROTERMINATED (-1)

/* ---- Entry points -----------------------------------------------------------------------------
 * Every entry point but the first four takes the engine handle first. Coordinates and sizes are
 * device units of the page at the PDF resolution (PAGE_PDFXRes/YRes); Rotation is in degrees
 * (multiples of 90 for pages); colours are 0x00BBGGRR. Calls with an unknown handle do nothing.
 *
 * LUMO_IsUnicodeDLL    non-zero: plain-name text is UTF-16. Absent: 8-bit text.
 * VoInitTypelib        told the host module's path; 0 = success. Optional.
 * LUMO_InitializeEx    checks Record->Size (== sizeof(TPDFInitRecord)), copies what it needs;
 *                      a new handle, or 0. The record is the caller's and ends with the call.
 * LUMO_Finalize        ends the instance, closing an open document first.
 * LUMO_BeginDoc[W]     starts a document per UseStream; non-zero = started.
 * LUMO_DC              the page's device (boundary handle), null without an open page.
 * LUMO_Draw{DIB,BMP,JPEG,BitmapFile}  an image id >= 1 for LUMO_DrawBitmapClone, 0 = failure.
 * LUMO_TextRect        prints word-wrapped Text in the box; Alignment 0 left, 1 centre, 2 right.
 * LUMO_SetSProp/SetIProp  non-zero = accepted.
 * LUMO_ExecCommand     command numbers below; the result is pointer-sized (sizes, addresses).
 * LUMO_SetResult       answers a get-text callback, valid only while that callback runs.
 */

typedef int32_t(LUMO_CALL* TLUMO_IsUnicodeDLL)(void);
typedef int32_t(LUMO_CALL* TVoInitTypelib)(LumoTextW Path); /* 0 = success */
typedef void(LUMO_CALL* TLUMO_Initialize)(void);            /* exported, never called */
typedef LumoHandle(LUMO_CALL* TLUMO_InitializeEx)(TPDFInitRecord* Record);
typedef void(LUMO_CALL* TLUMO_Finalize)(LumoHandle h);
typedef void(LUMO_CALL* TLUMO_SetResult)(LumoHandle h, int32_t BufferType, const void* Buffer, int32_t BufSize);
typedef int32_t(LUMO_CALL* TLUMO_BeginDoc)(LumoHandle h, LumoText FileName, int32_t UseStream);
typedef int32_t(LUMO_CALL* TLUMO_BeginDocW)(LumoHandle h, LumoTextW FileName, int32_t UseStream);
typedef void(LUMO_CALL* TLUMO_EndDoc)(LumoHandle h);
typedef void(LUMO_CALL* TLUMO_StartPage)(LumoHandle h);
typedef void(LUMO_CALL* TLUMO_StartPageEx)(LumoHandle h, int32_t Width, int32_t Height, int32_t Rotation);
typedef void(LUMO_CALL* TLUMO_EndPage)(LumoHandle h);
typedef void(LUMO_CALL* TLUMO_StartWatermark)(LumoHandle h, LumoText Name);
typedef void(LUMO_CALL* TLUMO_StartWatermarkEx)(LumoHandle h, LumoText Name, int32_t Width, int32_t Height);
typedef void(LUMO_CALL* TLUMO_DrawWatermark)(LumoHandle h, LumoText Name, int32_t Rotation);
typedef void(LUMO_CALL* TLUMO_EndWatermark)(LumoHandle h);
typedef int32_t(LUMO_CALL* TLUMO_SetSProp)(LumoHandle h, int32_t Id, LumoText Value);
typedef int32_t(LUMO_CALL* TLUMO_SetIProp)(LumoHandle h, int32_t Id, int32_t Value);
typedef intptr_t(LUMO_CALL* TLUMO_ExecCommand)(LumoHandle h, int32_t Id, intptr_t Value, void* Buf, int32_t BufLen);
typedef void(LUMO_CALL* TLUMO_DrawMetafile)(LumoHandle h, LumoMetafile Meta, int32_t X, int32_t Y, int32_t W,
                                            int32_t H);
typedef void(LUMO_CALL* TLUMO_DrawMetafileEx)(LumoHandle h, LumoMetafile Meta, int32_t X, int32_t Y, int32_t W,
                                              int32_t H, int32_t XRes, int32_t YRes);
typedef int32_t(LUMO_CALL* TLUMO_DrawDIB)(LumoHandle h, int32_t X, int32_t Y, int32_t W, int32_t H,
                                          const void* BitmapInfo, const void* BitmapBits);
typedef int32_t(LUMO_CALL* TLUMO_DrawBMP)(LumoHandle h, int32_t X, int32_t Y, int32_t W, int32_t H, LumoBitmap Bitmap);
typedef int32_t(LUMO_CALL* TLUMO_DrawJPEG)(LumoHandle h, int32_t X, int32_t Y, int32_t W, int32_t H, int32_t JpegW,
                                           int32_t JpegH, const void* Buf, int32_t BufLen);
typedef int32_t(LUMO_CALL* TLUMO_DrawBitmapFile)(LumoHandle h, int32_t X, int32_t Y, int32_t W, int32_t H,
                                                 LumoText FileName);
typedef void(LUMO_CALL* TLUMO_DrawBitmapClone)(LumoHandle h, int32_t X, int32_t Y, int32_t W, int32_t H,
                                               int32_t BitmapID);
typedef LumoDC(LUMO_CALL* TLUMO_DC)(LumoHandle h);
typedef void(LUMO_CALL* TLUMO_TextOut)(LumoHandle h, int32_t X, int32_t Y, LumoText Text);
typedef void(LUMO_CALL* TLUMO_TextOutW)(LumoHandle h, int32_t X, int32_t Y, LumoTextW Text);
/* Text starts at the caller's StartPos; the result points at the first character not printed
 * (inside Text), or is null when everything fitted. */
typedef const void*(LUMO_CALL* TLUMO_TextRect)(LumoHandle h, int32_t X, int32_t Y, int32_t W, int32_t H,
                                               LumoText Text, int32_t Alignment);
typedef void(LUMO_CALL* TLUMO_MoveTo)(LumoHandle h, int32_t X, int32_t Y);
typedef void(LUMO_CALL* TLUMO_LineTo)(LumoHandle h, int32_t X, int32_t Y);
typedef void(LUMO_CALL* TLUMO_Rectangle)(LumoHandle h, int32_t X, int32_t Y, int32_t W, int32_t H);
typedef void(LUMO_CALL* TLUMO_Hyperlink)(LumoHandle h, int32_t X, int32_t Y, int32_t W, int32_t H, LumoText Name);
typedef void(LUMO_CALL* TLUMO_HyperlinkW)(LumoHandle h, int32_t X, int32_t Y, int32_t W, int32_t H, LumoTextW Name);
typedef void(LUMO_CALL* TLUMO_Bookmark)(LumoHandle h, int32_t X, int32_t Y, LumoText Name);
typedef void(LUMO_CALL* TLUMO_BookmarkW)(LumoHandle h, int32_t X, int32_t Y, LumoTextW Name);
typedef void(LUMO_CALL* TLUMO_Outline)(LumoHandle h, int32_t Level, int32_t X, int32_t Y, LumoText Name,
                                       LumoText Caption);
typedef void(LUMO_CALL* TLUMO_OutlineW)(LumoHandle h, int32_t Level, int32_t X, int32_t Y, LumoTextW Name,
                                        LumoTextW Caption);
/* Size in points; Bold, Italic, Underline non-zero = on; Color 0x00BBGGRR. */
typedef void(LUMO_CALL* TLUMO_SetTextDefaultAttr)(LumoHandle h, LumoText Font, int32_t Size);
typedef void(LUMO_CALL* TLUMO_SetTextAttr)(LumoHandle h, LumoText Font, int32_t Size, int32_t Bold, int32_t Italic,
                                           int32_t Underline);
typedef void(LUMO_CALL* TLUMO_SetTextAttrEx)(LumoHandle h, LumoText Font, int32_t Size, int32_t Charset, int32_t Bold,
                                             int32_t Italic, int32_t Underline, uint32_t Color);
typedef void(LUMO_CALL* TLUMO_SetPenAttr)(LumoHandle h, int32_t Style, int32_t Width, uint32_t Color);
typedef void(LUMO_CALL* TLUMO_SetBrushAttr)(LumoHandle h, int32_t Style, uint32_t Color);

/* The 36 entry points a library must export, in the binding's order. X(name) */
#define LUMO_FOR_EACH_REQUIRED_ENTRY(X)                                                              \
  X(LUMO_Initialize) X(LUMO_InitializeEx) X(LUMO_Finalize) X(LUMO_SetResult) X(LUMO_BeginDoc)        \
  X(LUMO_EndDoc) X(LUMO_StartPage) X(LUMO_StartPageEx) X(LUMO_EndPage) X(LUMO_StartWatermark)       \
  X(LUMO_StartWatermarkEx) X(LUMO_DrawWatermark) X(LUMO_EndWatermark) X(LUMO_SetSProp)             \
  X(LUMO_SetIProp) X(LUMO_ExecCommand) X(LUMO_DrawMetafile) X(LUMO_DrawDIB) X(LUMO_DrawBMP)        \
  X(LUMO_DrawJPEG) X(LUMO_DrawBitmapFile) X(LUMO_DrawBitmapClone) X(LUMO_DC) X(LUMO_TextOut)       \
  X(LUMO_TextRect) X(LUMO_MoveTo) X(LUMO_LineTo) X(LUMO_Rectangle) X(LUMO_Hyperlink)               \
  X(LUMO_Bookmark) X(LUMO_Outline) X(LUMO_SetTextDefaultAttr) X(LUMO_SetTextAttr)                  \
  X(LUMO_SetTextAttrEx) X(LUMO_SetPenAttr) X(LUMO_SetBrushAttr)

/* Entry points a library may leave out. X(name) */
#define LUMO_FOR_EACH_OPTIONAL_ENTRY(X)                                                              \
  X(LUMO_DrawMetafileEx) X(LUMO_BeginDocW) X(LUMO_OutlineW) X(LUMO_HyperlinkW) X(LUMO_BookmarkW)   \
  X(LUMO_TextOutW) X(LUMO_IsUnicodeDLL) X(VoInitTypelib)

#ifdef __cplusplus
}
#endif

#endif /* FOLION_PDFENGINE_LUMOCONTRACT_H */
