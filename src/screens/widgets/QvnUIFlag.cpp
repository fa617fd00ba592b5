#include "screens/widgets/QvnUIFlag.h"

#include "club/QvnJugador.h"
#include "game/QvnMain.h"
#include "render/shadows/QvEShadowDraw.h"
#include "screens/QvnImageAtlas.h"
#include "screens/QvnUI.h"

namespace {

int32_t s_iFlagType = -1;
int32_t s_iBigShirtType = -1;

const CQvEColor kFlagWhite(1.0f, 1.0f, 1.0f, 1.0f);

CQvEUIElement* MakeFlag() { return new CQvnUIFlag; }
CQvEUIElement* CopyFlag(const CQvEUIElement& source)
{
    auto* copy = new CQvnUIFlag;
    copy->m_vPos = source.m_vPos;
    return copy;
}
CQvEUIElement* MakeBigShirt() { return new CQvnUIBigShirt; }
CQvEUIElement* CopyBigShirt(const CQvEUIElement& source)
{
    auto* copy = new CQvnUIBigShirt;
    copy->m_vPos = source.m_vPos;
    return copy;
}

// A centred part of the shirt.
void AddPart(CQvEUIElement* shirt, const CQvEString& image, float x, float y)
{
    auto* part = new CQvEUIElement(0.0f, 0.0f, 0.0f, 0.0f, nullptr);
    QvnUI::SetImageAndSize(part, "on", image.c_str(), kFlagWhite);
    part->m_uPivot = part->m_uParentPivot = CQvEUIElement::ALIGN_CENTRE;
    part->m_vPos = CQvEVector2(x, y);
    part->SetEnabled(false);
    shirt->AddElement(part);
}

} // namespace

// --- CQvnUIFlag ---------------------------------------------------------------------

int32_t CQvnUIFlag::GetTypeId() { return QvnUI::RegisterElementType(s_iFlagType, "CQvnUIFlag", &MakeFlag, &CopyFlag); }

CQvnUIFlag::CQvnUIFlag(int32_t countryId, float scale)
{
    GetTypeId();
    Set(countryId, scale);
}

void CQvnUIFlag::Set(int32_t countryId, float scale)
{
    const CQvEString name = CQvEString::FromFormat("flags\\flag_%s", CQvnMain::GetIdentificadorPais(countryId).c_str());
    QvnUI::SetImageAndSize(this, "on", name.c_str(), kFlagWhite);
    if (scale != 1.0f)
    {
        m_fWidth *= scale;
        m_fHeight *= scale;
    }
}

// --- CQvnUIBigShirt -------------------------------------------------------------------

int32_t CQvnUIBigShirt::GetTypeId()
{
    return QvnUI::RegisterElementType(s_iBigShirtType, "CQvnUIBigShirt", &MakeBigShirt, &CopyBigShirt);
}

CQvnUIBigShirt::CQvnUIBigShirt(CQvnJugador* player, bool home)
{
    GetTypeId();
    Init(player, home, nullptr);
}

void CQvnUIBigShirt::SetPlayer(CQvnJugador* player, bool home) { SetPlayerWithKit(player, home, nullptr); }

void CQvnUIBigShirt::SetPlayerWithKit(CQvnJugador* player, bool home, const CQvnEquipo::SLayout* kit)
{
    RemoveAllElements(true);
    Init(player, home, kit);
}

void CQvnUIBigShirt::Init(CQvnJugador* player, bool home, const CQvnEquipo::SLayout* kit)
{
    const CQvnEquipo* club = player && g_pQvnMain ? g_pQvnMain->GetEquipo(player->m_iEquipo) : nullptr;
    static const CQvnEquipo::SLayout kNoKit;
    const CQvnEquipo::SLayout& layout = kit ? *kit : (club ? club->m_tLayout : kNoKit);
    const bool outfield = !player || player->GetPosicion() != 0;
    CQvEColor a, b, c;
    // The kit's design names the template by its last two characters.
    const CQvEString design = layout.GetShirtsPreviewTemplate(!outfield, home, a, b, c);
    const std::string name = design.c_str();
    const std::string suffix = name.size() >= 2 ? name.substr(name.size() - 2) : name;
    const char* background = "ficha\\ShirtsBig_BackgroundAA";
    QvnUI::SetImageAndSize(this, "on", background, kFlagWhite);

    auto* tinted = new CQvEUIElement(0.0f, 0.0f, m_fWidth, m_fHeight, nullptr);
    CQvEUIImage& on = tinted->GetOrCreateState("on");
    const CQvEVector2 none(0.0f, 0.0f);
    CQvnImageAtlas::SetLayerImage(on, 0, background, none, none, false);
    CQvnImageAtlas::SetLayerImage(on, 1, ("ficha\\ShirtsBig_Template" + suffix).c_str(), none, none, false);
    const CQvEString instance =
        CQvEString::FromFormat("DA_UI_BigShirt_Mask_%d_%d_%d", club ? club->m_iId : 0, outfield ? 1 : 0, home ? 0 : 1);
    CQvEShader shader(instance.c_str());
    // A handle that only names a shader missing from the scene is made from the description.
    if (!shader.GetResource() || !shader.IsLoaded())
        shader.LoadFromFile("DA_UI_TeamBackFrame", instance.c_str());
    if (const CQvEUIImage::SFrame* first = on.FindFrame(0))
        QvESetShaderTexture(shader, 0, first->m_tTexture);
    if (const CQvEUIImage::SFrame* second = on.FindFrame(1))
        QvESetShaderTexture(shader, 1, second->m_tTexture);
    QvEWriteShaderValue(shader, "g_colorTeamA", &a, nullptr);
    QvEWriteShaderValue(shader, "g_colorTeamB", &b, nullptr);
    QvEWriteShaderValue(shader, "g_colorTeamC", &c, nullptr);
    on.m_tShader = shader;
    on.m_uPaint = CQvEUIImage::E_BITMAP_SHADER;
    tinted->SetEnabled(false);
    AddElement(tinted);

    const int32_t number = player ? player->m_uDorsal : 0;
    if (number / 10 != 0)
    {
        AddPart(this, CQvEString::FromFormat("ficha\\ShirtsBig_NumberA%d", number / 10), -17.0f, -20.0f);
        AddPart(this, CQvEString::FromFormat("ficha\\ShirtsBig_NumberA%d", number % 10), 17.0f, -20.0f);
    }
    else
        AddPart(this, CQvEString::FromFormat("ficha\\ShirtsBig_NumberA%d", number), 0.0f, -20.0f);

    auto* lighting = new CQvEUIElement(0.0f, 0.0f, 0.0f, 0.0f, nullptr);
    QvnUI::SetImageAndSize(lighting, "on", "ficha\\ShirtsBig_LightingAA", kFlagWhite);
    lighting->SetEnabled(false);
    AddElement(lighting);
}
