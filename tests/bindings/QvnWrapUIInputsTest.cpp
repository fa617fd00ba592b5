// The value inputs as the scripts make them and the user changes them: the
// option input's arrows after none, one and two options, the money input's
// range, amount and steps, and the player input's choice.
#include <gtest/gtest.h>

#include <string>

#include "WidgetBindingWorld.h"
#include "club/QvnMoney.h"
#include "screens/widgets/QvnUIBoxButton.h"
#include "screens/widgets/inputs/QvnUIInputMoney.h"
#include "screens/widgets/inputs/QvnUIInputOption.h"
#include "screens/widgets/inputs/QvnUIInputPlayer.h"
#include "ui/controls/QvEUIButton.h"

class QvnWrapUIInputsTest : public WidgetBindingWorld
{
protected:
    bool Raises(const char* chunk, const std::string& text) { return Error(chunk).find(text) != std::string::npos; }
    // A press held on the element for some frames, then released.
    void Hold(const CQvEUIElement* element, int frames)
    {
        const CQvEVector2 centre = element->GetAbsBox().GetCenter();
        m_tUI.MoveTo(centre.x, centre.y);
        m_tUI.m_tUI.OnMouseButton(0, true);
        Frames(frames);
        m_tUI.m_tUI.OnMouseButton(0, false);
        Frames(1);
    }
};

namespace {
std::string Arrows(const CQvnUIInputOption& o)
{
    return std::string(o.GetLeftArrow()->m_bEnabled ? "<" : ".") + (o.GetRightArrow()->m_bEnabled ? ">" : ".");
}
} // namespace

TEST_F(QvnWrapUIInputsTest, TheOptionInputsArrowsFollowItsOptions)
{
    ASSERT_EQ(Error("o = UIInputOption.New(false, 240) UI.AddElement(o) "
                    "o.OnChangeValue = function() LOG('changed ' .. o.selected) end"),
              "");
    auto* input = qvtest::LuaGlobalObject<CQvnUIInputOption>("o");
    const std::pair<const char*, const char*> steps[] = {
        {"", "-1 0 [] .."},
        {"o:AddOption('Norte')", "0 1 [Norte] .."},
        {"o:AddOption('Sur')", "0 2 [Norte] .>"},
        {"o.selected = 1", "1 2 [Sur] <."},
        // An index of no option changes nothing.
        {"o.selected = 7 o.selected = -1", "1 2 [Sur] <."},
        {"o:ClearOptions()", "-1 0 [Sur] .."},
    };
    for (const auto& [chunk, expected] : steps)
    {
        ASSERT_EQ(Error(chunk), "") << chunk;
        EXPECT_EQ(Eval("o.selected .. ' ' .. #o.options .. ' [' .. o.caption .. ']'") + " " + Arrows(*input), expected)
            << chunk;
    }
    EXPECT_EQ(Eval("LOGGED()"), "") << "a change from the script runs no handler";
    // The user's arrows step through the options and tell the script.
    ASSERT_EQ(Error("o:AddOption('Este') o:AddOption('Oeste') o:AddOption('Centro') o:SetArrowScale()"), "");
    ClickOn(input->GetRightArrow());
    ClickOn(input->GetRightArrow());
    ClickOn(input->GetLeftArrow());
    EXPECT_EQ(Eval("LOGGED() .. ' | ' .. o.caption .. ' ' .. table.concat(o.options, ',')"),
              "changed 1 changed 2 changed 1 | Oeste Este,Oeste,Centro");
    EXPECT_EQ(Eval("o.width .. ' ' .. getmetatable(o)._name"), "240 UIInputOption");
    EXPECT_TRUE(Raises("o.options = {}", "Can't modify a read-only property (QvnWrapUIControlsQvn::options)"));
    EXPECT_TRUE(Raises("UIInputOption.ClearOptions(nil)",
                       "Null object reference (QvnWrapUIControlsQvn::QvnWrapUIInputOption::ClearOptions)"));
    EXPECT_TRUE(Raises("UIInputOption.Set_selected(nil, 0)", "Null object reference (QvnWrapUIControlsQvn::selected)"));
}

TEST_F(QvnWrapUIInputsTest, TheMoneyInputKeepsItsRangeAndStepsWithinIt)
{
    ASSERT_EQ(Error("m = UIInputMoney.New() UI.AddElement(m) "
                    "m.OnChangeValue = function() LOG('changed ' .. m.amount) end"),
              "");
    auto* input = qvtest::LuaGlobalObject<CQvnUIInputMoney>("m");
    const auto state = [&] {
        return std::to_string(input->GetMinimum()) + ".." + std::to_string(input->GetMaximum()) + " by " +
               std::to_string(input->GetStep()) + " " + (input->GetLeftArrow()->m_bEnabled ? "<" : ".") +
               (input->GetRightArrow()->m_bEnabled ? ">" : ".");
    };
    EXPECT_EQ(Eval("m.amount .. ' ' .. m.width"), "100 210");
    EXPECT_EQ(Eval("m.caption"), FormatCurrency(100).c_str());
    EXPECT_EQ(state(), "0..1000 by 10 <>");
    // A new amount keeps the range and the step, even outside them.
    ASSERT_EQ(Error("m.amount = 5000"), "");
    EXPECT_EQ(Eval("m.caption"), FormatCurrency(5000).c_str());
    EXPECT_EQ(state(), "0..1000 by 10 <.");
    ASSERT_EQ(Error("m:SetRange(300, 300, 300, 50)"), "");
    EXPECT_EQ(state(), "300..300 by 50 ..");
    // Amounts of 64 bits pass whole up to Lua's 2^53.
    ASSERT_EQ(Error("m:SetRange(0, 9000000000, 6000000000, 1000000)"), "");
    EXPECT_EQ(input->GetAmount(), 6000000000);
    EXPECT_EQ(Eval("string.format('%d', m:Get_amount())"), "6000000000");
    EXPECT_EQ(Eval("LOGGED()"), "");
    // The user's arrow steps by the interval, clamped to the range.
    ASSERT_EQ(Error("m:SetRange(0, 1000, 995, 10)"), "");
    Hold(input->GetRightArrow(), 2);
    EXPECT_EQ(input->GetAmount(), 1000);
    EXPECT_EQ(Eval("LOGGED()"), "changed 1000");
    ASSERT_EQ(Error("w = UIInputMoney.New(150, -50, 50, 0, 5) UI.AddElement(w)"), "");
    EXPECT_EQ(Eval("w.amount .. ' ' .. w.width"), "0 150");
    EXPECT_TRUE(Raises("UIInputMoney.SetRange(nil, 0, 1, 0, 1)",
                       "Null object reference (QvnWrapUIControlsQvn::QvnWrapUIInputMoney::SetRange)"));
    EXPECT_TRUE(Raises("UIInputMoney.Set_amount(nil, 3)", "Null object reference (QvnWrapUIControlsQvn::amount)"));
    EXPECT_EQ(Eval("QvnHelp['UIInputMoney.New'][1]"), "(fWidth=210, min=0, max=1000, default=100, interval=10)");
}

TEST_F(QvnWrapUIInputsTest, ThePlayerInputShowsTheChosenPlayerOrThePrompt)
{
    CQvETranslateTable::Get().Replace("INPUT_PLAYER_SELECCIONAR", "Elige un jugador");
    CQvnEquipo* club = Club(1, "club");
    Manage(club);
    CQvnJugador* player = club->GetJugadorPorTitularidad(9);
    player->m_sNombreL = "Ramiro";
    Expose("player", player, "Jugador");
    ASSERT_EQ(Error("i = UIInputPlayer.New() UI.AddElement(i) "
                    "i.OnChangeValue = function() LOG('changed') end"),
              "");
    auto* input = qvtest::LuaGlobalObject<CQvnUIInputPlayer>("i");
    EXPECT_EQ(Eval("i.caption .. ' ' .. s(i.player) .. ' ' .. i.width"), "Elige un jugador nil 210");
    EXPECT_FALSE(input->GetClearButton()->m_bVisible);
    ASSERT_EQ(Error("i.player = player"), "");
    EXPECT_EQ(Eval("i.caption .. ' ' .. getmetatable(i.player)._name"), "Ramiro Jugador");
    EXPECT_EQ(input->GetPlayer(), player);
    EXPECT_TRUE(input->GetClearButton()->m_bVisible);
    ASSERT_EQ(Error("i.player = nil"), "");
    EXPECT_EQ(Eval("i.caption .. ' ' .. s(i.player) .. ' [' .. LOGGED() .. ']'"), "Elige un jugador nil []");
    EXPECT_FALSE(input->GetClearButton()->m_bVisible);
    // The user's click opens the squad window to choose from.
    ClickOn(input);
    EXPECT_NE(input->GetSquadWindow(), nullptr);
    EXPECT_TRUE(Raises("UIInputPlayer.Get_player(nil)",
                       "Null object reference (QvnWrapUIControlsQvn::QvnWrapUIInputPlayer::Get_player)"));
    EXPECT_TRUE(Raises("i.player = UIElement.New()", "bad argument"));
}

TEST_F(QvnWrapUIInputsTest, ThePlayersCardOpensOverTheScreenForAPlayer)
{
    CQvnEquipo* club = Club(1, "club");
    Manage(club);
    Expose("player", club->GetJugadorPorTitularidad(9), "Jugador");
    ASSERT_EQ(Error("w = _PlayerWindowWrapper.Show(player)"), "");
    // It slides in to its place.
    Frames(120);
    EXPECT_EQ(Eval("getmetatable(w)._name .. ' ' .. s(UI.IsAdded(w)) .. ' ' .. w.relPos.x .. ',' .. w.relPos.y"),
              "_PlayerWindowWrapper true 137,110");
    const std::string children = Eval("w:GetNumChildren()");
    // A framed window's member on the card, a box window, does nothing.
    ASSERT_EQ(Error("w:ShowCloseButton(true) w:ShowCloseButton(false)"), "");
    EXPECT_EQ(Eval("w:GetNumChildren()"), children);
    EXPECT_TRUE(Raises("_PlayerWindowWrapper.Show(nil)",
                       "Null object reference (QvnWrapUIControlsQvn::QvnWrapPlayerWindow::Show)"));
    EXPECT_EQ(Eval("QvnHelp['_PlayerWindowWrapper.Show'][1]"),
              "(player, openOferta = false, autoCloseOnOferta = false)");
}
