// The scripts' managers and their ratings over the sample world.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "bindings/SampleBindingWorld.h"
#include "club/staff/QvnEmpleado.h"
#include "game/QvnUser.h"
#include "game/QvnValoracion.h"
#include "gamedata/QvnJObject.h"

namespace {

class QvnWrapUserTest : public SampleBindingWorld
{
};

} // namespace

TEST_F(QvnWrapUserTest, ANewManagersRecordRatingsAndScreensEntered)
{
    CQvnUser* user = StartSeason();
    ASSERT_EQ(m_host.Run("u = qvn.GetCurrentUser() v = u.valoracion"), "");
    EXPECT_EQ(m_host.Eval("u.NUser .. ' ' .. tostring(u.desafio) .. ' ' .. u.temporadaEquipo .. ' ' .. u.nivelManager"),
              "65535 true 0 0");
    ASSERT_EQ(m_host.Run("u:ResetTemporadaEquipo() u:IncreaseTemporadaEquipo() u:IncreaseTemporadaEquipo()"), "");
    EXPECT_EQ(m_host.Eval("u.temporadaEquipo"), "2");
    ASSERT_EQ(m_host.Run("u.partidosGanados = 4 u.golesAFavor = 9 u.userName = 'Ana' u.nivelManager = 12.5"), "");
    EXPECT_EQ(user->m_tStats.partidosGanados, 4u);
    EXPECT_EQ(user->m_tStats.golesAFavor, 9u);
    EXPECT_STREQ(user->m_sName.c_str(), "Ana");
    // The level is kept as written: no bound on writing.
    EXPECT_EQ(user->m_fNivelManager, 12.5f);
    EXPECT_EQ(m_host.Eval("u.playedMatches .. ' ' .. u.playedMatchesInSeasion"), "0 0");
    EXPECT_EQ(m_host.Eval("u.equipo.id"), "1001");
    EXPECT_EQ(m_host.Eval("u.profile"), "nil");

    // Asking about a screen never entered leaves a false entry behind.
    EXPECT_EQ(m_host.Eval("u:HasEnteredScreen('Scr_Plantilla')"), "false");
    CQvnJObject* screens = user->GetParam("screens_entered");
    CQvnJObject* entry = screens->FindChild(CQvnJObject::HashKey("Scr_Plantilla"));
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->GetBool());
    entry->SetBool(true);
    EXPECT_EQ(m_host.Eval("u:HasEnteredScreen('Scr_Plantilla')"), "true");

    // Ratings: the slots times ten, the current one as it is.
    EXPECT_EQ(m_host.Eval("v.publico .. ' ' .. #v:GetHistorialValoracionPublico()"), "0.5 12");
    EXPECT_EQ(m_host.Eval("v:GetHistorialValoracionDirectiva()[1] .. ' ' .. v:GetHistorialValoracionDirectiva()[2]"),
              "5 0");
    ASSERT_EQ(m_host.Run("v:ModificarInstalacionDestruida()"), "");
    EXPECT_LT(user->m_pValoracion->GetValoracionPublico(), 0.5f);

    // Not dismissed: false and an empty reason.
    EXPECT_EQ(
        m_host.Eval("table.concat({tostring(select(1, u:CheckDespidos())), '[', select(2, u:CheckDespidos()), ']'})"),
        "false[]");

    EXPECT_TRUE(Fails("u.NUser = 3", "Can't modify a read-only property (CQvnUser::NUser)"));
    EXPECT_TRUE(Fails("u.valoracion = v", "Can't modify a read-only property (QvnWrapUser::valoracion)"));
    EXPECT_TRUE(Fails("v.publico = 1", "Can't modify a read-only property (CQvnValoracion::publico)"));
    EXPECT_TRUE(Fails("u.equipo = nil", "Null object reference (QvnWrapUser::QvnWrapUser::Set_equipo)"));
    EXPECT_EQ(user->GetEquipo(), m_main.GetEquipo(1001));
}

TEST_F(QvnWrapUserTest, AnOfferedEmployeeReplacesTheCurrentOneOnce)
{
    CQvnUser* user = StartSeason();
    user->CreateInitialStaff();
    user->GenerarOfertasEmpleados();
    const size_t offered = user->GetStaffOffered(0).size();
    ASSERT_GT(offered, 1u);
    ASSERT_EQ(m_host.Run("u = qvn.GetCurrentUser() o = u:GetStaffOffered(0)"), "");
    EXPECT_EQ(m_host.Eval("#o"), std::to_string(offered));
    EXPECT_EQ(m_host.Eval("select('#', u:GetStaffOffered(7))"), "0");
    EXPECT_EQ(m_host.Eval("o[1].nombre"), user->GetStaffOffered(0)[0].name.c_str());
    const std::string chosen = user->GetStaffOffered(0)[0].name.c_str();

    ASSERT_EQ(m_host.Run("u:IntercambiarEmpleados(o[1])"), "");
    EXPECT_EQ(user->GetStaffOffered(0).size(), offered - 1);
    EXPECT_STREQ(user->GetEmpleado(0)->GetDatos().nombre.c_str(), chosen.c_str());
    // The script's copy is no longer on offer: nothing more changes.
    ASSERT_EQ(m_host.Run("u:IntercambiarEmpleados(o[1])"), "");
    EXPECT_EQ(user->GetStaffOffered(0).size(), offered - 1);
    // The cost of dismissing the staff member now, in the season's first week: his whole salary.
    EXPECT_EQ(m_host.Eval("u:GetCosteDespido(0)"), std::to_string(user->GetCosteDespido(0)));
}

TEST_F(QvnWrapUserTest, AManagerWhoLeftTheGameReadsAsNoObject)
{
    StartSeason();
    ASSERT_EQ(m_host.Run("u = qvn.GetUser(0) v = u.valoracion"), "");
    CQvnUser* user = m_main.m_vecUsers[0];
    m_main.m_vecUsers.clear();
    delete user;
    EXPECT_TRUE(Fails("return u.NUser", "Null object reference (QvnWrapUser::NUser)"));
    EXPECT_TRUE(Fails("return v.publico", "Null object reference (QvnWrapUser::publico)"));
    EXPECT_TRUE(Fails("return u:CheckDespidos()", "Null object reference (QvnWrapUser::QvnWrapUser::CheckDespidos)"));
    EXPECT_EQ(m_host.Eval("qvn.GetCurrentUser()"), "nil");
}
