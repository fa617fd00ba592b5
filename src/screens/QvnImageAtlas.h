// The interface's image registry: images by name, each a rectangle of an
// atlas texture.
#pragma once

#include <cstdint>

class CQvETexture;

struct SQvnImage
{
    CQvETexture* m_pTexture = nullptr;
    // The image's rectangle in its texture, in pixels.
    int32_t m_iLeft = 0;
    int32_t m_iTop = 0;
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    // The texture's size in pixels.
    int32_t m_iTextureWidth = 0;
    int32_t m_iTextureHeight = 0;
};

class CQvnImageAtlas
{
public:
    // The image of that name, or the registry's default image.
    static const SQvnImage& Find(const char* name);
    // Registers (or replaces) the image of that name.
    static void AddImage(const char* name, const SQvnImage& image);
    // Whether an image of that name is registered.
    static bool Has(const char* name);
};

// The registry's lookup for the interface (installed at start-up).
struct SQvEUINamedImage;
bool QvnFindUIImage(const char* name, SQvEUINamedImage& out);

// Every atlas lets go of its texture and the registry is emptied.
void ClearImageAtlases();

namespace QvnUI {
// Selects a standard mouse cursor (0: the general one).
void SetCursor(int32_t type);
} // namespace QvnUI
