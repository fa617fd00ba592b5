#include "match/view/QvnIntroCameras.h"

#include <cmath>

#include "club/QvnStadium.h"
#include "core/QvECrc32.h"
#include "core/QvELog.h"
#include "game/QvnMain.h"
#include "match/QvSceneObjects.h"
#include "match/QvnSimMain.h"
#include "match/states/QvMatchClock.h"
#include "match/view/QvCamera.h"
#include "matchsim/QvnPartido.h"
#include "scene/QvECamera.h"
#include "scene/QvERenderContext.h"
#include "scene/QvEScene.h"
#include "scene/QvESceneCommon.h"
#include "scene/QvEScreenFade.h"

int32_t CQvnIntroCameras::s_iType = -1;

namespace {
uint32_t ClampIndex(int32_t index, uint32_t count)
{
    if (index < 0)
        return 0;
    return static_cast<uint32_t>(index) >= count ? count - 1 : static_cast<uint32_t>(index);
}
} // namespace

CQvEVector3 CardinalSplinePoint(const CQvEVector3& p0, const CQvEVector3& p1, const CQvEVector3& p2,
                                const CQvEVector3& p3, float f)
{
    const float k = g_fSplineTension;
    const float g = 1.0f - f;
    const CQvEVector3 c1 = p1 + (p2 - p0) * k;
    const CQvEVector3 c2 = p2 - (p3 - p1) * k;
    return p1 * (g * g * g) + c1 * (3.0f * f * g * g) + c2 * (3.0f * f * f * g) + p2 * (f * f * f);
}

CQvnIntroCameras::CQvnIntroCameras() = default;

CQvnIntroCameras::~CQvnIntroCameras() = default;

void CQvnIntroCameras::ReInit() { Init(); }

void CQvnIntroCameras::Init()
{
    m_arrActiveCameras.SetCount(0);
    m_uCurrent = 0;
    m_fTime = 0.0f;
}

CQvnIntroCameras* CQvnIntroCameras::Get(bool create) { return FirstSceneObject<CQvnIntroCameras>(create); }

bool CQvnIntroCameras::IsAnyRunning()
{
    const CQvnIntroCameras* intro = Get(false);
    return intro && intro->IsRunning();
}

void CQvnIntroCameras::Activate()
{
    // The four stands of the fixture's stadium; without a description only the flights that fit every stadium.
    const CQvnPartido* played = g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr;
    const CQvnStadium* stadium = played ? played->GetStadium() : nullptr;
    CQvnStadium::ModelInfo info;
    if (stadium && stadium->GetModelInfo(info))
        ActivateForStands(info.m_asStands, 4);
    else
        ActivateForStands(nullptr, 0);
}

void CQvnIntroCameras::ActivateForStands(const CQvEString* stands, uint32_t count)
{
    Init();
    TQvEDArray<uint32_t> candidates;
    for (uint32_t i = 0; i < m_arrCameras.count; ++i)
    {
        const TQvEDArray<CQvEString>& fits = m_arrCameras[i].m_arrCompatibleStands;
        bool fit = fits.count == 0;
        for (uint32_t f = 0; f < fits.count && !fit; ++f)
            for (uint32_t s = 0; s < count && !fit; ++s)
                fit = fits[f] == stands[s];
        if (fit)
            candidates.Append(i);
    }
    LogPrintf("#*[CQvnIntroCameras::Activate] Activando camaras intro.\n");
    const uint32_t flights = candidates.count < 2 ? candidates.count : 2;
    for (uint32_t n = 0; n < flights; ++n)
    {
        const uint32_t r = RandomNext() % candidates.count;
        LogPrintf("#*[CQvnIntroCameras::Activate] Usando camara %d.\n", static_cast<int>(candidates[r]));
        m_arrActiveCameras.Append(m_arrCameras[candidates[r]]);
        if (RandomBit() == 1)
        {
            // Played backwards.
            TQvEDArray<Waypoint>& waypoints = m_arrActiveCameras[m_arrActiveCameras.count - 1].m_arrWaypoints;
            for (uint32_t a = 0, b = waypoints.count; a + 1 < b; ++a, --b)
                std::swap(waypoints[a], waypoints[b - 1]);
        }
        candidates.RemoveAt(r, true);
    }
}

bool CQvnIntroCameras::FrameMove(float dt)
{
    if (!IsRunning())
        return false;
    const float scale = g_tSceneCommon.m_fTimeScale;
    m_fTime += scale > 0.0f ? dt / scale : dt;
    if (m_fTime >= g_fIntroCameraDuration)
    {
        m_fTime = 0.0f;
        // A white flash between flights.
        CQvEScreenFade& fade = CQvEScreenFade::Get();
        fade.m_tColour = CQvEColor(1.0f, 1.0f, 1.0f, 1.0f);
        fade.m_tTarget = CQvEColor(1.0f, 1.0f, 1.0f, 0.0f);
        fade.m_fRemaining = 0.3f;
        fade.m_iDirection = -1;
        ++m_uCurrent;
        CQvCamera* camera = g_pQvnSimMain && g_pQvnSimMain->m_pCamera ? g_pQvnSimMain->m_pCamera : g_pMatchCamera;
        if (m_uCurrent == m_arrActiveCameras.count && camera && camera->m_iMode == 1)
        {
            // The match opens on a view above the pitch, 30 to 40 degrees up.
            const float a = RandomScaled(0.17453292f, 0.5235988f);
            const float b = RandomSigned(1.0471976f);
            const CQvEVector3 eye(30.0f * std::cos(a) * std::cos(b), 30.0f * std::sin(a),
                                  50.0f * std::cos(a) * std::sin(b));
            camera->SnapTo(eye, CQvEVector3(0.0f, 15.0f, 0.0f), CQvEVector3(0.0f, 1.0f, 0.0f), 90.0f);
            camera->m_fHoldUntil = QvMatchTime() + 5.0f;
        }
        return false;
    }
    const Camera& flight = m_arrActiveCameras[m_uCurrent];
    const uint32_t n = flight.m_arrWaypoints.count;
    if (n == 0)
        return false;
    const float c = static_cast<float>(n - 1) * m_fTime / g_fIntroCameraDuration;
    const int32_t i = static_cast<int32_t>(c);
    const float f = c - static_cast<float>(i);
    const Waypoint& w0 = flight.m_arrWaypoints[ClampIndex(i - 1, n)];
    const Waypoint& w1 = flight.m_arrWaypoints[ClampIndex(i, n)];
    const Waypoint& w2 = flight.m_arrWaypoints[ClampIndex(i + 1, n)];
    const Waypoint& w3 = flight.m_arrWaypoints[ClampIndex(i + 2, n)];
    const CQvEVector3 position = CardinalSplinePoint(w0.m_vPos, w1.m_vPos, w2.m_vPos, w3.m_vPos, f);
    const CQvEVector3 target = CardinalSplinePoint(w0.m_vTarget, w1.m_vTarget, w2.m_vTarget, w3.m_vTarget, f);
    CQvEVector3 up = CardinalSplinePoint(w0.m_vUp, w1.m_vUp, w2.m_vUp, w3.m_vUp, f);
    float length = 0.0f;
    up.NormalizeKeepLength(length);
    const float fov = w1.m_fFov + (w2.m_fFov - w1.m_fFov) * (3.0f * f * f - 2.0f * f * f * f);
    SetSceneView(position, target, up);
    if (CQvECamera* camera = g_pRenderContext ? g_pRenderContext->GetCamera() : nullptr)
        camera->SetHorizontalFov(fov);
    return false;
}
