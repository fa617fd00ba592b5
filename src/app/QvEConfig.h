// The engine's configuration: the video and audio keys of config.txt.
#pragma once

#include <cstdint>

#include "core/QvEString.h"
// The resolution type is the device wrapper's.
#include "render/QvED3DDevice.h"

class CQvEPropertyStruct;

class CQvEConfig
{
public:
    CQvEConfig();
    virtual ~CQvEConfig();

    CQvEResolution m_tResolution;
    bool m_bFullScreen = false;
    int32_t m_iTextureQuality = 0;
    int32_t m_iEnvironmentQuality = 0;
    int32_t m_iShadowQuality = 0;
    int32_t m_iWaterQuality = 0;
    int32_t m_iPostRenderQuality = 0;
    int32_t m_iAnisotropic = 0;
    int32_t m_iAntialiasing = 0;
    bool m_bVSync = false;
    int32_t m_iGamma = 0;
    int32_t m_iAutoConfig = 0;
    int32_t m_iAutoConfigSteps = 0;
    int32_t m_iSoundDriverQuality = 0;
    int32_t m_iEAXQuality = 0;
    int32_t m_iSoundGain = 0;
    int32_t m_iMusicGain = 0;
};

// The "config" structure with the engine's keys (the game appends its own),
// and the compact "resolution" structure; both made on first use.
CQvEPropertyStruct* BuildConfigStruct();
CQvEPropertyStruct* BuildResolutionStruct();

// Reads config.txt from the disk (never from a package) through the
// "config" structure: keys present take their values, missing keys their
// defaults. A missing file is logged, every key takes its default and the
// resolution becomes the desktop size. Returns whether the file existed.
bool ReadConfigFile(CQvEConfig& config, const char* path, int32_t desktopWidth, int32_t desktopHeight);

// Writes every key of the configuration to the file. The text goes to a
// temporary file first, which replaces the file only once it is complete,
// so a failed write leaves the old file as it was. False (and a log line)
// on failure.
bool WriteConfigFile(const CQvEConfig& config, const char* path);

// The path of config.txt: in the user's folder below the documents folder
// (the folders are made when missing), else in the working folder.
CQvEString BuildConfigPath();
