#ifndef IO_FILEFORMAT_H
#define IO_FILEFORMAT_H

#include <lang/String.h>

namespace io
{

/** File kind chosen by the last three characters of a name. */
enum FileFormat
{
	FILEFORMAT_UNKNOWN = 0,
	FILEFORMAT_BMP = 1,
	FILEFORMAT_TGA = 2,
	FILEFORMAT_JPG = 3,
	FILEFORMAT_DDS = 4,
	FILEFORMAT_PSD = 5,
	FILEFORMAT_PNG = 6,
	FILEFORMAT_PCX = 7,
	FILEFORMAT_PNM = 8,
	FILEFORMAT_GIF = 9,
	FILEFORMAT_TIF = 10,
	FILEFORMAT_NTX = 11,
	FILEFORMAT_PVR = 12,
	FILEFORMAT_WAV = 13,
	FILEFORMAT_MP3 = 14,
	FILEFORMAT_HGR = 15,
};

/** The kind from the name's last three bytes, case-insensitively; 0 for names under 5 bytes. */
FileFormat guessFileFormat(const lang::String& name);

} // io

#endif
