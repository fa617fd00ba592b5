#include "game/QvnMain.h"
#include "core/QvnScreenName.h"
#include "game/QvnMatchView.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "Lua/QvnEventFunction.h"
#include "audio/QvEMusicCollection.h"
#include "audio/QvESoundManager.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnMoral.h"
#include "club/offers/QvnOferta.h"
#include "competitions/base/QvnTournament.h"
#include "competitions/leagues/QvnLiga.h"
#include "core/QvECase.h"
#include "core/QvECrc32.h"
#include "core/QvEProfiler.h"
#include "core/QvETrace.h"
#include "core/QvETranslate.h"
#include "core/QvEventManager.h"
#include "game/QvnGameData.h"
#include "game/QvnGameHosts.h"
#include "game/QvnMusic.h"
#include "game/QvnProfile.h"
#include "game/QvnUser.h"
#include "game/QvnUserFolders.h"
#include "game/QvnValoracion.h"
#include "matchsim/QvnPartido.h"
#include "matchsim/QvnPartidoCompeticion.h"

CQvnMain* g_pQvnMain = nullptr;

namespace {
const char* const kTiposCompeticion[CQvnMain::NUM_TIPOS_COMPETICION] = {
    "amistosa",         "liga",         "copa", "copa2", "supercopa", "copa_europa", "liga_europa",
    "supercopa_europa", "internacional"};

const char* const kStages[CQvnMain::NUM_STAGES + 1] = {"final",   "semi",    "1/4",      "1/8",     "1/16",
                                                       "1/32",    "round_6", "round_5",  "round_4", "round_3",
                                                       "round_2", "round_1", "liguilla", "none"};

const char* const kDiasSemana[7] = {"mon", "tue", "wed", "thu", "fri", "sat", "sun"};

// The scripts' cached functions keyed by the day read the running game's date.
CQvnDate FechaJuego() { return g_pQvnMain ? g_pQvnMain->m_tCalendario.GetDiaActual() : CQvnDate(); }

// A managed club's result in a competition goes into its manager's career
// record for the season, replacing the one kept there.
void GuardarResultado(CQvnMain& main, CQvnCompeticion* comp, CQvnEquipo* team, CQvnPartido* fixture)
{
    CQvnUser* user = team ? team->GetUser() : nullptr;
    if (!user)
        return;
    CQvEString text;
    bool champion = false;
    comp->GetInfoCampeon(team, fixture, text, champion);
    if (text.IsEmpty())
        return;
    CQvnUser::SCompeticionStats& record = user->m_tStats.historial[main.m_tCalendario.GetTemporada()][comp->m_sNombre];
    record.equipo = static_cast<uint32_t>(team->m_iId);
    record.division = team->m_uDivision;
    record.resultado = text;
    record.campeon = champion;
}

// After a played fixture: a cup's managed clubs keep their round; a league,
// once every group has played the match week, gives every manager of a club
// of its own his standing.
void GuardarResultadosUsuarios(CQvnPartido* fixture)
{
    CQvnMain* main = g_pQvnMain;
    CQvnCompeticion* comp = main ? main->m_tCompeticiones.GetCompeticion(fixture->GetCompeticion().c_str()) : nullptr;
    if (!comp)
        return;
    if (comp->m_eTipo != QVN_TIPO_COMPETICION_LIGA)
    {
        for (CQvnEquipo* team : {fixture->GetEquipoLocal(), fixture->GetEquipoVisitante()})
            GuardarResultado(*main, comp, team, fixture);
        return;
    }
    auto* liga = dynamic_cast<CQvnLiga*>(comp);
    if (!liga || !liga->IsJornadaJugada(-1, -1, -1))
        return;
    for (CQvnUser* user : main->m_vecUsers)
        if (CQvnEquipo* team = user->GetEquipo(); team && team->m_iPais == liga->m_iPais && liga->GetGroupEquipo(team))
            GuardarResultado(*main, comp, team, nullptr);
}

class CUserResults final : public IQvnPartidoResultados
{
public:
    void ResultadosUsuarios(CQvnPartido* fixture) override { GuardarResultadosUsuarios(fixture); }
};
CUserResults s_tUserResults;

struct SDemarcacion
{
    int32_t bit;
    int32_t linea;
    int32_t mapaCol, mapaFila;
    int32_t campoCol, campoFila;
};

// The demarcation bits with their line and cells on the 6 by 3 map and the
// 11 by 12 pitch.
constexpr SDemarcacion kDemarcaciones[] = {
    {0x1, 0, 0, 1, 5, 11},    // portero
    {0x2, 1, 1, 2, 9, 8},     // lateral derecho
    {0x4, 1, 1, 0, 1, 8},     // lateral izquierdo
    {0x8, 1, 1, 1, 5, 9},     // libero
    {0x10, 1, 1, 1, 3, 9},    // central izquierdo
    {0x20, 1, 1, 1, 7, 9},    // central derecho
    {0x40, 2, 3, 2, 10, 5},   // interior derecho
    {0x80, 2, 3, 2, 8, 6},    // pivote derecho
    {0x100, 3, 5, 1, 5, 0},   // delantero centro
    {0x200, 2, 3, 1, 5, 5},   // mediocentro organizador
    {0x400, 2, 3, 0, 0, 5},   // interior izquierdo
    {0x800, 3, 5, 2, 10, 1},  // extremo derecho
    {0x1000, 2, 4, 1, 5, 2},  // mediapunta centro
    {0x2000, 3, 5, 0, 0, 1},  // extremo izquierdo
    {0x4000, 2, 2, 1, 5, 7},  // mediocentro defensivo
    {0x8000, 2, 4, 2, 8, 3},  // mediapunta derecho
    {0x10000, 2, 4, 0, 2, 3}, // mediapunta izquierdo
    {0x20000, 2, 3, 0, 2, 6}, // pivote izquierdo
};

const SDemarcacion* FindDemarcacion(int32_t bit)
{
    for (const SDemarcacion& d : kDemarcaciones)
    {
        if (d.bit == bit)
            return &d;
    }
    return nullptr;
}

CQvEString TranslateKey(const char* format, int32_t number)
{
    const CQvEString key = CQvEString::FromFormat(format, number);
    return CQvEString(Translate(key.c_str()));
}

const char* const kRankFases[12] = {
    "COMPETICION_FASE_SHORT_FINAL",   "COMPETICION_FASE_SHORT_SEMIFINAL",     "COMPETICION_FASE_SHORT_CUARTOS",
    "COMPETICION_FASE_SHORT_OCTAVOS", "COMPETICION_FASE_SHORT_DIECISEISAVOS", "COMPETICION_FASE_SHORT_TREINTAIDOSAVOS",
    "COMPETICION_FASE_SHORT_TURNO_6", "COMPETICION_FASE_SHORT_TURNO_5",       "COMPETICION_FASE_SHORT_TURNO_4",
    "COMPETICION_FASE_SHORT_TURNO_3", "COMPETICION_FASE_SHORT_TURNO_2",       "COMPETICION_FASE_SHORT_TURNO_1"};

enum ERating
{
    RATE_FINAL_GANADA,
    RATE_TITULO,
    RATE_FINAL_PERDIDA,
    RATE_ELIMINATORIA
};

void Rate(CQvnEquipo* team, ERating rating)
{
    CQvnUser* user = team ? team->GetUser() : nullptr;
    if (!user || !user->m_pValoracion)
        return;
    switch (rating)
    {
    case RATE_FINAL_GANADA: user->m_pValoracion->ModificarFinalGanada(); break;
    case RATE_TITULO: user->m_pValoracion->ModificarTitulo(); break;
    case RATE_FINAL_PERDIDA: user->m_pValoracion->ModificarFinalPerdida(); break;
    case RATE_ELIMINATORIA: user->m_pValoracion->ModificarEliminatoriaSuperada(); break;
    }
}
} // namespace

int32_t LowestBitIndex(uint32_t value)
{
    if (!value)
        return -1;
    int32_t index = 0;
    while (!(value & 1u))
    {
        value >>= 1;
        ++index;
    }
    return index;
}

CQvnMain::CQvnMain()
    : m_pEquipoLibres(nullptr), m_pPartido3D(nullptr), m_iTemperatura(0), m_iTiempo(0), m_pPartidoActual(nullptr),
      m_uCurrentUser(0), m_bDayLoop(false), m_pClubHost(new CQvnClubHostMain(*this)),
      m_pCompHost(new CQvnCompHostMain(*this))
{
    QvSRand(static_cast<uint32_t>(std::time(nullptr)));
    QvnInstallClubPorts(m_pClubHost);
    QvnComp::SetHost(m_pCompHost);
    CQvnEventFunction::SetTodaySource(&FechaJuego);
    QvnSetPartidoResultados(&s_tUserResults);
}

CQvnMain::~CQvnMain()
{
    // The draw event outlives the game: its listener goes with the object.
    if (g_pEventManager)
        if (CQvEventBase* pairing = CQvEventManager::FindEvent("OnPairingSolved"))
            pairing->Unsubscribe(this);
    // The game goes in the order its parts lean on each other: the record,
    // the managers (last first) and their profiles before the clubs they
    // ran, the clubs before the footballers' offers, the screens, and the
    // commentary and music last.
    if (m_tScreenProperties.Has("DrawDescriptor"))
        delete m_tScreenProperties.Get<CQvnDrawDescriptor*>("DrawDescriptor");
    delete m_pGameData;
    m_pGameData = nullptr;
    for (auto it = m_vecUsers.rbegin(); it != m_vecUsers.rend(); ++it)
        delete *it;
    m_vecUsers.clear();
    for (auto it = m_vecRetiredUsers.rbegin(); it != m_vecRetiredUsers.rend(); ++it)
        delete *it;
    m_vecRetiredUsers.clear();
    for (uint32_t i = 0; i < m_arrProfiles.count; ++i)
        delete m_arrProfiles[i];
    m_arrProfiles.Free();
    for (auto& [id, team] : m_mapEquipos)
        delete team;
    m_mapEquipos.clear();
    delete m_pEquipoLibres;
    m_pEquipoLibres = nullptr;
    // Pooled footballers outlive the game: the offers they still hold go with it.
    for (auto& [id, player] : m_mapJugadores)
    {
        if (!player)
            continue;
        for (CQvnOferta* offer : player->m_arrOfertas)
            delete offer;
        player->m_arrOfertas.SetCount(0);
    }
    for (auto& [name, screen] : m_mapScreens)
        delete screen;
    m_mapScreens.clear();
    // The frame that held the screens goes after them.
    QvnFrontEnd().ShutDown();
    QvnMatchView().DestroyCommentary();
    // The songs' list: a song playing keeps its own copy of the file names.
    QvnMusicCollection().Clear();
    QvnUninstallClubPorts(m_pClubHost);
    if (&QvnComp::Host() == m_pCompHost)
        QvnComp::SetHost(nullptr);
    delete m_pClubHost;
    delete m_pCompHost;
    if (g_pQvnMain == this)
        g_pQvnMain = nullptr;
}

// --- Users and profiles -----------------------------------------------------------

void CQvnMain::SetCurrentUser(const CQvnUser* user)
{
    const auto it = std::find(m_vecUsers.begin(), m_vecUsers.end(), user);
    if (it != m_vecUsers.end())
        m_uCurrentUser = static_cast<uint32_t>(it - m_vecUsers.begin());
}

int32_t CQvnMain::NextUser()
{
    if (m_vecUsers.empty())
        return 0;
    const uint32_t n = static_cast<uint32_t>(m_vecUsers.size());
    const uint32_t next = m_uCurrentUser + 1;
    m_uCurrentUser = next % n;
    return static_cast<int32_t>(next / n);
}

CQvnUser* CQvnMain::GetCurrentUser() const
{
    return m_uCurrentUser < m_vecUsers.size() ? m_vecUsers[m_uCurrentUser] : nullptr;
}

CQvnProfile* CQvnMain::GetCurrentProfile() const
{
    CQvnUser* user = GetCurrentUser();
    return user ? user->m_pProfile : nullptr;
}

CQvnProfile* CQvnMain::FindProfile(const CQvEString& uuid) const
{
    for (uint32_t i = 0; i < m_arrProfiles.count; ++i)
    {
        if (m_arrProfiles[i] && m_arrProfiles[i]->GetUuid() == uuid)
            return m_arrProfiles[i];
    }
    return nullptr;
}

uint32_t CQvnMain::RemoveProfileAt(uint32_t index)
{
    if (index < m_arrProfiles.count)
        m_arrProfiles.RemoveAt(index, false);
    return index;
}

void CQvnMain::RemoveProfiles(const CQvEString& uuid)
{
    uint32_t i = 0;
    while (i < m_arrProfiles.count)
    {
        if (m_arrProfiles[i] && m_arrProfiles[i]->GetUuid() == uuid)
            m_arrProfiles.RemoveAt(i, false);
        else
            ++i;
    }
}

// --- Day events ---------------------------------------------------------------------

void CQvnMain::PushEvento(int32_t tipo, void* data, int32_t value, int32_t value2)
{
    m_lstEventos.push_back(SEvento{tipo, data, value, value2});
    if (m_lstEventos.size() <= 16)
        return;
    TracePrintf("#!Hay demasiados eventos en la cola");
    int32_t i = 0;
    for (const SEvento& e : m_lstEventos)
        TracePrintf("%d. Evento=%d (%p %d %d)", i++, e.tipo, e.data, e.value, e.value2);
}

bool CQvnMain::PopEvento(SEvento& evento)
{
    if (m_lstEventos.empty())
    {
        evento.tipo = QVN_MAINEVENT_INVALIDEVENT;
        return false;
    }
    evento = m_lstEventos.front();
    m_lstEventos.pop_front();
    return true;
}

// --- Competitions and fixtures -----------------------------------------------

namespace {
CQvnCompeticion* FindCompeticion(int32_t tipo, int32_t pais)
{
    if (pais == E_PAIS_SIZE)
    {
        CQvnUser* user = g_pQvnMain ? g_pQvnMain->GetCurrentUser() : nullptr;
        CQvnEquipo* team = user ? user->GetEquipo() : nullptr;
        if (!team)
            return nullptr;
        pais = team->m_iPais;
    }
    return g_pQvnMain ? g_pQvnMain->GetCompeticion(CQvnMain::GetCompeticionId(tipo, pais).c_str()) : nullptr;
}
} // namespace

CQvnCompeticion* CQvnMain::GetCompeticion(const char* key) const
{
    return m_tCompeticiones.GetCompeticion(key ? key : "");
}

CQvnCompeticion* CQvnMain::GetLiga(int32_t pais) { return FindCompeticion(QVN_TIPO_COMPETICION_LIGA, pais); }
CQvnCompeticion* CQvnMain::GetCopa(int32_t pais) { return FindCompeticion(QVN_TIPO_COMPETICION_COPA, pais); }
CQvnCompeticion* CQvnMain::GetCopa2(int32_t pais) { return FindCompeticion(QVN_TIPO_COMPETICION_COPA2, pais); }

CQvnCompeticion* CQvnMain::GetSupercopa(int32_t pais) { return FindCompeticion(QVN_TIPO_COMPETICION_SUPERCOPA, pais); }

CQvnPartido* CQvnMain::GetNextPartido(CQvnEquipo* team) { return m_tCalendario.GetNextPartido(team); }

CQvEString& CQvnMain::GetPartidoInfo(CQvnPartido* partido, CQvEString& out)
{
    out = "";
    if (!partido)
        return out;
    if (CQvnCompeticion* competicion = GetCompeticion(partido->GetCompeticion().c_str()))
        out = competicion->GetPartidoInfo(partido);
    return out;
}

void CQvnMain::OnPairingSolved(const CQvProperties& bag)
{
    if (!bag.Has("Pairing") || !bag.Has("Competicion") || !bag.Has("Stage"))
    {
        TracePrintf("#!ERROR: OnPairingSolved sin Pairing, Competicion o Stage");
        return;
    }
    CQvnPairing* pairing = bag.Get<CQvnPairing*>("Pairing");
    CQvnCompeticion* competicion = bag.Get<CQvnCompeticion*>("Competicion");
    if (!pairing || !competicion)
        return;
    const int32_t tipo = competicion->m_eTipo;
    const CQvEString key = competicion->m_sNombre;
    CQvnEquipo* winner = pairing->GetWinner();
    CQvnEquipo* loser = pairing->GetLoser();
    const int32_t stage = bag.Get<int32_t>("Stage");

    if (tipo < QVN_TIPO_COMPETICION_COPA || tipo > QVN_TIPO_COMPETICION_SUPERCOPA_EUROPA || !winner || !loser)
        return;
    const bool isFinal = stage == 0;
    auto finalMorale = [&]() {
        CQvnMoral::ModificarGanadaCompeticion(winner, key.c_str());
        CQvnMoral::ModificarDescalificacionFinal(loser, key.c_str());
    };
    switch (tipo)
    {
    case QVN_TIPO_COMPETICION_COPA:
    case QVN_TIPO_COMPETICION_COPA_EUROPA:
    case QVN_TIPO_COMPETICION_LIGA_EUROPA:
        if (isFinal)
        {
            finalMorale();
        }
        else
        {
            const int32_t objetivo = winner->GetObjetivoCopa();
            if (stage <= objetivo)
                CQvnMoral::ModificarFaseCompeticion(winner, stage < objetivo, stage == 1);
            CQvnMoral::ModificarDescalificacionCompeticion(loser, stage <= loser->GetObjetivoCopa());
        }
        break;
    case QVN_TIPO_COMPETICION_COPA2:
        if (isFinal)
            finalMorale();
        break;
    default: finalMorale(); break;
    }
    ApplyPairingSolved(tipo, stage, winner, loser);
}

void CQvnMain::ApplyPairingSolved(int32_t tipo, int32_t stage, CQvnEquipo* winner, CQvnEquipo* loser)
{
    if (tipo < QVN_TIPO_COMPETICION_COPA || tipo > QVN_TIPO_COMPETICION_SUPERCOPA_EUROPA)
        return;
    const bool isFinal = stage == 0;
    const bool isSemi = stage == 1;
    const bool european = tipo == QVN_TIPO_COMPETICION_COPA_EUROPA || tipo == QVN_TIPO_COMPETICION_LIGA_EUROPA;

    // Ratings that go with the morale pass.
    switch (tipo)
    {
    case QVN_TIPO_COMPETICION_COPA:
    case QVN_TIPO_COMPETICION_COPA_EUROPA:
    case QVN_TIPO_COMPETICION_LIGA_EUROPA:
        if (isFinal)
        {
            Rate(winner, RATE_FINAL_GANADA);
            Rate(loser, RATE_FINAL_PERDIDA);
        }
        else if (isSemi)
        {
            Rate(winner, RATE_ELIMINATORIA);
            Rate(loser, RATE_ELIMINATORIA);
        }
        break;
    case QVN_TIPO_COMPETICION_COPA2:
        if (isFinal)
            Rate(winner, RATE_FINAL_GANADA);
        break;
    default: Rate(winner, RATE_FINAL_GANADA); break;
    }

    // The rating pass.
    if (isFinal)
    {
        Rate(winner, european ? RATE_TITULO : RATE_FINAL_GANADA);
        Rate(loser, RATE_FINAL_PERDIDA);
    }
    else if (isSemi)
    {
        Rate(winner, RATE_ELIMINATORIA);
        Rate(loser, RATE_ELIMINATORIA);
    }
}

// --- Name and code tables -----------------------------------------------------------

int32_t CQvnMain::GetTipoCompeticion(const char* name)
{
    for (int32_t i = 0; name && i < NUM_TIPOS_COMPETICION; ++i)
    {
        if (std::strcmp(name, kTiposCompeticion[i]) == 0)
            return i;
    }
    return NUM_TIPOS_COMPETICION;
}

const char* CQvnMain::GetTipoCompeticionName(int32_t index)
{
    return index >= 0 && index < NUM_TIPOS_COMPETICION ? kTiposCompeticion[index] : "";
}

int32_t CQvnMain::GetStage(const char* name)
{
    for (int32_t i = 0; name && i < NUM_STAGES; ++i)
    {
        if (QvStrICmp(name, kStages[i]) == 0)
            return i;
    }
    return NUM_STAGES;
}

const char* CQvnMain::GetStageName(int32_t index)
{
    return index >= 0 && index < NUM_STAGES ? kStages[index] : kStages[NUM_STAGES];
}

int32_t CQvnMain::GetDiaSemana(const char* name)
{
    for (int32_t i = 0; name && i < 7; ++i)
    {
        if (QvStrNICmp(name, kDiasSemana[i], 3) == 0)
            return i;
    }
    return 7;
}

CQvEString CQvnMain::GetNombreLesion(uint32_t tipo)
{
    return TranslateKey("MAIN_LESION_%02d", tipo <= 17 ? static_cast<int32_t>(tipo) : 18);
}

int32_t CQvnMain::GetPosicionFromDemarcacion(int32_t demarcacion)
{
    const SDemarcacion* d = FindDemarcacion(demarcacion);
    return d ? d->linea : 0;
}

void CQvnMain::GetPosicionMapa(int32_t demarcacion, SQvPoint& out)
{
    const SDemarcacion* d = FindDemarcacion(demarcacion);
    const int32_t col = d ? d->mapaCol : 0;
    const int32_t fila = d ? d->mapaFila : 0;
    out.x = static_cast<float>(col) / 6.0f + 1.0f / 12.0f;
    out.y = static_cast<float>(fila) / 3.0f + 1.0f / 6.0f;
}

void CQvnMain::GetPosicionCampo(int32_t demarcacion, SQvPoint& out)
{
    const SDemarcacion* d = FindDemarcacion(demarcacion);
    const int32_t col = d ? d->campoCol : 0;
    const int32_t fila = d ? d->campoFila : 0;
    out.x = static_cast<float>(col) / 11.0f + 1.0f / 22.0f;
    out.y = static_cast<float>(fila) / 12.0f + 1.0f / 24.0f;
}

// --- Music --------------------------------------------------------------------------

CQvEMusicCollection& QvnMusicCollection()
{
    static CQvEMusicCollection s_collection;
    return s_collection;
}

void QvnLoadMusic()
{
    CQvEMusicCollection& music = QvnMusicCollection();
    music.Clear();
    music.AddMusicList("music", "sfx\\music");
    music.Load();
}

// fromStart false starts the song where it last stopped.
void CQvnMain::PlayMusic(int32_t style, float fadeSeconds, int32_t track, bool fromStart)
{
    if (g_pSoundManager && g_pSoundManager->IsEnabled())
        g_pSoundManager->PlayMusic(QvnMusicCollection(), style, track < 0 ? -1 : track, !fromStart, 2, true,
                                   fadeSeconds);
}

void CQvnMain::SetMusicStyle(int32_t style, int32_t track, bool fromStart)
{
    if (g_pSoundManager && g_pSoundManager->IsEnabled())
        g_pSoundManager->PlayMusic(QvnMusicCollection(), style, track < 0 ? -1 : track, !fromStart, 1, true, 0.0f);
}

void CQvnMain::StopMusic(float fadeSeconds)
{
    if (g_pSoundManager && g_pSoundManager->IsEnabled())
        g_pSoundManager->StopMusic(fadeSeconds);
}

// --- Game over and new game -------------------------------------------------------

void CQvnMain::ProcessGameOver(CQvnUser* user)
{
    const auto it = std::find(m_vecUsers.begin(), m_vecUsers.end(), user);
    if (!user || it == m_vecUsers.end())
        return;
    if (user->m_bDesafio)
    {
        if (m_pPartidoActual && IsHumanFixture(m_pPartidoActual))
            PushEvento(QVN_MAINEVENT_PLAY_AGAIN, m_pPartidoActual, 0, 0);
        if (CQvnEquipo* team = user->GetEquipo())
            team->SetNoUser();
        user->ClearEquipo();
        RequestDayLoop();
        return;
    }
    // The only manager's game ends: back to the title.
    if (m_vecUsers.size() == 1)
    {
        GoToScreen(QvnScreenName::kPantallaInicio);
        return;
    }
    if (CQvnEquipo* team = user->GetEquipo())
        team->SetNoUser();
    m_vecUsers.erase(it);
    // The screen that asked may still show him: he goes with the game.
    m_vecRetiredUsers.push_back(user);
    const uint32_t n = static_cast<uint32_t>(m_vecUsers.size());
    m_uCurrentUser = (m_uCurrentUser == 0 ? n : m_uCurrentUser) - 1;
    // The season's competitions are over when none is in progress.
    if (!m_tCompeticiones.NingunaEnCurso())
        PushEvento(QVN_MAINEVENT_PLAY_AGAIN, m_pPartidoActual, 0, 0);
    RequestDayLoop();
}

void CQvnMain::StartNewGame()
{
    m_tCalendario.CreateCalendario(m_iTemporadaInicial);
    NuevaPartida();
    m_tCompeticiones.InitTemporada(m_tCalendario.GetTemporada());
    for (CQvnCompeticion* c = m_tCompeticiones.GetFirst(); c; c = m_tCompeticiones.GetNext())
    {
        if (c->m_eTipo != QVN_TIPO_COMPETICION_LIGA)
            continue;
        std::vector<CQvnEquipo*> teams;
        c->GetEquipos(teams);
        for (CQvnEquipo* team : teams)
            team->GetTipo();
    }
    PushEvento(QVN_MAINEVENT_START_TEMPORADA, nullptr, 0, 0);
}

bool CQvnMain::IsHumanFixture(const CQvnPartido* partido) const
{
    for (uint32_t id :
         {static_cast<uint32_t>(partido->GetEquipoLocalId()), static_cast<uint32_t>(partido->GetEquipoVisitanteId())})
    {
        if (id == QVN_NO_TEAM_ID || id > static_cast<uint32_t>(INT32_MAX))
            continue;
        const auto it = m_mapEquipos.find(static_cast<int32_t>(id));
        if (it != m_mapEquipos.end() && it->second->GetUser())
            return true;
    }
    return false;
}

// --- User folders -------------------------------------------------------------------

CQvEString CQvnMain::GetUserFolder(bool create) const { return GetUserDocumentsFolder(create); }
CQvEString CQvnMain::GetProfileFolder(bool create) const { return GetUserSubFolder("PROFILE_FOLDER", create); }
CQvEString CQvnMain::GetEditorFolder(bool create) const { return GetUserSubFolder("EDITOR_FOLDER", create); }

// --- Localized names --------------------------------------------------------------

CQvEString CQvnMain::GetNombrePosicion(int32_t posicion) { return TranslateKey("MAIN_POSICION_%02d", posicion); }

CQvEString CQvnMain::GetNombrePosicionLargo(int32_t posicion)
{
    return TranslateKey("MAIN_POSICION_LARGO_%02d", posicion);
}

CQvEString CQvnMain::GetNombreDemarcacion(uint32_t mask)
{
    return TranslateKey("MAIN_DEMARCACION_%02d", LowestBitIndex(mask));
}

CQvEString CQvnMain::GetNombreRol(int32_t rol) { return TranslateKey("MAIN_ROL_%02d", rol); }
CQvEString CQvnMain::GetNombreEsquema(int32_t esquema) { return TranslateKey("MAIN_ESQUEMA_%02d", esquema); }

CQvEString CQvnMain::GetNombreEntrenamiento(int32_t entrenamiento)
{
    return TranslateKey("MAIN_ENTRENAMIENTO_%02d", entrenamiento);
}

CQvEString CQvnMain::GetNombreEmpleado(int32_t tipo) { return TranslateKey("MAIN_EMPLEADO_%02d", tipo); }

CQvEString CQvnMain::GetNombreEmpleadoTipo(int32_t tipo, int32_t nivel)
{
    static const char* const kFormats[4] = {
        "MAIN_EMPLEADOS_EQUIPO_TECNICO_%02d", "MAIN_EMPLEADOS_PREPARADOR_FISICO_%02d",
        "MAIN_EMPLEADOS_EQUIPO_MEDICO_%02d", "MAIN_EMPLEADOS_DIRECTOR_DEPORTIVO_%02d"};
    if (tipo >= 0 && tipo < 4)
        return TranslateKey(kFormats[tipo], nivel);
    return GetNombreEmpleado(tipo);
}

CQvEString CQvnMain::GetNombrePais(int32_t pais) { return TranslateKey("MAIN_NOMBRE_PAIS_%02d", pais); }

CQvEString CQvnMain::GetIdentificadorPais(int32_t pais) { return TranslateKey("MAIN_IDENTIFICADOR_PAIS_%02d", pais); }

CQvEString CQvnMain::GetNombreTipoCompeticion(int32_t tipo)
{
    const CQvEString key = CQvEString::FromFormat("TIPO_COMPETICION_NOMBRE_%s", GetTipoCompeticionName(tipo));
    return CQvEString(Translate(key.c_str()));
}

CQvEString CQvnMain::GetNombreRank(uint32_t rank)
{
    if (rank == 0)
        return CQvEString(Translate("COMPETICION_PRIMERO"));
    if (rank == 1)
        return CQvEString(Translate("COMPETICION_SEGUNDO"));
    if (rank < 100)
        return CQvEString::FromFormat("%u\xBA", rank + 1);
    if (rank < 112)
        return CQvEString(Translate(kRankFases[rank - 100]));
    if (rank >= 1000 && rank <= 1003)
        return CQvEString::FromFormat("%u\xBA %s", rank - 999, Translate("COMPETICION_FASE_LIGUILLA"));
    return CQvEString();
}

CQvEString CQvnMain::GetNombreCompeticion(const char* key, int32_t division, int32_t group, int32_t form)
{
    CQvnCompeticion* competicion = GetCompeticion(key);
    if (!competicion)
        return CQvEString();
    CQvEString result = competicion->GetNombre(form != 0);
    if (competicion->m_eTipo != QVN_TIPO_COMPETICION_LIGA)
        return result;
    auto* liga = dynamic_cast<CQvnLiga*>(competicion);
    if (group != -1 && !(liga && liga->GetGroup(division, 1)))
        group = -1;
    if (division != -1 && liga && liga->GetGroup(division, 0))
    {
        result += Translate("COMPETICION_DIVISION_SEP");
        result += Translate(CQvEString::FromFormat("COMPETICION_DIVISION_%u", static_cast<uint32_t>(division)).c_str());
    }
    if (group != -1)
    {
        result += Translate("COMPETICION_GROUP_SEP");
        result += Translate(CQvEString::FromFormat("COMPETICION_GROUP_%u", static_cast<uint32_t>(group)).c_str());
    }
    return result;
}

CQvEString CQvnMain::GetNombreCompeticionObj(CQvnCompeticion* competicion, int32_t division, int32_t group,
                                             int32_t form)
{
    const CQvEString key = competicion ? competicion->m_sNombre : CQvEString("liga_es");
    return GetNombreCompeticion(key.c_str(), division, group, form);
}

CQvEString CQvnMain::GetNombreCopaCompeticion(CQvnCompeticion*) { return CQvEString("copas_local\\copa_copa"); }

CQvEString CQvnMain::GetCompeticionId(int32_t tipo, int32_t pais)
{
    // Asked for on every league lookup: built in one buffer.
    CQvEString key(GetTipoCompeticionName(tipo));
    if (tipo >= QVN_TIPO_COMPETICION_LIGA && tipo <= QVN_TIPO_COMPETICION_SUPERCOPA)
    {
        char texto[48];
        std::snprintf(texto, sizeof(texto), "MAIN_IDENTIFICADOR_PAIS_%02d", pais);
        const char* identificador = Translate(texto);
        key += "_";
        key += identificador ? identificador : "";
    }
    QvStrLwr(key.data);
    return key;
}

CQvEString CQvnMain::GetCompeticionIdDivision(int32_t tipo, int32_t pais, uint32_t division)
{
    CQvEString key = GetCompeticionId(tipo, pais);
    if (tipo == QVN_TIPO_COMPETICION_LIGA)
        key.AppendFormat("_%u", division);
    return key;
}

// --- Lookups ----------------------------------------------------------------------

CQvnEquipo* CQvnMain::GetEquipo(int32_t id) const
{
    if (id == -1)
        return nullptr;
    if (id == 0)
        return m_pEquipoLibres;
    bool encontrado = false;
    CQvnEquipo* equipo = m_mapEquipos.Buscar(id, encontrado);
    if (!encontrado)
        TracePrintf("#?WARN: El equipo [%d] no está en la lista de equipos", id);
    return equipo;
}

void CQvnMapaEquipos::Reconstruir() const
{
    // Ids are small and dense (the sample world's run from about 1000 to
    // 6000); a map with far larger ids is searched as a map.
    constexpr int32_t kMaxIndice = 1 << 20;
    m_vecIndice.clear();
    m_vecOrden.clear();
    for (const auto& [clave, equipo] : *this)
        m_vecOrden.push_back(equipo);
    const int32_t mayor = empty() ? -1 : rbegin()->first;
    if (!empty() && begin()->first >= 0 && mayor < kMaxIndice)
    {
        m_vecIndice.assign(static_cast<size_t>(mayor) + 1, SEntrada());
        for (const auto& [clave, equipo] : *this)
            m_vecIndice[static_cast<size_t>(clave)] = {equipo, true};
    }
    m_bIndice = true;
}

CQvnEquipo* CQvnMapaEquipos::BuscarSinIndice(int32_t id, bool& encontrado) const
{
    // While clubs are being registered (a look-up after each one) the map
    // answers: rebuilding the index every time would cost the whole index.
    if (!m_bIndice && ++m_uBusquedasSinIndice >= kBusquedasParaIndice)
    {
        Reconstruir();
        return Buscar(id, encontrado);
    }
    // An id outside a built index is no club; without an index (or with
    // ids too large for one) the map answers.
    if (m_bIndice && !m_vecIndice.empty())
    {
        encontrado = false;
        return nullptr;
    }
    const auto it = find(id);
    encontrado = it != end();
    return encontrado ? it->second : nullptr;
}

CQvnJugador* CQvnMain::GetJugador(int32_t id) const
{
    const auto it = m_mapJugadores.find(id);
    if (it == m_mapJugadores.end())
    {
        TracePrintf("#?WARN: El jugador [%d] no está en la lista de jugadores", id);
        return nullptr;
    }
    return it->second;
}

CQvnStadium* CQvnMain::GetEstadio(int32_t teamId) const
{
    CQvnEquipo* team = GetEquipo(teamId);
    return team ? team->m_pStadium : nullptr;
}

void CQvnMain::GetEquiposPais(TQvEDArray<CQvnEquipo*>& out, int32_t pais, const TQvEDArray<CQvnEquipo*>* excluded) const
{
    for (const auto& [id, team] : m_mapEquipos)
    {
        if (team->m_iPais != pais)
            continue;
        int32_t at = -1;
        if (excluded && excluded->Find(team, at))
            continue;
        out.Append(team);
    }
}

void CQvnMain::GetEquiposEuropaOtrosPaises(TQvEDArray<CQvnEquipo*>& out, const TQvEDArray<CQvnEquipo*>& given) const
{
    TQvEDArray<CQvnEquipo*> europe;
    for (const char* key : {"liga_europa", "copa_europa"})
    {
        if (CQvnCompeticion* competicion = GetCompeticion(key))
        {
            std::vector<CQvnEquipo*> teams;
            competicion->GetEquipos(teams);
            for (CQvnEquipo* team : teams)
                europe.Append(team);
        }
    }
    for (uint32_t i = 0; i < europe.count; ++i)
    {
        const int32_t pais = europe[i]->m_iPais;
        bool same = false;
        for (uint32_t j = 0; j < given.count && !same; ++j)
            same = given[j]->m_iPais == pais;
        if (!same)
            out.Append(europe[i]);
    }
}

// --- Random names -----------------------------------------------------------------

CQvEString& CQvnMain::GetRandomName(CQvEString& out, int32_t pais, int32_t style)
{
    CQvEProfileScope scope("CQvnMain::GetRandomName");
    auto it = m_mapRandomNames.find(pais);
    if (it == m_mapRandomNames.end())
    {
        if (m_mapRandomNames.empty())
        {
            // No name lists were read at all.
            out = "";
            return out;
        }
        const uint32_t index = RandomNext() % static_cast<uint32_t>(m_mapRandomNames.size());
        it = std::next(m_mapRandomNames.begin(), index);
    }
    return it->second.GenerateName(out, style);
}
