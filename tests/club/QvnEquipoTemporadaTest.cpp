// A club over the weeks and seasons: wages, training and injuries of the
// weekly update, offers withdrawn and budget at the season's turn, tier and
// objectives, squad refresh and youth intake.
#include <cmath>
#include <set>

#include "SeasonTestWorld.h"
#include "club/QvnDemarcacionAbrev.h"
#include "club/QvnFinanzasEquipo.h"
#include "club/offers/QvnOferta.h"

using namespace qvn_dem;

namespace {
// Finances that remember the wages booked.
class CFinanzasApuntes : public CQvnFinanzasEquipo
{
public:
    void InsertGastoSalarioJugador(CQvnJugador* j, int64_t cantidad) override { salarios.emplace_back(j, cantidad); }
    void InsertGastoSalarioEmpleado(int32_t tipo, CQvnEmpleado*, int64_t cantidad) override
    {
        empleados.emplace_back(tipo, cantidad);
    }
    void OnWeekChange() override { ++semanas; }
    std::vector<std::pair<CQvnJugador*, int64_t>> salarios;
    std::vector<std::pair<int32_t, int64_t>> empleados;
    int semanas = 0;
};

class QvnEquipoTemporadaTest : public SeasonWorld
{
protected:
    CFinanzasApuntes* Apuntes(CQvnEquipo* e)
    {
        delete e->m_pFinanzas;
        auto* f = new CFinanzasApuntes();
        e->m_pFinanzas = f;
        return f;
    }

    // A youth footballer of the free agents' pool.
    CQvnJugador* Cantera(int32_t demarcacion, uint32_t bucket, int valor = 50)
    {
        CQvnJugador* j = JugadorEdad(demarcacion, 18, 0, valor);
        j->m_bJuvenil = true;
        j->m_uBucket = bucket;
        m_tClub.m_pLibre->AddJugadorJuvenil(j);
        return j;
    }
};
} // namespace

TEST_F(QvnEquipoTemporadaTest, WeeklyWagesAreBookedOnlyWithAMatchAhead)
{
    Libres();
    for (bool activo : {true, false})
    {
        SCOPED_TRACE(activo);
        const int32_t id = activo ? 1 : 2;
        CQvnEquipo* e = Equipo(id);
        if (!activo)
            m_tSeason.m_setInactivos.insert(id);
        CFinanzasApuntes* f = Apuntes(e);
        CQvnJugador* j = JugadorEdad(MCO, 25, id);
        j->m_iFicha = 1000001;
        e->AddJugador(j);
        e->AddJugadorEntrenamiento(E_TIPO_ENTRENAMIENTO_PASE, j);
        e->OnWeekChange();
        if (activo)
        {
            ASSERT_EQ(f->salarios.size(), 1u);
            EXPECT_EQ(f->salarios[0].second, 19230);
            EXPECT_EQ(f->semanas, 1);
        }
        else
        {
            EXPECT_TRUE(f->salarios.empty());
            EXPECT_EQ(f->semanas, 0);
            EXPECT_FALSE(e->IsJugadorEntrenando(j));
        }
        EXPECT_LT(e->m_fCalidad, 0.0f);
    }
}

TEST_F(QvnEquipoTemporadaTest, ManagedClubPaysStaffInOrderAndAdvancesSearches)
{
    Libres();
    CQvnEquipo* e = Equipo(1);
    CQvnUser* u = Gestionar(e);
    CFinanzasApuntes* f = Apuntes(e);
    CQvnEmpleadoDirectorDeportivo* d = Director(u, 0.5f);
    d->Datos().sueldo = 52000;
    CQvnEmpleadoEquipoTecnico tecnico;
    tecnico.Datos().sueldo = 104000;
    m_tSeason.m_mapEmpleados[{u, E_EQUIPO_TECNICO}] = &tecnico;
    d->m_aBusquedas[0].Iniciar();
    e->OnWeekChange();
    ASSERT_EQ(f->empleados.size(), 2u);
    EXPECT_EQ(f->empleados[0], std::make_pair(int32_t{E_DIRECTOR_DEPORTIVO}, int64_t{1000}));
    EXPECT_EQ(f->empleados[1], std::make_pair(int32_t{E_EQUIPO_TECNICO}, int64_t{2000}));
    EXPECT_EQ(d->m_aBusquedas[0].m_iEstado, CQvnBusquedaJugadores::E_TERMINADA);
    m_tSeason.m_mapEmpleados.clear();
}

TEST_F(QvnEquipoTemporadaTest, SeasonEndSetsTheBudgetFromWagesAndQuality)
{
    CQvnEquipo* e = Equipo(1);
    for (int k = 0; k < 4; ++k)
    {
        CQvnJugador* j = JugadorEdad(MCO, 25, 1);
        j->m_iFicha = 5000000;
        j->m_iFin = m_tClub.m_iTemporada + 3;
        e->AddJugador(j);
    }
    e->m_fCalidad = 0.85f;
    // A state whose next value is 0 modulo 11.
    uint32_t semilla = 1;
    for (;; ++semilla)
    {
        g_RandomState = semilla;
        if (RandomNext() % 11 == 0)
            break;
    }
    g_RandomState = semilla;
    e->m_iPartidosJugados = 30;
    e->OnEndTemporada();
    EXPECT_NEAR(e->GetPresupuestoInicial(), 36.0000014, 5e-8);
    EXPECT_EQ(e->m_iPartidosJugados, 0);
}

TEST_F(QvnEquipoTemporadaTest, SeasonStartWithdrawsEveryOfferAndRecomputesTheTier)
{
    CQvnEquipo* e = Equipo(1);
    for (int k = 0; k < 3; ++k)
    {
        CQvnJugador* j = JugadorEdad(MCO, 25, 2);
        auto* o = new CQvnOferta();
        o->m_uJugador = j->m_uId;
        j->m_arrOfertas.Append(o);
        e->m_arrOfertas.Append(o);
    }
    e->m_iTipo = 2;
    e->m_iTipoObjetivo = 1;
    e->OnStartTemporada();
    EXPECT_EQ(e->m_arrOfertas.count, 0u);
    for (auto& [id, j] : m_tClub.m_mapJugadores)
        EXPECT_EQ(j->m_arrOfertas.count, 0u);
    EXPECT_EQ(e->m_iOldTipo, 2);
    EXPECT_EQ(e->m_iOldObjetivo, 1);
    EXPECT_EQ(e->m_iTipoObjetivo, 5); // playable country without a group
    EXPECT_EQ(e->m_iTipo, E_TIPO_EQUIPO_J);
}

TEST_F(QvnEquipoTemporadaTest, TierAndObjectiveFollowTheRankByMovingQuality)
{
    std::vector<CQvnEquipo*> grupo;
    for (int32_t c = 1; c <= 20; ++c)
    {
        CQvnEquipo* e = Equipo(c);
        e->m_fCalidad = e->m_fCalidadDB = 0.9f - 0.01f * static_cast<float>(c);
        grupo.push_back(e);
    }
    m_tSeason.m_vGrupos = {grupo};
    struct Caso
    {
        int indice, tipo, objetivo, copa;
    };
    for (const Caso& c :
         {Caso{0, 0, 0, 1}, Caso{3, 0, 1, 1}, Caso{4, 1, 2, 2}, Caso{7, 2, 4, 3}, Caso{12, 3, 4, 4}, Caso{19, 3, 5, 4}})
    {
        SCOPED_TRACE(c.indice);
        CQvnEquipo* e = grupo[c.indice];
        EXPECT_EQ(e->GetTipo(), c.tipo);
        EXPECT_EQ(e->m_uPosicionCalidad, static_cast<uint32_t>(c.indice));
        EXPECT_EQ(e->GetObjetivo(), c.objetivo);
        EXPECT_EQ(e->GetObjetivoCopa(), c.copa);
    }
    EXPECT_EQ(grupo[0]->GetObjetivoEuropa(5), 2);
    EXPECT_EQ(grupo[12]->GetObjetivoEuropa(6), 4);
    EXPECT_EQ(grupo[12]->GetObjetivoEuropa(5), 13);
}

TEST_F(QvnEquipoTemporadaTest, ClubsLevelOnQualityRankLaterFirst)
{
    std::vector<CQvnEquipo*> grupo;
    for (int32_t c = 1; c <= 4; ++c)
        grupo.push_back(Equipo(c));
    const float calidad[] = {0.5f, 0.7f, 0.5f, 0.7f};
    for (size_t i = 0; i < grupo.size(); ++i)
        grupo[i]->m_fCalidad = grupo[i]->m_fCalidadDB = calidad[i];
    m_tSeason.m_vGrupos = {grupo};
    const uint32_t esperada[] = {3, 1, 2, 0};
    for (size_t i = 0; i < grupo.size(); ++i)
    {
        grupo[i]->GetTipo();
        EXPECT_EQ(grupo[i]->m_uPosicionCalidad, esperada[i]) << i;
    }
}

TEST_F(QvnEquipoTemporadaTest, TierOfClubsOutsideThePlayedLeagues)
{
    struct Caso
    {
        uint8_t division;
        float movil;
        int tipo, objetivo;
    };
    int32_t id = 1;
    for (const Caso& c : {Caso{0, 0.80f, 0, 0}, Caso{0, 0.76f, 1, 2}, Caso{0, 0.72f, 2, 4}, Caso{0, 0.5f, 3, 5},
                          Caso{1, 0.64f, 4, 5}, Caso{1, 0.6f, 5, 5}, Caso{2, 0.54f, 7, 5}, Caso{3, 0.4f, 9, 5}})
    {
        SCOPED_TRACE(c.movil);
        CQvnEquipo* e = Equipo(id++);
        e->m_iPais = 20;
        e->m_uDivision = c.division;
        e->m_fCalidad = e->m_fCalidadDB = c.movil;
        EXPECT_EQ(e->GetTipo(), c.tipo);
        EXPECT_EQ(e->GetObjetivo(), c.objetivo);
    }
    // Tier A ranked fourth aims at the cup places.
    CQvnEquipo* e = Equipo(id);
    e->m_iPais = 20;
    e->m_iTipo = E_TIPO_EQUIPO_A;
    e->m_uPosicionCalidad = 3;
    EXPECT_EQ(e->GetObjetivo(), 1);
}

TEST_F(QvnEquipoTemporadaTest, ReserveTeamNeverAimsAtPromotionAndCupObjectiveNeedsTheStage)
{
    CQvnEquipo* padre = Equipo(1);
    CQvnEquipo* filial = Equipo(2);
    filial->m_iParent = 1;
    filial->m_uDivision = 1;
    m_tSeason.m_vGrupos = {{filial}};
    struct SObjetivo : CSeasonHost
    {
        using CSeasonHost::CSeasonHost;
        int32_t GetObjetivoGrupoLiga(CQvnEquipo*, uint32_t) override { return 3; }
    } host(m_tClub);
    host.m_vGrupos = m_tSeason.m_vGrupos;
    QvnInstallClubPorts(&host);
    EXPECT_EQ(filial->GetTipoObjetivo(), 4);
    padre->m_uDivision = 1;
    filial->ResetObjetivo();
    EXPECT_EQ(filial->GetTipoObjetivo(), 3);
    QvnInstallClubPorts(&m_tSeason);

    filial->m_iTipo = E_TIPO_EQUIPO_E;
    EXPECT_EQ(filial->GetObjetivoCopa(), 13);
    m_tSeason.m_bCopaFase5 = true;
    EXPECT_EQ(filial->GetObjetivoCopa(), 5);
}

TEST_F(QvnEquipoTemporadaTest, ObjectiveTestsAndLastSeasonAgainstTheTier)
{
    CQvnEquipo* e = Equipo(1);
    m_tSeason.m_iDistAnterior = 0;
    EXPECT_TRUE(e->CumpleOldObjetivo());
    EXPECT_FALSE(e->SuperaObjetivo());
    m_tSeason.m_iDistAnterior = 1;
    EXPECT_TRUE(e->SuperaObjetivo());
    m_tSeason.m_iDist = -1;
    EXPECT_FALSE(e->CumpleObjetivo());
    e->m_iOldTipo = E_TIPO_EQUIPO_B; // country 0: places 4 to 7
    for (auto [pos, r] : {std::pair{4, 0}, std::pair{5, 1}, std::pair{7, 1}, std::pair{8, 2}})
    {
        m_tSeason.m_iPrevPos = pos;
        EXPECT_EQ(e->GetResultadoTemporadaAnterior(), r) << pos;
    }
}

TEST_F(QvnEquipoTemporadaTest, SquadRefreshLetsGrownYouthAndTheWeakestSurplusGo)
{
    CQvnEquipo* libre = Libres();
    CQvnEquipo* e = Equipo(1);
    std::vector<CQvnJugador*> jugadores;
    for (int k = 0; k < 33; ++k)
    {
        CQvnJugador* j = JugadorEdad(MCO, 25, 1, 40 + k);
        e->AddJugador(j);
        jugadores.push_back(j);
    }
    // The three weakest: one young and flagged youth, one young senior, one
    // older youth footballer past index 18.
    jugadores[0]->m_tFechaNac = CQvnDate(1, 1, 1992);
    jugadores[0]->m_bJuvenil = true;
    jugadores[1]->m_tFechaNac = CQvnDate(1, 1, 1992);
    e->OnEndPartido(nullptr);
    EXPECT_EQ(e->GetNumJugadores(), 30u);
    EXPECT_TRUE(libre->EstaEnJuveniles(jugadores[0]));
    // Released under 22 he goes to the youth list too (club change rule).
    EXPECT_EQ(jugadores[1]->m_iEquipo, 0);
    EXPECT_EQ(jugadores[2]->m_iEquipo, 0);
    EXPECT_EQ(jugadores[3]->m_iEquipo, 1);
}

TEST_F(QvnEquipoTemporadaTest, YouthInTheSquadLeaveByIndexOrMatches)
{
    Libres();
    struct Caso
    {
        uint32_t indice;
        int32_t partidos;
        bool sale;
    };
    int32_t id = 1;
    for (const Caso& c : {Caso{18, 0, true}, Caso{5, 10, true}, Caso{5, 9, false}})
    {
        SCOPED_TRACE(c.indice);
        CQvnEquipo* e = Equipo(id);
        CQvnJugador* juvenil = nullptr;
        for (uint32_t k = 0; k < 20; ++k)
        {
            CQvnJugador* j = JugadorEdad(POR, 25, id);
            e->AddJugador(j);
            if (k == c.indice)
                juvenil = j;
        }
        juvenil->m_bJuvenil = true;
        juvenil->m_pStats->Set("PartidosJugados", c.partidos);
        e->ActualizarPlantilla();
        EXPECT_EQ(juvenil->m_iEquipo != id, c.sale);
        ++id;
    }
}

TEST_F(QvnEquipoTemporadaTest, VacancyTakesAFreeAgentOrFallsBackToTheYouthPoolAsASenior)
{
    CQvnEquipo* libre = Libres();
    CQvnEquipo* e = Equipo(1);
    e->m_mapDemarcaciones[LD] = 1;
    CQvnJugador* joven = Cantera(LD, 5);
    // No senior footballer anywhere: the youth pool's full-back, as a senior.
    TQvEDArray<int32_t> lista;
    lista.Append(LD);
    CQvnJugador* fichado = e->CubrirVacante(QVN_POS_NUMDEPOSICIONES, lista, 3);
    ASSERT_EQ(fichado, joven);
    EXPECT_EQ(joven->m_iEquipo, 1);
    EXPECT_FALSE(joven->m_bJuvenil);
    EXPECT_GT(joven->m_iFicha, 0);
    EXPECT_EQ(joven->m_iFin, m_tClub.m_tFecha.Year() + joven->GetAnyosContratoBase());

    // A senior free agent of the bucket is signed first.
    CQvnJugador* senior = JugadorEdad(LD, 27, 0);
    senior->m_uBucket = 4;
    libre->AddJugador(senior);
    e->RemoveJugador(joven);
    EXPECT_EQ(e->CubrirVacante(QVN_POS_NUMDEPOSICIONES, lista, 3), senior);
    EXPECT_EQ(senior->m_iEquipo, 1);
}

TEST_F(QvnEquipoTemporadaTest, YouthLevelDrawWithAGoodDirectorStaysNearTheTop)
{
    Libres();
    CQvnEquipo* e = Equipo(1);
    m_tSeason.m_mapBuckets[1] = 5;
    CQvnUser* u = Gestionar(e);
    Director(u, 0.9f);
    std::set<int32_t> vistos;
    for (uint32_t s = 1; s <= 3000; ++s)
    {
        g_RandomState = s;
        vistos.insert(e->SortearBucketJuvenil());
    }
    // First draw: 4 to 7; second draw: 0 to 2 only.
    EXPECT_EQ(vistos, (std::set<int32_t>{0, 1, 2, 4, 5, 6, 7}));
}

TEST_F(QvnEquipoTemporadaTest, YouthIntakeFallsBackToTheClosestInQuality)
{
    Libres();
    CQvnEquipo* e = Equipo(1);
    CQvnUser* u = Gestionar(e);
    Director(u, 0.9f);
    e->m_fCalidad = 0.6f;
    // Bucket 5 with a good director never draws bucket 9, where the whole
    // pool sits.
    m_tSeason.m_mapBuckets[1] = 5;
    Cantera(DC, 9, 20);
    CQvnJugador* cerca = Cantera(DC, 9, 60);
    Cantera(MCO, 9, 60);
    TQvEDArray<int32_t> lista;
    lista.Append(DC);
    for (uint32_t s = 1; s <= 20; ++s)
    {
        g_RandomState = s;
        CQvnJugador* j = e->IncorporarJuvenil(QVN_POS_DEL, lista, false, 0);
        ASSERT_EQ(j, cerca);
        EXPECT_TRUE(j->m_bJuvenil);
        EXPECT_TRUE(e->EstaEnJuveniles(j));
        EXPECT_EQ(j->m_iFicha, 0);
        // Back to the pool for the next draw.
        e->RemoveJugador(j);
        j->m_iEquipo = 0;
        m_tClub.m_pLibre->AddJugadorJuvenil(j);
    }
}

TEST_F(QvnEquipoTemporadaTest, ManagedYouthRefreshFillsTheNeedsAndReportsThem)
{
    Libres();
    CQvnEquipo* e = Equipo(5);
    CQvnUser* u = Gestionar(e);
    for (int32_t d : {POR, LD, LI, CI, CD, MCO, PI, ID, DC, ED})
        for (uint32_t b = 0; b < 10; ++b)
            Cantera(d, b)->m_uPais = 0;
    e->ActualizarPlantillaJuveniles();
    EXPECT_EQ(e->m_arrJuveniles.count, 10u);
    ASSERT_FALSE(m_tSeason.m_vMensajes.empty());
    const SMensajeRecibido& m = m_tSeason.m_vMensajes.back();
    EXPECT_EQ(m.user, u);
    EXPECT_EQ(m.id, 1084);
    EXPECT_EQ(m.jugadores.size(), 10u);
    // Needs met: a second refresh brings nobody.
    m_tSeason.m_vMensajes.clear();
    e->ActualizarPlantillaJuveniles();
    EXPECT_EQ(e->m_arrJuveniles.count, 10u);
    EXPECT_TRUE(m_tSeason.m_vMensajes.empty());
}

TEST_F(QvnEquipoTemporadaTest, AnEmptyLineUpSlotCallsUpAnEmergencyYouthFootballer)
{
    CQvnEmpleadoEquipoTecnico* tecnico = CQvnEmpleadoEquipoTecnico::GetDefault();
    const int32_t subtipo = tecnico->GetSubtipo();
    tecnico->SetSubtipo(E_TIPO_EQUIPO_TECNICO_RENDIMIENTO);
    Libres();
    CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_433, {60, 60, 60, 60, 60}, 1);
    for (int32_t d : {CD, CI, LD, LI, MCO, MCD, DC, ED, EI})
        for (uint32_t b = 0; b < 10; b += 3)
            Cantera(d, b);
    // Two starters out: nobody of the squad is left for their slots.
    CQvnJugador* lesionados[2] = {e->m_arrJugadores[2], e->m_arrJugadores[9]};
    for (CQvnJugador* j : lesionados)
        j->SetLesion(30.0f, 5);
    CQvnEmpleadoEquipoTecnico::ElegirAlineacion(e, "liga_es");
    tecnico->SetSubtipo(subtipo);
    ASSERT_EQ(e->GetNumJugadores(), 13u);
    for (uint32_t i : {2u, 9u})
    {
        CQvnJugador* j = e->m_arrJugadores[i];
        EXPECT_NE(j, lesionados[0]);
        EXPECT_NE(j, lesionados[1]);
        EXPECT_TRUE(j->m_bJuvenil) << i;
        EXPECT_EQ(j->m_iEquipo, 1);
        EXPECT_EQ(j->GetPosicion(), CQvnTactica::GetPosicionFromDemarcacion(
                                        e->GetTactica().GetDemarcacionParaIndice(static_cast<int32_t>(i))));
    }
}

TEST_F(QvnEquipoTemporadaTest, ComputerClubsDrawYouthLevelsWithoutDirectorProfileOrFacility)
{
    Libres();
    m_tSeason.m_mapInstalaciones["ins_juveniles"] = 1;
    m_tSeason.m_bProfesor = true;
    std::map<int32_t, int> veces[2];
    for (int gestionado = 0; gestionado < 2; ++gestionado)
    {
        CQvnEquipo* e = Equipo(1 + gestionado);
        m_tSeason.m_mapBuckets[e->m_iId] = 5;
        if (gestionado)
            Director(Gestionar(e), 0.1f);
        for (uint32_t s = 1; s <= 3000; ++s)
        {
            g_RandomState = s;
            ++veces[gestionado][e->SortearBucketJuvenil()];
        }
    }
    // The same draws: outcomes 4 to 7 alike; the second draw's bucket 1 is
    // 1/60 of it for the computer club, and gets the facility's 0.2 (over a
    // sum of 1.3) for the managed one.
    for (int32_t b : {4, 5, 6, 7})
        EXPECT_EQ(veces[0][b] > 0, true);
    EXPECT_LT(veces[0][1], 25);
    EXPECT_GT(veces[1][1], 50);
}

TEST_F(QvnEquipoTemporadaTest, ManagedSeasonStartReportsTelevisionMoneyAndRefreshesSearches)
{
    Libres();
    CQvnEquipo* e = Equipo(1);
    CQvnUser* u = Gestionar(e);
    e->SetUserManaged();
    CQvnEmpleadoDirectorDeportivo* d = Director(u, 0.5f);
    d->m_iSemanaRenovacion = 20;
    d->m_aBusquedas[2].m_iEstado = CQvnBusquedaJugadores::E_TERMINADA;
    m_tSeason.m_iPrevPos = 4;
    e->OnStartTemporada();
    bool tele = false;
    for (const SMensajeRecibido& m : m_tSeason.m_vMensajes)
        if (m.id == 1048)
        {
            tele = true;
            EXPECT_EQ(m.textos.at("POSITION"), "5");
            EXPECT_EQ(m.importes.count("money"), 1u);
            EXPECT_EQ(m.user, u);
        }
    EXPECT_TRUE(tele);
    // The done search ran again (nobody to find: message 1047).
    EXPECT_EQ(m_tSeason.m_vMensajes.back().id, 1047);
    EXPECT_EQ(d->m_iSemanaRenovacion, 0);
}
