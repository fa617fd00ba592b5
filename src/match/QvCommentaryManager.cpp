#include "match/QvCommentaryManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "audio/QvESoundManager.h"
#include "club/QvnEquipo.h"
#include "core/QvELog.h"
#include "core/QvETrace.h"
#include "core/QvnScreenName.h"
#include "core/files/QvEFileManager.h"
#include "core/files/QvEFilePaths.h"
#include "effects/QvEEffectResource.h"
#include "effects/QvESound.h"
#include "game/QvnMain.h"
#include "match/QvnSimMain.h"
#include "match/ball/QvBall.h"
#include "match/ball/QvKickDesc.h"
#include "match/pitch/QvCamp.h"
#include "match/pitch/QvCampSide.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/states/QvMatchStates.h"
#include "match/team/QvSoccerTeam.h"
#include "match/view/QvCamera.h"
#include "matchsim/CommentsParams.h"
#include "matchsim/QvnPartido.h"
#include "scene/QvEScene.h"

CQvCommentaryManager* g_pCommentaryManager = nullptr;

namespace {
constexpr char kCommentsFolder[] = "sfx\\comments\\";
constexpr float kLowestFloat = -3.4028235e38f;

// Requests of the worker job running on this thread, if any.
thread_local bool t_bInJob = false;
thread_local uint32_t t_uJobKey = 0;
thread_local uint32_t t_uJobSequence = 0;

// "Now" of the queue: the application's running time.
float Now() { return QvnSimApp().GetApplicationTime(); }
// The clock the sound layer stamps a sound's last start with.
double SoundNow() { return W7GetSystemTime(); }

bool StartsWithNoCase(const char* text, const char* prefix)
{
    for (; *prefix; ++text, ++prefix)
        if (!*text ||
            std::toupper(static_cast<unsigned char>(*text)) != std::toupper(static_cast<unsigned char>(*prefix)))
            return false;
    return true;
}

// The first sub-effect of the effect when it is a sound.
CQvESound* FirstSound(const CQvEEffect& effect)
{
    CQvEEffectResource* resource = effect.Get();
    if (!resource || resource->m_arrSubEffects.count == 0)
        return nullptr;
    CQvESubEffect* first = resource->m_arrSubEffects[0];
    return first && first->m_iKind == CQvESound::s_iKindId ? static_cast<CQvESound*>(first) : nullptr;
}

// The bank's record of the code: the first whose name starts the code, else
// the default record.
const CCommentsParams::CommentParams& FindParams(const char* code)
{
    static const CCommentsParams::CommentParams s_tFallback = [] {
        CCommentsParams::CommentParams p;
        p.m_iPriority = 1;
        return p;
    }();
    // A worker job never adds to the scene; the bank is made on the main thread.
    const CCommentsParams* bank = CQvCommentaryManager::GetCommentsParams(!t_bInJob);
    if (!bank)
        return s_tFallback;
    for (const CCommentsParams::CommentParams& p : bank->m_arrParams)
        if (StartsWithNoCase(code, p.m_Name.c_str()))
            return p;
    return bank->m_tDefault;
}

float SquaredHorizontal(const CQvEVector3& a, const CQvEVector3& b)
{
    const float dx = a.x - b.x, dz = a.z - b.z;
    return dx * dx + dz * dz;
}

float Squared3D(const CQvEVector3& a, const CQvEVector3& b)
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}
} // namespace

// --- Messages ------------------------------------------------------------------

CQvCommentaryMessage::CQvCommentaryMessage(const char* code) : CQvCommentaryMessage(code, 0.0f) {}

CQvCommentaryMessage::CQvCommentaryMessage(const char* code, float extraDelay) : m_sCode(code ? code : "")
{
    const CCommentsParams::CommentParams& p = FindParams(m_sCode.c_str());
    // Negative times in the bank would let a comment expire before it starts.
    m_fStart = std::max(p.m_fMinDelay, 0.0f) + extraDelay;
    m_fExpiry = std::max(p.m_fMaxDelay, 0.0f);
    m_fMinPeriod = std::max(p.m_fMinPeriod, 0.0f);
    m_iPriority = p.m_iPriority;
}

// --- Lifetime ------------------------------------------------------------------

CQvCommentaryManager::CQvCommentaryManager() = default;

CQvCommentaryManager::~CQvCommentaryManager() { m_hCurrent.Release(); }

CQvCommentaryManager* CQvCommentaryManager::Create()
{
    if (!g_pCommentaryManager)
        g_pCommentaryManager = new CQvCommentaryManager;
    return g_pCommentaryManager;
}

void CQvCommentaryManager::Destroy()
{
    delete g_pCommentaryManager;
    g_pCommentaryManager = nullptr;
}

void CQvCommentaryManager::ResetForMatch()
{
    m_iCurrentPriority = 0;
    m_fLastShortPass = kLowestFloat;
    m_fLastLongPass = kLowestFloat;
    // The bank exists before the first worker job can ask for it.
    GetCommentsParams(true);
}

void CQvCommentaryManager::ClearQueue()
{
    m_arrQueue.SetCount(0);
    m_hCurrent.Release();
    m_iCurrentPriority = 0;
}

CCommentsParams* CQvCommentaryManager::GetCommentsParams(bool create)
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!scene || CCommentsParams::s_iType < 0)
        return nullptr;
    if (const TQvEDArray<CQvEGenericObject*>* objects = scene->GetObjects(CCommentsParams::s_iType))
        for (CQvEGenericObject* object : *objects)
            if (auto* bank = dynamic_cast<CCommentsParams*>(object))
                return bank;
    return create ? dynamic_cast<CCommentsParams*>(scene->CreateObject(CCommentsParams::s_iType)) : nullptr;
}

// --- Sound files ---------------------------------------------------------------

CQvEString CQvCommentaryManager::GetCodeOfFile(const char* path)
{
    std::string name = path ? path : "";
    const size_t slash = name.find_last_of('\\');
    if (slash != std::string::npos)
        name.erase(0, slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name.erase(dot);
    const size_t n = name.size();
    auto digit = [&](size_t i) { return std::isdigit(static_cast<unsigned char>(name[i])) != 0; };
    if (n > 3 && digit(n - 3) && digit(n - 2) && std::isalpha(static_cast<unsigned char>(name[n - 1])))
        name.erase(n - 3);
    return CQvEString(name.c_str());
}

void CQvCommentaryManager::IndexCommentFiles(const char* pattern)
{
    const std::string p = pattern ? pattern : "";
    std::string code = p;
    if (p.size() >= 5 && StartsWithNoCase(p.c_str() + p.size() - 5, "*.ogg"))
        code.erase(p.size() - 5);

    TQvEDArray<CQvEString> entries;
    // Files only: a folder whose name matches is no sound.
    CQvEFileManager::GetFilesFromWildcards(entries, (kCommentsFolder + p).c_str(), QVFILE_LIST_FILES);
    float volume = 1.0f, spanish = 0.65f, italian = 1.0f;
    QvnSimApp().GetCommentsVolumes(volume, spanish, italian);
    const float gain = volume * (g_pQvnMain && g_pQvnMain->m_iPaisLocal == 1 ? italian : spanish);
    for (const CQvEString& entry : entries)
    {
        const CQvEString path = CQvEString::FromFormat("%s%s", kCommentsFolder, entry.c_str());
        const CQvEString name = code.empty() ? GetCodeOfFile(path.c_str()) : CQvEString(code.c_str());
        if (name.IsEmpty() || !g_pSoundManager)
            continue;
        g_pSoundManager->AddSoundFile(name.c_str(), path.c_str());
        CQvEEffect effect(name.c_str());
        CQvEEffectResource* resource = effect.Get();
        if (!resource || resource->m_arrSubEffects.count == 0)
            continue;
        CQvESubEffect* last = resource->m_arrSubEffects[resource->m_arrSubEffects.count - 1];
        if (last && last->m_iKind == CQvESound::s_iKindId)
        {
            auto* sound = static_cast<CQvESound*>(last);
            sound->m_bAffectedByGlobalPitch = false;
            sound->m_tGain = CQvEFunctionEx(gain, 0.0f);
        }
    }
}

bool CQvCommentaryManager::LoadCommentCode(CQvEEffect& effect, const char* code)
{
    CQvEScene* scene = CQvEScene::s_pCurrent;
    if (!scene || CQvEEffectResource::s_iType < 0 || !code)
        return false;
    if (!scene->FindByNameKey(CQvEEffectResource::s_iType, code))
    {
        IndexCommentFiles(CQvEString::FromFormat("%s*.ogg", code).c_str());
        if (!scene->FindByNameKey(CQvEEffectResource::s_iType, code))
            return false;
    }
    effect.Load(code);
    return !effect.IsEmpty();
}

// --- Queue ---------------------------------------------------------------------

void CQvCommentaryManager::AddComment(const CQvCommentaryMessage& message)
{
    if (!t_bInJob)
    {
        Queue(message);
        return;
    }
    m_tJobLock.Enter();
    m_lstJobRequests.push_back({t_uJobKey, t_uJobSequence++, message});
    m_tJobLock.Leave();
}

size_t CQvCommentaryManager::GetPendingJobRequests()
{
    m_tJobLock.Enter();
    const size_t n = m_lstJobRequests.size();
    m_tJobLock.Leave();
    return n;
}

void CQvCommentaryManager::ApplyJobRequests()
{
    std::vector<SJobRequest> requests;
    m_tJobLock.Enter();
    requests.swap(m_lstJobRequests);
    m_tJobLock.Leave();
    // The order of the jobs' submission keys, not of the threads' timing.
    std::stable_sort(requests.begin(), requests.end(), [](const SJobRequest& a, const SJobRequest& b) {
        return a.key != b.key ? a.key < b.key : a.sequence < b.sequence;
    });
    for (SJobRequest& request : requests)
        Queue(request.message);
}

void CQvCommentaryManager::Queue(CQvCommentaryMessage message)
{
    const uint32_t speed = g_pQvMatchGameState ? g_pQvMatchGameState->m_iSpeed : 1u;
    if (speed != 1 || !g_pQvnMain || g_pQvnMain->GetCurrentScreenName() != QvnScreenName::kSimulador)
        return;
    CQvEEffect effect;
    if (LoadCommentCode(effect, message.m_sCode.c_str()))
        if (const CQvESound* sound = FirstSound(effect))
            if (static_cast<double>(message.m_fMinPeriod) > SoundNow() - sound->m_dLastStartTime)
                return;
    message.m_fStart += Now();
    message.m_fExpiry += message.m_fStart;
    uint32_t at = 0;
    while (at < m_arrQueue.count && m_arrQueue[at].m_iPriority >= message.m_iPriority)
        ++at;
    m_arrQueue.InsertAt(message, at);
}

void CQvCommentaryManager::Update(float)
{
    const float now = Now();
    for (uint32_t i = 0; i < m_arrQueue.count;)
    {
        const CQvCommentaryMessage& message = m_arrQueue[i];
        if (message.m_fStart > now)
        {
            ++i;
            continue;
        }
        if (message.m_fExpiry < now)
        {
            m_arrQueue.RemoveAt(i, false);
            continue;
        }
        if (!m_hCurrent.IsEmpty() && message.m_iPriority <= m_iCurrentPriority)
            break;
        m_hCurrent.Release();
        m_iCurrentPriority = message.m_iPriority;
        CQvEEffect effect(message.m_sCode.c_str());
        // Heard alike from every camera: no position of its own.
        m_hCurrent = effect.CreateInstance(nullptr, CQvEVector3(0.0f, 0.0f, 0.0f), QVE_EFFECT_FLAT);
        LogPrintf("#*[CQvCommentaryManager] %.02f/%.02f Lanzando comentario %s\n", now, message.m_fExpiry,
                  message.m_sCode.c_str());
        m_arrQueue.RemoveAt(i, false);
    }
    if (m_hCurrent.IsEmpty())
        m_iCurrentPriority = 0;
}

bool CQvCommentaryManager::HoldComment(const char* code, float seconds)
{
    CQvEEffect effect;
    if (!LoadCommentCode(effect, code))
        return false;
    if (CQvESound* sound = FirstSound(effect))
        sound->m_dLastStartTime = SoundNow() + static_cast<double>(seconds);
    return true;
}

bool CQvCommentaryManager::IsQuietMoment() const
{
    CQvBall* ball = g_pBall;
    CQvSoccerPlayer* holder = ball ? ball->GetHolder() : nullptr;
    if (!holder || !holder->IsInOwnHalf())
        return false;
    CQvCamp* camp = g_pQvnSimMain ? g_pQvnSimMain->m_pCamp : nullptr;
    if (const CQvCampSide* side = camp ? camp->GetSideOf(holder) : nullptr)
        if (side->IsInAreaBig(ball->GetPosition()))
            return false;
    if (const CQvCamera* camera = g_pQvnSimMain ? g_pQvnSimMain->m_pCamera : nullptr)
        if (camera->IsSlowMotionRunning())
            return false;
    return m_hCurrent.IsEmpty();
}

// --- Introduction ----------------------------------------------------------------

CQvEString CQvCommentaryManager::GetIntroCode(const char* competition, int32_t jornada, uint32_t flags,
                                              int32_t division)
{
    const std::string key = competition ? competition : "";
    if (key == "amistosa")
        return CQvEString("AMISBV");
    if (division == 0 && jornada == 37)
        return CQvEString("JFI00038");
    if (division == 1 && jornada == 41)
        return CQvEString("JFI00042");
    const char* leg = flags & 0x4u ? "VUE" : "IDA";
    static constexpr uint32_t kStages[4] = {0x200u, 0x400u, 0x800u, 0x1000u};
    static constexpr const char* kRounds[4] = {"16", "08", "04", "02"};
    auto knockOut = [&](const char* prefix, const char* final) -> CQvEString {
        for (int32_t s = 0; s < 4; ++s)
            if (flags & kStages[s])
                return CQvEString::FromFormat("%s%s%s", prefix, kRounds[s], leg);
        if (flags & 0x2000u)
            return CQvEString(final);
        return CQvEString();
    };
    if (key == "liga_es")
        return CQvEString::FromFormat("JOR000%02d", jornada);
    if (key == "copa_es")
        return knockOut("REY", "REY01FIN");
    if (key == "supercopa_es")
        return CQvEString::FromFormat("SUP01%s", leg);
    if (key == "copa_europa" || key == "liga_europa")
    {
        const bool cup = key == "copa_europa";
        CQvEString code = knockOut(cup ? "CAM" : "EUR", cup ? "CAM01IDA" : "EUR01IDA");
        if (code.IsEmpty() && (flags & 0x3FFC000u))
            code = CQvEString::FromFormat("%s080%02d", cup ? "CAM" : "EUR", jornada);
        return code;
    }
    if (key == "supercopa_europa")
        return CQvEString("SUE01IDA");
    return CQvEString();
}

void CQvCommentaryManager::AddIntroComments()
{
    const CQvnPartido* fixture = g_pQvnMain ? g_pQvnMain->m_pPartidoActual : nullptr;
    CQvCamp* camp = g_pQvnSimMain ? g_pQvnSimMain->m_pCamp : nullptr;
    const CQvSoccerTeam* first = camp ? camp->m_pTeams[0] : nullptr;
    const int32_t division = first && first->m_pEquipo ? first->m_pEquipo->m_uDivision : -1;
    const CQvEString code =
        fixture ? GetIntroCode(fixture->GetCompeticion().c_str(), fixture->GetJornada(), fixture->GetFlags(), division)
                : CQvEString();
    AddComment(CQvCommentaryMessage(code.c_str()));
    AddComment(CQvCommentaryMessage("HOLANO1_"));
    AddComment(CQvCommentaryMessage("HOLANO2_"));
}

// --- Kicks -----------------------------------------------------------------------

bool CQvCommentaryManager::GetKickGeometry(const CQvSoccerPlayer* kicker, const CQvEVector3& target,
                                           SQvKickGeometry& pitch) const
{
    const CQvCamp* camp = g_pQvnSimMain ? g_pQvnSimMain->m_pCamp : nullptr;
    const CQvSoccerTeam* team = kicker ? kicker->m_pTeam : nullptr;
    const CQvSoccerTeam* rivals = kicker ? kicker->GetRivalTeam() : nullptr;
    const CQvGoal* goal = team ? team->m_pRivalGoal : nullptr;
    if (!camp || !camp->m_pCorners || !rivals || !rivals->m_pCampSide || !goal || !goal->m_pLeftPost ||
        !goal->m_pRightPost)
        return false;
    for (int32_t i = 0; i < 3; ++i)
        pitch.corners[i] = camp->m_pCorners[i];
    pitch.posts[0] = goal->m_pLeftPost->m_tSegment.a;
    pitch.posts[1] = goal->m_pRightPost->m_tSegment.a;
    pitch.goalCentre = goal->GetPosition();
    pitch.kickerInArea = rivals->m_pCampSide->IsInAreaBig(kicker->GetPosition());
    pitch.targetInArea = rivals->m_pCampSide->IsInAreaBig(target);
    pitch.targetInField = camp->IsInsideField(target);
    pitch.defendsFirstGoal = team->m_pOwnGoal == camp->m_apGoals[0];
    return true;
}

CQvEString CQvCommentaryManager::ChooseKickComment(const SQvKickGeometry& pitch, const CQvEVector3& kicker,
                                                   const CQvEVector3& target, int32_t purpose, int32_t kickType,
                                                   float now)
{
    if (!pitch.kickerInArea && pitch.targetInArea)
    {
        auto near = [&](const CQvEVector3& post) { return (post.x > 0.0f) == (kicker.x > 0.0f); };
        const bool at1 = SquaredHorizontal(target, pitch.posts[0]) < 25.0f;
        const bool at2 = SquaredHorizontal(target, pitch.posts[1]) < 25.0f;
        const CQvEVector3 penaltySpot(pitch.goalCentre.x, 0.0f, pitch.goalCentre.z * 0.79f);
        const char* suffix = nullptr;
        if ((at1 && near(pitch.posts[0])) || (at2 && near(pitch.posts[1])))
            suffix = "1P";
        else if (at1 || at2)
            suffix = "2P";
        else if (SquaredHorizontal(target, penaltySpot) < 25.0f)
            suffix = "PP";
        if (!suffix)
            return CQvEString();
        return CQvEString::FromFormat("%s%s", purpose == 6 ? "ARPA" : "ARSA", suffix);
    }
    if (pitch.targetInArea || !pitch.targetInField)
        return CQvEString();
    const CQvEVector3* c = pitch.corners;
    const float width = c[1].x - c[0].x, length = c[2].z - c[0].z;
    const float acrossK = width != 0.0f ? (kicker.x - c[0].x) / width : 0.0f;
    const float acrossT = width != 0.0f ? (target.x - c[0].x) / width : 0.0f;
    const float alongK = length != 0.0f ? (kicker.z - c[0].z) / length : 0.0f;
    const float alongT = length != 0.0f ? (target.z - c[0].z) / length : 0.0f;
    if ((acrossK < 0.5f) != (acrossT < 0.5f) && std::fabs(acrossK - acrossT) >= 0.25f && now - m_fLastLongPass > 5.0f)
    {
        m_fLastLongPass = now;
        return CQvEString("PASCRU");
    }
    const float distance = Squared3D(kicker, target);
    if (distance > 900.0f && now - m_fLastLongPass > 5.0f)
    {
        m_fLastLongPass = now;
        return CQvEString("PASLAR");
    }
    if (purpose != 6 || !(now - m_fLastShortPass > 5.0f))
        return CQvEString();
    const bool back = pitch.defendsFirstGoal ? alongK - alongT > 0.05f : alongT - alongK > 0.05f;
    if (back)
    {
        m_fLastShortPass = now;
        return CQvEString("PASATR");
    }
    if (distance < 225.0f && kickType == 2)
    {
        m_fLastShortPass = now;
        return CQvEString("PASCOR");
    }
    return CQvEString();
}

void CQvCommentaryManager::AddKickComment(const CQvSoccerPlayer* kicker, const CQvKickDesc& kick, bool quiet)
{
    if (quiet || !kicker)
        return;
    CQvEVector3 target = kick.m_vTarget;
    if (target.x == 0.0f && target.y == 0.0f && target.z == 0.0f && kick.m_pReceiver)
        target = kick.m_pReceiver->GetPosition();
    if (kick.m_iCheckKind == 5)
    {
        AddComment(CQvCommentaryMessage("SACAVU"));
        return;
    }
    if (kick.m_bNoCommentary || kicker->GetMatchDemarcation() == 1)
        return;
    SQvKickGeometry pitch;
    if (!GetKickGeometry(kicker, target, pitch))
        return;
    const CQvEString code =
        ChooseKickComment(pitch, kicker->GetPosition(), target, kick.m_iCheckKind, kick.m_iTrajectoryMode, Now());
    if (!code.IsEmpty())
        AddComment(CQvCommentaryMessage(code.c_str()));
}

// --- Jobs ------------------------------------------------------------------------

CQvCommentaryJobScope::CQvCommentaryJobScope(uint32_t key)
{
    t_bInJob = true;
    t_uJobKey = key;
    t_uJobSequence = 0;
}

CQvCommentaryJobScope::~CQvCommentaryJobScope() { t_bInJob = false; }
