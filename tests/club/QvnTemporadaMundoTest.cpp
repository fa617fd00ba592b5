// A season over clubs read from team data files: every week's, month's and
// match day's updates, the season's start and end, with a managed club, the
// free agents and generated footballers.
#include <map>
#include <memory>

#include "QvnDbtWriter.h"
#include "SeasonTestWorld.h"
#include "club/QvnFicheroDBT.h"
#include "club/offers/QvnOferta.h"

namespace {
class QvnTemporadaMundoTest : public SeasonWorld
{
protected:
    CQvnEquipo* Registrar(int32_t id, int32_t jugadores)
    {
        SQvnDbtOpciones o;
        o.idEquipo = id;
        o.primerIdJugador = id == 0 ? 19000 : 1000 + static_cast<uint32_t>(id) * 50;
        o.numJugadores = jugadores;
        const std::string texto = QvnDbtEscribirEquipo(100 + static_cast<uint32_t>(id), o);
        CQvnFicheroDBT f(texto.data(), static_cast<uint32_t>(texto.size()), "eq.dbt");
        return CQvnEquipo::RegistrarEquipo(f, id);
    }

    // Every footballer sits in exactly one list of the club he names.
    void ComprobarListas()
    {
        std::map<const CQvnJugador*, int> veces;
        auto contar = [&](CQvnEquipo* e) {
            for (const CQvnJugador* j : e->m_arrJugadores)
            {
                ++veces[j];
                EXPECT_EQ(j->m_iEquipo, e->m_iId) << j->m_uId;
            }
            for (const CQvnJugador* j : e->m_arrJuveniles)
            {
                ++veces[j];
                EXPECT_EQ(j->m_iEquipo, e->m_iId) << j->m_uId;
            }
        };
        for (auto& [id, e] : m_tClub.m_mapEquipos)
            contar(e);
        contar(m_tClub.m_pLibre);
        for (auto& [id, j] : m_tClub.m_mapJugadores)
            EXPECT_EQ(veces[j], 1) << id;
    }
};
} // namespace

TEST_F(QvnTemporadaMundoTest, ASeasonPassesOverFixtureClubs)
{
    m_tClub.m_tFecha = CQvnDate(1, 8, 2012);
    m_tSeason.m_vPesos = {3.0f, 1.0f, 1.0f};
    Registrar(0, 0);
    std::vector<CQvnEquipo*> clubes;
    for (int32_t id = 1; id <= 9; ++id)
        clubes.push_back(Registrar(id, id == 9 ? 20 : 26));
    for (CQvnEquipo* e : clubes)
        ASSERT_NE(e, nullptr);
    m_tSeason.m_vGrupos = {clubes};
    for (int32_t id = 1; id <= 9; ++id)
        m_tSeason.m_mapBuckets[id] = static_cast<uint32_t>(id - 1);
    CQvnEquipo* gestionado = clubes[8];
    CQvnUser* u = Gestionar(gestionado);
    gestionado->SetUserManaged();
    Director(u, 0.5f);

    // The new game's generated footballers, copies of file footballers.
    std::vector<std::unique_ptr<CQvnJugador>> generados;
    CQvnJugador::ComputeDistribucionEquipos();
    CQvnJugador::ComputeBuckets();
    for (uint32_t i = 0; i < 60; ++i)
    {
        auto j = std::make_unique<CQvnJugador>();
        j->Init(20000 + i, 0);
        CQvnJugador* original = clubes[i % 8]->m_arrJugadores[i % 20];
        ASSERT_TRUE(m_tClub.InsertJugador(j.get()));
        j->GenerateFromCopy(20000 + i, original, true);
        generados.push_back(std::move(j));
    }
    CQvnJugador::ComputeBuckets();
    EXPECT_EQ(m_tClub.m_pLibre->m_arrJuveniles.count, 60u);

    // Someone about to retire, someone whose contract ends, and a youth
    // footballer coming of age in a computer club.
    CQvnJugador* veterano = clubes[0]->m_arrJugadores[20];
    veterano->m_tFechaNac = CQvnDate(1, 1, 1975);
    CQvnJugador* acaba = clubes[1]->m_arrJugadores[3];
    acaba->m_iFin = 2013;
    CQvnJugador* mayor = clubes[2]->m_arrJugadores[22];
    clubes[2]->RemoveJugador(mayor);
    clubes[2]->AddJugadorJuvenil(mayor);
    mayor->m_bJuvenil = true;
    mayor->m_tFechaNac = CQvnDate(1, 1, 1990);

    for (CQvnEquipo* e : clubes)
        e->OnStartTemporada();
    m_tClub.m_pLibre->OnStartTemporada();
    // A first division of nine in country 0: four of tier A, three of B,
    // two of C, by their rank.
    std::map<int32_t, int> tiers;
    for (CQvnEquipo* e : clubes)
        ++tiers[e->m_iTipo];
    EXPECT_EQ(tiers, (std::map<int32_t, int>{{0, 4}, {1, 3}, {2, 2}}));

    // A computer club short of footballers fills its squad again: from the
    // market, or from its youth when nobody it wants is interested.
    const uint32_t plantilla = clubes[0]->GetNumJugadores();
    for (uint32_t i = 0; i < 6; ++i)
        clubes[0]->m_arrJugadores[0]->SetEquipo(0, false, nullptr, true);
    bool ofertas = false;
    for (uint32_t semana = 1; semana <= 50; ++semana)
    {
        m_tSeason.m_uSemana = semana;
        m_tClub.m_tFecha.AddToDay(7);
        for (CQvnEquipo* e : clubes)
            e->OnDiaPartido();
        for (CQvnEquipo* e : clubes)
            e->OnEndPartido(nullptr);
        for (CQvnEquipo* e : clubes)
            e->OnWeekChange();
        m_tClub.m_pLibre->OnWeekChange();
        if (semana % 4 == 0)
            for (CQvnEquipo* e : clubes)
                e->OnMonthChange();
        for (CQvnEquipo* e : clubes)
        {
            ofertas = ofertas || e->m_arrOfertas.count > 0;
            if (!e->IsUserManaged())
                EXPECT_LE(e->GetNumJugadores(), 30u);
        }
    }
    ComprobarListas();
    EXPECT_TRUE(ofertas || clubes[0]->GetNumJugadores() + clubes[0]->m_arrJuveniles.count >= plantilla)
        << clubes[0]->GetNumJugadores();
    EXPECT_GT(gestionado->m_arrJuveniles.count, 0u);
    bool intake = false;
    for (const SMensajeRecibido& m : m_tSeason.m_vMensajes)
        intake = intake || m.id == 1084;
    EXPECT_TRUE(intake);

    for (CQvnEquipo* e : clubes)
        e->OnEndTemporada();
    m_tClub.m_pLibre->OnEndTemporada();
    ComprobarListas();
    EXPECT_TRUE(m_tClub.m_pLibre->EstaEnJuveniles(veterano));
    EXPECT_LE(veterano->GetEdad(), 21u);
    EXPECT_EQ(acaba->m_iEquipo == 2 ? acaba->m_iFin > 2013 : true, true);
    EXPECT_EQ(mayor->m_iEquipo, 0);
    EXPECT_FALSE(mayor->m_bJuvenil);
    for (CQvnEquipo* e : clubes)
        EXPECT_GT(e->GetPresupuestoInicial(), 0.0);

    // The next season starts with every offer withdrawn.
    m_tClub.m_iTemporada = 2013;
    for (CQvnEquipo* e : clubes)
        e->OnStartTemporada();
    for (CQvnEquipo* e : clubes)
        EXPECT_EQ(e->m_arrOfertas.count, 0u);
    ComprobarListas();
}
