#include <gtest/gtest.h>

#include <string>

#include "Lua/Lua/LuaParams.h"
#include "bindings/BindingWorld.h"
#include "club/QvnTactica.h"

namespace {
class QvnWrapTacticaTest : public BindingWorld
{
protected:
    std::string Eval(const std::string& e) { return m_tHost.Eval(e); }
};
} // namespace

TEST_F(QvnWrapTacticaTest, GridAndSchemeTables)
{
    // Every cell, and codes past the grid, as the model's map answers them.
    for (int x = 0; x < 12; ++x)
        for (int y = 0; y < 11; ++y)
            ASSERT_EQ(Eval("Tactica.GetDemarcacionFromCasilla(" + std::to_string(x) + ", " + std::to_string(y) + ")"),
                      std::to_string(CQvnTactica::GetDemarcacionFromCasilla(x, y)))
                << x << "," << y;
    EXPECT_EQ(Eval("Tactica.GetDemarcacionFromCasilla(0, 5) .. ' ' .. Tactica.GetPosicionFromCasilla(0, 5)"), "1 0");
    EXPECT_EQ(Eval("Tactica.GetDemarcacionFromCasilla(0, 11)"), "1"); // code 132
    EXPECT_EQ(Eval("Tactica.GetDemarcacionFromCasilla(-1, 0)"), "1");
    // Lines by bit: defenders, forwards, the rest midfield; 0, two bits and
    // the undefined one are the goalkeeper's line.
    std::string lines;
    for (int bit = 0; bit < 18; ++bit)
        lines += Eval("Tactica.GetPosicionFromDemarcacion(" + std::to_string(1 << bit) + ")");
    EXPECT_EQ(lines, [] {
        std::string s;
        for (int bit = 0; bit < 18; ++bit)
            s += std::to_string(CQvnTactica::GetPosicionFromDemarcacion(1 << bit));
        return s;
    }());
    EXPECT_EQ(Eval("Tactica.GetPosicionFromDemarcacion(0) .. Tactica.GetPosicionFromDemarcacion(6) .. "
                   "Tactica.GetPosicionFromDemarcacion(0x40000)"),
              "000");
    // Scheme cells: owned copies; scheme 14 is (0, 0) everywhere; past the
    // tables, nil.
    for (int e = 0; e <= 14; ++e)
        for (int i = 0; i <= 10; ++i)
        {
            int x, y;
            CQvnTactica::GetCasillaFromEsquema(e, i, x, y);
            ASSERT_EQ(Eval("(function(p) return p.x .. ',' .. p.y end)(Tactica.GetCasillaFromEsquema(" +
                           std::to_string(e) + ", " + std::to_string(i) + "))"),
                      std::to_string(x) + "," + std::to_string(y));
        }
    EXPECT_EQ(Eval("Tactica.GetCasillaFromEsquema(14, 10).x + Tactica.GetCasillaFromEsquema(14, 3).y"), "0");
    EXPECT_EQ(Eval("tostring(Tactica.GetCasillaFromEsquema(15, 0)) .. tostring(Tactica.GetCasillaFromEsquema(0, 11)) "
                   ".. tostring(Tactica.GetCasillaFromEsquema(-1, 0))"),
              "nilnilnil");

    // Line counts per scheme, as the tactics screen shows them.
    CQvnTactica t;
    Expose("t", &t, "Tactica");
    const char* counts[] = {"433", "442", "343", "361", "541", "541", "433",
                            "532", "451", "361", "451", "451", "451", "451"};
    for (int e = 0; e < 14; ++e)
        EXPECT_EQ(Eval("(function() t.esquema = " + std::to_string(e) +
                       " return t.numDefensas .. t.numMedios .. t.numDelanteros end)()"),
                  counts[e])
            << e;
    EXPECT_EQ(Eval("(function() t.esquema = 15 return t.numDefensas .. t.numMedios .. t.numDelanteros end)()"), "000");
    // Scheme 14 without custom schemes: no cell, no demarcation.
    ASSERT_EQ(m_tHost.Run("t.esquema = 14"), "");
    EXPECT_EQ(Eval("tostring(Tactica.GetCasillaX(t, 4)) .. tostring(Tactica.GetCasillaY(t, 4)) .. "
                   "tostring(t:GetDemarcacionParaIndice(4)) .. tostring(t:GetPosicionParaIndice(0))"),
              "nilnilnilnil");
    ASSERT_EQ(m_tHost.Run("t.esquema = 0"), "");
    EXPECT_EQ(Eval("tostring(t:GetDemarcacionParaIndice(11)) .. tostring(Tactica.GetCasillaX(t, -1)) .. "
                   "tostring(t:GetPosicionParaIndice(12)) .. tostring(t:GetEsquemaPersonalizado(0))"),
              "nilnilnilnil");
}

TEST_F(QvnWrapTacticaTest, PropertiesAndCustomSchemes)
{
    CQvnTactica t;
    Expose("t", &t, "Tactica");
    t.m_iEsquemaBD = 1;
    ASSERT_EQ(m_tHost.Run("t.esquema = 3 t.entradas = 1 t.estilo = 2"), "");
    EXPECT_EQ(Eval("t.numMedios .. t.numDelanteros .. ' ' .. t.esquemaBD .. ' ' .. t.entradas .. t.pases"), "61 1 10");
    int x, y;
    CQvnTactica::GetCasillaFromEsquema(3, 7, x, y);
    EXPECT_EQ(Eval("Tactica.GetCasillaX(t, 7) .. ',' .. Tactica.GetCasillaY(t, 7)"),
              std::to_string(x) + "," + std::to_string(y));

    // The first SetPosicion keeps the former cells as a custom scheme.
    ASSERT_EQ(m_tHost.Run("t:SetPosicion(6, 2, 9)"), "");
    EXPECT_EQ(Eval("t.numEsquemasPersonalizados .. t.esquemaPersonalizado .. t.esquema"), "1014");
    ASSERT_EQ(m_tHost.Run("l = t:GetEsquemaPersonalizado(0)"), "");
    EXPECT_EQ(Eval("#l .. ' ' .. l[10].x .. ',' .. l[10].y"), "11 6,2");
    CQvnTactica::GetCasillaFromEsquema(3, 7, x, y);
    EXPECT_EQ(Eval("l[8].x .. ',' .. l[8].y"), std::to_string(x) + "," + std::to_string(y));
    // Writing through the list changes the scheme; an owned copy changes nothing.
    ASSERT_EQ(m_tHost.Run("l[10].x = 8 c = Tactica.GetCasillaFromEsquema(3, 9) c.x = 11"), "");
    EXPECT_EQ(Eval("Tactica.GetCasillaX(t, 9)"), "8");
    EXPECT_EQ(t.m_arrTacticaPers[0][9].x, 8);
    // Off the pitch: an error, and the tactic unchanged.
    EXPECT_TRUE(Fails("t:SetPosicion(12, 2, 9)", "off the pitch"));
    EXPECT_TRUE(Fails("t:SetPosicion(6, 2, 11)", "off the pitch"));
    EXPECT_EQ(t.m_arrTacticaPers[0][9].x, 8);

    // The custom list replaced: the old handles read as no object.
    t.m_arrTacticaPers.SetCount(0, false);
    EXPECT_TRUE(Fails("return l[10].x", "Null object reference (QvnWrapTactica::QvnWrapPlayerPos::Get_x)"));
    EXPECT_TRUE(Fails("l[1].y = 3", "Null object reference (QvnWrapTactica::QvnWrapPlayerPos::Set_y)"));

    EXPECT_TRUE(Fails("t.numDefensas = 3", "Can't modify a read-only property (QvnWrapTactica::numDefensas)"));
    EXPECT_TRUE(Fails("t.esquemaDescompensado = true",
                      "Can't modify a read-only property (CQvnTactica::esquemaDescompensado)"));
    EXPECT_TRUE(Fails("Tactica.Get_esquema(nil)", "Null object reference (QvnWrapTactica::esquema)"));
    EXPECT_TRUE(Fails("Tactica.Get_numDefensas(nil)",
                      "Null object reference (QvnWrapTactica::QvnWrapTactica::Get_numDefensas)"));
    EXPECT_TRUE(
        Fails("Tactica.GetCasillaX(nil, 1)", "Null object reference (QvnWrapTactica::QvnWrapTactica::GetCasillaX)"));
    // A tactic without a club, with no current match: symmetric, every zone empty.
    EXPECT_EQ(Eval("tostring(t:IsSimetrica()) .. tostring(t.esquemaDescompensado)"), "truetrue");
}
