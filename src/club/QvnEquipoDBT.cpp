// The club section of the team data file, its footballers, and the
// registration of a club read from it.
#include <cstdio>
#include <cstring>
#include <pugixml.hpp>
#include <set>

#include "club/QvnEquipo.h"
#include "club/QvnFicheroDBT.h"
#include "club/QvnJugador.h"
#include "club/QvnStadium.h"
#include "club/ports/QvnCalendarPort.h"
#include "club/ports/QvnWorldPort.h"
#include "core/QvECase.h"
#include "core/QvECrc32.h"
#include "core/QvELog.h"
#include "core/QvEProfiler.h"

namespace {
const char kFuente[] = "QvnEquipo.cpp";

bool IgualSinCaso(const char* a, const char* b)
{
    for (; *a && *b; ++a, ++b)
    {
        const unsigned char ca = static_cast<unsigned char>(*a);
        const unsigned char cb = static_cast<unsigned char>(*b);
        const int la = (ca >= 'A' && ca <= 'Z') ? ca + 32 : ca;
        const int lb = (cb >= 'A' && cb <= 'Z') ? cb + 32 : cb;
        if (la != lb)
            return false;
    }
    return *a == *b;
}

// Reading state of one file: the reader and the club, with the messages of
// a refused file.
class CLectorEquipo
{
public:
    CLectorEquipo(CQvnFicheroDBT& file, CQvnEquipo& equipo) : m_tFile(file), m_tEquipo(equipo) {}

    bool Linea(CQvEString& linea, const char* que)
    {
        if (m_tFile.GetLinea(linea))
            return true;
        return Rechazar("el fichero termina antes de %s", que);
    }

    int32_t Entero(const CQvEString& linea, int32_t defecto = 0)
    {
        int v;
        return std::sscanf(linea.c_str(), "%d", &v) == 1 ? v : defecto;
    }

    int32_t MenosUno(const CQvEString& linea) { return CQvnFicheroDBT::MenosUno(Entero(linea)); }

    // The game layer's trap line of the condition, then the refusal.
    bool Trampa(int linea, const char* expr)
    {
        if (expr)
            LogPrintf("#!XTRAP: File:%s Line: %d Expr: %s\n", kFuente, linea, expr);
        else
            LogPrintf("#!XTRAP: File:%s Line: %d\n", kFuente, linea);
        return Rechazar("fichero de equipo no válido");
    }

    bool Rechazar(const char* formato, const char* que = "")
    {
        char texto[256];
        std::snprintf(texto, sizeof(texto), formato, que);
        LogPrintf("#¡[Equipo] %s:%d: %s; el equipo %d no se carga\n", m_tFile.GetNombre(), m_tFile.GetNumeroLinea(),
                  texto, m_tEquipo.m_iId);
        return false;
    }

    // A block of one XML element per line between two tag lines; the text of
    // the last element whose "lang" is the local language wins.
    bool Bloque(const char* abre, const char* cierra, const char* elemento, int lineaAbre, int lineaXml,
                CQvEString& destino)
    {
        destino = "";
        CQvEString linea;
        if (!Linea(linea, abre))
            return false;
        if (linea != abre)
            return Trampa(lineaAbre, nullptr);
        const CQvEString local = QvnWorldPort().GetIdentificadorPaisLocal();
        for (;;)
        {
            if (!Linea(linea, cierra))
                return false;
            if (linea == cierra)
                return true;
            pugi::xml_document doc;
            if (!doc.load_string(linea.c_str()))
                return Trampa(lineaXml, nullptr);
            pugi::xml_node nodo = doc.child(elemento);
            if (nodo && IgualSinCaso(nodo.attribute("lang").value(), local.c_str()))
                destino = nodo.text().get();
        }
    }

    CQvnFicheroDBT& m_tFile;
    CQvnEquipo& m_tEquipo;
};
} // namespace

bool CQvnEquipo::LoadEquipo(CQvnFicheroDBT& file)
{
    CQvEProfileScope scope("LoadEquipo");
    CLectorEquipo r(file, *this);
    CQvEString linea;
    if (!file.IsOpen())
        return r.Rechazar("el fichero no se puede leer");

    m_iTipo = m_iTipoObjetivo = -1;
    m_mapDemarcaciones.clear();
    m_mapDemarcaciones.reserve(QVN_NUM_DEMARCACIONES);
    for (int i = 0; i < QVN_NUM_DEMARCACIONES; ++i)
        m_mapDemarcaciones[1 << i] = 0;
    if (m_pStats)
        m_pStats->Clear(false);

    if (!r.Linea(linea, "la versión"))
        return false;
    if (r.Entero(linea, -1) != 0)
        return r.Trampa(547, "iVersion!=0");
    if (!r.Linea(linea, "el número del equipo"))
        return false;
    {
        CQvEProfileScope s("nombres");
        if (!r.Bloque("<nombres_qvn>", "</nombres_qvn>", "nombre", 584, 576, m_sNombreLargo))
            return false;
    }
    {
        CQvEProfileScope s("ciudades");
        if (!r.Bloque("<ciudades>", "</ciudades>", "ciudad", 614, 606, m_sCiudad))
            return false;
    }
    {
        CQvEProfileScope s("Pais");
        m_iPais = QVN_PAIS_NINGUNO;
        if (!r.Linea(linea, "el país"))
            return false;
        m_iPais = QvnWorldPort().GetPaisFromCodigo(linea.c_str());
    }
    if (!r.Linea(linea, "el año de fundación"))
        return false;
    const int32_t fundacion = r.Entero(linea);
    if (fundacion < 1800 || fundacion > 2012)
        return r.Trampa(630, "iVal<1800 || iVal>2012");
    m_iFundacion = static_cast<int16_t>(fundacion);
    if (!r.Linea(m_sNombreEstadio, "el estadio") || !r.Linea(linea, "el aforo"))
        return false;
    m_iAforo = r.Entero(linea);
    if (!r.Linea(linea, "el equipo padre"))
        return false;
    m_iParent = r.Entero(linea);
    // The stadium's script object, named after the stadium, with its capacity.
    delete m_pStadium;
    m_pStadium = QvnNewStadium(this, m_sNombreEstadio, m_iAforo);
    if (!r.Linea(linea, "el presupuesto") || !r.Linea(m_sNombreEntrenador, "el entrenador") ||
        !r.Linea(linea, "el ídolo"))
        return false;
    const int32_t idIdolo = r.Entero(linea);

    if (!r.Linea(linea, "el esquema"))
        return false;
    m_tTactica.InitWithPredefinedEsquema(r.MenosUno(linea), SQvnCampo{435.0f, 621.0f, true});
    if (!r.Linea(linea, "el estilo de juego"))
        return false;
    m_tTactica.m_iEstiloJuego = m_tTactica.m_iEstiloJuegoPers = r.MenosUno(linea);
    int32_t* mods[9] = {&m_tTactica.m_iModEntrada,    &m_tTactica.m_iModCorneres, &m_tTactica.m_iModMarcajes,
                        &m_tTactica.m_iModPresion,    &m_tTactica.m_iModPases,    &m_tTactica.m_iModTiro,
                        &m_tTactica.m_iModConduccion, &m_tTactica.m_iModDespejes, &m_tTactica.m_iModFinalizacion};
    for (int32_t* m : mods)
    {
        if (!r.Linea(linea, "los modificadores tácticos"))
            return false;
        *m = r.MenosUno(linea);
    }
    // Takers are chosen later; their lines only have to be there, like the
    // ten lines after them.
    for (int i = 0; i < E_TIPO_LANZAMIENTO_SIZE * kNumLanzadores + 10; ++i)
        if (!r.Linea(linea, "los lanzadores"))
            return false;
    if (!r.Linea(linea, "'*SUBEND'"))
        return false;
    if (!IgualSinCaso(linea.c_str(), "*SUBEND"))
    {
        LogPrintf("#!ERROR: Equipo %d: se esperaba '*SUBEND' y se encontró '%s'\n", m_iId, linea.c_str());
        return r.Trampa(820, nullptr);
    }

    // Footballers: read them all before any of them joins the game, so that
    // a refused file leaves nothing behind.
    TQvEDArray<CQvnJugador*> leidos;
    std::set<uint32_t> ids;
    auto rechazar = [&](const char* formato, const char* que = "") {
        for (CQvnJugador* j : leidos)
            j->m_uId = 0, j->m_iEquipo = -1;
        m_arrJugadores.SetCount(0);
        m_arrIdsFichero.SetCount(0);
        return r.Rechazar(formato, que);
    };
    {
        CQvEProfileScope s("Jugadores");
        int32_t contador = 0;
        bool hayLinea = file.GetLinea(linea);
        while (hayLinea && !IgualSinCaso(linea.c_str(), "*END"))
        {
            if (contador >= kMaxJugadoresFichero && m_iId != 0)
                LogPrintf("#!ERROR: Demasiados jugadores en el equipo\n");
            int id = 0;
            if (std::sscanf(linea.c_str(), "%d", &id) != 1 || id <= 0 || id >= 20000)
                return rechazar("id de jugador no válido: '%s'", linea.c_str());
            const uint32_t uid = static_cast<uint32_t>(id);
            if (CQvnJugador* existente = QvnWorldPort().GetJugador(uid))
            {
                LogPrintf("#!ERROR: El jugador [%d] (%s|%s) ya existía\n", id, existente->m_sNombreC.c_str(),
                          existente->m_sNombreL.c_str());
                LogPrintf("#!XTRAP: File:%s Line: %d\n", "QvnJugador.cpp", 504);
                return rechazar("jugador repetido: '%s'", linea.c_str());
            }
            if (!ids.insert(uid).second)
            {
                LogPrintf("#!ERROR: El jugador [%d] ya está en este fichero\n", id);
                return rechazar("jugador repetido: '%s'", linea.c_str());
            }
            CQvnJugador* j = QvnLeerJugador(file, uid, m_iId);
            if (!j)
                return rechazar("bloque de jugador dañado");
            leidos.Append(j);
            m_arrJugadores.Append(j);
            m_arrIdsFichero.Append(uid);
            auto it = m_mapDemarcaciones.find(j->m_aDemarcaciones[0]);
            if (it != m_mapDemarcaciones.end())
                ++it->second;
            if (!file.GetLinea(linea))
                return rechazar("el fichero termina antes de %s", "'*SUBEND'");
            if (!IgualSinCaso(linea.c_str(), "*SUBEND"))
            {
                LogPrintf("#!ERROR: Después de cada jugador debe haber un '*SUBEND'\n");
                LogPrintf("Equipo %d (Número de jugadores=%d)\n", m_iId, contador);
                break;
            }
            ++contador;
            hayLinea = file.GetLinea(linea);
        }
        // A file whose last line has no line feed loses its "*END"; what was
        // read is complete all the same.
        if (!hayLinea)
            LogPrintf("#¡[Equipo] %s: falta '*END' (o el salto de línea final)\n", file.GetNombre());
    }

    m_pIdolo = nullptr;
    if (idIdolo != 0)
        for (CQvnJugador* j : m_arrJugadores)
            if (j->m_uId == static_cast<uint32_t>(idIdolo) && j->m_iEquipo == m_iId)
                m_pIdolo = j;
    m_iPartidosJugados = 0;

    const float q = GetCalidad();
    const uint32_t rnd = RandomNext();
    const int64_t cantidad = GetImportePresupuesto(q, rnd, 0.85f);
    m_dPresupuestoInicial = static_cast<double>(cantidad / 1000000);
    m_fCalidadPreparador = QvnWorldPort().GetCalidadPreparador(q, m_uDivision);

    for (CQvnJugador* j : leidos)
        QvnWorldPort().InsertJugador(j);
    return true;
}

CQvnEquipo* CQvnEquipo::RegistrarEquipo(CQvnFicheroDBT& file, int32_t id)
{
    if (id == 99999)
        id = 0;
    if (id == 0 && QvnWorldPort().GetEquipoLibre())
        return QvnWorldPort().GetEquipoLibre();
    if (id != 0)
        if (CQvnEquipo* existente = QvnWorldPort().GetEquipo(id))
        {
            LogPrintf("#?WARN: El equipo [%d] (%s) ya estaba leído\n", id, existente->m_sNombreLargo.c_str());
            return existente;
        }
    CQvnEquipo* e = new CQvnEquipo(id);
    if (!e->LoadEquipo(file))
    {
        delete e;
        return nullptr;
    }
    e->m_fCalidadDB = e->GetCalidad();
    QvnWorldPort().InsertEquipo(e);
    e->m_fCalidad = e->m_fCalidadDB;
    // Contracts and history call into the scripts: walk a copy of the squad.
    const TQvEDArray<CQvnJugador*> plantilla = e->m_arrJugadores;
    {
        CQvEProfileScope scope("Init Contratos 1");
        for (CQvnJugador* j : plantilla)
            if (j->m_iRescision == 0)
                j->m_iRescision = j->GetClausulaBase();
    }
    {
        CQvEProfileScope scope("Init Contratos 2");
        const int32_t anyo = QvnCalendarPort().GetFechaActual().Year();
        for (CQvnJugador* j : plantilla)
        {
            if (j->m_iFicha == 0)
                j->m_iFicha = j->GetFichaEsperada(e);
            if (j->m_iFin == 0)
                j->m_iFin = anyo + j->GetAnyosContratoBase();
            if (j->m_pHistorial)
                j->m_pHistorial->AddTeamEvent("SetEquipo", ScriptObjectOf(e));
        }
    }
    for (uint32_t i = 0; i < e->NumTitulares(); ++i)
    {
        CQvnJugador* j = e->m_arrJugadores[i];
        j->m_iRol = CQvnTactica::GetRolDemarcacion(e->m_tTactica.GetDemarcacionParaIndice(static_cast<int32_t>(i)),
                                                   CQvnTactica::GetTendenciaRol(j->m_iRol));
        j->ClearCache();
    }
    e->m_fCalidad = -1.0f;
    return e;
}
