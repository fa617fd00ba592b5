#pragma once
// The fixed 816-byte header of a saved game: what the load screen shows of
// a save without reading the rest. Written and read field by field.
#include <cstdint>

class CQvnSaveHeader
{
public:
    static constexpr uint32_t SIZE = 816;
    static constexpr uint32_t MAGIC = 0x4E565132u; // "2QVN"
    static constexpr uint32_t VERSION = 152;

    uint32_t magic = MAGIC;
    uint32_t version = VERSION;
    char userName[64] = {};
    int64_t time = 0;
    uint32_t teamId = 0;
    char description[64] = {};
    char competition[256] = {};
    int32_t country = 0;
    uint8_t challenge = 0;
    char teamName[64] = {};
    char shieldFrame[32] = {};
    char shieldBackground[32] = {};
    char shieldBorder[32] = {};
    char shieldTemplate[32] = {};
    uint32_t colours[4] = {};

    // Copies a text into its field, cut to the field with its NUL.
    template <uint32_t N> static void SetText(char (&field)[N], const char* text) { SetText(field, N, text); }
    static void SetText(char* field, uint32_t size, const char* text);

    // The unused bytes are zeros.
    void Write(uint8_t out[SIZE]) const;
    // Reads every field whatever the magic; texts end inside their field.
    void Read(const uint8_t in[SIZE]);
};
