#include "audio/QvESoundManager.h"

#include <AL/alext.h>

#include <cstring>

#include "audio/QvEAudioDevice.h"
#include "audio/QvEMusicCollection.h"
#include "audio/QvEMusicPlayer.h"
#include "audio/QvEOggFile.h"
#include "core/QvEAssert.h"
#include "core/QvECase.h"
#include "core/QvECrc32.h"
#include "core/QvELog.h"
#include "core/files/QvEFileManager.h"
#include "effects/QvEEffect.h"
#include "effects/QvEEffectInstance.h"
#include "effects/QvEEffectResource.h"
#include "effects/QvESound.h"
#include "scene/QvE3DObject.h"
#include "scene/QvEScene.h"

namespace {
constinit CQvESoundManager s_soundManager;

void StopSound()
{
    if (g_pSoundManager)
        g_pSoundManager->Shutdown();
}

// A crash report stops the sound first.
const bool s_bStopSoundHooked = (QvESetStopSoundHook(StopSound), true);

// The sound library reads its files through the file layer.
void InstallFileCallbacks()
{
    SQvESoundFileCallbacks& table = QvESoundFileCallbacks();
    table.open = &FileCallbackOpen;
    table.close = &FileCallbackClose;
    table.read = &FileCallbackRead;
    table.seek = &FileCallbackSeek;
    table.tell = &FileCallbackTell;
    table.eof = &FileCallbackEof;
}

bool EndsWithOgg(const char* name)
{
    const size_t n = std::strlen(name);
    return n > 4 && QvStrICmp(name + n - 4, ".ogg") == 0;
}

} // namespace

CQvESoundManager* g_pSoundManager = &s_soundManager;

bool CQvESoundManager::Start(CQvEAudioDevice* device, uint32_t loopbackRate)
{
    InstallFileCallbacks();
    m_pDevice = device;
    m_uLoopbackRate = loopbackRate;
    m_pMusic = new CQvEMusicPlayer(!device->IsLoopback());
    ApplyGains();
    return true;
}

bool CQvESoundManager::Init(void* window, uint32_t memoryMB, int32_t voices, int32_t driver, int32_t eax,
                            bool lowMemory)
{
    // The window, the driver type and the EAX level chose among the old
    // platform's outputs; OpenAL Soft picks its own. The memory sizes nothing.
    (void)window;
    (void)memoryMB;
    (void)driver;
    (void)eax;
    (void)lowMemory;
    if (m_pDevice)
        return true;
    ALCdevice* device = alcOpenDevice(nullptr);
    ALCcontext* context = device ? alcCreateContext(device, nullptr) : nullptr;
    if (!context)
    {
        if (device)
            alcCloseDevice(device);
        LogPrintf("#![CQvESoundManager] No hay dispositivo de sonido: el juego sigue sin sonido.\n");
        return false;
    }
    LogPrintf("#*[CQvESoundManager] Sonido iniciado en '%s'.\n", alcGetString(device, ALC_DEVICE_SPECIFIER));
    return Start(new CQvEAudioDevice(device, context, voices, false), 0);
}

bool CQvESoundManager::InitLoopback(uint32_t frequency, int32_t voices)
{
    if (m_pDevice)
        return m_pDevice->IsLoopback();
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    ALCdevice* device = open ? open(nullptr) : nullptr;
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 static_cast<ALCint>(frequency),
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,
                                 ALC_FALSE,
                                 0};
    ALCcontext* context = nullptr;
    if (device && supported &&
        supported(device, static_cast<ALCsizei>(frequency), ALC_STEREO_SOFT, ALC_SHORT_SOFT) == ALC_TRUE)
        context = alcCreateContext(device, attributes);
    if (!context)
    {
        if (device)
            alcCloseDevice(device);
        LogPrintf("#![CQvESoundManager] No se puede abrir el dispositivo de mezcla en memoria.\n");
        return false;
    }
    return Start(new CQvEAudioDevice(device, context, voices, true), frequency);
}

void CQvESoundManager::RenderLoopback(int16_t* out, uint32_t frames)
{
    if (!out)
        return;
    static LPALCRENDERSAMPLESSOFT s_render = nullptr;
    if (!s_render)
        s_render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!m_pDevice || !m_pDevice->IsLoopback() || !s_render)
    {
        std::memset(out, 0, size_t(frames) * 2 * sizeof(int16_t));
        return;
    }
    // The music is fed before the mix, and its clock moves with the samples mixed.
    if (m_pMusic)
        m_pMusic->Sync();
    s_render(m_pDevice->GetDevice(), out, static_cast<ALCsizei>(frames));
    if (m_pMusic && m_uLoopbackRate)
        m_pMusic->Advance(static_cast<double>(frames) / m_uLoopbackRate);
}

void CQvESoundManager::Shutdown()
{
    // Effect instances keep their parts; with the device gone they end at
    // their next step. The music goes first: its thread and sources need the context.
    delete m_pMusic;
    m_pMusic = nullptr;
    delete m_pDevice;
    m_pDevice = nullptr;
    delete m_pListener;
    m_pListener = nullptr;
}

void CQvESoundManager::ReleaseSources()
{
    if (m_pMusic)
        m_pMusic->Stop(0.0f);
    if (m_pDevice)
        m_pDevice->ReleaseSources();
}

void CQvESoundManager::SetListener(CQvE3DObject* object)
{
    if (!m_pListener)
        m_pListener = new CQvEObjectHandle;
    *m_pListener = object ? CQvEObjectHandle(object, &object->m_iRefCount) : CQvEObjectHandle();
}

void CQvESoundManager::SetListenerOrientation(const CQvEVector3& direction, const CQvEVector3& up)
{
    m_vListenerDirection = direction;
    m_vListenerUp = up;
}

void CQvESoundManager::FrameMove(float dt)
{
    (void)dt;
    if (m_pListener)
        if (auto* object = static_cast<CQvE3DObject*>(m_pListener->Get()))
            m_vListenerPosition = object->GetWorldPosition();
    if (m_pDevice)
        m_pDevice->SetListener(m_vListenerPosition, m_vListenerDirection, m_vListenerUp);
}

void CQvESoundManager::ApplyGains()
{
    m_fEffectiveSoundGain = m_fSoundGain * m_fMasterGain;
    m_fEffectiveMusicGain = m_fMusicGain * m_fMasterGain;
    if (m_pMusic)
        m_pMusic->SetVolume(m_fEffectiveMusicGain);
}

bool CQvESoundManager::AddSoundFile(const char* name, const char* path)
{
    CQvEEffectResource* effect = QvEFindOrCreateEffect(name);
    if (!effect || !path || !path[0])
        return true;
    CQvESubEffect* last =
        effect->m_arrSubEffects.count ? effect->m_arrSubEffects[effect->m_arrSubEffects.count - 1] : nullptr;
    CQvESound* sound = last && last->m_iKind == CQvESound::s_iKindId ? static_cast<CQvESound*>(last) : nullptr;
    if (!sound)
    {
        sound = new CQvESound;
        effect->m_arrSubEffects.Append(sound);
    }
    sound->AddFile(path);
    return true;
}

CQvEEffectHandle CQvESoundManager::PlayEffect(const char* name, float volume, bool loop, bool fromFile)
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!m_pDevice || !scene || !name || !name[0] || CQvEEffectResource::s_iType < 0)
        return CQvEEffectHandle();
    CQvEGenericObject* found = scene->FindResource(CQvEEffectResource::s_iType, name);
    if (!found && fromFile)
        AddSoundFile(name, name);
    CQvEEffect effect;
    if (found || fromFile)
        effect.Load(name);
    CQvEEffectResource* resource = effect.Get();
    if (!resource)
        return CQvEEffectHandle();
    for (CQvESubEffect* subEffect : resource->m_arrSubEffects)
        if (subEffect && subEffect->m_iKind == CQvESound::s_iKindId)
            static_cast<CQvESound*>(subEffect)->m_bLoop = loop;
    return effect.CreateInstance(nullptr, CQvEVector3(0.0f, 0.0f, 0.0f), QVE_EFFECT_FLAT, volume);
}

CQvEEffectHandle CQvESoundManager::PlaySound(const char* name, float volume, bool loop)
{
    return PlayEffect(name, volume, loop, name && EndsWithOgg(name));
}

CQvEEffectHandle CQvESoundManager::PlaySoundFile(const char* path)
{
    // The effect is named by the path, so its only file is the path.
    return PlayEffect(path, 1.0f, false, true);
}

void CQvESoundManager::FadeLoopedSound(CQvEEffectHandle& handle, const CQvEEffect& sound, float target, float rate)
{
    CQvEEffectInstance* instance = handle.Get();
    if (!instance)
    {
        if (!(target > 0.0f))
            return;
        handle = sound.CreateInstance(nullptr, CQvEVector3(0.0f, 0.0f, 0.0f), QVE_EFFECT_FLAT, 0.0f);
        instance = handle.Get();
        if (!instance)
            return;
    }
    float volume = instance->m_fVolume;
    if (volume < target)
        volume = volume + rate < target ? volume + rate : target;
    else if (volume > target)
        volume = volume - rate > target ? volume - rate : target;
    instance->m_fVolume = volume;
    if (!(volume > 0.0f) && !(target > 0.0f))
        handle.Release();
}

void CQvESoundManager::PlayMusic(const CQvEMusicCollection& collection, int32_t style, int32_t song, bool keepPosition,
                                 int32_t command, bool resumePrevious, float fadeSeconds)
{
    if (!m_pDevice || !m_pMusic)
        return;
    if (style < 0 || style >= QVE_MUSIC_STYLES)
    {
        LogPrintf("#!PlayMusic con estilo desconocido %d\n", style);
        return;
    }
    const std::vector<CQvEMusicCollection::SSong>& songs = collection.GetSongs(style);
    if (songs.empty())
    {
        LogPrintf("No hay músicas del estilo en la colección [%d]\n", style);
        return;
    }
    const int32_t count = static_cast<int32_t>(songs.size());
    if (song < 0)
    {
        const CQvEPresentationDraws draws;
        song = static_cast<int32_t>(RandomNext() % static_cast<uint32_t>(count));
    }
    else if (song >= count)
    {
        LogPrintf("#¡Pedida música no existente: %d\n", song);
        song = 0;
    }
    CQvEMusicPlayer::SRequest request;
    for (int32_t i = 0; i < count; ++i)
        request.m_arrFollowing.push_back({songs[static_cast<size_t>(i)].m_sFile, style, i});
    request.m_tSong = request.m_arrFollowing[static_cast<size_t>(song)];
    request.m_iCommand = command;
    request.m_fFade = fadeSeconds;
    request.m_bKeepPosition = keepPosition;
    // The styles 3 and 9 leave nothing to come back to.
    request.m_bResumePrevious = resumePrevious && style != 3 && style != 9;
    m_pMusic->Play(request);
    m_pMusic->SetVolume(m_fEffectiveMusicGain);
}

void CQvESoundManager::StopMusic(float fadeSeconds)
{
    if (m_pMusic)
        m_pMusic->Stop(fadeSeconds);
}

uint32_t CQvESoundManager::PlayMusicFile(const char* path, float fadeSeconds, float startSeconds, float gain)
{
    if (!m_pMusic || !path || !path[0])
        return 0;
    CQvEMusicPlayer::SRequest request;
    request.m_tSong.m_sFile = path;
    request.m_fFade = fadeSeconds;
    request.m_dStart = startSeconds;
    request.m_fGain = gain;
    return m_pMusic->Play(request);
}

int32_t CQvESoundManager::GetMusicStyle() const { return m_pMusic ? m_pMusic->GetStyle() : -1; }

uint32_t CQvESoundManager::GetMusicSongId() const { return m_pMusic ? m_pMusic->GetSongId() : 0; }

double CQvESoundManager::GetMusicPosition() const { return m_pMusic ? m_pMusic->GetPosition() : -1.0; }
