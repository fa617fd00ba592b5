// The top bar on the sample world: the shared header with the user's next
// match and cash follows the screens that show it and slides away before a
// screen with a private title box; the cash it shows follows the club; the
// league positions take a translated format only when it fits.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "club/QvnEquipo.h"
#include "club/QvnFinanzasEquipo.h"
#include "competitions/base/QvnCompeticion.h"
#include "competitions/base/QvnListaCompeticiones.h"
#include "core/files/QvEFileManager.h"
#include "game/QvnUser.h"
#include "game/SampleGame.h"
#include "matchsim/QvnPartido.h"
#include "screens/frame/QvnUICabecera.h"
#include "screens/widgets/QvnUIProgressCircle.h"
#include "screens/widgets/WidgetTestSupport.h"
#include "support/ScopedEnv.h"
#include "ui/QvEFont.h"
#include "ui/controls/QvEUIIcon.h"
#include "ui/controls/QvEUILabel.h"

using namespace qvtest;

namespace {

class QvnUICabeceraTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        StartSampleGame(m_tMain);
        m_pUser = new CQvnUser();
        m_pUser->m_sName = "Ana Gil";
        m_pClub = m_tMain.GetEquipo(1001);
        m_pUser->SetEquipo(m_pClub);
        m_pClub->SetUserManaged();
        m_tMain.m_vecUsers.push_back(m_pUser);
        m_tMain.m_iTemporadaInicial = 2012;
        m_tMain.m_tCalendario.CreateCalendario(2012);
        m_tMain.m_tCompeticiones.InitTemporada(2012);
        for (const char* picture :
             {"mercado\\barra-superior", "general\\icon_moneda", "general\\pcircle_back", "general\\pcircle_mask"})
            CWidgetFixture::AddPicture(picture, 64.0f, 32.0f);
    }
    void TearDown() override
    {
        for (CQvEUIElement* screen : m_arrScreens)
            delete screen;
        CQvEFileManager::PopDirectory();
        g_pQvnMain = nullptr;
    }

    CQvEUIElement* Screen(const char* name)
    {
        auto* screen = new CQvEUIElement(0.0f, 0.0f, 1920.0f, 1080.0f, "");
        screen->m_Name = name;
        m_tUI.m_tUI.AddElement(screen);
        m_arrScreens.push_back(screen);
        return screen;
    }
    static CQvnUICabecera* HeaderOn(CQvEUIElement* screen)
    {
        for (uint32_t i = 0; i < screen->m_aChildren.count; ++i)
            if (auto* header = dynamic_cast<CQvnUICabecera*>(screen->m_aChildren[i]))
                return header;
        return nullptr;
    }
    static bool HasLabel(const CQvEUIElement* element, const std::string& text)
    {
        for (uint32_t i = 0; i < element->m_aChildren.count; ++i)
            if (text == element->m_aChildren[i]->m_Caption.c_str())
                return true;
        return false;
    }
    void SetCash(int64_t cash) { m_pClub->GetFinanzas()->SetDineroCaja(cash); }

    CWidgetFixture m_tUI;
    CQvnMain m_tMain;
    CQvnUser* m_pUser = nullptr;
    CQvnEquipo* m_pClub = nullptr;
    std::vector<CQvEUIElement*> m_arrScreens;
};

} // namespace

TEST_F(QvnUICabeceraTest, TheSharedHeaderFollowsItsScreensAndSlidesAwayBeforeAPrivateOne)
{
    CQvETranslateTable::Get().Insert(CQvEString("CURRENCY_THOUSAND_SEP"), CQvEString("."));
    CQvETranslateTable::Get().Insert(CQvEString("CURRENCY_SYMBOL"), CQvEString(" EUR"));
    SetCash(2500000);
    CQvnPartido* match = m_tMain.GetNextPartido(m_pClub);
    ASSERT_NE(match, nullptr) << "the sample season gives the club a next match";
    const bool home = match->GetEquipoLocal() == m_pClub;

    CQvEUIElement* squad = Screen("Scr_Plantilla");
    CQvnUICabecera::AttachToScreen(squad, true);
    CQvnUICabecera* shared = CQvnUICabecera::GetShared();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(HeaderOn(squad), shared);
    EXPECT_FALSE(shared->IsPrivate());
    EXPECT_FLOAT_EQ(shared->m_fWidth, 1920.0f);
    EXPECT_FLOAT_EQ(shared->m_fHeight, 96.0f);
    EXPECT_FALSE(shared->m_bEnabled) << "the header takes no input";
    ASSERT_NE(shared->GetBarImage(), nullptr);
    EXPECT_EQ(shared->GetBarImage()->GetState("on")->m_uPaint,
              home ? CQvEUIImage::E_BITMAP : CQvEUIImage::E_BITMAP_MIRROR_X);
    EXPECT_EQ(shared->GetBarImage()->m_uPivot,
              home ? CQvEUIElement::ALIGN_BOTTOM_LEFT : CQvEUIElement::ALIGN_BOTTOM_RIGHT);
    CQvEUILabel* cash = shared->GetCashLabel();
    EXPECT_EQ(std::string(cash->m_Caption.c_str()), "2.500.000 EUR");
    EXPECT_EQ(shared->GetShownCash(), 2500000);
    // The cash stands 190 from the centre on the user's side, the coin beyond it.
    if (home)
    {
        EXPECT_FLOAT_EQ(cash->m_vPos.x + cash->m_fWidth, 960.0f - 190.0f);
        EXPECT_EQ(cash->m_uTextGravityX, CQvEUIElement::GRAVITY_LEFT);
        EXPECT_FLOAT_EQ(shared->GetCoinIcon()->m_vPos.x + shared->GetCoinIcon()->m_fWidth * 0.5f,
                        cash->m_vPos.x - 30.0f);
    }
    else
    {
        EXPECT_FLOAT_EQ(cash->m_vPos.x, 960.0f + 190.0f);
        EXPECT_EQ(cash->m_uTextGravityX, CQvEUIElement::GRAVITY_RIGHT);
    }
    ASSERT_NE(shared->GetCircle(true), nullptr);
    EXPECT_EQ(shared->GetCircle(true)->GetAttrObject("team", "CQvnEquipo"), match->GetEquipoLocal());

    // The cash follows the club, red at 0.
    SetCash(0);
    m_tUI.Frame();
    EXPECT_EQ(std::string(cash->m_Caption.c_str()), "0 EUR");
    EXPECT_FLOAT_EQ(cash->GetState("on")->m_tTextColor.g, 0.0f) << "red";

    // Another screen with the shared header keeps the same one, only the cash hidden.
    CQvEUIElement* finances = Screen("Scr_Finanzas");
    CQvnUICabecera::AttachToScreen(finances, false);
    EXPECT_EQ(CQvnUICabecera::GetShared(), shared);
    EXPECT_EQ(HeaderOn(finances), shared);
    EXPECT_EQ(HeaderOn(squad), nullptr);
    EXPECT_FALSE(cash->m_bVisible);
    EXPECT_FALSE(shared->GetCoinIcon()->m_bVisible);
    CQvnUICabecera::DismissUnlessOn(finances);
    EXPECT_EQ(CQvnUICabecera::GetShared(), shared) << "it stands on that screen";

    // The options screen gets a private title box; the switch then slides the shared header away.
    CQvETranslateTable::Get().Insert(CQvEString("SCR_SAVEGAME_SAVE_TITULO"), CQvEString("Guardar"));
    CQvEUIElement* options = Screen("Scr_Opciones");
    CQvnUICabecera::AttachToScreen(options, true);
    CQvnUICabecera* own = HeaderOn(options);
    ASSERT_NE(own, nullptr);
    EXPECT_TRUE(own->IsPrivate());
    EXPECT_FLOAT_EQ(own->m_fHeight, 60.0f);
    EXPECT_FLOAT_EQ(own->m_vPos.x + own->m_fWidth, 1745.0f) << "its top-right corner at (1745, 31)";
    EXPECT_FLOAT_EQ(own->m_vPos.y, 31.0f);
    EXPECT_EQ(CQvnUICabecera::GetShared(), shared) << "a private header leaves the shared one alone";
    CQvnUICabecera::DismissUnlessOn(options);
    EXPECT_EQ(CQvnUICabecera::GetShared(), nullptr);
    m_tUI.Frames(20);
    EXPECT_LT(shared->m_vPos.y + shared->m_fHeight, 0.0f) << "out of view above the screen";
    EXPECT_EQ(HeaderOn(finances), shared) << "it stays in its screen";

    // The next screen that asks for the shared header builds a fresh one.
    CQvnUICabecera::AttachToScreen(Screen("Scr_Mercado"), true);
    EXPECT_NE(CQvnUICabecera::GetShared(), nullptr);
    EXPECT_NE(CQvnUICabecera::GetShared(), shared);
    CQvETranslateTable::Get().Clear();
}

// The title stands between the two clubs' rings: a long one is drawn smaller to pass between them, a short one
// at its font's size; the shared header's next screen fits its own title again.
TEST_F(QvnUICabeceraTest, ALongTitleIsDrawnSmallerToPassBetweenTheRings)
{
    CQvETranslateTable::Get().Insert(CQvEString("SCR_NAV_PLANTILLA"), CQvEString("Plantilla"));
    CQvETranslateTable::Get().Insert(CQvEString("SCR_NAV_ENTRENAMIENTO_COLECTIVO"),
                                     CQvEString("Entrenamiento colectivo"));
    auto drawnWidth = [](const CQvEUILabel* title) {
        return title->m_pFont->GetTextWidth(title->m_Caption.c_str()) * title->m_fTextScaleX;
    };
    CQvnUICabecera::AttachToScreen(Screen("Scr_Plantilla"), true);
    CQvnUICabecera* shared = CQvnUICabecera::GetShared();
    ASSERT_NE(shared, nullptr);
    CQvEUILabel* title = shared->GetTitleLabel();
    ASSERT_TRUE(title && title->m_pFont);
    EXPECT_EQ(title->m_Name, "titulo_pantalla");
    const float base = title->m_fTextScaleX;
    EXPECT_LT(drawnWidth(title), 236.0f);
    CQvnUICabecera::AttachToScreen(Screen("Scr_EntrenamientoColectivo"), true);
    EXPECT_LT(title->m_fTextScaleX, base) << "LatoBlack 24 is wider than the room";
    EXPECT_NEAR(drawnWidth(title), 236.0f, 0.5f);
    EXPECT_FLOAT_EQ(title->m_fTextScaleY, title->m_fTextScaleX) << "kept in proportion";
    CQvnUICabecera::AttachToScreen(Screen("Scr_Plantilla"), true);
    EXPECT_FLOAT_EQ(title->m_fTextScaleX, base) << "a short title at its font's size again";
    CQvETranslateTable::Get().Clear();
}

TEST_F(QvnUICabeceraTest, PrivateTitlesComeFromTheirKeysTheManagerAndTheCareer)
{
    CQvETranslateTable::Get().Insert(CQvEString("SCR_PRETEMP_TITULO"), CQvEString("Pretemporada"));
    const struct
    {
        const char* screen;
        bool isPrivate;
        const char* title;
    } cases[] = {{"Scr_Pretemporada", true, "Pretemporada"},
                 {"Scr_GameOver", true, "ANA GIL"},
                 {"Scr_HistorialManager", true, "ANA GIL 2012"},
                 {"Scr_Opciones", true, ""},
                 {"Scr_Plantilla", false, ""}};
    for (const auto& c : cases)
    {
        EXPECT_EQ(CQvnUICabecera::IsPrivateScreen(c.screen), c.isPrivate) << c.screen;
        if (c.isPrivate)
            EXPECT_EQ(std::string(CQvnUICabecera::GetPrivateTitle(c.screen).c_str()), c.title) << c.screen;
    }
    m_tMain.m_tCompeticiones.InitTemporada(2013);
    m_tMain.m_tCalendario.CreateCalendario(2013);
    EXPECT_EQ(std::string(CQvnUICabecera::GetPrivateTitle("Scr_HistorialManager").c_str()), "ANA GIL 2012/2013");
    CQvETranslateTable::Get().Clear();
}

TEST_F(QvnUICabeceraTest, LeaguePositionsShowOnlyThroughAFormatThatFits)
{
    const CQvEString league = CQvnListaCompeticiones::GetCompeticionId(QVN_TIPO_COMPETICION_LIGA, m_pClub->m_iPais);
    ASSERT_NE(m_tMain.m_tCompeticiones.GetCompeticion(league.c_str()), nullptr);
    // A league match of the third match day, today: the club's next match.
    CQvnEquipo* rival = m_tMain.GetEquipo(1002);
    m_tMain.m_tCalendario.AddPartido(m_tMain.m_tCalendario.GetDiaActual(), m_pClub, rival, QVN_TIPO_COMPETICION_LIGA,
                                     league, 3);
    ASSERT_EQ(m_tMain.GetNextPartido(m_pClub)->GetJornada(), 3);
    const struct
    {
        const char* format;
        const char* shown;
    } cases[] = {{"POS %d", nullptr}, {"%s%s%n", "CABECERA_POS_LEFT"}};
    for (const auto& c : cases)
    {
        CQvETranslateTable::Get().Clear();
        CQvETranslateTable::Get().Insert(CQvEString("CABECERA_POS_LEFT"), CQvEString(c.format));
        CQvEUIElement* screen = Screen("Scr_Plantilla");
        CQvnUICabecera::AttachToScreen(screen, true);
        CQvnUICabecera* shared = CQvnUICabecera::GetShared();
        ASSERT_NE(shared, nullptr);
        if (c.shown)
            EXPECT_TRUE(HasLabel(shared, c.shown)) << "a hostile format shows its key: " << c.format;
        else
        {
            bool position = false;
            for (uint32_t i = 0; i < shared->m_aChildren.count; ++i)
                position = position || std::string(shared->m_aChildren[i]->m_Caption.c_str()).rfind("POS ", 0) == 0;
            EXPECT_TRUE(position);
        }
        delete shared;
        EXPECT_EQ(CQvnUICabecera::GetShared(), nullptr) << "a deleted shared header forgets itself";
    }
    CQvETranslateTable::Get().Clear();
}
