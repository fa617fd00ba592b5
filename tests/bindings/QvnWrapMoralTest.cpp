#include <gtest/gtest.h>

#include <string>

#include "Lua/Lua/LuaParams.h"
#include "bindings/BindingWorld.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"

namespace {
class QvnWrapMoralTest : public BindingWorld
{
protected:
    void SetUp() override
    {
        BindingWorld::SetUp();
        DeclareClass("Equipo");
        // A raise sets the mood trait through the list's Add.
        ASSERT_EQ(m_tHost.Run("getmetatable(TraitList()).Add = function(self, n) self:ForceAdd(n) end"), "");
    }

    void TearDown() override
    {
        m_tClub.m_pClavePartido = nullptr;
        BindingWorld::TearDown();
    }
};
} // namespace

TEST_F(QvnWrapMoralTest, PropertiesReportTheComputedMoraleAndRefuseWrites)
{
    CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, {60, 60, 60, 60, 60});
    Expose("j", j, "Jugador");
    ASSERT_EQ(m_tHost.Run("m = j.moral m.valor = 150"), "");
    EXPECT_EQ(j->m_tMoral.valor, 150.0f);
    EXPECT_EQ(m_tHost.Eval("m.valor"), "99");
    EXPECT_EQ(m_tHost.Eval("m.topeMoral"), "99");
    EXPECT_EQ(m_tHost.Eval("m.modifGoles .. ' ' .. m.modifGolesEncajados .. ' ' .. m.modifPorVenta"), "0 0 0");
    EXPECT_EQ(m_tHost.Eval("m:GetBonoCartas()"), "0");
    EXPECT_TRUE(Fails("m.topeMoral = 3", "Can't modify a read-only property (QvnWrapMoral::topeMoral)"));
    EXPECT_TRUE(Fails("Moral.Get_valor(nil)", "Null object reference (QvnWrapMoral::QvnWrapMoral::Get_valor)"));
    // A nil signing: the error, and the teammate's morale unchanged.
    EXPECT_TRUE(Fails("Moral.ModificarNuevoJugadorContratado(j, nil)",
                      "Null object reference (QvnWrapMoral::QvnWrapMoral::ModificarNuevoJugadorContratado)"));
    EXPECT_EQ(j->m_tMoral.valor, 150.0f);
}

TEST_F(QvnWrapMoralTest, MatchRulesScaleByKindAndQuality)
{
    CQvnJugador* estrella = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, {99, 99, 99, 99, 99});
    CQvnJugador* normal = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, {50, 50, 50, 50, 50});
    ASSERT_GT(estrella->GetCalidad(QVN_DEMARCACION_INDEFINIDA), 0.8f);
    ASSERT_LE(normal->GetCalidad(QVN_DEMARCACION_INDEFINIDA), 0.8f);
    Expose("s", estrella, "Jugador");
    Expose("n", normal, "Jugador");
    struct SCase
    {
        const char* call;
        float estrella;
        float normal;
    };
    const SCase cases[] = {
        {"ModificarPartidoSinLesion(%s, 0)", 78, 78},
        {"ModificarPartidoSinLesion(%s, 2)", 90, 90},
        {"ModificarPartidoCambiado(%s, 1)", 78, 81},
        {"ModificarPartidoDesdeBanquillo(%s, 2)", 75, 80},
        {"ModificarPartidoConvocadoSinJugar(%s, 1)", 72, 75},
        {"ModificarPartidoConvocadoSinJugar(%s, 2)", 70, 75},
        {"ModificarPartidoNoConvocado(%s, 2)", 60, 65},
        {"ModificarPartidoNoconvocadoPorLesion(%s, 0)", 70, 71},
        {"ModificarPartidoNoconvocadoPorLesion(%s, 7)", 70, 71},
        {"ModificarCambioEquipo(%s)", 95, 95},
        {"ModificarJuvenilConvocado(%s)", 90, 90},
    };
    for (const SCase& c : cases)
    {
        estrella->m_tMoral.valor = 75.0f;
        normal->m_tMoral.valor = 75.0f;
        char chunk[160];
        for (const char* who : {"s", "n"})
        {
            std::snprintf(chunk, sizeof chunk, c.call, who);
            ASSERT_EQ(m_tHost.Run(std::string("Moral.") + chunk), "") << chunk;
        }
        EXPECT_EQ(estrella->m_tMoral.valor, c.estrella) << c.call;
        EXPECT_EQ(normal->m_tMoral.valor, c.normal) << c.call;
    }
    // A raise sets the mood trait from the new morale; a lowering does not.
    normal->m_tMoral.valor = 88.0f;
    ASSERT_EQ(m_tHost.Run("Moral.ModificarPartidoSinLesion(n, 0)"), "");
    EXPECT_EQ(m_tHost.Eval("tostring(n.traits:Has('motivado'))"), "true");
    estrella->m_tMoral.valor = 20.0f;
    ASSERT_EQ(m_tHost.Run("Moral.ModificarPartidoNoConvocado(s, 0)"), "");
    EXPECT_EQ(m_tHost.Eval("tostring(s.traits:Has('descontento'))"), "false");
    // A decrease past the base value stops at 0.
    normal->m_tMoral.valor = 3.0f;
    ASSERT_EQ(m_tHost.Run("Moral.ModificarPartidoNoConvocado(n, 2)"), "");
    EXPECT_EQ(normal->m_tMoral.valor, 0.0f);
}

TEST_F(QvnWrapMoralTest, GoalsResultsAndClubRules)
{
    CQvnJugador* portero = Jugador(QVN_DEMARCACION_PORTERO, {60, 60, 60, 60, 60});
    Expose("p", portero, "Jugador");
    ASSERT_EQ(m_tHost.Run("Moral.ModificarGolesMetidos(p, 0)"), "");
    EXPECT_EQ(portero->m_tMoral.modifGoles, 0.0f);
    ASSERT_EQ(m_tHost.Run("Moral.ModificarGolesMetidos(p, 20)"), "");
    EXPECT_EQ(portero->m_tMoral.modifGoles, 30.0f);
    ASSERT_EQ(m_tHost.Run("Moral.ModificarGolesMetidos(p, 0)"), "");
    EXPECT_EQ(portero->m_tMoral.modifGoles, 29.5f);
    ASSERT_EQ(m_tHost.Run("Moral.ModificarGolesRecibidos(p, 100)"), "");
    EXPECT_EQ(m_tHost.Eval("p.moral.modifGolesEncajados"), "-20");
    ASSERT_EQ(m_tHost.Run("Moral.ModificarSinGolesRecibidos(p)"), "");
    EXPECT_EQ(portero->m_tMoral.modifGolesEncajados, -18.0f);

    CQvnEquipo* fuerte = Equipo(1);
    CQvnEquipo* debil = Equipo(2);
    fuerte->m_iTipo = 5;
    debil->m_iTipo = 1;
    CQvnJugador* a = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, {60, 60, 60, 60, 60}, 1);
    CQvnJugador* b = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, {60, 60, 60, 60, 60}, 2);
    Expose("e1", fuerte, "Equipo");
    Expose("e2", debil, "Equipo");
    Expose("a", a, "Jugador");
    Expose("b", b, "Jugador");
    ASSERT_EQ(m_tHost.Run("Moral.ModificarResultadoPartido(e1, e2, a, true, 2, 0) "
                          "Moral.ModificarResultadoPartido(e1, e2, b, false, 2, 0)"),
              "");
    EXPECT_EQ(a->m_tMoral.valor, 82.0f);
    EXPECT_EQ(b->m_tMoral.valor, 68.0f);
    EXPECT_EQ(a->m_tMoral.modifResultado, 0);

    fuerte->AddJugador(a);
    a->m_tMoral.valor = 50.0f;
    ASSERT_EQ(m_tHost.Run("Moral.ModificarGanadaCompeticion(e1)"), "");
    EXPECT_EQ(a->m_tMoral.valor, 90.0f);
    ASSERT_EQ(m_tHost.Run("Moral.ModificarDescalificacionCompeticion(e1)"), "");
    EXPECT_EQ(a->m_tMoral.valor, 60.0f);
    ASSERT_EQ(m_tHost.Run("Moral.ModificarDescalificacionFinal(e1)"), "");
    EXPECT_EQ(a->m_tMoral.valor, 40.0f);
    ASSERT_EQ(m_tHost.Run("Moral.ModificarFaseCompeticion(e1) Moral.ModificarAbandonoUsuario(e1)"), "");
    EXPECT_EQ(a->m_tMoral.valor, 60.0f);
}

TEST_F(QvnWrapMoralTest, RatingFollowsTheCurrentCompetitionKind)
{
    CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, {60, 60, 60, 60, 60});
    Expose("j", j, "Jugador");
    ASSERT_EQ(m_tHost.Run("r = j.puntuacion"), "");
    // No current match: no competition kind, nothing read or written.
    ASSERT_EQ(m_tHost.Run("r.puntuacionTemporada = 12"), "");
    EXPECT_EQ(m_tHost.Eval("r.puntuacionTemporada"), "0");
    EXPECT_EQ(m_tHost.Eval("r.puntuacionMedia .. ' ' .. tostring(r.calificacionMedia)"), "0 false");

    m_tClub.m_mapTipos["liga_test"] = 1;
    m_tClub.m_mapTipos["amistoso_test"] = 4;
    m_tClub.m_pClavePartido = "liga_test";
    ASSERT_EQ(m_tHost.Run("r.puntuacionTemporada = 7"), "");
    EXPECT_EQ(m_tHost.Eval("r.puntuacionTemporada"), "7");
    // No rated league match: the mean is the total.
    EXPECT_EQ(m_tHost.Eval("r.puntuacionMediaLiga"), "7");
    j->m_tPuntuacion.m_iPuntuacionLigaLocal = 15;
    j->m_tPuntuacion.m_iEvaluacionesLigaLocal = 2;
    EXPECT_EQ(m_tHost.Eval("r.puntuacionMediaLiga"), "7.5");
    EXPECT_EQ(m_tHost.Eval("r.puntuacionTemporada"), "10"); // capped at the maximum
    j->m_tPuntuacion.m_iPuntuacionLigaLocal = 7;
    m_tClub.m_pClavePartido = "amistoso_test";
    EXPECT_EQ(m_tHost.Eval("r.puntuacionTemporada"), "0");
    ASSERT_EQ(m_tHost.Run("r.puntuacionTemporada = 40"), "");
    m_tClub.m_pClavePartido = "liga_test";
    EXPECT_EQ(m_tHost.Eval("r.puntuacionTemporada"), "7");

    ASSERT_EQ(m_tHost.Run("r.puntuacionPartido = -5"), "");
    EXPECT_EQ(m_tHost.Eval("r.puntuacionPartido"), "0");
    ASSERT_EQ(m_tHost.Run("r.calificacion = nil"), "");
    EXPECT_EQ(m_tHost.Eval("r.calificacion"), "false");
    EXPECT_NE(m_tHost.Run("r.puntuacionMedia = 3")
                  .find("Can't modify a read-only property "
                        "(CQvnPuntuacionJugador::puntuacionMedia)"),
              std::string::npos);
    EXPECT_EQ(m_tHost.Eval("r:Get_puntuacionMediaLiga()"), "3.5");
    EXPECT_EQ(m_tHost.Eval("type(r.Set_puntuacionMediaLiga)"), "nil");
}
