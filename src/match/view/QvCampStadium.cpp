// The pitch manager's stadium: the composed stadium model of a new fixture
// with its sky, pitch, boards, lighting and stands, and the sponsors the
// boards show.
#include <cstdio>
#include <cstring>

#include "club/QvnEquipo.h"
#include "core/QvECrc32.h"
#include "core/QvELog.h"
#include "core/QvEProfiler.h"
#include "game/QvnMain.h"
#include "match/QvnSimMain.h"
#include "match/pitch/QvCamp.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/AdvertisingTexture.h"
#include "match/view/QvCamera.h"
#include "match/view/QvCrowd.h"
#include "match/view/QvStadiumModel.h"
#include "matchsim/QvnPartido.h"
#include "render/shaders/QvEShaderEffectResource.h"
#include "render/shaders/QvEShaderResource.h"
#include "render/shadows/QvEShadowDraw.h"
#include "scene/QvE3DObject.h"
#include "scene/QvEScene.h"
#include "scene/model/QvEModelResource.h"
#include "stadium/QvnParams.h"

namespace {

constexpr const char* kCrowdMaterial = "CROWD_POSITIONS_SJ";
constexpr float kFullStands = 20000.0f;

CQvnStadium* FixtureStadium()
{
    CQvnPartido* fixture = g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr;
    return fixture ? fixture->GetStadium() : nullptr;
}

// One child of the composed model: the named model file, where it stands, no parent.
void AddPart(const CQvEModel& composed, const CQvEString& name)
{
    CQvEModelResource* res = composed.GetResource();
    if (!res)
        return;
    CQvEModelChild child;
    if (!name.IsEmpty())
    {
        const CQvEString file = name + ".qom";
        child.m_hModel = CQvEModel::Load(file.c_str(), "");
        if (!child.m_hModel.HasGeometry())
            LogPrintf("#![CQvCamp] Falta el modelo '%s' del estadio: se compone sin el\n", file.c_str());
    }
    child.m_iBone = -1;
    res->m_arrChildren.Append(child);
}

void DeleteChildren(CQvE3DObject* object)
{
    while (CQvE3DObject* child = object->m_pFirstChild)
    {
        object->RemoveChild(child);
        delete child;
    }
}

// The object leaves its parent and loses its children.
void Empty(CQvE3DObject* object)
{
    if (!object)
        return;
    if (object->m_pParent)
        object->m_pParent->RemoveChild(object);
    DeleteChildren(object);
}

// Every texture slot holding `from` (compared without case) gets `to`.
void SwapTexture(const char* shaderName, const char* from, const char* to)
{
    CQvEShader shader(shaderName);
    CQvEShaderResource* res = shader.GetResource();
    if (!res)
        return;
    for (CQvEShaderResource::ShaderTexture& slot : res->m_arrTextures)
    {
        const CQvEString name = slot.m_tTexture.GetName();
        if (!name.IsEmpty() && name.Length() == std::strlen(from) && name.EndsWith(from))
            slot.m_tTexture.Load(to, 0);
    }
}

// The shader of a model's first draw group; empty without one.
CQvEString FirstMaterial(const CQvEModel& model)
{
    const CQvEModelResource* res = model.GetResource();
    return res && res->m_arrGroups.count ? res->m_arrGroups[0].m_hShader : CQvEString();
}

void SetMaterialOf(const CQvEModel& model, const CQvEString& shader)
{
    if (CQvEModelResource* res = model.GetResource())
        for (CQvEModelResource::IndexGroup& group : res->m_arrGroups)
            group.m_hShader = shader;
}

// The pitch's two halves get their own grass.
void DressGrass(CQvE3DObject* pitch, const CQvnStadium::ModelInfo& info)
{
    const CQvEModelResource* res = pitch ? pitch->m_tModel.GetResource() : nullptr;
    if (!res || res->m_arrChildren.count < 2)
        return;
    const CQvEModel first = res->m_arrChildren[0].m_hModel;
    const CQvEModel second = res->m_arrChildren[1].m_hModel;
    const CQvEString name = FirstMaterial(first);
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!name.IsEmpty() && name == FirstMaterial(second) && scene && CQvEShaderResource::s_iType >= 0)
    {
        const CQvEString twin = name + "_2";
        CQvEShader source(name.c_str());
        CQvEShader copy(twin.c_str());
        if (source.GetResource() && !copy.GetResource())
            if (auto* made = static_cast<CQvEShaderResource*>(scene->CreateObject(CQvEShaderResource::s_iType)))
            {
                const CQvEShaderResource* from = source.GetResource();
                made->SetName(twin.c_str());
                if (from->GetEffect())
                    made->SetEffect(from->GetEffect()->GetName().c_str());
                made->Init();
                made->m_tEffect.m_arrParams = from->m_tEffect.m_arrParams;
                made->m_arrTextures = from->m_arrTextures;
                made->m_iContextMask = from->m_iContextMask;
                made->m_uFlags = from->m_uFlags;
                made->m_uPassFlags = from->m_uPassFlags;
            }
        SetMaterialOf(second, twin);
    }
    const CQvEModel halves[2] = {first, second};
    for (int h = 0; h < 2; ++h)
    {
        CQvEShader shader(FirstMaterial(halves[h]).c_str());
        if (!shader.GetResource())
            continue;
        for (int k = 0; k < 2; ++k)
        {
            CQvETexture grass;
            grass.Load(info.m_asGrass[h + 2 * k].c_str(), 0);
            QvESetShaderTexture(shader, uint32_t(k), grass);
        }
        QvEWriteShaderValue(shader, "g_fLerp", &info.m_fGrassBlend);
    }
}

} // namespace

void CQvCamp::ComputeStadiumModel(CQvnStadium::ModelInfo& info)
{
    CQvEProfileScope scope("CQvCamp::ComputeStadiumModel");
    info.ComputeProceduralBuildingsIfEmpty();

    CQvEModel composed = CQvEModel::Load("StadiumSimulator", "");
    CQvStadiumModel::EmptyModel(composed);
    const CQvEString parts[5] = {info.m_sSurroundings, info.m_asStands[0], info.m_asStands[1], info.m_asStands[2],
                                 info.m_asStands[3]};
    AddPart(composed, info.m_sModel);
    for (const CQvEString& part : parts)
        AddPart(composed, part);
    const uint32_t extra = info.m_sExtra.Length();
    if (extra && info.m_sExtra.c_str()[extra - 1] != '\\')
        AddPart(composed, info.m_sExtra);
    AddPart(composed, "Stadium\\Skydome");

    CQvnParams* params = CQvStadiumModel::SceneParams();
    const bool night = params && params->m_iCurrentLightParams == 0;
    if (CQvEModelResource* res = composed.GetResource(); res && res->m_arrChildren.count)
    {
        const CQvEModel sky = res->m_arrChildren[res->m_arrChildren.count - 1].m_hModel;
        CQvETexture texture;
        texture.Load(night ? "Skydome_night" : "Skydome_day", 0);
        for (const CQvEModel& m : {sky})
            if (const CQvEModelResource* skyRes = m.GetResource())
                for (const CQvEModelResource::IndexGroup& group : skyRes->m_arrGroups)
                {
                    CQvEShader shader(group.m_hShader.c_str());
                    if (CQvEShaderResource* sr = shader.GetResource())
                        for (CQvEShaderResource::ShaderTexture& slot : sr->m_arrTextures)
                            slot.m_tTexture = texture;
                }
    }

    CQvEString names[5];
    for (int i = 0; i < 5; ++i)
        names[i] = CQvStadiumModel::BaseName(parts[i]);
    const CQvEString baseName = CQvStadiumModel::BaseName(info.m_sModel);

    if (m_pStadium)
    {
        DeleteChildren(m_pStadium);
        m_pStadium->SetModelWithChildren(composed);
        if (m_pStadium->m_pFirstChild)
            m_pStadium->m_pFirstChild->SetPosition(CQvEVector3(0.0f, -1.0f, 0.0f));
        if (CQvE3DObject* sky = m_pStadium->FindChild("MOD_Skydome", -1))
        {
            sky->SetPosition(CQvEVector3(0.0f, 0.0f, 0.0f));
            // The sky is drawn after the pitch and the stands that hide most of it.
            sky->m_uObjectFlags |= 0x1000 | CQvE3DObject::OBJ_DRAWN_BEHIND;
        }
    }

    if (m_arrCrowdPositions.count < 4)
        m_arrCrowdPositions.SetCount(4);
    for (uint32_t i = 0; i < m_arrCrowdPositions.count; ++i)
        m_arrCrowdPositions[i].SetCount(0);
    m_pStandRoof = nullptr;
    m_arrStadiumParts.SetCount(0);
    for (int i = 1; i < 5 && m_pStadium; ++i)
    {
        CQvE3DObject* part = names[i].IsEmpty() ? nullptr : m_pStadium->FindChild(names[i].c_str(), -1);
        if (!part)
            continue;
        CQvCrowd::AddCrowdPositions(m_arrCrowdPositions.data, part, kCrowdMaterial);
        if (i == 2)
            for (CQvE3DObject* child = part->m_pFirstChild; child; child = child->m_pNextSibling)
                if (std::strstr(child->GetName().c_str(), "COVER"))
                    m_pStandRoof = child;
    }
    if (m_pStandRoof)
        m_pStandRoof->m_uObjectFlags |= 0x800;
    for (const CQvEString* name : {static_cast<const CQvEString*>(&names[0]), &baseName})
        if (CQvE3DObject* part = name->IsEmpty() || !m_pStadium ? nullptr : m_pStadium->FindChild(name->c_str(), -1))
            m_arrStadiumParts.Append(part);

    SwapTexture("BUILDINGS_B", night ? "BUILDINGS_B" : "BUILDINGS_B_NIGHT",
                night ? "BUILDINGS_B_NIGHT" : "BUILDINGS_B");
    SwapTexture("CURB", night ? "BUILDINGS_B" : "BUILDINGS_B_NIGHT", night ? "BUILDINGS_B_NIGHT" : "BUILDINGS_B");

    // The shield of the club of team slot 0 and the stadium's name.
    if (CQvnStadium* owner = FixtureStadium())
        info.RenderShieldAndBanner(m_pTeams[0] ? m_pTeams[0]->m_pEquipo : nullptr, owner->GetName());

    CQvStadiumModel* stadiumModel = dynamic_cast<CQvStadiumModel*>(m_pStadium);
    for (int i = 0; i < 4; ++i)
    {
        CQvETexture grass;
        grass.Load(info.m_asGrass[i].c_str(), 0);
        // Kept loaded while the stadium holds them.
        if (stadiumModel)
            stadiumModel->m_atGrass[i] = grass;
    }

    Empty(m_pCampModel);
    Empty(m_pRoot);
    CQvnStadium* stadium = FixtureStadium();
    const char* pitchModel = CQvStadiumModel::PitchModelForLevel(stadium ? stadium->GetCompetitionLevel() : 3);
    for (CQvE3DObject* object : {m_pCampModel, m_pRoot})
        if (object)
            object->LoadModelWithChildren(pitchModel, "");

    // The pitch object keeps the pitch, the root object only the boards.
    TQvEDArray<CQvE3DObject*> drop;
    auto boards = [](CQvE3DObject* o) {
        const char* key = o->m_tModel.GetKey();
        return std::strstr(key, "ADVERTISINGPERIMETER") || std::strstr(key, "AdvertisingPerimeter");
    };
    if (m_pCampModel)
        for (CQvE3DObject* c = m_pCampModel->m_pFirstChild; c; c = c->m_pNextSibling)
            if (boards(c))
                drop.Append(c);
    if (m_pRoot)
        for (CQvE3DObject* c = m_pRoot->m_pFirstChild; c; c = c->m_pNextSibling)
            if (!boards(c))
                drop.Append(c);
    for (CQvE3DObject* c : drop)
    {
        if (c->m_pParent)
            c->m_pParent->RemoveChild(c);
        delete c;
    }

    // The objects' siblings are other owners' objects: only they and their descendants are lit here.
    for (CQvE3DObject* object : {m_pRoot, m_pCampModel, m_pStadium})
        CQvnParams::BakeVertexLight(object, !params || params->IsDay(), false);

    DressGrass(m_pCampModel, info);

    const float attendance = float(stadium ? stadium->GetUltimaAsistencia() : 0);
    float density = attendance / kFullStands;
    density = density < 0.0f ? 0.0f : (density > 1.0f ? 1.0f : density);
    const CQvEVector3 facing[4] = {{1.0f, 0.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {0.0f, 0.0f, -1.0f}};
    for (uint32_t i = 0; i < 4 && i < m_arrCrowds.count; ++i)
        if (CQvCrowd* crowd = m_arrCrowds[i])
        {
            crowd->BuildSeats(12, facing[i]);
            crowd->Fill(m_arrCrowdPositions[i], density);
            crowd->CreateMaterial();
        }

    if (CQvEScene* scene = CQvEScene::s_pCurrent)
        scene->BuildContainer(CQvEBox(CQvEVector3(0.0f, 0.0f, 0.0f), CQvEVector3(1.0f, 1.0f, 1.0f)), QvEUnboundedBox());

    const bool keep = CQvStadiumModel::KeepsStandParts(info.m_asGrass, 4);
    if (g_pQvnSimMain && g_pQvnSimMain->m_pCamera)
        g_pQvnSimMain->m_pCamera->m_bKeepStandParts = keep;
    composed.Clear();
}

int32_t PickUnusedIndex(int32_t first, int32_t last, const TQvEDArray<int32_t>& used)
{
    if (first >= last)
        return -1;
    TQvEDArray<int32_t> candidates;
    for (int32_t i = first; i <= last; ++i)
    {
        int32_t at = -1;
        if (!used.Find(i, at))
            candidates.Append(i);
    }
    if (!candidates.count)
        return -1;
    return candidates[uint32_t(QvRand()) % candidates.count];
}

void CQvCamp::AddSponsor(const CQvEString& name)
{
    int32_t m = -1;
    for (size_t i = 0; i < m_lstSponsorNames.size() && m < 0; ++i)
        if (m_lstSponsorNames[i] == name)
            m = int32_t(i);
    if (m < 0)
        return;
    TQvEDArray<int32_t> chosen;
    chosen.Append(m);
    for (int k = 0; k < 5; ++k)
    {
        const int32_t s = PickUnusedIndex(0, int32_t(m_lstSponsorNames.size()) - 1, chosen);
        chosen.Append(s < 0 ? m : s);
    }

    CQvEScene* scene = CQvEScene::s_pCurrent;
    CAdvertisingTexture* boards = nullptr;
    if (scene && CAdvertisingTexture::s_iType >= 0)
    {
        const TQvEDArray<CQvEGenericObject*>* list = scene->GetObjects(CAdvertisingTexture::s_iType);
        CQvEGenericObject* first = list && list->count ? (*list)[0] : nullptr;
        if (!first && (first = scene->CreateObject(CAdvertisingTexture::s_iType)))
            scene->InsertInContainer(first);
        boards = dynamic_cast<CAdvertisingTexture*>(first);
    }
    if (boards)
        boards->m_arrRotation.SetCount(0);

    const int shaderType = CQvEShaderResource::s_iType;
    for (int k = 0; k < 6; ++k)
    {
        const char letter = char('A' + k);
        char material[40];
        std::snprintf(material, sizeof(material), "Adverperim_A_Logo_%cA_D", letter);
        CQvEShader animated(material);
        if (boards && animated.GetResource())
            QvESetShaderTexture(animated, 0, boards->m_tRenderTarget);
        const int32_t s = chosen[uint32_t(k)];
        if (boards && s != m)
        {
            boards->AddAdsMatching(m_lstSponsorNames[size_t(m)].c_str());
            boards->AddAdsMatching(m_lstSponsorNames[size_t(s)].c_str());
        }
        std::snprintf(material, sizeof(material), "Adverperim_B_Logo_%cA_D", letter);
        CQvEShader still(material);
        const CQvEString& sponsor = m_lstSponsorNames[size_t(s)];
        // Only a plain file name may pick a logo: nothing outside the sponsors' folder.
        const bool plain =
            !sponsor.IsEmpty() && !std::strpbrk(sponsor.c_str(), "\\/:") && !std::strstr(sponsor.c_str(), "..");
        if (!plain)
            LogPrintf("#![CQvCamp] Patrocinador '%s' descartado: no es un nombre de archivo\n", sponsor.c_str());
        if (plain && still.GetResource() && shaderType >= 0)
        {
            // The names were read as plain file names: they stay inside the sponsors' folder.
            char path[300];
            std::snprintf(path, sizeof(path), "Sponsors\\Opaque\\%s", sponsor.c_str());
            CQvETexture logo;
            logo.Load(path, 0);
            QvESetShaderTexture(still, 0, logo);
        }
    }
}
