/*
 * Guesses a file's format from the last three characters of its name, ignoring ASCII case, without
 * opening the file.
 */
#include <io/FileFormat.h>
#include <cstring>

namespace io
{

FileFormat guessFileFormat(const lang::String& name)
{
	static const char* const extensions[] = {
		"bmp", "tga", "jpg", "dds", "psd", "png", "pcx", "pnm", "gif", "tif", "ntx", "pvr", "wav", "mp3", "hgr"};

	// The shortest name accepted has five characters, such as "a.tga".
	if (name.length() < 5)
		return FILEFORMAT_UNKNOWN;

	// Only the last three bytes count; no '.' is looked for.
	char ext[4];
	name.getChars(name.length() - 3, name.length(), ext);
	for (int i = 0; i < 3; ++i)
	{
		if (ext[i] >= 'A' && ext[i] <= 'Z')
			ext[i] = (char)(ext[i] - 'A' + 'a');
	}
	ext[3] = 0;

	// The table's order must match the enum: index 0, "bmp", becomes the value 1.
	for (int i = 0; i < (int)(sizeof(extensions) / sizeof(extensions[0])); ++i)
	{
		if (memcmp(ext, extensions[i], 3) == 0)
			return (FileFormat)(i + 1);
	}
	return FILEFORMAT_UNKNOWN;
}

} // io
