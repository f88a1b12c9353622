#include <files/FileKeys.h>
#include <files/CipherKeys.h>

FileKeys FileKeys::build(const CipherKeys& keys, const lang::String& deviceId)
{
	FileKeys built;
	built.dataKey = keys.dataKey;
	built.dataKey.resize(CipherKeys::KEY_BYTES, 0);

	// The key of save files written before the fixed persistent-file key: the device identifier
	// combined with the data key, zero beyond the identifier's length.
	built.legacyPersistentKey.resize(CipherKeys::KEY_BYTES, 0);
	for (int i = 0; i < CipherKeys::KEY_BYTES && i < deviceId.length(); ++i)
		built.legacyPersistentKey[i] = (unsigned char)(deviceId[i] ^ built.dataKey[i]);

	built.persistentKey = keys.persistentKey;
	built.persistentKey.resize(CipherKeys::KEY_BYTES, 0);
	return built;
}
