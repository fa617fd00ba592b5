#include "game/QvnModelLinks.h"

#include <climits>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "core/QvETrace.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "gamedata/QvnDate.h"
#include "matchsim/QvnPartido.h"

namespace {
uint32_t TeamId(const CQvnEquipo* team) { return static_cast<uint32_t>(team->m_iId); }
CQvnUser* TeamUser(const CQvnEquipo* team) { return team->GetUser(); }
void SetTeamUser(CQvnEquipo* team, CQvnUser* user) { team->SetUser(user); }
int32_t TeamTier(CQvnEquipo* team) { return team->GetTipo(); }
int32_t TeamCountry(const CQvnEquipo* team) { return team->m_iPais; }
int32_t TeamDivision(const CQvnEquipo* team) { return team->m_uDivision; }
float TeamQuality(CQvnEquipo* team) { return team->GetCalidad(); }
bool SuperaObjetivo(CQvnEquipo* team) { return team->SuperaObjetivo(); }
bool CumpleOldObjetivo(CQvnEquipo* team) { return team->CumpleOldObjetivo(); }
void SetUserManaged(CQvnEquipo* team) { team->SetUserManaged(); }
void SetNoUser(CQvnEquipo* team) { team->SetNoUser(); }
void UpdateTeamQualities() { CQvnEquipo::CacheCalidadEquipos(); }

CQvnPartido* NewPartido(const CQvnDate& date, uint32_t home, uint32_t away, uint32_t flags, const CQvEString& key,
                        int32_t round)
{
    return CQvnPartido::Crear(date, static_cast<int32_t>(home), static_cast<int32_t>(away), flags, key.c_str(), round);
}
// Destroys a record that the global list of match records still holds (its
// destructor takes it out); one already destroyed with the list is left alone.
// A live record stands in one slot only (a destroyed one leaves its slot
// empty), so the search may start anywhere: it starts beside the slot of the
// last record destroyed, as a calendar's records mostly stand together, and
// goes out both ways.
void DeletePartido(CQvnPartido* fixture)
{
    static int32_t s_iPista = 0;
    const int32_t n = CQvnPartido::GetCount();
    if (n == 0)
        return;
    const int32_t pista = s_iPista % n;
    for (int32_t d = 0; d <= n / 2; ++d)
        for (const int32_t i : {(pista + d) % n, (pista + n - d) % n})
            if (CQvnPartido::Get(i) == fixture)
            {
                s_iPista = i;
                delete fixture;
                return;
            }
}
uint32_t PartidoId(const CQvnPartido* fixture) { return static_cast<uint32_t>(fixture->GetId()); }
uint32_t PartidoLocal(const CQvnPartido* fixture) { return static_cast<uint32_t>(fixture->GetEquipoLocalId()); }
uint32_t PartidoVisitante(const CQvnPartido* fixture) { return static_cast<uint32_t>(fixture->GetEquipoVisitanteId()); }
uint32_t PartidoEquiposVersion() { return CQvnPartido::GetVersionEquipos(); }
bool PartidoJugado(const CQvnPartido* fixture) { return fixture->GetEstado() == CQvnPartido::ESTADO_JUGADO; }
CQvnPartido* GetPartido(uint32_t id)
{
    return id <= static_cast<uint32_t>(INT_MAX) ? CQvnPartido::Get(static_cast<int32_t>(id)) : nullptr;
}

} // namespace

SQvnModelLinks QvnDefaultModelLinks()
{
    SQvnModelLinks links;
    links.TeamId = TeamId;
    links.TeamUser = TeamUser;
    links.SetTeamUser = SetTeamUser;
    links.TeamTier = TeamTier;
    links.TeamCountry = TeamCountry;
    links.TeamDivision = TeamDivision;
    links.TeamQuality = TeamQuality;
    links.SuperaObjetivo = SuperaObjetivo;
    links.CumpleOldObjetivo = CumpleOldObjetivo;
    links.SetUserManaged = SetUserManaged;
    links.SetNoUser = SetNoUser;
    links.UpdateTeamQualities = UpdateTeamQualities;
    links.NewPartido = NewPartido;
    links.DeletePartido = DeletePartido;
    links.PartidoId = PartidoId;
    links.PartidoLocal = PartidoLocal;
    links.PartidoVisitante = PartidoVisitante;
    links.PartidoEquiposVersion = PartidoEquiposVersion;
    links.GetPartido = GetPartido;
    links.PartidoJugado = PartidoJugado;
    return links;
}

SQvnModelLinks g_tQvnModelLinks = QvnDefaultModelLinks();
