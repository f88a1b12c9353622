#ifndef IO_FILTERINPUTSTREAM_H
#define IO_FILTERINPUTSTREAM_H

#include <io/InputStream.h>

namespace io
{

/**
 * Passes every operation on to a wrapped input stream.
 * The wrapped stream is not owned: its creator keeps it alive while the filter is used.
 */
class FilterInputStream : public InputStream
{
public:
	explicit FilterInputStream(InputStream* in);

	int read(void* data, int size) override;
	int skip(int n) override;
	bool seek(int offset, SeekMode mode) override;
	int available() const override;
	lang::String toString() const override;

protected:
	InputStream* m_in;

private:
	FilterInputStream(const FilterInputStream&) = delete;
	FilterInputStream& operator=(const FilterInputStream&) = delete;
};

} // io

#endif
