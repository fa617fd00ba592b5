#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "assistant/QvnSIP.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/TransferTestWorld.h"
#include "screens/windows/QvnOfertaWindow.h"
#include "screens/windows/QvnPlayerWindow.h"
#include "screens/windows/QvnVerOfertasWin.h"

// The assistant's actions open the transfer windows of the screens.
class QvnTransferWindowsTest : public TransferWorld
{
protected:
    void SetUp() override
    {
        TransferWorld::SetUp();
        for (CQvnEquipo* e : {m_pClub, m_pOther})
            for (CQvnJugador* j : e->m_arrJugadores)
                m_tMain.m_mapJugadores[static_cast<int32_t>(j->m_uId)] = j;
        m_pSip = std::make_unique<CQvnSIP>(m_pUser);
    }
    void TearDown() override
    {
        m_pSip.reset();
        // The players are the world's, not the main object's.
        m_tMain.m_mapJugadores.clear();
        TransferWorld::TearDown();
    }
    bool Run(const char* action, CQvnJugador* j)
    {
        CQvnSIP::CMessage message;
        message.params.AddPlayer(j);
        return CQvnSIP::GetActions().at(CQvEString(action))(*m_pSip, message);
    }
    template <class T> T* Top()
    {
        for (uint32_t i = m_tUI.m_tUI.m_arrTopLevel.count; i-- > 0;)
            if (auto* t = dynamic_cast<T*>(m_tUI.m_tUI.m_arrTopLevel[i]))
                return t;
        return nullptr;
    }
    std::unique_ptr<CQvnSIP> m_pSip;
};

TEST_F(QvnTransferWindowsTest, TheCardActionOpensTheListedPlayersCard)
{
    CQvnJugador* j = Target();
    EXPECT_TRUE(Run("VerFicha", j));
    ASSERT_NE(Top<CQvnPlayerWindow>(), nullptr);
    EXPECT_EQ(Top<CQvnPlayerWindow>()->GetPlayer(), j);
    CQvnSIP::CMessage nobody;
    EXPECT_FALSE(CQvnSIP::GetActions().at(CQvEString("VerFicha"))(*m_pSip, nobody));
}

TEST_F(QvnTransferWindowsTest, TheOfferActionOpensTheWindowUnlessEverySlotIsTaken)
{
    CQvnJugador* j = Target();
    for (uint32_t i = 7; i < 14; ++i)
        OfferFor(m_pOther->GetJugadorPorTitularidad(i), CQvnOferta::STATE_EVAL_EQUIPO);
    EXPECT_FALSE(Run("HacerOferta", j));
    EXPECT_TRUE(Said("WIN_PLAYER_OFERTA_NOSLOT", 3));
    EXPECT_EQ(Top<CQvnOfertaWindow>(), nullptr);
    // An offer of his own for the player needs no slot: the window edits it.
    CQvnOferta* open = OfferFor(j, CQvnOferta::STATE_MEJORABLE);
    open->m_iFicha = 600000;
    EXPECT_TRUE(Run("HacerOferta", j));
    CQvnOfertaWindow* w = Top<CQvnOfertaWindow>();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->GetSendButton()->m_bEnabled);
    Settle();
    EXPECT_EQ(w->GetWorkingOffer().m_iFicha, 600000);
}

TEST_F(QvnTransferWindowsTest, TheOffersActionListsTheOffersMadeForThePlayer)
{
    CQvnJugador* j = At(3);
    auto* o = new CQvnOferta();
    o->m_uEquipo = 2;
    o->m_iState = CQvnOferta::STATE_EVAL_EQUIPO;
    j->AddOferta(o, false);
    m_tUI.MoveTo(300.0f, 200.0f);
    EXPECT_TRUE(Run("VerOferta", j));
    CQvnVerOfertasWin* list = Top<CQvnVerOfertasWin>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->GetPlayer(), j);
    Settle();
    EXPECT_NEAR(list->GetAbsBox().GetCenter().x, 960.0f, 0.5f);
}
