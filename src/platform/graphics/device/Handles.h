/* Handles that cross the boundary to the PDF engine library: metafile, bitmap and device handles
 * are pointers to a handle record owned by an object of the graphics layer. The record starts
 * with a fixed header so that the library, loaded at run time, can check what it was handed
 * before it touches the object behind it. C-compatible: the engine library's contract header
 * includes it. Both sides are built from this tree with the same compiler, so `object` may be
 * cast back to the C++ type the magic names.
 */
#ifndef FOLION_PLATFORM_GRAPHICS_DEVICE_HANDLES_H
#define FOLION_PLATFORM_GRAPHICS_DEVICE_HANDLES_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Four characters read as a little-endian word. */
#define FOLION_HANDLE_MAGIC_METAFILE 0x464D4546u /* "FEMF" */
#define FOLION_HANDLE_MAGIC_BITMAP 0x504D4246u   /* "FBMP" */
#define FOLION_HANDLE_MAGIC_DEVICE 0x56454446u   /* "FDEV" */
/* Written over the magic when the object goes away, so that a stale handle fails the check
 * while its memory is still mapped. */
#define FOLION_HANDLE_MAGIC_DEAD 0x44414544u     /* "DEAD" */

/* Layout of FolionHandleRecord; raised when a field is added. */
#define FOLION_HANDLE_VERSION 1u

typedef struct FolionHandleHeader {
  uint32_t magic;   /* FOLION_HANDLE_MAGIC_* */
  uint32_t version; /* FOLION_HANDLE_VERSION of the producer */
  uint32_t size;    /* sizeof(FolionHandleRecord) of the producer */
  uint32_t reserved;
} FolionHandleHeader;

typedef struct FolionHandleRecord {
  FolionHandleHeader header;
  void* object; /* the C++ object; owned by it, never freed through the handle */
} FolionHandleRecord;

typedef const FolionHandleRecord* FolionMetafileHandle;
typedef const FolionHandleRecord* FolionBitmapHandle;
typedef const FolionHandleRecord* FolionDeviceHandle;

/* The object behind `handle` when it is a live record of the expected magic, a version this
 * code knows and at least the size it reads; NULL otherwise (also for NULL). */
static inline void* folionHandleObject(const void* handle, uint32_t expectedMagic) {
  const FolionHandleRecord* record = (const FolionHandleRecord*)handle;
  if (record == NULL) return NULL;
  if (record->header.magic != expectedMagic) return NULL;
  if (record->header.version < 1u) return NULL;
  if (record->header.size < sizeof(FolionHandleRecord)) return NULL;
  return record->object;
}

#ifdef __cplusplus
}
#endif

#endif
