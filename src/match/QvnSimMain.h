// The 3-D match controller: builds and drives the match's state machine,
// owns the worker pool and the objects a match keeps between matches.
#pragma once

#include <cstdint>
#include <utility>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/QvEThreadPool.h"

class CQvBall;
class CQvCamp;
class CQvCamera;
class CQvScoreBoard;
class CQvnPartido;
class CQvnProvisionalClassification;
class CQvEFont;
class CQvSoccerTeam;

// What the match asks of the application, installed when the program starts.
class IQvnSimApp
{
public:
    virtual ~IQvnSimApp() = default;
    // The configuration's world scale (not a saved key).
    virtual float GetWorldScale() { return 1.0f; }
    // The application's text font and scale while the match runs ("h1", 0.3).
    virtual void SetMatchFont() {}
    // The file layer's keep-alive callback that draws a loading frame.
    virtual void SetLoadingKeepAlive(bool /*installed*/) {}
    // The scene's post-render object, when "post_render" is on and the device
    // has pixel shaders 3.0.
    virtual void EnsurePostRender() {}
    // "ui_high_quality", and whether high-quality drawing may be on again
    // (that key, the device's capability and no video anti-aliasing).
    virtual bool IsUIHighQuality() { return false; }
    virtual bool IsHighQualityDrawingAllowed() { return false; }
    // Writes the configuration file (the camera mode changed in the match).
    virtual void SaveConfig() {}
    // The application's running time in seconds (the commentary's clock).
    virtual float GetApplicationTime();
    // "comments_volume", "comments_volume_es" and "comments_volume_it".
    virtual void GetCommentsVolumes(float& volume, float& spanish, float& italian)
    {
        volume = 1.0f;
        spanish = 0.65f;
        italian = 1.0f;
    }
    // The application's clear colour (ARGB); 0 clears the whole block.
    virtual void SetClearColor(uint32_t /*argb*/) {}
    // "crowd_quality": 0 the lowest, 2 or more the highest.
    virtual int32_t GetCrowdQuality() { return 2; }
    // The game's dialog with the title, the text and the buttons "ok" and
    // "cancel", bound to the Match state's OnExitConfirmed and OnExitCancelled.
    virtual void OpenLeaveDialog(const CQvEString& /*title*/, const CQvEString& /*text*/) {}
    // Calls the script function of the screen registered under the name.
    virtual void CallScreenFunction(const char* /*screen*/, const char* /*function*/) {}
    // A font of the application's font list by name (null when it has none).
    virtual CQvEFont* GetFont(const char* /*name*/) { return nullptr; }
    // The match-marker option: 1 a ring on the grass, any other value the 3-D marker.
    virtual int32_t GetMatchMarker() { return 1; }
};
void QvnSetSimApp(IQvnSimApp* app);
IQvnSimApp& QvnSimApp();

class CQvnSimMain
{
public:
    CQvnSimMain();
    virtual ~CQvnSimMain();
    CQvnSimMain(const CQvnSimMain&) = delete;
    CQvnSimMain& operator=(const CQvnSimMain&) = delete;

    // Starts a match of the main object's current fixture; false (with a
    // trace line) when there is none.
    bool Initialize();
    void Update(float dt);
    // Ends a match; nothing happens without an Initialize before it.
    void Shutdown();
    void RequestExit(const CQvEString& screen);
    // Listener of "ON_FINISH": the match part is over.
    void OnFinish(int period);

    CQvBall* m_pBall = nullptr;
    CQvCamp* m_pCamp = nullptr;
    CQvCamera* m_pCamera = nullptr;
    CQvScoreBoard* m_pScoreBoard = nullptr;
    int32_t m_iPeriod = 0;
    CQvEThreadPool m_tThreadPool;
    CQvnPartido* m_pLastMatch = nullptr;
    bool m_bNewMatch = false;
    // The team that kicks off, drawn by the team start before it fires "IN_RESET".
    CQvSoccerTeam* m_pKickOffTeam = nullptr;
    // The provisional league table, kept while the controller lives.
    CQvnProvisionalClassification* m_pProvisional = nullptr;
    // Set, the players draw no discs under them during a slow-motion sequence.
    bool m_bDiscsHidden = false;
    // The kind of match: 0 a normal one; 5 one played without its scene effects
    // (no field shields, no night shadows).
    int32_t m_iMatchKind = 0;

    // Set while a match runs between Initialize and Shutdown.
    bool IsRunning() const { return m_bRunning; }
    // The generator's seed for the matches that follow (replays and checks of a
    // match need the same draws); 0 seeds each match from the clock.
    void SetSeed(uint32_t seed) { m_uSeed = seed; }
    uint32_t GetSeed() const { return m_uSeed; }

private:
    bool m_bRunning = false;
    uint32_t m_uSeed = 0;
};

// The one match controller; null before the application makes it.
extern CQvnSimMain* g_pQvnSimMain;
// Leave the match at the end of the current match frame.
extern bool g_bMatchExitRequested;
// The screen shown once the match is unloaded.
extern CQvEString g_sMatchNextScreen;
extern float g_fWorldScale;
extern float g_fWorldScale5;
