#pragma once
// A small world for the competition tests: clubs by id behind the club
// model's host, a competition host that records what the competitions ask
// of the day loop and the calendar, a fresh fixture list and a seeded run
// time generator and game generator.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "club/ClubTestPorts.h"
#include "club/QvnEquipo.h"
#include "competitions/base/QvnCompServicios.h"
#include "core/QvECrc32.h"
#include "core/QvEventManager.h"
#include "matchsim/QvnPartido.h"

class CCompTestWorld : public CAllClubPorts, public IQvnCompHost
{
public:
    CCompTestWorld()
    {
        CQvnPartido::ClearAll();
        if (!g_pEventManager)
        {
            CQvEventManager::Init();
            m_bEventManager = true;
        }
        QvnInstallClubPorts(this);
        QvnComp::SetHost(this);
        QvSRand(1);
        g_RandomState = kRandomInitialState;
    }
    ~CCompTestWorld() override
    {
        QvnComp::SetHost(nullptr);
        QvnResetClubPorts();
        CQvnPartido::ClearAll();
        if (m_bEventManager)
            CQvEventManager::Shutdown();
    }

    CQvnEquipo* AddEquipo(int32_t id, const char* name = nullptr, int32_t pais = 0)
    {
        auto team = std::make_unique<CQvnEquipo>(id);
        team->m_sNombreLargo = name ? name : ("Club " + std::to_string(id)).c_str();
        team->m_iPais = pais;
        CQvnEquipo* raw = team.get();
        m_mapEquipos[id] = std::move(team);
        return raw;
    }
    std::vector<CQvnEquipo*> AddEquipos(int32_t firstId, int32_t count)
    {
        std::vector<CQvnEquipo*> teams;
        for (int32_t i = 0; i < count; ++i)
            teams.push_back(AddEquipo(firstId + i));
        return teams;
    }
    CQvnEquipo* Equipo(int32_t id) { return GetEquipo(id); }

    // The club ports
    CQvnEquipo* GetEquipo(int32_t id) override
    {
        auto it = m_mapEquipos.find(id);
        return it == m_mapEquipos.end() ? nullptr : it->second.get();
    }
    CQvnDate GetFechaActual() override { return m_tHoy; }
    int32_t GetNumUsuarios() override { return static_cast<int32_t>(m_arrUsuarios.size()); }

    // IQvnCompHost
    CQvnLiga* GetLiga(int32_t /*country*/) override { return m_pLiga; }
    CQvnCompeticion* GetCompeticion(const char* key) override
    {
        auto it = m_mapCompeticiones.find(key);
        return it == m_mapCompeticiones.end() ? nullptr : it->second;
    }
    CQvnEquipo* GetEquipoUsuario(int32_t index) override
    {
        return index >= 0 && static_cast<size_t>(index) < m_arrUsuarios.size() ? m_arrUsuarios[index] : nullptr;
    }
    CQvnEquipo* GetCurrentEquipo() override { return m_arrUsuarios.empty() ? nullptr : m_arrUsuarios[0]; }
    void PushEvento(int32_t type, void* data, int32_t value, int32_t value2) override
    {
        m_arrEventos.push_back({type, value, value2});
        IQvnCompHost::PushEvento(type, data, value, value2);
    }
    void RegistrarEventoDia(const CQvnDate& date, const char* name) override
    {
        m_arrEventosDia.push_back(date.ToString().c_str() + std::string(" ") + name);
    }
    void QuitarEventoDia(const CQvnDate& date, const char* name) override
    {
        const std::string entry = date.ToString().c_str() + std::string(" ") + name;
        for (auto it = m_arrEventosDia.begin(); it != m_arrEventosDia.end(); ++it)
            if (*it == entry)
            {
                m_arrEventosDia.erase(it);
                break;
            }
    }
    void AddMensajeUsuario(int32_t id) override { m_arrMensajes.push_back(id); }
    void ModificarValoracion(CQvnEquipo* team, E_VALORACION_LIGA change) override
    {
        m_arrValoraciones.push_back({team->m_iId, change});
    }
    int32_t GetObjetivoCopa(CQvnEquipo* /*team*/) override { return m_iObjetivoCopa; }

    struct SEvento
    {
        int32_t type, value, value2;
    };

    std::map<int32_t, std::unique_ptr<CQvnEquipo>> m_mapEquipos;
    std::map<std::string, CQvnCompeticion*> m_mapCompeticiones;
    std::vector<CQvnEquipo*> m_arrUsuarios;
    std::vector<SEvento> m_arrEventos;
    std::vector<std::string> m_arrEventosDia;
    std::vector<int32_t> m_arrMensajes;
    // (team id, change) of every valuation change the leagues asked for.
    std::vector<std::pair<int32_t, int32_t>> m_arrValoraciones;
    CQvnLiga* m_pLiga = nullptr;
    CQvnDate m_tHoy{1, 8, 2012};
    bool m_bEventManager = false;
    int32_t m_iObjetivoCopa = 13;
};
