#include "match/player/QvSoccerPlayerModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <vector>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "core/QvEArrayBit.h"
#include "core/QvECrc32.h"
#include "core/QvELog.h"
#include "match/QvnSimMain.h"
#include "match/pitch/QvCamp.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "platform/d3dx/D3DXMath.h"
#include "render/QvEAppContext.h"
#include "render/QvED3DDevice.h"
#include "render/shaders/QvEShader.h"
#include "render/shaders/QvEShaderEffectResource.h"
#include "render/shaders/QvEShaderResource.h"
#include "render/shadows/QvEShadowDraw.h"
#include "render/textures/QvETexture.h"
#include "scene/QvEAnimListResource.h"
#include "scene/QvEScene.h"
#include "scene/anim/QvEAnim.h"
#include "scene/model/QvEModelResource.h"
#include "ui/QvEFont.h"

int32_t CQvSoccerPlayerModel::s_iType = -1;

CQvSoccerPlayerModel::CQvSoccerPlayerModel() = default;

CQvSoccerPlayerModel::~CQvSoccerPlayerModel() = default;

void CQvSoccerPlayerModel::Render()
{
    if (m_pOwner)
        m_pOwner->DrawMarker(g_pMatchClock ? g_pMatchClock->GetDeltaTime() : 0.0f);
}

uint32_t CQvSoccerPlayer::s_uKitSeed = 0;

namespace {

const char* const kSkinNames[4] = {"Fair", "Olive", "Brown", "Black"};
// Style 0 wears no hair model.
const char* const kHairNames[4] = {nullptr, "Crop", "Medium", "Rasta"};
const uint8_t kHairColours[7][3] = {
    {221, 206, 191}, {233, 211, 153}, {131, 98, 61}, {124, 98, 80}, {108, 93, 84}, {255, 255, 255}, {255, 195, 144},
};
constexpr uint8_t kSkinCount = 4;
constexpr uint8_t kHairStyleCount = 4;
constexpr uint8_t kHairColourCount = 7;

// The kits a goalkeeper changes into when his own clashes: shirt, shorts and
// socks, each three ARGB colours and a template.
struct SKeeperLayout
{
    uint32_t m_auColours[9];
    const char* m_apTemplates[3];
};
const SKeeperLayout kKeeperLayouts[8] = {
    {{0xFF707070, 0xFF262626, 0xFF707070, 0xFF707070, 0xFF262626, 0xFF707070, 0xFF262626, 0xFF707070, 0xFF262626},
     {"KitPlayerTemplateAP", "KitPlayerTemplateAP", "KitPlayerTemplateAI"}},
    {{0xFF890F11, 0xFFFF3936, 0xFF890F11, 0xFF890F11, 0xFFFF3936, 0xFF890F11, 0xFF890F11, 0xFFFF3936, 0xFF890F11},
     {"KitPlayerTemplateAP", "KitPlayerTemplateAP", "KitPlayerTemplateAI"}},
    {{0xFF60B014, 0xFFB2FF28, 0xFF60B014, 0xFFB2FF28, 0xFF60B014, 0xFFB2FF28, 0xFF60B014, 0xFFB2FF28, 0xFF60B014},
     {"KitPlayerTemplateAP", "KitPlayerTemplateAP", "KitPlayerTemplateAI"}},
    {{0xFF517742, 0xFF116F40, 0xFF517742, 0xFF517742, 0xFF116F40, 0xFF507742, 0xFF517742, 0xFF116F40, 0xFF517742},
     {"KitPlayerTemplateAN", "KitPlayerTemplateAF", "KitPlayerTemplateAC"}},
    {{0xFFFBF32C, 0xFFF0E410, 0xFFF0E410, 0xFFFBF22C, 0xFFF0E410, 0xFFFBF32C, 0xFFFBF32C, 0xFFFBF32C, 0xFFF0E411},
     {"KitPlayerTemplateAM", "KitPlayerTemplateAI", "KitPlayerTemplateAB"}},
    {{0xFF3BF0F6, 0xFF26D9F8, 0xFF26D9F8, 0xFF26D9F8, 0xFF3BF0F6, 0xFF26D9F8, 0xFF3BF0F6, 0xFF26D9F8, 0xFF26D9F8},
     {"KitPlayerTemplateAC", "KitPlayerTemplateAI", "KitPlayerTemplateAB"}},
    {{0xFF989C9F, 0xFFA7AAAD, 0xFF979C9F, 0xFFA7AAAD, 0xFF989C9F, 0xFFA7AAAD, 0xFF989C9F, 0xFFA7AAAD, 0xFF989C9E},
     {"KitPlayerTemplateAH", "KitPlayerTemplateAF", "KitPlayerTemplateAF"}},
    {{0xFF8535D0, 0xFF972CB8, 0xFF972CB8, 0xFF972CB8, 0xFF8535D0, 0xFF8535D0, 0xFF8535D0, 0xFF972CB8, 0xFF972CB8},
     {"KitPlayerTemplateAL", "KitPlayerTemplateAM", "KitPlayerTemplateAL"}},
};

constexpr const char* kBaseModel = "Jugador.qom";
constexpr const char* kDefaultTemplate = "KitPlayerTemplateAA";
// The club model keeps no boots colour: black boots.
constexpr uint32_t kDefaultBoots = 0xFF000000u;
constexpr int32_t kHeadBone = 13;
constexpr int32_t kGloveBones[2] = {20, 21};
// Team files carry heights; the body scale divides by height - 100.
constexpr int32_t kMinHeight = 140;
constexpr int32_t kMaxHeight = 220;
constexpr int32_t kMinWeight = 40;
constexpr int32_t kMaxWeight = 140;

// A table index from a data byte: out-of-range values take the table's last entry.
uint8_t ClampIndex(uint8_t value, uint8_t count) { return value < count ? value : uint8_t(count - 1); }

void AppendU32(uint32_t value, uint32_t& reg)
{
    const uint8_t bytes[4] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    Crc32Update(bytes, 4, reg);
}

void AppendText(const char* text, uint32_t& reg)
{
    if (text)
        Crc32Update(text, uint32_t(std::strlen(text)), reg);
}

void SetTexture(CQvEShader& shader, uint32_t slot, const char* name)
{
    CQvETexture texture;
    texture.Load(name, 0);
    QvESetShaderTexture(shader, slot, texture);
}

void WriteColour(CQvEShader& shader, const char* name, uint32_t argb)
{
    const float v[4] = {float((argb >> 16) & 0xFF) / 255.0f, float((argb >> 8) & 0xFF) / 255.0f,
                        float(argb & 0xFF) / 255.0f, float(argb >> 24) / 255.0f};
    QvEWriteShaderValue(shader, name, v);
}

void WriteFloats(CQvEShader& shader, const char* name, float a, float b = 0.0f, float c = 0.0f, float d = 0.0f)
{
    const float v[4] = {a, b, c, d};
    QvEWriteShaderValue(shader, name, v);
}

// The bare hands of the rest pose, hidden for a goalkeeper's gloves.
void HideHands(const CQvEModel& model)
{
    CQvEModelResource* res = model.GetResource();
    if (!res)
        return;
    const CQvESubModel& mesh = res->m_tMesh;
    const uint32_t faces = mesh.m_arrIndices.count / 3;
    const CQvEVector3 hands[2] = {CQvEVector3(0.58f, 0.93f, -0.06f), CQvEVector3(-0.58f, 0.93f, -0.06f)};
    CQvEArrayBit hidden;
    hidden.ResizeCleared(faces);
    bool any = false;
    for (uint32_t f = 0; f < faces; ++f)
        for (const CQvEVector3& hand : hands)
        {
            bool near = true;
            for (uint32_t k = 0; k < 3 && near; ++k)
            {
                const uint32_t v = mesh.m_arrIndices[f * 3 + k];
                near = v < mesh.m_arrPositions.count && (mesh.m_arrPositions[v] - hand).LengthSq() <= 0.12f * 0.12f;
            }
            if (near)
            {
                hidden.Set(f);
                any = true;
                break;
            }
        }
    if (any)
        model.Compact(&hidden);
}

// The hair model of a style and colour, moved onto the head bone's origin and tinted.
CQvEModel HairModel(uint8_t style, uint8_t colour)
{
    CQvEString name;
    name.Format("Soccer_Player_Hair_%d_%d", int(style), int(colour));
    if (CQvEModel::IsCached(name.c_str(), ""))
        return CQvEModel::Load(name.c_str(), "");
    CQvEString file;
    file.Format("Jugador_Hair_%s.qom", kHairNames[style]);
    CQvEModel source = CQvEModel::Load(file.c_str(), "");
    if (!source.HasGeometry())
    {
        LogPrintf("#![CQvSoccerPlayer] Falta el modelo de pelo '%s'\n", file.c_str());
        return CQvEModel();
    }
    CQvEModel hair = CQvEModel::Load(name.c_str(), "");
    CQvEModelResource* res = hair.GetResource();
    if (!res)
        return CQvEModel();
    res->Copy(*source.GetResource());
    for (uint32_t i = 0; i < res->m_tMesh.m_arrPositions.count; ++i)
        res->m_tMesh.m_arrPositions[i] += CQvEVector3(0.0f, -1.63511f, -0.0022793f);
    res->ComputeBounds();
    CQvEShader material =
        QvMaterialInstance(res->m_arrGroups.count ? res->m_arrGroups[0].m_hShader.c_str() : "", name.c_str());
    if (material.GetResource())
    {
        const uint8_t* c = kHairColours[colour];
        WriteFloats(material, "g_vDiffuse", c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, 1.0f);
        for (CQvEModelResource::IndexGroup& group : res->m_arrGroups)
            group.m_hShader = name;
    }
    return hair;
}

// The animation set every player shares and the animations it names, kept
// for the process once adjusted.
std::vector<CQvEAnim>& AdjustedAnimations()
{
    // Never destroyed: the animation table may be gone when the process exits.
    static std::vector<CQvEAnim>* s_pAnims = new std::vector<CQvEAnim>;
    return *s_pAnims;
}

void AdjustAnimations(CQvEAnimListResource& list, float worldScale)
{
    const std::clock_t start = std::clock();
    std::vector<CQvEAnim>& kept = AdjustedAnimations();
    for (CQvEAnimListResource::Anim& entry : list.m_arrAnims)
    {
        CQvEAnim anim;
        anim.Set(entry.m_Filename.c_str());
        if (CQvEAnimResource* res = anim.GetResource())
            for (uint32_t i = res->m_arrObjects.count; i-- > 1;)
                if (res->m_arrObjects[i] && res->m_arrObjects[i]->m_sName == "D_BALON")
                {
                    delete res->m_arrObjects[i];
                    res->m_arrObjects.RemoveAt(i, false);
                }
        entry.m_fMoveFactor *= worldScale / 1.2f;
        kept.push_back(anim);
    }
    LogPrintf("#*[Timing] SoccerPlayer modificadas animaciones en %.2f seg\n",
              double(std::clock() - start) / CLOCKS_PER_SEC);
}

// The visible colours of a kit part.
std::vector<CQvEColor> Visible(const CQvnEquipo::SLayout::SPrenda& part)
{
    return CQvnEquipo::SLayout::GetTemplateColors(part.sTemplate, part.colA, part.colB);
}

// The shirt a team's outfield players wear.
const CQvnEquipo::SLayout::SPrenda& WornShirt(const CQvSoccerTeam& team)
{
    return team.m_bAlternateKit ? team.m_tLayout.awayShirt : team.m_tLayout.homeShirt;
}

} // namespace

const char* QvPlainKitTemplate(const char* name)
{
    if (!name || !*name || std::strlen(name) > 64)
        return kDefaultTemplate;
    for (const char* p = name; *p; ++p)
    {
        const char c = *p;
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return kDefaultTemplate;
    }
    return name;
}

CQvEShader QvMaterialInstance(const char* shaderName, const char* instance)
{
    CQvEShader made(instance);
    if (made.GetResource())
        return made;
    CQvEScene* scene = CQvEScene::s_pCurrent;
    CQvEShader source;
    if (!scene || CQvEShaderResource::s_iType < 0 || !source.Load(shaderName) || !source.GetResource())
        return CQvEShader();
    const CQvEShaderResource* from = source.GetResource();
    auto* res = static_cast<CQvEShaderResource*>(scene->CreateObject(CQvEShaderResource::s_iType));
    if (!res)
        return CQvEShader();
    res->SetName(instance);
    if (from->GetEffect())
        res->SetEffect(from->GetEffect()->GetName().c_str());
    res->Init();
    res->m_tEffect.m_arrParams = from->m_tEffect.m_arrParams;
    res->m_arrTextures = from->m_arrTextures;
    res->m_iContextMask = from->m_iContextMask;
    res->m_uFlags = from->m_uFlags;
    res->m_uPassFlags = from->m_uPassFlags;
    return CQvEShader(instance);
}

bool QvPixelShader3()
{
    const CQvED3DDevice* d = g_pQvED3DDevice;
    return d && d->m_tCaps.PixelShaderVersion >= plat::D3DPS_VERSION(3, 0);
}

uint32_t CQvSoccerPlayer::ComputeModelKey(const char* const templates[3], const uint32_t colours[9], uint8_t skin,
                                          uint8_t hairStyle, uint8_t hairColour, int32_t number, bool goalkeeper,
                                          uint32_t boots, const char* baseModel)
{
    uint32_t reg = 0xFFFFFFFFu;
    for (int i = 0; i < 3; ++i)
        AppendText(templates[i], reg);
    for (int i = 0; i < 9; ++i)
        AppendU32(colours[i], reg);
    const uint8_t bytes[3] = {skin, hairStyle, hairColour};
    Crc32Update(bytes, 3, reg);
    AppendU32(uint32_t(number), reg);
    const uint8_t keeper = goalkeeper ? 1 : 0;
    Crc32Update(&keeper, 1, reg);
    AppendU32(boots, reg);
    AppendText(baseModel, reg);
    return ~reg;
}

CQvEModel CQvSoccerPlayer::BuildPlayerModel(const char* const templates[3], const uint32_t colours[9], uint8_t skin,
                                            uint8_t hairStyle, uint8_t hairColour, int32_t number, bool goalkeeper,
                                            uint32_t boots, const char* baseModel)
{
    skin = ClampIndex(skin, kSkinCount);
    hairStyle = ClampIndex(hairStyle, kHairStyleCount);
    hairColour = ClampIndex(hairColour, kHairColourCount);
    const char* plain[3] = {QvPlainKitTemplate(templates[0]), QvPlainKitTemplate(templates[1]),
                            QvPlainKitTemplate(templates[2])};
    const uint32_t key =
        ComputeModelKey(plain, colours, skin, hairStyle, hairColour, number, goalkeeper, boots, baseModel);
    CQvEString name;
    name.Format("Jugador_0x%08x", key);
    if (CQvEModel::IsCached(name.c_str(), ""))
        return CQvEModel::Load(name.c_str(), "");

    CQvEModel base = CQvEModel::Load(baseModel, "");
    CQvEModel dressed = CQvEModel::Load(name.c_str(), "");
    CQvEModelResource* res = dressed.GetResource();
    if (!base.HasGeometry() || !res)
    {
        LogPrintf("#![CQvSoccerPlayer] Falta el modelo '%s'\n", baseModel ? baseModel : "");
        return dressed;
    }
    res->Copy(*base.GetResource());

    // The shirt number, painted once per number.
    CQvEString dorsal;
    dorsal.Format("Dorsal_%d", number);
    CQvETexture numberTexture;
    numberTexture.Load(dorsal.c_str(), 0);
    if (numberTexture.m_pResource && !(numberTexture.m_pResource->m_uFlags & QV_TEXTURE_RENDER_TARGET))
    {
        numberTexture.CreateRenderTarget(dorsal.c_str(), 64, 64, plat::D3DFMT_A8R8G8B8, false);
        RenderShirtNumberTexture(number);
    }

    CQvEString headName, bodyName, text;
    headName.Format("Soccer_Player_Head_%d", int(skin));
    CQvEShader head = QvMaterialInstance("Soccer_Player_Head", headName.c_str());
    if (head.GetResource())
    {
        text.Format("KitPlayerHead_%s_AA_D", kSkinNames[skin]);
        SetTexture(head, 0, text.c_str());
        WriteFloats(head, "g_vDiffuse", 0.7f, 0.7f, 0.7f, 1.0f);
        WriteFloats(head, "g_fSpecular", 0.125f);
        WriteFloats(head, "g_vEmissive", 0.3f, 0.3f, 0.3f);
    }
    bodyName.Format("Soccer_Player_0x%08x", key);
    CQvEShader body = QvMaterialInstance(QvPixelShader3() ? "Soccer_Player" : "Soccer_Player_Low", bodyName.c_str());
    if (body.GetResource())
    {
        text.Format("KitPlayerBody_%s_AA_D", kSkinNames[skin]);
        SetTexture(body, 0, text.c_str());
        SetTexture(body, 1, "m300_body_SJ Normal");
        SetTexture(body, 2, "KitPlayerTemplateMask");
        for (uint32_t i = 0; i < 3; ++i)
            SetTexture(body, 3 + i, plain[i]);
        QvESetShaderTexture(body, 6, numberTexture);
        static const char* const kColourNames[9] = {"g_colShirtA",  "g_colShirtB",  "g_colShirtC",
                                                    "g_colShortsA", "g_colShortsB", "g_colShortsC",
                                                    "g_colSocksA",  "g_colSocksB",  "g_colSocksC"};
        for (int i = 0; i < 9; ++i)
            WriteColour(body, kColourNames[i], colours[i]);
        WriteColour(body, "g_colBoots", boots);
        WriteFloats(body, "g_vDiffuse", 0.7f, 0.7f, 0.7f, 1.0f);
        WriteFloats(body, "g_fSpecular", 0.12f);
        WriteFloats(body, "g_vEmissive", 0.3f, 0.3f, 0.3f);
        WriteFloats(body, "g_fGloss", 11.0f);
        WriteFloats(body, "g_fDepth", 0.5f);
    }
    for (CQvEModelResource::IndexGroup& group : res->m_arrGroups)
    {
        const char* shader = group.m_hShader.c_str();
        if (std::strstr(shader, "BASE"))
            group.m_hShader = bodyName;
        else if (std::strstr(shader, "HEAD"))
            group.m_hShader = headName;
        else
            LogPrintf("#\xA1"
                      "El modelo '%s' tiene un shader '%s' que no identifico ni como cuerpo ni como cabeza.\n",
                      name.c_str(), shader);
    }

    if (kHairNames[hairStyle])
    {
        CQvEModel hair = HairModel(hairStyle, hairColour);
        if (!hair.IsEmpty())
        {
            CQvEQuaternion q;
            plat::D3DXQuaternionRotationYawPitchRoll(&q, 3.2333f, 6.1666f, 1.5833f);
            CQvEMatrix local;
            plat::D3DXMatrixRotationQuaternion(&local, &q);
            local.m[3][0] = 0.03f;
            local.m[3][1] = 0.0f;
            local.m[3][2] = 0.0f;
            CQvEModelChild child;
            child.m_hModel = hair;
            child.m_mLocal = local;
            child.m_iBone = kHeadBone;
            res->m_arrChildren.Append(child);
        }
    }
    if (goalkeeper)
        HideHands(dressed);
    res->ComputeBounds();
    return dressed;
}

int32_t CQvSoccerPlayer::ChooseGoalkeeperLayout(const std::vector<CQvEColor>& keeper,
                                                const std::vector<CQvEColor>& local,
                                                const std::vector<CQvEColor>& visitor, uint32_t seed)
{
    const float d1 = GetDistanciaColores(keeper, local);
    const float d2 = GetDistanciaColores(keeper, visitor);
    if (!(d1 < 4000.0f && d2 < 4000.0f))
        return -1;
    int32_t candidates[8];
    int32_t count = 0;
    for (int32_t i = 0; i < 8; ++i)
    {
        const SKeeperLayout& l = kKeeperLayouts[i];
        const CQvnEquipo::SLayout::SPrenda shirt{l.m_apTemplates[0], CQvEColor(l.m_auColours[0]),
                                                 CQvEColor(l.m_auColours[1]), CQvEColor(l.m_auColours[2])};
        const std::vector<CQvEColor> colours = Visible(shirt);
        if (GetDistanciaColores(colours, local) > 260.0f && GetDistanciaColores(colours, visitor) > 260.0f)
            candidates[count++] = i;
    }
    if (count == 0)
        for (int32_t i = 0; i < 8; ++i)
            candidates[count++] = i;
    const uint32_t saved = g_RandomState;
    g_RandomState = seed;
    const uint32_t value = RandomNext();
    g_RandomState = saved;
    return candidates[value % uint32_t(count)];
}

void CQvSoccerPlayer::GetGoalkeeperLayout(int32_t layout, const char* templates[3], uint32_t colours[9])
{
    const SKeeperLayout& l = kKeeperLayouts[std::clamp(layout, 0, 7)];
    for (int i = 0; i < 3; ++i)
        templates[i] = l.m_apTemplates[i];
    for (int i = 0; i < 9; ++i)
        colours[i] = l.m_auColours[i];
}

CQvEVector3 CQvSoccerPlayer::ComputeBodyScale(int32_t heightCm, int32_t weightKg, float modelHeight, float worldScale)
{
    const float h = float(std::clamp(heightCm, kMinHeight, kMaxHeight));
    const float w = float(std::clamp(weightKg, kMinWeight, kMaxWeight));
    float s = modelHeight > 0.0f ? h * 0.01f / modelHeight : 1.0f;
    s = s + (1.0f - s) * 0.25f;
    const float y = s * worldScale;
    const float xz = w * y / (h - 100.0f);
    return CQvEVector3(xz, y, xz);
}

namespace {

// The three templates and nine colours of a kit's three parts.
void KitOf(const CQvnEquipo::SLayout::SPrenda* const parts[3], const char* templates[3], uint32_t colours[9])
{
    for (int i = 0; i < 3; ++i)
    {
        templates[i] = parts[i]->sTemplate.c_str();
        colours[i * 3 + 0] = parts[i]->colA.ToARGB();
        colours[i * 3 + 1] = parts[i]->colB.ToARGB();
        colours[i * 3 + 2] = parts[i]->colC.ToARGB();
    }
}

// Binds the model's child nodes to its bones: the hair to the head, the gloves to the hands.
void BindAttachments(CQvSoccerPlayerModel& model)
{
    for (CQvE3DObject* child = model.m_pFirstChild; child; child = child->m_pNextSibling)
    {
        const CQvEString key = child->m_tModel.GetKey();
        if (std::strstr(key.c_str(), "Soccer_Player_Hair") || child->m_tModel.GetParentBone() == kHeadBone)
            child->SetParentBone(&model, kHeadBone);
    }
    const char* const gloves[2] = {"Glove_Left", "Glove_Right"};
    for (int i = 0; i < 2; ++i)
        if (CQvE3DObject* glove = model.FindChild(gloves[i], -1))
            glove->SetParentBone(&model, kGloveBones[i]);
}

} // namespace

void CQvSoccerPlayer::SetupModel(bool first)
{
    const CQvnJugador* j = m_pJugador;
    const bool keeper = (m_iDemarcacion & 1) != 0;
    const char* templates[3] = {kDefaultTemplate, kDefaultTemplate, kDefaultTemplate};
    uint32_t colours[9] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF000000, 0xFF000000,
                           0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
    if (m_pTeam)
    {
        // The kits are the club's: the match team wears a copy of its layout.
        if (m_pTeam->m_pEquipo)
            m_pTeam->SetLayout(m_pTeam->m_pEquipo->m_tLayout);
        const CQvnEquipo::SLayout& layout = m_pTeam->m_tLayout;
        const CQvnEquipo::SLayout::SPrenda* outfield[3] = {&layout.homeShirt, &layout.homeShorts, &layout.homeSocks};
        if (m_pTeam->m_bAlternateKit)
        {
            outfield[0] = &layout.awayShirt;
            outfield[1] = &layout.awayShorts;
            outfield[2] = &layout.awaySocks;
        }
        const CQvnEquipo::SLayout::SPrenda* keeperKit[3] = {&layout.keeperShirt, &layout.keeperShorts,
                                                            &layout.keeperSocks};
        KitOf(keeper ? keeperKit : outfield, templates, colours);
        const CQvSoccerTeam* local = g_pCamp ? g_pCamp->GetLocalTeam() : nullptr;
        const CQvSoccerTeam* visitor = g_pCamp ? g_pCamp->GetVisitorTeam() : nullptr;
        if (keeper && local && visitor)
        {
            const int32_t choice = ChooseGoalkeeperLayout(Visible(layout.keeperShirt), Visible(WornShirt(*local)),
                                                          Visible(WornShirt(*visitor)), s_uKitSeed);
            if (choice >= 0)
                GetGoalkeeperLayout(choice, templates, colours);
        }
    }
    CQvEModel dressed =
        BuildPlayerModel(templates, colours, j ? j->m_uColorPiel : 0, j ? j->m_uTipoPelo : 0, j ? j->m_uColorPelo : 0,
                         j ? j->m_uDorsal : 0, keeper, kDefaultBoots, kBaseModel);
    FinishModel(dressed, first);
}

void CQvSoccerPlayer::FinishModel(const CQvEModel& dressed, bool first)
{
    if (first && !m_pModel)
    {
        m_pModel = new CQvSoccerPlayerModel;
        if (CQvEScene* scene = CQvEScene::s_pCurrent; scene && CQvSoccerPlayerModel::s_iType >= 0)
        {
            m_pModel->m_iType = CQvSoccerPlayerModel::s_iType;
            scene->AdoptObject(m_pModel);
            m_bModelInScene = true;
        }
    }
    if (!m_pModel)
        return;
    m_pModel->m_pOwner = this;
    // The object swaps its model handles under the model lock: animation jobs read them on the worker pool.
    m_pModel->SetModelWithChildren(dressed);
    m_pBallDummy = m_pModel->FindChild("D_BALON", -1);

    const CQvEBox box = CQvEModel::Load(kBaseModel, "").GetBoundingBox();
    const float modelHeight = box.max.y > box.min.y ? box.max.y - box.min.y : 1.8f;
    const CQvnJugador* j = m_pJugador;
    m_pModel->SetScale(ComputeBodyScale(j ? j->m_uAltura : 180, j ? j->m_uPeso : 75, modelHeight, g_fWorldScale));
    m_pModel->SetPosition(m_tPosition);
    m_pModel->SetRotation(m_tOrientation);

    if (first)
    {
        // Adopted by the scene, the model's draw slot runs with the frame.
        if (CQvEScene* scene = CQvEScene::s_pCurrent)
            scene->InsertInContainer(m_pModel);
        m_tAnimQueue.m_fTurnLimit = 1.0f;
        m_tAnimQueue.m_fTurnStep = 3.14159265f / 4.0f;
        if (CQvEAnimListResource::s_iType >= 0 && m_tAnimSet.Find(CQvEAnimListResource::s_iType, "Anim_List"))
            m_tAnimQueue.SetList(static_cast<CQvEAnimListResource*>(m_tAnimSet.Get()));
        else
            LogPrintf("#![CQvSoccerPlayer] Falta el conjunto de animaciones 'Anim_List'\n");
        m_tAnimQueue.m_pObject = m_pModel;
        m_tAnimQueue.m_sName = m_strName;
        // Once a list: the set may be read again for a later match (its
        // resources freed meanwhile), and a list adjusted twice would move
        // every body by the factor's square.
        if (m_tAnimQueue.m_pList && !m_tAnimQueue.m_pList->m_bAdjusted)
        {
            m_tAnimQueue.m_pList->m_bAdjusted = true;
            AdjustAnimations(*m_tAnimQueue.m_pList, g_fWorldScale);
        }
    }
    BindAttachments(*m_pModel);
    // The poses follow his hierarchy as it stands after the dressing.
    m_tAnimQueue.BindObject(m_pModel);

    m_tAnimQueue.QueueAnimByName(CQvEString("IDLE"), 0, 0, 0.2f, FLT_MAX);
    m_bFakeTouch = false;
    m_pModel->EnsureLocalBounds();
    const CQvEBox& bounds = m_pModel->GetLocalBounds();
    m_fHalfHeight = bounds.max.y > bounds.min.y ? 0.5f * (bounds.max.y - bounds.min.y) * m_pModel->m_vScale.y : 0.0f;
}

void CQvSoccerPlayer::RebuildModelForGoal()
{
    if (!m_pTeam)
        return;
    const CQvnEquipo::SLayout& layout = m_pTeam->m_tLayout;
    const char* shirt = QvPlainKitTemplate(layout.keeperShirt.sTemplate.c_str());
    std::vector<CQvEColor> reference;
    std::vector<CQvEColor> excluded;
    CQvSoccerTeam* rival = GetRivalTeam();
    if (m_pTeam->m_iSide == 0)
        reference = Visible(layout.homeShirt);
    else
    {
        reference = Visible(WornShirt(*m_pTeam));
        if (rival)
        {
            const CQvnEquipo::SLayout::SPrenda& home = rival->m_tLayout.homeShirt;
            const CQvnEquipo::SLayout::SPrenda rivalAsT{shirt, home.colA, home.colB, home.colC};
            for (const CQvEColor& c : Visible(rivalAsT))
                reference.push_back(c);
            excluded.push_back(rival->m_cKitColor);
        }
    }
    CQvEColor chosen(0.0f, 0.0f, 0.0f, 1.0f);
    TQvEDArray<CQvEColor> references;
    TQvEDArray<CQvEColor> exclusions;
    for (const CQvEColor& c : reference)
        references.Append(c);
    for (const CQvEColor& c : excluded)
        exclusions.Append(c);
    ChooseContrastColour(chosen, m_pTeam->m_arrDebugColors, references, exclusions);
    if (m_pTeam->m_iSide == 0)
        m_pTeam->m_cKitColor = chosen;
    const char* templates[3] = {shirt, shirt, shirt};
    uint32_t colours[9];
    std::fill(colours, colours + 9, chosen.ToARGB());
    const CQvnJugador* j = m_pJugador;
    CQvEModel dressed =
        BuildPlayerModel(templates, colours, j ? j->m_uColorPiel : 0, j ? j->m_uTipoPelo : 0, j ? j->m_uColorPelo : 0,
                         j ? j->m_uDorsal : 0, false, kDefaultBoots, kBaseModel);
    FinishModel(dressed, false);
}

void CQvSoccerPlayer::CreateDebugFonts()
{
    // Fonts for the debug texts ("h2", "h3", "h4"); nothing in the match draws with them.
    for (CQvEFont*& font : m_pDebugFonts)
    {
        delete font;
        font = new CQvEFont;
    }
}

void CQvSoccerPlayer::CreateSelectionMarker()
{
    CQvEModel source = CQvEModel::Load("SelectedPlayerFX.qom", "");
    CQvEString name;
    name.Format("SelectedPlayer_0x%08x", uint32_t(reinterpret_cast<uintptr_t>(this)));
    m_tSelectionMarker = CQvEModel::Load(name.c_str(), "");
    CQvEModelResource* res = m_tSelectionMarker.GetResource();
    if (res && source.GetResource() && source.HasGeometry())
    {
        res->Copy(*source.GetResource());
        const bool visitor = m_pTeam && m_pTeam->m_iSide == 1;
        const float colour[4] = {visitor ? 1.0f : 0.0f, 0.0f, visitor ? 0.0f : 1.0f, 1.0f};
        const uint32_t fog = CQvEAppContext::GetMask("fog");
        for (uint32_t i = 0; i < res->m_arrGroups.count; ++i)
        {
            CQvEString part;
            part.Format("%s_%u", name.c_str(), i);
            CQvEShader shader = QvMaterialInstance(res->m_arrGroups[i].m_hShader.c_str(), part.c_str());
            if (!shader.GetResource())
                continue;
            shader.GetResource()->m_iContextMask &= ~int32_t(fog);
            QvEWriteShaderValue(shader, "g_vDiffuse", colour);
            res->m_arrGroups[i].m_hShader = part;
        }
    }
    else if (!source.HasGeometry())
        LogPrintf("#![CQvSoccerPlayer] Falta el modelo 'SelectedPlayerFX.qom'\n");
    CQvEReadWriteLock& lock = CQvEModel::GetLock();
    lock.LockWrite();
    source.Clear();
    lock.UnlockWrite();
}

void CQvSoccerPlayer::ReleaseModelAndFonts()
{
    for (CQvEFont*& font : m_pDebugFonts)
    {
        delete font;
        font = nullptr;
    }
    if (!m_pModel)
        return;
    // A model the scene adopted is the scene's: once that scene is gone, so is the model.
    CQvEScene* scene = CQvEScene::s_pCurrent;
    bool owned = !m_bModelInScene;
    // Found by address alone: the object may already be gone with its scene.
    const TQvEDArray<CQvEGenericObject*>* models = scene ? scene->GetObjects(CQvSoccerPlayerModel::s_iType) : nullptr;
    int32_t index = -1;
    if (m_bModelInScene && models && models->Find(static_cast<CQvEGenericObject*>(m_pModel), index))
        owned = scene->RemoveObject(m_pModel);
    else if (scene && owned)
        scene->m_tContainer.Remove(m_pModel);
    if (owned)
        delete m_pModel;
    if (m_tAnimQueue.m_pObject == m_pModel)
        m_tAnimQueue.m_pObject = nullptr;
    m_pBallDummy = nullptr;
    m_pModel = nullptr;
    m_bModelInScene = false;
}
