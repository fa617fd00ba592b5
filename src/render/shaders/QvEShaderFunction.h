// One HLSL fragment: its text, the name of its entry function and the
// standard variables that function reads and writes.
#pragma once

#include <string>
#include <vector>

#include "core/QvEString.h"
#include "render/shaders/QvEShaderSignature.h"

class CQvEShaderFunction
{
public:
    enum EStage
    {
        STAGE_VERTEX = 0,
        STAGE_PIXEL = 1,
    };

    // Parses the text: entry name and signature. ref (may be null) gives the
    // "TEXCOORD" indices of variables already placed elsewhere. True on success.
    bool Compute(int stage, const CQvEShaderSignature* ref);

    // The text without comments, cut into tokens.
    static std::vector<std::string> Tokenise(const char* text);

    CQvEString m_Source;
    CQvEString m_sEntry;
    CQvEShaderSignature m_tSignature;
};
