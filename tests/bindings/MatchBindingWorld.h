#pragma once
// The club test world with two clubs of eleven on 4-4-2 and seven
// substitutes, fixture records between them found by scripts through
// Partido.Get, and the traits a played match asks of the scripts.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "bindings/BindingWorld.h"
#include "club/QvnTactica.h"
#include "matchsim/QvnPartido.h"

class MatchBindingWorld : public BindingWorld
{
protected:
    static constexpr SAtributos kMedio{70, 70, 70, 70, 70};

    void SetUp() override
    {
        BindingWorld::SetUp();
        ASSERT_EQ(m_tHost.Run(R"(
local T = getmetatable(TraitList())
function T:Add(n) self.names[#self.names + 1] = n end
function T:Eval(n) end
function T:Remove(n) end
)"),
                  "");
        CQvnPartido::DeleteAll();
        m_pLocal = Club(1);
        m_pVisitante = Club(2);
    }
    void TearDown() override
    {
        CQvnPartido::DeleteAll();
        m_pLocal->m_pUser = nullptr;
        BindingWorld::TearDown();
    }

    CQvnEquipo* Club(int32_t id)
    {
        CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_442, kMedio, id);
        for (uint32_t i = 0; i < 7; ++i)
            e->AddJugador(Jugador(i == 0 ? QVN_DEMARCACION_PORTERO : 0x100, kMedio, id));
        return e;
    }

    // A record of `home` and club 2 as the global `name`, found by its id as
    // a script finds it.
    CQvnPartido* Fixture(const char* name, const char* key = "copa_es", uint32_t flags = 0, int32_t home = 1)
    {
        CQvnPartido* p = CQvnPartido::Crear(CQvnDate(1, 9, 2012), home, 2, flags, key, 4);
        EXPECT_EQ(m_tHost.Run(std::string(name) + " = Partido.Get(" + std::to_string(p->GetId()) + ")"), "");
        return p;
    }

    void ExpectAll(const std::vector<std::pair<std::string, std::string>>& cases)
    {
        for (const auto& [expression, expected] : cases)
            EXPECT_EQ(m_tHost.Eval(expression), expected) << expression;
    }

    CQvnEquipo* m_pLocal = nullptr;
    CQvnEquipo* m_pVisitante = nullptr;
};
