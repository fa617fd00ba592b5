// The sound manager on OpenAL Soft's loopback device: sounds by name and by
// effect, their handles, fades, the global rate and damaged files, rendered
// into memory and measured.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/OggWriter.h"
#include "audio/QvESoundManager.h"
#include "core/QvEProfiler.h"
#include "core/QvETrace.h"
#include "core/files/QvEFileManager.h"
#include "effects/QvEEffect.h"
#include "effects/QvEEffectInstance.h"
#include "effects/QvEEffectResource.h"
#include "effects/QvEShake.h"
#include "effects/QvESound.h"
#include "game/QvnMain.h"
#include "reflection/QvEObjectDesc.h"
#include "reflection/QvEProperty.h"
#include "registry/QvEProperties.h"
#include "scene/QvE3DObject.h"
#include "scene/QvEScene.h"
#include "scene/SceneTestSupport.h"
#include "support/FileFixtures.h"
#include "support/TraceCapture.h"

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint32_t kFrame = kRate / 60;
constexpr float kStep = 1.0f / 60.0f;

// What one stretch of rendering heard: the span between the first and the
// last loud sample (in frames) and the loudest sample.
struct SHeard
{
    long first = -1;
    long last = -1;
    int peak = 0;
    long Span() const { return first < 0 ? 0 : last - first + 1; }
    // Nothing above the output's dither.
    bool Silent() const { return first < 0; }
};

class SoundManagerTest : public SceneStateTest
{
protected:
    void SetUp() override
    {
        SceneStateTest::SetUp();
        m_pRegistry = new CQvEProperties;
        m_pScene = new CQvEScene;
        ASSERT_TRUE(g_pSoundManager->InitLoopback(kRate, 16));
        g_pSoundManager->m_fGlobalPitch = 1.0f;
        g_pSoundManager->m_bSoundOn = true;
    }

    void TearDown() override
    {
        delete m_pScene;
        g_tSceneCommon.Clear();
        g_pSoundManager->Shutdown();
        delete m_pRegistry;
        CQvEObjectDesc::DestroyTypes();
        CQvEProperty::DestroyOwned();
        SceneStateTest::TearDown();
    }

    std::string WriteFile(const std::string& rel, const std::string& bytes)
    {
        m_tFiles.Dir().Write(rel, bytes);
        std::string program = rel;
        std::replace(program.begin(), program.end(), '/', '\\');
        return program;
    }

    // One frame of the program: the mix, the manager's step and the effect instances' update.
    void Frame(SHeard* heard = nullptr)
    {
        std::vector<int16_t> samples(kFrame * 2);
        g_pSoundManager->RenderLoopback(samples.data(), kFrame);
        if (heard)
            for (uint32_t i = 0; i < kFrame; ++i)
            {
                const int v = std::max(std::abs(int(samples[2 * i])), std::abs(int(samples[2 * i + 1])));
                heard->peak = std::max(heard->peak, v);
                if (v > 300)
                {
                    const long at = long(m_uFramesRendered) * kFrame + i;
                    if (heard->first < 0)
                        heard->first = at;
                    heard->last = at;
                }
            }
        ++m_uFramesRendered;
        g_pSoundManager->FrameMove(kStep);
        m_pScene->UpdateObjects(kStep, CQvEEffectInstance::s_iType);
    }

    SHeard Listen(int frames)
    {
        SHeard heard;
        for (int i = 0; i < frames; ++i)
            Frame(&heard);
        return heard;
    }

    CQvESound* SoundOf(const char* name)
    {
        CQvEEffect effect(name);
        CQvEEffectResource* resource = effect.Get();
        if (!resource || resource->m_arrSubEffects.count == 0)
            return nullptr;
        CQvESubEffect* last = resource->m_arrSubEffects[resource->m_arrSubEffects.count - 1];
        return last->m_iKind == CQvESound::s_iKindId ? static_cast<CQvESound*>(last) : nullptr;
    }

    CPackageFixture m_tFiles;
    CQvEProperties* m_pRegistry = nullptr;
    CQvEScene* m_pScene = nullptr;
    uint32_t m_uFramesRendered = 0;
};

// 0.25 s of tone at 22050 Hz mixes into 0.25 s at the device's rate.
constexpr long kToneFrames = long(0.25 * kRate);

TEST_F(SoundManagerTest, APlayedSoundSoundsForItsLengthThenItsHandleEmptiesAndItsSlotIsReused)
{
    g_pSoundManager->AddSound("UI.click", WriteFile("sfx/UI/click.ogg", MakeOggTone(0.25f)).c_str());
    CQvEEffectHandle handle = g_pSoundManager->PlaySound("UI.click", 1.0f);
    ASSERT_FALSE(handle.IsEmpty());
    const uint32_t slot = handle.GetIndex();

    const SHeard heard = Listen(40);
    EXPECT_GT(heard.peak, 4000);
    EXPECT_NEAR(heard.Span(), kToneFrames, kRate / 100);
    // Ended and recycled: the handle reads empty, and once let go its slot serves the next sound.
    EXPECT_TRUE(handle.IsEmpty());
    handle = CQvEEffectHandle();
    CQvEEffectHandle next = g_pSoundManager->PlaySound("UI.click", 1.0f);
    ASSERT_FALSE(next.IsEmpty());
    EXPECT_EQ(next.GetIndex(), slot);
}

TEST_F(SoundManagerTest, TheRateFactorChangesTheLengthOfTheSoundsItAffects)
{
    const std::string path = WriteFile("sfx/tone.ogg", MakeOggTone(0.25f));
    struct
    {
        float rate;
        bool affected;
        double length;
    } cases[] = {{1.0f, true, 1.0}, {1.2f, true, 1.0 / 1.2}, {1.1f, true, 1.0 / 1.1}, {1.2f, false, 1.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << (c.affected ? "" : ", not affected"));
        g_pSoundManager->AddSoundFile("tone", path.c_str());
        SoundOf("tone")->m_bAffectedByGlobalPitch = c.affected;
        g_pSoundManager->m_fGlobalPitch = c.rate;
        CQvEEffectHandle handle = CQvEEffect("tone").CreateInstance(nullptr, CQvEVector3(0, 0, 0), QVE_EFFECT_FLAT);
        ASSERT_FALSE(handle.IsEmpty());
        const SHeard heard = Listen(30);
        EXPECT_NEAR(double(heard.Span()), kToneFrames * c.length, kRate / 100.0);
    }
}

TEST_F(SoundManagerTest, MinimumPeriodRefusesASecondStartUntilTheLastStartLiesFarEnoughBack)
{
    g_pSoundManager->AddSoundFile("GOLENT", WriteFile("sfx/comments/GOLENT01.ogg", MakeOggTone(0.25f)).c_str());
    CQvESound* sound = SoundOf("GOLENT");
    ASSERT_NE(sound, nullptr);
    sound->m_fMinPeriod = 30.0f;
    CQvEEffect effect("GOLENT");

    const double before = W7GetSystemTime();
    CQvEEffectHandle first = effect.CreateInstance(nullptr, CQvEVector3(0, 0, 0));
    ASSERT_FALSE(first.IsEmpty());
    EXPECT_GE(sound->m_dLastStartTime, before);
    EXPECT_TRUE(effect.CreateInstance(nullptr, CQvEVector3(0, 0, 0)).IsEmpty());

    sound->m_dLastStartTime -= 31.0;
    EXPECT_FALSE(effect.CreateInstance(nullptr, CQvEVector3(0, 0, 0)).IsEmpty());
}

TEST_F(SoundManagerTest, ALoopedSoundFadesTowardsItsTargetAtTheRatePerFrameAndStopsAtSilence)
{
    g_pSoundManager->AddSoundFile("ambiente_normal", WriteFile("sfx/crowd.ogg", MakeOggTone(0.5f)).c_str());
    SoundOf("ambiente_normal")->m_bLoop = true;
    const CQvEEffect ambience("ambiente_normal");
    CQvEEffectHandle handle;

    float expected[] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.5f, 0.5f};
    for (float volume : expected)
    {
        g_pSoundManager->FadeLoopedSound(handle, ambience, 0.5f, 0.1f);
        ASSERT_FALSE(handle.IsEmpty());
        EXPECT_NEAR(handle.Get()->m_fVolume, volume, 1e-5f);
        Frame();
    }
    // Looped: still sounding long after its length, at half the loudness of full volume.
    Listen(40);
    const SHeard half = Listen(10);
    for (int i = 0; i < 5; ++i)
        g_pSoundManager->FadeLoopedSound(handle, ambience, 1.0f, 0.1f);
    Listen(2);
    const SHeard full = Listen(10);
    ASSERT_GT(full.peak, 4000);
    EXPECT_NEAR(double(half.peak) / full.peak, 0.5, 0.06);

    for (int i = 0; i < 9; ++i)
        g_pSoundManager->FadeLoopedSound(handle, ambience, 0.0f, 0.1f);
    ASSERT_FALSE(handle.IsEmpty());
    EXPECT_NEAR(handle.Get()->m_fVolume, 0.1f, 1e-5f);
    g_pSoundManager->FadeLoopedSound(handle, ambience, 0.0f, 0.1f);
    EXPECT_TRUE(handle.IsEmpty());
    Listen(2);
    EXPECT_TRUE(Listen(10).Silent());
    // A target of 0 does not start a silent sound.
    g_pSoundManager->FadeLoopedSound(handle, ambience, 0.0f, 0.1f);
    EXPECT_TRUE(handle.IsEmpty());
}

TEST_F(SoundManagerTest, ReleasingAHandleStopsItsSoundAndTheInstanceEnds)
{
    g_pSoundManager->AddSoundFile("rain_medium", WriteFile("sfx/rain.ogg", MakeOggTone(0.5f)).c_str());
    SoundOf("rain_medium")->m_bLoop = true;
    CQvEEffectHandle handle = CQvEEffect("rain_medium").CreateInstance(nullptr, CQvEVector3(0, 0, 0), QVE_EFFECT_FLAT);
    ASSERT_FALSE(handle.IsEmpty());
    CQvEEffectHandle copy = handle;
    EXPECT_GT(Listen(5).peak, 4000);

    handle.Release();
    EXPECT_TRUE(handle.IsEmpty());
    ASSERT_FALSE(copy.IsEmpty());
    EXPECT_FALSE(copy.Get()->HasParts());
    Listen(2);
    EXPECT_TRUE(Listen(5).Silent());
    EXPECT_TRUE(copy.IsEmpty());
}

TEST_F(SoundManagerTest, PositionedSoundsFadeWithTheListenersDistance)
{
    g_pSoundManager->AddSoundFile("thunder", WriteFile("sfx/thunder.ogg", MakeOggTone(0.5f)).c_str());
    CQvE3DObject listener;
    listener.SetPosition(CQvEVector3(10.0f, 0.0f, 10.0f));
    g_pSoundManager->SetListener(&listener);
    g_pSoundManager->SetListenerOrientation(CQvEVector3(0, 0, 1), CQvEVector3(0, 1, 0));
    Frame();

    CQvEEffectHandle flat = CQvEEffect("thunder").CreateInstance(nullptr, CQvEVector3(0, 0, 0), QVE_EFFECT_FLAT);
    const int reference = Listen(10).peak;
    flat.Release();
    Listen(30);
    ASSERT_GT(reference, 4000);

    // Straight ahead: the gain falls linearly to nothing at "dist_max" (100).
    struct
    {
        float distance;
        double ratio;
    } cases[] = {{1.0f, 1.0}, {50.5f, 0.5}, {150.0f, 0.0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance);
        CQvEEffectHandle h =
            CQvEEffect("thunder").CreateInstance(nullptr, CQvEVector3(10.0f, 0.0f, 10.0f + c.distance));
        EXPECT_NEAR(double(Listen(10).peak) / reference, c.ratio, 0.08);
        h.Release();
        Listen(30);
    }
    // An object outside any scene dies while the listener follows it: the
    // listener stays where it was, and the manager lets go of it safely.
    {
        CQvE3DObject passing;
        passing.SetPosition(CQvEVector3(500.0f, 0.0f, 0.0f));
        g_pSoundManager->SetListener(&passing);
    }
    Frame();
    EXPECT_EQ(g_pSoundManager->GetListenerPosition().x, 10.0f);
}

TEST_F(SoundManagerTest, DamagedMissingAndUnknownSoundsPlayNothingAndAreTracedOnce)
{
    const std::string good = MakeOggTone(0.25f);
    ASSERT_GT(good.size(), 200u);
    struct
    {
        const char* file;
        std::string bytes;
        const char* line;
    } cases[] = {
        {"sfx/cut.ogg", good.substr(0, 60), "no es un fichero Ogg Vorbis"},
        {"sfx/text.ogg", "this is no sound at all", "no es un fichero Ogg Vorbis"},
        {"sfx/empty.ogg", "", "no es un fichero Ogg Vorbis"},
        {"sfx/missing.ogg", "", nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        std::string path = c.file;
        std::replace(path.begin(), path.end(), '/', '\\');
        if (c.line)
            WriteFile(c.file, c.bytes);
        CTraceCapture trace;
        const uint32_t openFiles = CQvEFileManager::GetOpenFileCount();
        g_pSoundManager->AddSound("UI.bad", path.c_str());
        EXPECT_TRUE(g_pSoundManager->PlaySound("UI.bad", 1.0f).IsEmpty());
        EXPECT_TRUE(g_pSoundManager->PlaySound("UI.bad", 1.0f).IsEmpty());
        EXPECT_EQ(CQvEFileManager::GetOpenFileCount(), openFiles);
        int mentions = 0;
        for (const std::string& line : trace.Lines())
            mentions += line.find(path) != std::string::npos;
        EXPECT_EQ(mentions, 1);
        if (c.line)
            EXPECT_TRUE(trace.Contains("#![CQvESoundManager] No se puede leer el sonido '" + path + "': " + c.line));
        // The next file of the name is a new effect's.
        TQvEDArray<CQvESubEffect*>& parts = CQvEEffect("UI.bad").Get()->m_arrSubEffects;
        for (CQvESubEffect* part : parts)
            delete part;
        parts.SetCount(0);
    }
    // A name that is neither an effect nor an Ogg file plays nothing and creates nothing.
    EXPECT_TRUE(g_pSoundManager->PlaySound("UI.nothing", 1.0f).IsEmpty());
    EXPECT_EQ(m_pScene->FindByNameKey(CQvEEffectResource::s_iType, "UI.nothing"), nullptr);
    EXPECT_TRUE(Listen(5).Silent());
}

TEST_F(SoundManagerTest, RegisteredFilesJoinTheLastSoundOfTheirEffectOnce)
{
    EXPECT_TRUE(g_pSoundManager->AddSoundFile("PASLAR", "sfx\\comments\\PASLAR01.ogg"));
    EXPECT_TRUE(g_pSoundManager->AddSoundFile("PASLAR", "sfx\\comments\\PASLAR02.ogg"));
    EXPECT_TRUE(g_pSoundManager->AddSoundFile("paslar", "sfx\\comments\\PASLAR01.ogg"));
    CQvEEffectResource* effect = CQvEEffect("PASLAR").Get();
    ASSERT_NE(effect, nullptr);
    ASSERT_EQ(effect->m_arrSubEffects.count, 1u);
    const CQvESound& sound = *SoundOf("PASLAR");
    ASSERT_EQ(sound.m_arrSounds.count, 2u);
    EXPECT_EQ(sound.m_arrSounds[0].m_fDistMin, -FLT_MAX);
    EXPECT_EQ(sound.m_arrSounds[1].m_fDistMax, FLT_MAX);
    // The defaults of the "sound" structure.
    EXPECT_TRUE(sound.m_bAffectedByGlobalPitch);
    EXPECT_EQ(sound.m_fMinPeriod, 0.0f);
    EXPECT_EQ(sound.m_tGain.m_tFunction.Evaluate(3.0f), 1.0f);
    EXPECT_EQ(sound.m_fDistMax, 100.0f);

    // An effect that ends in another kind of part gets a sound after it.
    auto* shake = new CQvEShake;
    effect->m_arrSubEffects.Append(shake);
    g_pSoundManager->AddSoundFile("PASLAR", "sfx\\comments\\PASLAR03.ogg");
    ASSERT_EQ(effect->m_arrSubEffects.count, 3u);
    EXPECT_EQ(SoundOf("PASLAR")->m_arrSounds.count, 1u);
}

TEST_F(SoundManagerTest, InterfaceSoundsAreRegisteredFromTheirFolderAndReadFromPackagesToo)
{
    const std::string tone = MakeOggTone(0.25f);
    WriteFile("sfx/UI/drag_ok.ogg", tone);
    WriteFile("sfx/UI/a.b.ogg", tone);
    WriteFile("sfx/UI/notes.txt", "not a sound");
    QVN_LoadUISounds("sfx\\UI");
    EXPECT_NE(SoundOf("UI.drag_ok"), nullptr);
    ASSERT_NE(SoundOf("UI.a.b"), nullptr);
    EXPECT_EQ(SoundOf("UI.a.b")->m_arrSounds[0].m_Name, "sfx\\UI\\a.b.ogg");
    EXPECT_EQ(SoundOf("UI.notes"), nullptr);
    CQvEEffectHandle handle = g_pSoundManager->PlaySound("UI.drag_ok", 1.0f);
    EXPECT_FALSE(handle.IsEmpty());
    EXPECT_GT(Listen(5).peak, 4000);

    ASSERT_TRUE(m_tFiles.AddPackage("SOUNDS", {{"sfx/pkg/penalty_in.ogg", tone}}));
    g_pSoundManager->AddSound("UI.from_package", "sfx\\pkg\\penalty_in.ogg");
    EXPECT_FALSE(g_pSoundManager->PlaySound("UI.from_package", 1.0f).IsEmpty());
    // A file named by its path plays through an effect made on first use.
    WriteFile("sfx/ui/play_match_middle.ogg", tone);
    EXPECT_FALSE(g_pSoundManager->PlaySound("sfx\\ui\\play_match_middle.ogg", 1.0f).IsEmpty());
    EXPECT_NE(SoundOf("sfx\\ui\\play_match_middle.ogg"), nullptr);

    // The working folder's interface sounds play under the names the interface asks for.
    std::string game = QV_SOURCE_DIR + "/game";
    std::replace(game.begin(), game.end(), '/', '\\');
    ASSERT_TRUE(CQvEFileManager::SetDirectory(game.c_str(), true));
    QVN_LoadUISounds("sfx\\UI");
    for (const char* name : {"penalty_in", "penalty_out", "drag_ok", "drag_error"})
    {
        SCOPED_TRACE(name);
        EXPECT_FALSE(g_pSoundManager->PlaySound(("UI." + std::string(name)).c_str(), 1.0f).IsEmpty());
    }
    CQvEFileManager::SetDirectory(m_tFiles.Dir().Program().c_str(), true);
}

TEST_F(SoundManagerTest, ASoundFilePlaysOnceAsASoundOfTheDefaultsWhoseOnlyFileItIs)
{
    const std::string path = WriteFile("Sfx/Tutorials/intro_01.ogg", MakeOggTone(0.25f));
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE(round);
        CQvEEffectHandle handle = g_pSoundManager->PlaySoundFile(path.c_str());
        ASSERT_FALSE(handle.IsEmpty());
        const SHeard heard = Listen(40);
        EXPECT_GT(heard.peak, 4000);
        EXPECT_NEAR(heard.Span(), kToneFrames, kRate / 100);
        EXPECT_TRUE(handle.IsEmpty());
    }
    const CQvESound* sound = SoundOf(path.c_str());
    ASSERT_NE(sound, nullptr);
    ASSERT_EQ(sound->m_arrSounds.count, 1u);
    EXPECT_EQ(sound->m_arrSounds[0].m_Name, path.c_str());
    EXPECT_FALSE(sound->m_bLoop);
    EXPECT_EQ(sound->m_fDistMax, 100.0f);
    // A missing voice plays nothing.
    EXPECT_TRUE(g_pSoundManager->PlaySoundFile("Sfx\\Tutorials\\none_01.ogg").IsEmpty());
    EXPECT_TRUE(g_pSoundManager->PlaySoundFile(nullptr).IsEmpty());
}

TEST_F(SoundManagerTest, WithoutADeviceEveryCallSucceedsSilentlyWithEmptyHandles)
{
    const std::string path = WriteFile("sfx/tone.ogg", MakeOggTone(0.25f));
    g_pSoundManager->Shutdown();
    {
        CTraceCapture trace;
        if (!g_pSoundManager->Init(nullptr, 1024, 128, 2, 0, false))
            EXPECT_TRUE(
                trace.Contains("#![CQvESoundManager] No hay dispositivo de sonido: el juego sigue sin sonido."));
        else
            g_pSoundManager->Shutdown();
    }
    ASSERT_FALSE(g_pSoundManager->IsEnabled());
    EXPECT_TRUE(g_pSoundManager->AddSoundFile("tone", path.c_str()));
    EXPECT_TRUE(g_pSoundManager->PlaySound("tone", 1.0f).IsEmpty());
    EXPECT_TRUE(CQvEEffect("tone").CreateInstance(nullptr, CQvEVector3(0, 0, 0)).IsEmpty());
    CQvEEffectHandle handle;
    g_pSoundManager->FadeLoopedSound(handle, CQvEEffect("tone"), 1.0f, 0.1f);
    EXPECT_TRUE(handle.IsEmpty());
    g_pSoundManager->FrameMove(kStep);
    handle.Release();
    // A sound that plays when the device goes ends at its next step.
    ASSERT_TRUE(g_pSoundManager->InitLoopback(kRate, 4));
    CQvEEffectHandle playing = g_pSoundManager->PlaySound("tone", 1.0f);
    ASSERT_FALSE(playing.IsEmpty());
    g_pSoundManager->Shutdown();
    Frame();
    EXPECT_TRUE(playing.IsEmpty());
}

} // namespace
