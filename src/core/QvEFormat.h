#pragma once
// printf-style formatting with the bounded-buffer contract the engine's
// formatting loops are written for: the text either fits or the caller is
// told it did not, and then grows its buffer and tries again.
#include <cstdarg>
#include <cstddef>

// Writes at most `count` characters of the formatted text into `buffer`.
// - shorter than `count`: the text and a terminating NUL; returns its length;
// - exactly `count` characters: the text without a NUL; returns `count`;
// - longer: the first `count` characters without a NUL; returns -1.
// A format the C library cannot render gives the empty text (0), so that no
// caller loops on it.
int QvVsnprintf(char* buffer, size_t count, const char* format, va_list args);
int QvSnprintf(char* buffer, size_t count, const char* format, ...) __attribute__((format(printf, 3, 4)));
