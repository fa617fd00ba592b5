// The pitch manager's life: construction, match stop and destruction, the
// zones and demarcation orders it builds, and the sponsors it reads.
#include "match/pitch/QvCamp.h"

#include <algorithm>
#include <cfloat>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnLua2JObject.h"
#include "club/QvnEquipo.h"
#include "club/QvnStadium.h"
#include "club/QvnTactica.h"
#include "core/QvECrc32.h"
#include "core/QvELog.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "match/QvJugadaEnCurso.h"
#include "match/QvSimulatorBenchmark.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/pitch/QvCampModel.h"
#include "match/pitch/QvGoal.h"
#include "match/pitch/QvPitchGrid.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchClock.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/AdvertisingTexture.h"
#include "match/view/QvCrowd.h"
#include "match/view/QvFieldEffect.h"
#include "match/view/QvStadiumModel.h"
#include "matchsim/QvnPartePartido.h"
#include "matchsim/QvnPartido.h"
#include "render/QvEAppContext.h"
#include "render/QvEContextKey.h"
#include "render/QvED3DDevice.h"
#include "render/shadows/QvEAdvancedShadows.h"
#include "render/shadows/QvEShadowDraw.h"
#include "scene/QvE3DObject.h"
#include "scene/QvEScene.h"
#include "stadium/QvnParams.h"

CQvCamp* g_pCamp = nullptr;

namespace {
// Corners of a zone in relative (u, v), in storing order.
struct SZoneCorners
{
    float u[4];
    float v[4];
};

constexpr SZoneCorners kZones[CQvCamp::kZoneCount - 1] = {
    {{0.975f, 0.975f, 0.8f, 0.8f}, {0.33f, 0.67f, 0.67f, 0.33f}},
    {{0.025f, 0.025f, 0.2f, 0.2f}, {0.33f, 0.67f, 0.67f, 0.33f}},
    {{1.0f, 1.0f, 0.72f, 0.72f}, {0.0f, 1.0f, 1.0f, 0.0f}},
    {{0.72f, 0.72f, 0.28f, 0.28f}, {0.0f, 1.0f, 1.0f, 0.0f}},
    {{0.28f, 0.28f, 0.0f, 0.0f}, {0.0f, 1.0f, 1.0f, 0.0f}},
    {{0.28f, 0.28f, 0.0f, 0.0f}, {0.0f, 1.0f, 1.0f, 0.0f}},
    {{0.72f, 0.72f, 0.28f, 0.28f}, {0.0f, 1.0f, 1.0f, 0.0f}},
    {{1.0f, 1.0f, 0.72f, 0.72f}, {0.0f, 1.0f, 1.0f, 0.0f}},
    {{1.0f, 1.0f, 0.89f, 0.89f}, {0.28f, 0.72f, 0.72f, 0.28f}},
    {{1.0f, 1.0f, 0.77f, 0.77f}, {0.13f, 0.87f, 0.87f, 0.13f}},
    {{0.11f, 0.11f, 0.0f, 0.0f}, {0.28f, 0.72f, 0.72f, 0.28f}},
    {{0.23f, 0.23f, 0.0f, 0.0f}, {0.13f, 0.87f, 0.87f, 0.13f}},
    {{1.0f, 1.0f, 0.0f, 0.0f}, {0.66f, 1.0f, 1.0f, 0.66f}},
    {{1.0f, 1.0f, 0.0f, 0.0f}, {0.33f, 0.66f, 0.66f, 0.33f}},
    {{1.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.33f, 0.33f, 0.0f}},
};

constexpr SZoneCorners kHalves[2] = {
    {{0.5f, 0.5f, 0.0f, 0.0f}, {0.0f, 1.0f, 1.0f, 0.0f}},
    {{1.0f, 1.0f, 0.5f, 0.5f}, {0.0f, 1.0f, 1.0f, 0.0f}},
};

constexpr SZoneCorners kExtraZones[CQvCamp::kExtraZoneCount] = {
    {{1.0f, 1.0f, 0.0f, 0.0f}, {0.0f, 0.2327f, 0.2327f, 0.0f}},
    {{1.0f, 1.0f, 0.0f, 0.0f}, {0.767f, 1.0f, 1.0f, 0.767f}},
    {{1.0f, 1.0f, 0.0f, 0.0f}, {0.2327f, 0.38f, 0.38f, 0.2327f}},
    {{1.0f, 1.0f, 0.0f, 0.0f}, {0.62f, 0.767f, 0.767f, 0.62f}},
    {{1.0f, 1.0f, 0.0f, 0.0f}, {0.38f, 0.62f, 0.62f, 0.38f}},
    {{0.1905f, 0.1905f, 0.157f, 0.157f}, {0.203f, 0.7967f, 0.7967f, 0.203f}},
    {{0.28f, 0.28f, 0.157f, 0.157f}, {0.203f, 0.7967f, 0.7967f, 0.203f}},
    {{0.843f, 0.843f, 0.8095f, 0.8095f}, {0.203f, 0.7967f, 0.7967f, 0.203f}},
    {{0.843f, 0.843f, 0.72f, 0.72f}, {0.203f, 0.7967f, 0.7967f, 0.203f}},
    {{0.158f, 0.158f, 0.0f, 0.0f}, {1.0f, 0.797f, 0.797f, 1.0f}},
    {{0.158f, 0.158f, 0.0f, 0.0f}, {0.0f, 0.203f, 0.203f, 0.0f}},
    {{0.842f, 0.842f, 1.0f, 1.0f}, {0.0f, 0.203f, 0.203f, 0.0f}},
    {{0.842f, 0.842f, 1.0f, 1.0f}, {1.0f, 0.797f, 0.797f, 1.0f}},
    {{0.3048f, 0.3048f, 0.157f, 0.157f}, {0.253f, 0.747f, 0.747f, 0.253f}},
    {{0.843f, 0.843f, 0.6952f, 0.6952f}, {0.747f, 0.253f, 0.253f, 0.747f}},
    {{0.41f, 0.41f, 0.0f, 0.0f}, {0.0f, 1.0f, 1.0f, 0.0f}},
    {{1.0f, 1.0f, 0.59f, 0.59f}, {0.0f, 1.0f, 1.0f, 0.0f}},
    {{0.105f, 0.105f, 0.055f, 0.055f}, {0.4378f, 0.561f, 0.561f, 0.4378f}},
    {{0.945f, 0.945f, 0.895f, 0.895f}, {0.4378f, 0.561f, 0.561f, 0.4378f}},
    {{0.2165f, 0.2165f, 0.157f, 0.157f}, {0.747f, 0.8437f, 0.8437f, 0.747f}},
    {{0.2165f, 0.2165f, 0.157f, 0.157f}, {0.253f, 0.1563f, 0.1563f, 0.253f}},
    {{0.7835f, 0.7835f, 0.843f, 0.843f}, {0.253f, 0.1563f, 0.1563f, 0.253f}},
    {{0.7835f, 0.7835f, 0.843f, 0.843f}, {0.747f, 0.8437f, 0.8437f, 0.747f}},
};

constexpr SZoneCorners kFrameZones[2] = {
    {{1.0f, 1.0f, 0.81f, 0.81f}, {0.18f, 0.82f, 0.82f, 0.18f}},
    {{0.19f, 0.19f, 0.0f, 0.0f}, {0.18f, 0.82f, 0.82f, 0.18f}},
};

// Demarcation orders; the goalkeeper is in none.
constexpr int32_t kKickOffOrder[] = {
    QVN_DEMARCACION_DELANTEROCENTRO,  QVN_DEMARCACION_EXTREMOIZQUIERDO,     QVN_DEMARCACION_EXTREMODERECHO,
    QVN_DEMARCACION_MEDIAPUNTACENTRO, QVN_DEMARCACION_MEDIAPUNTAIZQUIERDO,  QVN_DEMARCACION_MEDIAPUNTADERECHO,
    QVN_DEMARCACION_PIVOTEIZQUIERDO,  QVN_DEMARCACION_PIVOTEDERECHO,        QVN_DEMARCACION_INTERIORIZQUIERDO,
    QVN_DEMARCACION_INTERIORDERECHO,  QVN_DEMARCACION_LATERALIZQUIERDO,     QVN_DEMARCACION_LATERALDERECHO,
    QVN_DEMARCACION_LIBERO,           QVN_DEMARCACION_MEDIOCENTRODEFENSIVO, QVN_DEMARCACION_MEDIOCENTROORGANIZADOR,
    QVN_DEMARCACION_CENTRALIZQUIERDO, QVN_DEMARCACION_CENTRALDERECHO};
constexpr int32_t kAttackOrder[] = {
    QVN_DEMARCACION_DELANTEROCENTRO,        QVN_DEMARCACION_EXTREMOIZQUIERDO,    QVN_DEMARCACION_EXTREMODERECHO,
    QVN_DEMARCACION_MEDIAPUNTACENTRO,       QVN_DEMARCACION_MEDIAPUNTAIZQUIERDO, QVN_DEMARCACION_MEDIAPUNTADERECHO,
    QVN_DEMARCACION_MEDIOCENTROORGANIZADOR, QVN_DEMARCACION_PIVOTEIZQUIERDO,     QVN_DEMARCACION_PIVOTEDERECHO,
    QVN_DEMARCACION_INTERIORIZQUIERDO,      QVN_DEMARCACION_INTERIORDERECHO,     QVN_DEMARCACION_MEDIOCENTRODEFENSIVO,
    QVN_DEMARCACION_LATERALIZQUIERDO,       QVN_DEMARCACION_LATERALDERECHO,      QVN_DEMARCACION_LIBERO,
    QVN_DEMARCACION_CENTRALIZQUIERDO,       QVN_DEMARCACION_CENTRALDERECHO};
// The flank and centre lists are written back to front and turned round.
constexpr int32_t kLeftOrderReversed[] = {QVN_DEMARCACION_LATERALIZQUIERDO,    QVN_DEMARCACION_CENTRALIZQUIERDO,
                                          QVN_DEMARCACION_INTERIORIZQUIERDO,   QVN_DEMARCACION_PIVOTEIZQUIERDO,
                                          QVN_DEMARCACION_MEDIAPUNTAIZQUIERDO, QVN_DEMARCACION_EXTREMOIZQUIERDO};
constexpr int32_t kRightOrderReversed[] = {QVN_DEMARCACION_LATERALDERECHO,    QVN_DEMARCACION_CENTRALDERECHO,
                                           QVN_DEMARCACION_INTERIORDERECHO,   QVN_DEMARCACION_PIVOTEDERECHO,
                                           QVN_DEMARCACION_MEDIAPUNTADERECHO, QVN_DEMARCACION_EXTREMODERECHO};
constexpr int32_t kCentreOrderReversed[] = {QVN_DEMARCACION_LIBERO, QVN_DEMARCACION_MEDIOCENTRODEFENSIVO,
                                            QVN_DEMARCACION_MEDIOCENTROORGANIZADOR, QVN_DEMARCACION_MEDIAPUNTACENTRO,
                                            QVN_DEMARCACION_DELANTEROCENTRO};

// More sponsors than any stadium has boards for: a count past it is a broken script.
constexpr int32_t kMaxSponsorNames = 1000;

template <size_t N> void Fill(TQvEDArray<int32_t>& list, const int32_t (&values)[N])
{
    list.SetCount(0);
    for (int32_t value : values)
        list.Append(value);
}

void Reverse(TQvEDArray<int32_t>& list)
{
    for (uint32_t i = 0, j = list.count; i + 1 < j; ++i, --j)
    {
        const int32_t t = list[i];
        list[i] = list[j - 1];
        list[j - 1] = t;
    }
}

// A name the boards can use as a file name: no folders, no way out of one.
bool IsPlainFileName(const char* name)
{
    if (!name || !*name || std::strstr(name, ".."))
        return false;
    for (const char* p = name; *p; ++p)
        if (*p == '/' || *p == '\\' || *p == ':' || static_cast<unsigned char>(*p) < 0x20)
            return false;
    return true;
}

// The registry keeps type names in capitals.
int FindType(const char* name)
{
    char upper[64] = {};
    for (size_t i = 0; name[i] && i + 1 < sizeof(upper); ++i)
        upper[i] = (name[i] >= 'a' && name[i] <= 'z') ? static_cast<char>(name[i] - 'a' + 'A') : name[i];
    return CQvEScene::FindTypeByName(upper);
}

// The object goes back to its type's free pool when the scene lists it.
void RecycleFromScene(CQvEScene* scene, CQvEGenericObject* object)
{
    if (!scene || !object)
        return;
    const TQvEDArray<CQvEGenericObject*>* list = scene->GetObjects(object->m_iType);
    int32_t index = -1;
    if (list && list->Find(object, index))
        scene->RecycleObject(object->m_iType, static_cast<uint32_t>(index));
}

// The scene's first object of the named type, made when it has none.
CQvEGenericObject* EnsureSceneObject(CQvEScene* scene, const char* typeName)
{
    const int type = FindType(typeName);
    if (type < 0)
        return nullptr;
    const TQvEDArray<CQvEGenericObject*>* list = scene->GetObjects(type);
    return list && list->count ? (*list)[0] : scene->CreateObject(type);
}

// Every object of the named type goes back to its pool, last first.
void RecycleAllOfType(CQvEScene* scene, const char* typeName)
{
    const int type = scene ? FindType(typeName) : -1;
    const TQvEDArray<CQvEGenericObject*>* list = type >= 0 ? scene->GetObjects(type) : nullptr;
    while (list && list->count)
        scene->RecycleObject(type, list->count - 1);
}
} // namespace

CQvCamp::CQvCamp()
{
    if (!g_pCamp)
        g_pCamp = this;

    m_fWidth = 60.0f;
    m_fLength = 104.9f;
    const float halfWidth = m_fWidth / 2.0f;
    const float halfLength = m_fLength / 2.0f;
    m_pCorners =
        new CQvEVector3[4]{CQvEVector3(-halfWidth, 0.0f, halfLength), CQvEVector3(halfWidth, 0.0f, halfLength),
                           CQvEVector3(halfWidth, 0.0f, -halfLength), CQvEVector3(-halfWidth, 0.0f, -halfLength)};
    m_tBox = CQvEBox2(FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (int32_t i = 0; i < 4; ++i)
        m_tBox.AddPoint(CQvEVector2(m_pCorners[i].x, m_pCorners[i].z));

    m_apGoals[1] = new CQvGoal(1);
    m_apGoals[0] = new CQvGoal(0);

    const float m = 2.0f * (g_pBall ? g_pBall->m_fRadius : 0.0f);
    m_pPaddedCorners = new CQvEVector3[4]{CQvEVector3(m_pCorners[0].x - m, 0.0f, m_pCorners[0].z + m),
                                          CQvEVector3(m_pCorners[1].x + m, 0.0f, m_pCorners[1].z + m),
                                          CQvEVector3(m_pCorners[2].x + m, 0.0f, m_pCorners[2].z - m),
                                          CQvEVector3(m_pCorners[3].x - m, 0.0f, m_pCorners[3].z - m)};

    m_pGrid = new CQvPitchGrid;
    m_pGrid->m_vOrigin = m_pPaddedCorners[3];
    m_pGrid->m_fWidth = m_pPaddedCorners[1].x - m_pPaddedCorners[0].x;
    m_pGrid->m_fDepth = m_pPaddedCorners[1].z - m_pPaddedCorners[2].z;
    m_pGrid->m_iColumns = 66;
    m_pGrid->m_iRows = 72;

    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (scene)
    {
        if (CQvCampModel::s_iType >= 0)
            m_pCampModel = dynamic_cast<CQvE3DObject*>(scene->CreateObject(CQvCampModel::s_iType));
        if (CQvStadiumModel::s_iType >= 0)
            m_pStadium = dynamic_cast<CQvE3DObject*>(scene->CreateObject(CQvStadiumModel::s_iType));
    }
    m_pStandRoof = nullptr;
    m_pRoot = new CQvE3DObject;
    if (scene)
    {
        scene->AdoptObject(m_pRoot);
        RecycleFromScene(scene, m_pCampModel);
        scene->RemoveObject(m_pRoot);
        RecycleFromScene(scene, m_pStadium);
    }

    m_arrCrowds.SetCount(0);
    const int crowdType = scene ? CQvCrowd::s_iType : -1;
    if (crowdType >= 0)
    {
        const TQvEDArray<CQvEGenericObject*>* crowds = scene->GetObjects(crowdType);
        while ((!crowds || crowds->count < 4) && scene->CreateObject(crowdType))
            crowds = scene->GetObjects(crowdType);
        for (uint32_t i = 0; crowds && i < crowds->count && m_arrCrowds.count < 4; ++i)
            m_arrCrowds.Append(dynamic_cast<CQvCrowd*>((*crowds)[i]));
        RecycleAllOfType(scene, "crowd");
    }
    m_arrCrowdPositions.SetCount(4);

    ResetModelTransforms();
    FillTestNames();

    m_aZones[kWholePitchZone].SetCorners(m_pCorners[0], m_pCorners[1], m_pCorners[2], m_pCorners[3]);
    m_aZones[kWholePitchZone].m_vOrigin = m_pCorners[2];
    m_aZones[kWholePitchZone].m_vLongEnd = m_pCorners[1];
    m_aZones[kWholePitchZone].m_vShortEnd = m_pCorners[3];
    BuildZones();
    BuildPenaltyTables();

    Fill(m_arrKickOffOrder, kKickOffOrder);
    Fill(m_arrAttackOrder, kAttackOrder);
    m_arrDefenceOrder = m_arrAttackOrder;
    Reverse(m_arrDefenceOrder);
    m_pCornerTaker = m_pCornerReceiver = m_pCelebratingScorer = nullptr;
    Fill(m_arrLeftOrder, kLeftOrderReversed);
    Reverse(m_arrLeftOrder);
    Fill(m_arrRightOrder, kRightOrderReversed);
    Reverse(m_arrRightOrder);
    Fill(m_arrCentreOrder, kCentreOrderReversed);
    Reverse(m_arrCentreOrder);

    m_pBenchmark = nullptr;
    ReadSponsorNames();
    const int adsType = CAdvertisingTexture::s_iType;
    if (scene && adsType >= 0)
    {
        const TQvEDArray<CQvEGenericObject*>* ads = scene->GetObjects(adsType);
        CQvEGenericObject* first = ads && ads->count ? (*ads)[0] : scene->CreateObject(adsType);
        if (CAdvertisingTexture* boards = dynamic_cast<CAdvertisingTexture*>(first))
            for (uint32_t i = 0; i < s_uBoardTextureCount; ++i)
                boards->AddBoardTexture(s_aBoardTextures[i].m_szTexture, s_aBoardTextures[i].m_uColour);
    }

    m_lstCheckpoints.clear();
    m_iCheckpoint = 0;
    m_bCheckpointActive = false;
    // Made on the engine's flat-colour effect when no shader file of that name is found.
    if (m_tAdditiveShader.LoadFromFile("Constant", "DA_additive") || m_tAdditiveShader.GetResource())
        m_tAdditiveShader.m_uPassFlags = static_cast<uint8_t>(m_tAdditiveShader.GetFirstPassFlags() | 3u);
}

CQvCamp::~CQvCamp()
{
    // The effects first: a crown still up clears its player's flag as it goes.
    for (CQvFieldEffect* effect : m_lstFieldEffects)
        delete effect;
    m_lstFieldEffects.clear();
    delete m_pGrid;
    m_pGrid = nullptr;
    for (uint32_t i = m_arrTeams.count; i > 0; --i)
        delete m_arrTeams[i - 1];
    m_arrTeams.SetCount(0);
    m_pTeams[0] = m_pTeams[1] = nullptr;
    delete m_apGoals[1];
    delete m_apGoals[0];
    m_apGoals[0] = m_apGoals[1] = nullptr;
    delete[] m_pCorners;
    delete[] m_pPaddedCorners;
    m_pCorners = m_pPaddedCorners = nullptr;
    delete m_pBenchmark;
    m_pBenchmark = nullptr;
    if (m_pRoot && CQvEScene::s_pCurrent)
        CQvEScene::s_pCurrent->RemoveObject(m_pRoot);
    delete m_pRoot;
    m_pRoot = nullptr;
    if (g_pCamp == this)
        g_pCamp = nullptr;
}

void CQvCamp::ResetModelTransforms()
{
    for (CQvE3DObject* object : {m_pCampModel, m_pStadium, m_pRoot})
        if (object)
        {
            object->SetScale(CQvEVector3(1.0f, 1.0f, 1.0f));
            object->SetPosition(CQvEVector3(0.0f, 0.0f, 0.0f));
        }
}

void CQvCamp::BuildZones()
{
    const SZona& pitch = m_aZones[kWholePitchZone];
    auto build = [&](SZona& zone, const SZoneCorners& corners) {
        CQvEVector3 c[4];
        for (int32_t i = 0; i < 4; ++i)
            GetRelativePoint(pitch, corners.u[i], corners.v[i], c[i]);
        zone.SetCorners(c[0], c[1], c[2], c[3]);
    };
    for (int32_t i = 0; i < kWholePitchZone; ++i)
        build(m_aZones[i], kZones[i]);
    for (int32_t i = 0; i < 2; ++i)
        build(m_aHalves[i], kHalves[i]);
    for (int32_t i = 0; i < kExtraZoneCount; ++i)
        build(m_aExtraZones[i], kExtraZones[i]);
    for (int32_t i = 0; i < 2; ++i)
        build(m_aFrameZones[i], kFrameZones[i]);
    build(m_aSides[0].GetGoalAreaZone(), {{0.94717f, 1.0f, 1.0f, 0.94717f}, {0.635f, 0.635f, 0.365f, 0.365f}});
    build(m_aSides[1].GetGoalAreaZone(), {{0.0f, 0.05283f, 0.05283f, 0.0f}, {0.635f, 0.635f, 0.365f, 0.365f}});
    GetRelativePoint(pitch, 0.92f, 0.5f, m_avAreaReference[0]);
    GetRelativePoint(pitch, 0.08f, 0.5f, m_avAreaReference[1]);
}

void CQvCamp::ReadSponsorNames()
{
    m_lstSponsorNames.clear();
    CLuaParams prepared = LuaGetGlobal("Sponsor");
    lua_State* L = prepared.m_pL;
    if (!L)
    {
        LogPrintf("#?[CQvCamp] Sin estado de Lua: no hay patrocinadores\n");
        return;
    }
    if (!lua_istable(L, -1))
    {
        lua_pop(L, 1);
        LogPrintf("#?[CQvCamp] No existe la tabla Sponsor: no hay patrocinadores\n");
        return;
    }
    prepared.GetField("LengthNames", false);
    const int kind = lua_type(L, -1);
    if (kind != LUA_TFUNCTION && kind != LUA_TTABLE && kind != LUA_TUSERDATA)
    {
        lua_pop(L, 1);
        LogPrintf("#?[CQvCamp] Sponsor.LengthNames no es una funcion: no hay patrocinadores\n");
        return;
    }
    CQvEString text;
    {
        CQvnScriptCall call(prepared);
        if (call.Run())
            text = call.ReadString();
    }
    char* end = nullptr;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || parsed <= 0)
    {
        LogPrintf("#?[CQvCamp] Sponsor.LengthNames() no da un numero: no hay patrocinadores\n");
        return;
    }
    int32_t count = parsed > kMaxSponsorNames ? kMaxSponsorNames : static_cast<int32_t>(parsed);
    if (parsed > kMaxSponsorNames)
        LogPrintf("#?[CQvCamp] Sponsor.LengthNames() da %ld nombres; se leen %d\n", parsed, kMaxSponsorNames);
    for (int32_t i = 1; i <= count; ++i)
    {
        const int before = lua_gettop(L);
        EvalLuaExpression(CQvEString::FromFormat("return Sponsor.Names[%d]", i).c_str());
        CQvEString name;
        if (lua_gettop(L) > before && (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER))
            name = lua_tostring(L, -1);
        if (lua_gettop(L) > before)
            lua_settop(L, before);
        if (IsPlainFileName(name.c_str()))
            m_lstSponsorNames.push_back(name);
        else
            LogPrintf("#?[CQvCamp] Patrocinador %d descartado: '%s' no es un nombre de archivo\n", i, name.c_str());
    }
}

void CQvCamp::Start()
{
    const auto started = std::chrono::steady_clock::now();
    CQvnSimMain* sim = g_pQvnSimMain;
    const int32_t period = sim ? sim->m_iPeriod : 0;
    const bool newFixture = sim && sim->m_bNewMatch;
    CQvnPartido* fixture = g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr;
    QvnSimApp().SetClearColor(0x00C0FFFFu);

    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (scene)
    {
        scene->ReviveObject(m_pCampModel);
        scene->ReviveObject(m_pStadium);
        if (!scene->ContainsObject(m_pRoot))
            scene->AdoptObject(m_pRoot);
        for (CQvCrowd* crowd : m_arrCrowds)
            scene->ReviveObject(crowd);
        const bool pixelShader3 = g_pQvED3DDevice && g_pQvED3DDevice->m_uPixelShaderVersion >= 0xFFFF0300u;
        if (pixelShader3)
        {
            EnsureSceneObject(scene, "image_based_antialiasing");
            if (auto* shadows = dynamic_cast<CQvEAdvancedShadows*>(EnsureSceneObject(scene, "advanced_shadows")))
            {
                // A parameter the effect lacks is skipped.
                const float scale = 0.2f, alpha = 3.0f, blur = 2.0f, bias = 0.1f;
                QvEWriteShaderValue(shadows->m_hAOShader, "g_fScale", &scale, nullptr);
                QvEWriteShaderValue(shadows->m_hAOShader, "g_fAlpha", &alpha, nullptr);
                QvEWriteShaderValue(shadows->m_hAOShader, "g_fBlur", &blur, nullptr);
                QvEWriteShaderValue(shadows->m_hAOShader, "g_fBias", &bias, nullptr);
            }
        }
        EnsureSceneObject(scene, "vignette");
    }

    m_pLastOutfieldOwner = m_pBusyPlayer = m_pPreviousToucher = m_pLastToucher = nullptr;
    m_pInfringer = m_pPenaltyTaker = m_pCornerTaker = m_pCornerReceiver = m_pCelebratingScorer = nullptr;
    m_pPossessionTeam = m_pConfirmedPossessionTeam = nullptr;
    m_fPossessionChangeTime = m_fConfirmedPossessionTime = 0.0f;
    m_bSetPieceMode = false;
    m_pDesignatedPlayer = nullptr;
    m_pPassReceiver = m_pHighlightedPlayer = nullptr;
    m_pRestartTeam = nullptr;

    if (m_arrTeams.count == 0)
    {
        m_pTeams[0] = new CQvSoccerTeam(0, m_apGoals[1], &m_aSides[1]);
        m_pTeams[1] = new CQvSoccerTeam(1, m_apGoals[0], &m_aSides[0]);
        m_arrTeams.Append(m_pTeams[0]);
        m_arrTeams.Append(m_pTeams[1]);
    }
    // The home club defends side 1's goal in periods 0 and 2, side 0's otherwise.
    const int32_t homeGoal = period == 0 || period == 2 ? 1 : 0;
    if (m_pTeams[0] && m_pTeams[1] && DefendedSide(m_pTeams[0]) != homeGoal)
    {
        std::swap(m_pTeams[0], m_pTeams[1]);
        if (m_arrTeams.count >= 2)
            std::swap(m_arrTeams[0], m_arrTeams[1]);
        // The statistics stay with the club.
        if (m_pTeams[0]->m_pStats && m_pTeams[1]->m_pStats)
            std::swap(m_pTeams[0]->m_pStats, m_pTeams[1]->m_pStats);
    }
    // Slot 0 always holds index 0.
    for (int32_t t = 0; t < 2; ++t)
        if (m_pTeams[t])
            m_pTeams[t]->m_iSide = t;
    if (m_pGrid)
        m_pGrid->Build();
    AssignHumanTeams();
    for (int32_t t = 0; t < 2; ++t)
        if (m_pTeams[t])
            m_pTeams[t]->m_pEquipo =
                fixture ? (t == 0 ? fixture->GetEquipoLocal() : fixture->GetEquipoVisitante()) : nullptr;
    for (CQvSoccerTeam* team : m_arrTeams)
        if (team)
            team->Start();
    for (CQvSoccerTeam* team : m_arrTeams)
        if (team)
        {
            team->ApplyMarcajes();
            team->ChooseDiscTexture();
        }

    if (newFixture && scene && CQvnParams::s_iType >= 0)
    {
        const TQvEDArray<CQvEGenericObject*>* list = scene->GetObjects(CQvnParams::s_iType);
        auto* weather =
            dynamic_cast<CQvnParams*>(list && list->count ? (*list)[0] : scene->CreateObject(CQvnParams::s_iType));
        if (weather)
        {
            weather->m_iCurrentLightParams = g_pQvnMain ? g_pQvnMain->m_iTiempo : 0;
            // The presets carry no high-detail flag: each applies as it is, whatever the graphics quality.
            weather->Apply();
        }
    }
    g_uShaderContextKey |= CQvEAppContext::GetMask("fog");
    if (newFixture)
    {
        // The fixture's own stadium, else the home club's.
        const CQvnPartido* played = g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr;
        const CQvnStadium* stadium = played ? played->GetStadium() : nullptr;
        CQvnStadium::ModelInfo info;
        if (stadium && stadium->GetModelInfo(info))
            ComputeStadiumModel(info);
        else
            LogPrintf("#?[CQvCamp::Start] El partido no tiene descripcion de estadio: se queda el estadio anterior\n");
    }

    if (period == 0)
        m_arrBalanceLog.SetCount(0);
    m_iLastFatigueMinute = 0;
    m_iLocalForecastGoals = m_iVisitorForecastGoals = m_iForecastDifference = 0;
    if (CQvnPartePartido* current = fixture ? fixture->GetUltimaParte() : nullptr)
        current->m_iMinuto = 0;
    ComputeMatchBalance(0);

    if (m_apGoals[1])
        m_apGoals[1]->Start();
    if (m_apGoals[0])
        m_apGoals[0]->Start();
    if (scene && period != 4)
    {
        const int type = FindType("field_shields");
        if (CQvEGenericObject* shields = type >= 0 ? scene->CreateObject(type) : nullptr)
            shields->ReInit();
    }
    m_fGoalCelebrationEnd = 0.0f;
    const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    LogPrintf("#*[Timing] CQvCamp::Start %d en %.2f seg\n", __LINE__, elapsed);
    g_tJugadaEnCurso.Reset();

    // Written before use: 255 is "no sample", which the possession comment never counts.
    m_arrPossessionSamples.SetCount(kPossessionSamples);
    for (uint32_t i = 0; i < m_arrPossessionSamples.count; ++i)
        m_arrPossessionSamples[i] = kNoSample;
    m_iPossessionSampleIndex = 0;
    m_fLastPossessionSample = 0.0f;
    m_fLastPossessionComment = m_fLastShotsComment = m_fLastPoorPlayComment = -FLT_MAX;
    m_iFoulThrottle = 0;

    for (CQvFieldEffect* effect : m_lstFieldEffects)
        delete effect;
    m_lstFieldEffects.clear();
    m_fNextReachCheck = 0.0f;
    m_fBallLeaveTime = 0.0f;
    m_bBallOutOfReach = false;
    delete m_pBenchmark;
    m_pBenchmark = new CQvSimulatorBenchmark;

    const auto* boards =
        scene ? dynamic_cast<const CAdvertisingTexture*>(EnsureSceneObject(scene, "advertising_texture")) : nullptr;
    for (const CQvEString& sponsor : ChooseSponsors(boards && boards->HasSponsor()))
        AddSponsor(sponsor);

    m_lstCheckpoints.assign(kCheckpointCount, false);
    m_iCheckpoint = 0;
    m_bCheckpointActive = false;
    m_fMarkerValue = 0.3f;
}

const char* CQvCamp::ChooseDiscTexture(const CQvSoccerTeam* team) const
{
    if (m_bBothTeamsHuman)
        return team == m_pFirstHumanTeam ? "ChapaAA" : "ChapaAB";
    return team == GetComputerTeam() ? "ChapaAB" : "ChapaAA";
}

std::vector<CQvEString> CQvCamp::ChooseSponsors(bool boardsHoldSponsor) const
{
    std::vector<CQvEString> out;
    const CQvnPartido* fixture = g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr;
    const CQvnStadium* stadium = fixture ? fixture->GetStadium() : nullptr;
    auto ownsStadium = [stadium](const CQvSoccerTeam* team) {
        return stadium && team && team->m_pEquipo && team->m_pEquipo->m_pStadium == stadium;
    };
    const CQvSoccerTeam* host = ownsStadium(m_pFirstHumanTeam)    ? m_pFirstHumanTeam
                                : ownsStadium(m_pSecondHumanTeam) ? m_pSecondHumanTeam
                                                                  : nullptr;
    const size_t count = m_lstSponsorNames.size();
    if (count == 0)
    {
        LogPrintf("#?[CQvCamp] Sin nombres de patrocinadores: los carteles se quedan como estaban\n");
        return out;
    }
    auto draw = [&]() { out.push_back(m_lstSponsorNames[static_cast<size_t>(QvRand()) % count]); };
    if (host)
    {
        // The manager's own stadium shows the sponsor he signed.
        for (const CQvnUser* user : g_pQvnMain ? g_pQvnMain->m_vecUsers : std::vector<CQvnUser*>())
            if (user && user->GetEquipo() == host->m_pEquipo)
            {
                CQvnSponsor::SSponsorC contract;
                if (user->m_tSponsor.HasSponsor() && user->m_tSponsor.GetSponsorC(contract))
                    out.emplace_back(contract.m_sName);
                break;
            }
    }
    else
        for (const CQvSoccerTeam* team : m_arrTeams)
            if (ownsStadium(team))
                draw();
    if (!boardsHoldSponsor && out.empty())
        draw();
    return out;
}

void CQvCamp::Stop()
{
    for (uint32_t i = 0; i < m_arrTeams.count; ++i)
        if (m_arrTeams[i])
            m_arrTeams[i]->Stop();
    if (m_apGoals[1])
        m_apGoals[1]->Stop();
    if (m_apGoals[0])
        m_apGoals[0]->Stop();
    g_uShaderContextKey &= ~CQvEAppContext::GetMask("fog");
    if (CQvEScene* scene = CQvEScene::s_pCurrent)
    {
        RecycleFromScene(scene, m_pCampModel);
        RecycleFromScene(scene, m_pStadium);
        scene->RemoveObject(m_pRoot);
        RecycleAllOfType(scene, "crowd");
        RecycleAllOfType(scene, "advanced_shadows");
        RecycleAllOfType(scene, "image_based_antialiasing");
        RecycleAllOfType(scene, "field_shields");
    }
    QvnSimApp().SetClearColor(0);
}

CQvSoccerTeam* CQvCamp::GetPossessionTeam() const { return m_pPossessionTeam; }

CQvCampSide* CQvCamp::GetSide(int32_t index) { return index == 0 || index == 1 ? &m_aSides[index] : nullptr; }

CQvCampSide* CQvCamp::GetSideOf(const CQvSoccerPlayer* player)
{
    const CQvSoccerTeam* team = player ? player->m_pTeam : nullptr;
    return team ? GetSide(DefendedSide(team)) : nullptr;
}
