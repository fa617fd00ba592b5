// The attendance of a match in the stadium and the board's attendance
// counters of a managed club.
#include <algorithm>
#include <cstring>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnStadium.h"
#include "club/ports/QvnCalendarPort.h"
#include "club/ports/QvnCompetitionPort.h"
#include "club/ports/QvnManagerPort.h"
#include "club/ports/QvnMatchPort.h"
#include "core/QvECrc32.h"

const int32_t CQvnStadium::s_aiPrecios[kPriceLevels] = {10, 20, 30, 40, 50, 60, 70, 80, 90};

// [home tier][visiting tier][price index], in percent of the seats.
const int32_t CQvnStadium::s_aiAsistenciaBase[kTiers][kTiers][kPriceLevels] = {
    {{100, 100, 100, 95, 90, 85, 80, 75, 70},
     {100, 90, 85, 75, 65, 50, 40, 35, 30},
     {100, 85, 75, 50, 40, 30, 25, 20, 15},
     {90, 70, 60, 45, 30, 20, 15, 10, 5},
     {60, 50, 30, 20, 15, 13, 10, 5, 3},
     {50, 40, 20, 15, 10, 8, 5, 3, 1},
     {40, 30, 10, 8, 5, 3, 1, 1, 1},
     {30, 12, 5, 3, 1, 1, 1, 1, 1},
     {20, 5, 1, 1, 1, 1, 1, 1, 1},
     {15, 5, 1, 1, 1, 1, 1, 1, 1}},
    {{100, 100, 100, 90, 85, 80, 75, 70, 65},
     {100, 90, 85, 75, 65, 50, 40, 35, 30},
     {100, 85, 75, 60, 50, 40, 30, 25, 20},
     {90, 70, 60, 45, 30, 25, 20, 15, 10},
     {60, 50, 30, 20, 15, 13, 10, 5, 3},
     {50, 40, 20, 15, 10, 8, 5, 3, 1},
     {40, 30, 10, 8, 5, 3, 1, 1, 1},
     {30, 12, 5, 3, 1, 1, 1, 1, 1},
     {20, 5, 1, 1, 1, 1, 1, 1, 1},
     {15, 5, 1, 1, 1, 1, 1, 1, 1}},
    {{100, 100, 100, 85, 80, 75, 70, 65, 60},
     {100, 100, 90, 80, 70, 55, 40, 35, 30},
     {100, 90, 80, 70, 60, 45, 35, 30, 25},
     {100, 80, 75, 50, 40, 30, 25, 20, 15},
     {60, 50, 35, 25, 20, 15, 10, 5, 3},
     {50, 40, 20, 15, 10, 8, 5, 3, 1},
     {40, 30, 10, 8, 5, 3, 1, 1, 1},
     {30, 12, 5, 3, 1, 1, 1, 1, 1},
     {20, 5, 1, 1, 1, 1, 1, 1, 1},
     {15, 5, 1, 1, 1, 1, 1, 1, 1}},
    {{100, 100, 100, 80, 75, 70, 65, 60, 55},
     {100, 100, 90, 80, 70, 60, 55, 50, 45},
     {100, 90, 80, 70, 60, 45, 35, 30, 25},
     {100, 80, 75, 50, 40, 30, 25, 20, 15},
     {60, 50, 40, 30, 20, 15, 10, 5, 3},
     {50, 40, 20, 15, 10, 8, 5, 3, 1},
     {40, 30, 10, 8, 5, 3, 1, 1, 1},
     {30, 20, 5, 3, 1, 1, 1, 1, 1},
     {20, 5, 1, 1, 1, 1, 1, 1, 1},
     {15, 5, 1, 1, 1, 1, 1, 1, 1}},
    {{100, 100, 100, 100, 100, 100, 100, 95, 90},
     {100, 100, 100, 95, 90, 88, 85, 80, 75},
     {100, 100, 90, 95, 80, 70, 65, 60, 55},
     {100, 90, 75, 65, 60, 50, 40, 35, 30},
     {100, 85, 75, 60, 50, 40, 30, 25, 20},
     {100, 80, 70, 50, 35, 35, 20, 15, 10},
     {85, 80, 45, 35, 25, 20, 15, 10, 5},
     {40, 30, 15, 8, 5, 3, 1, 1, 1},
     {30, 20, 5, 3, 1, 1, 1, 1, 1},
     {20, 5, 3, 1, 1, 1, 1, 1, 1}},
    {{100, 100, 100, 100, 100, 100, 100, 95, 90},
     {100, 100, 100, 95, 90, 88, 85, 80, 75},
     {100, 100, 90, 85, 80, 75, 70, 65, 60},
     {100, 80, 75, 65, 60, 55, 50, 45, 40},
     {100, 90, 75, 60, 50, 40, 30, 25, 20},
     {100, 85, 75, 55, 40, 30, 25, 20, 15},
     {85, 80, 70, 50, 35, 35, 20, 15, 10},
     {40, 30, 15, 8, 5, 3, 1, 1, 1},
     {30, 20, 5, 3, 1, 1, 1, 1, 1},
     {20, 5, 3, 1, 1, 1, 1, 1, 1}},
    {{100, 100, 100, 100, 100, 100, 100, 95, 90},
     {100, 100, 100, 95, 90, 90, 85, 80, 75},
     {100, 100, 90, 85, 80, 75, 70, 65, 60},
     {100, 80, 75, 65, 60, 55, 50, 45, 40},
     {100, 90, 75, 60, 50, 40, 30, 25, 20},
     {100, 85, 75, 60, 50, 35, 25, 20, 15},
     {85, 80, 70, 50, 35, 25, 20, 15, 10},
     {40, 30, 15, 8, 5, 3, 1, 1, 1},
     {30, 20, 5, 3, 1, 1, 1, 1, 1},
     {20, 8, 4, 2, 1, 1, 1, 1, 1}},
    {{100, 100, 100, 100, 100, 100, 100, 95, 90},
     {100, 100, 100, 100, 100, 100, 100, 95, 90},
     {100, 100, 100, 90, 85, 80, 75, 70, 65},
     {100, 100, 80, 70, 65, 60, 55, 50, 45},
     {100, 100, 80, 65, 55, 45, 40, 35, 30},
     {100, 90, 75, 60, 50, 40, 30, 25, 20},
     {90, 85, 70, 55, 40, 30, 25, 20, 15},
     {80, 55, 40, 25, 10, 5, 1, 1, 1},
     {70, 40, 20, 10, 3, 1, 1, 1, 1},
     {60, 35, 10, 5, 1, 1, 1, 1, 1}},
    {{100, 100, 100, 100, 100, 100, 100, 95, 90},
     {100, 100, 100, 100, 100, 100, 100, 95, 90},
     {100, 100, 100, 90, 85, 80, 75, 70, 65},
     {100, 100, 80, 70, 65, 60, 55, 50, 45},
     {100, 100, 80, 65, 55, 45, 40, 35, 30},
     {100, 90, 75, 60, 50, 40, 30, 25, 20},
     {90, 85, 70, 55, 40, 30, 25, 20, 15},
     {80, 55, 40, 25, 10, 5, 1, 1, 1},
     {70, 40, 30, 15, 5, 3, 1, 1, 1},
     {65, 40, 15, 5, 1, 1, 1, 1, 1}},
    {{100, 100, 100, 100, 100, 100, 100, 95, 90},
     {100, 100, 100, 100, 100, 100, 100, 95, 90},
     {100, 100, 100, 90, 85, 80, 75, 70, 65},
     {100, 100, 80, 70, 65, 60, 55, 50, 45},
     {100, 100, 80, 65, 55, 45, 40, 35, 30},
     {100, 90, 75, 60, 50, 40, 30, 25, 20},
     {90, 85, 70, 55, 40, 30, 25, 20, 15},
     {80, 55, 40, 25, 10, 5, 1, 1, 1},
     {70, 40, 30, 20, 10, 5, 1, 1, 1},
     {65, 40, 15, 5, 1, 1, 1, 1, 1}},
};

// [tier][position band]: the league positions of the home and visiting clubs.
const int32_t CQvnStadium::s_aiAjusteLocal[kTiers][4] = {
    {0, -15, -25, -40}, {5, -5, -15, -30},  {15, 0, -5, -20}, {30, 15, 5, 0}, {15, 5, 0, -15},
    {30, 15, 5, 0},     {0, -10, -20, -30}, {15, 5, 0, -15},  {30, 15, 5, 0}, {0, 0, 0, 0},
};
const int32_t CQvnStadium::s_aiAjusteVisitante[kTiers][4] = {
    {0, -5, -8, -12}, {3, 0, -5, -10}, {15, 3, 0, -5}, {25, 15, 3, 0}, {0, -5, -8, -12},
    {5, 0, -3, -8},   {15, 8, 3, 0},   {5, 0, -3, -8}, {15, 8, 3, 0},  {0, 0, 0, 0},
};

// Parking spaces by the level of the "parking" facility.
const int32_t CQvnStadium::s_aiPlazasParking[6] = {0, 500, 1000, 2000, 4000, 8000};

namespace {

int32_t Tier(CQvnEquipo* club)
{
    const int32_t tier = club ? club->GetTipo() : CQvnStadium::kTiers - 1;
    return std::clamp(tier, 0, CQvnStadium::kTiers - 1);
}

int32_t Band(uint32_t position) { return position < 5 ? 0 : position < 10 ? 1 : position < 15 ? 2 : 3; }

bool Is(const char* key, const char* name) { return key && std::strcmp(key, name) == 0; }

// The bonus of the current fixture's competition and stage; at home only the
// Spanish cup counts among the national cups, on neutral ground the Italian
// one too.
int32_t CompetitionBonus(bool neutral)
{
    const char* key = QvnMatchPort().GetCompeticionPartidoActual();
    int32_t bonus = 0;
    if (Is(key, "copa_europa"))
        bonus += 20;
    else if (Is(key, "liga_europa"))
        bonus += 10;
    else if (Is(key, "copa_es") || (neutral && Is(key, "copa_it")))
        bonus += 5;
    const int32_t stage = QvnMatchPort().GetFasePartidoActual();
    if (stage == 0 || stage == 1)
        bonus += 50;
    return bonus;
}

} // namespace

int32_t CQvnStadium::BaseAsistencia(CQvnEquipo* home, CQvnEquipo* visitor, int32_t& capacity) const
{
    capacity = GetCapacity();
    int32_t price = 4;
    // Only a manager sets the price; a computer club plays at the middle level.
    CQvnEquipo* owner = GetEquipo();
    if (owner && owner->m_pUser)
    {
        const int64_t ticket = GetPrecioEntrada();
        for (int32_t i = 0; i < kPriceLevels; ++i)
            if (ticket == s_aiPrecios[i])
                price = i;
    }
    return s_aiAsistenciaBase[Tier(home)][Tier(visitor)][price];
}

int32_t CQvnStadium::Finish(int32_t value, int32_t capacity, int32_t lowest)
{
    // The parking term is a share of the seats: a stadium without seats gets none.
    const int32_t level = std::clamp(GetFacility("parking"), 0, 5);
    if (capacity > 0)
        value += int32_t(double(s_aiPlazasParking[level]) / double(capacity) * 100.0);
    value = std::clamp(value, lowest, 100);
    const float share = float(value) / 100.0f;
    const int32_t attendance = int32_t(float(capacity) * share);
    SetUltimaAsistencia(attendance, share);
    return attendance;
}

int32_t CQvnStadium::CalcularAsistenciaLocal(CQvnEquipo* visitor)
{
    CQvnEquipo* home = GetEquipo();
    int32_t capacity = 0;
    int32_t a = BaseAsistencia(home, visitor, capacity);

    // Stars of the first eleven: 5 for the first, 1 for each further one.
    if (home)
    {
        const uint32_t n = std::min<uint32_t>(home->m_arrJugadores.count, 11);
        bool first = true;
        for (uint32_t i = 0; i < n; ++i)
        {
            CQvnJugador* player = home->m_arrJugadores[i];
            if (!player || player->GetRank() != 8)
                continue;
            a = std::min(a + (first ? 5 : 1), 100);
            first = false;
        }
    }

    if (home && home->m_pUser)
    {
        float f = QvnManagerPort().GetValoracionPublicoUsuario(home->m_pUser) + 0.15f;
        if (!(f > 0.0f))
            f = 0.0f;
        a = int32_t(float(a) * f);
    }

    a += CompetitionBonus(false);

    const char* key = QvnMatchPort().GetCompeticionPartidoActual();
    if (QvnCalendarPort().GetSemanaActual() >= 6 && key && QvnCompetitionPort().GetTipoCompeticion(key) == 1)
    {
        const int32_t week = QvnCompetitionPort().GetJornadaActualLiga(key) - 1;
        uint32_t p = QvnCompetitionPort().GetPosicionEquipoLiga(key, home, week);
        uint32_t q = QvnCompetitionPort().GetPosicionEquipoLiga(key, visitor, week);
        // Positions of a second group fold back once for the home club and
        // up to three times for the visitor.
        if (p >= 20)
            p -= 20;
        for (int i = 0; i < 3 && q >= 20; ++i)
            q -= 20;
        a += s_aiAjusteLocal[Tier(home)][Band(p)] + s_aiAjusteVisitante[Tier(visitor)][Band(q)];
    }

    const uint32_t draw = RandomNext();
    if (a > 4)
        a = a + int32_t(draw % 7) - 3;
    return Finish(a, capacity, 5);
}

int32_t CQvnStadium::CalcularAsistencia(CQvnEquipo* club1, CQvnEquipo* club2)
{
    int32_t capacity = 0;
    const int32_t a = BaseAsistencia(club1, club2, capacity) + CompetitionBonus(true);
    return Finish(a, capacity, 0);
}

void CQvnStadium::AplicarPartido(CQvnEquipo* visitor, CQvnPartido* fixture)
{
    AplicarIngresosPartido(CalcularAsistenciaLocal(visitor), fixture);
    const int32_t a = int32_t(GetUltimoPorcAsistencia() * 100.0f);
    CQvnEquipo* owner = GetEquipo();
    CQvnUser* user = owner ? owner->m_pUser : nullptr;
    if (!user)
        return;
    IQvnManagerPort& managers = QvnManagerPort();
    auto add = [&](const char* key) {
        managers.SetParametroUsuarioUInt(user, "stadium", key, managers.GetParametroUsuario(user, "stadium", key) + 1);
    };
    auto reset = [&](const char* key) { managers.SetParametroUsuario(user, "stadium", key, 0); };
    if (a >= 99)
    {
        add("weeks_on_100");
        reset("weeks_under_60");
    }
    else if (a > 80)
    {
        add("weeks_on_80");
        reset("weeks_on_100");
        reset("weeks_under_60");
    }
    else if (a < 60)
    {
        add("weeks_under_60");
        reset("weeks_on_100");
        reset("weeks_on_80");
    }
    else
    {
        reset("weeks_on_100");
        reset("weeks_on_80");
        reset("weeks_under_60");
    }
}

void CQvnStadium::AplicarPartidoAjeno(CQvnEquipo* club1, CQvnEquipo* club2, CQvnPartido* fixture)
{
    AplicarIngresosPartidoAjeno(CalcularAsistencia(club1, club2), fixture);
}
