// The movie source that movie textures read from: a video file decoded on
// its own thread in real time; the newest frame is kept as a bottom-up
// 24-bit BGR image, and the end of the stream is reported as an event.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/WinTypes.h"

namespace plat {

// Event code of the end of the stream.
inline constexpr int32_t EC_COMPLETE = 1;
// No sample has been decoded yet.
inline constexpr HRESULT VFW_E_WRONG_STATE = static_cast<HRESULT>(0x80040227u);
// The source has no decoder behind it.
inline constexpr HRESULT VFW_E_NOT_CONNECTED = static_cast<HRESULT>(0x80040209u);

class CMovieSourceImpl;

class CMovieSource
{
public:
    // Opens the file and its first video stream; null (and the reason in
    // `error`) when it cannot be opened or has no decodable video.
    static CMovieSource* Open(const char* path, std::string* error);
    ~CMovieSource();
    CMovieSource(const CMovieSource&) = delete;
    CMovieSource& operator=(const CMovieSource&) = delete;

    int32_t GetWidth() const;
    int32_t GetHeight() const;
    // Decoding follows the frames' times while running.
    void Run();
    void Pause();
    bool IsRunning() const;
    // The newest frame (width * height * 3 bytes). With data null only the
    // size is given. E_INVALIDARG while no frame exists; E_POINTER when the
    // size given is too small.
    HRESULT GetCurrentBuffer(int32_t* size, void* data);
    // Back to the first frame; decoding resumes from there.
    void Rewind();
    // The next event (EC_COMPLETE at the end of the stream); false when none.
    bool GetEvent(int32_t* code);

private:
    explicit CMovieSource(CMovieSourceImpl* impl) : m_pImpl(impl) {}
    CMovieSourceImpl* m_pImpl;
};

} // namespace plat
