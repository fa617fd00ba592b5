#pragma once
// A small game for the line-up widgets' tests: the club model's world, a game
// main object whose current manager runs club 1, a current match of club 1 at
// home to club 2 whose facts (cards) the club model reads, the interface
// manager and a table manager on it.
#include <gtest/gtest.h>

#include "club/ClubTestWorld.h"
#include "club/ports/QvnMatchPort.h"
#include "game/QvnMain.h"
#include "game/QvnUser.h"
#include "matchsim/QvnPartePartido.h"
#include "matchsim/QvnPartido.h"
#include "screens/tables/QvnTablaManager.h"
#include "ui/QvnAnim.h"
#include "ui/UITestSupport.h"

// The current match and its facts as the club model reads them.
struct SLineupMatchPort : IQvnMatchPort
{
    const CQvnPartido* GetPartidoActual() override { return m_pPartido; }
    const SQvnMatchFacts* GetHechosPartido(const CQvnPartido* partido) override
    {
        return partido ? &partido->GetHechos() : nullptr;
    }
    CQvnPartido* m_pPartido = nullptr;
};

class LineupWorld : public ClubWorld
{
protected:
    void SetUp() override
    {
        ClubWorld::SetUp();
        CQvnPartido::DeleteAll();
        m_pSavedMain = g_pQvnMain;
        g_pQvnMain = &m_tMain;
        m_tMain.m_sCurrentScreen = "Scr_Alineacion";
        m_pUser = new CQvnUser();
        m_tMain.m_vecUsers.push_back(m_pUser);
        m_tMain.m_uCurrentUser = 0;
        QvnSetMatchPort(&m_tMatch);
        m_pManager = new CQvnTablaManager();
        m_tUI.m_tUI.AddElement(m_pManager);
    }
    void TearDown() override
    {
        QvnAnim::StopAllHandlers();
        m_tUI.m_tUI.Release();
        QvnSetMatchPort(nullptr);
        m_tMain.m_pPartidoActual = nullptr;
        // The clubs and the manager are the test's, not the game's.
        m_tMain.m_vecUsers.clear();
        if (m_pClub)
            m_pClub->m_pUser = nullptr;
        delete m_pUser;
        g_pQvnMain = m_pSavedMain;
        CQvnPartido::DeleteAll();
        ClubWorld::TearDown();
    }

    // A club on 4-4-2 with `size` players: the eleven at their demarcations, the rest forwards.
    CQvnEquipo* Club(int32_t id, uint32_t size)
    {
        const SAtributos medio{70, 70, 70, 70, 70};
        CQvnEquipo* e = Equipo(id);
        e->GetTactica().InitWithPredefinedEsquema(QVN_ESQPREDEF_442, SQvnCampo{435.0f, 621.0f, true});
        for (uint32_t i = 0; i < size; ++i)
            e->AddJugador(
                Jugador(i < 11 ? CQvnTactica::GetDemarcacionFromEsquema(QVN_ESQPREDEF_442, static_cast<int32_t>(i))
                               : QVN_DEMARCACION_DELANTEROCENTRO,
                        medio, id));
        return e;
    }
    // The manager's club of `size` players and, with a match, the current
    // match against a club of 18 that has recorded its line-ups.
    CQvnEquipo* ManagerClub(uint32_t size, bool withMatch)
    {
        m_pClub = Club(1, size);
        m_pClub->m_pUser = m_pUser;
        m_pUser->SetEquipoReference(m_pClub);
        if (withMatch)
        {
            m_pRival = Club(2, 18);
            m_pPartido = CQvnPartido::Crear(CQvnDate(1, 9, 2012), 1, 2, CQvnPartido::FLAG_LIGA, "liga_es", 1);
            m_pPartido->SetGoles(0, 0);
            m_pPartido->RegistrarTitularesIntermedio();
            m_tMatch.m_pPartido = m_pPartido;
            m_tMain.m_pPartidoActual = m_pPartido;
        }
        return m_pClub;
    }
    CQvnJugador* At(uint32_t index) const { return m_pClub->GetJugadorPorTitularidad(index); }
    // A red card for the player in the first half.
    void SendOff(CQvnJugador* j)
    {
        SEventoPartido e;
        e.jugador = j;
        e.minuto = 30;
        m_pPartido->GetPrimeraParte()->GetRojas(true).push_back(e);
        m_pPartido->AnotarTarjetas();
    }
    // A substitution the match recorded.
    void Substituted(CQvnJugador* off, CQvnJugador* on)
    {
        SCambioPartido c;
        c.jugadorSale = off;
        c.jugadorEntra = on;
        c.minuto = 40;
        m_pPartido->GetPrimeraParte()->GetCambios(true).push_back(c);
    }
    static void Injure(CQvnJugador* j) { j->SetLesion(10.0f, QVN_LESION_ROTURA_FIBRILAR); }

    qvtest::CUIFixture m_tUI;
    CQvnMain m_tMain;
    CQvnMain* m_pSavedMain = nullptr;
    CQvnUser* m_pUser = nullptr;
    SLineupMatchPort m_tMatch;
    CQvnTablaManager* m_pManager = nullptr;
    CQvnEquipo* m_pClub = nullptr;
    CQvnEquipo* m_pRival = nullptr;
    CQvnPartido* m_pPartido = nullptr;
};
