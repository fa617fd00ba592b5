#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screens/LineupTestWorld.h"
#include "screens/QvnImageAtlas.h"
#include "screens/widgets/WidgetTestSupport.h"
#include "screens/widgets/pitch/QvnUICampoTacticas.h"

namespace {

void CountEvent(CQvEUIElement*, void* counter) { ++*static_cast<int*>(counter); }

} // namespace

class QvnUICampoTacticasTest : public LineupWorld
{
protected:
    void SetUp() override
    {
        LineupWorld::SetUp();
        qvtest::CWidgetFixture::AddPicture("shields\\ShirtsPreviewBackgroundAA", 40.0f, 56.0f);
        qvtest::CWidgetFixture::AddPicture("tacticas\\campo", 240.0f, 360.0f);
        ManagerClub(18, true);
        m_pCampo = new CQvnUICampoTacticas();
        m_pCampo->m_vPos = CQvEVector2(100.0f, 100.0f);
        m_tUI.m_tUI.AddElement(m_pCampo);
        m_pCampo->SetEquipo(m_pClub);
        for (const char* e : {"campo_jugador_en_casilla", "campo_swap_titulares", "figurine_pressed"})
            m_pCampo->AddEventHandler(e, &CountEvent, &m_mapEvents[e]);
    }
    void TearDown() override
    {
        LineupWorld::TearDown();
        ClearImageAtlases();
    }
    CQvnUIFigurineTacticas* Figurine(uint32_t index) { return m_pCampo->m_arrFigurines[index]; }
    CQvEVector2 Centre(const SQvnCasilla& s) { return m_pCampo->GetAbsPosition() + m_pCampo->SquareCentre(s); }
    void Settle()
    {
        for (int i = 0; i < 40; ++i)
            QvnAnim::UpdateHandlers(0.05f);
    }
    // A drag by the mouse: pressed on the figurine, held a frame, carried, released.
    void Drag(uint32_t index, const SQvnCasilla& to)
    {
        const CQvEVector2 from = Figurine(index)->GetAbsPosition(4);
        m_tUI.MoveTo(from.x, from.y);
        m_tUI.m_tUI.OnMouseButton(0, true);
        m_tUI.m_tUI.FrameMove(0.0f);
        m_tUI.m_tUI.FrameMove(0.0f);
        const CQvEVector2 target = Centre(to);
        m_tUI.MoveTo(target.x, target.y);
        m_tUI.MoveTo(target.x, target.y);
        m_tUI.m_tUI.OnMouseButton(0, false);
        m_tUI.m_tUI.FrameMove(0.0f);
        Settle();
    }

    CQvnUICampoTacticas* m_pCampo = nullptr;
    std::map<std::string, int> m_mapEvents;
};

TEST_F(QvnUICampoTacticasTest, SquaresOfThePitchAndTheirRatingLevels)
{
    EXPECT_FLOAT_EQ(m_pCampo->m_fWidth, 462.0f);
    EXPECT_FLOAT_EQ(m_pCampo->m_fHeight, 692.0f);
    const SQvnCasilla topRight = m_pCampo->SquareAt(CQvEVector2(461.0f, 0.0f));
    EXPECT_EQ(topRight.line, 11);
    EXPECT_EQ(topRight.lane, 10);
    const SQvnCasilla bottomLeft = m_pCampo->SquareAt(CQvEVector2(0.0f, 691.0f));
    EXPECT_EQ(bottomLeft.line, 0);
    EXPECT_EQ(bottomLeft.lane, 0);
    const SQvnCasilla middle = m_pCampo->SquareAt(m_pCampo->SquareCentre({6, 4}));
    EXPECT_EQ(middle.line, 6);
    EXPECT_EQ(middle.lane, 4);
    // Eleven figurines at their squares, in line-up order.
    ASSERT_EQ(m_pCampo->m_arrFigurines.count, 11u);
    for (uint32_t i = 0; i < 11; ++i)
    {
        int32_t line = 0, lane = 0;
        m_pClub->GetTactica().GetCasilla(static_cast<int32_t>(i), line, lane);
        EXPECT_EQ(Figurine(i)->m_pJugador, At(i));
        EXPECT_EQ(Figurine(i)->m_tCasilla.line, line);
        EXPECT_EQ(Figurine(i)->m_tCasilla.lane, lane);
    }

    float values[12][11];
    int32_t levels[12][11];
    const auto fill = [&values](float v) {
        for (auto& row : values)
            for (float& x : row)
                x = v;
    };
    // Range 0: above the lowest is level 3, at the lowest 0.
    fill(0.5f);
    values[6][3] = 0.7f;
    CQvnUICampoTacticas::ComputeLevels(values, 0.5f, levels);
    EXPECT_EQ(levels[6][3], 3);
    EXPECT_EQ(levels[2][2], 0);
    // A negative range: every square above low + 3/4 of it is level 3.
    CQvnUICampoTacticas::ComputeLevels(values, 0.3f, levels);
    EXPECT_EQ(levels[2][2], 3);
    // The goalkeeper's square never sets the floor; the floor never exceeds 1.
    fill(1.2f);
    values[0][5] = 0.1f;
    values[4][4] = 1.15f;
    CQvnUICampoTacticas::ComputeLevels(values, 1.2f, levels);
    EXPECT_EQ(levels[3][3], 3);
    EXPECT_EQ(levels[0][5], 0);
    // An ordinary spread: the four bands.
    fill(0.2f);
    values[1][1] = 0.45f;
    values[1][2] = 0.65f;
    values[1][3] = 0.9f;
    CQvnUICampoTacticas::ComputeLevels(values, 1.0f, levels);
    EXPECT_EQ(levels[1][1], 1);
    EXPECT_EQ(levels[1][2], 2);
    EXPECT_EQ(levels[1][3], 3);
    EXPECT_EQ(levels[5][5], 0);
}

TEST_F(QvnUICampoTacticasTest, AFormationWithNobodyUpFrontShowsTheFrontWarning)
{
    EXPECT_EQ(m_pCampo->m_arrImbalance.count, 0u) << "a 4-4-2 covers every zone";
    // A custom formation: goalkeeper, a back four, six midfielders, nobody beyond line 8.
    CQvnTactica& t = m_pClub->GetTactica();
    t.m_iNumPredefEsquema = QVN_ESQ_PERSONALIZADO;
    TQvEDArray<TPlayerPos> squares;
    const int32_t cells[11][2] = {{0, 5}, {2, 1}, {2, 3}, {2, 7}, {2, 9}, {6, 0},
                                  {6, 2}, {6, 5}, {6, 8}, {8, 4}, {8, 6}};
    for (const auto& c : cells)
        squares.Append(TPlayerPos{c[0], c[1]});
    t.m_arrTacticaPers.Append(squares);
    t.m_uEsquemaPersSel = 0;
    m_pCampo->PlaceFigurines(false);
    CQvEUIElement* front = m_pCampo->FindChild("imbalance_0");
    ASSERT_NE(front, nullptr);
    EXPECT_EQ(front->m_pParent, m_pCampo->m_pOverlay);
    EXPECT_FLOAT_EQ(front->m_vPos.x, 3.0f * 462.0f / 11.0f);
    EXPECT_FLOAT_EQ(front->m_vPos.y, 0.0f);
    EXPECT_FLOAT_EQ(front->m_fWidth, 5.0f * 462.0f / 11.0f);
    EXPECT_FLOAT_EQ(front->m_fHeight, 3.0f * 692.0f / 12.0f);
    EXPECT_EQ(front->GetOrCreateState("on").m_tColorFill.a, 0.4f);
}

TEST_F(QvnUICampoTacticasTest, FigurinesAnswerPressesDragsAndDrops)
{
    // A press and a release in one frame select without a drag or a drop.
    const CQvEVector2 at = Figurine(3)->GetAbsPosition(4);
    m_tUI.Click(at.x, at.y);
    EXPECT_EQ(Figurine(3)->m_iState, 1);
    EXPECT_EQ(m_pCampo->m_iState, 1);
    EXPECT_EQ(m_pCampo->m_uSelected, 3u);
    EXPECT_EQ(Figurine(4)->m_iState, 0) << "the others are dimmed";
    EXPECT_EQ(m_mapEvents["figurine_pressed"], 1);
    // Held for a frame it is dragged; dropped on an empty square it plays there.
    const SQvnCasilla empty{7, 5};
    bool found = true;
    ASSERT_EQ(m_pCampo->FigurineAt(empty, found), nullptr);
    CQvnJugador* moved = At(5);
    Drag(5, empty);
    EXPECT_EQ(Figurine(5)->m_pJugador, moved);
    EXPECT_EQ(Figurine(5)->m_tCasilla, empty);
    EXPECT_EQ(Figurine(5)->m_pParent, m_pCampo->m_pFigurineLayer);
    EXPECT_EQ(Figurine(5)->m_iState, 1);
    EXPECT_EQ(m_mapEvents["campo_jugador_en_casilla"], 1);
    EXPECT_NEAR(Figurine(5)->GetAbsPosition(4).x, Centre(empty).x, 0.5f);
    // The goalkeeper keeps his square.
    const SQvnCasilla keeper = Figurine(0)->m_tCasilla;
    Drag(0, SQvnCasilla{3, 5});
    EXPECT_EQ(Figurine(0)->m_tCasilla, keeper);
    EXPECT_EQ(m_mapEvents["campo_jugador_en_casilla"], 1);
    // Dropped on another figurine the two swap their line-up places.
    CQvnJugador* second = At(2);
    CQvnJugador* sixth = At(6);
    const SQvnCasilla target = Figurine(6)->m_tCasilla;
    Drag(2, target);
    EXPECT_EQ(At(2), sixth);
    EXPECT_EQ(At(6), second);
    EXPECT_EQ(m_mapEvents["campo_swap_titulares"], 1);
    EXPECT_EQ(Figurine(6)->m_pJugador, second) << "the figurines follow the line-up";
    EXPECT_EQ(Figurine(6)->m_tCasilla, target);
    EXPECT_EQ(m_pCampo->Selected(), Figurine(6));
}

TEST_F(QvnUICampoTacticasTest, InAStartedMatchNobodyWhoCannotPlayTakesTheGoal)
{
    Injure(At(4));
    m_pPartido->PrePartidoActions();
    CQvnJugador* keeper = At(0);
    Drag(0, Figurine(4)->m_tCasilla);
    EXPECT_EQ(At(0), keeper) << "refused";
    EXPECT_EQ(m_mapEvents["campo_swap_titulares"], 0);
    // A fit player may.
    CQvnJugador* fit = At(5);
    Drag(0, Figurine(5)->m_tCasilla);
    EXPECT_EQ(At(0), fit);
    EXPECT_EQ(m_mapEvents["campo_swap_titulares"], 1);
}

TEST_F(QvnUICampoTacticasTest, SortingByThePitchRewritesTheCustomFormation)
{
    CQvnTactica& t = m_pClub->GetTactica();
    t.m_iNumPredefEsquema = QVN_ESQ_PERSONALIZADO;
    TQvEDArray<TPlayerPos> squares;
    // Line-up order unsorted: a forward second, the goalkeeper last.
    const int32_t cells[11][2] = {{2, 2}, {10, 5}, {2, 8}, {6, 3}, {6, 7}, {2, 4},
                                  {2, 6}, {6, 1},  {6, 9}, {9, 3}, {0, 5}};
    for (const auto& c : cells)
        squares.Append(TPlayerPos{c[0], c[1]});
    t.m_arrTacticaPers.Append(squares);
    t.m_uEsquemaPersSel = 0;
    m_pCampo->PlaceFigurines(false);
    for (uint32_t i = 0; i < 11; ++i)
        Figurine(i)->m_tCasilla = {cells[i][0], cells[i][1]};
    CQvnJugador* keeper = At(10);
    CQvnJugador* forward = At(1);
    m_pCampo->SortByPitch();
    EXPECT_EQ(At(0), keeper);
    EXPECT_EQ(At(10), forward) << "the forward furthest up comes last";
    const TQvEDArray<TPlayerPos>& written = t.m_arrTacticaPers[0];
    ASSERT_EQ(written.count, 11u);
    // Goalkeeper, then the back line right to left, midfield, attack.
    const int32_t expected[11][2] = {{0, 5}, {2, 8}, {2, 6}, {2, 4}, {2, 2}, {6, 9},
                                     {6, 7}, {6, 3}, {6, 1}, {9, 3}, {10, 5}};
    for (uint32_t i = 0; i < 11; ++i)
    {
        EXPECT_EQ(written[i].x, expected[i][0]) << i;
        EXPECT_EQ(written[i].y, expected[i][1]) << i;
        EXPECT_EQ(Figurine(i)->m_pJugador, At(i));
    }
    int32_t line = 0, lane = 0;
    t.GetCasilla(10, line, lane);
    EXPECT_EQ(line, 10);
    EXPECT_EQ(lane, 5);
}
