#ifndef PF_LOCALE_H
#define PF_LOCALE_H

#include <lang/Array.h>
#include <lang/Object.h>
#include <lang/Ptr.h>
#include <lang/String.h>

namespace pf
{

class LocaleImpl;

/** The user's preferred languages as the locale codes of the game's text sets. */
class Locale : public lang::Object
{
public:
	Locale();
	~Locale() override;

	/** Most preferred first: "en" gives "en_EN", "pt-PT" gives "pt_PT", "zh-Hans" gives "zh_CN". */
	lang::Array<lang::String> getPreferedLanguages();

private:
	lang::Ptr<LocaleImpl> m_impl;
};

} // pf

#endif
