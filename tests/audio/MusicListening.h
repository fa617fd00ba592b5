#pragma once
// Listening to the music through OpenAL Soft's loopback device: stretches of
// the mix rendered into memory and the loudness of one tone in them.
#include <cmath>
#include <cstdint>
#include <vector>

#include "audio/QvESoundManager.h"

inline constexpr uint32_t kMusicRate = 44100;
inline constexpr uint32_t kMusicFrame = kMusicRate / 60;

// The next seconds of the mix (two samples a frame), rendered a program frame at a time.
inline std::vector<int16_t> RenderMusic(double seconds)
{
    const uint32_t frames = static_cast<uint32_t>(seconds * kMusicRate + 0.5);
    std::vector<int16_t> out(size_t(frames) * 2);
    for (uint32_t done = 0; done < frames; done += kMusicFrame)
    {
        const uint32_t n = frames - done < kMusicFrame ? frames - done : kMusicFrame;
        g_pSoundManager->RenderLoopback(out.data() + size_t(done) * 2, n);
    }
    return out;
}

// The amplitude of the frequency in the left channel of the stretch [first, first + count) frames
// (Goertzel's single-bin transform).
inline double ToneLevel(const std::vector<int16_t>& mix, double frequency, size_t first = 0, size_t count = 0)
{
    const size_t frames = mix.size() / 2;
    if (count == 0 || first + count > frames)
        count = frames > first ? frames - first : 0;
    if (count == 0)
        return 0.0;
    const double w = 2.0 * 3.14159265358979 * frequency / kMusicRate;
    const double c = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (size_t i = 0; i < count; ++i)
    {
        const double s0 = mix[2 * (first + i)] + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    return 2.0 * std::sqrt(std::max(power, 0.0)) / static_cast<double>(count);
}
