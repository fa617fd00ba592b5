#pragma once
// A small world for the club model's tests: a host that answers for the game
// core (date, seasons, clubs, footballers, competition kinds), the scripts'
// statistics, traits and history classes, and builders of footballers and
// clubs. Footballers and clubs made here belong to the world.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Lua/LuaTestHost.h"
#include "club/ClubTestPorts.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "core/QvECrc32.h"

class CTestClubHost : public CAllClubPorts
{
public:
    CQvnDate GetFechaActual() override { return m_tFecha; }
    int32_t GetTemporadaActual() override { return m_iTemporada; }
    int32_t GetTemporadaInicial() override { return m_iTemporadaInicial; }
    CQvnJugador* GetJugador(uint32_t id) override
    {
        auto it = m_mapJugadores.find(id);
        return it == m_mapJugadores.end() ? nullptr : it->second;
    }
    bool InsertJugador(CQvnJugador* j) override { return m_mapJugadores.emplace(j->m_uId, j).second; }
    CQvnEquipo* GetEquipo(int32_t id) override
    {
        if (id == 0 && m_pLibre)
            return m_pLibre;
        auto it = m_mapEquipos.find(id);
        return it == m_mapEquipos.end() ? nullptr : it->second;
    }
    void GetEquipos(TQvEDArray<CQvnEquipo*>& out) override
    {
        for (auto& [id, e] : m_mapEquipos)
            out.Append(e);
    }
    CQvnEquipo* GetEquipoLibre() override { return m_pLibre; }
    bool InsertEquipo(CQvnEquipo* e) override
    {
        if (e->m_iId == 0)
            m_pLibre = e;
        else
            m_mapEquipos[e->m_iId] = e;
        m_vPropios.emplace_back(e);
        return true;
    }
    int32_t GetTipoCompeticion(const char* clave) override
    {
        auto it = m_mapTipos.find(clave ? clave : "");
        return it == m_mapTipos.end() ? -1 : it->second;
    }
    const char* GetCompeticionPartidoActual() override { return m_pClavePartido; }
    void GetEquiposLigas(TQvEDArray<CQvnEquipo*>& out) override
    {
        for (CQvnEquipo* e : m_vLigas)
            out.Append(e);
    }
    int32_t GetNumUsuarios() override { return m_iUsuarios; }
    // Managers given by a test (user, club), and the player messages they receive.
    CQvnUser* GetUsuario(int32_t i) override
    {
        return i >= 0 && static_cast<size_t>(i) < m_vUsuarios.size() ? m_vUsuarios[static_cast<size_t>(i)].first
                                                                     : nullptr;
    }
    CQvnEquipo* GetEquipoDeUsuario(CQvnUser* user) override
    {
        for (const auto& [u, e] : m_vUsuarios)
            if (u == user)
                return e;
        return nullptr;
    }
    void AddMensajeJugador(CQvnUser* user, int32_t id, CQvnJugador* j,
                           const TQvEDArray<SQvnParametroMensaje>& extra) override
    {
        std::string texts;
        for (const SQvnParametroMensaje& p : extra)
            texts += std::string(p.clave) + "=" + p.valor.c_str() + " ";
        m_vMensajesJugador.push_back({user, id, j ? j->m_uId : 0u, texts});
    }
    void ContarGolUsuarios(CQvnEquipo* anota, CQvnEquipo* encaja) override
    {
        m_vGolesUsuarios.emplace_back(anota ? anota->m_iId : -1, encaja ? encaja->m_iId : -1);
    }
    void GetVariantesColor(TQvEDArray<SQvnVarianteColor>& out) override
    {
        for (const SQvnVarianteColor& v : m_vVariantes)
            out.Append(v);
    }
    void SetEquipoUsuario(CQvnUser*, CQvnEquipo* e) override { m_pEquipoUsuario = e; }
    void SetNivelManager(CQvnUser*, float nivel) override { m_fNivel = nivel; }
    CQvnEmpleado* GetEmpleadoUsuario(CQvnUser*, int32_t tipo) override
    {
        return tipo >= 0 && tipo < 5 ? m_apEmpleados[tipo] : nullptr;
    }
    int32_t GetDiasProximoPartido(CQvnEquipo*) override { return m_iDiasProximo; }
    int32_t GetLigasJugadasViajero(CQvnUser*) override { return m_iLigasViajero; }
    bool GetDatosEncuentro(const CQvnPartido*, CQvnEquipo*, SQvnDatosEncuentro& out) override
    {
        out = m_tEncuentro;
        return m_tEncuentro.rival != nullptr;
    }
    int32_t GetNivelInstalacion(CQvnEquipo*, CQvENombreFijo nombre) override
    {
        return std::string(nombre) == "dep_piscina" ? m_iPiscina : 0;
    }

    SQvnDatosEncuentro m_tEncuentro;
    int32_t m_iDiasProximo = 0;
    CQvnEmpleado* m_apEmpleados[5] = {};
    int32_t m_iLigasViajero = -1;
    CQvnDate m_tFecha{1, 9, 2012};
    int32_t m_iTemporada = 2012;
    int32_t m_iTemporadaInicial = 2012;
    std::map<uint32_t, CQvnJugador*> m_mapJugadores;
    std::map<int32_t, CQvnEquipo*> m_mapEquipos;
    CQvnEquipo* m_pLibre = nullptr;
    std::map<std::string, int32_t> m_mapTipos{
        {"liga_es", 1}, {"copa_es", 2}, {"copa_europa", 5}, {"liga_europa", 6}, {"amistosa", 0}};
    const char* m_pClavePartido = nullptr;
    int32_t m_iPiscina = 0;
    std::vector<std::unique_ptr<CQvnEquipo>> m_vPropios;
    std::vector<CQvnEquipo*> m_vLigas;
    std::vector<SQvnVarianteColor> m_vVariantes;
    int32_t m_iUsuarios = 0;
    std::vector<std::pair<CQvnUser*, CQvnEquipo*>> m_vUsuarios;
    struct SMensajeJugador
    {
        CQvnUser* user;
        int32_t id;
        uint32_t jugador;
        std::string texts;
    };
    std::vector<SMensajeJugador> m_vMensajesJugador;
    // (scoring club, conceding club) of every goal credited to the managers' records.
    std::vector<std::pair<int32_t, int32_t>> m_vGolesUsuarios;
    CQvnEquipo* m_pEquipoUsuario = nullptr;
    float m_fNivel = -1.0f;
};

// The scripts' side of a footballer and a club, kept to what the model calls.
inline const char kClubTestScripts[] = R"(
local Stats = {}
Stats.__index = Stats
function QvnStats() return setmetatable({data = {}}, Stats) end
function Stats:Get(k) return self.data[k] end
function Stats:Reset(k, v) self.data[k] = v end
function Stats:Add(k, n) self.data[k] = (self.data[k] or 0) + n end
function Stats:Clear(flag) self.data = {} end

local Traits_ = {}
Traits_.__index = Traits_
function TraitList() return setmetatable({names = {}}, Traits_) end
function Traits_:ForceAdd(n) self.names[#self.names + 1] = n end
function Traits_:Has(n) for _, v in ipairs(self.names) do if v == n then return true end end return false end
function Traits_:Clear(who) self.names = {} end
function Traits_:SetOwner(who) return nil end

local Log = {}
Log.__index = Log
function EventLog() return setmetatable({events = {}}, Log) end
function Log:Clear() self.events = {} end
function Log:AddTeamEvent(name, team) self.events[#self.events + 1] = name end
)";

struct SAtributos
{
    int ve, de, pa, re, ti;
};

class ClubWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_tHost.Start();
        ASSERT_EQ(m_tHost.Run(kClubTestScripts), "");
        QvnInstallClubPorts(&m_tClub);
        g_RandomState = 12345;
    }

    void TearDown() override
    {
        m_vEquipos.clear();
        m_vJugadores.clear();
        m_tClub.m_vPropios.clear();
        // Pooled footballers hold script objects: free them while the
        // scripts still run.
        QvnReleasePoolJugadores();
        QvnResetClubPorts();
    }

    // A footballer of a club with one demarcation and current values
    // (potential equal), 25 years old on the world's date.
    CQvnJugador* Jugador(int32_t demarcacion, SAtributos a, int32_t equipo = 1, uint32_t id = 0)
    {
        auto j = std::make_unique<CQvnJugador>();
        j->Init(id ? id : m_uNextId++, equipo);
        const int v[E_PARAM_SIZE] = {a.ve, a.de, a.pa, a.re, a.ti, 50};
        for (int k = 0; k < E_PARAM_SIZE; ++k)
            j->m_aParametros[k].act = j->m_aParametros[k].db = static_cast<uint8_t>(v[k]);
        j->m_aDemarcaciones[0] = demarcacion;
        j->m_iPos = CQvnTactica::GetPosicionFromDemarcacion(demarcacion);
        j->m_tFechaNac = CQvnDate(1, 1, 1987);
        j->m_tEstadoForma.m_uValorEstadoForma = 70;
        j->m_tMoral.valor = 75.0f; // not the season start's draw
        j->m_uDorsal = static_cast<uint8_t>(j->m_uId % 100);
        CQvnJugador* p = j.get();
        m_tClub.m_mapJugadores[p->m_uId] = p;
        m_vJugadores.push_back(std::move(j));
        return p;
    }

    CQvnEquipo* Equipo(int32_t id = 1)
    {
        auto e = std::make_unique<CQvnEquipo>(id);
        e->m_iPais = 0;
        CQvnEquipo* p = e.get();
        m_tClub.m_mapEquipos[id] = p;
        m_vEquipos.push_back(std::move(e));
        return p;
    }

    // A club on a predefined scheme with one footballer per line-up index,
    // each at that index's demarcation.
    CQvnEquipo* EquipoCompleto(int32_t esquema, SAtributos a, int32_t id = 1)
    {
        CQvnEquipo* e = Equipo(id);
        e->GetTactica().InitWithPredefinedEsquema(esquema, SQvnCampo{435.0f, 621.0f, true});
        for (int i = 0; i < 11; ++i)
            e->AddJugador(Jugador(CQvnTactica::GetDemarcacionFromEsquema(esquema, i), a, id));
        return e;
    }

    // A seed after which the generator's next value v gives (v & 0x7FFF)
    // scaled to 0..100 inside [lo, hi].
    static uint32_t SemillaTirada(float lo, float hi)
    {
        for (uint32_t s = 1; s < 10000000; ++s)
        {
            g_RandomState = s;
            const float a = 100.0f * static_cast<float>(RandomNext() & 0x7FFF) / 32767.0f;
            if (a >= lo && a <= hi)
                return s;
        }
        ADD_FAILURE() << "no seed";
        return 1;
    }

    CLuaTestHost m_tHost;
    CTestClubHost m_tClub;
    std::vector<std::unique_ptr<CQvnEquipo>> m_vEquipos;
    std::vector<std::unique_ptr<CQvnJugador>> m_vJugadores;
    uint32_t m_uNextId = 100;
};
