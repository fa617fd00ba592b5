// The staff screen over the sample world: a new offer of candidates on every
// entry, and a candidate hired through the Lua half's button.
#include "screens/scr/ClubStaffWorld.h"

#include "screens/scr/club/QvnScrEmpleados.h"

namespace {

class QvnScrEmpleadosTest : public ClubStaffWorld
{
protected:
    std::vector<std::string> Offered()
    {
        std::vector<std::string> names;
        for (uint32_t tipo = 0; tipo < CQvnUser::NUM_TIPOS_STAFF; ++tipo)
            for (const SQvnEmpleadoDatos& d : m_pUser->GetStaffOffered(tipo))
                names.push_back(std::to_string(tipo) + d.name.c_str() + std::to_string(d.quality));
        return names;
    }
};

} // namespace

TEST_F(QvnScrEmpleadosTest, EveryEntryOffersNewCandidatesAndAButtonHiresOne)
{
    CQvnScrEmpleados* screen = Enter<CQvnScrEmpleados>();
    const std::vector<std::string> first = Offered();
    ASSERT_FALSE(first.empty());
    for (uint32_t tipo = 0; tipo < CQvnUser::NUM_TIPOS_STAFF; ++tipo)
        EXPECT_FALSE(m_pUser->GetStaffOffered(tipo).empty()) << tipo;
    Reenter(screen);
    EXPECT_NE(Offered(), first) << "left and entered again, the offer is drawn anew";

    // The fitness coach's first candidate, hired with his button.
    const SQvnEmpleadoDatos candidate = m_pUser->GetStaffOffered(1).front();
    CQvEUIElement* hire = screen->FindChild("empleados_contratar_1_1");
    ASSERT_NE(hire, nullptr);
    m_tUI.m_tUI.AddElement(screen);
    m_tUI.m_tUI.FrameMove(0.0f);
    const CQvEVector2 p = hire->GetAbsPosition(CQvEUIElement::ALIGN_CENTRE);
    m_tUI.Click(p.x, p.y);
    m_tUI.m_tUI.RemoveElementNow(screen);
    const SDatosEmpleado now = m_pUser->GetEmpleado(CQvnUser::EMPLEADO_PREPARADOR_FISICO)->GetDatos();
    EXPECT_STREQ(now.nombre.c_str(), candidate.name.c_str());
    EXPECT_FALSE(LuaErrors());
}
