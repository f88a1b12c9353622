/*
 * Enciphers and deciphers whole byte arrays through OpenSSL. Both functions build a temporary
 * CipherRun, which holds the padded key and the context for one call, and differ only in the
 * direction flag they pass to run.
 */
#include <files/encrypt.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <climits>

namespace
{

const int s_keyBytes = 32;
const int s_blockBytes = 16;

/** The key buffer and the context are wiped and freed however the run ends. */
class CipherRun
{
public:
	explicit CipherRun(const lang::Array<unsigned char>& key) : m_ctx(EVP_CIPHER_CTX_new())
	{
		for (int i = 0; i < s_keyBytes; ++i)
			m_key[i] = i < key.size() ? key[i] : 0;
	}

	~CipherRun()
	{
		OPENSSL_cleanse(m_key, sizeof(m_key));
		EVP_CIPHER_CTX_free(m_ctx);
	}

	bool run(int enc, const lang::Array<unsigned char>& data, lang::Array<unsigned char>& out)
	{
		// The context is null when its allocation failed; the size limit keeps the sum below
		// within an int.
		if (m_ctx == nullptr || data.size() > INT_MAX - 2 * s_blockBytes)
			return false;
		// Room for the largest result: one extra block of padding when enciphering.
		out.resize(data.size() + s_blockBytes, 0);
		const unsigned char iv[s_blockBytes] = {};
		if (EVP_CipherInit_ex(m_ctx, EVP_aes_256_cbc(), nullptr, m_key, iv, enc) != 1)
			return false;
		int produced = 0;
		// Empty input skips the update, so produced stays 0 and the final step alone decides the
		// result.
		if (data.size() > 0 && EVP_CipherUpdate(m_ctx, out.begin(), &produced, data.begin(), data.size()) != 1)
			return false;
		int last = 0;
		if (EVP_CipherFinal_ex(m_ctx, out.begin() + produced, &last) != 1)
			return false;
		// Enciphering 20 bytes makes room for 36; the update gives 16 and the final step 16, so
		// out shrinks to 32.
		out.resize(produced + last);
		return true;
	}

private:
	EVP_CIPHER_CTX* m_ctx;
	unsigned char m_key[s_keyBytes];

	// A copy would free the same context a second time.
	CipherRun(const CipherRun&) = delete;
	CipherRun& operator=(const CipherRun&) = delete;
};

} // namespace

bool encrypt(
	const lang::Array<unsigned char>& key, const lang::Array<unsigned char>& data, lang::Array<unsigned char>& out)
{
	return CipherRun(key).run(1, data, out);
}

bool decrypt(
	const lang::Array<unsigned char>& key, const lang::Array<unsigned char>& data, lang::Array<unsigned char>& out)
{
	return CipherRun(key).run(0, data, out);
}
