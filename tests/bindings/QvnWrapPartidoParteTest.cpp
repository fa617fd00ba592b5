// Below the scripts' match: a period's lists as references against the
// match's copies, a period driven step by step, sendings-off, and the
// match's man-marking with its validation.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bindings/MatchBindingWorld.h"
#include "club/QvnJugador.h"
#include "matchsim/QvnMarcajes.h"

namespace {
class QvnWrapPartidoParteTest : public MatchBindingWorld
{
protected:
    // A first half under way, its goal by the home number 10 at minute 12.
    CQvnPartido* Half(const char* name)
    {
        CQvnPartido* p = Fixture(name);
        p->SetGoles(0, 0);
        p->GetPrimeraParte()->m_iMinuto = 12;
        p->GetPrimeraParte()->RegistrarGol(m_pLocal->m_arrJugadores[9], 0, true, nullptr);
        return p;
    }
};
} // namespace

// Through the period a goal is the period's own record; through the match
// it is the script's copy.
TEST_F(QvnWrapPartidoParteTest, PeriodListsAreReferencesAndMatchListsCopies)
{
    CQvnPartido* p = Half("m");
    ASSERT_EQ(m_tHost.Run("h = m.primeraParte ref = h:GetGoleadores(true)[1] copy = m:GetGoleadores(true)[1] "
                          "ref.tipoGol = 2 copy.minuto = 80 copy.tipoGol = 1"),
              "");
    const SEventoPartido& goal = p->GetPrimeraParte()->GetGoleadores(true)[0];
    EXPECT_EQ(goal.tipoGol, 2);
    EXPECT_EQ(goal.minuto, 12);
    ExpectAll({
        {"h:GetGoleadores(true)[1].tipoGol .. ' ' .. m:GetGoleadores(true)[1].minuto", "2 12"},
        {"copy.minuto .. ' ' .. copy.tipoGol", "80 1"},
        {"ref.jugador.id", std::to_string(m_pLocal->m_arrJugadores[9]->m_uId)},
        {"ref.asistente", "nil"},
        {"h:GetGoles(true) .. ' ' .. h:TimesInsideGoleadores(ref.jugador, true)", "1 1"},
    });
    // A player set through a reference is the record's; nil is no player.
    ASSERT_EQ(m_tHost.Run("ref.asistente = ref.jugador ref.jugador = nil"), "");
    EXPECT_EQ(goal.asistente, m_pLocal->m_arrJugadores[9]);
    EXPECT_EQ(goal.jugador, nullptr);

    // The goals removed: the held reference names nothing, the copy stays.
    ASSERT_EQ(m_tHost.Run("m:RemoveGoles()"), "");
    EXPECT_TRUE(Fails("return ref.tipoGol", "Null object reference (QvnWrapPartido::tipoGol)"));
    EXPECT_TRUE(Fails("ref.tipoGol = 0", "Null object reference (QvnWrapPartido::tipoGol)"));
    EXPECT_EQ(m_tHost.Eval("copy.minuto"), "80");
    // A list that grew leaves a held element naming nothing, never moved storage.
    ASSERT_EQ(m_tHost.Run("m:AddGoles(true) first = h:GetGoleadores(true)[1] m:AddGoles(true, 20)"), "");
    EXPECT_TRUE(Fails("return first.minuto", "Null object reference (QvnWrapPartido::minuto)"));
    EXPECT_EQ(m_tHost.Eval("#h:GetGoleadores(true)"), "21");

    // Substitutions the same way: a change through the period is the match's.
    p->GetPrimeraParte()->GetCambios(false).push_back(
        {m_pVisitante->m_arrJugadores[4], m_pVisitante->m_arrJugadores[12], 30});
    ASSERT_EQ(m_tHost.Run("c = h:GetCambios(false)[1] c.minuto = 31 cc = m:GetCambios(false)[1] cc.minuto = 2 "
                          "cc.jugadorEntra = nil"),
              "");
    EXPECT_EQ(p->GetPrimeraParte()->GetCambios(false)[0].minuto, 31);
    EXPECT_EQ(p->GetPrimeraParte()->GetCambios(false)[0].jugadorEntra, m_pVisitante->m_arrJugadores[12]);
    EXPECT_EQ(m_tHost.Eval("c.jugadorSale.id"), std::to_string(m_pVisitante->m_arrJugadores[4]->m_uId));

    // The record gone: its periods, their elements and its marking read as no object.
    ASSERT_EQ(m_tHost.Run("g = h:GetGoleadores(true)[2] mk = m.marcajes"), "");
    CQvnPartido::DeleteAll();
    const std::pair<std::string, std::string> gone[] = {
        {"return m.id", "Null object reference (QvnWrapPartido::id)"},
        {"return h:GetGoles(true)", "Null object reference (QvnWrapPartido::QvnWrapPartePartido::GetGoles)"},
        {"return g.minuto", "Null object reference (QvnWrapPartido::minuto)"},
        {"return c.minuto", "Null object reference (QvnWrapPartido::minuto)"},
        {"return mk:GetMarcajes(true)", "Null object reference (QvnWrapPartido::QvnWrapMarcajes::GetMarcajes)"},
    };
    for (const auto& [chunk, text] : gone)
        EXPECT_TRUE(Fails(chunk, text)) << chunk;
    EXPECT_EQ(m_tHost.Eval("copy.tipoGol .. ' ' .. cc.minuto"), "1 2");
}

// Two yellow cards send a player off once, listed after the red cards with
// his first booking; the counts see both.
TEST_F(QvnWrapPartidoParteTest, BookedTwiceIsSentOffOnceAfterTheReds)
{
    CQvnPartido* p = Fixture("m");
    p->SetGoles(0, 0);
    CQvnPartePartido* half = p->GetPrimeraParte();
    CQvnJugador* booked = m_pLocal->m_arrJugadores[4];
    CQvnJugador* red = m_pLocal->m_arrJugadores[6];
    half->GetAmarillas(true).push_back({booked, 10, 0, nullptr});
    half->GetRojas(true).push_back({red, 20, 0, nullptr});
    half->GetAmarillas(true).push_back({booked, 30, 0, nullptr});
    Expose("booked", booked, "Jugador");
    Expose("red", red, "Jugador");
    ASSERT_EQ(m_tHost.Run("h = m.primeraParte"), "");
    for (const char* owner : {"m", "h"})
    {
        SCOPED_TRACE(owner);
        const std::string o = owner;
        ExpectAll({
            {"#" + o + ":GetExpulsados(true)", "2"},
            {o + ":GetExpulsados(true)[1].jugador.id", std::to_string(red->m_uId)},
            {o + ":GetExpulsados(true, false)[2].minuto", "10"},
            {o + ":TimesInsideAmarillas(booked, true) .. ' ' .. " + o + ":TimesInsideRojas(red, true, true)", "2 1"},
            {o + ":TimesInsideAmarillas(booked, false) .. ' ' .. " + o + ":TimesInsideLesionados(nil, true)", "0 0"},
            {o + ":" + (o == "m" ? "TimesInsideExpulsados" : "TimesInsideExpulsiones") + "(booked, true)", "1"},
            {"#" + o + ":GetAmarillas(true) .. ' ' .. #" + o + ":GetRojas(true) .. ' ' .. #" + o +
                 ":GetLesionados(true)",
             "2 1 0"},
        });
    }
    // The period's sendings-off are the script's own copies.
    ASSERT_EQ(m_tHost.Run("x = h:GetExpulsados(true)[2] x.minuto = 77"), "");
    EXPECT_EQ(half->GetAmarillas(true)[0].minuto, 10);
}

// The simulation's three steps for a period, as the scripts drive them.
TEST_F(QvnWrapPartidoParteTest, APeriodDrivenStepByStep)
{
    CQvnPartido* p = Fixture("m");
    p->SetGoles(0, 0);
    ASSERT_EQ(m_tHost.Run("h = m.primeraParte"), "");
    ExpectAll({
        {"h.minutoActual .. ' ' .. tostring(h:HaTerminado())", "0 false"},
        {"h.posesionLocal + h.posesionVisitante", "100"},
    });
    ASSERT_EQ(m_tHost.Run("h:PrePartePartido() steps = 0 while h:CalcularProximoEvento() and steps < 1000 do "
                          "steps = steps + 1 end h:ApplyResult()"),
              "");
    const CQvnPartePartido* half = p->GetPrimeraParte();
    EXPECT_TRUE(half->HaTerminado());
    ExpectAll({
        {"steps > 0 and steps < 1000", "true"},
        {"tostring(h:HaTerminado())", "true"},
        {"h.minutoActual == " + std::to_string(half->m_iMinuto), "true"},
        {"math.abs(h.posesionLocal + h.posesionVisitante - 100) < 1e-3", "true"},
        {"h:GetGoles(true) .. ' ' .. h:GetGoles(false)",
         std::to_string(half->GetGoles(true)) + " " + std::to_string(half->GetGoles(false))},
        // A finished period has no next event.
        {"h:CalcularProximoEvento()", "false"},
    });
    EXPECT_TRUE(Fails("h.posesionLocal = 1", "Can't modify a read-only property (QvnWrapPartido::posesionLocal)"));
    EXPECT_TRUE(Fails("h.minutoActual = 1", "Can't modify a read-only property (QvnWrapPartido::minutoActual)"));
    EXPECT_TRUE(
        Fails("h:Set_posesionVistante(1)", "Can't modify a read-only property (QvnWrapPartido::posesionVistante)"));
}

// Marking pairs by the marker's side; queries drop the pairs that no longer
// hold (cells that do not face, a substitute); copies of pairs change nothing.
TEST_F(QvnWrapPartidoParteTest, ManMarkingListsValidationAndPairs)
{
    CQvnPartido* p = Fixture("m");
    // Each side's line-up index i sits at its cell of the 4-4-2; a pair holds
    // while the two cells face each other within one cell.
    const auto faces = [](CQvnEquipo* a, int32_t i, CQvnEquipo* b, int32_t k) {
        int32_t xa = 0, ya = 0, xb = 0, yb = 0;
        a->GetTactica().GetCasilla(i, xa, ya);
        b->GetTactica().GetCasilla(k, xb, yb);
        return std::abs(xa + xb - 11) <= 1 && std::abs(ya + yb - 10) <= 1;
    };
    int32_t facing = -1, apart = -1;
    for (int32_t k = 0; k < 11; ++k)
    {
        if (faces(m_pLocal, 9, m_pVisitante, k) && facing < 0)
            facing = k;
        if (!faces(m_pLocal, 9, m_pVisitante, k) && apart < 0)
            apart = k;
    }
    ASSERT_GE(facing, 0);
    ASSERT_GE(apart, 0);
    Expose("striker", m_pLocal->m_arrJugadores[9], "Jugador");
    Expose("marked", m_pVisitante->m_arrJugadores[facing], "Jugador");
    Expose("far", m_pVisitante->m_arrJugadores[apart], "Jugador");
    Expose("awayMarker", m_pVisitante->m_arrJugadores[facing], "Jugador");
    Expose("sub", m_pLocal->m_arrJugadores[14], "Jugador");
    ASSERT_EQ(m_tHost.Run("mk = m.marcajes mk:AddMarcaje(striker, marked) mk:AddMarcaje(striker, marked) "
                          "mk:AddMarcaje(awayMarker, striker) mk:AddMarcaje(striker, far) mk:AddMarcaje(sub, marked)"),
              "");
    // Added without validation: home pairs by the marker's club.
    EXPECT_EQ(p->GetMarcajes().m_arrLocal.size(), 4u);
    EXPECT_EQ(p->GetMarcajes().m_arrVisitante.size(), 1u);
    ExpectAll({
        // The query drops the pair of cells apart and the substitute's.
        {"#mk:GetMarcajes(true) .. ' ' .. #mk:GetMarcajes(false)", "2 1"},
        {"mk:GetMarcajes(false)[1].jugadorMarcador.id", std::to_string(m_pVisitante->m_arrJugadores[facing]->m_uId)},
        {"tostring(mk:IsMarcador(striker)) .. ' ' .. tostring(mk:IsMarcado(marked))", "true true"},
        {"tostring(mk:IsMarcado(striker)) .. ' ' .. tostring(mk:IsMarcador(far))", "true false"},
        {"#mk:GetMarcajesJugadorMarcado(marked)", "2"},
        {"mk:GetMarcajeJugadorMarcador(striker).jugadorMarcado.id",
         std::to_string(m_pVisitante->m_arrJugadores[facing]->m_uId)},
        // Someone who marks nobody: the empty pair.
        {"tostring(mk:GetMarcajeJugadorMarcador(far).jugadorMarcador) .. ' ' .. "
         "tostring(mk:GetMarcajeJugadorMarcador(far).jugadorMarcado)",
         "nil nil"},
    });
    EXPECT_EQ(p->GetMarcajes().m_arrLocal.size(), 2u);

    // A copy changed names another pair: removing by it leaves the first.
    ASSERT_EQ(m_tHost.Run("pair = mk:GetMarcajes(true)[1] pair.jugadorMarcado = far mk:RemoveMarcaje(pair)"), "");
    EXPECT_EQ(p->GetMarcajes().m_arrLocal.size(), 2u);
    // The duplicate goes twice with one removal.
    ASSERT_EQ(m_tHost.Run("pair.jugadorMarcado = marked mk:RemoveMarcaje(pair)"), "");
    EXPECT_TRUE(p->GetMarcajes().m_arrLocal.empty());
    ASSERT_EQ(m_tHost.Run("mk:AddMarcaje(striker, marked) mk:AddMarcaje(awayMarker, striker) "
                          "mk:RemoveMarcajeMarcador(striker) mk:RemoveMarcajesMarcado(striker)"),
              "");
    EXPECT_TRUE(p->GetMarcajes().m_arrLocal.empty());
    EXPECT_TRUE(p->GetMarcajes().m_arrVisitante.empty());

    const std::pair<std::string, std::string> errors[] = {
        {"mk:AddMarcaje(striker, nil)", "Null object reference (QvnWrapPartido::QvnWrapMarcajes::AddMarcaje)"},
        {"mk:RemoveMarcaje(nil)", "Null object reference (QvnWrapPartido::QvnWrapMarcajes::RemoveMarcaje)"},
        {"mk:IsMarcado(nil)", "Null object reference (QvnWrapPartido::QvnWrapMarcajes::IsMarcado)"},
        {"pair.jugadorMarcador = nil",
         "Null object reference (QvnWrapPartido::QvnWrapMarcajeIndividual::Set_jugadorMarcador)"},
    };
    for (const auto& [chunk, text] : errors)
        EXPECT_TRUE(Fails(chunk, text)) << chunk;
    EXPECT_EQ(m_tHost.Eval("pair.jugadorMarcador.id"), std::to_string(m_pLocal->m_arrJugadores[9]->m_uId));
}

// A match and a period a coroutine took lean on the same anchors: once the
// record is gone they read as no object too.
TEST_F(QvnWrapPartidoParteTest, ValuesTakenInACoroutineReadAsNoObjectOnceGone)
{
    Half("m");
    ASSERT_EQ(m_tHost.Run("coroutine.wrap(function() rawset(_G, 'held', Partido.Get(m.id)) "
                          "rawset(_G, 'hp', held.primeraParte) rawset(_G, 'hg', hp:GetGoleadores(true)[1]) end)()"),
              "");
    EXPECT_EQ(m_tHost.Eval("hp:GetGoles(true) .. ' ' .. hg.minuto"), "1 12");
    CQvnPartido::DeleteAll();
    EXPECT_TRUE(Fails("return held.id", "Null object reference (QvnWrapPartido::id)"));
    EXPECT_TRUE(Fails("return hp:GetGoles(true)", "Null object reference"));
    EXPECT_TRUE(Fails("return hg.minuto", "Null object reference (QvnWrapPartido::minuto)"));
}
