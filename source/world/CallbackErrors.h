#ifndef CALLBACKERRORS_H
#define CALLBACKERRORS_H

#include <exception>

/**
 * Keeps the first error that a physics callback raised, so that it never unwinds through
 * b2World::Step: an exception leaving Step would leave the world locked for good. Once an error
 * is kept, the step's later callbacks do nothing; after Step returns the error is rethrown as
 * the exception it was.
 */
class CallbackErrors
{
public:
	/** Runs body unless an error is already kept; keeps the error that leaves it. */
	template <class Body>
	void run(Body&& body)
	{
		if (m_error)
			return;
		try
		{
			body();
		}
		catch (void*)
		{
			// The interpreter's own unwinding is not ours to stop.
			throw;
		}
		catch (...)
		{
			m_error = std::current_exception();
		}
	}

	bool hasError() const { return bool(m_error); }

	/** Rethrows the kept error, if any, and forgets it. */
	void rethrow()
	{
		if (!m_error)
			return;
		std::exception_ptr error = m_error;
		m_error = nullptr;
		std::rethrow_exception(error);
	}

private:
	std::exception_ptr m_error;
};

#endif
