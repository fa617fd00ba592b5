#pragma once
// The club test world with what the season's updates ask of the game core:
// fixtures ahead, managers with their assistant messages, league groups,
// names and country weights. Queries of the world itself go to the club
// world's host.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ClubTestWorld.h"
#include "club/staff/QvnDirectorDeportivo.h"

struct SMensajeRecibido
{
    CQvnUser* user;
    int32_t id;
    std::vector<uint32_t> jugadores;
    std::map<std::string, std::string> textos;
    std::map<std::string, int64_t> importes;
};

class CSeasonHost : public CAllClubPorts
{
public:
    explicit CSeasonHost(CTestClubHost& base) : b(base) {}

    CQvnDate GetFechaActual() override { return b.GetFechaActual(); }
    int32_t GetTemporadaActual() override { return b.GetTemporadaActual(); }
    int32_t GetTemporadaInicial() override { return b.GetTemporadaInicial(); }
    uint32_t GetSemanaActual() override { return m_uSemana; }
    uint32_t GetTotalSemanas() override { return m_uTotalSemanas; }
    CQvnJugador* GetJugador(uint32_t id) override { return b.GetJugador(id); }
    bool InsertJugador(CQvnJugador* j) override { return b.InsertJugador(j); }
    CQvnEquipo* GetEquipo(int32_t id) override { return b.GetEquipo(id); }
    void GetEquipos(TQvEDArray<CQvnEquipo*>& out) override { b.GetEquipos(out); }
    CQvnEquipo* GetEquipoLibre() override { return b.GetEquipoLibre(); }
    bool InsertEquipo(CQvnEquipo* e) override { return b.InsertEquipo(e); }
    int32_t GetTipoCompeticion(const char* clave) override { return b.GetTipoCompeticion(clave); }
    void GetJugadores(TQvEDArray<CQvnJugador*>& out) override
    {
        if (m_mapJugadoresVacio)
            return;
        for (auto& [id, j] : b.m_mapJugadores)
            out.Append(j);
    }
    uint32_t GetBucketEquipo(CQvnEquipo* e) override
    {
        auto it = m_mapBuckets.find(e->m_iId);
        return it == m_mapBuckets.end() ? 9 : it->second;
    }
    const char* GetCompeticionProximoPartido(CQvnEquipo* e) override
    {
        return m_setInactivos.count(e->m_iId) ? nullptr : "liga_es";
    }
    const char* GetCompeticionPartido(const CQvnPartido*) override { return m_pClave; }
    const SQvnMatchFacts* GetHechosPartido(const CQvnPartido*) override { return &m_tHechos; }
    int32_t GetNivelInstalacion(CQvnEquipo*, CQvENombreFijo nombre) override
    {
        auto it = m_mapInstalaciones.find(nombre.c_str());
        return it == m_mapInstalaciones.end() ? 0 : it->second;
    }

    // Managers: user pointers are opaque tags here.
    CQvnUser* GetUsuarioActual() override { return m_vUsuarios.empty() ? nullptr : m_vUsuarios[0]; }
    CQvnUser* GetUsuario(int32_t i) override
    {
        return i >= 0 && i < static_cast<int32_t>(m_vUsuarios.size()) ? m_vUsuarios[i] : nullptr;
    }
    int32_t GetNumUsuarios() override { return static_cast<int32_t>(m_vUsuarios.size()); }
    CQvnEquipo* GetEquipoDeUsuario(CQvnUser* u) override
    {
        auto it = m_mapEquipoUsuario.find(u);
        return it == m_mapEquipoUsuario.end() ? nullptr : it->second;
    }
    CQvnEmpleado* GetEmpleadoUsuario(CQvnUser* u, int32_t tipo) override
    {
        auto it = m_mapEmpleados.find({u, tipo});
        return it == m_mapEmpleados.end() ? nullptr : it->second;
    }
    void AddMensaje(CQvnUser* u, int32_t id, const SQvnMensaje& p) override
    {
        SMensajeRecibido m{u, id, {}, {}, {}};
        for (uint32_t j : p.jugadores)
            m.jugadores.push_back(j);
        for (uint32_t i = 0; i < p.nombres.count; ++i)
            m.textos[p.nombres[i].c_str()] = p.textos[i].c_str();
        for (uint32_t i = 0; i < p.nombresDinero.count; ++i)
            m.importes[p.nombresDinero[i].c_str()] = p.importes[i];
        m_vMensajes.push_back(m);
    }
    uint32_t GetParametroUsuario(CQvnUser*, const char*, const char* clave) override { return m_mapParametros[clave]; }
    void SetParametroUsuario(CQvnUser*, const char*, const char* clave, int32_t v) override
    {
        m_mapParametros[clave] = static_cast<uint32_t>(v);
    }
    void SetParametroUsuarioBool(CQvnUser*, const char* clave, bool v) override { m_mapParametros[clave] = v; }
    bool IsPantallaDelegada(CQvnUser*, const char*) override { return m_bDelegada; }
    bool TieneTraitPerfil(CQvnUser*, const char* t) override
    {
        return m_bProfesor && std::string(t) == "perfil_profesor";
    }

    bool IsPaisConLiga(int32_t pais) override { return pais >= 0 && pais <= 4; }
    bool GetEquiposGrupoLiga(CQvnEquipo* e, TQvEDArray<CQvnEquipo*>& out) override
    {
        for (auto& grupo : m_vGrupos)
            for (CQvnEquipo* x : grupo)
                if (x == e)
                {
                    for (CQvnEquipo* y : grupo)
                        out.Append(y);
                    return true;
                }
        return false;
    }
    int32_t GetObjetivoGrupoLiga(CQvnEquipo*, uint32_t p) override
    {
        // Places 0, 1-3, 4-5, 6-13, then the rest.
        return p < 1 ? 0 : p < 4 ? 1 : p < 6 ? 2 : p < 14 ? 4 : 5;
    }
    int32_t GetDistanciaObjetivo(CQvnEquipo*, bool anterior) override { return anterior ? m_iDistAnterior : m_iDist; }
    void GetPrevSeason(CQvnEquipo*, int32_t& d, int32_t& g, int32_t& p) override
    {
        d = 0;
        g = 0;
        p = m_iPrevPos;
    }
    bool CopaTieneFase(int32_t, int32_t fase) override { return m_bCopaFase5 && fase == 5; }
    CQvEString GetRandomName(int32_t pais) override { return CQvEString::FromFormat("Nombre%d Apellido", pais); }
    void GetPesosPais(TQvEDArray<float>& out) override
    {
        for (float w : m_vPesos)
            out.Append(w);
    }

    CTestClubHost& b;
    bool m_mapJugadoresVacio = false;
    uint32_t m_uSemana = 10;
    uint32_t m_uTotalSemanas = 52;
    std::map<int32_t, uint32_t> m_mapBuckets;
    std::set<int32_t> m_setInactivos;
    SQvnMatchFacts m_tHechos;
    const char* m_pClave = "liga_es";
    std::map<std::string, int32_t> m_mapInstalaciones;
    std::vector<CQvnUser*> m_vUsuarios;
    std::map<CQvnUser*, CQvnEquipo*> m_mapEquipoUsuario;
    std::map<std::pair<CQvnUser*, int32_t>, CQvnEmpleado*> m_mapEmpleados;
    std::vector<SMensajeRecibido> m_vMensajes;
    std::map<std::string, uint32_t> m_mapParametros;
    bool m_bDelegada = false;
    bool m_bProfesor = false;
    std::vector<std::vector<CQvnEquipo*>> m_vGrupos;
    int32_t m_iDist = 0, m_iDistAnterior = 0, m_iPrevPos = 0;
    bool m_bCopaFase5 = false;
    std::vector<float> m_vPesos;
};

// The traits' periodic methods the footballer calls.
inline const char kSeasonTestScripts[] = R"(
local T = {}
T.__index = T
function TraitList() return setmetatable({names = {}}, T) end
function T:ForceAdd(n) self.names[#self.names + 1] = n end
function T:Has(n) for _, v in ipairs(self.names) do if v == n then return true end end return false end
function T:Clear(who) self.names = {} end
function T:SetOwner(who) return nil end
function T:Update() end
function T:UpdateWeek() end
function T:UpdateMonth() end
function T:UpdateTemporada() end
function T:Eval(n) end
)";

class SeasonWorld : public ClubWorld
{
protected:
    void SetUp() override
    {
        ClubWorld::SetUp();
        ASSERT_EQ(m_tHost.Run(kSeasonTestScripts), "");
        QvnInstallClubPorts(&m_tSeason);
        // The bucket lists are the game's: empty them for this world.
        CQvnJugador::ComputeBuckets();
    }

    void TearDown() override
    {
        for (auto& e : m_vEquipos)
            e->m_pUser = nullptr;
        m_tSeason.m_mapJugadoresVacio = true;
        CQvnJugador::ComputeBuckets();
        ClubWorld::TearDown();
    }

    // A managed club: the user tag is the club's own address.
    CQvnUser* Gestionar(CQvnEquipo* e)
    {
        auto* u = reinterpret_cast<CQvnUser*>(e);
        e->m_pUser = u;
        m_tSeason.m_vUsuarios.push_back(u);
        m_tSeason.m_mapEquipoUsuario[u] = e;
        return u;
    }

    CQvnEmpleadoDirectorDeportivo* Director(CQvnUser* u, float calidad)
    {
        auto d = std::make_unique<CQvnEmpleadoDirectorDeportivo>();
        d->Datos().calidad = calidad;
        m_tSeason.m_mapEmpleados[{u, E_DIRECTOR_DEPORTIVO}] = d.get();
        m_vDirectores.push_back(std::move(d));
        return m_vDirectores.back().get();
    }

    // The free agents' club, with an empty youth pool.
    CQvnEquipo* Libres()
    {
        auto e = std::make_unique<CQvnEquipo>(0);
        e->m_iPais = QVN_PAIS_NINGUNO;
        m_tClub.m_pLibre = e.get();
        m_vEquipos.push_back(std::move(e));
        return m_tClub.m_pLibre;
    }

    // A footballer of age `edad` on the world's date.
    CQvnJugador* JugadorEdad(int32_t demarcacion, int edad, int32_t equipo, int valor = 60)
    {
        CQvnJugador* j = Jugador(demarcacion, {valor, valor, valor, valor, valor}, equipo);
        j->m_tFechaNac = CQvnDate(1, 1, m_tClub.m_tFecha.Year() - edad);
        return j;
    }

    CSeasonHost m_tSeason{m_tClub};
    std::vector<std::unique_ptr<CQvnEmpleadoDirectorDeportivo>> m_vDirectores;
};
