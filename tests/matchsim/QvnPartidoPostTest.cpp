// What a played fixture leaves on footballers and clubs: rating points,
// goalkeepers' morale, form and morale by part played, the squad order of
// before kick-off and the match bonus.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "Lua/QvnStats.h"
#include "Lua/QvnTraits.h"
#include "club/ClubTestWorld.h"
#include "club/QvnFinanzasEquipoJugador.h"
#include "club/QvnTactica.h"
#include "core/math/QvEColorDifference.h"
#include "matchsim/QvnPartePartido.h"
#include "matchsim/QvnPartido.h"

namespace {
const SAtributos kMedio{70, 70, 70, 70, 70};

const char kTraitsConAdd[] = R"(
local T = getmetatable(TraitList())
function T:Add(n) self.names[#self.names + 1] = n end
function T:Eval(n) end
function T:Remove(n) end
)";
} // namespace

class QvnPartidoPostTest : public ClubWorld
{
protected:
    void SetUp() override
    {
        ClubWorld::SetUp();
        ASSERT_EQ(m_tHost.Run(kTraitsConAdd), "");
        CQvnPartido::DeleteAll();
    }
    void TearDown() override
    {
        CQvnPartido::DeleteAll();
        ClubWorld::TearDown();
    }

    // Eleven on 4-4-2, seven substitutes and three not called up.
    CQvnEquipo* Club(int32_t id, int32_t tipo = 5)
    {
        CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_442, kMedio, id);
        for (uint32_t i = 0; i < 10; ++i)
            e->AddJugador(Jugador(i == 0 ? QVN_DEMARCACION_PORTERO : 0x100, kMedio, id));
        e->m_iTipo = tipo;
        for (CQvnJugador* j : e->m_arrJugadores)
            j->m_tMoral.valor = 50.0f;
        return e;
    }

    CQvnPartido* Fixture(const char* key = "copa_es", uint32_t flags = 0)
    {
        return CQvnPartido::Crear(CQvnDate(1, 9, 2012), 1, 2, flags, key, 0);
    }
};

TEST_F(QvnPartidoPostTest, GoalkeepersMoraleFollowsEachHalfsGoals)
{
    for (uint32_t semilla : {3u, 17u, 99u, 2024u})
    {
        SCOPED_TRACE(semilla);
        Club(1);
        Club(2);
        g_RandomState = semilla;
        CQvnPartido* p = Fixture();
        p->PrePartidoActions();
        p->PlayNonInteractiveMatch();
        // Each half's starting goalkeeper answers for that half's goals.
        std::map<const CQvnJugador*, float> esperado;
        for (uint32_t i = 0; i < 2; ++i)
            for (bool local : {true, false})
            {
                const CQvnJugador* portero = p->GetParte(i)->GetTitularesInicio(local)[0];
                const int32_t encajados = p->GetParte(i)->GetGoles(!local);
                float& v = esperado[portero];
                v = encajados > 0 ? v - 0.4f * static_cast<float>(encajados) : v + 2.0f;
                v = std::clamp(v, -20.0f, 15.0f);
            }
        for (const auto& [portero, v] : esperado)
            EXPECT_FLOAT_EQ(portero->m_tMoral.modifGolesEncajados, v);
        CQvnPartido::DeleteAll();
        m_vEquipos.clear();
        m_tClub.m_mapEquipos.clear();
    }
}

TEST_F(QvnPartidoPostTest, RatingPointsReachTheCompetitionsTotals)
{
    CQvnEquipo* h = Club(1);
    CQvnEquipo* a = Club(2);
    g_RandomState = 7;
    CQvnPartido* p = Fixture("copa_es");
    p->PrePartidoActions();
    p->PlayNonInteractiveMatch();
    for (CQvnEquipo* e : {h, a})
        for (uint32_t i = 0; i < e->GetNumJugadores(); ++i)
        {
            const CQvnJugador* j = e->m_arrJugadores[i];
            const CQvnPuntuacionJugador& r = j->m_tPuntuacion;
            const bool jugo = p->GetMinutosJugados(j, e == h) >= 20;
            // Whoever played long enough is rated and his match reaches the
            // cup's total, within 0..10; nothing reaches the league's.
            if (jugo)
            {
                EXPECT_EQ(r.m_iEvaluaciones, 1) << i;
                EXPECT_EQ(r.m_iEvaluacionesCopaLocal, 1) << i;
            }
            EXPECT_LE(r.m_iEvaluaciones, 1) << i;
            EXPECT_GE(r.m_iPuntuacionCopaLocal, 0) << i;
            EXPECT_LE(r.m_iPuntuacionCopaLocal, 10) << i;
            EXPECT_EQ(r.m_iPuntuacionLigaLocal, 0) << i;
        }
}

TEST_F(QvnPartidoPostTest, AfterTheMatchFormMoraleOrderAndBonus)
{
    CQvnEquipo* h = Club(1);
    CQvnEquipo* a = Club(2);
    h->m_iPrimaPartido = 50000;
    h->m_arrJugadores[3]->m_tMoral.modifPrima = 8;
    CQvnJugador* noConvocado = h->m_arrJugadores[19];
    CQvnJugador* lesionadoSuplente = h->m_arrJugadores[15];
    lesionadoSuplente->SetLesion(20.0f, 1);
    g_RandomState = 11;
    CQvnPartido* p = Fixture();
    p->PrePartidoActions();
    const std::vector<CQvnJugador*> orden(h->m_arrJugadores.begin(), h->m_arrJugadores.end());
    p->PlayNonInteractiveMatch();
    // A change of order after kick-off (the manager's, or a substitution).
    h->SwapTitularidades(h->m_arrJugadores[2], h->m_arrJugadores[16]);
    const int32_t partidos = h->m_iPartidosJugados;
    p->PostPartidoActions();

    EXPECT_EQ(std::vector<CQvnJugador*>(h->m_arrJugadores.begin(), h->m_arrJugadores.end()), orden);
    EXPECT_EQ(h->m_iPartidosJugados, partidos + 1);
    EXPECT_EQ(h->m_iPrimaPartido, 0);
    EXPECT_EQ(orden[3]->m_tMoral.modifPrima, 0);
    // Not called up: others' form loses 3, morale 2 (ordinary fixture).
    EXPECT_EQ(noConvocado->m_tEstadoForma.m_uValorEstadoForma, 67u);
    EXPECT_EQ(noConvocado->m_tMoral.valor, 48.0f);
    // An injured substitute: not-called-up-by-injury change only.
    // (and the injured footballer's own after-match loss of form)
    EXPECT_EQ(lesionadoSuplente->m_tEstadoForma.m_uValorEstadoForma, 66u);
    EXPECT_EQ(lesionadoSuplente->m_tMoral.valor, 46.0f);
    // The running-score modifier does not outlive the match.
    for (CQvnEquipo* e : {h, a})
        for (CQvnJugador* j : e->m_arrJugadores)
            EXPECT_EQ(j->m_tMoral.modifResultado, 0);
}

// Who took part, listed once for the after-match updates, answers as the
// line-ups do; a copy over a fixture drops its list.
TEST_F(QvnPartidoPostTest, WhoTookPartListedOnceAnswersAsTheLineUps)
{
    std::vector<CQvnEquipo*> clubs;
    for (int32_t id = 1; id <= 4; ++id)
        clubs.push_back(Club(id));
    g_RandomState = 5;
    CQvnPartido* p = Fixture();
    CQvnPartido* otro = CQvnPartido::Crear(CQvnDate(1, 9, 2012), 3, 4, 0, "copa_es", 0);
    for (CQvnPartido* x : {p, otro})
    {
        x->PrePartidoActions();
        x->PlayNonInteractiveMatch();
    }
    auto respuestas = [&](const CQvnPartido* x) {
        std::vector<bool> r{x->HaParticipado(nullptr)};
        for (CQvnEquipo* e : clubs)
            for (CQvnJugador* j : e->m_arrJugadores)
                r.push_back(x->HaParticipado(j));
        return r;
    };
    const std::vector<bool> fresco = respuestas(p);
    // Both clubs' starters and those who came on, none of the others.
    ASSERT_GE(std::count(fresco.begin(), fresco.end(), true), 22);
    ASSERT_LE(std::count(fresco.begin(), fresco.end(), true), 28);
    p->FijarParticipantes(true);
    EXPECT_EQ(respuestas(p), fresco);
    otro->FijarParticipantes(true);
    *otro = *p;
    EXPECT_EQ(respuestas(otro), fresco);
    p->FijarParticipantes(false);
    EXPECT_EQ(respuestas(p), fresco);
}

// The club model reads a played fixture's cards and who took part from the
// facts the match records, as the game's match port hands them over: a
// footballer sent off cannot play on, a booked one can.
TEST_F(QvnPartidoPostTest, TheClubModelReadsCardsAndWhoTookPartFromTheMatchFacts)
{
    struct CPuerto : IQvnMatchPort
    {
        const SQvnMatchFacts* GetHechosPartido(const CQvnPartido* p) override { return p ? &p->GetHechos() : nullptr; }
    } puerto;
    QvnSetMatchPort(&puerto);
    int expulsados = 0, amonestados = 0;
    for (uint32_t semilla = 1; semilla <= 40 && (expulsados == 0 || amonestados == 0); ++semilla)
    {
        SCOPED_TRACE(semilla);
        CQvnEquipo* h = Club(1);
        CQvnEquipo* a = Club(2);
        g_RandomState = semilla;
        CQvnPartido* p = Fixture();
        p->PrePartidoActions();
        p->PlayNonInteractiveMatch();
        p->FijarParticipantes(true);
        for (CQvnEquipo* e : {h, a})
            for (CQvnJugador* j : e->m_arrJugadores)
            {
                const bool local = e == h;
                const bool fuera = p->IsExpulsado(j, local);
                const auto& rojas = p->GetRojas(local);
                const bool roja =
                    std::any_of(rojas.begin(), rojas.end(), [j](const auto& ev) { return ev.jugador == j; });
                const auto& am = p->GetAmarillas(local);
                const bool amarilla =
                    std::any_of(am.begin(), am.end(), [j](const auto& ev) { return ev.jugador == j; });
                const int32_t esperado = fuera ? (roja ? 1 : 0) : (amarilla ? 2 : 3);
                EXPECT_EQ(j->IsExpulsadoPartido(p), esperado);
                if (fuera)
                    EXPECT_FALSE(j->CanPlayPartido(p));
                expulsados += fuera;
                amonestados += amarilla && !fuera;
                EXPECT_EQ(p->GetHechos().HaParticipado(j), p->HaParticipado(j));
            }
        CQvnPartido::DeleteAll();
    }
    EXPECT_GT(expulsados, 0);
    EXPECT_GT(amonestados, 0);
    EXPECT_EQ(QvnMatchPort().GetHechosPartido(nullptr), nullptr);
}

TEST_F(QvnPartidoPostTest, ImportanceByRoundTierAndDerby)
{
    CQvnEquipo* h = Club(1, 3);
    CQvnEquipo* a = Club(2, 4);
    CQvnEquipo* otro = Club(3, 4);
    struct SCaso
    {
        uint32_t flags;
        int32_t tipoVisitante;
        bool derby;
        bool importante;
    } casos[] = {
        {0x800, 4, false, true}, {0x1000, 4, false, true}, {0, 0, false, true},
        {0, 4, true, true},      {0, 5, true, false},      {0, 4, false, false},
    };
    for (const SCaso& c : casos)
    {
        a->m_iTipo = c.tipoVisitante;
        h->m_sCiudad = "Villa";
        a->m_sCiudad = c.derby ? "Villa" : "Otra";
        CQvnPartido* p = Fixture("copa_es", c.flags);
        EXPECT_EQ(p->IsImportante(h), c.importante) << c.flags << " " << c.tipoVisitante << " " << c.derby;
        EXPECT_FALSE(p->IsImportante(otro));
    }
}

TEST_F(QvnPartidoPostTest, AwayClubChangesKitOnlyWhenItsFirstClashes)
{
    CQvnEquipo* h = Club(1);
    CQvnEquipo* a = Club(2);
    const CQvEColor rojo{1, 0, 0, 1}, granate{0.8f, 0, 0, 1}, azul{0, 0, 1, 1};
    auto camiseta = [](CQvnEquipo::SLayout::SPrenda& p, const CQvEColor& c) {
        p.sTemplate = "KitPlayerTemplateAD"; // one colour shows
        p.colA = c;
    };
    struct SCaso
    {
        CQvEColor primera, segunda;
        bool cambia;
    } casos[] = {{rojo, azul, true}, {granate, azul, true}, {azul, rojo, false}, {rojo, rojo, false}};
    camiseta(h->m_tLayout.homeShirt, rojo);
    for (const SCaso& c : casos)
    {
        camiseta(a->m_tLayout.homeShirt, c.primera);
        camiseta(a->m_tLayout.awayShirt, c.segunda);
        CQvnPartido* p = Fixture();
        p->ElegirEquipacionVisitante();
        EXPECT_EQ(p->GetEquipacionEquipoVisitante(), c.cambia ? 1 : 0);
    }
    EXPECT_EQ(CQvnPartido::GetDistanciaColores({}, {rojo}), 3.4028235e38f);
    EXPECT_EQ(CQvnPartido::GetDistanciaColores({rojo, azul}, {rojo}), ColorDistanceSq(azul, rojo) / 2.0f);
}

// A footballer's twenty-first goal of the season is news, once, to the
// managers of every other club at least as strong as his.
TEST_F(QvnPartidoPostTest, ATwentyFirstGoalIsNewsToTheOtherManagers)
{
    CQvnEquipo* h = Club(1);
    CQvnEquipo* a = Club(2);
    CQvnEquipo* r = Club(3);
    int u1 = 0, u3 = 0;
    auto* deH = reinterpret_cast<CQvnUser*>(&u1);
    auto* deR = reinterpret_cast<CQvnUser*>(&u3);
    m_tClub.m_vUsuarios = {{deH, h}, {deR, r}};
    m_tClub.m_iUsuarios = 2;
    for (CQvnEquipo* e : {h, a})
        for (CQvnJugador* j : e->m_arrJugadores)
            j->m_pStats->Set("Goles", 20);
    int32_t goles = 0;
    for (uint32_t semilla = 7; goles == 0 && semilla < 40; ++semilla)
    {
        CQvnPartido::DeleteAll();
        g_RandomState = semilla;
        CQvnPartido* p = Fixture();
        p->PrePartidoActions();
        p->PlayNonInteractiveMatch();
        goles = p->GetGoles(true) + p->GetGoles(false);
    }
    ASSERT_GT(goles, 0);

    std::vector<std::string> esperados;
    for (CQvnEquipo* e : {h, a})
        for (CQvnJugador* j : e->m_arrJugadores)
            if (j->m_pStats->Get("Goles") > 20)
                for (const auto& [user, club] : m_tClub.m_vUsuarios)
                    if (club != e)
                        esperados.push_back(std::to_string(j->m_uId) + " " + (user == deH ? "H" : "R") +
                                            " TEAM=" + e->m_sNombreLargo.c_str() + " ");
    std::vector<std::string> recibidos;
    for (const auto& m : m_tClub.m_vMensajesJugador)
    {
        EXPECT_EQ(m.id, 3008);
        recibidos.push_back(std::to_string(m.jugador) + " " + (m.user == deH ? "H" : "R") + " " + m.texts);
    }
    std::sort(esperados.begin(), esperados.end());
    std::sort(recibidos.begin(), recibidos.end());
    EXPECT_FALSE(esperados.empty());
    EXPECT_EQ(recibidos, esperados);
    m_tClub.m_vUsuarios.clear();
    m_tClub.m_iUsuarios = 0;
}

// Every goal of a simulated match reaches the managers' career records: for
// the club that scored, against the other.
TEST_F(QvnPartidoPostTest, EveryGoalReachesTheManagersRecords)
{
    Club(1);
    Club(2);
    int32_t goles = 0;
    CQvnPartido* p = nullptr;
    for (uint32_t semilla = 7; goles == 0 && semilla < 40; ++semilla)
    {
        CQvnPartido::DeleteAll();
        m_tClub.m_vGolesUsuarios.clear();
        g_RandomState = semilla;
        p = Fixture();
        p->PrePartidoActions();
        p->PlayNonInteractiveMatch();
        goles = p->GetGoles(true) + p->GetGoles(false);
    }
    ASSERT_GT(goles, 0);
    std::vector<std::pair<int32_t, int32_t>> esperados;
    for (int32_t g = 0; g < p->GetGoles(true); ++g)
        esperados.emplace_back(1, 2);
    for (int32_t g = 0; g < p->GetGoles(false); ++g)
        esperados.emplace_back(2, 1);
    std::vector<std::pair<int32_t, int32_t>> recibidos = m_tClub.m_vGolesUsuarios;
    std::sort(recibidos.begin(), recibidos.end());
    EXPECT_EQ(recibidos, esperados);
}

namespace {
bool Contiene(const std::vector<CQvnJugador*>& lista, const CQvnJugador* j)
{
    return std::find(lista.begin(), lista.end(), j) != lista.end();
}
} // namespace

// A computer club's staff picks its line-up before a fixture: injured and
// suspended footballers stay out, wherever the squad order had them.
TEST_F(QvnPartidoPostTest, ComputerClubsLeaveInjuredAndSuspendedFootballersOut)
{
    CQvnEquipo* h = Club(1);
    CQvnEquipo* a = Club(2);
    CQvnJugador* lesionados[2] = {h->m_arrJugadores[1], h->m_arrJugadores[9]};
    for (CQvnJugador* j : lesionados)
        j->SetLesion(30.0f, 1);
    CQvnJugador* sancionado = a->m_arrJugadores[5];
    sancionado->AddTarjetas(1, 0, "copa_es");
    ASSERT_TRUE(sancionado->IsSancionado("copa_es"));
    g_RandomState = 21;
    CQvnPartido* p = Fixture("copa_es");
    p->PlayPartido();
    ASSERT_EQ(p->GetEstado(), 5);
    const std::vector<CQvnJugador*> local = p->GetJugadoresAlineados(true);
    const std::vector<CQvnJugador*> visitante = p->GetJugadoresAlineados(false);
    EXPECT_EQ(p->GetPrimeraParte()->GetTitularesInicio(true).size(), 11u);
    for (CQvnJugador* j : lesionados)
        EXPECT_FALSE(Contiene(local, j));
    EXPECT_FALSE(Contiene(visitante, sancionado));
}

// A red card, or two yellows, of a match suspend the footballer for that
// competition: his club's next fixture of it goes without him.
TEST_F(QvnPartidoPostTest, CardsOfAMatchSuspendForTheNextFixtureOfItsCompetition)
{
    CQvnEquipo* h = Club(1);
    Club(2);
    g_RandomState = 5;
    CQvnPartido* p = Fixture("copa_es");
    p->PrePartidoActions();
    p->PlayNonInteractiveMatch();
    CQvnJugador* roja = h->m_arrJugadores[4];
    CQvnJugador* dobleAmarilla = h->m_arrJugadores[7];
    CQvnPartePartido* segunda = p->GetSegundaParte();
    for (bool local : {true, false})
    {
        // Only these two cards count here.
        p->GetPrimeraParte()->GetAmarillas(local).clear();
        p->GetPrimeraParte()->GetRojas(local).clear();
        segunda->GetAmarillas(local).clear();
        segunda->GetRojas(local).clear();
    }
    segunda->GetRojas(true).push_back({roja, 60, 0, nullptr});
    segunda->GetAmarillas(true).push_back({dobleAmarilla, 50, 0, nullptr});
    segunda->GetAmarillas(true).push_back({dobleAmarilla, 80, 0, nullptr});
    p->PostPartidoActions();
    EXPECT_TRUE(roja->IsSancionado("copa_es"));
    EXPECT_TRUE(dobleAmarilla->IsSancionado("copa_es"));
    EXPECT_FALSE(roja->IsSancionado("liga_es"));
    EXPECT_FALSE(h->m_arrJugadores[5]->IsSancionado("copa_es"));

    CQvnPartido* siguiente = CQvnPartido::Crear(CQvnDate(8, 9, 2012), 1, 2, 0, "copa_es", 0);
    siguiente->PlayPartido();
    const std::vector<CQvnJugador*> alineados = siguiente->GetJugadoresAlineados(true);
    EXPECT_FALSE(Contiene(alineados, roja));
    EXPECT_FALSE(Contiene(alineados, dobleAmarilla));
}

// The promised bonus is booked as the players' bonus expense after a win,
// and dropped otherwise.
TEST_F(QvnPartidoPostTest, APromisedBonusIsPaidOnlyAfterAWin)
{
    bool visto[2] = {false, false}; // a win, another result
    for (uint32_t semilla = 1; semilla < 60 && !(visto[0] && visto[1]); ++semilla)
    {
        CQvnPartido::DeleteAll();
        m_vEquipos.clear();
        m_tClub.m_mapEquipos.clear();
        CQvnEquipo* h = Club(1);
        Club(2);
        delete h->m_pFinanzas;
        auto* finanzas = new CQvnFinanzasEquipoJugador();
        h->m_pFinanzas = finanzas;
        h->m_iPrimaPartido = 50000;
        g_RandomState = semilla;
        CQvnPartido* p = Fixture();
        p->PrePartidoActions();
        p->PlayNonInteractiveMatch();
        p->PostPartidoActions();
        const bool gana = p->GetGoles(true) > p->GetGoles(false);
        EXPECT_EQ(finanzas->GetGastoPrimasJugadoresAcumuladoTotal(), gana ? 50000 : 0) << semilla;
        EXPECT_EQ(h->m_iPrimaPartido, 0);
        visto[gana ? 0 : 1] = true;
    }
    EXPECT_TRUE(visto[0] && visto[1]);
}

// A match tires its starters by possession, minutes and effort, faster the
// worse their form; the worst form tires fastest and stays a number.
TEST_F(QvnPartidoPostTest, AMatchTiresPoorFormFasterAndFormZeroFastest)
{
    CQvnEquipo* h = Club(1);
    Club(2);
    const uint32_t formas[3] = {90, 20, 0};
    CQvnJugador* jugadores[3] = {h->m_arrJugadores[2], h->m_arrJugadores[6], h->m_arrJugadores[10]};
    for (int k = 0; k < 3; ++k)
    {
        jugadores[k]->m_tEstadoForma.m_uValorEstadoForma = formas[k];
        jugadores[k]->m_tCansancio.m_fCansancio = 0.0f;
    }
    g_RandomState = 3;
    CQvnPartido* p = Fixture();
    p->PrePartidoActions();
    p->PlayNonInteractiveMatch();
    float c[3];
    for (int k = 0; k < 3; ++k)
    {
        c[k] = jugadores[k]->m_tCansancio.m_fCansancio;
        ASSERT_TRUE(std::isfinite(c[k])) << formas[k];
        EXPECT_EQ(jugadores[k]->m_tCansancio.GetValor(), c[k]) << formas[k];
    }
    // Form to the power -1.47: 20 tires about nine times as fast as 90.
    EXPECT_GT(c[0], 0.05f);
    EXPECT_GT(c[1], 6.0f * c[0]);
    EXPECT_GT(c[2], 50.0f * c[1]);
}

// A starter out of his demarcations counts the match under the
// demarcation's number, read by its text as the scripts hold it; his 25th
// there teaches him the demarcation. A league fixture counts it apart too.
TEST_F(QvnPartidoPostTest, AStarterOutOfHisDemarcationCountsItUnderItsNumber)
{
    for (const char* clave : {"copa_es", "liga_es"})
    {
        SCOPED_TRACE(clave);
        CQvnPartido::DeleteAll();
        CQvnEquipo* h = Club(1);
        Club(2);
        // Centre forwards at the full back's and the goalkeeper's places.
        h->SwapTitularidades(h->m_arrJugadores[1], h->m_arrJugadores[12]);
        h->SwapTitularidades(h->m_arrJugadores[0], h->m_arrJugadores[13]);
        CQvnJugador* lateral = h->m_arrJugadores[1];
        CQvnJugador* portero = h->m_arrJugadores[0];
        const int32_t d = h->GetTactica().GetDemarcacionParaIndice(1);
        const std::string texto = std::to_string(d);
        const std::string textoPortero = std::to_string(h->GetTactica().GetDemarcacionParaIndice(0));
        ASSERT_EQ(texto, "2");
        ASSERT_EQ(textoPortero, "1");
        ASSERT_FALSE(lateral->SeDesenvuelveEnDemarcacion(d));
        CQvnStatsPath(lateral->m_pStats, {"PartidosEnDemarcaciones", texto.c_str()}).Set(24);
        g_RandomState = 5;
        CQvnPartido* p = Fixture(clave);
        p->PrePartidoActions();
        p->PlayNonInteractiveMatch();
        ASSERT_EQ(lateral->GetTitularidad(), 1);
        ASSERT_EQ(portero->GetTitularidad(), 0);
        p->PostPartidoActions();

        EXPECT_EQ(CQvnStatsPath(lateral->m_pStats, {"PartidosEnDemarcaciones", texto.c_str()}).Get(), 25);
        EXPECT_TRUE(lateral->SeDesenvuelveEnDemarcacion(d));
        EXPECT_TRUE(lateral->m_pTraits->Has("aprendiz"));
        EXPECT_EQ(CQvnStatsPath(portero->m_pStats, {"PartidosEnDemarcaciones", textoPortero.c_str()}).Get(), 1);
        EXPECT_FALSE(portero->m_pTraits->Has("aprendiz"));
        const int32_t liga = std::string(clave) == "liga_es" ? 1 : 0;
        for (auto [j, t] : {std::pair{lateral, texto}, std::pair{portero, textoPortero}})
            EXPECT_EQ(CQvnStatsPath(j->m_pStats, {"PartidosJugadosPorDemarcacionEnLiga", t.c_str()}).Get(), liga);
    }
}

// In a shoot-out the staff's order comes first: the centre forward before a
// defender who shoots better, the goalkeeper never.
TEST_F(QvnPartidoPostTest, ShootOutTakersFollowTheStaffsPreferredDemarcations)
{
    CQvnJugador* central = Jugador(QVN_DEMARCACION_CENTRALIZQUIERDO, SAtributos{70, 70, 70, 70, 95});
    CQvnJugador* delantero = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, SAtributos{70, 70, 70, 70, 50});
    CQvnJugador* portero = Jugador(QVN_DEMARCACION_PORTERO, SAtributos{70, 70, 70, 70, 99});
    const TJugadores takers = ElegirLanzadoresPenaltis(nullptr, {portero, central, delantero});
    ASSERT_EQ(takers.size(), 2u);
    EXPECT_EQ(takers[0], delantero);
    EXPECT_EQ(takers[1], central);
}
