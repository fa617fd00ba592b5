// The interface's images by name, for the layers below the image atlases:
// the atlases install the lookup at start-up.
#pragma once

#include "core/math/QvEMath.h"

class CQvETexture;

struct SQvEUINamedImage
{
    // The atlas texture; not owned.
    const CQvETexture* m_pTexture = nullptr;
    // The image's part of the texture, as fractions of it.
    CQvEBox2 m_tTexRect{0.0f, 0.0f, 1.0f, 1.0f};
    // The image's size in pixels.
    float m_fWidth = 0.0f;
    float m_fHeight = 0.0f;
};

// True with the image when one of that name is known.
using PFNQvEUIFindImage = bool (*)(const char* name, SQvEUINamedImage& out);
extern PFNQvEUIFindImage g_pfnQvEUIFindImage;

// The lookup through the installed function; false without one.
bool QvEUIFindImage(const char* name, SQvEUINamedImage& out);
