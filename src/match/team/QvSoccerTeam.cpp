#include "match/team/QvSoccerTeam.h"
#include "match/view/QvnTacticGraph.h"

#include <cstring>

#include "match/QvPlayerTimeRegistry.h"
#include "match/QvnTeamStats.h"
#include "match/ball/QvKickDesc.h"
#include "match/pitch/QvGoal.h"
#include "match/player/QvSoccerPlayer.h"
#include "match/view/QvSidePlayCard.h"

namespace {
using D = E_DEMARCACION;
constexpr D POR = QVN_DEMARCACION_PORTERO;
constexpr D LD = QVN_DEMARCACION_LATERALDERECHO;
constexpr D LI = QVN_DEMARCACION_LATERALIZQUIERDO;
constexpr D LIB = QVN_DEMARCACION_LIBERO;
constexpr D CI = QVN_DEMARCACION_CENTRALIZQUIERDO;
constexpr D CD = QVN_DEMARCACION_CENTRALDERECHO;
constexpr D ID = QVN_DEMARCACION_INTERIORDERECHO;
constexpr D PD = QVN_DEMARCACION_PIVOTEDERECHO;
constexpr D DC = QVN_DEMARCACION_DELANTEROCENTRO;
constexpr D MO = QVN_DEMARCACION_MEDIOCENTROORGANIZADOR;
constexpr D II = QVN_DEMARCACION_INTERIORIZQUIERDO;
constexpr D ED = QVN_DEMARCACION_EXTREMODERECHO;
constexpr D MC = QVN_DEMARCACION_MEDIAPUNTACENTRO;
constexpr D EI = QVN_DEMARCACION_EXTREMOIZQUIERDO;
constexpr D MDEF = QVN_DEMARCACION_MEDIOCENTRODEFENSIVO;
constexpr D MPD = QVN_DEMARCACION_MEDIAPUNTADERECHO;
constexpr D MPI = QVN_DEMARCACION_MEDIAPUNTAIZQUIERDO;
constexpr D PI = QVN_DEMARCACION_PIVOTEIZQUIERDO;

template <class T> void Fill(TQvEDArray<T>& array, std::initializer_list<T> values)
{
    for (const T& v : values)
        array.Append(v);
}

} // namespace

CQvSoccerTeam::CQvSoccerTeam(int32_t side, CQvGoal* ownGoal, CQvCampSide* campSide)
    : m_iSide(side), m_pOwnGoal(ownGoal), m_pCampSide(campSide)
{
    Fill(m_arrDemA, {II, LI, PI, MPI, DC, LIB});
    Fill(m_arrDemB, {ID, LD, PD, MPD, DC, LIB});
    Fill(m_arrDemC, {II, PI, MPI, EI, DC, LI, LIB});
    Fill(m_arrDemD, {ID, PD, MPD, ED, DC, LD, LIB});
    Fill(m_arrDemE, {LI, LD, CI, CD, MO});
    Fill(m_arrDemF, {DC, EI, ED, MC, MPI, MPD});
    Fill(m_arrDemG, {ID, PD, DC, MO, II, ED, MC, EI, MPD, MPI, PI});
    Fill(m_arrDemH, {POR, LI, LD, CI, CD, LIB, MDEF});
    Fill(m_arrDemI, {LD, CD, ID, PD, LIB, MDEF, MO, MPD, ED});
    Fill(m_arrDemJ, {LI, CI, II, PI, LIB, MDEF, MO, MPI, EI});
    Fill(m_arrDemK, {ED, ID, MPD, PD, MO, MDEF, MC, LD, CD, LIB});
    Fill(m_arrDemL, {EI, II, MPI, PI, MO, MDEF, MC, LI, CI, LIB});
    Fill(m_arrDemM, {ED, MPD, LD, CD});
    Fill(m_arrDemN, {EI, MPI, LI, CI});
    Fill(m_arrDemO, {DC, MC, ED, EI, MPD, MPI, LD, LI, CD, CI, LIB});
    Fill(m_arrDemP, {MDEF, MO, PD, ID});
    Fill(m_arrDemQ, {MDEF, MO, PI, II});
    Fill(m_arrDemR, {LI, II, PI, CI});
    Fill(m_arrDemS, {LD, ID, PD, CD});
    Fill(m_arrDemT, {ED, MPD});
    Fill(m_arrDemU, {EI, MPI});
    Fill(m_arrDemV, {II, PI});
    Fill(m_arrDemW, {ID, PD});
    Fill(m_arrDelanteros, {DC, EI, ED});
    Fill(m_arrMedios, {MPD, MC, MPI, MO, MDEF, PI, PD, II, ID});
    Fill(m_arrDefensas, {CI, CD, LI, LD, LIB});
    for (int32_t e : {0, 1, 6, 10, 11, 4, 2, 3, 5, 7, 8, 9, 12, 13})
        m_arrSupportedEsquemas.Append(static_cast<QVN_ESQUEMA>(e));
    constexpr float k = 1.0f / 255.0f;
    Fill(m_arrDebugColors,
         {CQvEColor(255 * k, 254 * k, 183 * k, 255 * k), CQvEColor(255 * k, 232 * k, 196 * k, 255 * k),
          CQvEColor(196 * k, 255 * k, 222 * k, 255 * k), CQvEColor(196 * k, 255 * k, 252 * k, 255 * k),
          CQvEColor(196 * k, 218 * k, 255 * k, 255 * k), CQvEColor(255 * k, 196 * k, 196 * k, 255 * k)});
    for (int32_t bit = 0; bit < 19; ++bit)
        m_vecAllDemarcaciones.push_back(static_cast<E_DEMARCACION>(1 << bit));
    m_vecThreatOrder = {0, 1, 4, 5, 2, 3};
}

CQvSoccerTeam::~CQvSoccerTeam()
{
    // The players on the pitch, last first; the pitch puts the ones taken off
    // back before it deletes the team.
    for (int32_t i = m_tPlayers.Size(); i-- > 0;)
    {
        delete m_tPlayers.m_arrPlayers[i];
        m_tPlayers.m_arrPlayers[i] = nullptr;
    }
    m_tPlayers.m_iCount = 0;
    // The play graph is the team's.
    delete m_pTacticGraph;
    m_pTacticGraph = nullptr;
    m_lstKickMessageRefs.clear();
    DeleteCards();
    delete m_pStats;
    delete m_pBallPursuers;
    delete m_pCutOpponentAskers;
}

bool CQvSoccerTeam::AddPlayer(CQvSoccerPlayer* player) { return player && m_tPlayers.Add(player); }

CQvSoccerPlayer* CQvSoccerTeam::GetGoalScorer() const
{
    if (m_pLastOnBall)
        return m_pLastOnBall;
    const int32_t count = m_tPlayers.Size();
    if (m_iScorerSlot >= 0 && m_iScorerSlot < count && m_tPlayers.m_arrPlayers[m_iScorerSlot])
        return m_tPlayers.m_arrPlayers[m_iScorerSlot];
    for (int32_t i = count - 1; i >= 0; --i)
        if (m_tPlayers.m_arrPlayers[i])
            return m_tPlayers.m_arrPlayers[i];
    return nullptr;
}

void CQvSoccerTeam::RestoreSetAside()
{
    for (int32_t i = 0; i < m_tOffPitchPlayers.Size(); ++i)
    {
        AddPlayer(m_tOffPitchPlayers.m_arrPlayers[i]);
        m_tOffPitchPlayers.m_arrPlayers[i] = nullptr;
    }
    m_tOffPitchPlayers.m_iCount = 0;
}

void CQvSoccerTeam::StartStats(bool newMatch)
{
    if (m_pStats && !newMatch)
        return;
    delete m_pStats;
    m_pStats = new CQvnTeamStats;
    m_pStats->InitPlayers(m_pEquipo);
}

int32_t CQvSoccerTeam::CountMatchEventsOfJugador(int32_t kind, const CQvnJugador* player) const
{
    return m_pStats ? m_pStats->CountPlayerEvents(player, kind) : 0;
}

CQvEVector3 CQvSoccerTeam::GetOwnGoalCentre() const
{
    return m_pOwnGoal ? m_pOwnGoal->GetPosition() : CQvEVector3(0.0f, 0.0f, 0.0f);
}

void CQvSoccerTeam::NotifyPassStarted(bool started, float until)
{
    for (int32_t i = 0; i < m_tPlayers.Size(); ++i)
        if (CQvSoccerPlayer* p = m_tPlayers.m_arrPlayers[i])
        {
            p->m_bRivalPassStarted = started;
            p->m_fRivalPassUntil = until;
        }
}

int32_t CQvSoccerTeam::GetDefendedSide() const { return m_pOwnGoal ? m_pOwnGoal->GetSide() : m_iSide; }

void CQvSoccerTeam::ResetSidePlayCard()
{
    if (CQvSidePlayCard* card = GetActiveSidePlayCard())
        card->RestoreCells();
}

void CQvSoccerTeam::SetDiscTexture(const char* name)
{
    const bool highlighted = name && std::strcmp(name, "ChapaAA") == 0;
    m_strDiscTexture = highlighted ? "ChapaAA" : "ChapaAB";
    m_bDiscHighlight = highlighted;
    m_fDiscAlpha = highlighted ? 0.6f : 0.25f;
}
