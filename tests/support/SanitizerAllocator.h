#ifndef TESTS_SUPPORT_SANITIZERALLOCATOR_H
#define TESTS_SUPPORT_SANITIZERALLOCATOR_H

// SANITIZER_ALLOCATOR is defined when a sanitizer's allocator stands in for glibc's: it keeps
// freed memory for its checks and reserves terabytes of address space for its shadow, so tests
// that measure the heap or bound the address space (RLIMIT_AS) cannot run as they do without it.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define SANITIZER_ALLOCATOR 1
#endif
#endif

#endif
