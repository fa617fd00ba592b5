// A new game: every piece of the game in progress dropped and the world
// built afresh from the data files.
#include <algorithm>
#include <map>
#include <vector>

#include "Lua/QvnEffectList.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/offers/QvnOferta.h"
#include "core/QvECrc32.h"
#include "core/QvEProfiler.h"
#include "core/QvETrace.h"
#include "core/files/QvEFileManager.h"
#include "game/QvnGameData.h"
#include "game/QvnMain.h"
#include "game/QvnProfile.h"
#include "game/QvnScreenLink.h"
#include "game/QvnUser.h"
#include "matchsim/QvnPartido.h"

extern bool g_bPoolJugadores;

namespace {
void DeleteOffers(CQvnJugador* player)
{
    for (CQvnOferta* offer : player->m_arrOfertas)
        delete offer;
    player->m_arrOfertas.SetCount(0);
}

constexpr int32_t kPrimerIdGenerado = 20000;
// The count comes from the global data: far more than any world needs, and
// the ids stay well inside their range.
constexpr int32_t kMaxJuvenilesGenerados = 2000;

// Young footballers made as varied copies of footballers of the team files,
// with the ids 20000, 20001 and so on.
void GenerarJuveniles(std::map<int32_t, CQvnJugador*>& players, int32_t count)
{
    if (count <= 0)
        return;
    if (count > kMaxJuvenilesGenerados)
    {
        TracePrintf("#!ERROR: random_juveniles %d fuera de rango; se generan %d", count, kMaxJuvenilesGenerados);
        count = kMaxJuvenilesGenerados;
    }
    // The map in ascending id order: a draw picks a position of it.
    std::vector<std::pair<int32_t, CQvnJugador*>> order(players.begin(), players.end());
    const auto isTemplate = [](const std::pair<int32_t, CQvnJugador*>& e) {
        return e.second && e.first < kPrimerIdGenerado;
    };
    // Without any footballer to copy the draw would never end.
    if (std::none_of(order.begin(), order.end(), isTemplate))
    {
        TracePrintf("#?WARN: Sin jugadores que copiar: no se generan %d juveniles", count);
        return;
    }
    for (int32_t k = 0; k < count; ++k)
    {
        const int32_t id = kPrimerIdGenerado + k;
        if (players.count(id))
        {
            TracePrintf("#?WARN: El jugador [%d] ya existía: no se genera", id);
            continue;
        }
        size_t at;
        do
            at = RandomNext() % order.size();
        while (!isTemplate(order[at]));
        CQvnJugador* player = QvnNewJugador();
        player->Init(static_cast<uint32_t>(id), 0);
        player->GenerateFromCopy(static_cast<uint32_t>(id), order[at].second, true);
        players.emplace(id, player);
        const auto pos = std::lower_bound(order.begin(), order.end(), id,
                                          [](const auto& e, int32_t value) { return e.first < value; });
        order.emplace(pos, id, player);
    }
}
} // namespace

void CQvnMain::LimpiarPartida()
{
    {
        CQvEProfileScope scope("ClearDatos");
        StopFastDebug();
        m_lstEventos.clear();
        m_pPartidoActual = nullptr;
        m_pPartido3D = nullptr;
        while (!m_vecUsers.empty())
        {
            CQvnUser* user = m_vecUsers.back();
            m_vecUsers.pop_back();
            if (CQvnEquipo* team = user->GetEquipo())
                team->SetNoUser();
            delete user;
        }
        m_uCurrentUser = 0;
        for (uint32_t i = 0; i < m_arrProfiles.count; ++i)
            delete m_arrProfiles[i];
        m_arrProfiles.SetCount(0);
        m_vecCycles.clear();
        for (auto& [id, team] : m_mapEquipos)
            delete team;
        m_mapEquipos.clear();
        delete m_pEquipoLibres;
        m_pEquipoLibres = nullptr;
        {
            CQvEProfileScope players("limpiar_jugadores");
            for (auto& [id, player] : m_mapJugadores)
            {
                CQvEProfileScope destroy("destroy");
                DeleteOffers(player);
                if (!g_bPoolJugadores)
                    delete player;
            }
            m_mapJugadores.clear();
            // Pool players are freed together (their clubs are gone), so a
            // second new game does not keep the first one's footballers.
            if (g_bPoolJugadores)
                QvnReleasePoolJugadores();
        }
        m_vecPesosPais.assign(E_PAIS_SIZE, 0.0f);
        m_tCompeticiones.Reset();
    }
}

void CQvnMain::NuevaPartida()
{
    LimpiarPartida();
    CrearPartida();
}

void CQvnMain::CrearPartida()
{
    CQvEProfileScope scope("crea_partida");
    delete m_pGameData;
    m_pGameData = new CQvnGameData(QvnGameOptions().iDifficulty);
    LoadEquipos();
    m_tCompeticiones.LoadConfigCompeticiones();
    CQvnEquipo::CacheCalidadEquipos();
    CQvnJugador::ComputeDistribucionEquipos();
    CQvnJugador::ComputeBuckets();
    for (auto& [id, team] : m_mapEquipos)
        team->m_fCalidad = -1.0f;
    if (m_pEquipoLibres)
        m_pEquipoLibres->m_fCalidad = -1.0f;
    LoadEquipaciones();

    {
        CQvEProfileScope names("CQvnRandomNames");
        TQvEDArray<CQvEString> files;
        CQvEFileManager::PushDirectory("data/names");
        CQvEFileManager::GetFilesFromWildcards(files, "*.txt", 3);
        CQvEFileManager::PopDirectory();
        std::vector<CQvEString> upper;
        for (const CQvEString& f : files)
        {
            CQvEString u;
            u.AssignUpper(f);
            upper.push_back(u);
        }
        for (int32_t pais = 0; pais < E_PAIS_SIZE; ++pais)
        {
            const CQvEString code = GetIdentificadorPais(pais);
            if (code.IsEmpty())
                continue;
            const CQvEString first = CQvEString::FromFormat("%s_FIRST.TXT", code.c_str());
            const CQvEString last = CQvEString::FromFormat("%s_LAST.TXT", code.c_str());
            if (std::find(upper.begin(), upper.end(), last) == upper.end())
                continue;
            m_mapRandomNames[pais].LoadNames((CQvEString("data/names/") + first).c_str(),
                                             (CQvEString("data/names/") + last).c_str());
        }
    }

    {
        CQvEProfileScope youth("juveniles");
        GenerarJuveniles(m_mapJugadores, m_iRandomJuveniles);
    }
    CQvnJugador::ComputeBuckets();
    m_tCalendario.ClearTemporada();
    CQvnPartido::DeleteAll();

    if (!QvnGameOptions().bDisableMod)
    {
        CQvEProfileScope mod("Importar mod");
        const CQvEString editor = GetEditorFolder(false);
        if (!editor.IsEmpty())
        {
            ImportPlayerNames((editor + CQvEString("players.txt")).c_str());
            if (CQvEFileManager::Exists((editor + CQvEString("teams.xml")).c_str()))
                ImportTeamData((editor + CQvEString("teams.xml")).c_str());
            QvnFrontEnd().LoadCustomShields(editor + CQvEString("shields\\"));
        }
    }
}

void CQvnMain::RemoveAllUsers()
{
    while (!m_vecUsers.empty())
    {
        m_uCurrentUser = static_cast<uint32_t>(m_vecUsers.size() - 1);
        CQvnUser* user = m_vecUsers.back();
        if (CQvnEquipo* team = user->GetEquipo())
            team->SetNoUser();
        delete user;
        m_vecUsers.pop_back();
    }
    m_uCurrentUser = 0;
}

CQvnProfile* CQvnMain::AddProfile(const CQvEString& uuid)
{
    const CQvnProfile::SSaveprofileData* entry = CQvnProfile::GetSaveprofile(uuid.c_str());
    if (!entry)
        return nullptr;
    auto* profile = new CQvnProfile(*entry);
    m_arrProfiles.Append(profile);
    return profile;
}

void CQvnMain::AddCycle(CQvnCycle* cycle)
{
    if (cycle)
        m_vecCycles.push_back(cycle);
}
