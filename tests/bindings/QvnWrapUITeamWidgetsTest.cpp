// The pictures of clubs and players as the scripts make them: shields in
// their looks and the atlas questions, flags, the mini pitch's markers, the
// shirts, the club's strip and card, the name tags and the demarcation pitch.
#include <gtest/gtest.h>

#include <string>

#include "WidgetBindingWorld.h"
#include "club/QvnTactica.h"
#include "screens/widgets/QvnUIShield.h"
#include "screens/widgets/QvnUITeamFrame.h"
#include "screens/widgets/QvnUITeamTag.h"
#include "screens/widgets/pitch/QvnUICampoDemarcaciones.h"
#include "screens/widgets/pitch/QvnUIMiniCampo.h"

class QvnWrapUITeamWidgetsTest : public WidgetBindingWorld
{
protected:
    void SetUp() override
    {
        WidgetBindingWorld::SetUp();
        AddPicture("shields\\ShieldBackgroundAA", 40.0f, 50.0f);
        AddPicture("shields\\ShieldBorderAA", 44.0f, 54.0f);
        AddPicture("shields\\ShieldTemplateAA", 40.0f, 50.0f);
        AddPicture("shields\\ShieldFrameAA", 40.0f, 50.0f);
    }
    bool Raises(const std::string& chunk, const std::string& text)
    {
        return Error(chunk.c_str()).find(text) != std::string::npos;
    }
    static std::string NullObject(const std::string& member)
    {
        return "Null object reference (QvnWrapUIControlsQvn::" + member + ")";
    }
    // The shader of the element's picture, which names the club it shows.
    static std::string Shader(CQvEUIElement* e) { return e->GetState("on")->m_tShader.m_sName.c_str(); }
};

TEST_F(QvnWrapUITeamWidgetsTest, ShieldsShowTheirClubInTheLookAsked)
{
    Club(1, "club");
    ASSERT_EQ(Error("a = UIShield.New() b = UIShield.New(club) c = UIShield.New(club, UI.ShieldType.TINY) "
                    "for _, e in ipairs({a, b, c}) do UI.AddElement(e) end"),
              "");
    auto* free = qvtest::LuaGlobalObject<CQvnUIShield>("a");
    EXPECT_EQ(Eval("SIZE(a) .. ' ' .. SIZE(b) .. ' ' .. SIZE(c) .. ' ' .. getmetatable(a)._name"),
              "44x54 44x54 36x45 UIShield");
    EXPECT_EQ(Shader(free->GetOverlay()), "DA_UI_Shield_0") << "the free agents' shield";
    EXPECT_EQ(Shader(qvtest::LuaGlobalObject<CQvnUIShield>("b")->GetOverlay()), "DA_UI_Shield_1");
    // A nil club is the free agents' again.
    ASSERT_EQ(Error("b:Set(nil, UI.ShieldType.TINY)"), "");
    EXPECT_EQ(Eval("SIZE(b)"), "36x45");
    EXPECT_EQ(Shader(qvtest::LuaGlobalObject<CQvnUIShield>("b")->GetOverlay()), "DA_UI_Shield_0");
    ASSERT_EQ(Error("a:Set(club)"), "");
    EXPECT_EQ(Shader(free->GetOverlay()), "DA_UI_Shield_1");
    EXPECT_TRUE(Raises("UIShield.New(nil)", NullObject("QvnWrapUIShield::New")));
    EXPECT_TRUE(Raises("UIShield.Set(nil, club)", NullObject("QvnWrapUIShield::Set")));
    EXPECT_EQ(Eval("QvnHelp['UIShield.New'][1] .. ' ' .. QvnHelp['UIShield.Set'][1]"),
              "(team = nil, type = UIShield.NORMAL) (team, type = UIShield.NORMAL)");
}

TEST_F(QvnWrapUITeamWidgetsTest, TheAtlasQuestionsReadOnlyTheFirstLetters)
{
    AddPicture("shields\\ShieldFrameSA", 40.0f, 50.0f);
    AddPicture("shields\\ShieldTemplateac", 40.0f, 50.0f);
    const std::pair<const char*, const char*> cases[] = {
        {"s(UIShield.HasShape('Star')) .. s(UIShield.HasShape('S'))", "truetrue"},
        {"s(UIShield.HasShape('Round')) .. s(UIShield.HasShape(''))", "falsefalse"},
        {"s(UIShield.HasTemplate('ab', 'cd')) .. s(UIShield.HasTemplate('a', 'c'))", "truetrue"},
        {"s(UIShield.HasTemplate('a', 'd')) .. s(UIShield.HasTemplate('a', '')) .. s(UIShield.HasTemplate('', 'c'))",
         "falsefalsefalse"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(Eval(expression), expected) << expression;
    EXPECT_NE(Error("UIShield.HasShape(nil)"), "");
}

TEST_F(QvnWrapUITeamWidgetsTest, FlagsAndTheMiniPitchsMarkers)
{
    CQvETranslateTable::Get().Replace("MAIN_IDENTIFICADOR_PAIS_05", "ES");
    AddPicture("flags\\flag_ES", 30.0f, 20.0f);
    for (const char* name :
         {"alineacion\\campito", "alineacion\\campito_def", "alineacion\\campito_med", "alineacion\\campito_del"})
        AddPicture(name, 60.0f, 90.0f);
    AddPicture("alineacion\\campito_pos", 8.0f, 8.0f);
    AddPicture("alineacion\\campito_star", 12.0f, 12.0f);
    CQvnEquipo* club = Club(1, "club");
    CQvnJugador* back = club->GetJugadorPorTitularidad(1);
    Expose("back", back, "Jugador");
    ASSERT_EQ(Error("f = UIFlag.New(5) g = UIFlag.New(5, 0.5) UI.AddElement(f) UI.AddElement(g)"), "");
    EXPECT_EQ(Eval("SIZE(f) .. ' ' .. SIZE(g) .. ' ' .. (function() f:Set(5, 2) return SIZE(f) end)()"),
              "30x20 15x10 60x40");

    const uint32_t demarcation = QVN_DEMARCACION_CENTRALDERECHO;
    const std::string d = std::to_string(demarcation);
    ASSERT_EQ(Error(("e = UIMiniCampo.New() one = UIMiniCampo.New(" + d + ") star = UIMiniCampo.New(" + d +
                     ", true, 2) none = UIMiniCampo.New(262144) p = UIMiniCampo.New(back) "
                     "q = UIMiniCampo.New(back, 1, 'alineacion\\\\campito', false) "
                     "for _, m in ipairs({e, one, star, none, p, q}) do UI.AddElement(m) end")
                        .c_str()),
              "");
    const std::pair<std::string, const char*> cases[] = {
        {"SIZE(e) .. ' [' .. KIDS(e) .. ']'", "60x90 []"},
        {"KIDS(one) .. ' ' .. SIZE(one:GetChild(0))", "alineacion\\campito_pos 8x8"},
        {"SIZE(star) .. ' ' .. KIDS(star) .. ' ' .. SIZE(star:GetChild(0))", "120x180 alineacion\\campito_star 24x24"},
        {"'[' .. KIDS(none) .. ']'", "[]"},
        // The band of his line, then his main demarcation on top.
        {"KIDS(p)", "alineacion\\campito_def,alineacion\\campito_star"},
        {"KIDS(q)", "alineacion\\campito_star"},
        {"(function() e:SetPlayer(nil) e:AddIcon(262144) return '[' .. KIDS(e) .. ']' end)()", "[]"},
        {"(function() e:AddIcon(" + d + ", true) return KIDS(e) end)()", "alineacion\\campito_star"},
    };
    for (const auto& [expression, expected] : cases)
        EXPECT_EQ(Eval(expression.c_str()), expected) << expression;
    // A marker's centre: its demarcation's column of six and row of three on the pitch.
    SQvPoint place;
    CQvnMain::GetPosicionMapa(static_cast<int32_t>(demarcation), place);
    const auto* pitch = qvtest::LuaGlobalObject<CQvnUIMiniCampo>("star");
    const CQvEVector2 centre = pitch->m_aChildren[0]->GetAbsPosition(CQvEUIElement::ALIGN_CENTRE);
    EXPECT_NEAR(centre.x - pitch->GetAbsPosition().x, place.x * 120.0f, 0.01f);
    EXPECT_NEAR(centre.y - pitch->GetAbsPosition().y, place.y * 180.0f, 0.01f);
    EXPECT_EQ(Eval("QvnHelp['UIMiniCampo.New'][2]"),
              "(demarcacion, bStar = false, fScaleFactor = 1.0f, fieldImg = \"alineacion\\campito\", bandas=true)");
    EXPECT_TRUE(Raises("UIFlag.Set(nil, 5)", NullObject("QvnWrapUIFlag::Set")));
}

TEST_F(QvnWrapUITeamWidgetsTest, ShirtsNeedAPlayerAndTheSmallOneMayLeaveHisNameOut)
{
    AddPicture("shields\\ShirtsPreviewBackgroundAA", 64.0f, 64.0f);
    AddPicture("ficha\\ShirtsBig_BackgroundAA", 120.0f, 140.0f);
    CQvnEquipo* club = Club(1, "club");
    CQvnJugador* player = club->GetJugadorPorTitularidad(5);
    player->m_sNombreC = "Ramiro";
    Expose("player", player, "Jugador");
    Expose("keeper", club->GetJugadorPorTitularidad(0), "Jugador");
    ASSERT_EQ(Error("m = UIMiniShirt.New(player) n = UIMiniShirt.New(player, false, true) b = UIBigShirt.New(player) "
                    "for _, e in ipairs({m, n, b}) do UI.AddElement(e) end "
                    "function NAMED(e) for i = 0, e:GetNumChildren() - 1 do "
                    "if e:GetChild(i).caption == 'Ramiro' then return true end end return false end"),
              "");
    EXPECT_EQ(Eval("s(NAMED(m)) .. ' ' .. s(NAMED(n)) .. ' ' .. SIZE(m) .. ' ' .. getmetatable(m)._name"),
              "true false 64x64 UIMiniShirt");
    EXPECT_EQ(Eval("SIZE(b) .. ' ' .. getmetatable(b)._name"), "120x140 UIBigShirt");
    ASSERT_EQ(Error("b:SetPlayer(keeper, false)"), "");
    for (const char* chunk : {"UIMiniShirt.New()", "UIMiniShirt.New(nil, true)"})
        EXPECT_TRUE(Raises(chunk, NullObject("QvnWrapUIMiniShirt::New"))) << chunk;
    EXPECT_TRUE(Raises("UIBigShirt.New(nil)", NullObject("QvnWrapUIBigShirt::New")));
    EXPECT_TRUE(Raises("b:SetPlayer(nil)", NullObject("QvnWrapUIBigShirt::SetPlayer")));
    EXPECT_EQ(Eval("QvnHelp['UIBigShirt.SetPlayer'][1]"), "(player, home = true)");
}

TEST_F(QvnWrapUITeamWidgetsTest, StripsCardsAndTagsOfAClub)
{
    AddPicture("shields\\ShirtStripShortBackground", 64.0f, 16.0f);
    AddPicture("mercado\\frame_seleccion_equipos", 660.0f, 90.0f);
    CQvnEquipo* mine = Club(1, "mine");
    Club(2, "other");
    Manage(mine);
    ASSERT_EQ(Error("f = UITeamBackFrame.New(other, true, true) d = UITeamDetailFrame.New(other) "
                    "t = UITeamTag.New(other, false, UI.TeamTagStyle.STYLE_Normal, 'Liga', 4, Color.New(0, 0, 1, 1)) "
                    "r = UITeamTag.New(other, true, UI.TeamTagStyle.STYLE_Roller) o = UITeamTagOld.New(other) "
                    "for _, e in ipairs({f, d, t, r, o}) do UI.AddElement(e) end"),
              "");
    auto* strip = qvtest::LuaGlobalObject<CQvnUITeamBackFrame>("f");
    EXPECT_EQ(Shader(strip), "DA_UI_TeamBackFrame_Mask_2");
    // Without a club the strip is the manager's.
    ASSERT_EQ(Error("f:Set()"), "");
    EXPECT_EQ(Shader(strip), "DA_UI_TeamBackFrame_1");
    ASSERT_EQ(Error("f:Set(other, true, false, true)"), "");
    EXPECT_EQ(Shader(strip), "DA_UI_TeamBackFrame_Mask_2");

    auto* card = qvtest::LuaGlobalObject<CQvnUITeamDetailFrame>("d");
    EXPECT_EQ(std::string(card->GetNameLabel()->m_Caption.c_str()), "Club 2");
    ASSERT_EQ(Error("d:Set(mine, true)"), "");
    EXPECT_EQ(std::string(card->GetNameLabel()->m_Caption.c_str()), "Club 1");

    auto* tag = qvtest::LuaGlobalObject<CQvnUITeamTag>("t");
    EXPECT_EQ(Eval("SIZE(t) .. ' ' .. SIZE(r) .. ' ' .. SIZE(o) .. ' ' .. getmetatable(o)._name"),
              "350x36 247x36 137x28 UITeamTagOld");
    EXPECT_EQ(std::string(tag->GetText()->m_Caption.c_str()), "Liga");
    EXPECT_EQ(tag->GetName()->m_iTabOrder, 4);
    EXPECT_EQ(std::string(tag->GetName()->m_Caption.c_str()), "Club 2");
    ASSERT_EQ(Error("t:Set(mine) o:Set(mine)"), "");
    EXPECT_EQ(std::string(tag->GetName()->m_Caption.c_str()), "Club 1");
    EXPECT_EQ(std::string(tag->GetText()->m_Caption.c_str()), "");
    EXPECT_EQ(std::string(qvtest::LuaGlobalObject<CQvnUITeamTagOld>("o")->GetName()->m_Caption.c_str()), "Club 1");
    // A tag of another class is refused, never taken for one of these.
    EXPECT_TRUE(Raises("UITeamTagOld.Set(t, mine)", "bad argument #1"));
    EXPECT_TRUE(Raises("UITeamTag.Set(o, mine)", "bad argument #1"));

    const std::pair<const char*, const char*> required[] = {
        {"UITeamBackFrame.New(nil)", "QvnWrapUITeamBackFrame::New"},
        {"UITeamDetailFrame.New()", "QvnWrapUITeamDetailFrame::New"},
        {"d:Set(nil)", "QvnWrapUITeamDetailFrame::Set"},
        {"UITeamTag.New(nil)", "QvnWrapUITeamTag::New"},
        {"t:Set(nil)", "QvnWrapUITeamTag::Set"},
        {"UITeamTagOld.New()", "QvnWrapUITeamTagOld::New"},
        {"o:Set(nil)", "QvnWrapUITeamTagOld::Set"},
    };
    for (const auto& [chunk, member] : required)
        EXPECT_TRUE(Raises(chunk, NullObject(member))) << chunk;
    EXPECT_EQ(Eval("UITeamTag.defaultWidth .. 'x' .. UITeamTag.defaultHeight"), "350x36");

    // The new game's club card starts without a club: the surprise text alone.
    CQvETranslateTable::Get().Replace("SCR_NPARTIDA_EQUIPO_SORPRESA", "Sorpresa");
    ASSERT_EQ(Error("card = UISelectorEquipo.New() UI.AddElement(card)"), "");
    EXPECT_EQ(Eval("getmetatable(card)._name .. ' ' .. card.name .. ' ' .. "
                   "card:GetChild(card:GetNumChildren() - 1).caption"),
              "UISelectorEquipo selector_equipo Sorpresa");
}

TEST_F(QvnWrapUITeamWidgetsTest, TheDemarcationPitchShowsAPlayerAndMovesIntoItsBox)
{
    CQvETranslateTable::Get().Replace("SCR_ALINEACION_CAMPO_TITLE", "DEMARCACIONES");
    AddPicture("alineacion\\demarcacion_campo", 240.0f, 360.0f);
    CQvnEquipo* club = Club(1, "club");
    Expose("player", club->GetJugadorPorTitularidad(4), "Jugador");
    ASSERT_EQ(Error("c = UICampoDemarcaciones.New() UI.AddElement(c) c:ShowPlayer(player)"), "");
    auto* pitch = qvtest::LuaGlobalObject<CQvnUICampoDemarcaciones>("c");
    EXPECT_EQ(pitch->m_arrIcons.count, 14u) << "every demarcation with his rating in it";
    EXPECT_EQ(Eval("SIZE(c) .. ' ' .. s(c.playerOver)"), "240x360 nil");
    ASSERT_EQ(Error("c:ShowEsquema(club)"), "");
    EXPECT_EQ(pitch->m_arrIcons.count, 11u);
    // The pointer over a marker names its player.
    pitch->m_pPlayerOver = club->GetJugadorPorTitularidad(7);
    EXPECT_EQ(Eval("getmetatable(c.playerOver)._name"), "Jugador");
    pitch->m_pPlayerOver = nullptr;

    ASSERT_EQ(Error("box = UICampoDemarcaciones.BuildContainer(c) UI.AddElement(box) "
                    "other = UICampoDemarcaciones.New() titled = UICampoDemarcaciones.BuildContainer(other, 'Puestos') "
                    "UI.AddElement(titled)"),
              "");
    EXPECT_EQ(Eval("SIZE(box) .. ' ' .. getmetatable(box)._name .. ' ' .. (c.parent == nil and 'loose' or 'boxed') .. "
                   "' ' .. c.relPos.y"),
              "250x375 UIFrame boxed 44");
    // The box's title: its first child with a caption.
    ASSERT_EQ(Error("function TITLE(b) for i = 0, b:GetNumChildren() - 1 do local k = b:GetChild(i) "
                    "if k.caption ~= '' then return k.caption end end end"),
              "");
    EXPECT_EQ(Eval("TITLE(box) .. ' ' .. TITLE(titled)"), "DEMARCACIONES Puestos");
    EXPECT_TRUE(
        Raises("c.playerOver = player", "Can't modify a read-only property (CQvnUICampoDemarcaciones::playerOver)"));
    for (const auto& [chunk, member] :
         {std::pair<const char*, const char*>{"c:ShowPlayer(nil)", "QvnWrapUICampoDemarcaciones::ShowPlayer"},
          {"c:ShowEsquema()", "QvnWrapUICampoDemarcaciones::ShowEsquema"},
          {"UICampoDemarcaciones.BuildContainer(nil)", "QvnWrapUICampoDemarcaciones::BuildContainer"},
          {"UICampoDemarcaciones.BuildContainer()", "QvnWrapUICampoDemarcaciones::BuildContainer"}})
        EXPECT_TRUE(Raises(chunk, NullObject(member))) << chunk;
    EXPECT_TRUE(Raises("UICampoDemarcaciones.BuildContainer(UIElement.New())", "bad argument #1"));
    EXPECT_EQ(Eval("QvnHelp['UICampoDemarcaciones.ShowPlayer'][1]"), "(team)");
}
