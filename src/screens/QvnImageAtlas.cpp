#include "screens/QvnImageAtlas.h"

#include <set>
#include <string>

#include <pugixml.hpp>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/QvECase.h"
#include "core/QvEProfiler.h"
#include "core/QvETrace.h"
#include "core/files/QvEFileManager.h"
#include "core/files/QvEFilePaths.h"
#include "game/QvnMain.h"
#include "ui/QvEUIFrame.h"
#include "ui/QvEUIImage.h"
#include "ui/QvEUIImageLookup.h"
#include "ui/controls/QvEUIButton.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

namespace {

CQvnImageAtlas* s_pInstance = nullptr;

// The text up to its last "." unless a "\" follows the dot.
std::string WithoutExtension(const std::string& path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || path.find('\\', dot) != std::string::npos)
        return path;
    return path.substr(0, dot);
}

float ReadCoordinate(const pugi::xml_node& node, const char* name)
{
    return static_cast<float>(std::strtod(node.attribute(name).as_string("0"), nullptr));
}

// A mod's image path stays inside the mod's folder: no root, no drive, no "..".
bool StaysInFolder(const std::string& path)
{
    if (path.empty() || path[0] == '\\' || path[0] == '/' || path.find(':') != std::string::npos)
        return path.empty();
    size_t start = 0;
    while (start <= path.size())
    {
        size_t end = path.find_first_of("\\/", start);
        if (end == std::string::npos)
            end = path.size();
        if (path.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    return true;
}

bool StartsWithNoCase(const std::string& text, const std::string& prefix)
{
    return text.size() >= prefix.size() && QvStrNICmp(text.c_str(), prefix.c_str(), prefix.size()) == 0;
}

// Every occurrence of `from` (letters in any case) replaced by `to`.
std::string ReplaceNoCase(const std::string& text, const std::string& from, const std::string& to)
{
    std::string out;
    size_t i = 0;
    while (i < text.size())
    {
        if (!from.empty() && QvStrNICmp(text.c_str() + i, from.c_str(), from.size()) == 0 &&
            text.size() - i >= from.size())
        {
            out += to;
            i += from.size();
        }
        else
            out += text[i++];
    }
    return out;
}

void SetLayer(CQvEUIImage& image, uint32_t layer, const SAtlasImage& atlas, const CQvEVector2& border1,
              const CQvEVector2& border2, bool mirror)
{
    CQvEUIImage::SFrame& frame = image.GetFrame(layer);
    frame.m_tTexture = atlas.m_tTexture;
    CQvEBox2 rect = atlas.GetTexCoords();
    if (mirror)
        std::swap(rect.min.x, rect.max.x);
    frame.m_tTexRect = rect;
    float tw = 0.0f, th = 0.0f;
    atlas.GetTextureSize(tw, th);
    // The borders as fractions of the texture; none on a texture without a size.
    frame.m_vBorderLU = CQvEVector2(tw > 0.0f ? border1.x / tw : 0.0f, th > 0.0f ? border1.y / th : 0.0f);
    frame.m_vBorderRD = CQvEVector2(tw > 0.0f ? border2.x / tw : 0.0f, th > 0.0f ? border2.y / th : 0.0f);
}

template <class T> T* CreateImageElement(const char* name, const CQvEVector2& border1, const CQvEVector2& border2)
{
    const CQvnImageAtlas& atlas = CQvnImageAtlas::GetInstance();
    if (!name || !atlas.Has(name))
        return nullptr;
    const SAtlasImage& image = atlas.GetImage(name);
    T* element = new T;
    CQvEUIImage& on = element->GetOrCreateState("on");
    SetLayer(on, 0, image, border1, border2, false);
    element->m_fWidth = image.m_fW;
    element->m_fHeight = image.m_fH;
    return element;
}

} // namespace

void SAtlasImage::GetTextureSize(float& width, float& height) const
{
    const CQvETextureResource* res = m_tTexture.m_pResource;
    width = res ? static_cast<float>(res->m_uWidth) : 0.0f;
    height = res ? static_cast<float>(res->m_uHeight) : 0.0f;
}

CQvEBox2 SAtlasImage::GetTexCoords() const
{
    float tw = 0.0f, th = 0.0f;
    GetTextureSize(tw, th);
    if (tw <= 0.0f || th <= 0.0f)
        return CQvEBox2(0.0f, 0.0f, 1.0f, 1.0f);
    return CQvEBox2(m_fX / tw, m_fY / th, (m_fX + m_fW) / tw, (m_fY + m_fH) / th);
}

CQvnImageAtlas& CQvnImageAtlas::GetInstance()
{
    if (!s_pInstance)
        s_pInstance = new CQvnImageAtlas;
    return *s_pInstance;
}

void CQvnImageAtlas::Init(const char* folder, bool prefixWithFolder)
{
    CQvEProfileScope scope("CQvnImageAtlas::Init");
    if (!folder)
        return;
    TQvEDArray<CQvEString> files;
    if (CQvEFileManager::PushDirectory(folder))
        CQvEFileManager::GetFilesFromWildcards(files, "*.xml", QVFILE_LIST_FILES);
    for (const CQvEString& file : files)
    {
        pugi::xml_document document;
        const bool parsed = CQvnMain::LoadDataXML(file.c_str(), document);
        CQvEFileManager::PopDirectory();
        if (parsed && !ParseString(document, prefixWithFolder ? folder : nullptr))
            TracePrintf("#¡CQvnImageAtlas: Atlas rechazado (%s\\%s)", folder, file.c_str());
        CQvEFileManager::PushDirectory(folder);
    }
    ReadDirectory(folder, "ui_qv");
    CQvEFileManager::PopDirectory();
}

bool CQvnImageAtlas::ParseString(const pugi::xml_document& document, const char* folder)
{
    CQvEProfileScope scope("CQvnImageAtlas::ParseString");
    const pugi::xml_node root = document.child("TextureAtlas");
    if (!root)
        return true;
    std::string imagePath = root.attribute("imagePath").as_string("");
    if (folder && !StaysInFolder(imagePath))
    {
        TracePrintf("#¡CQvnImageAtlas: imagePath fuera de la carpeta del mod (%s)", imagePath.c_str());
        return false;
    }
    if (!folder)
        imagePath = WithoutExtension(imagePath);
    const std::string texturePath = folder ? std::string(folder) + "\\" + imagePath : imagePath;
    const std::string prefix = WithoutExtension(imagePath) + "\\";
    bool first = true;
    for (const pugi::xml_node child : root.children())
    {
        if (child.type() != pugi::node_element)
            continue;
        CQvEProfileScope imageScope("Image");
        SAtlasImage image;
        image.m_sTextureName = texturePath.c_str();
        image.m_fX = ReadCoordinate(child, "x");
        image.m_fY = ReadCoordinate(child, "y");
        image.m_fW = ReadCoordinate(child, "w");
        image.m_fH = ReadCoordinate(child, "h");
        image.m_tTexture.Load(texturePath.c_str(), 0);
        if (CQvETextureResource* res = image.m_tTexture.m_pResource)
        {
            res->m_uFlags |= QV_TEXTURE_ONE_LEVEL;
            CQvEProfileScope request(first ? res->m_pShortName : "Restore");
            image.m_tTexture.Request();
        }
        first = false;
        const std::string name = child.attribute("n").as_string("");
        if (m_mapImages.count(name))
            TracePrintf("CQvnImageAtlas: Imagen ya existente (%s)", name.c_str());
        m_mapImages[name] = image;
        m_mapImages[prefix + name] = image;
    }
    return true;
}

void CQvnImageAtlas::ReadDirectory(const char* folder, const char* sub)
{
    CQvEProfileScope scope("CQvnImageAtlas::ReadDirectory");
    if (!CQvEFileManager::PushDirectory(sub))
    {
        CQvEFileManager::PopDirectory();
        return;
    }
    TQvEDArray<CQvEString> files;
    CQvEFileManager::GetFilesFromWildcards(files, "*.png", QVFILE_LIST_FILES);
    CQvEFileManager::GetFilesFromWildcards(files, "*.dds", QVFILE_LIST_FILES | QVFILE_LIST_APPEND);
    CQvEFileManager::GetFilesFromWildcards(files, "*.bmp", QVFILE_LIST_FILES | QVFILE_LIST_APPEND);
    CQvEFileManager::PopDirectory();
    CQvEFileManager::PopDirectory();
    for (const CQvEString& file : files)
    {
        std::string name = file.c_str();
        for (char& c : name)
            c = QvToLower(c);
        const std::string key = std::string(sub) + "\\" + WithoutExtension(name);
        SAtlasImage image;
        image.m_sTextureName = key.c_str();
        image.m_tTexture.Load(key.c_str(), 0);
        image.GetTextureSize(image.m_fW, image.m_fH);
        m_mapImages[key] = image;
    }
    CQvEFileManager::PushDirectory(folder);
}

void CQvnImageAtlas::AliasFolder(const char* from, const char* to)
{
    const std::string f = std::string(from ? from : "") + "\\";
    const std::string t = std::string(to ? to : "") + "\\";
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& [key, image] : m_mapImages)
        if (StartsWithNoCase(key, f))
            pairs.emplace_back(key, ReplaceNoCase(key, f, t));
    for (const auto& [key, alias] : pairs)
    {
        // A copy first: the alias may land in a node that moves nothing, but
        // the source must not be read while it is being replaced.
        const SAtlasImage image = m_mapImages[key];
        m_mapImages[alias] = image;
    }
}

const SAtlasImage& CQvnImageAtlas::GetImage(const char* name) const
{
    if (!name)
        return m_tDefault;
    const auto it = m_mapImages.find(name);
    if (it != m_mapImages.end())
        return it->second;
    // An element asked for a picture no atlas has: said once, where it is asked for, and nothing drawn.
    static std::set<std::string> s_missing;
    if (*name && !m_mapImages.empty() && s_missing.insert(name).second)
        TracePrintf("#?CQvnImageAtlas: Imagen no encontrada (%s)", name);
    return m_tDefault;
}

bool CQvnImageAtlas::Has(const char* name) const { return name && m_mapImages.count(name) != 0; }

void CQvnImageAtlas::AddImage(const char* name, const SAtlasImage& image)
{
    if (name)
        m_mapImages[name] = image;
}

void CQvnImageAtlas::SetStateImage(CQvEUIImage& image, const char* name, const CQvEVector2& border1,
                                   const CQvEVector2& border2)
{
    image.m_uPaint = CQvEUIImage::E_BITMAP;
    SetLayer(image, 0, GetInstance().GetImage(name), border1, border2, false);
}

void CQvnImageAtlas::SetLayerImage(CQvEUIImage& image, uint32_t layer, const char* name, const CQvEVector2& border1,
                                   const CQvEVector2& border2, bool mirror)
{
    if (layer >= CQvEUIImage::FRAME_COUNT)
        return;
    image.m_uPaint = CQvEUIImage::E_BITMAP_SHADER;
    SetLayer(image, layer, GetInstance().GetImage(name), border1, border2, mirror);
}

CQvEUIIcon* CQvnImageAtlas::CreateQvEUIIcon(const char* name, const CQvEVector2& border1, const CQvEVector2& border2)
{
    return CreateImageElement<CQvEUIIcon>(name, border1, border2);
}

CQvEUIFrame* CQvnImageAtlas::CreateQvEUIFrame(const char* name, const CQvEVector2& border1, const CQvEVector2& border2)
{
    return CreateImageElement<CQvEUIFrame>(name, border1, border2);
}

CQvEUIButton* CQvnImageAtlas::CreateImageButton(const char* on, const char* off, const char* over)
{
    const CQvnImageAtlas& atlas = GetInstance();
    if (!on || !atlas.Has(on))
        return nullptr;
    auto* button = new CQvEUIButton;
    const CQvEVector2 none(0.0f, 0.0f);
    const struct
    {
        const char* state;
        const char* image;
    } states[] = {{"on", on}, {"off", off}, {"over", over}};
    for (const auto& s : states)
    {
        CQvEUIImage& image = button->GetOrCreateState(s.state);
        // A state whose image is missing shows the "on" one; the image is shown untinted.
        SetStateImage(image, atlas.Has(s.image) ? s.image : on, none, none);
        image.m_tColorFill = CQvEColor(1.0f, 1.0f, 1.0f, 1.0f);
        image.m_tColorBorder = CQvEColor(1.0f, 1.0f, 1.0f, 1.0f);
    }
    const SAtlasImage& image = atlas.GetImage(on);
    button->m_fWidth = image.m_fW;
    button->m_fHeight = image.m_fH;
    return button;
}

CQvEUIButton* CQvnImageAtlas::CreateButton(const char* caption, const char* style)
{
    const std::string s = style ? style : "";
    std::string on = s, off = s, over = s;
    const char* textStyle = nullptr;
    if (s == "default")
    {
        on = off = over = "boton";
        textStyle = "default";
    }
    else if (s == "carpeta")
    {
        on = off = "ico_carpeta";
        over = "ico_carpeta_over";
    }
    CQvEUIButton* button = CreateImageButton(on.c_str(), off.c_str(), over.c_str());
    if (!button)
        return nullptr;
    if (textStyle)
        ApplyTextStyle(button, textStyle);
    button->SetCaption(caption ? caption : "");
    return button;
}

CQvEUILabel* CQvnImageAtlas::CreateLabel(const char* text, const char* style)
{
    auto* label = new CQvEUILabel(0.0f, 0.0f, 100.0f, 100.0f, text ? text : "");
    label->SetColor(0xFFFFFFFFu);
    ApplyTextStyle(label, style);
    label->ResizeToCaption();
    return label;
}

void CQvnImageAtlas::ApplyTextStyle(CQvEUIElement* element, const char* style)
{
    if (!element)
        return;
    const std::string s = style ? style : "";
    const char* font = nullptr;
    if (s == "h1" || s == "h2" || s == "h3" || s == "h5" || s == "n1" || s == "n2")
        font = style;
    else if (s == "h4" || s == "default")
        font = "h4";
    else
        for (const char* named : {"hn16", "hn18", "hn22", "hn40", "hnOb"})
            if (QvStrICmp(s.c_str(), named) == 0)
                font = named;
    if (font)
    {
        // An application font that does not exist leaves the element's own.
        element->SetFont(font);
        element->SetColor(0xFFFFFFFFu);
    }
    element->ResizeToCaption();
}

void QvnLoadImageAtlases()
{
    CQvnImageAtlas& atlas = CQvnImageAtlas::GetInstance();
    atlas.Init("textures", false);
    for (int32_t i = 0; i <= 14; ++i)
        atlas.AliasFolder(CQvEString::FromFormat("copas_%d", i).c_str(), "copas");
}

bool QvnFindUIImage(const char* name, SQvEUINamedImage& out)
{
    const CQvnImageAtlas& atlas = CQvnImageAtlas::GetInstance();
    if (!atlas.Has(name))
        return false;
    const SAtlasImage& image = atlas.GetImage(name);
    out.m_pTexture = &image.m_tTexture;
    out.m_tTexRect = image.GetTexCoords();
    out.m_fWidth = image.m_fW;
    out.m_fHeight = image.m_fH;
    return true;
}

void ClearImageAtlases()
{
    delete s_pInstance;
    s_pInstance = nullptr;
}
