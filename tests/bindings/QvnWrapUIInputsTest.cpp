#include <gtest/gtest.h>

#include "screens/widgets/QvnPlayerWindow.h"
#include "screens/widgets/QvnUIInputMoney.h"
#include "screens/widgets/QvnUIInputOption.h"
#include "screens/widgets/TransferTestWorld.h"

// The inputs and the card as the scripts make and read them.
class QvnWrapUIInputsTest : public TransferWorld
{
protected:
    std::string Eval(const char* expression) { return m_tHost.Eval(expression); }
};

TEST_F(QvnWrapUIInputsTest, TheScriptsStepAndReadTheInputs)
{
    ASSERT_EQ(m_tHost.Run("o = UIInputOption.New() o:AddOption('a') o:AddOption('b') o:AddOption('c')\n"
                          "o.selected = 2\n"
                          "m = UIInputMoney.New(260, 0, 5000000, 1000, 50000)\n"
                          "p = UIInputPlayer.New()"),
              "");
    EXPECT_EQ(Eval("o.selected .. ' ' .. o.caption .. ' ' .. table.concat(o.options, ',') .. ' ' .. o.width"),
              "2 c a,b,c 200");
    // An index of no option changes nothing.
    EXPECT_EQ(Eval("(function() o.selected = 7 return o.selected end)()"), "2");
    EXPECT_NE(Eval("(function() o.options = {} end)()"), "nil");
    EXPECT_EQ(Eval("(function() m.amount = 3000000 return m.amount end)()"), "3000000");
    EXPECT_EQ(Eval("(function() m:SetRange(0, 100, 250, 10) return m.amount end)()"), "250");
    EXPECT_EQ(Eval("tostring(p.player) .. ' ' .. p.width"), "nil 210");
    EXPECT_EQ(Eval("(function() o:ClearOptions() return o.selected end)()"), "-1");
}

TEST_F(QvnWrapUIInputsTest, ShowOpensTheCardForThePlayer)
{
    CQvnJugador* j = Target();
    j->m_sNombreL = "Paco Lama";
    CQvnPlayerWindow* card = nullptr;
    ASSERT_EQ(m_tHost.Run("function OPEN(j) return _PlayerWindowWrapper.Show(j) end"), "");
    CLuaParams call = LuaGetGlobal("OPEN");
    LuaPushObject(call, j, "Jugador");
    call.Call();
    for (CQvEUIElement* e : m_tUI.m_tUI.m_arrTopLevel)
        if (auto* w = dynamic_cast<CQvnPlayerWindow*>(e))
            card = w;
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->GetPlayer(), j);
    EXPECT_EQ(Eval("(function() return _PlayerWindowWrapper.Show(nil) end)()"), "<error>");
}
