#include <io/InputStream.h>

namespace io
{

int InputStream::skip(int n)
{
	if (n <= 0)
		return 0;

	// Read and discard through a small scratch area of the call itself.
	char scratch[256];
	int skipped = 0;
	while (skipped < n)
	{
		int chunk = n - skipped;
		if (chunk > (int)sizeof(scratch))
			chunk = (int)sizeof(scratch);
		const int got = read(scratch, chunk);
		if (got <= 0)
			break;
		skipped += got;
	}
	return skipped;
}

} // io
