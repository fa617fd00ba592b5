#include <gtest/gtest.h>

#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/QvnUIScrollFrame.h"
#include "screens/widgets/TransferTestWorld.h"
#include "screens/windows/QvnPlayerWindow.h"
#include "screens/windows/QvnVerOfertasWin.h"

class QvnVerOfertasWinTest : public TransferWorld
{
protected:
    // An offer of another club (id 2) for the manager's player, or of the manager's club for another's.
    CQvnOferta* Offer(CQvnJugador* j, uint32_t club, int32_t state)
    {
        auto* o = new CQvnOferta();
        o->m_uEquipo = club;
        o->m_iState = state;
        o->m_iFicha = 700000;
        o->m_iYears = 2;
        j->AddOferta(o, false);
        return o;
    }
    // The list's rows, top to bottom.
    std::vector<CQvEUIElement*> Rows(CQvnVerOfertasWin* w)
    {
        return {w->GetList()->GetContent()->m_aChildren.begin(), w->GetList()->GetContent()->m_aChildren.end()};
    }
    template <class T> static T* Find(CQvEUIElement* e)
    {
        if (auto* t = dynamic_cast<T*>(e))
            return t;
        for (CQvEUIElement* c : e->m_aChildren)
            if (T* t = Find<T>(c))
                return t;
        return nullptr;
    }
    static CQvEUIElement* FindAttr(CQvEUIElement* e, const char* attr)
    {
        if (e->HasAttr(attr))
            return e;
        for (CQvEUIElement* c : e->m_aChildren)
            if (CQvEUIElement* f = FindAttr(c, attr))
                return f;
        return nullptr;
    }
    static void FindAll(CQvEUIElement* e, const char* attr, std::vector<CQvEUIElement*>& out)
    {
        if (e->HasAttr(attr))
            out.push_back(e);
        for (CQvEUIElement* c : e->m_aChildren)
            FindAll(c, attr, out);
    }
};

TEST_F(QvnVerOfertasWinTest, AnalysesAndRejectedOffersLeaveNothingToShow)
{
    CQvnJugador* j = Target();
    Offer(j, 1, CQvnOferta::STATE_ANA_CONVERSANDO)->m_bAnalisis = true;
    Offer(j, 1, CQvnOferta::STATE_RECHAZA_EQUIPO);
    Offer(j, 2, CQvnOferta::STATE_RECHAZA_OTRA);
    EXPECT_EQ(CQvnVerOfertasWin::Show(j, CQvEVector2(100.0f, 100.0f)), nullptr);
    Settle();
    for (CQvEUIElement* e : m_tUI.m_tUI.m_arrTopLevel)
        EXPECT_EQ(dynamic_cast<CQvnVerOfertasWin*>(e), nullptr);
}

TEST_F(QvnVerOfertasWinTest, OffersBeingSentShowOnlyTheManagersOwn)
{
    CQvnJugador* j = Target();
    Offer(j, 1, CQvnOferta::STATE_ENVIANDO);
    Offer(j, 3, CQvnOferta::STATE_ENVIANDO);
    Offer(j, 3, CQvnOferta::STATE_MEJORABLE);
    CQvnVerOfertasWin* w = CQvnVerOfertasWin::Show(j, CQvEVector2(100.0f, 100.0f));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->GetNumShown(), 2u);
    // Nobody answers from this list: every row shows its state.
    EXPECT_EQ(Find<CQvnUIBoxButton>(w->GetList()->GetContent()), nullptr);
}

TEST_F(QvnVerOfertasWinTest, AnOfferForTheManagersPlayerIsAnsweredAndTheListBuiltAgain)
{
    CQvnJugador* mine = At(9);
    CQvnOferta* waiting = Offer(mine, 2, CQvnOferta::STATE_EVAL_EQUIPO);
    CQvnOferta* improvable = Offer(mine, 2, CQvnOferta::STATE_MEJORABLE);
    improvable->m_arrJugadores.Append(m_pOther->GetJugadorPorTitularidad(1)->m_uId);
    improvable->m_arrJugadores.Append(m_pOther->GetJugadorPorTitularidad(2)->m_uId);
    CQvnVerOfertasWin* w = CQvnVerOfertasWin::Show(mine, CQvEVector2(100.0f, 100.0f));
    ASSERT_NE(w, nullptr);
    int changes = 0;
    w->SetCallbackSlot(
        CQvEUIElement::OnChangeValue, [](CQvEUIElement*, void* n) { ++*static_cast<int*>(n); }, &changes);
    Settle();
    std::vector<CQvEUIElement*> rows = Rows(w);
    ASSERT_EQ(rows.size(), 2u);
    // The waiting offer carries the answers; the improvable one its state and two links.
    std::vector<CQvEUIElement*> answers;
    FindAll(rows[0], "oferta", answers);
    EXPECT_EQ(answers.size(), 2u);
    EXPECT_EQ(FindAttr(rows[1], "oferta"), nullptr);
    std::vector<CQvEUIElement*> links;
    FindAll(rows[1], "player_id", links);
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[1]->GetAttr("player_id")->m_iValue, m_pOther->GetJugadorPorTitularidad(2)->m_uId);

    // Accept is the second button of the row.
    CQvEUIElement* accept = answers[0]->m_vPos.x < answers[1]->m_vPos.x ? answers[0] : answers[1];
    ClickOn(accept);
    EXPECT_EQ(waiting->m_iState, CQvnOferta::STATE_EVAL_JUGADOR);
    EXPECT_EQ(changes, 1);
    Settle();
    rows = Rows(w);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(FindAttr(rows[0], "oferta"), nullptr);

    // A link opens that player's card.
    links.clear();
    FindAll(rows[1], "player_id", links);
    ASSERT_EQ(links.size(), 2u);
    ClickOn(links[1]);
    CQvnPlayerWindow* card = nullptr;
    for (CQvEUIElement* e : m_tUI.m_tUI.m_arrTopLevel)
        if (auto* c = dynamic_cast<CQvnPlayerWindow*>(e))
            card = c;
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetPlayer(), m_pOther->GetJugadorPorTitularidad(2));
}

TEST_F(QvnVerOfertasWinTest, RejectingTheLastOfferClosesTheList)
{
    CQvnJugador* mine = At(9);
    CQvnOferta* waiting = Offer(mine, 2, CQvnOferta::STATE_EVAL_EQUIPO);
    CQvnVerOfertasWin* w = CQvnVerOfertasWin::Show(mine, CQvEVector2(100.0f, 100.0f));
    ASSERT_NE(w, nullptr);
    Settle();
    std::vector<CQvEUIElement*> answers;
    FindAll(w->GetList()->GetContent(), "oferta", answers);
    ASSERT_EQ(answers.size(), 2u);
    CQvEUIElement* cancel = answers[0]->m_vPos.x < answers[1]->m_vPos.x ? answers[1] : answers[0];
    ClickOn(cancel);
    EXPECT_EQ(waiting->m_iState, CQvnOferta::STATE_RECHAZA_EQUIPO);
    Settle();
    EXPECT_FALSE(m_tUI.m_tUI.IsAdded(w, false));
}

TEST_F(QvnVerOfertasWinTest, TheLastOfALongListCanBeScrolledIntoView)
{
    CQvnJugador* j = Target();
    for (int i = 0; i < 6; ++i)
        Offer(j, 3, CQvnOferta::STATE_MEJORABLE);
    CQvnVerOfertasWin* w = CQvnVerOfertasWin::Show(j, CQvEVector2(100.0f, 100.0f));
    ASSERT_NE(w, nullptr);
    Settle();
    CQvnUIScrollFrame* list = w->GetList();
    CQvEUIElement* last = Rows(w).back();
    EXPECT_GE(list->GetContent()->m_fHeight, last->m_vPos.y + last->m_fHeight);
    // Wheel notches down until the list stops.
    const CQvEVector2 c = list->GetAbsBox().GetCenter();
    m_tUI.MoveTo(c.x, c.y);
    for (int i = 0; i < 200; ++i)
    {
        m_tUI.m_tUI.OnMouseWheel(-120);
        m_tUI.m_tUI.FrameMove(1.0f / 60.0f);
    }
    for (int i = 0; i < 200; ++i)
        m_tUI.m_tUI.FrameMove(1.0f / 60.0f);
    EXPECT_LE(last->GetAbsBox().max.y, list->GetAbsBox().max.y + 0.5f);
    EXPECT_GE(last->GetAbsBox().min.y, list->GetAbsBox().min.y);
}

TEST_F(QvnVerOfertasWinTest, AListWhosePlayerLeftTheGameAnswersNothingAndCloses)
{
    CQvnJugador* mine = At(9);
    CQvnOferta* waiting = Offer(mine, 2, CQvnOferta::STATE_EVAL_EQUIPO);
    CQvnVerOfertasWin* w = CQvnVerOfertasWin::Show(mine, CQvEVector2(100.0f, 100.0f));
    ASSERT_NE(w, nullptr);
    int changes = 0;
    w->SetCallbackSlot(
        CQvEUIElement::OnChangeValue, [](CQvEUIElement*, void* n) { ++*static_cast<int*>(n); }, &changes);
    Settle();
    std::vector<CQvEUIElement*> answers;
    FindAll(w->GetList()->GetContent(), "oferta", answers);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(w->GetLivePlayer(), mine);
    // The game no longer has him under his id (a game loaded or started frees every footballer and his offers).
    m_tClub.m_mapJugadores.erase(mine->m_uId);
    EXPECT_EQ(w->GetLivePlayer(), nullptr);
    CQvEUIElement* accept = answers[0]->m_vPos.x < answers[1]->m_vPos.x ? answers[0] : answers[1];
    ClickOn(accept);
    EXPECT_EQ(waiting->m_iState, CQvnOferta::STATE_EVAL_EQUIPO) << "the offer is not answered";
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(w->IsClosing()) << "the list goes";
    m_tClub.m_mapJugadores[mine->m_uId] = mine;
}
