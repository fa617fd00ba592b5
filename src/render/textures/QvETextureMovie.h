// Movie textures: a texture loaded with the movie flag plays the video file
// named after it (".qvv") into its pixels. Each started movie has a copy
// thread that wakes every 16 ms, copies the newest frame and loops at the end.
#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

#include "core/QvELocks.h"
#include "render/textures/QvETexture.h"

namespace plat {
class CMovieSource;
}

class CQvETextureMovieResource : public CQvETextureResource
{
public:
    CQvETextureMovieResource() = default;
    ~CQvETextureMovieResource() override;

    // Stops the movie, then releases the device objects.
    void ReleaseD3D() override;

    // The decoding source; none when stopped.
    plat::CMovieSource* m_pSource = nullptr;
    bool m_bPlaying = false;
    bool m_bLooping = true;
    int32_t m_iVideoWidth = -1;
    int32_t m_iVideoHeight = -1;
    // Guards the source and the frame copy.
    CQvEReadWriteLock m_MovieLock;
    // Copy threads still running, and the run they belong to (a new start
    // makes the previous run's thread end).
    std::atomic<int32_t> m_iThreads{0};
    std::atomic<uint32_t> m_uRun{0};
    // The copy thread's frame buffer (grows, never shrinks).
    std::vector<uint8_t> m_arrFrame;
};

class CQvETextureMovie
{
public:
    // Opens the video and starts the copy thread.
    static HRESULT Init(CQvETextureMovieResource* movie);
    // (Re)creates the device texture for the video, opening it first when needed.
    static void Restore(CQvETextureMovieResource* movie);
    // Restore, then play again unless the movie was paused when stopped.
    static void RestoreAndResume(CQvETextureMovieResource* movie);
    // Runs the movie (the media control's run).
    static void Play(const CQvETexture& texture);
    static void UpdateSample(CQvETextureMovieResource* movie);
    // True while running.
    static bool PollEvents(CQvETextureMovieResource* movie);
    static void Rewind(CQvETextureMovieResource* movie);
    static void Stop(CQvETextureMovieResource* movie);
    // Stops a movie whose only remaining reference is its copy thread's.
    static void StopIfOnlyThreadHolds(CQvETextureMovieResource* movie);
    // Returns once the movie's copy threads have ended.
    static void WaitForThread(CQvETextureMovieResource* movie);
    // Wide text in one static buffer of 500 characters; null when longer.
    static const wchar_t* ToWide(const char* text);
};
