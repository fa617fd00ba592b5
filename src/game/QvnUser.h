#pragma once
// A human manager: his team, its staff, his level, season statistics,
// ratings and a free-form bag of per-user values.
#include <cstdint>
#include <map>
#include <vector>

#include "Lua/QvnLuaSerializableObject.h"
#include "club/QvnSponsor.h"
#include "core/QvEString.h"
#include "game/QvnModelLinks.h"
#include "gamedata/QvnJObject.h"

class CQvnEmpleado;
class CQvnEquipo;
class CQvnProfile;
class CQvnSIP;
class CQvnValoracion;
class CQvProperties;

// The plain data of a staff member, as the staff rules read and give it.
struct SQvnEmpleadoDatos
{
    uint32_t type = 0;
    CQvEString name;
    int64_t salary = 0;
    float quality = 0.0f;
    int32_t specialty = 0;
};

class CQvnUser
{
public:
    enum EEmpleado : uint32_t
    {
        EMPLEADO_EQUIPO_TECNICO = 0,
        EMPLEADO_PREPARADOR_FISICO = 1,
        EMPLEADO_EQUIPO_MEDICO = 2,
        EMPLEADO_DIRECTOR_DEPORTIVO = 3,
        EMPLEADO_DIRECTIVA = 4,
        NUM_EMPLEADOS = 5
    };
    static constexpr uint32_t NUM_TIPOS_STAFF = 4;
    static constexpr uint32_t TIPO_DIRECTIVA = 6;

    struct SCompeticionStats
    {
        uint32_t equipo = 0;
        uint32_t division = 0;
        CQvEString resultado;
        bool campeon = false;
    };

    // Season counters, cleared at the end of every season, and the
    // competitions played season by season.
    class SStats
    {
    public:
        SStats();
        ~SStats();
        SStats(const SStats&) = delete;
        SStats& operator=(const SStats&) = delete;

        void Save(CQvnJObject* node) const;
        void Load(CQvnJObject* node);
        void OnEndTemporada(const CQvProperties& bag);

        uint32_t partidosJugados = 0;
        uint32_t partidosGanados = 0;
        uint32_t partidosPerdidos = 0;
        uint32_t partidosEmpatados = 0;
        uint32_t golesAFavor = 0;
        uint32_t golesEnContra = 0;
        std::map<int32_t, std::map<CQvEString, SCompeticionStats>> historial;
    };

    CQvnUser();
    ~CQvnUser();
    CQvnUser(const CQvnUser&) = delete;
    CQvnUser& operator=(const CQvnUser&) = delete;

    CQvnEmpleado* GetEmpleado(uint32_t index) const;
    CQvnJObject* GetParam(const char* name) { return m_tParams.GetChild(name); }

    // Links user and team (a team has at most one user); false when the
    // team already has another.
    bool SetEquipo(CQvnEquipo* team);
    CQvnEquipo* GetEquipo() const { return m_pEquipo; }
    // The assistant's message state; null while no assistant is installed.
    CQvnSIP* GetSIP() const { return m_pSIP; }
    void ClearEquipo() { m_pEquipo = nullptr; }
    // Only the manager's own link: the club keeps its manager and its state.
    void SetEquipoReference(CQvnEquipo* team) { m_pEquipo = team; }

    void ReevaluarNivelManager();
    bool CheckDespidos(CQvEString& text);
    void NotificarIngresosTV();

    void Save(CQvnJObject* node) const;
    bool Load(CQvnJObject* node);

    // Staff.
    void CreateInitialStaff();
    SQvnEmpleadoDatos CrearEmpleado(uint32_t tipo, int32_t especialidad, float hint) const;
    SQvnEmpleadoDatos CrearEmpleadoAleatorio(uint32_t tipo, int32_t especialidad) const;
    void LimpiarOfertasEmpleados();
    void GenerarOfertasEmpleados();
    int64_t GetCosteDespido(uint32_t tipo) const;
    // Hires the candidate at that position of its type's list.
    bool IntercambiarEmpleados(uint32_t tipo, uint32_t candidato);
    std::vector<SQvnEmpleadoDatos>& GetStaffOffered(uint32_t tipo) { return m_aOfertas[tipo & 3]; }
    // A staff member's plain data, and the data copied into a member. A
    // candidate brings no lists of his own: a new fitness coach or sporting
    // director starts his groups and searches afresh when he is hired.
    static SQvnEmpleadoDatos GetDatosEmpleado(const CQvnEmpleado* employee);
    static void SetDatosEmpleado(CQvnEmpleado* employee, const SQvnEmpleadoDatos& data);

    uint32_t m_uUserId;
    CQvEString m_sName;
    bool m_bDesafio;
    SStats m_tStats;
    float m_fNivelManager;
    CQvnValoracion* m_pValoracion;
    CQvnJParam m_tParams;
    CQvnProfile* m_pProfile;
    CQvnSponsor m_tSponsor;
    uint32_t m_uTemporadaEquipo;

private:
    CQvnEquipo* m_pEquipo;
    CQvnSIP* m_pSIP;
    CQvnEmpleado* m_apEmpleados[NUM_EMPLEADOS];
    // The board's candidates on offer, one list per staff type, owned by the
    // lists; the staff screen fills them anew each time it opens.
    std::vector<SQvnEmpleadoDatos> m_aOfertas[NUM_TIPOS_STAFF];
};

// A new id text: four groups of four hexadecimal digits.
CQvEString GenerarUuid();
// Quality of an initial staff member for that team.
float CalcularCalidadEmpleadoInicial(CQvnEquipo* team);
// A uniform draw from 0 to 1 of the engine's random generator.
float QvnRandomUnit15();
