// The interface's image registry: every picture of the game's windows by
// name ("general\slider", "media"), each a rectangle of an atlas texture,
// read from the atlas descriptions of "textures" (and of each mod) and from
// the loose pictures of their "ui_qv" folder; and the small table of text
// styles of the scripted labels and buttons.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "core/QvEString.h"
#include "core/math/QvEMath.h"
#include "render/textures/QvETexture.h"

namespace pugi {
class xml_document;
}
class CQvEUIButton;
class CQvEUIElement;
class CQvEUIFrame;
class CQvEUIIcon;
class CQvEUIImage;
class CQvEUILabel;

// One named image. Copies share the texture (one reference each).
struct SAtlasImage
{
    // The atlas's image path as read (without extension for the game's own
    // atlases), or the loose picture's key.
    CQvEString m_sTextureName;
    // The rectangle in pixels of the texture.
    float m_fX = 0.0f;
    float m_fY = 0.0f;
    float m_fW = 0.0f;
    float m_fH = 0.0f;
    CQvETexture m_tTexture;

    // The texture's size in pixels; 0 while it has none.
    void GetTextureSize(float& width, float& height) const;
    // The rectangle as fractions of the texture: top-left and bottom-right.
    // A texture without a size (a stand-in made in memory) is used whole.
    CQvEBox2 GetTexCoords() const;
};

class CQvnImageAtlas
{
public:
    static CQvnImageAtlas& GetInstance();

    // Reads every "*.xml" atlas of the folder and the loose pictures of its
    // "ui_qv" sub-folder. A mod's folder is given with prefixWithFolder: its
    // textures are named with the folder in front.
    void Init(const char* folder, bool prefixWithFolder);
    // Registers the images of one atlas document; folder: the mod's, or null.
    // False when the document is refused (its image path leaves the mod's folder).
    bool ParseString(const pugi::xml_document& document, const char* folder);
    // Registers the loose pictures of the sub-folder under "<sub>\<name>".
    void ReadDirectory(const char* folder, const char* sub);
    // Every image under "<from>\..." (letters in any case) also under "<to>\...".
    void AliasFolder(const char* from, const char* to);

    // The image of that name, or the default image (no texture, no size).
    const SAtlasImage& GetImage(const char* name) const;
    bool Has(const char* name) const;
    // Registers (or replaces) the image under that name.
    void AddImage(const char* name, const SAtlasImage& image);
    uint32_t GetCount() const { return static_cast<uint32_t>(m_mapImages.size()); }

    // The state image shows the atlas image on layer 0 (paint E_BITMAP), with
    // two 9-slice borders in pixels.
    static void SetStateImage(CQvEUIImage& image, const char* name, const CQvEVector2& border1,
                              const CQvEVector2& border2);
    // The same on one layer of a shader-painted image (E_BITMAP_SHADER);
    // mirrored left to right on request.
    static void SetLayerImage(CQvEUIImage& image, uint32_t layer, const char* name, const CQvEVector2& border1,
                              const CQvEVector2& border2, bool mirror);

    // New elements without a parent; null when the image is not registered.
    static CQvEUIIcon* CreateQvEUIIcon(const char* name, const CQvEVector2& border1 = CQvEVector2(0.0f, 0.0f),
                                       const CQvEVector2& border2 = CQvEVector2(0.0f, 0.0f));
    static CQvEUIFrame* CreateQvEUIFrame(const char* name, const CQvEVector2& border1 = CQvEVector2(0.0f, 0.0f),
                                         const CQvEVector2& border2 = CQvEVector2(0.0f, 0.0f));
    static CQvEUIButton* CreateImageButton(const char* on, const char* off, const char* over);
    static CQvEUIButton* CreateButton(const char* caption, const char* style);
    static CQvEUILabel* CreateLabel(const char* text, const char* style);
    // The style's font and white text; then the element fits its caption.
    static void ApplyTextStyle(CQvEUIElement* element, const char* style);

private:
    CQvnImageAtlas() = default;
    friend void ClearImageAtlases();

    std::map<std::string, SAtlasImage> m_mapImages;
    SAtlasImage m_tDefault;
};

// The start-up loading: the game's atlases, then the cups' images of every
// "copas_<n>" folder also under "copas".
void QvnLoadImageAtlases();

// Hands the match its atlas frames and icons (done when the program starts).
void QvnInstallMatchWidgets();

// The registry's lookup for the interface (installed at start-up).
struct SQvEUINamedImage;
bool QvnFindUIImage(const char* name, SQvEUINamedImage& out);

// The registry lets go of every texture and is emptied (the program's end).
void ClearImageAtlases();
