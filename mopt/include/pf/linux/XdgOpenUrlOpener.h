#ifndef PF_LINUX_XDGOPENURLOPENER_H
#define PF_LINUX_XDGOPENURLOPENER_H

#include <pf/UrlOpener.h>
#include <string>

namespace pf
{

/**
 * Opens URLs with the desktop's opener program (xdg-open), started with the URL as its one
 * argument. Answers whether the program could be started.
 */
class XdgOpenUrlOpener : public UrlOpener
{
public:
	explicit XdgOpenUrlOpener(const std::string& program = "xdg-open") : m_program(program) {}

	bool open(const lang::String& url) override;

private:
	std::string m_program;
};

} // pf

#endif
