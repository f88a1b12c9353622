/*
 * Declares typed reads as a pure interface, which DataInputStream implements beside
 * FilterInputStream; its one read and one skip override there serve both bases.
 */
#ifndef IO_DATAINPUT_H
#define IO_DATAINPUT_H

#include <lang/String.h>

namespace io
{

/** Typed reads of big-endian values. Objects are never deleted through this interface. */
class DataInput
{
public:
	virtual int skip(int n) = 0;
	virtual int read(void* data, int size) = 0;
	virtual void readFully(void* data, int size) = 0;
	virtual bool readBoolean() = 0;
	virtual unsigned char readByte() = 0;
	virtual char readChar() = 0;
	virtual lang::String readChars(int n) = 0;
	virtual double readDouble() = 0;
	virtual float readFloat() = 0;
	virtual int readInt() = 0;
	virtual short readShort() = 0;
	virtual lang::String readUTF() = 0;
	virtual void readUTF(char* buffer, int bufferSize) = 0;

protected:
	// Protected and not virtual, so that delete on a DataInput pointer does not compile in outside
	// code.
	~DataInput() {}
};

} // io

#endif
