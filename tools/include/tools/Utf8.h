#ifndef TOOLS_UTF8_H
#define TOOLS_UTF8_H

#include <stdint.h>
#include <string>
#include <vector>

namespace tools
{

/**
 * Decodes UTF-8 into code points. False for bytes that are not UTF-8: a stray or missing
 * continuation byte, an over-long form, a surrogate or a value above U+10FFFF.
 */
bool decodeUtf8(const std::string& text, std::vector<uint32_t>& codePoints);

/** The UTF-16 code units of code points: one unit each, two for those beyond U+FFFF. */
std::vector<uint16_t> toUtf16(const std::vector<uint32_t>& codePoints);

} // tools

#endif
