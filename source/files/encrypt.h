#ifndef ENCRYPT_H
#define ENCRYPT_H

#include <lang/Array.h>

/**
 * The cipher of the game's script, level and save files: AES-256 in CBC mode with PKCS7 padding
 * and an all-zero initialisation vector; the ciphertext has no header of any kind. Only the key's
 * first 32 bytes count, and a shorter key is padded with zero bytes.
 *
 * Both functions keep no state and answer only with their result: true with out holding exactly
 * the result, or false with out's content meaningless. They never throw for a cipher failure.
 */
bool encrypt(
	const lang::Array<unsigned char>& key, const lang::Array<unsigned char>& data, lang::Array<unsigned char>& out);

/** Fails for an input that is not whole blocks or does not end in valid padding. */
bool decrypt(
	const lang::Array<unsigned char>& key, const lang::Array<unsigned char>& data, lang::Array<unsigned char>& out);

#endif
