#ifndef PF_DEVICEID_H
#define PF_DEVICEID_H

#include <lang/Object.h>
#include <lang/Ptr.h>
#include <lang/String.h>

namespace pf
{

class DeviceIDImpl;

/** A fixed-length text derived from the device's unique identifier that does not show it. */
class DeviceID : public lang::Object
{
public:
	DeviceID();
	~DeviceID() override;

	/** The encoded SHA-1 digest of the identifier; computed again on each call. */
	lang::String getDeviceIDHash();

private:
	lang::Ptr<DeviceIDImpl> m_impl;
};

/** The encoding alphabet of the device identifier's digest; its first 64 characters are used. */
extern const char* base64Codes;

} // pf

#endif
