// Feeds arbitrary bytes to the particle-description reader and checks what it read.
#include <hgr/ParticleSystemDescription.h>
#include <io/ByteArrayInputStream.h>
#include <lang/Throwable.h>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 21))
		return 0;
	lang::Ptr<hgr::ParticleSystem::Description> description = new hgr::ParticleSystem::Description;
	io::ByteArrayInputStream in(data, static_cast<int>(size));
	try
	{
		description->read(&in);
		description->check("fuzz");
	}
	catch (const lang::Throwable&)
	{
	}
	return 0;
}
