#include "screens/widgets/QvnUIShield.h"

#include <algorithm>
#include <map>
#include <vector>

#include "club/QvnEquipo.h"
#include "core/QvEProfiler.h"
#include "core/QvETrace.h"
#include "core/files/QvEFile.h"
#include "core/files/QvEFileManager.h"
#include "game/QvnMain.h"
#include "render/shadows/QvEShadowDraw.h"
#include "screens/QvnImageAtlas.h"
#include "screens/QvnUI.h"
#include "ui/QvEUI.h"

namespace {

int32_t s_iShieldType = -1;
int32_t s_iShineType = -1;
// Unique shields get shader instances of their own, numbered in order.
int32_t s_iUniqueShields = 0;

std::map<int32_t, CQvETexture>& CustomShields()
{
    static std::map<int32_t, CQvETexture> shields;
    return shields;
}

const CQvEColor kShieldWhite(1.0f, 1.0f, 1.0f, 1.0f);

CQvEString ShieldImage(const CQvEString& name) { return CQvEString::FromFormat("shields\\%s", name.c_str()); }

CQvEUIElement* MakeShield() { return new CQvnUIShield; }
CQvEUIElement* CopyShield(const CQvEUIElement& source)
{
    // The copy is built again from nothing; scripts set it to their club.
    auto* copy = new CQvnUIShield;
    copy->m_vPos = source.m_vPos;
    return copy;
}
CQvEUIElement* MakeShine() { return new CQvnUIShine; }
CQvEUIElement* CopyShine(const CQvEUIElement& source)
{
    return new CQvnUIShine(source.m_fWidth, source.m_fHeight, nullptr);
}

// The PNG signature: a file that does not start with it cannot be a picture.
bool LooksLikePng(const char* path)
{
    CQvEFile* file = CQvEFileManager::Open(path, 1, false);
    if (!file)
        return false;
    unsigned char head[8] = {};
    const uint32_t got = file->Size() >= 8 ? file->Read(head, 8) : 0;
    file->Close();
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return got == 8 && std::equal(head, head + 8, kSignature);
}

} // namespace

int32_t CQvnUIShield::GetTypeId()
{
    return QvnUI::RegisterElementType(s_iShieldType, "CQvnUIShield", &MakeShield, &CopyShield);
}

SQvnShieldLayout CQvnUIShield::LayoutOf(const CQvnEquipo* club)
{
    SQvnShieldLayout layout;
    if (!club)
        return layout;
    const CQvnEquipo::SLayout& l = club->m_tLayout;
    layout.sBackground = l.sShieldBackground;
    layout.sBorder = l.sShieldBorder;
    layout.sTemplate = l.sShieldTemplate;
    layout.sFrame = l.sShieldFrame;
    layout.colA = l.shieldColA;
    layout.colB = l.shieldColB;
    layout.colC = l.shieldColC;
    layout.colD = l.shieldColD;
    return layout;
}

CQvnUIShield::CQvnUIShield()
{
    m_uFlags |= 0x1000000u;
    m_sClickSound = "click";
    Set(nullptr, 1);
}

CQvnUIShield::CQvnUIShield(const CQvnEquipo* club, int32_t mode)
{
    m_uFlags |= 0x1000000u;
    m_sClickSound = "click";
    Set(club, mode);
}

CQvnUIShield::CQvnUIShield(int32_t clubId, const SQvnShieldLayout& layout, int32_t mode)
{
    m_uFlags |= 0x1000000u;
    m_sClickSound = "click";
    BuildShield(clubId, layout, mode, true);
}

void CQvnUIShield::Set(const CQvnEquipo* club, int32_t mode)
{
    GetTypeId();
    if (!club && g_pQvnMain)
        club = g_pQvnMain->GetEquipo(0);
    BuildShield(club ? club->m_iId : 0, LayoutOf(club), mode, false);
}

void CQvnUIShield::FitInto(float width, float height)
{
    if (m_fWidth <= 0.0f || m_fHeight <= 0.0f)
        return;
    const float scale = std::min({width / m_fWidth, height / m_fHeight, 1.0f});
    if (scale <= 0.0f || scale >= 1.0f)
        return;
    m_fWidth *= scale;
    m_fHeight *= scale;
    for (uint32_t i = 0; i < m_aChildren.count; ++i)
    {
        CQvEUIElement* part = m_aChildren[i];
        part->m_vPos = part->m_vPos * scale;
        part->m_fWidth *= scale;
        part->m_fHeight *= scale;
    }
}

void CQvnUIShield::BuildShield(int32_t clubId, const SQvnShieldLayout& layout, int32_t mode, bool unique)
{
    const auto custom = CustomShields().find(clubId);
    m_pOverlay = nullptr;
    RemoveAllElements(true);
    const CQvEString background = ShieldImage(layout.sBackground);
    if (mode == 0 || mode == 2)
    {
        QvnUI::SetImageAndSize(this, "on", background.c_str(), layout.colD);
        if (mode == 0)
        {
            m_fWidth *= 0.9f;
            m_fHeight *= 0.9f;
        }
    }
    else
        QvnUI::SetImageAndSize(this, "on", ShieldImage(layout.sBorder).c_str(), kShieldWhite);
    if (custom != CustomShields().end())
    {
        GetOrCreateState("on").SetFrame(0, custom->second, CQvEBox2(0.0f, 0.0f, 1.0f, 1.0f));
        return;
    }
    const auto addPlain = [this](const CQvEString& image, const CQvEColor& colour) {
        auto* part = new CQvEUIIcon(0.0f, 0.0f, m_fWidth, m_fHeight, "");
        part->InitIcon();
        QvnUI::SetImage(part, "on", image.c_str(), colour);
        part->SetEnabled(false);
        AddElement(part);
        return part;
    };
    if (mode != 0 && mode != 2)
        addPlain(background, layout.colD);
    CQvEUIIcon* overlay = addPlain(ShieldImage(layout.sTemplate), kShieldWhite);
    const CQvEString instance = unique ? CQvEString::FromFormat("DA_UI_Shield_Unique%d", s_iUniqueShields++)
                                       : CQvEString::FromFormat("DA_UI_Shield_%d", clubId);
    CQvEShader shader(instance.c_str());
    // A handle that only names a shader missing from the scene is made from the description.
    if (!shader.GetResource() || !shader.IsLoaded())
        shader.LoadFromFile("DA_UI_Shield", instance.c_str());
    CQvEUIImage& on = overlay->GetOrCreateState("on");
    if (const CQvEUIImage::SFrame* layer = on.FindFrame(0))
        QvESetShaderTexture(shader, 0, layer->m_tTexture);
    on.m_tShader = shader;
    on.m_uPaint = CQvEUIImage::E_BITMAP_SHADER;
    m_pOverlay = overlay;
    SetTeamColors(layout.colA, layout.colB, layout.colC);
    addPlain(ShieldImage(layout.sFrame), kShieldWhite);
}

void CQvnUIShield::SetTeamColors(const CQvEColor& a, const CQvEColor& b, const CQvEColor& c)
{
    if (!m_pOverlay)
        return;
    CQvEShader& shader = m_pOverlay->GetOrCreateState("on").m_tShader;
    // Each constant only where the shader has it.
    QvEWriteShaderValue(shader, "g_colorTeamA", &a, nullptr);
    QvEWriteShaderValue(shader, "g_colorTeamB", &b, nullptr);
    QvEWriteShaderValue(shader, "g_colorTeamC", &c, nullptr);
}

CQvnUIShine::CQvnUIShine() { InitShine(nullptr); }

CQvnUIShine::CQvnUIShine(float width, float height, float* outImageWidth)
{
    m_fWidth = width;
    m_fHeight = height;
    InitShine(outImageWidth);
}

void CQvnUIShine::InitShine(float* outImageWidth)
{
    QvnUI::RegisterElementType(s_iShineType, "CQvnUIShine", &MakeShine, &CopyShine);
    CQvEUIImage& on = GetOrCreateState("on");
    on.m_uPaint = CQvEUIImage::E_BITMAP;
    CQvnImageAtlas::SetStateImage(on, "lights\\shine", CQvEVector2(0.0f, 0.0f), CQvEVector2(0.0f, 0.0f));
    on.m_uPaint = CQvEUIImage::E_BITMAP;
    const SAtlasImage& image = CQvnImageAtlas::GetInstance().GetImage("lights\\shine");
    if (outImageWidth)
        *outImageWidth = image.m_fW;
    m_fWidth = m_fWidth < image.m_fW ? m_fWidth : image.m_fW;
    m_fHeight = m_fHeight < image.m_fH ? m_fHeight : image.m_fH;
    float texWidth = 0.0f;
    float texHeight = 0.0f;
    image.GetTextureSize(texWidth, texHeight);
    if (on.FindFrame(0) && texWidth > 0.0f && texHeight > 0.0f)
    {
        // Cropped from the picture's top-right corner.
        CQvEUIImage::SFrame& frame = on.GetFrame(0);
        frame.m_tTexRect.min.x += (image.m_fW - m_fWidth) / texWidth;
        frame.m_tTexRect.max.y -= (image.m_fH - m_fHeight) / texHeight;
    }
    SetEnabled(false);
    m_uFlags |= 0x8000000u;
}

CQvEBox2 CQvnUIShine::GetHitBox() const { return CQvEBox2(1.0f, 1.0f, 0.0f, 0.0f); }

CQvnUIShine* CQvnUIShine::Add(CQvEUIElement* element, float x, bool alignRight)
{
    if (!element)
        return nullptr;
    const float inset = x < 0.0f ? -x : x;
    float imageWidth = 0.0f;
    auto* shine = new CQvnUIShine(element->m_fWidth - inset, element->m_fHeight, &imageWidth);
    if (alignRight || imageWidth >= element->m_fWidth)
    {
        shine->m_vPos = CQvEVector2(x, 0.0f);
        shine->m_uPivot = ALIGN_TOP_RIGHT;
        shine->m_uParentPivot = ALIGN_TOP_RIGHT;
    }
    else
    {
        shine->m_vPos = CQvEVector2(0.0f, 0.0f);
        shine->m_uPivot = ALIGN_TOP_LEFT;
        shine->m_uParentPivot = ALIGN_TOP_LEFT;
    }
    element->AddElement(shine);
    return shine;
}

void LoadCustomShields(const CQvEString& prefix)
{
    CQvEProfileScope scope("LoadCustomShields");
    if (!g_pQvnMain)
        return;
    for (const auto& [id, club] : g_pQvnMain->m_mapEquipos)
    {
        const CQvEString path = CQvEString::FromFormat("%s%05d.png", prefix.c_str(), id);
        if (!CQvEFileManager::Exists(path.c_str()))
            continue;
        // A picture that cannot be read leaves the club its composed shield.
        if (!LooksLikePng(path.c_str()))
        {
            TracePrintf("#!Escudo no valido: [%s]", path.c_str());
            continue;
        }
        CQvETexture texture;
        texture.Load(CQvEString::FromFormat("%s%05d", prefix.c_str(), id).c_str(), 0);
        CustomShields()[id] = texture;
    }
}

void ClearCustomShields() { CustomShields().clear(); }
