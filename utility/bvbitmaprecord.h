// The stream records of a device-independent bitmap and of an icon.
//
// Bitmap record: a stream header with values (1, 0, 0); the colour-table size N (4 bytes); the
// 40-byte BITMAPINFOHEADER as GetDIBits fills it; N bytes of colour table; biSizeImage bytes of
// pixels, every scan line.
// Icon record: a stream header with values (1, 0, 0); a present byte (1, or 0 and nothing follows);
// fIcon, xHotspot and yHotspot as 32-bit values; the mask's bitmap record; the colour bitmap's record.
#pragma once

#include "utility/bvgdiobj.h"
#include "utility/bvserialstream.h"

#include <windows.h>
#include <wingdi.h>

#include <optional>

// N for the bitmap format of the header; none for a format the record does not define.
std::optional<DWORD> bvColourTableSize(const BITMAPINFOHEADER& header);

void bvWriteBitmapRecord(IbvStream* stream, HBITMAP bitmap);
// A new bitmap made from the record, which the caller owns. A record that is cut short throws
// CbvEndOfStreamException; one whose header is inconsistent, or whose pixels are fewer than its
// format needs, throws CbvStreamException.
HBITMAP bvReadBitmapRecord(IbvStream* stream);

// An icon without a handle is written as the header and a 0 byte.
void bvWriteIconRecord(IbvStream* stream, HICON icon);
// A new icon made from the record, which the caller destroys; null when the record holds none.
// Throws as bvReadBitmapRecord does.
HICON bvReadIconRecord(IbvStream* stream);

// A bitmap read from or written to a serialisation stream's own stream.
CbvInStream& operator>>(CbvInStream& in, CbvBitmap& bitmap);
CbvOutStream& operator<<(CbvOutStream& out, const CbvBitmap& bitmap);
