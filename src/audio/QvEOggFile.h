// Ogg Vorbis files decoded whole into 16-bit samples, read through the
// sound library's file callbacks (the file layer: packages and disk).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The sound library's file-callback table, in the order open, close, read,
// seek, tell, end of file. The sound manager installs the file layer's.
struct SQvESoundFileCallbacks
{
    void* (*open)(const char* name) = nullptr;
    int (*close)(void* file) = nullptr;
    // Returns the bytes read.
    size_t (*read)(void* buffer, size_t elementSize, size_t count, void* file) = nullptr;
    int (*seek)(void* file, int64_t offset, int origin) = nullptr;
    long (*tell)(void* file) = nullptr;
    int (*eof)(void* file) = nullptr;
};

SQvESoundFileCallbacks& QvESoundFileCallbacks();

// Most bytes of samples one file may decode to.
inline constexpr size_t QVE_OGG_MAX_PCM_BYTES = 64u << 20;

struct SQvEPcm
{
    std::vector<int16_t> samples; // interleaved
    int32_t channels = 0;
    int32_t rate = 0;
};

// Decodes the whole file. False, with one trace line (the file layer writes
// its own for a missing file), when it is missing, not Vorbis, damaged,
// empty, has more than two channels or decodes past the cap.
bool QvEDecodeOggFile(const char* path, SQvEPcm& out);
