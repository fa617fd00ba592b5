// The edit labels as the scripts make them: the label's index, input and
// origin, and the label of a player's name.
#include <gtest/gtest.h>

#include <string>

#include "BindingWorld.h"
#include "screens/widgets/inputs/QvnUIEditLabel.h"
#include "ui/UITestSupport.h"
#include "ui/controls/QvEUIInputText.h"

namespace {
class QvnWrapUIEditLabelTest : public BindingWorld
{
protected:
    qvtest::CUIFixture m_tUI;
};
} // namespace

TEST_F(QvnWrapUIEditLabelTest, LabelsKeepTheirIndexInputAndOrigin)
{
    // Handed to the manager, which deletes them: the edit labels' list forgets them again.
    ASSERT_EQ(m_tHost.Run("e = UIEditLabel.New() u = UIEditLabel.New('NOMBRE', 3, true, 8, 90) "
                          "UI.AddElement(e) UI.AddElement(u) o = UIElement.New() u:SetOrigin(o)"),
              "");
    EXPECT_EQ(m_tHost.Eval("e.caption .. '|' .. e.index .. ' ' .. e.input.maxChars .. ' ' .. "
                           "getmetatable(e.input)._name .. ' ' .. u.caption .. ' ' .. u.index .. ' ' .. "
                           "u.input.maxChars .. ' ' .. u.input.width"),
              "|0 15 UIInputText NOMBRE 3 8 90");
    auto* upper = qvtest::LuaGlobalObject<CQvnUIEditLabel>("u");
    auto* plain = qvtest::LuaGlobalObject<CQvnUIEditLabel>("e");
    // Upper case forced: the lower-case letter classes are left out.
    EXPECT_EQ(upper->GetInput()->m_uAllowSet & 0x42u, 0u);
    EXPECT_EQ(plain->GetInput()->m_uAllowSet & 0x42u, 0x42u);
    EXPECT_EQ(upper->GetOrigin(), qvtest::LuaGlobalObject<CQvEUIElement>("o"));
    ASSERT_EQ(m_tHost.Run("u:SetOrigin(nil)"), "");
    EXPECT_EQ(upper->GetOrigin(), nullptr);
    EXPECT_TRUE(Fails("e.index = 2", "Can't modify a read-only property (CQvnUIEditLabel::index)"));
    EXPECT_TRUE(
        Fails("e.input = UIInputText.New()", "Can't modify a read-only property (QvnWrapUIControlsQvn::input)"));
    EXPECT_TRUE(Fails("UIEditLabel.Get_input(nil)",
                      "Null object reference (QvnWrapUIControlsQvn::QvnWrapUIEditLabel::Get_input)"));
}

TEST_F(QvnWrapUIEditLabelTest, APlayersNameLabelShowsAndKeepsThePlayer)
{
    CQvnJugador* player = Jugador(1, SAtributos{50, 50, 50, 50, 50});
    player->m_sNombreL = "Ramiro";
    Expose("player", player, "Jugador");
    ASSERT_EQ(m_tHost.Run("n = UIEditPlayerName.New(player, 4) UI.AddElement(n)"), "");
    EXPECT_EQ(m_tHost.Eval("n.caption .. ' ' .. n.index .. ' ' .. n.input.maxChars .. ' ' .. n.input.width .. ' ' .. "
                           "getmetatable(n)._name"),
              "Ramiro 4 15 160 UIEditPlayerName");
    EXPECT_EQ(qvtest::LuaGlobalObject<CQvnUIEditLabel>("n")->GetOrigin(), player);
    EXPECT_TRUE(Fails("UIEditPlayerName.New(nil)",
                      "Null object reference (QvnWrapUIControlsQvn::QvnWrapUIEditPlayerName::New)"));
    EXPECT_EQ(m_tHost.Eval("QvnHelp['UIEditPlayerName.New'][1]"), "(player, index=0");
}
