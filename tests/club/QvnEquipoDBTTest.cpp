#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ClubTestWorld.h"
#include "Lua/QvnTraits.h"
#include "QvnDbtWriter.h"
#include "club/QvnFicheroDBT.h"
#include "support/TraceCapture.h"

namespace {
std::string Fixture(const char* name)
{
    std::ifstream in(std::string(QV_TEST_FIXTURES) + "/club/" + name, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Whether a logged line holds the text.
bool Contiene(const CTraceCapture& trace, const std::string& parte)
{
    for (const std::string& l : trace.Lines())
        if (l.find(parte) != std::string::npos)
            return true;
    return false;
}

std::vector<std::string> Lineas(const std::string& texto)
{
    std::vector<std::string> v;
    std::stringstream ss(texto);
    std::string l;
    while (std::getline(ss, l))
        v.push_back(l);
    return v;
}

std::string Unir(const std::vector<std::string>& v)
{
    std::string s;
    for (const std::string& l : v)
        s += l + "\n";
    return s;
}

// Line numbers (1-based) of a generated file: the club section, then each
// footballer's id line, 29 block lines and "*SUBEND".
constexpr int kVersion = 1, kNombres = 3, kNombre = 4, kCiudades = 6, kCiudad = 7, kPais = 9, kFundacion = 10,
              kEsquema = 17, kEstilo = 18, kSubend = 68;
constexpr int JugadorLinea(int jugador, int bloque) { return 69 + jugador * 31 + bloque; }
} // namespace

class QvnEquipoDBTFicheroTest : public ClubWorld
{
protected:
    std::string Generado(int jugadores = 3, uint32_t semilla = 5, int32_t id = 7)
    {
        SQvnDbtOpciones o;
        o.idEquipo = id;
        o.primerIdJugador = 1000 + static_cast<uint32_t>(id) * 50;
        o.numJugadores = jugadores;
        return QvnDbtEscribirEquipo(semilla, o);
    }

    CQvnEquipo* Registrar(const std::string& texto, int32_t id = 7)
    {
        CQvnFicheroDBT f(texto.data(), static_cast<uint32_t>(texto.size()), "data\\equipos\\eq00007.dbt");
        return CQvnEquipo::RegistrarEquipo(f, id);
    }
};

TEST_F(QvnEquipoDBTFicheroTest, FixtureFileGivesEveryField)
{
    CTraceCapture trace;
    m_tHost.Fixture().Dir().Write("data/equipos/eq00007.dbt", Fixture("eq00007.dbt"));
    CQvnFicheroDBT f("data\\equipos\\eq00007.dbt");
    ASSERT_TRUE(f.IsOpen());
    CQvnEquipo* e = CQvnEquipo::RegistrarEquipo(f, 7);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(m_tClub.GetEquipo(7), e);

    EXPECT_EQ(e->m_sNombreLargo, "Atlético Ventosa");
    EXPECT_EQ(e->m_sCiudad, "Ventosa del Mar");
    EXPECT_EQ(e->m_iPais, 1);
    EXPECT_EQ(e->m_iFundacion, 1923);
    EXPECT_EQ(e->m_sNombreEstadio, "Estadio Las Dunas");
    EXPECT_EQ(e->m_iAforo, 24500);
    EXPECT_EQ(e->m_iParent, 0);
    EXPECT_EQ(e->m_sNombreEntrenador, "Ramiro Oliden");
    const CQvnTactica& t = e->GetTactica();
    EXPECT_EQ(t.m_iNumPredefEsquema, QVN_ESQPREDEF_343);
    EXPECT_EQ(t.m_iEsquemaBD, QVN_ESQPREDEF_343);
    EXPECT_EQ(t.m_iEstiloJuego, 1);
    EXPECT_EQ(t.m_iEstiloJuegoPers, 1);
    const int32_t mods[9] = {t.m_iModEntrada, t.m_iModCorneres,   t.m_iModMarcajes, t.m_iModPresion,     t.m_iModPases,
                             t.m_iModTiro,    t.m_iModConduccion, t.m_iModDespejes, t.m_iModFinalizacion};
    const int32_t esperados[9] = {1, 0, 2, 1, 0, 2, 1, 0, 2};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(mods[i], esperados[i]) << i;
    for (int k = 0; k < E_TIPO_LANZAMIENTO_SIZE; ++k)
        EXPECT_EQ(e->GetNumLanzadores(k), 0u);
    EXPECT_EQ(e->m_iPartidosJugados, 0);

    ASSERT_EQ(e->GetNumJugadores(), 2u);
    ASSERT_EQ(e->m_arrIdsFichero.count, 2u);
    EXPECT_EQ(e->m_arrIdsFichero[0], 101u);
    EXPECT_EQ(e->m_arrIdsFichero[1], 102u);
    EXPECT_EQ(e->m_mapDemarcaciones.size(), 18u);
    EXPECT_EQ(e->m_mapDemarcaciones[QVN_DEMARCACION_PORTERO], 1);
    EXPECT_EQ(e->m_mapDemarcaciones[QVN_DEMARCACION_DELANTEROCENTRO], 1);
    EXPECT_EQ(e->m_mapDemarcaciones[QVN_DEMARCACION_LIBERO], 0);

    CQvnJugador* a = e->GetJugadorPorTitularidad(0);
    CQvnJugador* b = e->GetJugadorPorTitularidad(1);
    EXPECT_EQ(m_tClub.GetJugador(101), a);
    EXPECT_EQ(e->GetIdolo(), b);

    EXPECT_EQ(a->m_uId, 101u);
    EXPECT_EQ(a->m_iEquipo, 7);
    EXPECT_EQ(a->m_sNombreL, "Bruno Salcedo Maravillas");
    EXPECT_EQ(a->m_sNombreC, "Salcedo");
    EXPECT_EQ(a->m_iFicha, 4294967295ll); // the low 32 bits, zero-extended
    EXPECT_EQ(a->m_iFin, 2014);
    EXPECT_EQ(a->m_tFechaNac, CQvnDate(30, 7, 1989));
    EXPECT_EQ(a->m_tFechaNacDB, CQvnDate(30, 7, 1989));
    EXPECT_EQ(a->m_uPais, 0);
    EXPECT_TRUE(a->m_bExtracomunitario);
    EXPECT_EQ(a->m_uAltura, 188);
    EXPECT_EQ(a->m_uPeso, 83);
    EXPECT_EQ(a->m_uTipoPelo, 1);
    EXPECT_EQ(a->m_uColorPelo, 0);
    EXPECT_EQ(a->m_uColorPiel, 2);
    EXPECT_TRUE(Contiene(trace, "#!ERROR: color de pelo fuera de rango: 6"));
    EXPECT_TRUE(a->m_pTraits->Has("fiel"));
    EXPECT_TRUE(a->m_pTraits->Has("trotamundos"));
    EXPECT_EQ(a->m_uDorsal, 1);
    EXPECT_EQ(a->m_aDemarcaciones[0], QVN_DEMARCACION_PORTERO);
    for (int i = 1; i < 4; ++i)
        EXPECT_EQ(a->m_aDemarcaciones[i], QVN_DEMARCACION_INDEFINIDA);
    EXPECT_EQ(a->m_aDemarcacionesDB[0], QVN_DEMARCACION_PORTERO);
    EXPECT_EQ(a->m_iPos, QVN_POS_POR);
    EXPECT_TRUE(a->m_aFlagsDemarcacion[0]);
    EXPECT_FALSE(a->m_aFlagsDemarcacion[1]);
    EXPECT_TRUE(a->m_aFlagsDemarcacion[2]);
    EXPECT_EQ(a->m_aParametros[E_PARAM_VELOCIDAD].act, 55);
    EXPECT_EQ(a->m_aParametros[E_PARAM_PASE].db, 44); // 300: low 8 bits
    EXPECT_EQ(a->m_aParametros[E_PARAM_REGATE].act, 52);
    EXPECT_EQ(a->m_aParametros[E_PARAM_TIRO].act, 48);
    EXPECT_EQ(a->m_aParametros[E_PARAM_DEFENSA].db, 99); // 120 caps at 99
    EXPECT_EQ(a->m_aParametros[E_PARAM_DEFENSA].act, 99);
    EXPECT_EQ(a->m_aParametros[E_PARAM_AGRESIVIDAD].act, 35);
    EXPECT_EQ(a->m_iExtraA, 2);
    EXPECT_EQ(a->m_iModificadorPase, 0);
    EXPECT_EQ(a->m_iModificadorPortero, 2);
    EXPECT_EQ(a->m_iModificadorTiro, 0);
    EXPECT_EQ(a->m_iModificadorConduccion, 1);
    EXPECT_EQ(a->m_aModificadoresDB[3], 2);
    EXPECT_EQ(a->m_iExtraB, 0);
    EXPECT_EQ(a->m_iExtraC, 3);
    // Registration filled the clause it lacked, kept the wage and end; the
    // goalkeeper's role keeps its tendency on the goalkeeper's cell.
    EXPECT_EQ(a->m_iRescision, a->GetClausulaBase());
    EXPECT_EQ(a->m_iRol, E_ROL_PORTERO);

    EXPECT_EQ(b->m_sNombreL, "Teo Marinas");
    EXPECT_EQ(b->m_iFicha, 250000);
    EXPECT_EQ(b->m_iFin, 2015);
    EXPECT_EQ(b->m_tFechaNac, CQvnDate(30, 7, 1990));
    EXPECT_EQ(b->m_uPais, 2);
    EXPECT_FALSE(b->m_bExtracomunitario);
    EXPECT_EQ(b->m_uAltura, 175);
    EXPECT_EQ(b->m_uPeso, 72);
    EXPECT_TRUE(Contiene(trace, "#!ERROR: Altura fuera de rango: 149"));
    EXPECT_TRUE(Contiene(trace, "#!ERROR: Peso fuera de rango: 101"));
    EXPECT_EQ(b->m_uTipoPelo, 5);
    EXPECT_EQ(b->m_uColorPelo, 0);
    EXPECT_EQ(b->m_uColorPiel, 5);
    EXPECT_FALSE(b->m_pTraits->Has("fiel"));
    EXPECT_EQ(b->m_uDorsal, 9);
    EXPECT_EQ(b->m_aDemarcaciones[0], QVN_DEMARCACION_DELANTEROCENTRO);
    EXPECT_EQ(b->m_aDemarcaciones[1], QVN_DEMARCACION_EXTREMODERECHO);
    EXPECT_EQ(b->m_aDemarcaciones[2], QVN_DEMARCACION_INDEFINIDA);
    EXPECT_EQ(b->m_iPos, QVN_POS_DEL);
    EXPECT_FALSE(b->m_aFlagsDemarcacion[0]);
    EXPECT_TRUE(b->m_aFlagsDemarcacion[1]);
    EXPECT_EQ(b->m_aParametros[E_PARAM_VELOCIDAD].act, 84);
    EXPECT_EQ(b->m_aParametros[E_PARAM_PASE].act, 71);
    EXPECT_EQ(b->m_aParametros[E_PARAM_REGATE].act, 80);
    EXPECT_EQ(b->m_aParametros[E_PARAM_TIRO].act, 86);
    EXPECT_EQ(b->m_aParametros[E_PARAM_DEFENSA].act, 40);
    EXPECT_EQ(b->m_aParametros[E_PARAM_AGRESIVIDAD].act, 66);
    EXPECT_EQ(b->m_iExtraA, 0);
    EXPECT_EQ(b->m_iModificadorPase, 2);
    EXPECT_EQ(b->m_iModificadorPortero, 0);
    EXPECT_EQ(b->m_iModificadorTiro, 2);
    EXPECT_EQ(b->m_iModificadorConduccion, 0);
    EXPECT_EQ(b->m_iExtraB, 4);
    EXPECT_EQ(b->m_iExtraC, 0);
    // Code 22 is ARIETE (attacking); on the 3-4-3's right back place
    // (index 1) the attacking role is CARRILERO.
    EXPECT_EQ(b->m_iRol, E_ROL_CARRILERO);
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(a->m_aParamEvol[k], 100);
}

TEST_F(QvnEquipoDBTFicheroTest, FileFromAPackage)
{
    ASSERT_TRUE(m_tHost.Fixture().AddPackage("equipos", {{"data/equipos/eq00007.dbt", Fixture("eq00007.dbt")}}));
    CQvnFicheroDBT f("data\\equipos\\eq00007.dbt");
    ASSERT_TRUE(f.IsOpen());
    CQvnEquipo* e = CQvnEquipo::RegistrarEquipo(f, 7);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->GetNumJugadores(), 2u);

    CTraceCapture trace;
    CQvnFicheroDBT falta("data\\equipos\\eq00008.dbt");
    EXPECT_FALSE(falta.IsOpen());
    EXPECT_EQ(CQvnEquipo::RegistrarEquipo(falta, 8), nullptr);
    EXPECT_TRUE(Contiene(trace, "#¡[Equipo] No se puede abrir 'data\\equipos\\eq00008.dbt'"));
}

TEST_F(QvnEquipoDBTFicheroTest, MalformedFilesAreRefused)
{
    struct
    {
        const char* caso;
        int linea;
        std::string texto; // empty: drop the line
        std::vector<std::string> trazas;
    } cases[] = {
        {"version",
         kVersion,
         "1",
         {"#!XTRAP: File:QvnEquipo.cpp Line: 547 Expr: iVersion!=0", ":1: fichero de equipo no válido"}},
        {"names tag", kNombres, "<nombres>", {"#!XTRAP: File:QvnEquipo.cpp Line: 584"}},
        {"name xml", kNombre, "<nombre lang=\"ES\">Roto</nombr>", {"#!XTRAP: File:QvnEquipo.cpp Line: 576"}},
        {"cities tag", kCiudades, "", {"#!XTRAP: File:QvnEquipo.cpp Line: 614"}},
        {"city xml", kCiudad, "<ciudad lang=\"ES\"", {"#!XTRAP: File:QvnEquipo.cpp Line: 606"}},
        {"founded early", kFundacion, "1799", {"#!XTRAP: File:QvnEquipo.cpp Line: 630 Expr: iVal<1800 || iVal>2012"}},
        {"founded late", kFundacion, "2013", {"#!XTRAP: File:QvnEquipo.cpp Line: 630"}},
        {"club end",
         kSubend,
         "*FIN",
         {"#!ERROR: Equipo 7: se esperaba '*SUBEND' y se encontró '*FIN'", "#!XTRAP: File:QvnEquipo.cpp Line: 820"}},
        {"a taker line short", kSubend - 1, "", {"#!XTRAP: File:QvnEquipo.cpp Line: 820"}},
        {"demarcation code",
         JugadorLinea(1, 15),
         "25 0 0 0",
         {"código de demarcación fuera de rango: 25", "bloque de jugador dañado"}},
        {"bad id", JugadorLinea(1, 0), "abc", {"id de jugador no válido: 'abc'"}},
        {"id too high", JugadorLinea(1, 0), "20000", {"id de jugador no válido: '20000'"}},
        {"repeated id",
         JugadorLinea(2, 0),
         "1350",
         {"#!ERROR: El jugador [1350] ya está en este fichero", "jugador repetido"}},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> v = Lineas(Generado());
        if (c.texto.empty())
            v.erase(v.begin() + (c.linea - 1));
        else
            v[static_cast<size_t>(c.linea - 1)] = c.texto;
        CTraceCapture trace;
        const size_t jugadores = m_tClub.m_mapJugadores.size();
        EXPECT_EQ(Registrar(Unir(v)), nullptr) << c.caso;
        for (const std::string& t : c.trazas)
            EXPECT_TRUE(Contiene(trace, t)) << c.caso << ": " << t;
        EXPECT_TRUE(Contiene(trace, "#¡[Equipo] data\\equipos\\eq00007.dbt:")) << c.caso;
        EXPECT_EQ(m_tClub.GetEquipo(7), nullptr) << c.caso;
        EXPECT_EQ(m_tClub.m_mapJugadores.size(), jugadores) << c.caso;
    }

    // Cut anywhere before the footballers' end: refused, nothing kept.
    const std::string bueno = Generado();
    for (size_t corte : {size_t(0), size_t(40), bueno.size() / 2, bueno.find("*SUBEND\n1351") + 3})
    {
        CTraceCapture trace;
        EXPECT_EQ(Registrar(bueno.substr(0, corte)), nullptr) << corte;
        EXPECT_TRUE(Contiene(trace, "#¡[Equipo]")) << corte;
        EXPECT_TRUE(m_tClub.m_mapJugadores.empty()) << corte;
    }
}

TEST_F(QvnEquipoDBTFicheroTest, FootballerAlreadyInTheGame)
{
    ASSERT_NE(Registrar(Generado(3, 5, 7)), nullptr);
    CTraceCapture trace;
    // Another club's file that lists footballer 1350 again.
    std::vector<std::string> v = Lineas(Generado(3, 6, 8));
    v[static_cast<size_t>(JugadorLinea(1, 0) - 1)] = "1350";
    EXPECT_EQ(Registrar(Unir(v), 8), nullptr);
    EXPECT_TRUE(Contiene(trace, "#!ERROR: El jugador [1350] ("));
    EXPECT_TRUE(Contiene(trace, "#!XTRAP: File:QvnJugador.cpp Line: 504"));
    EXPECT_EQ(m_tClub.GetJugador(1400), nullptr);
    EXPECT_EQ(m_tClub.GetJugador(1350)->m_iEquipo, 7);
}

TEST_F(QvnEquipoDBTFicheroTest, LenientCasesKeepTheClub)
{
    struct
    {
        const char* caso;
        int linea;
        std::string texto;
        std::string traza;
        int jugadores;
    } cases[] = {
        {"no final newline", 0, "", "falta '*END'", 3},
        {"player end missing", JugadorLinea(1, 30), "otra cosa",
         "#!ERROR: Después de cada jugador debe haber un '*SUBEND'", 2},
        {"end in any case", JugadorLinea(3, 0), "*end", "", 3},
        {"subend in any case", JugadorLinea(0, 30), "*SubEnd", "", 3},
    };
    int32_t id = 20;
    for (const auto& c : cases)
    {
        ++id;
        SQvnDbtOpciones o;
        o.idEquipo = id;
        o.primerIdJugador = static_cast<uint32_t>(id) * 100;
        o.numJugadores = 3;
        o.finalSinSalto = c.linea == 0;
        std::string texto = QvnDbtEscribirEquipo(5, o);
        if (c.linea)
        {
            std::vector<std::string> v = Lineas(texto);
            v[static_cast<size_t>(c.linea - 1)] = c.texto;
            texto = Unir(v);
        }
        CTraceCapture trace;
        CQvnEquipo* e = Registrar(texto, id);
        ASSERT_NE(e, nullptr) << c.caso;
        EXPECT_EQ(e->GetNumJugadores(), static_cast<uint32_t>(c.jugadores)) << c.caso;
        if (!c.traza.empty())
        {
            EXPECT_TRUE(Contiene(trace, c.traza)) << c.caso;
        }
        if (c.jugadores == 2)
        {
            EXPECT_TRUE(Contiene(trace, "Equipo " + std::to_string(id) + " (Número de jugadores=1)"));
        }
    }
}

TEST_F(QvnEquipoDBTFicheroTest, ClubSectionRules)
{
    struct
    {
        const char* caso;
        int linea;
        std::string texto;
        int32_t pais, esquema, estilo;
        const char* nombre;
    } cases[] = {
        {"empty country", kPais, "", 246, -1, -1, nullptr},
        {"lower-case country", kPais, "es", 0, -1, -1, nullptr},
        {"upper-case country", kPais, "ES", 0, -1, -1, nullptr},
        {"unknown country", kPais, "ZZ", 0, -1, -1, nullptr},
        {"scheme 0", kEsquema, "0", -1, 0, -1, nullptr},
        {"scheme 1", kEsquema, "1", -1, 0, -1, nullptr},
        {"scheme 14", kEsquema, "14", -1, 13, -1, nullptr},
        {"scheme past the table", kEsquema, "40", -1, 0, -1, nullptr},
        {"style 0", kEstilo, "0", -1, -1, 0, nullptr},
        {"scheme lowest number", kEsquema, "-2147483648", -1, 0, -1, nullptr},
        {"style lowest number", kEstilo, "-2147483648", -1, -1, 0, nullptr},
        {"modifier lowest number", kEstilo + 1, "-2147483648", -1, -1, -1, nullptr},
        {"name in another language", kNombre, "<nombre lang=\"IT\">Otro</nombre>", -1, -1, -1, ""},
        {"founded 1800", kFundacion, "1800", -1, -1, -1, nullptr},
        {"founded 2012", kFundacion, "2012", -1, -1, -1, nullptr},
    };
    int32_t id = 20;
    for (const auto& c : cases)
    {
        ++id;
        std::vector<std::string> v = Lineas(Generado(3, 5, id));
        v[static_cast<size_t>(c.linea - 1)] = c.texto;
        CQvnEquipo* e = Registrar(Unir(v), id);
        ASSERT_NE(e, nullptr) << c.caso;
        if (c.pais >= 0)
        {
            EXPECT_EQ(e->m_iPais, c.pais) << c.caso;
        }
        if (c.esquema >= 0)
        {
            EXPECT_EQ(e->GetTactica().m_iNumPredefEsquema, c.esquema) << c.caso;
        }
        if (c.estilo >= 0)
        {
            EXPECT_EQ(e->GetTactica().m_iEstiloJuego, c.estilo) << c.caso;
        }
        if (c.nombre)
        {
            EXPECT_EQ(e->m_sNombreLargo, c.nombre) << c.caso;
        }
        if (c.linea == kEstilo + 1)
        {
            EXPECT_EQ(e->GetTactica().m_iModEntrada, 0) << c.caso;
        }
    }
    // Two entries for the local language: the later one wins.
    std::vector<std::string> v = Lineas(Generado());
    v.insert(v.begin() + kNombre, "<nombre lang=\"ES\">Segundo</nombre>");
    CQvnEquipo* e = Registrar(Unir(v));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->m_sNombreLargo, "Segundo");
}

TEST_F(QvnEquipoDBTFicheroTest, TooManyFootballersWarnOutsideTheFreeAgents)
{
    {
        CTraceCapture trace;
        CQvnEquipo* e = Registrar(Generado(41, 5, 7));
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->GetNumJugadores(), 41u);
        EXPECT_TRUE(Contiene(trace, "#!ERROR: Demasiados jugadores en el equipo"));
    }
    CTraceCapture trace;
    SQvnDbtOpciones o;
    o.idEquipo = 0;
    o.primerIdJugador = 5000;
    o.numJugadores = 45;
    const std::string texto = QvnDbtEscribirEquipo(9, o);
    CQvnEquipo* libres = Registrar(texto, 99999);
    ASSERT_NE(libres, nullptr);
    EXPECT_EQ(libres->m_iId, 0);
    EXPECT_EQ(m_tClub.GetEquipoLibre(), libres);
    EXPECT_FALSE(Contiene(trace, "Demasiados jugadores"));
    // The free-agents file is read once.
    EXPECT_EQ(Registrar(texto, 0), libres);
}

TEST_F(QvnEquipoDBTFicheroTest, RegistrationFillsContractsAndRoles)
{
    // Footballer 0 has a wage, end and clause of his own; footballer 1 none.
    std::vector<std::string> v = Lineas(Generado(12, 11, 7));
    v[static_cast<size_t>(JugadorLinea(0, 3) - 1)] = "123456";
    v[static_cast<size_t>(JugadorLinea(1, 3) - 1)] = "0";
    v[static_cast<size_t>(JugadorLinea(1, 4) - 1)] = "0";
    CQvnEquipo* e = Registrar(Unir(v));
    ASSERT_NE(e, nullptr);
    CQvnJugador* con = e->GetJugadorPorTitularidad(0);
    CQvnJugador* sin = e->GetJugadorPorTitularidad(1);
    EXPECT_EQ(con->m_iFicha, 123456);
    EXPECT_GT(sin->m_iFicha, 0);
    EXPECT_EQ(sin->m_iFicha % 1000, 0);
    // Contract end 0 in the file reads as 2000; a file value that gives 0
    // cannot be written, so the end stays from the file.
    EXPECT_EQ(sin->m_iFin, 2000);
    EXPECT_GT(sin->m_iRescision, 0);
    // Starters' roles keep their tendency on their place; substitutes keep
    // the file's role.
    for (uint32_t i = 0; i < 11; ++i)
    {
        CQvnJugador* j = e->GetJugadorPorTitularidad(i);
        const int32_t d = e->GetTactica().GetDemarcacionParaIndice(static_cast<int32_t>(i));
        EXPECT_EQ(j->m_iRol, CQvnTactica::GetRolDemarcacion(d, CQvnTactica::GetTendenciaRol(j->m_iRol))) << i;
    }
    EXPECT_EQ(e->GetJugadorPorTitularidad(11)->m_iRol, E_ROL_PORTERO); // a substitute keeps the file's role
    EXPECT_EQ(e->m_fCalidad, -1.0f);
    EXPECT_GT(e->m_fCalidadDB, 0.0f);

    // A club read twice: the first stays, with a warning.
    CTraceCapture trace;
    EXPECT_EQ(Registrar(Generado(3, 12, 7)), e);
    EXPECT_TRUE(Contiene(trace, "#?WARN: El equipo [7] ("));
}

TEST_F(QvnEquipoDBTFicheroTest, BudgetFromQuality)
{
    // No footballers: every line counts 0.4 per place, so the quality is 0.4
    // and the budget takes the last row: (6 + r mod 5) x 500,000.
    const std::string texto = Generado(0, 3, 7);
    g_RandomState = 777;
    const uint32_t r = RandomNext();
    g_RandomState = 777;
    CQvnEquipo* e = Registrar(texto);
    ASSERT_NE(e, nullptr);
    EXPECT_FLOAT_EQ(e->m_fCalidadDB, 0.4f);
    EXPECT_EQ(e->GetPresupuestoInicial(), static_cast<double>((6 + r % 5) * 500000ll / 1000000));
}

TEST_F(QvnEquipoDBTFicheroTest, WriterGivesValidFilesFromASeed)
{
    EXPECT_EQ(Generado(20, 42, 3), Generado(20, 42, 3));
    EXPECT_NE(Generado(20, 42, 3), Generado(20, 43, 3));
    int32_t id = 10;
    for (uint32_t semilla : {1u, 2u, 3u, 1000u, 65535u})
    {
        CTraceCapture trace;
        SQvnDbtOpciones o;
        o.idEquipo = ++id;
        o.primerIdJugador = static_cast<uint32_t>(id) * 100;
        o.numJugadores = 25;
        const std::string texto = QvnDbtEscribirEquipo(semilla, o);
        CQvnEquipo* e = Registrar(texto, o.idEquipo);
        ASSERT_NE(e, nullptr) << semilla;
        EXPECT_EQ(e->GetNumJugadores(), 25u);
        EXPECT_FALSE(e->m_sNombreLargo.IsEmpty());
        EXPECT_FALSE(Contiene(trace, "#!ERROR")) << semilla;
        EXPECT_FALSE(Contiene(trace, "#¡")) << semilla;
        for (CQvnJugador* j : e->m_arrJugadores)
        {
            EXPECT_GE(j->m_uAltura, 150);
            EXPECT_LE(j->m_aParametros[E_PARAM_TIRO].act, 99);
            EXPECT_NE(j->m_aDemarcaciones[0], QVN_DEMARCACION_INDEFINIDA);
        }
    }
}

TEST_F(QvnEquipoDBTFicheroTest, FootballerBlockLineRules)
{
    struct
    {
        int bloque;
        std::string texto;
        int32_t fin, pase, portero;
        const char* traza;
    } cases[] = {
        {4, "99", 99, -1, -1, nullptr},
        {4, "98", 2098, -1, -1, nullptr},
        {4, "-3", -3, -1, -1, nullptr},
        {4, "-2147483648", -32768, -1, -1, nullptr},
        {25, "1", -1, 0, 0, nullptr},
        {25, "3", -1, 2, 0, nullptr},
        {25, "4", -1, 0, 0, nullptr},
        {25, "6", -1, 0, 2, nullptr},
        {25, "0", -1, 0, 0, nullptr},
        {10, "7", -1, -1, -1, "#!ERROR: tipo de pelo fuera de rango: 6"},
        {12, "0", -1, -1, -1, "#!ERROR: color de piel fuera de rango: -1"},
        // The lowest number a line can hold is out of range, never an overflow.
        {8, "-2147483648", -1, -1, -1, "#!ERROR: Altura fuera de rango: -2147483648"},
        {12, "-2147483648", -1, -1, -1, "#!ERROR: color de piel fuera de rango: -2147483648"},
        {25, "-2147483648", -1, 0, 0, nullptr},
        {25, "2147483647", -1, 0, 2147483643, nullptr},
        {15, "-2147483648 0 0 0", -1, -1, -1, nullptr},
        {24, "-2147483648", -1, -1, -1, nullptr},
        {26, "-2147483648", -1, -1, -1, nullptr},
    };
    int32_t id = 40;
    for (const auto& c : cases)
    {
        ++id;
        std::vector<std::string> v = Lineas(Generado(1, 5, id));
        v[static_cast<size_t>(JugadorLinea(0, c.bloque) - 1)] = c.texto;
        CTraceCapture trace;
        CQvnEquipo* e = Registrar(Unir(v), id);
        ASSERT_NE(e, nullptr) << c.bloque << " " << c.texto;
        CQvnJugador* j = e->GetJugadorPorTitularidad(0);
        if (c.fin != -1)
        {
            EXPECT_EQ(j->m_iFin, c.fin) << c.texto;
        }
        if (c.pase != -1)
        {
            EXPECT_EQ(j->m_iModificadorPase, c.pase) << c.texto;
            EXPECT_EQ(j->m_iModificadorPortero, c.portero) << c.texto;
            EXPECT_EQ(j->m_aModificadoresDB[0], c.pase) << c.texto;
            EXPECT_EQ(j->m_aModificadoresDB[3], c.portero) << c.texto;
        }
        if (c.traza)
        {
            EXPECT_TRUE(trace.Contains(c.traza)) << c.traza;
        }
        if (c.bloque == 15)
        {
            EXPECT_EQ(j->m_aDemarcaciones[0], 1) << c.texto;
        }
        if (c.bloque == 24)
        {
            EXPECT_EQ(j->m_iExtraA, 0) << c.texto;
        }
        if (c.bloque == 26)
        {
            EXPECT_EQ(j->m_iModificadorTiro, 0) << c.texto;
        }
    }
}

// A block's numbers read as the C library's scanf reads "%d", "%d/%d/%d" and
// four "%d" in a row: white space and a sign before the digits, anything
// after them ends the number, a value past an int is the long cut to an int.
TEST_F(QvnEquipoDBTFicheroTest, FootballerBlockNumbersReadAsScanfReadsThem)
{
    struct
    {
        int bloque;
        std::string texto;
        int32_t esperado; // the season's end, the birth year, or the second demarcation's bit
    } cases[] = {
        {4, "  +12abc", 2012},  {4, "\t7", 2007},          {4, "4294967298", 2002}, {4, "-0", 2000},
        {5, "12/3/1990", 1990}, {5, "12/ 3/\t1985", 1985}, {5, "12 /3/1990", -1},   {5, "12/3", -1},
        {5, "12/3/x", -1},      {15, "3 4x 5 6", 1 << 3},  {15, "3 -", 1 << 18},    {15, "3\t\t+2", 1 << 1},
    };
    int32_t id = 80;
    for (const auto& c : cases)
    {
        ++id;
        std::vector<std::string> v = Lineas(Generado(1, 5, id));
        v[static_cast<size_t>(JugadorLinea(0, c.bloque) - 1)] = c.texto;
        CQvnEquipo* e = Registrar(Unir(v), id);
        ASSERT_NE(e, nullptr) << c.bloque << " " << c.texto;
        CQvnJugador* j = e->GetJugadorPorTitularidad(0);
        if (c.bloque == 4)
        {
            EXPECT_EQ(j->m_iFin, c.esperado) << c.texto;
        }
        else if (c.bloque == 5)
        {
            // A date the line does not hold leaves the generated one.
            if (c.esperado == -1)
            {
                EXPECT_NE(j->m_tFechaNac.Year(), 1990) << c.texto;
            }
            else
            {
                EXPECT_EQ(j->m_tFechaNac.Year(), c.esperado) << c.texto;
            }
        }
        else
        {
            EXPECT_EQ(j->m_aDemarcaciones[1], c.esperado) << c.texto;
        }
    }
}

TEST_F(QvnEquipoDBTFicheroTest, SingleFootballerCreation)
{
    const std::vector<std::string> v = Lineas(Generado(1, 5, 7));
    // The block of footballer 1350 alone, as the reader sees it after his id.
    std::vector<std::string> bloque(v.begin() + JugadorLinea(0, 1) - 1, v.begin() + JugadorLinea(0, 29));
    const std::string texto = Unir(bloque);
    CQvnFicheroDBT f(texto.data(), static_cast<uint32_t>(texto.size()), "bloque");
    CQvnJugador* j = QvnLoadJugador(f, 1350, 7);
    ASSERT_NE(j, nullptr);
    EXPECT_EQ(m_tClub.GetJugador(1350), j);
    EXPECT_EQ(j->m_iEquipo, 7);

    CTraceCapture trace;
    CQvnFicheroDBT otra(texto.data(), static_cast<uint32_t>(texto.size()), "bloque");
    EXPECT_EQ(QvnLoadJugador(otra, 1350, 8), nullptr);
    EXPECT_TRUE(Contiene(trace, "#!ERROR: El jugador [1350] (" + std::string(j->m_sNombreC.c_str()) + "|"));
    EXPECT_TRUE(trace.Contains("#!XTRAP: File:QvnJugador.cpp Line: 504"));
    EXPECT_EQ(m_tClub.GetJugador(1350), j);

    // A block cut short is refused.
    const std::string corto = Unir(std::vector<std::string>(bloque.begin(), bloque.begin() + 20));
    CQvnFicheroDBT f3(corto.data(), static_cast<uint32_t>(corto.size()), "bloque");
    EXPECT_EQ(QvnLoadJugador(f3, 1351, 7), nullptr);
    EXPECT_TRUE(Contiene(trace, "#¡[Jugador] bloque:20: el bloque del jugador 1351 termina en la línea 21 de 29"));
    EXPECT_EQ(m_tClub.GetJugador(1351), nullptr);
}
