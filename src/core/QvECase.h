#pragma once
// Case mapping of Windows-1252 texts, byte by byte, and comparisons without
// regard to case. The accented letters of the code page map too (the game's
// texts are Spanish and the data's "SÍ" must match "sí"); no other byte
// changes.
#include <cstddef>

unsigned char QvToUpper(unsigned char c);
unsigned char QvToLower(unsigned char c);
inline char QvToUpper(char c) { return static_cast<char>(QvToUpper(static_cast<unsigned char>(c))); }
inline char QvToLower(char c) { return static_cast<char>(QvToLower(static_cast<unsigned char>(c))); }

// In place, up to the terminating NUL; return `text`. A null text is left alone.
char* QvStrUpr(char* text);
char* QvStrLwr(char* text);

// Both sides upper-cased, bytes compared as unsigned: <0, 0 or >0.
int QvStrICmp(const char* a, const char* b);
int QvStrNICmp(const char* a, const char* b, size_t count);

// The key of the name lookups (icons, textures, scene names): the last 64
// characters of the name, upper-cased, zero-filled to 65 bytes; and its order,
// the first 64 bytes compared unsigned.
void MakeUpperKey64(char (&buffer)[65], const char* name);
bool KeyLess64(const char* a, const char* b);
