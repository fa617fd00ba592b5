// The game's configuration: the engine's keys and the game's options.
#pragma once

#include <cstdint>

#include "app/QvEConfig.h"

class CQvnConfig : public CQvEConfig
{
public:
    CQvnConfig();
    ~CQvnConfig() override;

    bool m_bUIHighQuality = false;
    bool m_bAntiAliasing = false;
    bool m_bShowMockups = false;
    bool m_bDisableTitleArea = false;
    bool m_bEnableConsole = false;
    bool m_bAutosave = false;
    bool m_bShowOverlay = false;
    bool m_bDisableTooltips = false;
    bool m_bDisableWelcomeMsgs = false;
    bool m_bDisableMod = false;
    int32_t m_iDifficulty = 0;
    float m_fCommentsVolume = 0.0f;
    // Not in the file.
    int32_t m_iFrameRateLimit;
    float m_fMatchTimeFactor;
    bool m_bPostRender;
    float m_fCommentsVolumeES;
    float m_fCommentsVolumeIT;
    int32_t m_iCrowdQuality = 0;
    bool m_bEnableExtraDraws = false;
    bool m_bEnableExtraPrizes = false;
    int32_t m_iSimDefaultCamera = 0;
    bool m_bForceMainMenuVideo = false;
    // The 3-D match's world scale; not a key of the file.
    float m_fWorldScale = 1.0f;

    // The commentary volume for the data's local country: the Italian
    // factor for country 1, the Spanish one otherwise.
    float GetCommentsVolume(int32_t localCountry) const;
};

// Appends the game's option keys to the "config" structure.
void AddGameConfigKeys(CQvEPropertyStruct* config);
