// A club's line qualities are kept between reads: every read must give what
// working them out afresh (with no footballer's kept values) gives.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "club/ClubTestWorld.h"
#include "club/QvnDemarcacionAbrev.h"

namespace {
struct SCalidades
{
    float linea[QVN_POS_NUMDEPOSICIONES];
    float club;
    bool operator==(const SCalidades& o) const
    {
        for (int l = 0; l < QVN_POS_NUMDEPOSICIONES; ++l)
            if (linea[l] != o.linea[l])
                return false;
        return club == o.club;
    }
};
} // namespace

class QvnCalidadLineaCacheTest : public ClubWorld
{
protected:
    static CQvnJugador* PrimeroDeLinea(CQvnEquipo* e, int32_t linea)
    {
        for (CQvnJugador* j : e->m_arrJugadores)
            if (j->GetPosicion() == linea)
                return j;
        return nullptr;
    }
    static SCalidades Leer(CQvnEquipo* e)
    {
        SCalidades c{};
        for (int l = 0; l < QVN_POS_NUMDEPOSICIONES; ++l)
            c.linea[l] = e->GetCalidadLinea(l);
        e->m_fCalidad = -1.0f;
        c.club = e->GetCalidad();
        return c;
    }
    // With every footballer's cache off, each quality is worked out anew.
    static SCalidades Fresca(CQvnEquipo* e)
    {
        std::vector<bool> on;
        for (CQvnJugador* j : e->m_arrJugadores)
        {
            on.push_back(j->m_tCache.m_bOn);
            j->m_tCache.m_bOn = false;
        }
        const SCalidades c = Leer(e);
        for (uint32_t i = 0; i < e->m_arrJugadores.count; ++i)
            e->m_arrJugadores[i]->m_tCache.m_bOn = on[i];
        return c;
    }
};

TEST_F(QvnCalidadLineaCacheTest, KeptQualitiesFollowEveryChange)
{
    using namespace qvn_dem;
    CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_442, SAtributos{70, 72, 74, 76, 78});
    for (uint32_t i = 0; i < e->GetNumJugadores(); ++i)
    {
        CQvnJugador* j = e->m_arrJugadores[i];
        j->m_aParametros[E_PARAM_DEFENSA].act = static_cast<uint8_t>(40 + 5 * i);
        j->m_aParametros[E_PARAM_TIRO].act = static_cast<uint8_t>(90 - 4 * i);
        j->ClearCache();
    }
    CQvnJugador* delantero = PrimeroDeLinea(e, QVN_POS_DEL);
    CQvnJugador* extra = Jugador(CD, SAtributos{95, 95, 95, 95, 95});
    auto enLinea = [e](int32_t linea, int k) {
        for (CQvnJugador* j : e->m_arrJugadores)
            if (j->GetPosicion() == linea && k-- == 0)
                return j;
        return static_cast<CQvnJugador*>(nullptr);
    };
    struct SCambio
    {
        const char* nombre;
        std::function<void()> hacer;
    } cambios[] = {
        {"nothing", [] {}},
        {"attribute with the cache cleared",
         [&] {
             CQvnJugador* j = enLinea(QVN_POS_DEF, 1);
             j->m_aParametros[E_PARAM_DEFENSA].act = 99;
             j->ClearCache();
         }},
        // The kept quality of another demarcation replaces his: the next
        // read works his out from his attributes again.
        {"attribute, then another demarcation's quality kept",
         [&] {
             CQvnJugador* j = enLinea(QVN_POS_MED, 0);
             j->m_aParametros[E_PARAM_PASE].act = 20;
             j->m_aParametros[E_PARAM_REGATE].act = 20;
             j->GetCalidad(POR);
         }},
        // His cache changed but holds the same quality again.
        {"another demarcation's quality, then his own again",
         [&] {
             CQvnJugador* j = PrimeroDeLinea(e, QVN_POS_DEF);
             j->GetCalidad(MCO);
             j->GetCalidad();
         }},
        {"attribute, his new quality kept before the read",
         [&] {
             CQvnJugador* j = PrimeroDeLinea(e, QVN_POS_DEF);
             j->m_aParametros[E_PARAM_DEFENSA].act = 15;
             j->ClearCache();
             j->GetCalidad();
         }},
        {"cache turned off", [&] { delantero->m_tCache.m_bOn = false; }},
        {"cache on again after a change",
         [&] {
             delantero->m_aParametros[E_PARAM_TIRO].act = 10;
             delantero->m_tCache.m_bOn = true;
             delantero->ClearCache();
         }},
        {"footballer changes line", [&] { enLinea(QVN_POS_MED, 1)->m_iPos = QVN_POS_DEL; }},
        {"footballer joins", [&] { e->AddJugador(extra); }},
        {"squad order",
         [&] { e->SwapTitularidades(e->m_arrJugadores[0], e->m_arrJugadores[e->m_arrJugadores.count - 1]); }},
        {"footballer leaves", [&] { e->RemoveJugador(extra); }},
        {"goalkeeper leaves", [&] { e->RemoveJugador(enLinea(QVN_POS_POR, 0)); }},
    };
    Leer(e);
    for (const SCambio& c : cambios)
    {
        c.hacer();
        const SCalidades guardada = Leer(e);
        EXPECT_TRUE(guardada == Fresca(e)) << c.nombre;
        // A second read comes from what was kept and agrees as well.
        EXPECT_TRUE(Leer(e) == guardada) << c.nombre;
    }
}

// The club's quality is held between reads while nothing anywhere was
// written: each of these changes writes no field of the footballers, only
// what one check sees (a cache, its switch, the squad's list), and the next
// read must follow the lines again.
TEST_F(QvnCalidadLineaCacheTest, TheClubsQualityHeldBetweenReadsFollowsItsLines)
{
    using namespace qvn_dem;
    CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_442, SAtributos{70, 72, 74, 76, 78});
    CQvnJugador* defensa = PrimeroDeLinea(e, QVN_POS_DEF);
    CQvnJugador* ajeno = Jugador(CD, SAtributos{95, 95, 95, 95, 95}, 2);
    uint32_t plaza = 0;
    while (e->m_arrJugadores[plaza] != defensa)
        ++plaza;
    auto deLineas = [e] {
        return (7.0f * e->GetCalidadLinea(QVN_POS_DEF) + 5.0f * e->GetCalidadLinea(QVN_POS_MED) +
                3.0f * e->GetCalidadLinea(QVN_POS_DEL)) /
               15.0f;
    };
    struct SCambio
    {
        const char* nombre;
        std::function<void()> hacer;
    } cambios[] = {
        {"nothing", [] {}},
        {"another quality kept in a footballer's cache",
         [&] {
             const float q = defensa->GetCalidad() + 0.25f;
             const int32_t d = defensa->m_aDemarcaciones[0];
             uint8_t bytes[8];
             std::memcpy(bytes, &q, 4);
             std::memcpy(bytes + 4, &d, 4);
             defensa->m_tCache.Set("calidad_entrenado", bytes, sizeof(bytes));
         }},
        {"that cache turned off", [&] { defensa->m_tCache.m_bOn = false; }},
        {"and on again", [&] { defensa->m_tCache.m_bOn = true; }},
        {"a squad place given to another footballer", [&] { e->m_arrJugadores[plaza] = ajeno; }},
        {"and back", [&] { e->m_arrJugadores[plaza] = defensa; }},
    };
    e->m_fCalidad = -1.0f;
    e->GetCalidad();
    float antes = e->GetCalidad();
    for (const SCambio& c : cambios)
    {
        c.hacer();
        const float q = e->GetCalidad();
        EXPECT_EQ(q, deLineas()) << c.nombre;
        EXPECT_EQ(e->GetCalidad(), q) << c.nombre;
        if (std::strcmp(c.nombre, "nothing") != 0)
            EXPECT_NE(q, antes) << c.nombre;
        antes = q;
    }
}
