#include "app/QvnConfig.h"

#include "reflection/QvEPropertyBasic.h"
#include "reflection/QvEPropertyStruct.h"
#include "registry/catalog/Catalog.h"

using namespace qvcatalog;

CQvnConfig::CQvnConfig()
    : m_iFrameRateLimit(1000), m_fMatchTimeFactor(1.0f), m_bPostRender(true), m_fCommentsVolumeES(0.65f),
      m_fCommentsVolumeIT(1.0f)
{
}

CQvnConfig::~CQvnConfig() = default;

float CQvnConfig::GetCommentsVolume(int32_t localCountry) const
{
    return m_fCommentsVolume * (localCountry == 1 ? m_fCommentsVolumeIT : m_fCommentsVolumeES);
}

void AddGameConfigKeys(CQvEPropertyStruct* s)
{
    typedef CQvnConfig C;
    CQvEPropertyBool* b = CQvEPropertyBool::Instance();
    CQvEPropertyInt* i = CQvEPropertyInt::Instance();
    CQvEPropertyFloat* f = CQvEPropertyFloat::Instance();
    FieldDefault(s, "ui_high_quality", QV_OFFSET(C, m_bUIHighQuality), b, false);
    FieldDefault(s, "anti_aliasing", QV_OFFSET(C, m_bAntiAliasing), b, false);
    FieldDefault(s, "show_mockups", QV_OFFSET(C, m_bShowMockups), b, false);
    FieldDefault(s, "disable_title_area", QV_OFFSET(C, m_bDisableTitleArea), b, false);
    FieldDefault(s, "enable_console", QV_OFFSET(C, m_bEnableConsole), b, false);
    FieldDefault(s, "autosave", QV_OFFSET(C, m_bAutosave), b, true);
    FieldDefault(s, "show_overlay", QV_OFFSET(C, m_bShowOverlay), b, true);
    FieldDefault(s, "disable_tooltips", QV_OFFSET(C, m_bDisableTooltips), b, false);
    FieldDefault(s, "disable_welcome_msgs", QV_OFFSET(C, m_bDisableWelcomeMsgs), b, false);
    FieldDefault(s, "disable_mod", QV_OFFSET(C, m_bDisableMod), b, false);
    FieldDefault(s, "difficulty", QV_OFFSET(C, m_iDifficulty), i, int32_t(2));
    // Registered before the commentary keys although they follow them in memory.
    FieldDefault(s, "crowd_quality", QV_OFFSET(C, m_iCrowdQuality), i, int32_t(2));
    FieldDefault(s, "post_render", QV_OFFSET(C, m_bPostRender), b, true);
    FieldDefault(s, "comments_volume", QV_OFFSET(C, m_fCommentsVolume), f, 1.0f);
    FieldDefault(s, "comments_volume_es", QV_OFFSET(C, m_fCommentsVolumeES), f, 0.65f);
    FieldDefault(s, "comments_volume_it", QV_OFFSET(C, m_fCommentsVolumeIT), f, 1.0f);
    FieldDefault(s, "enable_extra_draws", QV_OFFSET(C, m_bEnableExtraDraws), b, false);
    FieldDefault(s, "enable_extra_prizes", QV_OFFSET(C, m_bEnableExtraPrizes), b, false);
    FieldDefault(s, "sim_default_camera", QV_OFFSET(C, m_iSimDefaultCamera), i, int32_t(1));
    FieldDefault(s, "force_main_menu_video", QV_OFFSET(C, m_bForceMainMenuVideo), b, false);
}
