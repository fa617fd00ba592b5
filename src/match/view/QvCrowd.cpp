#include "match/view/QvCrowd.h"

#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "club/QvnEquipo.h"
#include "core/QvECrc32.h"
#include "core/QvELog.h"
#include "core/QvEProfiler.h"
#include "game/QvnMain.h"
#include "match/QvnSimMain.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchStates.h"
#include "match/view/QvStadiumModel.h"
#include "matchsim/QvnPartido.h"
#include "platform/d3dx/D3DXMath.h"
#include "platform/win/Time.h"
#include "render/QvEBatchRender.h"
#include "render/QvED3DDevice.h"
#include "render/QvERenderManager.h"
#include "render/QvEVertexBuffer.h"
#include "render/shaders/QvEShaderEffectResource.h"
#include "render/shaders/QvEShaderResource.h"
#include "render/shadows/QvEShadowDraw.h"
#include "scene/QvE3DPhysiqueObject.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/model/QvEModelResource.h"
#include "stadium/QvnParams.h"

int32_t CQvCrowd::s_iType = -1;
bool CQvCrowd::s_bAlternate = false;

namespace {

constexpr float kBillboardSize = 2.08f;
constexpr uint32_t kLastIndexCount = 0xFFFFFFF9u;
constexpr uint32_t kDynamicVertices = 0x800000u;
constexpr float kAtlasInterval = 0.016666668f;

CQvnPartido* Fixture() { return g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr; }

// The club of the fixture whose own stadium the fixture is played in, home club first.
CQvnEquipo* StadiumOwner()
{
    CQvnPartido* fixture = Fixture();
    CQvnStadium* stadium = fixture ? fixture->GetStadium() : nullptr;
    if (!stadium)
        return nullptr;
    for (CQvnEquipo* club : {fixture->GetEquipoLocal(), fixture->GetEquipoVisitante()})
        if (club && club->m_pStadium == stadium)
            return club;
    return nullptr;
}

// A name's entry of a list read round and round (negative indices wrap); empty for an empty list.
CQvEString Cyclic(const TQvEDArray<CQvEString>& list, int32_t index)
{
    if (!list.count)
        return CQvEString();
    const int32_t n = int32_t(list.count);
    return list[uint32_t(((index % n) + n) % n)];
}

// A fan's body dressed by the player-model builder in the club's first kit, with black boots.
CQvEModel DressFan(const CQvnEquipo::SLayout& layout, const char* body, uint32_t skin, uint32_t hairStyle,
                   uint32_t hairColour, uint32_t number)
{
    const CQvnEquipo::SLayout::SPrenda* parts[3] = {&layout.homeShirt, &layout.homeShorts, &layout.homeSocks};
    const char* templates[3];
    uint32_t colours[9];
    for (int i = 0; i < 3; ++i)
    {
        templates[i] = parts[i]->sTemplate.c_str();
        colours[i * 3 + 0] = parts[i]->colA.ToARGB();
        colours[i * 3 + 1] = parts[i]->colB.ToARGB();
        colours[i * 3 + 2] = parts[i]->colC.ToARGB();
    }
    return CQvSoccerPlayer::BuildPlayerModel(templates, colours, uint8_t(skin), uint8_t(hairStyle), uint8_t(hairColour),
                                             int32_t(number), false, 0xFF000000u, body);
}

// A ground-plane yaw from (x, z): a vector shorter than 1e-7 counts as (0, 1, 0).
float GroundAngle(const CQvEVector3& v)
{
    CQvEVector3 flat(v.x, 0.0f, v.z);
    const float length = flat.Length();
    if (length < 1e-7f)
        flat = CQvEVector3(0.0f, 1.0f, 0.0f);
    else
        flat = flat / length;
    return std::atan2(flat.z, flat.x);
}

CQvEQuaternion YawQuaternion(float yaw)
{
    CQvEQuaternion q;
    plat::D3DXQuaternionRotationYawPitchRoll(&q, yaw, 0.0f, 0.0f);
    return q;
}

void Delete(CQvE3DObject*& object)
{
    delete object;
    object = nullptr;
}

// The object's copy, of its own class.
template <class T> T* Duplicate(const T* object) { return object ? new T(*object) : nullptr; }

CQvEThreadPool* Pool() { return g_pQvnSimMain ? &g_pQvnSimMain->m_tThreadPool : nullptr; }

int32_t Quality() { return QvnSimApp().GetCrowdQuality(); }

// The light level of the stadium's light at a point; 1 at full strength.
float LightAt(const CQvEVector3& point)
{
    CQvnParams* params = CQvStadiumModel::SceneParams();
    return params ? params->GetLightAt(point) : 1.0f;
}

// Today in UTC: month 1-12 and day 1-31.
void TodayUTC(int32_t& month, int32_t& day)
{
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    plat::gmtime_s(&utc, &now);
    month = utc.tm_mon + 1;
    day = utc.tm_mday;
}

} // namespace

void (*CQvCrowd::s_pfnToday)(int32_t& month, int32_t& day) = nullptr;

CQvCrowd::Seat::Seat(const Seat& other)
    : m_pSpectator(Duplicate(other.m_pSpectator)), m_tQueue(other.m_tQueue), m_pSeat(Duplicate(other.m_pSeat))
{
    for (int i = 0; i < 4; ++i)
        m_afCell[i] = other.m_afCell[i];
    if (m_pSpectator)
        m_tPose.Build(m_pSpectator);
    m_tQueue.BindObject(m_pSpectator);
}

CQvCrowd::Seat& CQvCrowd::Seat::operator=(const Seat& other)
{
    if (this == &other)
        return *this;
    Seat copy(other);
    std::swap(m_pSpectator, copy.m_pSpectator);
    std::swap(m_pSeat, copy.m_pSeat);
    for (int i = 0; i < 4; ++i)
        m_afCell[i] = other.m_afCell[i];
    m_tQueue = other.m_tQueue;
    m_tPose = CQvEAnimPose();
    if (m_pSpectator)
        m_tPose.Build(m_pSpectator);
    m_tQueue.BindObject(m_pSpectator);
    return *this;
}

CQvCrowd::Seat::~Seat()
{
    delete m_pSpectator;
    m_pSpectator = nullptr;
    Delete(m_pSeat);
}

CQvCrowd::CQvCrowd()
{
    static std::atomic<uint32_t> s_uCounter{0};
    m_uId = ++s_uCounter;
}

CQvCrowd::~CQvCrowd()
{
    WaitForPosing();
    ReleaseSeats();
}

float CQvCrowd::RefreshFactor(int32_t quality)
{
    if (quality <= 0)
        return 600.0f;
    return quality == 1 ? 30.0f : 1.0f;
}

void CQvCrowd::ReleaseSeats()
{
    WaitForPosing();
    m_tPoses = CQvEAnimPose();
    m_pLastSpectator = nullptr;
    // The array keeps its records when it shrinks: what they hold goes now.
    for (Seat& seat : m_arrSeats)
    {
        delete seat.m_pSpectator;
        seat.m_pSpectator = nullptr;
        Delete(seat.m_pSeat);
        seat.m_tQueue = CQvEAnimQueue();
        seat.m_tPose = CQvEAnimPose();
    }
    m_arrSeats.SetCount(0);
}

void CQvCrowd::BuildSeats(int32_t n, const CQvEVector3& facing)
{
    EnsureMeshes();
    for (CQvEModel& mesh : m_atMeshes)
        CQvStadiumModel::EmptyModel(mesh);
    // The previous fixture's spectators and seats go before the new ones come.
    ReleaseSeats();
    if (n < 0)
        n = 0;
    m_arrSeats.SetCount(uint32_t(n) + kEmptySeats);

    const float reference = GroundAngle(CQvEVector3(0.0f, 0.0f, -1.0f));
    m_qOrientation = YawQuaternion(reference - GroundAngle(facing));
    m_qSeatOrientation = YawQuaternion(GroundAngle(CQvEVector3(1.0f, 0.0f, 0.0f)) - GroundAngle(facing));

    CQvnParams* params = CQvStadiumModel::SceneParams();
    static const TQvEDArray<CQvEString> s_arrNone;
    const TQvEDArray<CQvEString>& ordinary = params ? params->m_arrCrowdCharacters : s_arrNone;
    const TQvEDArray<CQvEString>& fans = params ? params->m_arrCrowdCharactersPlayers : s_arrNone;
    int32_t ordinaryIndex = int32_t(RandomNext() % (ordinary.count ? ordinary.count : 1u));
    int32_t fanIndex = int32_t(RandomNext() % (fans.count ? fans.count : 1u));

    int32_t month = 0, day = 0;
    if (s_pfnToday)
        s_pfnToday(month, day);
    else
        TodayUTC(month, day);
    const bool costume = IsCostumeDay(month, day);

    CQvnPartido* fixture = Fixture();
    for (uint32_t i = 0; i < m_arrSeats.count; ++i)
    {
        Seat& seat = m_arrSeats[i];
        seat.m_afCell[0] = float(i % 4) * 0.25f;
        seat.m_afCell[1] = float(i / 4) * 0.25f;
        seat.m_afCell[2] = float(i % 4 + 1) * 0.25f;
        seat.m_afCell[3] = float(i / 4 + 1) * 0.25f;
        if (i >= kEmptySeats)
        {
            CQvEString model;
            CQvEModel fan;
            if (costume)
                model = "invit.qom";
            else if (i >= 10)
                model = Cyclic(ordinary, ordinaryIndex++);
            else
            {
                CQvnEquipo* club =
                    fixture ? (i < 8 ? fixture->GetEquipoLocal() : fixture->GetEquipoVisitante()) : nullptr;
                model = Cyclic(fans, fanIndex++);
                // The builder's random choices, drawn in this order whether or not a club dresses the fan.
                const uint32_t number = RandomNext() % 10 + 2;
                const uint32_t hairColour = RandomNext() % 7;
                const uint32_t hairStyle = RandomNext() % 4;
                const uint32_t skin = RandomNext() % 4;
                if (club && !model.IsEmpty())
                    fan = DressFan(club->m_tLayout, model.c_str(), skin, hairStyle, hairColour, number);
            }
            auto* spectator = new CQvE3DPhysiqueObject;
            if (fan.HasGeometry())
                spectator->SetModelWithChildren(fan);
            else if (!model.IsEmpty())
                spectator->LoadModelWithChildren(model.c_str(), "");
            else
                LogPrintf("#![CQvCrowd] No hay modelos de espectador en los parametros: la grada %u queda vacia\n",
                          m_uId);
            seat.m_pSpectator = spectator;
            for (CQvE3DObject* o = spectator; o; o = o->m_pFirstChild)
                if (CQvEModelResource* res = o->m_tModel.GetResource())
                    for (CQvEModelResource::IndexGroup& group : res->m_arrGroups)
                    {
                        CQvEShader shader(group.m_hShader.c_str());
                        CQvEShaderResource* sr = shader.GetResource();
                        CQvEPropertyStruct* constants = sr ? sr->GetConstants() : nullptr;
                        CQvEPropertyInstance* field = nullptr;
                        if (!constants || !CQvEShader::FindConstant(*constants, "g_vDiffuse", &field) || !field)
                            continue;
                        float diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
                        const TQvEDArray<uint8_t>& block = sr->m_tEffect.m_arrParams;
                        if (block.count >= uint32_t(field->m_iOffset) + sizeof(diffuse))
                            std::memcpy(diffuse, block.data + field->m_iOffset, sizeof(diffuse));
                        diffuse[3] = 0.75f;
                        CQvEShader::WriteConstant(sr->m_tEffect.m_arrParams, *field, diffuse);
                    }
            spectator->SetPosition(CQvEVector3(0.0f, 0.0f, 0.0f));
            spectator->SetRotation(m_qOrientation);
            seat.m_tPose.Build(spectator);
            m_tPoses.Build(spectator);
            // The spectators play the match's animation set.
            if (!m_tAnimSet.Get() && CQvEAnimListResource::s_iType >= 0)
                m_tAnimSet.Find(CQvEAnimListResource::s_iType, "Anim_List");
            seat.m_tQueue.SetList(static_cast<CQvEAnimListResource*>(m_tAnimSet.Get()));
            seat.m_tQueue.BindObject(spectator);
            m_pLastSpectator = spectator;
            m_hCrowdShader = CQvEShader("Crowd");
            m_bSpectators = true;
        }
        char name[16];
        std::snprintf(name, sizeof(name), "Seat_A%c.qom", 'a' + int(i % 4));
        seat.m_pSeat = new CQvE3DObject;
        seat.m_pSeat->LoadModelWithChildren(name, "");
        seat.m_pSeat->SetPosition(CQvEVector3(0.0f, 0.25f, 0.0f));
        seat.m_pSeat->SetRotation(m_qSeatOrientation);
    }
}

void CQvCrowd::AddCrowdPositions(TQvEDArray<Position>* lists, CQvE3DObject* node, const char* material)
{
    CQvEProfileScope scope("CQvCrowd::AddCrowdPositions");
    if (node)
        ScanSeats(lists, node, material, true);
}

void CQvCrowd::ScanSeats(TQvEDArray<Position>* lists, CQvE3DObject* node, const char* material, bool top)
{
    {
        CQvEModelResource* res = node->m_tModel.GetResource();
        bool found = false;
        if (res && material)
        {
            const CQvEMatrix world = node->GetWorldMatrix();
            uint32_t colour = 0xFFFFFFFFu;
            // The model's file or, for a model made in memory, its key.
            const CQvEString modelName = CQvEString(node->m_tModel.GetFileName()) + "|" + node->m_tModel.GetKey();
            const int at = modelName.FindNoCase("_col_");
            if (at >= 0 && uint32_t(at) + 5 < modelName.Length())
            {
                const char letter = modelName.c_str()[at + 5];
                const CQvnEquipo* owner = StadiumOwner();
                if (owner && (letter == 'A' || letter == 'B' || letter == 'C'))
                {
                    const CQvnEquipo::SLayout::SPrenda& shirt = owner->m_tLayout.homeShirt;
                    colour = (letter == 'A' ? shirt.colA : letter == 'B' ? shirt.colB : shirt.colC).ToARGB();
                }
            }
            const CQvESubModel& mesh = res->m_tMesh;
            for (const CQvEModelResource::IndexGroup& group : res->m_arrGroups)
            {
                if (group.m_hShader != material)
                    continue;
                const uint32_t end = group.m_uFirstIndex + group.m_uIndexCount;
                if (end < group.m_uFirstIndex || end > mesh.m_arrIndices.count)
                    continue;
                for (uint32_t q = group.m_uFirstIndex; q + 6 <= end; q += 6)
                {
                    CQvEVector3 distinct[6];
                    uint32_t n = 0;
                    bool valid = true;
                    for (uint32_t k = 0; k < 6 && valid; ++k)
                    {
                        const uint32_t index = mesh.m_arrIndices[q + k] + group.m_uBaseVertex;
                        if (index >= mesh.m_arrPositions.count)
                        {
                            valid = false;
                            break;
                        }
                        const CQvEVector3& p = mesh.m_arrPositions[index];
                        bool seen = false;
                        for (uint32_t d = 0; d < n && !seen; ++d)
                            seen = distinct[d].x == p.x && distinct[d].y == p.y && distinct[d].z == p.z;
                        if (!seen)
                            distinct[n++] = p;
                    }
                    // A seat is a quad: three or five corners is not one.
                    if (!valid || n != 4)
                        continue;
                    CQvEVector3 s = (distinct[0] + distinct[1] + distinct[2] + distinct[3]) * 0.25f;
                    s.TransformCoord(world);
                    float k = 0.0f;
                    if (s.z > 0.0f && s.z > 30.0f)
                        k = s.z - 30.0f;
                    else if (s.z < -30.0f)
                        k = s.z + 30.0f;
                    uint32_t list;
                    if (std::fabs(s.x) > std::fabs(k))
                        list = s.x > 0.0f ? 1 : 0;
                    else
                        list = k > 0.0f ? 3 : 2;
                    Position position;
                    position.x = s.x;
                    position.y = s.y;
                    position.z = s.z;
                    position.colour = colour;
                    const uint32_t first = mesh.m_arrIndices[q] + group.m_uBaseVertex;
                    if (first < mesh.m_arrUV0.count)
                    {
                        position.u = mesh.m_arrUV0[first].x;
                        position.v = mesh.m_arrUV0[first].y;
                    }
                    lists[list].Append(position);
                }
                // The seats' own quads are not drawn once the crowd stands on them.
                if (CQvEShaderResource* shader = CQvEShader(group.m_hShader.c_str()).GetResource())
                    shader->m_uFlags |= QV_SHADER_HIDDEN;
                found = true;
            }
            if (found && res->m_arrGroups.count == 1)
                node->m_fOpacity = 0.0f;
        }
        // Each part is scanned on its own: the walk goes down, never across the part's siblings.
        for (CQvE3DObject* child = node->m_pFirstChild; child;)
        {
            CQvE3DObject* next = child->m_pNextSibling;
            ScanSeats(lists, child, material, false);
            child = next;
        }
        if (!top && res && res->m_arrGroups.count == 0 && !node->m_pFirstChild && node->m_pParent)
        {
            // An empty leaf: nothing to draw and no seats below it.
            node->m_pParent->RemoveChild(node);
            delete node;
        }
    }
}

void CQvCrowd::EnsureMeshes()
{
    if (m_bMeshes)
        return;
    // Each stand's meshes are its own: a fresh handle only shares the empty model.
    for (CQvEModel& mesh : m_atMeshes)
        mesh.CreateUnique();
    m_bMeshes = !m_atMeshes[MESH_FULL].IsEmpty();
}

void CQvCrowd::Fill(const TQvEDArray<Position>& positions, float density)
{
    EnsureMeshes();
    for (const Position& position : positions)
    {
        AddBillboard(MESH_FULL, position, density);
        if (s_bAlternate)
            AddBillboard(MESH_REDUCED, position, density);
        s_bAlternate = !s_bAlternate;
    }
}

void CQvCrowd::AddBillboard(EMesh which, const Position& position, float density)
{
    CQvEModelResource* res = m_atMeshes[which].GetResource();
    if (!res)
        return;
    CQvESubModel& mesh = res->m_tMesh;
    if (mesh.m_arrIndices.count >= kLastIndexCount)
        return;
    const uint32_t c = mesh.m_arrPositions.count;
    for (uint32_t i : {c, c + 2, c + 1, c + 2, c + 3, c + 1})
        mesh.m_arrIndices.Append(i);

    const float s = kBillboardSize * g_fWorldScale;
    const CQvEVector3 centre(position.x, position.y + s * 0.5f, position.z);
    const CQvEVector2 corners[4] = {{-s / 2, -s / 2}, {s / 2, -s / 2}, {-s / 2, s / 2}, {s / 2, s / 2}};

    uint32_t record;
    const float r1 = float(RandomNext() & 0x7FFF) / 32767.0f;
    if (r1 > density)
        record = RandomNext() & 3;
    else
    {
        const float r2 = float(RandomNext() & 0x7FFF) / 32767.0f;
        if (r2 > 0.5f)
            record = uint32_t(RandomInt(10, int32_t(m_arrSeats.count) - 1));
        else
        {
            const float venue = StadiumOwner() ? 50.0f : 0.0f;
            record = uint32_t(venue > position.z ? RandomInt(4, 7) : RandomInt(8, 9));
        }
    }
    float cell[4] = {0.0f, 0.0f, 0.25f, 0.25f};
    if (record < m_arrSeats.count)
        for (int i = 0; i < 4; ++i)
            cell[i] = m_arrSeats[record].m_afCell[i];
    const CQvEVector2 atlas[4] = {{cell[0], cell[3]}, {cell[2], cell[3]}, {cell[0], cell[1]}, {cell[2], cell[1]}};

    const float light = LightAt(CQvEVector3(position.x, position.y, position.z));
    const CQvEColor tint(position.colour);
    const uint32_t top = CQvEColor(tint.r, tint.g, tint.b, light).ToARGB();
    const uint32_t bottom = CQvEColor(tint.r, tint.g, tint.b, 0.6f * light).ToARGB();
    for (int k = 0; k < 4; ++k)
    {
        mesh.m_arrPositions.Append(centre);
        mesh.m_arrUV0.Append(atlas[k]);
        mesh.m_arrUV1.Append(corners[k]);
        mesh.m_arrUV2.Append(CQvEVector2(position.u, position.v));
        mesh.m_arrColors.Append(k < 2 ? bottom : top);
    }
}

void CQvCrowd::CreateMaterial()
{
    char name[32];
    std::snprintf(name, sizeof(name), "Crowd_%u", m_uId);
    m_tAtlas.CreateRenderTarget(name, kAtlasSize, kAtlasSize, plat::D3DFMT_A8R8G8B8, true);

    // An instance of "DA_Crowd" of its own: the stand's atlas and parameters.
    CQvEShader base("DA_Crowd");
    CQvEShaderResource* model = base.GetResource();
    const char* effect = "Crowd";
    if (model && model->GetEffect())
        effect = model->GetEffect()->GetName().c_str();
    m_hMaterial.LoadFromFile(effect, name);
    if (CQvEShaderResource* own = m_hMaterial.GetResource())
    {
        if (model && own != model)
        {
            own->m_tEffect.m_arrParams = model->m_tEffect.m_arrParams;
            own->m_uPassFlags = model->m_uPassFlags;
        }
        const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        QvEWriteShaderValue(m_hMaterial, "g_vDiffuse", white);
        CQvETexture lightmap;
        lightmap.Load("LM_Stand", 0);
        QvESetShaderTexture(m_hMaterial, 1, lightmap);
        QvESetShaderTexture(m_hMaterial, 0, m_tAtlas);
    }
    EnsureMeshes();
    for (CQvEModel& mesh : m_atMeshes)
    {
        CQvEModelResource* res = mesh.GetResource();
        if (!res)
            continue;
        res->m_uFlags |= kDynamicVertices;
        res->m_arrGroups.SetCount(0);
        mesh.CloseGroup(name);
        res->ComputeBounds();
        if (!res->m_pStreams)
            res->m_pStreams = new CQvEVertexStreams;
        res->m_pStreams->Upload(res->m_tMesh, true);
        res->m_uFlags &= ~(QV_MODEL_STREAMS_STALE | QV_MODEL_DYNAMIC_STREAMS);
    }
    m_fLastAtlasRender = -FLT_MAX;
    m_fRefreshFactor = RefreshFactor(Quality());
    // The billboards give the stand its bounds.
    InvalidateTransform();
}

void CQvCrowd::WaitForPosing()
{
    if (!m_bPosing)
        return;
    if (CQvEThreadPool* pool = Pool())
        pool->WaitAllDone();
    m_bPosing = false;
}

void CQvCrowd::ComputeWorldBounds()
{
    const CQvEModelResource* res = m_atMeshes[MESH_FULL].GetResource();
    if (!res || !res->m_tMesh.m_arrPositions.count)
    {
        CQvE3DObject::ComputeWorldBounds();
        return;
    }
    // The mesh holds the billboards' centres; the vertex shader spreads each quad half its size around.
    const float spread = kBillboardSize * g_fWorldScale * 0.5f;
    m_tWorldBox = m_atMeshes[MESH_FULL].GetBoundingBox();
    m_tWorldBox.min -= CQvEVector3(spread, spread, spread);
    m_tWorldBox.max += CQvEVector3(spread, spread, spread);
    const CQvEVector3 half = (m_tWorldBox.max - m_tWorldBox.min) * 0.5f;
    const float extents[3] = {half.x, half.y, half.z};
    for (int i = 0; i < 3; ++i)
    {
        m_tWorldOBox.axis[i].dir = CQvEVector3(i == 0, i == 1, i == 2);
        m_tWorldOBox.axis[i].extent = extents[i];
    }
    m_tWorldOBox.center = m_tWorldBox.GetCenter();
    m_tShadowLink.m_uFlags |= CQvEShadowLink::MERGED_STALE;
}

bool CQvCrowd::IsStandVisible()
{
    CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr;
    const CQvEModelResource* res = m_atMeshes[MESH_FULL].GetResource();
    // The stand is its billboards: seen when their box meets the camera's view.
    if (!camera || !res || !res->m_tMesh.m_arrPositions.count)
        return true;
    return camera->IsBoxInFrustum(m_atMeshes[MESH_FULL].GetBoundingBox());
}

bool CQvCrowd::FrameMove(float dt)
{
    // A pose still being computed is finished before the queues move on.
    WaitForPosing();
    if (g_pQvMatchGameState && g_pQvMatchGameState->m_bPaused)
        return false;
    CQvEScene* scene = CQvEScene::s_pCurrent;
    const float now = scene ? scene->m_fTime : 0.0f;
    if (!IsStandVisible() || now - m_fLastAtlasRender < m_fRefreshFactor * dt)
        return false;
    CQvEThreadPool* pool = Pool();
    for (uint32_t i = kEmptySeats; i < m_arrSeats.count; ++i)
    {
        if (!m_arrSeats[i].m_pSpectator)
            continue;
        m_arrSeats[i].m_tQueue.FrameMove(dt, nullptr);
        if (pool)
        {
            pool->Submit(&CQvCrowd::PoseJob, uintptr_t(this), uintptr_t(i));
            m_bPosing = true;
        }
        else
            PoseJob(nullptr, uintptr_t(this), uintptr_t(i));
    }
    return false;
}

void CQvCrowd::PoseJob(CQvEThreadPool::Thread*, uintptr_t user, uintptr_t argument)
{
    CQvCrowd* crowd = reinterpret_cast<CQvCrowd*>(user);
    Seat& seat = crowd->m_arrSeats[uint32_t(argument)];
    CQvE3DPhysiqueObject* spectator = seat.m_pSpectator;
    if (!spectator)
        return;
    seat.m_tQueue.EvaluatePose(seat.m_tQueue.GetSample());
    spectator->SetPosition(CQvEVector3(0.0f, 0.0f, 0.0f));
    spectator->SetRotation(CQvEQuaternion());
    float zA = 0.0f, zB = 0.0f;
    if (spectator->GetBoneCount() >= 2)
    {
        zA = spectator->GetBoneWorldMatrix(0).m[3][2];
        zB = spectator->GetBoneWorldMatrix(1).m[3][2];
    }
    CQvEVector3 offset(0.0f, 0.0f, -0.33f - (zA + zB) * 0.5f);
    offset.Rotate(crowd->m_qOrientation);
    spectator->SetPosition(offset);
    spectator->SetRotation(crowd->m_qOrientation);
    // The yaw becomes a quarter turn; pitch and roll stay.
    CQvEMatrix m;
    plat::D3DXMatrixRotationQuaternion(&m, &crowd->m_qOrientation);
    const float pitch = std::asin(std::fmax(-1.0f, std::fmin(1.0f, -m.m[2][1])));
    const float roll = std::atan2(m.m[0][1], m.m[1][1]);
    CQvEQuaternion turned;
    plat::D3DXQuaternionRotationYawPitchRoll(&turned, 1.5707964f, pitch, roll);
    spectator->SetRotation(turned);
}

void CQvCrowd::Render()
{
    if (g_pQvnSimMain && g_pQvnSimMain->m_iPeriod == 5)
        return;
    CQvEScene* scene = CQvEScene::s_pCurrent;
    const float now = scene ? scene->m_fTime : 0.0f;
    if (now - m_fLastAtlasRender >= m_fRefreshFactor * kAtlasInterval)
        RenderAtlas();
    if (CQvEBatchRender* blended = CQvEBatchRender::s_pDefault)
    {
        // The blended list draws the farthest first: the stand comes after everything else.
        if (CQvEToRender* r = blended->AddCallback(&m_tDraw))
            r->m_fSortDepth = -FLT_MAX;
    }
}

void CQvCrowd::RenderAtlas()
{
    // The spectators must stand still while they are drawn.
    WaitForPosing();
    CQvEScene* scene = CQvEScene::s_pCurrent;
    CQvED3DDevice* device = g_pQvED3DDevice;
    CQvERenderContext* context = g_pRenderContext;
    CQvECamera* camera = context ? context->GetCamera() : nullptr;
    if (!device || !device->m_pDevice || !camera || m_tAtlas.IsEmpty())
    {
        m_fLastAtlasRender = scene ? scene->m_fTime : 0.0f;
        return;
    }
    // The target is made on the device at its first use.
    m_tAtlas.GetD3DBaseTexture();
    if (!m_tAtlas.m_pResource || !m_tAtlas.m_pResource->m_pSurface)
    {
        m_fLastAtlasRender = scene ? scene->m_fTime : 0.0f;
        return;
    }
    const uint32_t savedFlags = context->m_uRenderFlags;
    context->m_uRenderFlags &= kAtlasRenderFlagMask;

    CQvERenderTargetScope target;
    target.Begin(m_tAtlas, context->m_uRenderFlags, 15, false);
    device->m_pDevice->Clear(0, nullptr, plat::D3DCLEAR_TARGET | plat::D3DCLEAR_ZBUFFER, 0, 1.0f, 0);

    // A camera four units from the posed spectators, looking at them from where the game camera sees the stand.
    CQvEVector3 savedEye, savedTarget, savedUp;
    camera->GetView(savedEye, savedTarget, savedUp);
    const CQvEVector3 eyeGame = savedEye;
    const CQvEVector3 direction = camera->GetDirection();
    const float savedFovH = camera->m_fFovH, savedFovV = camera->m_fFovV;
    const float savedNear = camera->m_fNear, savedFar = camera->m_fFar;

    const CQvEBox box = m_atMeshes[MESH_FULL].IsEmpty() ? CQvEBox() : m_atMeshes[MESH_FULL].GetBoundingBox();
    const CQvEVector3 ahead = GetWorldPosition() + direction * 45.0f;
    CQvEVector3 stand(std::fmax(box.min.x, std::fmin(box.max.x, ahead.x)),
                      std::fmax(box.min.y, std::fmin(box.max.y, ahead.y)),
                      std::fmax(box.min.z, std::fmin(box.max.z, ahead.z)));
    stand += direction;
    CQvEVector3 toCamera = eyeGame - stand;
    const float distance = toCamera.Length();
    toCamera = distance > 0.0f ? toCamera / distance : CQvEVector3(0.0f, 0.0f, -1.0f);
    const CQvEVector3 eye = CQvEVector3(0.0f, 1.0f, 0.0f) + toCamera * 4.0f;
    camera->SetLookAt(eye, CQvEVector3(0.0f, 0.0f, 0.0f), CQvEVector3(0.0f, 1.0f, 0.0f));
    camera->SetNearFar(0.01f, 10.0f);
    camera->SetFovAspect(0.5f, 0.5f);

    CQvERenderManager* manager = scene ? CQvERenderManager::ForScene(scene) : nullptr;
    float savedAmbient[4] = {0.0f, 0.0f, 0.0f, 0.0f};
    TQvEDArray<CQvERenderManager::Light> savedLights;
    if (manager)
    {
        for (int i = 0; i < 4; ++i)
            savedAmbient[i] = manager->m_fAmbient[i];
        savedLights = manager->m_arrLights;
        const float mean = (manager->m_fAmbient[0] + manager->m_fAmbient[1] + manager->m_fAmbient[2]) / 3.0f;
        manager->m_fAmbient[0] = manager->m_fAmbient[1] = manager->m_fAmbient[2] = mean;
        if (manager->m_arrLights.count && manager->m_arrLights[0].IsDirectional())
            for (float& c : manager->m_arrLights[0].m_fColor)
                c = 1.0f;
        manager->SetLights(manager->m_arrLights);
    }

    for (Seat& seat : m_arrSeats)
    {
        const float rect[4] = {seat.m_afCell[0], seat.m_afCell[1], seat.m_afCell[2], seat.m_afCell[3]};
        device->SetViewport(CQvED3DDevice::ViewportFromRect(m_tAtlas, rect));
        for (CQvE3DObject* object :
             {static_cast<CQvE3DObject*>(seat.m_pSeat), static_cast<CQvE3DObject*>(seat.m_pSpectator)})
            if (object && !object->m_tModel.IsEmpty())
                object->m_tModel.RenderObject(object, 1.0f,
                                              CQvEModel::DRAW_OPAQUE | CQvEModel::DRAW_BLENDING | CQvEModel::DRAW_NOW |
                                                  CQvEModel::DRAW_ALL_HERE,
                                              nullptr);
    }

    if (manager)
    {
        for (int i = 0; i < 4; ++i)
            manager->m_fAmbient[i] = savedAmbient[i];
        manager->m_arrLights = savedLights;
        manager->SetLights(manager->m_arrLights);
    }
    camera->SetLookAt(savedEye, savedTarget, savedUp);
    camera->SetNearFar(savedNear, savedFar);
    camera->SetFovAspect(savedFovH, savedFovV);
    target.End();
    context->m_uRenderFlags = savedFlags;
    m_fLastAtlasRender = scene ? scene->m_fTime : 0.0f;
}

void CQvCrowd::DrawBillboards()
{
    const CQvEModel& mesh = m_atMeshes[Quality() <= 0 ? MESH_REDUCED : MESH_FULL];
    CQvEModelResource* res = mesh.GetResource();
    if (!res || !res->m_pStreams || !res->m_tMesh.m_arrIndices.count)
        return;
    if (CQvED3DDevice* device = g_pQvED3DDevice)
        device->SetTransform(plat::D3DTS_WORLD, CQvEMatrix());
    res->m_pStreams->DrawAll(m_hMaterial);
}

void CrowdReact(float p, const char* name1, const char* name2, const char* name3)
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!scene || CQvCrowd::s_iType < 0 || QvnSimApp().GetCrowdQuality() < 2)
        return;
    const TQvEDArray<CQvEGenericObject*>* crowds = scene->GetObjects(CQvCrowd::s_iType);
    for (uint32_t c = 0; crowds && c < crowds->count; ++c)
    {
        CQvCrowd* crowd = dynamic_cast<CQvCrowd*>((*crowds)[c]);
        if (!crowd)
            continue;
        crowd->WaitForPosing();
        for (uint32_t i = CQvCrowd::kEmptySeats; i < crowd->m_arrSeats.count; ++i)
        {
            const float r = float(RandomNext() & 0x7FFF) / 32767.0f;
            if (r > p)
                continue;
            CQvEAnimQueue& queue = crowd->m_arrSeats[i].m_tQueue;
            queue.m_arrCommands.SetCount(0);
            queue.QueueStep();
            for (const char* name : {name1, name2, name3})
                if (name && *name)
                    queue.QueueAnim(Crc32String(CQvEString(name)), 0, 0, 0.2f, FLT_MAX);
        }
    }
}
