// The scripts' match over fixture records of the match model: lookups,
// identity and teams, the state against the periods it makes, goals through
// every period, how a match was decided, playing a fixture and adding goals.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bindings/MatchBindingWorld.h"
#include "game/QvnUser.h"
#include "matchsim/FixtureCompetitionCalls.h"

namespace {
class QvnWrapPartidoTest : public MatchBindingWorld
{
};
} // namespace

TEST_F(QvnWrapPartidoTest, LookupsIdentityAndTeams)
{
    CQvnPartido* p = Fixture("m");
    Fixture("f", "amistosa");
    Equipo(3);
    ExpectAll({
        {"m.id .. ' ' .. m.jornada .. ' ' .. m.competicion", std::to_string(p->GetId()) + " 4 copa_es"},
        {"Partido.Get(99999)", "nil"},
        {"Partido.Get(-1)", "nil"},
        {"Partido.Get()", "nil"},
        // Without a game there is no current or next match, and nothing to hand over.
        {"Partido.GetCurrent()", "nil"},
        {"Partido.GetNext(m.equipoLocal)", "nil"},
        {"select('#', Partido.ProcesarPartido())", "0"},
        {"m.equipoLocal.id .. ' ' .. m.equipoVisitante.id", "1 2"},
        {"m.winner", "nil"},
        {"m:GetCambiosRestantes(true) .. ' ' .. f:GetCambiosRestantes(true)", "3 7"},
        {"m:IsImportante(Equipo.Get(3))", "false"},
        {"m.primeraParte", "nil"},
        {"m.parteActual", "nil"},
        {"m.stadium", "nil"},
        {"m.marcajes ~= nil", "true"},
        {"m.posesionLocal .. ' ' .. m.posesionVisitante", "0 0"},
    });
    // The date is a copy; the team ids are stored as given.
    ASSERT_EQ(m_tHost.Run("d = m.date d:Set(2, 2, 2000) m.equipoLocal = 2 m.equipoVisitante = 1"), "");
    EXPECT_EQ(p->GetFecha(), CQvnDate(1, 9, 2012));
    EXPECT_EQ(p->GetEquipoLocalId(), 2);
    EXPECT_EQ(m_tHost.Eval("m.equipoLocal.id"), "2");
    ASSERT_EQ(m_tHost.Run("m.equipoLocal = 777 m.ultimoEvento = 6"), "");
    ExpectAll({{"m.equipoLocal", "nil"}, {"m.ultimoEvento", "6"}});
    EXPECT_EQ(p->GetUltimoEvento(), 6);

    const std::pair<std::string, std::string> errors[] = {
        {"m.id = 1", "Can't modify a read-only property (CQvnPartido::id)"},
        {"m.stage = 1", "Can't modify a read-only property (QvnWrapPartido::stage)"},
        {"m:Set_posesionVistante(1)", "Can't modify a read-only property (QvnWrapPartido::posesionVistante)"},
        {"m.minutoActual = 1", "Can't modify a read-only property (QvnWrapPartido::minutoActual)"},
        {"return Partido.Get_id(nil)", "Null object reference (QvnWrapPartido::id)"},
        {"return Partido.GetGoles(nil, true)", "Null object reference (QvnWrapPartido::QvnWrapPartido::GetGoles)"},
        {"return Partido.GetNext(nil)", "Null object reference (QvnWrapPartido::QvnWrapPartido::GetNext)"},
        {"return m:IsImportante(nil)", "Null object reference (QvnWrapPartido::QvnWrapPartido::IsImportante)"},
        {"return Partido.Get_equipoLocal(nil)",
         "Null object reference (QvnWrapPartido::QvnWrapPartido::Get_equipoLocal)"},
    };
    for (const auto& [chunk, text] : errors)
        EXPECT_TRUE(Fails(chunk, text)) << chunk;
}

// The stage of a record comes from its kind flags: the first that holds.
TEST_F(QvnWrapPartidoTest, StageIdsFromTheKindFlags)
{
    const std::pair<uint32_t, std::string> cases[] = {
        {0x0, "13 none"},        {0x1, "13 none"},    {0x4000, "12 liguilla"}, {0x2000000, "12 liguilla"},
        {0x8, "10 round_2"},     {0x20, "8 round_4"}, {0x400, "3 1/8"},        {0x800, "2 1/4"},
        {0x1000, "1 semi"},      {0x2000, "0 final"}, {0x2004, "0 final"},     {0x3000, "1 semi"},
        {0x4008, "12 liguilla"},
    };
    for (const auto& [flags, expected] : cases)
    {
        Fixture("m", "copa_es", flags);
        EXPECT_EQ(m_tHost.Eval("m.stageId .. ' ' .. m.stage"), expected) << flags;
    }
}

// The setter closes the period its state ends; the changing call also makes
// the period that follows, once.
TEST_F(QvnWrapPartidoTest, StateTableOfTheSetterAgainstTheChangingCall)
{
    CQvnUser user;
    m_pLocal->m_pUser = &user;
    CQvnPartido* a = Fixture("a");
    CQvnPartido* b = Fixture("b");
    ASSERT_EQ(m_tHost.Run("pa = a:PlayPartido() pb = b:PlayPartido()"), "");
    ExpectAll({
        {"pa", "true"},
        // The same period: a goal added to the current one is the first half's.
        {"(function() a:AddGoles(true) return a.primeraParte:GetGoles(true) end)()", "1"},
        {"a.primeraParte:HaTerminado()", "false"},
        {"a.primeraParte.minutoActual", "0"},
    });
    ASSERT_EQ(a->GetNumPartes(), 1u);
    const int32_t lengths[5] = {45, 45, 15, 15, 1};
    for (int32_t state = 1; state <= 4; ++state)
    {
        SCOPED_TRACE(state);
        const std::string s = std::to_string(state);
        ASSERT_EQ(m_tHost.Run("a.estado = " + s + " b:SetEstadoConCambio(" + s + ")"), "");
        EXPECT_EQ(m_tHost.Eval("a.estado .. ' ' .. b.estado"), s + " " + s);
        EXPECT_EQ(a->GetNumPartes(), 1u);
        ASSERT_EQ(b->GetNumPartes(), static_cast<uint32_t>(state + 1));
        EXPECT_TRUE(b->GetParte(static_cast<uint32_t>(state - 1))->HaTerminado());
        // Halves and extra-time halves draw a few minutes more.
        const int32_t length = b->GetParte(static_cast<uint32_t>(state))->m_iDuracion;
        EXPECT_GE(length, lengths[state]);
        EXPECT_LE(length, state == 4 ? 1 : lengths[state] + 3);
        CQvnPartePartido* made = b->GetParte(static_cast<uint32_t>(state));
        if (state == 4)
            EXPECT_NE(dynamic_cast<CQvnPartePenaltis*>(made), nullptr);
        else if (state >= 2)
            EXPECT_NE(dynamic_cast<CQvnParteProrroga*>(made), nullptr);
        ASSERT_EQ(m_tHost.Run("b:SetEstadoConCambio(" + s + ")"), "");
        EXPECT_EQ(b->GetNumPartes(), static_cast<uint32_t>(state + 1));
    }
    EXPECT_TRUE(a->GetPrimeraParte()->HaTerminado());
    ExpectAll({
        {"a.segundaParte", "nil"},
        {"b.segundaParte ~= nil and b.prorrogaPrimeraParte ~= nil and b.prorrogaSegundaParte ~= nil", "true"},
        {"b.penalties ~= nil and b.parteActual ~= nil", "true"},
    });
}

// Goals of normal time, extra time and the shoot-out, and who won on them.
TEST_F(QvnWrapPartidoTest, GoalsThroughEveryPeriodAndTheWinner)
{
    CQvnPartido* p = Fixture("m");
    ExpectAll({
        {"m:GetGoles(true) .. ' ' .. m:GetGolesProrroga(true) .. ' ' .. m:GetGolesPenalies(true) .. ' ' .. "
         "m:GetGolesPenalties(false)",
         "0 -1 -1 -1"},
    });
    p->SetGoles(1, 1);
    p->SetEstado(1, true);
    ExpectAll({{"m:GetGoles(true) .. ' ' .. m:GetGoles(false) .. ' ' .. tostring(m.winner)", "1 1 nil"}});
    // A period that has not started (-1) adds nothing.
    p->GetSegundaParte()->m_iGoles[0] = -1;
    EXPECT_EQ(m_tHost.Eval("m:GetGoles(true)"), "1");
    p->SetGolesProrroga(1, 0);
    ExpectAll({{"m:GetGolesProrroga(true) .. ' ' .. m:GetGoles(true) .. ' ' .. m.winner.id", "1 2 1"}});
    p->SetGolesProrroga(0, 0);
    p->SetGolesPenaltis(3, 4);
    ExpectAll({
        {"m:GetGolesPenalies(false) .. ' ' .. m:GetGolesPenalties(false) .. ' ' .. m.winner.id", "4 4 2"},
        {"m:GetGolesProrroga(true)", "0"},
    });
}

// A scorer's minute counts the first half's real length; a substitution's
// of extra time counts both halves' real lengths.
TEST_F(QvnWrapPartidoTest, MatchMinutesOfGoalsAndSubstitutions)
{
    CQvnPartido* p = Fixture("m");
    p->SetGoles(0, 0);
    p->SetEstado(1, true);
    p->GetPrimeraParte()->m_iDuracion = 47;
    p->GetSegundaParte()->m_iDuracion = 46;
    p->GetSegundaParte()->m_iMinuto = 10;
    Expose("scorer", m_pLocal->m_arrJugadores[9], "Jugador");
    ASSERT_EQ(m_tHost.Run("m:AddGoles(true, 1, scorer)"), "");
    p->SetEstado(2, true);
    p->GetSegundaParte()->GetCambios(true).push_back({m_pLocal->m_arrJugadores[3], m_pLocal->m_arrJugadores[12], 20});
    p->GetProrrogaPrimeraParte()->GetCambios(true).push_back(
        {m_pLocal->m_arrJugadores[4], m_pLocal->m_arrJugadores[13], 5});
    ExpectAll({
        {"m:GetGoleadores(true)[1].minuto", "57"},
        {"#m:GetGoleadores(true, true) .. ' ' .. #m:GetGoleadores(false)", "1 0"},
        {"m:GetCambios(true)[1].minuto .. ' ' .. m:GetCambios(true)[2].minuto", "65 98"},
        {"m:GetCambios(true)[2].jugadorEntra.id", std::to_string(m_pLocal->m_arrJugadores[13]->m_uId)},
        {"m.minutoActual", "10"},
    });
}

// How a match, or the tie it decides, was settled.
TEST_F(QvnWrapPartidoTest, ResolutionOfAMatchAndItsTie)
{
    struct SCase
    {
        const char* what;
        const char* key;
        uint32_t flags;
        int32_t home, away;     // this match
        int32_t firstH, firstA; // the first leg (-1: none)
        bool shootOut, finished;
        int32_t resolution;
    };
    const SCase cases[] = {
        {"not finished", "copa_es", 0, 2, 0, -1, -1, false, false, 0},
        {"shoot-out", "copa_es", 0, 1, 1, -1, -1, true, true, 4},
        {"goal difference", "copa_es", 0, 2, 1, -1, -1, false, true, 1},
        {"level, the first leg won away", "copa_es", 0x4, 1, 1, 0, 2, false, true, 1},
        {"away goals", "copa_es", 0x4, 1, 0, 2, 1, false, true, 2},
        {"league second leg", "liga_es", 0x4, 1, 1, 1, 1, false, true, 3},
        {"otherwise", "copa_es", 0, 1, 1, -1, -1, false, true, 5},
    };
    static CQvnPartido* s_pIda = nullptr;
    struct CFirstLeg : qvtest::CFixtureCompetitionCalls
    {
        CQvnPartido* PartidoIda(CQvnPartido*) override { return s_pIda; }
    } firstLeg;
    for (const SCase& c : cases)
    {
        CQvnPartido* p = Fixture("m", c.key, c.flags);
        s_pIda = nullptr;
        if (c.firstH >= 0)
        {
            s_pIda = CQvnPartido::Crear(CQvnDate(1, 8, 2012), 2, 1, 0x2, c.key, 0);
            s_pIda->SetGoles(c.firstH, c.firstA);
        }
        p->SetGoles(c.home, c.away);
        if (c.shootOut)
            p->SetGolesPenaltis(4, 2);
        if (c.finished)
            p->SetEstado(CQvnPartido::ESTADO_JUGADO, false);
        EXPECT_EQ(m_tHost.Eval("m.resolution"), std::to_string(c.resolution)) << c.what;
        EXPECT_EQ(m_tHost.Eval("m.partidoIda ~= nil"), c.firstH >= 0 ? "true" : "false") << c.what;
    }
    s_pIda = nullptr;
}

// Playing needs both clubs; a user's fixture starts with its first half.
TEST_F(QvnWrapPartidoTest, PlayingAFixtureNeedsBothClubs)
{
    CQvnPartido* p = Fixture("m");
    ASSERT_EQ(m_tHost.Run("m.equipoVisitante = 555 played = m:PlayPartido()"), "");
    EXPECT_EQ(m_tHost.Eval("played"), "false");
    EXPECT_EQ(p->GetNumPartes(), 0u);
    EXPECT_EQ(p->GetEstado(), 0);
    // Two computer clubs: the whole match at once.
    ASSERT_EQ(m_tHost.Run("m.equipoVisitante = 2 m:PlayPartido()"), "");
    EXPECT_EQ(p->GetEstado(), CQvnPartido::ESTADO_JUGADO);
    EXPECT_GE(p->GetNumPartes(), 2u);
    ExpectAll({
        {"math.abs(m.posesionLocal + m.posesionVisitante - 100) < 1e-3", "true"},
        {"m.resolution > 0", "true"},
    });
    // Without the match's period the break's substitutions are nothing to record.
    Fixture("n");
    EXPECT_EQ(m_tHost.Run("n:RegistrarTitularesIntermedio() n:RegistrarCambiosIntermedio()"), "");
}

// Goals added by a script: one by default, a scorer's for his own club, and
// counts with no sound outcome leave the match as it was.
TEST_F(QvnWrapPartidoTest, AddedGoalsAndTheirLimits)
{
    CQvnPartido* p = Fixture("m");
    ASSERT_EQ(m_tHost.Run("m:AddGoles(true)"), "");
    EXPECT_EQ(p->GetGoles(true), 0) << "no period yet";
    p->SetGoles(0, 0);
    Expose("away", m_pVisitante->m_arrJugadores[10], "Jugador");
    ASSERT_EQ(m_tHost.Run("m:AddGoles(true) m:AddGoles(true, 3, away) m:AddGoles(true, -1) m:AddGoles(false, 0)"), "");
    ExpectAll({
        {"m:GetGoles(true) .. ' ' .. m:GetGoles(false)", "1 3"},
        {"m:TimesInsideGoleadores(away, false) .. ' ' .. m:TimesInsideGoleadores(away, true, true)", "3 0"},
        // The drawn scorer is never the goalkeeper, squad position 0.
        {"m:GetGoleadores(true)[1].jugador.id ~= " + std::to_string(m_pLocal->m_arrJugadores[0]->m_uId), "true"},
    });
    ASSERT_EQ(m_tHost.Run("m:RemoveGoles() m:AddGoles(true, 100000)"), "");
    EXPECT_EQ(p->GetGoles(true), 99);
    EXPECT_EQ(p->GetGoleadores(true).size(), 99u);
    // A squad of one has no one to draw.
    Equipo(3)->AddJugador(Jugador(QVN_DEMARCACION_PORTERO, kMedio, 3));
    CQvnPartido* q = Fixture("n", "copa_es", 0, 3);
    q->SetGoles(0, 0);
    ASSERT_EQ(m_tHost.Run("n:AddGoles(true, 2)"), "");
    EXPECT_EQ(q->GetGoles(true), 0);
}
