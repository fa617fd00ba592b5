#pragma once
// The transfer windows' world: the line-up world's manager and club (id 1,
// every contract to 2015, cash given by the test), another club (id 2) and
// the free agents (id 0), the manager as the club model's current user with
// his own staff, a calendar whose week the test sets, the texts of the keys
// the windows use (each key's text is the key), and the dialogs the staff
// would speak recorded instead of shown.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "assistant/QvnAssistantView.h"
#include "club/QvnFinanzasEquipoJugador.h"
#include "club/offers/QvnOferta.h"
#include "club/ports/QvnCalendarPort.h"
#include "club/ports/QvnManagerPort.h"
#include "club/staff/QvnDirectorDeportivo.h"
#include "core/QvETranslate.h"
#include "screens/LineupTestWorld.h"
#include "screens/QvnImageAtlas.h"
#include "screens/widgets/WidgetTestSupport.h"

struct STransferDialogs : IQvnAssistantView
{
    void ShowDialog(const CQvEString& text, int32_t category) override { said.emplace_back(text.c_str(), category); }
    std::vector<std::pair<std::string, int32_t>> said;
};

// The manager as the club model's current user; his staff are his own.
struct STransferManagers : IQvnManagerPort
{
    CQvnUser* GetUsuarioActual() override { return user; }
    CQvnUser* GetUsuario(int32_t i) override { return i == 0 ? user : nullptr; }
    int32_t GetNumUsuarios() override { return user ? 1 : 0; }
    CQvnEquipo* GetEquipoDeUsuario(CQvnUser* u) override { return u == user ? club : nullptr; }
    CQvnEmpleado* GetEmpleadoUsuario(CQvnUser* u, int32_t tipo) override
    {
        return u ? u->GetEmpleado(static_cast<uint32_t>(tipo)) : nullptr;
    }
    CQvnUser* user = nullptr;
    CQvnEquipo* club = nullptr;
};

struct STransferCalendar : IQvnCalendarPort
{
    CQvnDate GetFechaActual() override { return host->GetFechaActual(); }
    int32_t GetTemporadaActual() override { return host->GetTemporadaActual(); }
    int32_t GetTemporadaInicial() override { return host->GetTemporadaInicial(); }
    uint32_t GetSemanaActual() override { return week; }
    uint32_t GetTotalSemanas() override { return weeks; }
    IQvnCalendarPort* host = nullptr;
    uint32_t week = 0;
    uint32_t weeks = 52;
};

class TransferWorld : public LineupWorld
{
protected:
    void SetUp() override
    {
        LineupWorld::SetUp();
        for (const char* name : {"general\\dropdown_arrow_left", "general\\dropdown_arrow_right"})
            qvtest::CWidgetFixture::AddPicture(name, 16.0f, 16.0f);
        ManagerClub(18, false);
        for (CQvnJugador* j : m_pClub->m_arrJugadores)
            j->m_iFin = 2015;
        m_pClub->SetUserManaged();
        SetCash(100000000);
        m_pOther = Club(2, 18);
        for (CQvnJugador* j : m_pOther->m_arrJugadores)
        {
            j->m_iFin = 2015;
            j->m_iFicha = 1000000;
            j->m_iRescision = 10000000;
        }
        m_pLibres = Equipo(0);
        m_tManagers.user = m_pUser;
        m_tManagers.club = m_pClub;
        QvnSetManagerPort(&m_tManagers);
        m_tCalendar.host = &m_tClub;
        QvnSetCalendarPort(&m_tCalendar);
        m_pSavedView = &QvnAssistantView();
        QvnSetAssistantView(&m_tDialogs);
        for (const char* key : kTransferKeys)
            CQvETranslateTable::Get().Insert(key, key);
    }
    void TearDown() override
    {
        QvnAnim::StopAllHandlers();
        m_tUI.m_tUI.Release();
        // The offers are their players'; the world's players go without freeing them.
        for (const auto& j : m_vJugadores)
            j->RemoveOfertas(true);
        QvnSetAssistantView(m_pSavedView);
        CQvETranslateTable::Get().Clear();
        LineupWorld::TearDown();
        ClearImageAtlases();
    }

    void SetCash(int64_t cash) { m_pClub->GetFinanzas()->SetDineroCaja(cash); }
    CQvnEmpleadoDirectorDeportivo* Director()
    {
        return dynamic_cast<CQvnEmpleadoDirectorDeportivo*>(m_pUser->GetEmpleado(3));
    }
    // Another club's player, or a free agent, with a contract of that salary and clause.
    CQvnJugador* Target(int64_t salary = 1234567, int64_t clause = 20000000)
    {
        CQvnJugador* j = m_pOther->GetJugadorPorTitularidad(5);
        j->m_iFicha = salary;
        j->m_iRescision = clause;
        return j;
    }
    CQvnJugador* FreeAgent()
    {
        CQvnJugador* j = Jugador(QVN_DEMARCACION_DELANTEROCENTRO, SAtributos{70, 70, 70, 70, 70}, 0);
        j->m_iFicha = 500000;
        m_pLibres->AddJugador(j);
        return j;
    }
    // An offer of the manager's club for the player, registered with him.
    CQvnOferta* OfferFor(CQvnJugador* j, int32_t state, bool analysis = false)
    {
        auto* o = new CQvnOferta();
        o->m_uEquipo = 1;
        o->m_bAnalisis = analysis;
        o->m_iState = state;
        j->AddOferta(o, false);
        return o;
    }
    void ClickOn(const CQvEUIElement* e)
    {
        ASSERT_NE(e, nullptr);
        const CQvEVector2 c = e->GetAbsBox().GetCenter();
        m_tUI.Click(c.x, c.y);
    }
    void Settle(int frames = 20)
    {
        for (int i = 0; i < frames; ++i)
        {
            QvnAnim::UpdateHandlers(0.05f);
            m_tUI.m_tUI.FrameMove(0.05f);
        }
    }
    bool Said(const char* key, int32_t category) const
    {
        for (const auto& [text, who] : m_tDialogs.said)
            if (text == key && who == category)
                return true;
        return false;
    }

    static constexpr const char* kTransferKeys[] = {"WIN_PLAYER_OFERTA_NOSLOT",
                                                    "WIN_PLAYER_OFERTA_NOMONEY",
                                                    "WIN_PLAYER_CONFIRM_OFERTA",
                                                    "WIN_OFERTA_TITULO_RENOVACION",
                                                    "WIN_OFERTA_TITULO_JUGADOR",
                                                    "WIN_OFERTA_TITULO_EQUIPO",
                                                    "WIN_OFERTA_INCORPORACION_0",
                                                    "WIN_OFERTA_INCORPORACION_1",
                                                    "WIN_PLAYER_OFERTA_RETIRADA",
                                                    "WIN_PLAYER_OFERTA_PLANTILLA_COMPLETA",
                                                    "WIN_PLAYER_OFERTA_NO_EXTRACOMUNITARIO_1DIV",
                                                    "WIN_PLAYER_OFERTA_NO_EXTRACOMUNITARIO_2DIV",
                                                    "WIN_PLAYER_YA_HAY_OFERTA",
                                                    "WIN_PLAYER_OFERTA_NOSLOT_INVESTIGAR",
                                                    "WIN_PLAYER_DESPEDIR_PLANTILLA_CORTA",
                                                    "WIN_PLAYER_CONFIRM_ASCENDIDO",
                                                    "WIN_PLAYER_CONFIRM_DESCENDIDO",
                                                    "WIN_PLAYER_BTN_ASCENDER",
                                                    "WIN_PLAYER_BTN_DESCENDER",
                                                    "WIN_PLAYER_BTN_CEDIBLE",
                                                    "WIN_PLAYER_BTN_NO_CEDIBLE",
                                                    "WIN_PLAYER_BTN_TRANSFERIBLE",
                                                    "WIN_PLAYER_BTN_NO_TRANSFERIBLE",
                                                    "WIN_PLAYER_CONFIRM_DESPEDIR",
                                                    "INPUT_PLAYER_SELECCIONAR",
                                                    "WIN_VER_OFERTAS_CESION",
                                                    "WIN_VER_OFERTAS_BTN_ACCEPT",
                                                    "WIN_VER_OFERTAS_BTN_CANCEL",
                                                    "WIN_VER_OFERTAS_STATE"};

    CQvnEquipo* m_pOther = nullptr;
    CQvnEquipo* m_pLibres = nullptr;
    STransferManagers m_tManagers;
    STransferCalendar m_tCalendar;
    STransferDialogs m_tDialogs;
    IQvnAssistantView* m_pSavedView = nullptr;
};
