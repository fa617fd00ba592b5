#include "app/QvEConfig.h"

#include <cstdio>
#include <string>

#include "core/QvELog.h"
#include "core/files/QvEFileManager.h"
#include "core/files/QvEUtilFileTXT.h"
#include "core/files/QvEZip.h"
#include "game/QvnUserFolders.h"
#include "platform/win/Files.h"
#include "reflection/QvEPropertyBasic.h"
#include "reflection/QvEPropertyStruct.h"
#include "registry/catalog/Catalog.h"

using namespace qvcatalog;

CQvEConfig::CQvEConfig() = default;

CQvEConfig::~CQvEConfig() = default;

CQvEPropertyStruct* BuildResolutionStruct()
{
    static CQvEPropertyStruct* s_pResolution = nullptr;
    return FirstUseStruct(s_pResolution, "resolution", [](CQvEPropertyStruct* s) {
        FieldDefault(s, "width", QV_OFFSET(CQvEResolution, m_iWidth), CQvEPropertyInt::Instance(), int32_t(1024));
        FieldDefault(s, "height", QV_OFFSET(CQvEResolution, m_iHeight), CQvEPropertyInt::Instance(), int32_t(768));
        s->SetCompact(true);
    });
}

CQvEPropertyStruct* BuildConfigStruct()
{
    static CQvEPropertyStruct* s_pConfig = nullptr;
    return FirstUseStruct(s_pConfig, "config", [](CQvEPropertyStruct* s) {
        typedef CQvEConfig C;
        CQvEPropertyBool* b = CQvEPropertyBool::Instance();
        CQvEPropertyInt* i = CQvEPropertyInt::Instance();
        CQvEResolution resolution;
        resolution.m_iWidth = 1024;
        resolution.m_iHeight = 768;
        FieldDefault(s, "video_resolution", QV_OFFSET(C, m_tResolution), BuildResolutionStruct(), resolution);
        FieldDefault(s, "video_full_screen", QV_OFFSET(C, m_bFullScreen), b, true);
        FieldDefault(s, "video_texture_quality", QV_OFFSET(C, m_iTextureQuality), i, int32_t(2));
        FieldDefault(s, "video_environment_quality", QV_OFFSET(C, m_iEnvironmentQuality), i, int32_t(1));
        FieldDefault(s, "video_shadow_quality", QV_OFFSET(C, m_iShadowQuality), i, int32_t(0));
        FieldDefault(s, "video_water_quality", QV_OFFSET(C, m_iWaterQuality), i, int32_t(0));
        // Written before the post-render key although it follows it in memory.
        FieldDefault(s, "video_antialiasing", QV_OFFSET(C, m_iAntialiasing), i, int32_t(0));
        FieldDefault(s, "video_post_render_quality", QV_OFFSET(C, m_iPostRenderQuality), i, int32_t(0));
        FieldDefault(s, "video_anisotropic", QV_OFFSET(C, m_iAnisotropic), i, int32_t(0));
        FieldDefault(s, "video_vsync", QV_OFFSET(C, m_bVSync), b, false);
        FieldDefault(s, "video_gamma", QV_OFFSET(C, m_iGamma), i, int32_t(100));
        FieldDefault(s, "auto_config", QV_OFFSET(C, m_iAutoConfig), i, int32_t(0));
        FieldDefault(s, "auto_config_steps", QV_OFFSET(C, m_iAutoConfigSteps), i, int32_t(0));
        FieldDefault(s, "audio_sound_driver_quality", QV_OFFSET(C, m_iSoundDriverQuality), i, int32_t(0));
        FieldDefault(s, "audio_eax_quality", QV_OFFSET(C, m_iEAXQuality), i, int32_t(0));
        FieldDefault(s, "audio_sound_gain", QV_OFFSET(C, m_iSoundGain), i, int32_t(100));
        FieldDefault(s, "audio_music_gain", QV_OFFSET(C, m_iMusicGain), i, int32_t(80));
    });
}

bool ReadConfigFile(CQvEConfig& config, const char* path, int32_t desktopWidth, int32_t desktopHeight)
{
    CQvEPropertyStruct* schema = BuildConfigStruct();
    // The user's own file, never one that a package happens to hold.
    PushSleep(path);
    const bool exists = CQvEFileManager::Exists(path);
    if (exists)
    {
        CQvEUtilFileTXT file(path);
        CQvEString token;
        schema->Read(file, token, &config);
    }
    PopSleep(path);
    if (!exists)
    {
        LogPrintf("#\xA1[CQvEScene] Fichero '%s' no encontrado.\n", path);
        schema->SetDefaults(&config);
        config.m_tResolution.m_iWidth = desktopWidth;
        config.m_tResolution.m_iHeight = desktopHeight;
    }
    return exists;
}

bool WriteConfigFile(const CQvEConfig& config, const char* path)
{
    const std::string target = plat::ResolveDiskPath(path);
    const std::string temporary = target + ".tmp";
    bool written = false;
    if (FILE* file = std::fopen(temporary.c_str(), "w"))
    {
        BuildConfigStruct()->Write(file, 0, &config);
        const bool flushed = std::fflush(file) == 0 && !std::ferror(file);
        written = std::fclose(file) == 0 && flushed;
        written = written && std::rename(temporary.c_str(), target.c_str()) == 0;
        if (!written)
            std::remove(temporary.c_str());
    }
    if (!written)
        LogPrintf("#\xA1[CQvEScene] Imposible sobreescribir '%s'.\n", path);
    return written;
}

CQvEString BuildConfigPath()
{
    CQvEString path = GetUserDocumentsFolder(true);
    path += "config.txt";
    return path;
}
