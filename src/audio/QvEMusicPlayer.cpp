#include "audio/QvEMusicPlayer.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/QvELog.h"

namespace {

// A buffer holds a quarter of a second: four of them ride out a second
// without a pass of the thread.
constexpr int32_t kBufferDivisor = 4;
// How often the thread wakes by itself.
constexpr auto kPeriod = std::chrono::milliseconds(20);

} // namespace

CQvEMusicPlayer::CQvEMusicPlayer(bool realClock) : m_bRealClock(realClock)
{
    for (SSlot& slot : m_arrSlots)
    {
        alGenSources(1, &slot.m_uSource);
        alGenBuffers(kBuffers, slot.m_arrBuffers);
        slot.m_arrFree.assign(slot.m_arrBuffers, slot.m_arrBuffers + kBuffers);
        // Music sounds the same wherever the listener is.
        alSourcei(slot.m_uSource, AL_SOURCE_RELATIVE, AL_TRUE);
        alSourcef(slot.m_uSource, AL_ROLLOFF_FACTOR, 0.0f);
        alSource3f(slot.m_uSource, AL_POSITION, 0.0f, 0.0f, 0.0f);
        alSourcei(slot.m_uSource, AL_LOOPING, AL_FALSE);
    }
    m_tThread = std::thread([this] { Run(); });
}

CQvEMusicPlayer::~CQvEMusicPlayer()
{
    {
        std::lock_guard<std::mutex> lock(m_tLock);
        m_bQuit = true;
    }
    m_tWake.notify_all();
    m_tServiced.notify_all();
    m_tThread.join();
    for (SSlot& slot : m_arrSlots)
    {
        Release(slot, false);
        alDeleteSources(1, &slot.m_uSource);
        alDeleteBuffers(kBuffers, slot.m_arrBuffers);
    }
}

void CQvEMusicPlayer::Run()
{
    std::unique_lock<std::mutex> lock(m_tLock);
    while (!m_bQuit)
    {
        ServiceLocked();
        ++m_uPasses;
        m_tServiced.notify_all();
        m_tWake.wait_for(lock, kPeriod, [this] { return m_bQuit || m_uPassesWanted > m_uPasses; });
    }
}

void CQvEMusicPlayer::Sync()
{
    std::unique_lock<std::mutex> lock(m_tLock);
    const uint64_t wanted = m_uPasses + 1;
    m_uPassesWanted = std::max(m_uPassesWanted, wanted);
    m_tWake.notify_all();
    m_tServiced.wait(lock, [this, wanted] { return m_bQuit || m_uPasses >= wanted; });
}

void CQvEMusicPlayer::Advance(double seconds)
{
    std::lock_guard<std::mutex> lock(m_tLock);
    m_dClock += seconds;
}

double CQvEMusicPlayer::Now() const
{
    if (!m_bRealClock)
        return m_dClock;
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

float CQvEMusicPlayer::FadeLevel(const SSlot& slot, double now) const
{
    if (!(slot.m_dFadeLength > 0.0))
        return slot.m_fFadeTo;
    const double t = std::clamp((now - slot.m_dFadeStart) / slot.m_dFadeLength, 0.0, 1.0);
    return slot.m_fFadeFrom + static_cast<float>(t) * (slot.m_fFadeTo - slot.m_fFadeFrom);
}

void CQvEMusicPlayer::ApplyGain(SSlot& slot, double now)
{
    const float gain = FadeLevel(slot, now) * slot.m_fSongGain * m_fVolume;
    alSourcef(slot.m_uSource, AL_GAIN, std::max(gain, 0.0f));
}

double CQvEMusicPlayer::PositionOf(SSlot& slot)
{
    if (!slot.m_bActive || slot.m_tStream.GetRate() <= 0)
        return 0.0;
    ALint offset = 0;
    alGetSourcei(slot.m_uSource, AL_SAMPLE_OFFSET, &offset);
    const int64_t frame = slot.m_iStartFrame + slot.m_iPlayedFrames + std::max<ALint>(offset, 0);
    return static_cast<double>(frame) / slot.m_tStream.GetRate();
}

CQvEMusicPlayer::SSlot* CQvEMusicPlayer::Current()
{
    if (m_iCurrent < 0 || !m_arrSlots[m_iCurrent].m_bActive)
        return nullptr;
    return &m_arrSlots[m_iCurrent];
}

bool CQvEMusicPlayer::Feed(SSlot& slot)
{
    const int32_t channels = slot.m_tStream.GetChannels();
    const int32_t rate = slot.m_tStream.GetRate();
    const long frameBytes = 2L * channels;
    const long bytes = std::max<long>(rate / kBufferDivisor, 1) * frameBytes;
    m_arrScratch.resize(static_cast<size_t>(bytes));
    const ALenum format = channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    while (!slot.m_arrFree.empty() && !slot.m_bEnd)
    {
        const long n = slot.m_tStream.Read(m_arrScratch.data(), bytes);
        if (n < 0)
            return false;
        if (n == 0)
        {
            slot.m_bEnd = true;
            break;
        }
        const ALuint buffer = slot.m_arrFree.back();
        alBufferData(buffer, format, m_arrScratch.data(), static_cast<ALsizei>(n), rate);
        alSourceQueueBuffers(slot.m_uSource, 1, &buffer);
        slot.m_arrFree.pop_back();
        slot.m_arrQueued.push_back(n / frameBytes);
    }
    return true;
}

bool CQvEMusicPlayer::StartSong(SSlot& slot, const SSong& song, double seconds, float gain, float fadeIn)
{
    Release(slot, false);
    if (song.m_sFile.empty() || m_setFailed.count(song.m_sFile))
        return false;
    if (!slot.m_tStream.Open(song.m_sFile.c_str()))
    {
        m_setFailed.insert(song.m_sFile);
        return false;
    }
    // A file cut short plays what it holds this time only.
    if (slot.m_tStream.IsCut())
        m_setFailed.insert(song.m_sFile);
    int64_t frame = seconds > 0.0 ? std::llround(seconds * slot.m_tStream.GetRate()) : 0;
    if (frame > 0 && !slot.m_tStream.SeekFrame(frame))
        frame = 0;
    slot.m_tSong = song;
    slot.m_bActive = true;
    slot.m_bEnd = false;
    slot.m_iStartFrame = frame;
    slot.m_iPlayedFrames = 0;
    slot.m_fSongGain = gain;
    slot.m_fFadeFrom = fadeIn > 0.0f ? 0.0f : 1.0f;
    slot.m_fFadeTo = 1.0f;
    slot.m_dFadeStart = Now();
    slot.m_dFadeLength = fadeIn > 0.0f ? fadeIn : 0.0;
    slot.m_bStopAfterFade = false;
    if (!Feed(slot) || slot.m_arrQueued.empty())
    {
        if (slot.m_arrQueued.empty() && slot.m_bEnd && frame == 0)
            LogPrintf("#![CQvESoundManager] No se puede leer el sonido '%s': no tiene muestras\n",
                      song.m_sFile.c_str());
        m_setFailed.insert(song.m_sFile);
        Release(slot, false);
        return false;
    }
    slot.m_uId = m_uNextId++;
    if (m_uNextId == 0)
        m_uNextId = 1;
    ApplyGain(slot, slot.m_dFadeStart);
    alSourcePlay(slot.m_uSource);
    return true;
}

void CQvEMusicPlayer::Release(SSlot& slot, bool keepPosition)
{
    if (!slot.m_bActive)
        return;
    if (keepPosition)
        m_mapPositions[slot.m_tSong.m_sFile] = PositionOf(slot);
    else
        m_mapPositions.erase(slot.m_tSong.m_sFile);
    alSourceStop(slot.m_uSource);
    alSourcei(slot.m_uSource, AL_BUFFER, 0);
    slot.m_arrFree.assign(slot.m_arrBuffers, slot.m_arrBuffers + kBuffers);
    slot.m_arrQueued.clear();
    slot.m_tStream.Close();
    slot.m_bActive = false;
    slot.m_bEnd = false;
    slot.m_uId = 0;
}

void CQvEMusicPlayer::Follow(SSlot& slot)
{
    const SSong ended = slot.m_tSong;
    const std::vector<SSong> following = slot.m_arrFollowing;
    const float gain = slot.m_fSongGain;
    Release(slot, false);
    for (SPending* next : {&m_tQueued, &m_tResume})
    {
        if (!next->m_bSet)
            continue;
        const SPending taken = *next;
        next->m_bSet = false;
        const auto kept = m_mapPositions.find(taken.m_tSong.m_sFile);
        const double start = taken.m_bKeepPosition && kept != m_mapPositions.end() ? kept->second : taken.m_dStart;
        if (StartSong(slot, taken.m_tSong, start, taken.m_fGain, 0.0f))
        {
            slot.m_arrFollowing = taken.m_arrFollowing;
            return;
        }
    }
    // The style goes on with its next song that can play.
    const size_t count = following.size();
    for (size_t step = 1; step <= count; ++step)
    {
        const size_t index = (static_cast<size_t>(std::max(ended.m_iIndex, 0)) + step) % count;
        if (StartSong(slot, following[index], 0.0, gain, 0.0f))
        {
            slot.m_arrFollowing = following;
            return;
        }
    }
    m_iCurrent = -1;
}

void CQvEMusicPlayer::ServiceLocked()
{
    const double now = Now();
    for (int32_t i = 0; i < 2; ++i)
    {
        SSlot& slot = m_arrSlots[i];
        if (!slot.m_bActive)
            continue;
        if (slot.m_bStopAfterFade && now >= slot.m_dFadeStart + slot.m_dFadeLength)
        {
            Release(slot, true);
            if (m_iCurrent == i)
                m_iCurrent = -1;
            continue;
        }
        ApplyGain(slot, now);
        // The state first: a source found stopped has played every buffer taken back below.
        ALint state = AL_STOPPED;
        alGetSourcei(slot.m_uSource, AL_SOURCE_STATE, &state);
        ALint processed = 0;
        alGetSourcei(slot.m_uSource, AL_BUFFERS_PROCESSED, &processed);
        for (; processed > 0 && !slot.m_arrQueued.empty(); --processed)
        {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(slot.m_uSource, 1, &buffer);
            slot.m_iPlayedFrames += slot.m_arrQueued.front();
            slot.m_arrQueued.erase(slot.m_arrQueued.begin());
            slot.m_arrFree.push_back(buffer);
        }
        // A damaged song stops where the damage begins.
        if (Feed(slot))
        {
            if (state == AL_PLAYING)
                continue;
            // Ran dry before this pass: what is queued now plays on.
            if (!slot.m_arrQueued.empty())
            {
                alSourcePlay(slot.m_uSource);
                continue;
            }
        }
        else
            m_setFailed.insert(slot.m_tSong.m_sFile);
        if (m_iCurrent == i)
            Follow(slot);
        else
            Release(slot, false);
    }
}

uint32_t CQvEMusicPlayer::Play(const SRequest& request)
{
    std::lock_guard<std::mutex> lock(m_tLock);
    SSlot* current = Current();
    if (current && request.m_tSong.m_iStyle >= 0 && current->m_tSong.m_iStyle == request.m_tSong.m_iStyle)
    {
        m_tQueued.m_bSet = false;
        return 0;
    }
    SPending pending;
    pending.m_bSet = true;
    pending.m_tSong = request.m_tSong;
    pending.m_arrFollowing = request.m_arrFollowing;
    pending.m_fGain = request.m_fGain;
    pending.m_dStart = request.m_dStart;
    pending.m_bKeepPosition = request.m_bKeepPosition;
    if (request.m_iCommand == 1 && current)
    {
        m_tQueued = pending;
        return 0;
    }

    const double now = Now();
    // The other slot; with nothing current, a free one, else the quieter.
    int32_t target = 0;
    if (current)
        target = 1 - m_iCurrent;
    else if (m_arrSlots[0].m_bActive)
        target = !m_arrSlots[1].m_bActive || FadeLevel(m_arrSlots[1], now) < FadeLevel(m_arrSlots[0], now) ? 1 : 0;
    SSlot& slot = m_arrSlots[target];
    Release(slot, true);
    const auto kept = m_mapPositions.find(request.m_tSong.m_sFile);
    const double start = request.m_bKeepPosition && kept != m_mapPositions.end() ? kept->second : request.m_dStart;
    if (!StartSong(slot, request.m_tSong, start, request.m_fGain, request.m_fFade))
        return 0;
    slot.m_arrFollowing = request.m_arrFollowing;
    const bool fade = request.m_fFade > 0.0f;

    m_tResume.m_bSet = false;
    if (current)
    {
        if (request.m_bResumePrevious)
        {
            m_tResume.m_bSet = true;
            m_tResume.m_tSong = current->m_tSong;
            m_tResume.m_arrFollowing = current->m_arrFollowing;
            m_tResume.m_fGain = current->m_fSongGain;
            m_tResume.m_dStart = PositionOf(*current);
            m_tResume.m_bKeepPosition = false;
        }
        if (fade)
        {
            current->m_fFadeFrom = FadeLevel(*current, now);
            current->m_fFadeTo = 0.0f;
            current->m_dFadeStart = now;
            current->m_dFadeLength = request.m_fFade;
            current->m_bStopAfterFade = true;
        }
        else
            Release(*current, true);
    }
    m_tQueued.m_bSet = false;
    m_iCurrent = target;
    return slot.m_uId;
}

void CQvEMusicPlayer::Stop(float fadeSeconds)
{
    std::lock_guard<std::mutex> lock(m_tLock);
    const double now = Now();
    for (SSlot& slot : m_arrSlots)
    {
        if (!slot.m_bActive)
            continue;
        if (fadeSeconds > 0.0f)
        {
            slot.m_fFadeFrom = FadeLevel(slot, now);
            slot.m_fFadeTo = 0.0f;
            slot.m_dFadeStart = now;
            slot.m_dFadeLength = fadeSeconds;
            slot.m_bStopAfterFade = true;
        }
        else
            Release(slot, true);
    }
    m_iCurrent = -1;
    m_tQueued.m_bSet = false;
    m_tResume.m_bSet = false;
}

void CQvEMusicPlayer::SetVolume(float volume)
{
    std::lock_guard<std::mutex> lock(m_tLock);
    m_fVolume = volume;
    const double now = Now();
    for (SSlot& slot : m_arrSlots)
        if (slot.m_bActive)
            ApplyGain(slot, now);
}

int32_t CQvEMusicPlayer::GetStyle()
{
    std::lock_guard<std::mutex> lock(m_tLock);
    const SSlot* current = Current();
    return current ? current->m_tSong.m_iStyle : -1;
}

uint32_t CQvEMusicPlayer::GetSongId()
{
    std::lock_guard<std::mutex> lock(m_tLock);
    const SSlot* current = Current();
    return current ? current->m_uId : 0;
}

double CQvEMusicPlayer::GetPosition()
{
    std::lock_guard<std::mutex> lock(m_tLock);
    SSlot* current = Current();
    return current ? PositionOf(*current) : -1.0;
}
