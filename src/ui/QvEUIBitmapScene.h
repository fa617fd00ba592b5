// One bitmap of the user-interface atlas, held as a scene object.
#pragma once

#include <cstdint>

#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "reflection/QvEGenericObject.h"
#include "render/textures/QvETexture.h"

class CQvEUIBitmapScene : public CQvEGenericObject
{
public:
    class Bitmap
    {
    public:
        // A bitmap known only by name takes the texture and part of the loaded image of that name.
        void AfterRead();

        CQvEString m_Name;
        CQvETexture m_tTexture;
        CQvEBox2 m_tTexCoords{0.0f, 0.0f, 0.0f, 0.0f};
        CQvEVector2 m_vNoScalableLU{0.0f, 0.0f};
        CQvEVector2 m_vNoScalableRD{0.0f, 0.0f};
    };

    CQvEUIBitmapScene();
    ~CQvEUIBitmapScene() override;

    static int32_t s_iType;

    Bitmap m_tBitmap;
    CQvEVector2 m_vTexMinLinked{0.0f, 0.0f};
    CQvEVector2 m_vTexSize{0.0f, 0.0f};
};
