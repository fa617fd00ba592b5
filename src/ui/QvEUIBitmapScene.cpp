#include "ui/QvEUIBitmapScene.h"

#include "ui/QvEUIImageLookup.h"

int32_t CQvEUIBitmapScene::s_iType = -1;

void CQvEUIBitmapScene::Bitmap::AfterRead()
{
    // A bitmap that names its texture keeps it; one known only by name takes the loaded image's.
    if (m_Name.IsEmpty() || !m_tTexture.IsEmpty())
        return;
    SQvEUINamedImage found;
    if (!QvEUIFindImage(m_Name.c_str(), found) || !found.m_pTexture)
        return;
    m_tTexture = *found.m_pTexture;
    m_tTexCoords = found.m_tTexRect;
}

CQvEUIBitmapScene::CQvEUIBitmapScene() = default;

CQvEUIBitmapScene::~CQvEUIBitmapScene() = default;
