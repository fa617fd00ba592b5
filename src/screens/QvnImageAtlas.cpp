#include "screens/QvnImageAtlas.h"

#include <map>
#include <string>

#include "ui/QvEUIImageLookup.h"

namespace {
std::map<std::string, SQvnImage>& Images()
{
    static std::map<std::string, SQvnImage> s_images;
    return s_images;
}
} // namespace

// Pending: the interface widgets read their atlases into the registry; until they exist only the images added by
// name are known, and every other name gives the default image, which has no texture.
const SQvnImage& CQvnImageAtlas::Find(const char* name)
{
    static const SQvnImage s_default;
    if (!name)
        return s_default;
    const auto it = Images().find(name);
    return it == Images().end() ? s_default : it->second;
}

void CQvnImageAtlas::AddImage(const char* name, const SQvnImage& image)
{
    if (name)
        Images()[name] = image;
}

bool CQvnImageAtlas::Has(const char* name) { return name && Images().count(name) != 0; }

bool QvnFindUIImage(const char* name, SQvEUINamedImage& out)
{
    if (!CQvnImageAtlas::Has(name))
        return false;
    const SQvnImage& image = CQvnImageAtlas::Find(name);
    if (!image.m_pTexture)
        return false;
    out.m_pTexture = image.m_pTexture;
    out.m_tTexRect = CQvEBox2(0.0f, 0.0f, 1.0f, 1.0f);
    if (image.m_iTextureWidth > 0 && image.m_iTextureHeight > 0)
    {
        const float w = static_cast<float>(image.m_iTextureWidth);
        const float h = static_cast<float>(image.m_iTextureHeight);
        out.m_tTexRect = CQvEBox2(image.m_iLeft / w, image.m_iTop / h, (image.m_iLeft + image.m_iWidth) / w,
                                  (image.m_iTop + image.m_iHeight) / h);
    }
    out.m_fWidth = static_cast<float>(image.m_iWidth);
    out.m_fHeight = static_cast<float>(image.m_iHeight);
    return true;
}

void ClearImageAtlases() { Images().clear(); }

// Pending: the standard mouse cursors come with the interface widgets.
void QvnUI::SetCursor(int32_t) {}
