// The automatic training ranks the squad by performance with the starters'
// table read once for the whole ranking: after any change to what that
// table holds, a read through it must equal a read worked out afresh.
#include <gtest/gtest.h>

#include <functional>

#include "club/ClubTestWorld.h"
#include "club/QvnDemarcacionAbrev.h"

namespace {
const SAtributos kMedio{70, 72, 74, 76, 78};
} // namespace

class QvnEntrenamientoRendimientoTest : public ClubWorld
{
protected:
    CQvnEquipo* Club()
    {
        CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_442, kMedio, 1);
        for (int i = 0; i < 4; ++i)
            e->AddJugador(Jugador(qvn_dem::DC, SAtributos{60, 60, 60, 60, 60}, 1));
        for (uint32_t i = 0; i < e->GetNumJugadores(); ++i)
        {
            CQvnJugador* j = e->m_arrJugadores[i];
            j->m_aParametros[E_PARAM_TIRO].act = static_cast<uint8_t>(50 + 4 * i);
            j->ClearCache();
        }
        // An ace and a super-class starter lift their teammates' form and
        // cover: the table's ranks show in every starter's value.
        CQvnJugador* as = e->m_arrJugadores[5];
        as->m_aParametros[E_PARAM_VELOCIDAD].act = 95;
        as->m_aParametros[E_PARAM_DEFENSA].act = 95;
        as->m_aParametros[E_PARAM_REGATE].act = 95;
        as->ClearCache();
        CQvnJugador* superclase = e->m_arrJugadores[6];
        superclase->m_aParametros[E_PARAM_PASE].act = 95;
        superclase->ClearCache();
        return e;
    }

    // Every footballer's value through the table, then afresh.
    static void Comparar(CQvnEquipo* e, CQvnEquipo::STitularesLeidos& t, const char* nombre)
    {
        for (uint32_t i = 0; i < e->GetNumJugadores(); ++i)
        {
            CQvnJugador* j = e->m_arrJugadores[i];
            const float tabla = e->GetRendimientoJugadorEnDemarcacion(j, j->GetDemarcacion(0), t);
            const float fresco = e->GetRendimientoJugadorEnDemarcacion(j, j->GetDemarcacion(0), true, true);
            EXPECT_EQ(tabla, fresco) << nombre << " " << i;
        }
    }
};

TEST_F(QvnEntrenamientoRendimientoTest, TableReadsAsAfreshAfterEveryChange)
{
    struct SCambio
    {
        const char* nombre;
        std::function<void(CQvnEquipo*)> hacer;
    };
    const SCambio cambios[] = {
        {"nothing", [](CQvnEquipo*) {}},
        {"swap of two starters",
         [](CQvnEquipo* e) { e->SwapTitularidades(e->m_arrJugadores[2], e->m_arrJugadores[9]); }},
        {"ace benched", [](CQvnEquipo* e) { e->SwapTitularidades(e->m_arrJugadores[5], e->m_arrJugadores[12]); }},
        {"other scheme",
         [](CQvnEquipo* e) {
             e->GetTactica().InitWithPredefinedEsquema(QVN_ESQPREDEF_433, {435.0f, 621.0f, true});
         }},
        {"ace loses his class",
         [](CQvnEquipo* e) {
             e->m_arrJugadores[5]->m_aParametros[E_PARAM_REGATE].act = 40;
             e->m_arrJugadores[5]->ClearCache();
         }},
        {"starter becomes an ace",
         [](CQvnEquipo* e) {
             CQvnJugador* j = e->m_arrJugadores[8];
             j->m_aParametros[E_PARAM_VELOCIDAD].act = 95;
             j->m_aParametros[E_PARAM_DEFENSA].act = 95;
             j->m_aParametros[E_PARAM_REGATE].act = 95;
             j->ClearCache();
         }},
        {"super-class plays another place",
         [](CQvnEquipo* e) {
             CQvnJugador* j = e->m_arrJugadores[6];
             j->m_aDemarcaciones[0] = qvn_dem::DC;
             j->ClearCache();
         }},
        {"ace's value cache off",
         [](CQvnEquipo* e) {
             CQvnJugador* j = e->m_arrJugadores[5];
             j->m_tCache.m_bOn = false;
             j->m_aParametros[E_PARAM_REGATE].act = 40;
             j->ClearCache();
         }},
        {"injured starter", [](CQvnEquipo* e) { e->m_arrJugadores[4]->SetLesion(10.0f, 1); }},
        {"footballer leaves", [](CQvnEquipo* e) { e->RemoveJugador(e->m_arrJugadores[3]); }},
    };
    for (const SCambio& c : cambios)
    {
        CQvnEquipo* e = Club();
        CQvnEquipo::STitularesLeidos t;
        Comparar(e, t, c.nombre);
        c.hacer(e);
        Comparar(e, t, c.nombre);
        m_vEquipos.clear();
        m_tClub.m_mapEquipos.clear();
    }
}

// A teammate's lost rank shows in a starter's value read through a table
// that was read before the change.
TEST_F(QvnEntrenamientoRendimientoTest, AceLiftsStartersThroughTheTable)
{
    CQvnEquipo* e = Club();
    CQvnEquipo::STitularesLeidos t;
    CQvnJugador* j = e->m_arrJugadores[4];
    const float con = e->GetRendimientoJugadorEnDemarcacion(j, j->GetDemarcacion(0), t);
    CQvnJugador* as = e->m_arrJugadores[5];
    as->m_aParametros[E_PARAM_REGATE].act = 40;
    as->ClearCache();
    const float sin = e->GetRendimientoJugadorEnDemarcacion(j, j->GetDemarcacion(0), t);
    EXPECT_LT(sin, con);
    EXPECT_EQ(sin, e->GetRendimientoJugadorEnDemarcacion(j, j->GetDemarcacion(0), true, true));
}

// A run of form reads keeps each teammate's part of the card bonus: after
// any change to the squad, a read through the run equals a plain read.
TEST_F(QvnEntrenamientoRendimientoTest, FormRunReadsAsAfreshAfterEveryChange)
{
    struct SCambio
    {
        const char* nombre;
        std::function<void(CQvnEquipo*)> hacer;
    };
    const SCambio cambios[] = {
        {"nothing", [](CQvnEquipo*) {}},
        {"ace benched", [](CQvnEquipo* e) { e->SwapTitularidades(e->m_arrJugadores[5], e->m_arrJugadores[12]); }},
        {"other scheme",
         [](CQvnEquipo* e) {
             e->GetTactica().InitWithPredefinedEsquema(QVN_ESQPREDEF_433, {435.0f, 621.0f, true});
         }},
        {"ace loses his class",
         [](CQvnEquipo* e) {
             e->m_arrJugadores[5]->m_aParametros[E_PARAM_REGATE].act = 40;
             e->m_arrJugadores[5]->ClearCache();
         }},
        {"super-class plays another place",
         [](CQvnEquipo* e) {
             CQvnJugador* j = e->m_arrJugadores[6];
             j->m_aDemarcaciones[0] = qvn_dem::DC;
             j->ClearCache();
         }},
        {"ace's value cache off",
         [](CQvnEquipo* e) {
             CQvnJugador* j = e->m_arrJugadores[5];
             j->m_tCache.m_bOn = false;
             j->m_aParametros[E_PARAM_REGATE].act = 40;
             j->ClearCache();
         }},
        {"footballer leaves", [](CQvnEquipo* e) { e->RemoveJugador(e->m_arrJugadores[3]); }},
        {"short squad",
         [](CQvnEquipo* e) {
             while (e->GetNumJugadores() > 9)
                 e->RemoveJugador(e->m_arrJugadores[e->GetNumJugadores() - 1]);
         }},
        // A run lasts a club's whole weekly update, signings included.
        {"short squad signs an ace",
         [this](CQvnEquipo* e) {
             while (e->GetNumJugadores() > 10)
                 e->RemoveJugador(e->m_arrJugadores[e->GetNumJugadores() - 1]);
             e->AddJugador(Jugador(qvn_dem::MCO, SAtributos{95, 95, 95, 95, 95}, 1));
         }},
    };
    for (const SCambio& c : cambios)
    {
        CQvnEquipo* e = Club();
        CQvnFormaLote formas;
        auto comparar = [&] {
            for (uint32_t i = 0; i < e->GetNumJugadores(); ++i)
            {
                CQvnJugador* j = e->m_arrJugadores[i];
                EXPECT_EQ(formas.GetFormaEfectiva(j), j->GetFormaEfectiva()) << c.nombre << " " << i;
            }
        };
        comparar();
        c.hacer(e);
        comparar();
        m_vEquipos.clear();
        m_tClub.m_mapEquipos.clear();
    }
    // The bonus shows: a starter beside the ace reads more than his value.
    CQvnEquipo* e = Club();
    CQvnFormaLote formas;
    CQvnJugador* j = e->m_arrJugadores[4];
    EXPECT_GT(formas.GetFormaEfectiva(j), j->m_tEstadoForma.m_uValorEstadoForma);
}
