#include <audio/AudioClipInstance.h>

namespace audio
{

int AudioClipInstance::fetchData(void* buf, int bytes)
{
	if (bytes <= 0)
		return 0; // an empty request says nothing about the end of the data
	char* out = static_cast<char*>(buf);
	int got = 0;
	for (;;)
	{
		const int from = cursor->position;
		const int n = clip->getData(out + got, bytes - got, cursor);
		got += n;
		if (n == 0)
		{
			// A looping clip that gives nothing even from its start has no data at all: it ends
			// instead of reading for ever.
			if (!loop || from == 0)
			{
				ended = true;
				return got;
			}
			cursor->position = 0;
		}
		if (!loop || got >= bytes)
			return got;
	}
}

} // audio
