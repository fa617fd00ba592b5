#pragma once
// The configuration options the game model reads. The application copies
// them from its configuration after reading it; the defaults are the
// configuration's own.
#include <cstdint>

struct SQvnGameOptions
{
    bool bUIHighQuality = false;
    bool bAntiAliasing = false;
    bool bDisableTitleArea = false;
    bool bDisableWelcomeMsgs = false;
    bool bEnableExtraDraws = false;
    bool bEnableExtraPrizes = false;
    bool bAutosave = true;
    bool bDisableMod = false;
    // The Lua console may be opened ("enable_console").
    bool bEnableConsole = false;
    // The option "TOOLTIPS": callouts show without their animations (the configuration's "disable_tooltips").
    bool bDisableTooltips = false;
    // The title's video plays on any machine ("force_main_menu_video").
    bool bForceMainMenuVideo = false;
    // The new game's help overlay is still to be shown once ("show_overlay").
    bool bShowOverlay = true;
    int32_t iDifficulty = 2;
    int32_t iFrameRateLimit = 1000;
    int32_t iVideoAntialiasing = 0;
    int32_t iVideoShadowQuality = 0;
    // A seed of the test switch QV_SEED for every random generator, in place of the clock.
    bool bFixedSeed = false;
    uint32_t uSeed = 0;
};

SQvnGameOptions& QvnGameOptions();
