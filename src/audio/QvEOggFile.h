// Ogg Vorbis files decoded whole into 16-bit samples, read through the
// sound library's file callbacks (the file layer: packages and disk).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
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

// A file decoded as it plays: songs stream through it and are never held
// whole. Reads through the same file callbacks as the whole-file decoder.
class CQvEOggStream
{
public:
    CQvEOggStream() = default;
    ~CQvEOggStream();
    CQvEOggStream(const CQvEOggStream&) = delete;
    CQvEOggStream& operator=(const CQvEOggStream&) = delete;

    // False, with one trace line (the file layer writes its own for a missing
    // file), when the file is not Vorbis, has more than two channels or an
    // unusable rate. A file cut short, or whose last page is damaged, opens,
    // plays what it holds and says so once (IsCut).
    bool Open(const char* path);
    void Close();
    bool IsOpen() const { return m_pState != nullptr; }
    // Fills up to `bytes` with interleaved 16-bit samples in the machine's
    // order, whole frames only: the bytes written, 0 at the end, -1 (traced)
    // when the data is damaged or changes its layout.
    long Read(char* out, long bytes);
    // Moves to the frame counted from the start; false when it lies past the end.
    bool SeekFrame(int64_t frame);

    int32_t GetChannels() const { return m_iChannels; }
    int32_t GetRate() const { return m_iRate; }
    bool IsCut() const { return m_bCut; }

private:
    struct SState;
    SState* m_pState = nullptr;
    std::string m_sPath;
    int32_t m_iChannels = 0;
    int32_t m_iRate = 0;
    bool m_bCut = false;
};
