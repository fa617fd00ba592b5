// The line-up performance kept by a club must always read as if worked out
// afresh: every change to what it reads is followed by a read with the cache
// and one without.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "club/ClubTestWorld.h"
#include "club/QvnDemarcacionAbrev.h"
#include "club/QvnMoral.h"
#include "club/QvnPuntuacionJugador.h"

namespace {
const SAtributos kMedio{70, 72, 74, 76, 78};

struct SLectura
{
    float titulares, defensa, medio, delantera, jugador;
    bool operator==(const SLectura& o) const
    {
        return titulares == o.titulares && defensa == o.defensa && medio == o.medio && delantera == o.delantera &&
               jugador == o.jugador;
    }
};
} // namespace

class QvnRendimientoCacheTest : public ClubWorld
{
protected:
    CQvnEquipo* Club()
    {
        CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_442, kMedio, 1);
        for (int i = 0; i < 4; ++i)
            e->AddJugador(Jugador(qvn_dem::DC, SAtributos{60, 60, 60, 60, 60}, 1));
        // Footballers of differing strength so that every change shows.
        for (uint32_t i = 0; i < e->GetNumJugadores(); ++i)
        {
            CQvnJugador* j = e->m_arrJugadores[i];
            j->m_aParametros[E_PARAM_TIRO].act = static_cast<uint8_t>(50 + 4 * i);
            j->m_tMoral.valor = 60.0f + static_cast<float>(i);
            j->ClearCache();
        }
        return e;
    }

    static void HacerAsYSuperclase(CQvnEquipo* e)
    {
        CQvnJugador* as = e->m_arrJugadores[5];
        as->m_aParametros[E_PARAM_VELOCIDAD].act = 95;
        as->m_aParametros[E_PARAM_DEFENSA].act = 95;
        as->m_aParametros[E_PARAM_REGATE].act = 95;
        as->m_aParametros[E_PARAM_PASE].act = 20;
        as->m_aParametros[E_PARAM_TIRO].act = 20;
        as->ClearCache();
        CQvnJugador* superclase = e->m_arrJugadores[6];
        superclase->m_aParametros[E_PARAM_PASE].act = 95;
        superclase->ClearCache();
        ASSERT_EQ(as->GetRank(), E_RANK_AS);
        ASSERT_EQ(superclase->GetRank(), E_RANK_SUPERCLASE);
    }

    static SLectura Leer(CQvnEquipo* e, bool cache)
    {
        e->m_bCacheRendimiento = cache;
        SLectura l{e->GetRendimientoTitulares(), e->GetRendimientoDefensa(), e->GetRendimientoMediocampo(),
                   e->GetRendimientoDelantera(), e->GetRendimientoJugador(e->m_arrJugadores[4])};
        e->m_bCacheRendimiento = true;
        return l;
    }
};

TEST_F(QvnRendimientoCacheTest, EveryChangeIsSeenAtOnce)
{
    struct SCambio
    {
        const char* nombre;
        std::function<void(CQvnEquipo*)> hacer;
    };
    const SCambio cambios[] = {
        {"swap of two starters",
         [](CQvnEquipo* e) { e->SwapTitularidades(e->m_arrJugadores[2], e->m_arrJugadores[9]); }},
        {"substitute brought on",
         [](CQvnEquipo* e) { e->SwapTitularidades(e->m_arrJugadores[6], e->m_arrJugadores[12]); }},
        {"other scheme",
         [](CQvnEquipo* e) {
             e->GetTactica().InitWithPredefinedEsquema(QVN_ESQPREDEF_433, {435.0f, 621.0f, true});
         }},
        {"injury", [](CQvnEquipo* e) { e->m_arrJugadores[4]->SetLesion(10.0f, 1); }},
        {"teammate's morale beside an injured starter",
         [](CQvnEquipo* e) {
             e->m_arrJugadores[4]->SetLesion(10.0f, 1);
             e->GetRendimientoTitulares();
             e->m_arrJugadores[6]->m_tMoral.modifResultado = 9;
         }},
        {"fatigue", [](CQvnEquipo* e) { e->m_arrJugadores[4]->m_tCansancio.m_fCansancio = 750.0f; }},
        {"form", [](CQvnEquipo* e) { e->m_arrJugadores[4]->m_tEstadoForma.m_uValorEstadoForma = 95; }},
        {"base morale", [](CQvnEquipo* e) { e->m_arrJugadores[4]->m_tMoral.valor = 20.0f; }},
        {"running score", [](CQvnEquipo* e) { e->m_arrJugadores[4]->m_tMoral.modifResultado = -12; }},
        {"goals conceded", [](CQvnEquipo* e) { e->m_arrJugadores[0]->m_tMoral.modifGolesEncajados = -15.0f; }},
        {"goals scored", [](CQvnEquipo* e) { e->m_arrJugadores[9]->m_tMoral.modifGoles = 6.0f; }},
        {"supporters", [](CQvnEquipo* e) { e->m_arrJugadores[4]->m_tMoral.modifAficion = -7.0f; }},
        {"match bonus", [](CQvnEquipo* e) { e->m_arrJugadores[4]->m_tMoral.modifPrima = 5; }},
        {"sale refused", [](CQvnEquipo* e) { e->m_arrJugadores[4]->m_tMoral.modifPorVenta = -9; }},
        {"morale cap", [](CQvnEquipo* e) { e->m_arrJugadores[4]->m_tMoral.topeMoral = 30; }},
        // Attribute changes clear the footballer's own cache, as the
        // model's operations do.
        {"training bonus",
         [](CQvnEquipo* e) {
             e->m_arrJugadores[4]->m_aParametros[E_PARAM_PASE].mod = 8;
             e->m_arrJugadores[4]->ClearCache();
         }},
        {"attribute",
         [](CQvnEquipo* e) {
             e->m_arrJugadores[4]->m_aParametros[E_PARAM_PASE].act = 30;
             e->m_arrJugadores[4]->ClearCache();
         }},
        {"teammate becomes a world star",
         [](CQvnEquipo* e) {
             CQvnJugador* j = e->m_arrJugadores[5];
             for (SParametro& p : j->m_aParametros)
                 p.act = 99;
             j->ClearCache();
         }},
        // Teammates of these ranks who play their place lift a starter's
        // form; a starter whose value is read anew each time reads them too.
        {"teammates of ace and super-class rank",
         [](CQvnEquipo* e) {
             HacerAsYSuperclase(e);
             e->GetRendimientoTitulares();
             e->m_arrJugadores[4]->m_fSemanasLesionado = 0.5f;
         }},
        {"teammates' ranks change beside a starter read anew",
         [](CQvnEquipo* e) {
             e->m_arrJugadores[4]->m_fSemanasLesionado = 0.5f;
             e->GetRendimientoTitulares();
             HacerAsYSuperclase(e);
         }},
        // An injury's time written in place leaves the key as it was: a
        // starter whose value is never kept is read anew all the same.
        {"an injury's time written longer in place",
         [](CQvnEquipo* e) {
             e->m_arrJugadores[4]->SetLesion(0.5f, 1);
             e->GetRendimientoTitulares();
             e->m_arrJugadores[4]->m_fSemanasLesionado = 3.0f;
         }},
        // A key brought up to date after a morale change must still see a
        // teammate's attribute move.
        {"attribute after a teammate's morale was read",
         [](CQvnEquipo* e) {
             e->m_arrJugadores[6]->m_tMoral.modifResultado = 9;
             e->GetRendimientoTitulares();
             e->m_arrJugadores[4]->m_aParametros[E_PARAM_PASE].act = 30;
             e->m_arrJugadores[4]->ClearCache();
         }},
        // Only his cache's value moved: no key field was written anywhere.
        {"a starter's rank kept anew in his cache",
         [](CQvnEquipo* e) {
             CQvnJugador* j = e->m_arrJugadores[4];
             j->m_tCansancio.m_fCansancio = 750.0f;
             e->GetRendimientoTitulares();
             const int32_t estrella = E_RANK_ESTRELLA_MUNDIAL;
             j->SetCachedValue("rank", &estrella, sizeof(estrella));
             j->SetCachedValue("rank_no_idol", &estrella, sizeof(estrella));
         }},
        {"first demarcation", [](CQvnEquipo* e) { e->m_arrJugadores[4]->m_aDemarcaciones[0] = qvn_dem::DC; }},
        // A key found whole after a substitute's field was written must still
        // see the next write to a starter's.
        {"first demarcation after a substitute's was written",
         [](CQvnEquipo* e) {
             e->m_arrJugadores[12]->m_aDemarcaciones[0] = qvn_dem::MCO;
             e->GetRendimientoTitulares();
             e->m_arrJugadores[4]->m_aDemarcaciones[0] = qvn_dem::DC;
         }},
        {"footballer leaves", [](CQvnEquipo* e) { e->RemoveJugador(e->m_arrJugadores[3]); }},
    };
    for (const SCambio& c : cambios)
    {
        CQvnEquipo* e = Club();
        const SLectura antes = Leer(e, true);
        ASSERT_EQ(antes, Leer(e, false)) << c.nombre;
        Leer(e, true); // kept
        c.hacer(e);
        const SLectura conCache = Leer(e, true);
        const SLectura sinCache = Leer(e, false);
        EXPECT_EQ(conCache, sinCache) << c.nombre;
        // The starters' values read all at once are the ones read one by one.
        float juntos[11];
        const uint32_t n = e->GetRendimientosJugadoresTitulares(juntos);
        ASSERT_EQ(n, 11u) << c.nombre;
        e->m_bCacheRendimiento = false;
        for (uint32_t i = 0; i < n; ++i)
            EXPECT_EQ(juntos[i], e->GetRendimientoJugador(e->m_arrJugadores[i])) << c.nombre << " " << i;
        e->m_bCacheRendimiento = true;
        // The rating rule on performance reads the kept values too (an
        // injured starter's value as if he could play).
        auto ajustes = [&](bool cache) {
            e->m_bCacheRendimiento = cache;
            std::vector<int32_t> puntos;
            for (uint32_t i = 0; i < 11; ++i)
            {
                CQvnJugador* j = e->m_arrJugadores[i];
                j->m_tPuntuacion.m_iPuntuacionPartido = 0;
                CQvnPuntuacionJugador::AjustarPorRendimiento(j);
                puntos.push_back(j->m_tPuntuacion.m_iPuntuacionPartido);
            }
            e->m_bCacheRendimiento = true;
            return puntos;
        };
        EXPECT_EQ(ajustes(true), ajustes(false)) << c.nombre;
        EXPECT_FALSE(conCache == antes) << c.nombre << " changed nothing the test can see";
        m_vEquipos.clear();
        m_tClub.m_mapEquipos.clear();
    }
}

TEST_F(QvnRendimientoCacheTest, EveryWriteOfAKeyFieldMovesItsCounterAndNoReadDoes)
{
    CQvnEquipo* e = Club();
    CQvnJugador* j = e->m_arrJugadores[4];
    const std::pair<const char*, std::function<void()>> escrituras[] = {
        {"club", [&] { j->m_iEquipo = j->m_iEquipo + 1; }},
        {"club back", [&] { j->m_iEquipo = j->m_iEquipo - 1; }},
        {"line", [&] { j->m_iPos = QVN_POS_DEL; }},
        {"demarcation", [&] { j->m_aDemarcaciones[1] = qvn_dem::MCO; }},
        {"youth", [&] { j->m_bJuvenil = true; }},
        {"attribute", [&] { j->m_aParametros[E_PARAM_PASE].act = 40; }},
        {"bonus added", [&] { j->m_aParametros[E_PARAM_PASE].mod += 1; }},
        {"bonus taken", [&] { j->m_aParametros[E_PARAM_PASE].mod -= 1; }},
        {"whole attribute", [&] { j->m_aParametros[E_PARAM_TIRO] = SParametro{}; }},
        {"through a reference", [&] { j->m_aParametros[E_PARAM_TIRO].mod.Campo() = 3; }},
        {"morale", [&] { j->m_tMoral.valor = j->m_tMoral.valor + 1.0f; }},
        {"running score", [&] { j->m_tMoral.modifResultado += 2; }},
        {"form", [&] { j->m_tEstadoForma.m_uValorEstadoForma = 91; }},
    };
    for (const auto& [nombre, escribir] : escrituras)
    {
        const uint64_t antes = QvnEpocaCamposClave() + QvnEpocaCamposClave(QVN_CAMPOS_PROPIOS);
        escribir();
        EXPECT_NE(QvnEpocaCamposClave() + QvnEpocaCamposClave(QVN_CAMPOS_PROPIOS), antes) << nombre;
    }
    // Written as it was: the key compares it equal, and the counter stays.
    const uint64_t antes = QvnEpocaCamposClave(), antesPropia = QvnEpocaCamposClave(QVN_CAMPOS_PROPIOS);
    j->m_iPos = j->m_iPos;
    j->m_tMoral.valor = j->m_tMoral.valor;
    e->GetRendimientoTitulares();
    const SParametro copia = j->m_aParametros[E_PARAM_PASE];
    EXPECT_EQ(copia.act, j->m_aParametros[E_PARAM_PASE].act);
    EXPECT_EQ(QvnEpocaCamposClave(), antes) << "a read, a copy or the same value moved it";
    EXPECT_EQ(QvnEpocaCamposClave(QVN_CAMPOS_PROPIOS), antesPropia) << "a read, a copy or the same value moved it";
    // The running score's morale, asked at every event of a match (clubs of
    // one tier: a win is worth 3, a defeat -4, a defeat of the home side +4 to the
    // away side), is written only when it moves.
    struct SMarcador
    {
        bool local;
        int32_t golesLocal, golesVisitante, esperado;
        bool mueve;
    };
    const SMarcador marcadores[] = {
        {true, 1, 0, 3, true},  {true, 1, 0, 3, false}, {true, 1, 1, 0, true},
        {true, 1, 2, -4, true}, {false, 1, 2, 4, true}, {false, 1, 2, 4, false},
    };
    for (const SMarcador& m : marcadores)
    {
        const uint64_t propia = QvnEpocaCamposClave(QVN_CAMPOS_PROPIOS);
        CQvnMoral::ModificarResultadoPartido(e, e, j, m.local, m.golesLocal, m.golesVisitante, true);
        EXPECT_EQ(static_cast<int32_t>(j->m_tMoral.modifResultado), m.esperado)
            << m.golesLocal << "-" << m.golesVisitante;
        EXPECT_EQ(QvnEpocaCamposClave(QVN_CAMPOS_PROPIOS) != propia, m.mueve)
            << m.golesLocal << "-" << m.golesVisitante;
    }
}

// The zones and the capacities kept from the last read must read as a club
// never read before gives them after the same change.
TEST_F(QvnRendimientoCacheTest, KeptZonesAndCapacitiesFollowRolesSchemeAndValues)
{
    struct SZonas
    {
        float ataque, defensaCap, defensa, medio, delantera;
        bool operator==(const SZonas& o) const
        {
            return ataque == o.ataque && defensaCap == o.defensaCap && defensa == o.defensa && medio == o.medio &&
                   delantera == o.delantera;
        }
    };
    auto leer = [](CQvnEquipo* e) {
        return SZonas{e->GetCapacidadDelantera(), e->GetCapacidadDefensa(), e->GetRendimientoDefensa(),
                      e->GetRendimientoMediocampo(), e->GetRendimientoDelantera()};
    };
    auto club = [&] {
        CQvnEquipo* e = Club();
        // Roles of every tendency, so that moving a footballer shows.
        e->m_arrJugadores[2]->m_iRol = E_ROL_CARRILERO;
        e->m_arrJugadores[6]->m_iRol = E_ROL_RECUPERADOR;
        e->m_arrJugadores[9]->m_iRol = E_ROL_ARIETE;
        return e;
    };
    struct SCambio
    {
        const char* nombre;
        std::function<void(CQvnEquipo*)> hacer;
    };
    const SCambio cambios[] = {
        {"a starter's role", [](CQvnEquipo* e) { e->m_arrJugadores[3]->m_iRol = E_ROL_ATACANTE; }},
        {"two starters swapped",
         [](CQvnEquipo* e) { e->SwapTitularidades(e->m_arrJugadores[2], e->m_arrJugadores[6]); }},
        {"another scheme of the table",
         [](CQvnEquipo* e) {
             e->GetTactica().InitWithPredefinedEsquema(QVN_ESQPREDEF_433, {435.0f, 621.0f, true});
         }},
        {"a cell of the scheme moved", [](CQvnEquipo* e) { e->GetTactica().SetPosicion(10, 5, 4); }},
        {"a starter's value", [](CQvnEquipo* e) { e->m_arrJugadores[7]->m_tCansancio.m_fCansancio = 750.0f; }},
    };
    for (const SCambio& c : cambios)
    {
        CQvnEquipo* e = club();
        const SZonas antes = leer(e);
        c.hacer(e);
        const SZonas despues = leer(e);
        m_vEquipos.clear();
        m_tClub.m_mapEquipos.clear();
        CQvnEquipo* nuevo = club();
        c.hacer(nuevo);
        EXPECT_EQ(despues, leer(nuevo)) << c.nombre;
        EXPECT_FALSE(despues == antes) << c.nombre << " changed nothing the test can see";
        m_vEquipos.clear();
        m_tClub.m_mapEquipos.clear();
    }
}

// The substitutes' values kept by the club must read as each one's worked out
// afresh after every change to what they read.
TEST_F(QvnRendimientoCacheTest, KeptSubstitutesReadAsWorkedOutAfresh)
{
    struct SCambio
    {
        const char* nombre;
        std::function<void(CQvnEquipo*)> hacer;
        bool cambia = true; // the values read before differ
    };
    const SCambio cambios[] = {
        {"base morale", [](CQvnEquipo* e) { e->m_arrJugadores[12]->m_tMoral.valor = 20.0f; }},
        {"running score", [](CQvnEquipo* e) { e->m_arrJugadores[12]->m_tMoral.modifResultado = -12; }},
        {"morale cap", [](CQvnEquipo* e) { e->m_arrJugadores[12]->m_tMoral.topeMoral = 30; }},
        {"form", [](CQvnEquipo* e) { e->m_arrJugadores[12]->m_tEstadoForma.m_uValorEstadoForma = 95; }},
        // Past every rank's thresholds.
        {"fatigue", [](CQvnEquipo* e) { e->m_arrJugadores[12]->m_tCansancio.m_fCansancio = 1700.0f; }},
        {"injury", [](CQvnEquipo* e) { e->m_arrJugadores[12]->SetLesion(10.0f, 1); }},
        {"an injury's time written longer in place",
         [](CQvnEquipo* e) {
             e->m_arrJugadores[12]->SetLesion(0.5f, 1);
             float v[18];
             e->GetRendimientosSuplentes(v, 18);
             e->m_arrJugadores[12]->m_fSemanasLesionado = 3.0f;
         }},
        {"injury healed",
         [](CQvnEquipo* e) {
             e->m_arrJugadores[12]->SetLesion(3.0f, 1);
             float v[18];
             e->GetRendimientosSuplentes(v, 18);
             e->m_arrJugadores[12]->SetLesion(0.0f, 0);
         },
         false},
        {"attribute",
         [](CQvnEquipo* e) {
             e->m_arrJugadores[12]->m_aParametros[E_PARAM_TIRO].act = 95;
             e->m_arrJugadores[12]->ClearCache();
         }},
        {"training bonus",
         [](CQvnEquipo* e) {
             e->m_arrJugadores[12]->m_aParametros[E_PARAM_TIRO].mod = 8;
             e->m_arrJugadores[12]->ClearCache();
         }},
        {"attribute after his morale was read",
         [](CQvnEquipo* e) {
             e->m_arrJugadores[12]->m_tMoral.modifResultado = 9;
             float v[18];
             e->GetRendimientosSuplentes(v, 18);
             e->m_arrJugadores[12]->m_aParametros[E_PARAM_TIRO].act = 95;
             e->m_arrJugadores[12]->ClearCache();
         }},
        {"first demarcation", [](CQvnEquipo* e) { e->m_arrJugadores[12]->m_aDemarcaciones[0] = qvn_dem::POR; }},
        {"his rank kept anew in his cache",
         [](CQvnEquipo* e) {
             CQvnJugador* j = e->m_arrJugadores[12];
             // Tired for every rank but a world star's.
             j->m_tCansancio.m_fCansancio = 1250.0f;
             float v[18];
             e->GetRendimientosSuplentes(v, 18);
             const int32_t estrella = E_RANK_ESTRELLA_MUNDIAL;
             j->SetCachedValue("rank", &estrella, sizeof(estrella));
             j->SetCachedValue("rank_no_idol", &estrella, sizeof(estrella));
         },
         false}, // as rested as before: the rank read while tired must not stay
        {"substitute brought on",
         [](CQvnEquipo* e) { e->SwapTitularidades(e->m_arrJugadores[6], e->m_arrJugadores[12]); }},
        {"two substitutes swapped",
         [](CQvnEquipo* e) { e->SwapTitularidades(e->m_arrJugadores[11], e->m_arrJugadores[13]); }},
        {"substitute leaves", [](CQvnEquipo* e) { e->RemoveJugador(e->m_arrJugadores[11]); }},
        {"starter leaves", [](CQvnEquipo* e) { e->RemoveJugador(e->m_arrJugadores[3]); }},
        {"footballer joins",
         [this](CQvnEquipo* e) {
             e->AddJugador(Jugador(qvn_dem::MCO, SAtributos{90, 90, 90, 90, 90}, 1));
         }},
    };
    auto valores = [](CQvnEquipo* e) {
        float v[18];
        const uint32_t desde = e->GetRendimientosSuplentes(v, 18);
        EXPECT_EQ(desde, 11u);
        return std::vector<float>(v + desde, v + std::min<uint32_t>(18, e->GetNumJugadores()));
    };
    for (const SCambio& c : cambios)
    {
        CQvnEquipo* e = Club();
        const std::vector<float> antes = valores(e);
        ASSERT_EQ(antes, valores(e)) << c.nombre; // kept
        c.hacer(e);
        const std::vector<float> despues = valores(e);
        e->m_bCacheRendimiento = false;
        std::vector<float> afresh;
        for (uint32_t i = 11; i < std::min<uint32_t>(18, e->GetNumJugadores()); ++i)
            afresh.push_back(e->GetRendimientoJugador(e->m_arrJugadores[i]));
        e->m_bCacheRendimiento = true;
        EXPECT_EQ(despues, afresh) << c.nombre;
        if (c.cambia)
            EXPECT_NE(despues, antes) << c.nombre << " changed nothing the test can see";
        m_vEquipos.clear();
        m_tClub.m_mapEquipos.clear();
    }
}
