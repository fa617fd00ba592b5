#include "audio/QvEJukebox.h"

#include <utility>

#include "audio/QvESoundManager.h"
#include "core/QvECase.h"
#include "core/QvECrc32.h"

namespace {

// Seconds over which one mood's music gives way to the next.
constexpr float kMoodFade = 2.0f;

bool (*s_pfnMusicHook)() = nullptr;

} // namespace

void QvESetMusicHook(bool (*hook)()) { s_pfnMusicHook = hook; }

int32_t CQvEJukebox::s_iType = -1;

CQvEJukebox::CQvEJukebox() = default;

CQvEJukebox::~CQvEJukebox() = default;

void CQvEJukebox::SetMood(const char* name, bool force)
{
    if (!force && m_iCurrentMood >= 0 && m_iCurrentMood < static_cast<int32_t>(m_arrMoods.count) &&
        m_arrMoods[static_cast<uint32_t>(m_iCurrentMood)].m_bHighPriority)
        return;
    int32_t found = -1;
    for (uint32_t i = 0; name && i < m_arrMoods.count; ++i)
        if (QvStrICmp(m_arrMoods[i].m_Name.c_str(), name) == 0)
        {
            found = static_cast<int32_t>(i);
            break;
        }
    if (found < 0 || found != m_iCurrentMood)
        m_iNextMood = found;
}

void CQvEJukebox::StartSong(bool firstOfMood)
{
    const CMood& mood = m_arrMoods[static_cast<uint32_t>(m_iCurrentMood)];
    const int32_t count = static_cast<int32_t>(mood.m_arrSongs.count);
    if (!(mood.m_bRepeatOneSong && m_iSong >= 0 && m_iSong < count))
    {
        // A new round: every song once, in a shuffled order, not opening with the one just heard.
        if (m_arrNextSongs.count == 0)
        {
            for (int32_t i = 0; i < count; ++i)
                m_arrNextSongs.Append(i);
            const CQvEPresentationDraws draws;
            for (uint32_t i = m_arrNextSongs.count; i > 1; --i)
                std::swap(m_arrNextSongs[i - 1], m_arrNextSongs[RandomNext() % i]);
            if (m_arrNextSongs.count > 1 && m_arrNextSongs[m_arrNextSongs.count - 1] == m_iSong)
                std::swap(m_arrNextSongs[0], m_arrNextSongs[m_arrNextSongs.count - 1]);
        }
        m_iSong = m_arrNextSongs[m_arrNextSongs.count - 1];
        m_arrNextSongs.SetCount(m_arrNextSongs.count - 1);
    }
    const float start = firstOfMood ? mood.m_fJumpToTime : 0.0f;
    m_uSongId = g_pSoundManager->PlayMusicFile(mood.m_arrSongs[static_cast<uint32_t>(m_iSong)].c_str(),
                                               firstOfMood ? kMoodFade : 0.0f, start, m_fVolume);
}

bool CQvEJukebox::FrameMove(float dt)
{
    (void)dt;
    if (!m_bEnabled || !g_pSoundManager || !g_pSoundManager->IsEnabled() || (s_pfnMusicHook && s_pfnMusicHook()))
        return false;
    if (m_iNextMood >= static_cast<int32_t>(m_arrMoods.count))
        m_iNextMood = -1;
    if (m_iNextMood != m_iCurrentMood)
    {
        m_iCurrentMood = m_iNextMood;
        m_arrNextSongs.SetCount(0);
        m_iSong = -1;
        m_uSongId = 0;
        if (m_iCurrentMood < 0 || m_arrMoods[static_cast<uint32_t>(m_iCurrentMood)].m_arrSongs.count == 0)
        {
            g_pSoundManager->StopMusic(kMoodFade);
            return false;
        }
        StartSong(true);
        return false;
    }
    // The song ended (or could not play): the mood goes on with its next one.
    if (m_iCurrentMood >= 0 && m_arrMoods[static_cast<uint32_t>(m_iCurrentMood)].m_arrSongs.count > 0 &&
        (m_uSongId == 0 || g_pSoundManager->GetMusicSongId() != m_uSongId))
        StartSong(false);
    return false;
}

void CQvEJukebox::OnLostAudioDevice()
{
    if (g_pSoundManager && m_iCurrentMood >= 0)
        g_pSoundManager->StopMusic(0.0f);
    // The mood starts again once the device is back.
    m_iCurrentMood = -1;
    m_uSongId = 0;
}
