#ifndef PF_DEVICEIDIMPL_H
#define PF_DEVICEIDIMPL_H

#include <lang/Object.h>
#include <lang/String.h>

namespace pf
{

/** The platform side of pf::DeviceID. */
class DeviceIDImpl : public lang::Object
{
public:
	/**
	 * The device's unique identifier: on this platform a random identifier made once per
	 * installation and kept in the application-data folder. Empty when it can be neither read
	 * nor made.
	 */
	static lang::String uniqueIdentifier();

	/**
	 * The digest text of an identifier: the SHA-1 digest of its n bytes, in a zero-filled
	 * buffer of m bytes (n rounded up to a multiple of 3, at least 20 for the digest to fit), of
	 * which the first m bytes are encoded three bytes to four symbols of pf::base64Codes, with
	 * no padding. An empty identifier gives the empty text.
	 */
	static lang::String hashIdentifier(const lang::String& identifier);
};

} // pf

#endif
