#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "ClubTestWorld.h"
#include "club/QvnDemarcacionAbrev.h"
#include "club/QvnJugador.h"
#include "club/QvnTactica.h"
#include "core/QvETranslate.h"
#include "gamedata/QvnJObject.h"
#include "support/TraceCapture.h"

namespace {
const SQvnCampo kCampo{435.0f, 621.0f, true};

using namespace qvn_dem;
} // namespace

TEST(QvnTacticaTablasTest, GridCellsAndLines)
{
    struct
    {
        int32_t x, y, demarcacion, linea;
    } cases[] = {
        {0, 5, POR, QVN_POS_POR},
        {1, 5, LIB, QVN_POS_DEF},
        {2, 5, LIB, QVN_POS_DEF},
        {11, 10, ED, QVN_POS_DEL},
        {0, 0, LI, QVN_POS_DEF},
        {4, 1, PI, QVN_POS_MED},
        {3, 2, MCD, QVN_POS_MED},
        {7, 4, MPC, QVN_POS_MED},
        {8, 9, MPD, QVN_POS_MED},
        {9, 3, DC, QVN_POS_DEL},
        {9, 2, EI, QVN_POS_DEL},
        {2, 8, CD, QVN_POS_DEF},
        {4, 10, ID, QVN_POS_MED},
        {5, 7, PD, QVN_POS_MED},
        {6, 4, MCO, QVN_POS_MED},
        {8, 0, II, QVN_POS_MED},
        // The code is not checked per coordinate.
        {12, 0, LI, QVN_POS_DEF},
        {0, 11, POR, QVN_POS_POR},
        {-1, 0, POR, QVN_POS_POR},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CQvnTactica::GetDemarcacionFromCasilla(c.x, c.y), c.demarcacion) << c.x << "," << c.y;
        EXPECT_EQ(CQvnTactica::GetPosicionFromCasilla(c.x, c.y), c.linea) << c.x << "," << c.y;
    }
    EXPECT_EQ(CQvnTactica::GetPosicionFromDemarcacion(QVN_DEMARCACION_INDEFINIDA), QVN_POS_POR);
    EXPECT_EQ(CQvnTactica::GetPosicionFromDemarcacion(LD | CD), QVN_POS_POR);
    EXPECT_EQ(CQvnTactica::GetPosicionFromDemarcacion(0), QVN_POS_POR);
}

TEST(QvnTacticaTablasTest, RolesTendenciesCodesAndWeights)
{
    struct
    {
        int32_t demarcacion, tendencia, rol;
    } roles[] = {
        {POR, 0, E_ROL_PORTERO_ADELANTADO},
        {POR, 1, E_ROL_PORTERO},
        {POR, 2, E_ROL_PORTERO_ADELANTADO},
        {LD, 0, E_ROL_CARRILERO},
        {LI, 2, E_ROL_SOLO_DEFENSA},
        {LIB, 0, E_ROL_SUBIR_AL_ATAQUE},
        {CD, 1, E_ROL_MARCADOR},
        {II, 0, E_ROL_ATACANTE},
        {PD, 0, E_ROL_ORGANIZADOR},
        // A creative tendency on a pivot selects the second role.
        {PD, CQvnTactica::GetTendenciaRol(E_ROL_ORGANIZADOR), E_ROL_PIVOTE_DEFENSIVO},
        {DC, 2, E_ROL_SEGUNDA_PUNTA},
        {MCO, 2, E_ROL_TODO_TERRENO},
        {MCO, 1, E_ROL_RECUPERADOR},
        {EI, 0, E_ROL_REMATADOR},
        {MPI, 1, E_ROL_PASADOR},
        {MCD, 0, E_ROL_LIBRE},
        {MCD, 2, E_ROL_LIBRE},
        {MCD, 1, E_ROL_MARCADOR},
        {QVN_DEMARCACION_INDEFINIDA, 0, E_ROL_PORTERO},
    };
    for (const auto& r : roles)
        EXPECT_EQ(CQvnTactica::GetRolDemarcacion(r.demarcacion, r.tendencia), r.rol) << r.demarcacion;

    const int32_t tendencias[QVN_ROL_SIZE] = {1, 0, 0, 1, 0, 1, 0, 1, 2, 1, 2, 0, 0, 1, 2, 0, 2, 0, 2, 2};
    for (int32_t rol = 0; rol < QVN_ROL_SIZE; ++rol)
        EXPECT_EQ(CQvnTactica::GetTendenciaRol(rol), tendencias[rol]) << rol;
    EXPECT_EQ(CQvnTactica::GetTendenciaRol(25), 2);

    struct
    {
        int32_t codigo, rol;
    } codigos[] = {{1, 0}, {2, 1}, {9, 4}, {22, 11}, {23, 10}, {35, 19}, {5, 0}, {0, 0}, {36, 0}};
    for (const auto& c : codigos)
        EXPECT_EQ(CQvnTactica::GetRolFromCodigo(c.codigo), c.rol) << c.codigo;

    struct
    {
        int32_t demarcacion, rol, peso;
    } pesos[] = {
        {POR, E_ROL_PORTERO, 10},
        {POR, E_ROL_PORTERO_ADELANTADO, 16},
        {LI, E_ROL_CARRILERO, 37},
        {LIB, E_ROL_SOLO_DEFENSA, 26},
        {CI, E_ROL_SUBIR_AL_ATAQUE, 37},
        {DC, E_ROL_ARIETE, 13},
        {MPC, E_ROL_PASADOR, 18},
        {MPD, E_ROL_PASADOR, 19},
        {MCD, E_ROL_MARCADOR, 27},
        {ED, E_ROL_REMATADOR, 18},
        // Not a role of that demarcation.
        {ID, E_ROL_PIVOTE_DEFENSIVO, 0},
        {QVN_DEMARCACION_INDEFINIDA, E_ROL_PORTERO, 0},
    };
    for (const auto& p : pesos)
        EXPECT_EQ(CQvnTactica::GetEsfuerzoRol(p.demarcacion, p.rol), p.peso) << p.demarcacion << " " << p.rol;

    TQvEDArray<int32_t> ofrecidos;
    CQvnTactica::GetRolesDemarcacion(MCO, ofrecidos);
    CQvnTactica::GetRolesDemarcacion(LD | CD, ofrecidos);
    ASSERT_EQ(ofrecidos.count, 3u);
    EXPECT_EQ(ofrecidos[0], E_ROL_OFENSIVO);
    EXPECT_EQ(ofrecidos[2], E_ROL_TODO_TERRENO);
}

TEST(QvnTacticaTablasTest, SchemeRowsAndLineCounts)
{
    // Spot checks of the scheme table, index 0 always the goalkeeper.
    struct
    {
        int32_t esquema, indice, x, y, demarcacion;
    } cases[] = {
        {0, 0, 0, 5, POR}, {0, 6, 5, 5, MCO}, {0, 10, 10, 2, EI},  {1, 9, 10, 7, DC}, {3, 5, 6, 10, ID},
        {5, 7, 4, 5, MCD}, {9, 7, 8, 8, MPD}, {12, 10, 10, 5, DC}, {13, 8, 6, 0, II}, {14, 4, 0, 0, 0},
    };
    for (const auto& c : cases)
    {
        int32_t x = -1, y = -1;
        CQvnTactica::GetCasillaFromEsquema(c.esquema, c.indice, x, y);
        EXPECT_EQ(x, c.x) << c.esquema << "/" << c.indice;
        EXPECT_EQ(y, c.y) << c.esquema << "/" << c.indice;
        EXPECT_EQ(CQvnTactica::GetDemarcacionFromEsquema(c.esquema, c.indice), c.demarcacion);
    }

    const int32_t lineas[14][3] = {{4, 3, 3}, {4, 4, 2}, {3, 4, 3}, {3, 6, 1}, {5, 4, 1}, {5, 4, 1}, {4, 3, 3},
                                   {5, 3, 2}, {4, 5, 1}, {3, 6, 1}, {4, 5, 1}, {4, 5, 1}, {4, 5, 1}, {4, 5, 1}};
    CQvnTactica t;
    for (int32_t e = 0; e < 14; ++e)
    {
        t.InitWithPredefinedEsquema(e, kCampo);
        EXPECT_EQ(t.GetNumDefensas(), lineas[e][0]) << e;
        EXPECT_EQ(t.GetNumMedios(), lineas[e][1]) << e;
        EXPECT_EQ(t.GetNumDelanteros(), lineas[e][2]) << e;
    }
    // In scheme 6 the count makes index 7 a midfielder and 8 a forward, while
    // their demarcations are ED and MPC.
    t.InitWithPredefinedEsquema(QVN_ESQPREDEF_424, kCampo);
    EXPECT_EQ(t.GetPosicionParaIndice(0), QVN_POS_POR);
    EXPECT_EQ(t.GetPosicionParaIndice(4), QVN_POS_DEF);
    EXPECT_EQ(t.GetPosicionParaIndice(7), QVN_POS_MED);
    EXPECT_EQ(t.GetPosicionParaIndice(8), QVN_POS_DEL);
    EXPECT_EQ(t.GetDemarcacionParaIndice(7), ED);
    EXPECT_EQ(t.GetDemarcacionParaIndice(8), MPC);
    // In scheme 12 the table, not the grid, decides.
    t.InitWithPredefinedEsquema(QVN_ESQPREDEF_4141, kCampo);
    EXPECT_EQ(CQvnTactica::GetDemarcacionFromCasilla(t.GetCasillaX(7), t.GetCasillaY(7)), MPD);
    EXPECT_EQ(t.GetDemarcacionParaIndice(7), PD);
    EXPECT_EQ(t.GetDemarcacionParaIndice(8), PI);
    // A scheme number past the table counts nobody.
    t.m_iNumPredefEsquema = 15;
    EXPECT_EQ(t.GetNumDefensas() + t.GetNumMedios() + t.GetNumDelanteros(), 0);
}

TEST(QvnTacticaTablasTest, PitchPositions)
{
    const SQvnPosCampo p = CQvnTactica::GetPosicionCampo(0, 5, kCampo);
    EXPECT_EQ(p.x, 18.125f);
    EXPECT_EQ(p.y, 310.5f);
    const SQvnPosCampo q = CQvnTactica::GetPosicionCampo(0, 5, SQvnCampo{435.0f, 621.0f, false});
    EXPECT_EQ(q.x, 310.5f);
    EXPECT_EQ(q.y, 435.0f - 18.125f);

    CTraceCapture trace;
    CQvnTactica t;
    t.InitWithPredefinedEsquema(20, kCampo);
    EXPECT_TRUE(trace.Contains("#?WARN: InitWithPredefinedEsquema 20"));
    EXPECT_EQ(t.m_iNumPredefEsquema, 0);
    EXPECT_EQ(t.m_iEsquemaBD, 0);
    const SQvnPosCampo lateral = CQvnTactica::GetPosicionCampo(2, 9, kCampo);
    EXPECT_EQ(t.m_aPosCampo[1].x, lateral.x);
    EXPECT_EQ(t.m_aPosCampo[1].y, lateral.y);

    CQvnTactica nueva;
    nueva.InitWithPredefinedEsquema(QVN_ESQ_PERSONALIZADO, kCampo);
    const SQvnPosCampo centro = CQvnTactica::GetPosicionCampo(0, 0, kCampo);
    for (const SQvnPosCampo& pos : nueva.m_aPosCampo)
    {
        EXPECT_EQ(pos.x, centro.x);
        EXPECT_EQ(pos.y, centro.y);
    }
}

TEST(QvnTacticaPersonalizadaTest, SetPosicionMakesOneFormationAndEditsIt)
{
    CQvnTactica t;
    t.InitWithPredefinedEsquema(QVN_ESQPREDEF_442, kCampo);
    t.SetPosicion(3, 5, 4);
    ASSERT_EQ(t.GetNumEsquemasPersonalizados(), 1u);
    EXPECT_EQ(t.m_uEsquemaPersSel, 0u);
    EXPECT_EQ(t.m_iNumPredefEsquema, QVN_ESQ_PERSONALIZADO);
    // Copied from 4-4-2, with the one cell moved.
    EXPECT_EQ(t.GetCasillaX(9), 10);
    EXPECT_EQ(t.GetCasillaY(9), 7);
    EXPECT_EQ(t.GetCasillaX(4), 3);
    EXPECT_EQ(t.GetDemarcacionParaIndice(4), MCD);
    EXPECT_EQ(t.m_aCasillasPers[4], (TPlayerPos{3, 5}));
    t.SetPosicion(9, 5, 9);
    EXPECT_EQ(t.GetNumEsquemasPersonalizados(), 1u);
    EXPECT_EQ(t.GetCasillaX(9), 9);
    EXPECT_EQ(t.GetCasillaY(9), 5);
    // Line counts follow the cells' demarcations: LD CD CI MCD(moved) ID MCD
    // MCO II DC DC.
    EXPECT_EQ(t.GetNumDefensas(), 3);
    EXPECT_EQ(t.GetNumMedios(), 5);
    EXPECT_EQ(t.GetNumDelanteros(), 2);

    t.SetPosicion(1, 1, 2); // edits the same formation again
    ASSERT_EQ(t.GetNumEsquemasPersonalizados(), 1u);
    t.m_arrTacticaPers.Append(*t.GetEsquemaPersonalizado(0));
    EXPECT_TRUE(t.IsMismoEsquemaPersonalizado(0, 1));
    t.m_arrTacticaPers[1][3] = TPlayerPos{7, 7};
    EXPECT_FALSE(t.IsMismoEsquemaPersonalizado(0, 1));
    EXPECT_FALSE(t.IsMismoEsquemaPersonalizado(0, 5));

    // SetCasillaPersonalizada leaves the list alone.
    CQvnTactica u;
    u.SetCasillaPersonalizada(4, 4, 3);
    EXPECT_EQ(u.GetNumEsquemasPersonalizados(), 0u);
    EXPECT_EQ(u.m_iNumPredefEsquema, QVN_ESQ_PERSONALIZADO);
    EXPECT_EQ(u.m_aCasillasPers[3], (TPlayerPos{4, 4}));
    // Without a formation to select, cells read as (0, 0), never past the list.
    EXPECT_EQ(u.GetCasillaX(3), 0);
}

TEST(QvnTacticaEstilosTest, ClosestStyleAndRecords)
{
    CQvnTactica t;
    auto setPers = [&](int32_t estilo) {
        const TTacticMod m = t.GetTacticMod(estilo);
        t.SetTacticMod(E_ESTILO_JUEGO_PERSONALIZADO, m.entrada, m.corneres, m.marcajes, m.presion, m.pases, m.tiro,
                       m.conduccion, m.despejes, m.finalizacion);
    };
    setPers(2);
    EXPECT_EQ(t.GetEstiloMasParecido(), 2);
    setPers(3);
    EXPECT_EQ(t.GetEstiloMasParecido(), 3);
    setPers(1);
    EXPECT_EQ(t.GetEstiloMasParecido(), 1);
    setPers(0);
    EXPECT_EQ(t.GetEstiloMasParecido(), 0);
    // Distances (pases counts 4): style 0: 8, style 1: 4, style 2: 8,
    // style 3: 9; the strictly closest style 1 wins.
    t.SetTacticMod(E_ESTILO_JUEGO_PERSONALIZADO, 1, 1, 0, 1, 1, 1, 2, 0, 1);
    EXPECT_EQ(t.GetEstiloMasParecido(), 1);
    // Style 1 now 11 away: styles 0 and 2 tie, and a tie goes to 2.
    t.SetTacticMod(E_ESTILO_JUEGO_CONTRA_ATAQUE, 9, 9, 9, 9, 9, 9, 9, 9, 9);
    EXPECT_EQ(t.GetEstiloMasParecido(), 2);

    EXPECT_EQ(t.GetTacticMod(7).conduccion, 1);   // any other style reads style 3
    t.SetTacticMod(7, 5, 5, 5, 5, 5, 5, 5, 5, 5); // ignored
    EXPECT_EQ(t.GetTacticMod(3).entrada, 1);
    int32_t v[9];
    CQvnTactica::GetModificadoresEstilo(2, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(v[6], 2);
    CQvnTactica::GetModificadoresEstilo(4, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
    EXPECT_EQ(v[0], 0);
}

class QvnTacticaEquipoTest : public ClubWorld
{
};

TEST_F(QvnTacticaEquipoTest, SymmetryAndBalanceFollowAvailableStarters)
{
    const SAtributos a{70, 70, 70, 70, 70};
    for (int32_t esquema = 0; esquema < 14; ++esquema)
    {
        CQvnEquipo* e = EquipoCompleto(esquema, a, 10 + esquema);
        EXPECT_TRUE(e->GetTactica().IsSimetrica()) << esquema;
    }
    CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_433, a, 1);
    m_tClub.m_pClavePartido = "liga_es";
    CQvnJugador* extremo = e->GetJugadorPorTitularidad(8);
    auto lineas = [&] {
        return e->GetRendimientoDefensa() + e->GetRendimientoMediocampo() + e->GetRendimientoDelantera();
    };
    EXPECT_FLOAT_EQ(e->GetRendimientoTitulares(), lineas() / 3.0f);
    // The right winger is injured and the left one can play.
    extremo->SetLesion(10.0f, QVN_LESION_GRIPE);
    EXPECT_FALSE(e->GetTactica().IsSimetrica());
    EXPECT_FLOAT_EQ(e->GetRendimientoTitulares(), lineas() * 0.9f / 3.0f);
    extremo->m_fSemanasLesionado = 0.0f;
    EXPECT_TRUE(e->GetTactica().IsSimetrica());

    // Custom formation balance: all seven zones held by 4-3-3 cells copied,
    // then empty the left back zone.
    CQvnTactica& t = e->GetTactica();
    t.SetPosicion(2, 1, 4);
    EXPECT_EQ(t.GetNumZonasVacias(), 0);
    EXPECT_FALSE(t.IsEsquemaDescompensado());
    EXPECT_TRUE(t.IsSimetrica()); // custom schemes count as symmetric
    t.SetPosicion(2, 5, 4);       // left back into the middle: zone 5 (0..3, 0..3) empties
    EXPECT_EQ(t.GetNumZonasVacias(), 1);
    EXPECT_TRUE(t.IsEsquemaDescompensado());
    EXPECT_FALSE(t.IsZonaOcupada(5));
    EXPECT_FALSE(t.IsZonaOcupada(7));

    // The count of empty zones agrees with the zones one by one, whoever
    // is out, and a starter holding a zone alone empties it.
    int32_t mas = 0;
    for (uint32_t i = 0; i < 11; ++i)
    {
        CQvnJugador* j = e->GetJugadorPorTitularidad(i);
        j->SetLesion(10.0f, QVN_LESION_GRIPE);
        int32_t vacias = 0;
        for (int32_t z = 0; z < CQvnTactica::kNumZonas; ++z)
            vacias += t.IsZonaOcupada(z) ? 0 : 1;
        EXPECT_EQ(t.GetNumZonasVacias(), vacias) << i;
        mas = std::max(mas, vacias - 1);
        j->m_fSemanasLesionado = 0.0f;
    }
    EXPECT_GT(mas, 0);
}

// Who may play in the current match: injuries always count, a suspension
// only in its own competition and never in a friendly.
TEST_F(QvnTacticaEquipoTest, AvailabilityMaskFollowsInjuriesAndSuspensionsByCompetition)
{
    const SAtributos a{70, 70, 70, 70, 70};
    CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_433, a, 7);
    e->GetJugadorPorTitularidad(3)->SetLesion(10.0f, QVN_LESION_GRIPE);
    e->GetJugadorPorTitularidad(5)->GetSancion("liga_es").jornadas = 1;
    const uint32_t todos = (1u << 11) - 1;
    const struct
    {
        const char* clave;
        uint32_t mascara;
    } casos[] = {
        {nullptr, todos},
        {"liga_es", todos & ~(1u << 3) & ~(1u << 5)},
        {"amistosa", todos & ~(1u << 3)},
        {"copa_es", todos & ~(1u << 3)},
    };
    for (const auto& c : casos)
    {
        m_tClub.m_pClavePartido = c.clave;
        EXPECT_EQ(e->GetTactica().MascaraDisponibles(), c.mascara) << (c.clave ? c.clave : "-");
        if (c.clave)
            for (uint32_t i = 0; i < 11; ++i)
                EXPECT_EQ(e->GetJugadorPorTitularidad(i)->CanPlay(c.clave), ((c.mascara >> i) & 1u) != 0) << i;
    }
}

// With no match being played every starter there may play, whatever his
// state: an empty place has no bit, nor has a place a short squad lacks.
TEST_F(QvnTacticaEquipoTest, AvailabilityWithoutAMatchIsEveryStarterThere)
{
    const SAtributos a{70, 70, 70, 70, 70};
    m_tClub.m_pClavePartido = nullptr;
    CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_433, a, 7);
    e->GetJugadorPorTitularidad(3)->SetLesion(10.0f, QVN_LESION_GRIPE);
    e->GetJugadorPorTitularidad(5)->GetSancion("liga_es").jornadas = 1;
    const uint32_t todos = (1u << 11) - 1;
    EXPECT_EQ(e->GetTactica().MascaraDisponibles(), todos);
    CQvnJugador* segundo = e->m_arrJugadores[2];
    e->m_arrJugadores[2] = nullptr;
    EXPECT_EQ(e->GetTactica().MascaraDisponibles(), todos & ~(1u << 2));
    e->m_arrJugadores[2] = segundo;
    while (e->GetNumJugadores() > 9)
        e->RemoveJugador(e->m_arrJugadores[e->GetNumJugadores() - 1]);
    EXPECT_EQ(e->GetTactica().MascaraDisponibles(), (1u << 9) - 1);
}

// The mask keeps the starters' suspension entries between reads: after
// every change it still reads as a tactic that kept nothing would.
TEST_F(QvnTacticaEquipoTest, AvailabilityKeptBetweenReadsFollowsEveryChange)
{
    const SAtributos a{70, 70, 70, 70, 70};
    struct SCambio
    {
        const char* nombre;
        std::function<void(CQvnEquipo*, SSancion&)> hacer;
    };
    // `sancion` is starter 5's league entry, taken before the reads.
    const SCambio cambios[] = {
        {"suspended through an entry held from before", [](CQvnEquipo*, SSancion& s) { s.jornadas = 2; }},
        {"suspension served",
         [](CQvnEquipo* e, SSancion&) { e->GetJugadorPorTitularidad(4)->ActualizarSancion("liga_es"); }},
        {"suspensions dropped", [](CQvnEquipo* e, SSancion&) { e->GetJugadorPorTitularidad(4)->ClearSanciones(); }},
        {"suspensions dropped, then a new one",
         [](CQvnEquipo* e, SSancion&) {
             CQvnJugador* j = e->GetJugadorPorTitularidad(4);
             j->ClearSanciones();
             j->GetSancion("copa_es").jornadas = 1;
             j->GetSancion("liga_es").jornadas = 0;
         }},
        {"injury", [](CQvnEquipo* e, SSancion&) { e->GetJugadorPorTitularidad(7)->SetLesion(10.0f, 1); }},
        {"injury healed", [](CQvnEquipo* e, SSancion&) { e->GetJugadorPorTitularidad(3)->m_fSemanasLesionado = 0.0f; }},
        {"suspended starter swapped with a substitute",
         [](CQvnEquipo* e, SSancion&) {
             e->SwapTitularidades(e->GetJugadorPorTitularidad(4), e->GetJugadorPorTitularidad(11));
         }},
        {"suspended starter leaves",
         [](CQvnEquipo* e, SSancion&) { e->RemoveJugador(e->GetJugadorPorTitularidad(4)); }},
        {"another competition", [this](CQvnEquipo*, SSancion&) { m_tClub.m_pClavePartido = "copa_es"; }},
        {"a friendly", [this](CQvnEquipo*, SSancion&) { m_tClub.m_pClavePartido = "amistosa"; }},
        {"no current match", [this](CQvnEquipo*, SSancion&) { m_tClub.m_pClavePartido = nullptr; }},
    };
    for (const SCambio& c : cambios)
    {
        CQvnEquipo* e = EquipoCompleto(QVN_ESQPREDEF_433, a, 7);
        e->AddJugador(Jugador(qvn_dem::DC, a, 7));
        m_tClub.m_pClavePartido = "liga_es";
        e->GetJugadorPorTitularidad(3)->SetLesion(10.0f, QVN_LESION_GRIPE);
        e->GetJugadorPorTitularidad(4)->GetSancion("liga_es").jornadas = 1;
        e->GetJugadorPorTitularidad(4)->GetSancion("liga_es").reason = 1;
        e->GetJugadorPorTitularidad(6)->GetSancion("copa_es").jornadas = 1;
        SSancion& sancion = e->GetJugadorPorTitularidad(5)->GetSancion("liga_es");
        const CQvnTactica& t = e->GetTactica();
        const uint32_t antes = t.MascaraDisponibles();
        ASSERT_EQ(antes, t.MascaraDisponibles()) << c.nombre;
        c.hacer(e, sancion);
        CQvnTactica nueva(t);
        nueva.SetEquipo(e);
        const uint32_t despues = t.MascaraDisponibles();
        EXPECT_EQ(despues, nueva.MascaraDisponibles()) << c.nombre;
        EXPECT_NE(despues, antes) << c.nombre << " changed nothing the test can see";
        m_vEquipos.clear();
        m_tClub.m_mapEquipos.clear();
    }
}

// Symmetry and empty zones of every predefined scheme agree with the cells
// read one by one, whichever one or two starters are out.
TEST_F(QvnTacticaEquipoTest, PredefinedSchemesAgreeCellByCell)
{
    const SAtributos a{70, 70, 70, 70, 70};
    m_tClub.m_pClavePartido = "liga_es";
    for (int32_t esquema = 0; esquema < QVN_ESQ_PERSONALIZADO; ++esquema)
    {
        CQvnEquipo* e = EquipoCompleto(esquema, a, 100 + esquema);
        const CQvnTactica& t = e->GetTactica();
        auto simetrica = [&](uint32_t fuera) {
            for (int32_t i = 0; i < 11; ++i)
            {
                if (fuera & (1u << i))
                    continue;
                int32_t x, y;
                CQvnTactica::GetCasillaFromEsquema(esquema, i, x, y);
                bool pareja = false;
                for (int32_t k = 0; k < 11 && !pareja; ++k)
                {
                    int32_t xk, yk;
                    CQvnTactica::GetCasillaFromEsquema(esquema, k, xk, yk);
                    pareja = !(fuera & (1u << k)) && std::abs(xk - x) <= 1 && std::abs(yk - (10 - y)) <= 1;
                }
                if (!pareja)
                    return false;
            }
            return true;
        };
        // Nobody out, as most reads find it.
        EXPECT_EQ(t.IsSimetrica(), simetrica(0)) << esquema;
        EXPECT_EQ(t.IsSimetrica((1u << 11) - 1), simetrica(0)) << esquema;
        bool alguna = false;
        for (uint32_t i = 0; i < 11; ++i)
            for (uint32_t k = i; k < 11; ++k)
            {
                const uint32_t fuera = (1u << i) | (1u << k);
                for (uint32_t b = 0; b < 11; ++b)
                    if (fuera & (1u << b))
                        e->GetJugadorPorTitularidad(b)->SetLesion(10.0f, QVN_LESION_GRIPE);
                int32_t vacias = 0;
                for (int32_t z = 0; z < CQvnTactica::kNumZonas; ++z)
                    vacias += t.IsZonaOcupada(z) ? 0 : 1;
                EXPECT_EQ(t.GetNumZonasVacias(), vacias) << esquema << " " << i << " " << k;
                EXPECT_EQ(t.IsSimetrica(), simetrica(fuera)) << esquema << " " << i << " " << k;
                alguna = alguna || !simetrica(fuera);
                for (uint32_t b = 0; b < 11; ++b)
                    e->GetJugadorPorTitularidad(b)->m_fSemanasLesionado = 0.0f;
            }
        EXPECT_TRUE(alguna) << esquema;
    }
}

TEST_F(QvnTacticaEquipoTest, SavedDataRoundTripForManagedClubsOnly)
{
    CQvnEquipo* e = Equipo(1);
    CQvnTactica& t = e->GetTactica();
    t.InitWithPredefinedEsquema(QVN_ESQPREDEF_352, kCampo);
    t.SetPosicion(4, 4, 6);
    t.m_arrNombrePers.Append(CQvEString("mia"));
    t.m_iEstiloJuego = 2;
    t.m_iModPases = 2;
    t.m_iEquilibrioTactica = 1;
    t.SetTacticMod(4, 1, 2, 1, 2, 1, 2, 1, 2, 1);

    CQvnJObject vacio("t");
    EXPECT_FALSE(t.Serialize(&vacio)); // a computer club's tactic is not saved
    EXPECT_EQ(vacio.GetNumChildren(), 0u);

    int usuario = 0;
    e->SetUser(reinterpret_cast<CQvnUser*>(&usuario));
    CQvnJObject nodo("t");
    ASSERT_TRUE(t.Serialize(&nodo));

    CQvnEquipo* otro = Equipo(2);
    otro->SetUser(reinterpret_cast<CQvnUser*>(&usuario));
    CQvnTactica& r = otro->GetTactica();
    ASSERT_TRUE(r.Deserialize(&nodo));
    EXPECT_EQ(r.m_iNumPredefEsquema, QVN_ESQ_PERSONALIZADO);
    EXPECT_EQ(r.m_iEstiloJuego, 2);
    EXPECT_EQ(r.m_iModPases, 2);
    EXPECT_EQ(r.m_iEquilibrioTactica, 1);
    ASSERT_EQ(r.GetNumEsquemasPersonalizados(), 1u);
    EXPECT_EQ((*r.GetEsquemaPersonalizado(0))[6], (TPlayerPos{4, 4}));
    ASSERT_EQ(r.m_arrNombrePers.count, 1u);
    EXPECT_EQ(r.m_arrNombrePers[0], "mia");
    EXPECT_EQ(r.GetTacticMod(4).tiro, 2);
    EXPECT_EQ(r.GetTacticMod(4).corneres, 2);
    EXPECT_EQ(r.m_aPosCampo[3].x, t.m_aPosCampo[3].x);
    e->SetUser(nullptr);
    otro->SetUser(nullptr);
}

TEST_F(QvnTacticaEquipoTest, SavedValuesOutOfRangeAreRefused)
{
    int usuario = 0;
    CQvnEquipo* e = Equipo(1);
    e->SetUser(reinterpret_cast<CQvnUser*>(&usuario));
    CQvnTactica& t = e->GetTactica();
    t.InitWithPredefinedEsquema(QVN_ESQPREDEF_442, kCampo);

    struct
    {
        const char* clave;
        int32_t valor;
        const char* traza;
    } cases[] = {
        {"num_predef_esquema", 40, "#¡[Tactica] Esquema guardado fuera de rango: 40"},
        {"num_predef_esquema", -1, "#¡[Tactica] Esquema guardado fuera de rango: -1"},
        // The custom scheme selected with no formation saved.
        {"num_predef_esquema", QVN_ESQ_PERSONALIZADO, "#¡[Tactica] Esquema personalizado 0 inexistente (hay 0)"},
    };
    for (const auto& c : cases)
    {
        CTraceCapture trace;
        CQvnJObject nodo("t");
        nodo.AddChild(c.clave)->SetInt(c.valor);
        ASSERT_TRUE(t.Deserialize(&nodo));
        EXPECT_TRUE(trace.Contains(c.traza)) << c.traza;
        EXPECT_EQ(t.m_iNumPredefEsquema, QVN_ESQPREDEF_442);
        EXPECT_EQ(t.GetDemarcacionParaIndice(9), DC);
    }
    // A custom cell outside the pitch reads as (0, 0).
    CTraceCapture trace;
    CQvnJObject nodo("t");
    nodo.AddChild("num_predef_esquema")->SetInt(QVN_ESQ_PERSONALIZADO);
    CQvnJObject* celdas = nodo.AddChild("tactica_pers")->AddItem();
    for (int i = 0; i < 11; ++i)
    {
        CQvnJObject* c = celdas->AddItem();
        c->AddChild("x")->SetInt(i == 3 ? 500 : 2);
        c->AddChild("y")->SetInt(i);
    }
    ASSERT_TRUE(t.Deserialize(&nodo));
    EXPECT_TRUE(trace.Contains("#¡[Tactica] Casilla guardada fuera del campo: 500,3"));
    EXPECT_EQ(t.GetCasillaX(3), 0);
    EXPECT_EQ(t.GetCasillaX(4), 2);
    e->SetUser(nullptr);
}

TEST(QvnTacticaTablasTest, RoleAndRankNamesComeFromTheTextTables)
{
    CQvETranslateTable& t = CQvETranslateTable::Get();
    t.Clear();
    t.Insert(CQvEString("MAIN_ROL_00"), CQvEString("Portero"));
    t.Insert(CQvEString("MAIN_ROL_18"), CQvEString("Pasador"));
    t.Insert(CQvEString("MAIN_ROL_19"), CQvEString("Libre"));
    t.Insert(CQvEString("PLAYER_RANK_JUGON"), CQvEString("Jugón"));
    t.Insert(CQvEString("PLAYER_RANK_NORMAL"), CQvEString("Normal"));
    EXPECT_EQ(CQvnTactica::GetTextoRol(0), "Portero");
    EXPECT_EQ(CQvnTactica::GetTextoRol(18), "Pasador");
    EXPECT_EQ(CQvnTactica::GetTextoRol(19), "Libre");
    EXPECT_EQ(CQvnTactica::GetTextoRol(25), "Libre");
    EXPECT_EQ(CQvnTactica::GetTextoRol(-1), "Libre");
    EXPECT_STREQ(CQvnJugador::GetRankName(E_RANK_JUGON), "Jugón");
    EXPECT_STREQ(CQvnJugador::GetRankName(40), "Normal");
    t.Clear();
}

TEST(QvnTacticaTablasTest, TheGamesTextTableNamesEachRoleByItsNumber)
{
    CQvETranslateTable& t = CQvETranslateTable::Get();
    t.Clear();
    ReadTranslateTable((std::string(QV_SOURCE_DIR) + "/game/text/TranslateTableSIM.esp").c_str());
    const std::pair<E_ROL, const char*> roles[] = {{E_ROL_PORTERO, "Portero"},
                                                   {E_ROL_PORTERO_ADELANTADO, "Portero adelantado"},
                                                   {E_ROL_CARRILERO, "Carrilero"},
                                                   {E_ROL_MARCADOR, "Marcador"},
                                                   {E_ROL_PIVOTE_DEFENSIVO, "Pivote defensivo"},
                                                   {E_ROL_SEGUNDA_PUNTA, "Segunda punta"},
                                                   {E_ROL_ARIETE, "Ariete"},
                                                   {E_ROL_TODO_TERRENO, "Todo terreno"},
                                                   {E_ROL_PASADOR, "Pasador"},
                                                   {E_ROL_LIBRE, "Libre"}};
    for (const auto& [role, name] : roles)
        EXPECT_EQ(CQvnTactica::GetTextoRol(role), name) << role;
    t.Clear();
}
