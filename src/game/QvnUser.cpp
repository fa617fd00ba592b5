#include "game/QvnUser.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Lua/Lua/LuaParams.h"
#include "Lua/QvnLua2JObject.h"
#include "club/QvnEquipo.h"
#include "club/QvnFinanzasEquipo.h"
#include "club/QvnMoral.h"
#include "club/staff/QvnDirectorDeportivo.h"
#include "club/staff/QvnEmpleado.h"
#include "competitions/leagues/QvnLiga.h"
#include "core/QvECrc32.h"
#include "core/QvETrace.h"
#include "core/QvETranslate.h"
#include "core/QvEventManager.h"
#include "core/QvProperties.h"
#include "game/QvnAssistantPort.h"
#include "game/QvnMain.h"
#include "game/QvnProfile.h"
#include "game/QvnValoracion.h"

namespace {
constexpr const char* kEndTemporada = "EndTemporada";
constexpr uint32_t kEmpleadoTipos[CQvnUser::NUM_EMPLEADOS] = {0, 1, 2, 3, CQvnUser::TIPO_DIRECTIVA};
// Specialties of each staff type.
constexpr uint32_t kEspecialidades[CQvnUser::NUM_TIPOS_STAFF] = {5, 3, 4, 3};
// Saved keys of the four staff members, in the order they are written.
constexpr struct
{
    const char* key;
    uint32_t index;
} kStaffKeys[] = {
    {"equipo_medico", CQvnUser::EMPLEADO_EQUIPO_MEDICO},
    {"equipo_tecnico", CQvnUser::EMPLEADO_EQUIPO_TECNICO},
    {"preparador_fisico", CQvnUser::EMPLEADO_PREPARADOR_FISICO},
    {"dir_deportivo", CQvnUser::EMPLEADO_DIRECTOR_DEPORTIVO},
};
constexpr const char* kStatsKeys[6] = {"partidos_jugados",   "partidos_ganados", "partidos_perdidos",
                                       "partidos_empatados", "goles_a_favor",    "goles_en_contra"};
constexpr float kMaxNivel = 9.0f;
// The country whose league keeps last season's places, and the assistant's television income message.
constexpr int32_t kPaisLigaPrincipal = 246;
constexpr uint32_t kMensajeIngresosTV = 1048;

// The first "%d" of a translated text replaced by the number; the text is never used as a format.
CQvEString FormatNumero(const char* text, int32_t number)
{
    std::string out = text ? text : "";
    const size_t at = out.find("%d");
    if (at != std::string::npos)
        out.replace(at, 2, std::to_string(number));
    return CQvEString(out.c_str());
}

uint32_t DrawMod(uint32_t n) { return RandomNext() % n; }

// Quality bands of the candidate lists.
int32_t Banda(float quality)
{
    if (quality < 0.2f)
        return 0;
    if (quality < 0.4f)
        return 1;
    if (quality < 0.6f)
        return 2;
    return 3;
}

CQvnEmpleado* NewEmpleado(uint32_t type)
{
    CQvnEmpleado* employee = nullptr;
    if (type == E_EQUIPO_TECNICO)
        employee = new CQvnEmpleadoEquipoTecnico();
    else if (type == E_PREPARADOR_FISICO)
        employee = new CQvnEmpleadoPreparadorFisico();
    else if (type == E_EQUIPO_MEDICO)
        employee = new CQvnEmpleadoEquipoMedico();
    else if (type == E_DIRECTOR_DEPORTIVO)
        employee = new CQvnEmpleadoDirectorDeportivo();
    else if (type == E_DIRECTIVA)
        employee = new CQvnEmpleadoDirectiva();
    else
        employee = new CQvnEmpleado();
    employee->Datos().tipo = static_cast<int32_t>(type);
    return employee;
}
int64_t SueldoEmpleado(uint32_t type, float quality)
{
    CQvnEmpleado* employee = NewEmpleado(type);
    employee->Datos().calidad = quality;
    employee->ActualizarSueldo();
    const int64_t salary = employee->GetDatos().sueldo;
    delete employee;
    return salary;
}
void PagarDespido(CQvnEquipo* team, int64_t amount)
{
    if (CQvnFinanzasEquipo* finanzas = team->GetFinanzas())
        finanzas->InsertGastoDespidoEmpleado(amount);
}
void OnNuevoEmpleado(CQvnEquipo* team, uint32_t type)
{
    if (type == E_PREPARADOR_FISICO)
    {
        // The new coach draws up his own groups, sized by his quality.
        for (CQvnJugador* player : team->m_arrJugadores)
            team->QuitarJugadorEntrenamiento(player);
        team->SetCapacidadesEntrenamiento();
        return;
    }
    if (type != E_DIRECTOR_DEPORTIVO || !team->GetUser())
        return;
    // The new director keeps only the analyses he can handle and starts his
    // searches afresh.
    auto* director = dynamic_cast<CQvnEmpleadoDirectorDeportivo*>(team->GetUser()->GetEmpleado(type));
    if (!director)
        return;
    director->LimitarAnalisis(team);
    director->OnContratado();
}
} // namespace

float QvnRandomUnit15() { return static_cast<float>(RandomNext() & 0x7FFF) / 32767.0f; }

CQvEString GenerarUuid()
{
    const uint32_t x1 = RandomNext();
    const uint32_t x2 = RandomNext();
    const uint32_t x3 = RandomNext();
    const uint32_t x4 = RandomNext();
    return CQvEString::FromFormat("%04x-%04x-%04x-%04x", x2 & 0x7FFF, x4 & 0x7FFF, x3 & 0x7FFF, x1 & 0x7FFF);
}

// --- Season statistics ---------------------------------------------------------

CQvnUser::SStats::SStats()
{
    if (auto* event = CQvEventManager::GetEvent<CQvProperties>(kEndTemporada))
        event->Subscribe(this, &SStats::OnEndTemporada);
}

CQvnUser::SStats::~SStats()
{
    if (g_pEventManager)
    {
        if (CQvEventBase* event = CQvEventManager::FindEvent(kEndTemporada))
            event->Unsubscribe(this);
    }
}

void CQvnUser::SStats::OnEndTemporada(const CQvProperties&)
{
    partidosJugados = partidosGanados = partidosPerdidos = partidosEmpatados = golesAFavor = golesEnContra = 0;
}

void CQvnUser::SStats::Save(CQvnJObject* node) const
{
    const uint32_t counters[6] = {partidosJugados,   partidosGanados, partidosPerdidos,
                                  partidosEmpatados, golesAFavor,     golesEnContra};
    for (int i = 0; i < 6; ++i)
        node->GetChild(kStatsKeys[i])->SetUInt(counters[i]);
    CQvnJObject* stats = node->GetChild("competition_stats");
    for (const auto& [season, competitions] : historial)
    {
        CQvnJObject* item = stats->GetItem(season);
        for (const auto& [key, record] : competitions)
        {
            const CQvnCompeticion* competicion = g_pQvnMain ? g_pQvnMain->GetCompeticion(key.c_str()) : nullptr;
            const int32_t id = competicion ? competicion->m_iId : -1;
            if (id < 0)
            {
                TracePrintf("#?WARN: [User] la competicion [%s] no existe; no se guarda", key.c_str());
                continue;
            }
            CQvnJObject* c = item->GetItem(id);
            c->GetChild("equipo")->SetUInt(record.equipo);
            c->GetChild("division")->SetUInt(record.division);
            c->GetChild("resultado")->SetString(record.resultado);
            c->GetChild("campeon")->SetBool(record.campeon);
        }
    }
}

void CQvnUser::SStats::Load(CQvnJObject* node)
{
    uint32_t* counters[6] = {&partidosJugados,   &partidosGanados, &partidosPerdidos,
                             &partidosEmpatados, &golesAFavor,     &golesEnContra};
    for (int i = 0; i < 6; ++i)
        *counters[i] = node->GetChild(kStatsKeys[i])->GetUInt();
    historial.clear();
    CQvnJObject* stats = node->GetChild("competition_stats");
    for (uint32_t s = 0; s < stats->GetNumChildren(); ++s)
    {
        CQvnJObject* season = stats->GetChildAt(s);
        auto& competitions = historial[static_cast<int32_t>(season->GetKey())];
        for (uint32_t c = 0; c < season->GetNumChildren(); ++c)
        {
            CQvnJObject* item = season->GetChildAt(c);
            const CQvnCompeticion* competicion =
                g_pQvnMain ? g_pQvnMain->m_tCompeticiones.GetCompeticion(static_cast<int32_t>(item->GetKey()))
                           : nullptr;
            const CQvEString key = competicion ? competicion->m_sNombre : CQvEString();
            if (key.IsEmpty())
            {
                TracePrintf("#?WARN: [User] la competicion %u no existe; se ignora", item->GetKey());
                continue;
            }
            SCompeticionStats& record = competitions[key];
            record.equipo = item->GetChild("equipo")->GetUInt();
            record.division = item->GetChild("division")->GetUInt();
            record.resultado = item->GetChild("resultado")->GetString();
            record.campeon = item->GetChild("campeon")->GetBool();
        }
    }
}

SQvnEmpleadoDatos CQvnUser::GetDatosEmpleado(const CQvnEmpleado* employee)
{
    const SDatosEmpleado datos = employee->GetDatos();
    SQvnEmpleadoDatos data;
    data.type = static_cast<uint32_t>(datos.tipo);
    data.name = datos.nombre;
    data.salary = datos.sueldo;
    data.quality = datos.calidad;
    data.specialty = employee->GetSubtipo();
    return data;
}
void CQvnUser::SetDatosEmpleado(CQvnEmpleado* employee, const SQvnEmpleadoDatos& data)
{
    SDatosEmpleado& datos = employee->Datos();
    datos.tipo = static_cast<int32_t>(data.type);
    datos.nombre = data.name;
    datos.sueldo = data.salary;
    datos.calidad = data.quality;
    employee->SetSubtipo(data.specialty);
}

// --- The user ----------------------------------------------------------------------

CQvnUser::CQvnUser()
    : m_uUserId(0xFFFF), m_bDesafio(true), m_fNivelManager(0.0f), m_pValoracion(new CQvnValoracion(this)),
      m_pProfile(nullptr), m_tSponsor(this), m_uTemporadaEquipo(0), m_pEquipo(nullptr),
      m_pSIP(QvnAssistantPort().Create(this))
{
    for (uint32_t i = 0; i < NUM_EMPLEADOS; ++i)
        m_apEmpleados[i] = NewEmpleado(kEmpleadoTipos[i]);
    SQvnEmpleadoDatos board;
    board.type = TIPO_DIRECTIVA;
    board.quality = 0.5f;
    if (m_apEmpleados[EMPLEADO_DIRECTIVA])
        SetDatosEmpleado(m_apEmpleados[EMPLEADO_DIRECTIVA], board);
    m_tParams.GetChild("tactics")->GetChild("changed_esquemas_personalizados")->SetBool(false);
}

CQvnUser::~CQvnUser()
{
    // The club must not keep pointing to a manager who is gone.
    if (m_pEquipo && m_pEquipo->GetUser() == this)
        m_pEquipo->SetUser(nullptr);
    // Scripts may still hold the manager or his ratings: they read as no object from now on.
    LuaForgetObject(this);
    LuaForgetObject(m_pValoracion);
    delete m_pValoracion;
    if (m_pSIP)
        QvnAssistantPort().Destroy(m_pSIP);
    m_pSIP = nullptr;
    for (CQvnEmpleado*& employee : m_apEmpleados)
    {
        if (employee)
            delete employee;
        employee = nullptr;
    }
}

CQvnEmpleado* CQvnUser::GetEmpleado(uint32_t index) const
{
    return index < NUM_EMPLEADOS ? m_apEmpleados[index] : nullptr;
}

bool CQvnUser::SetEquipo(CQvnEquipo* team)
{
    if (team)
    {
        CQvnUser* other = team->GetUser();
        if (other && other != this)
        {
            TracePrintf("#!ERROR: [User] el equipo [%u] ya tiene un usuario", static_cast<uint32_t>(team->m_iId));
            return false;
        }
        team->SetUser(this);
    }
    // The club he leaves no longer points to him.
    if (m_pEquipo && m_pEquipo != team && m_pEquipo->GetUser() == this)
        m_pEquipo->SetUser(nullptr);
    m_pEquipo = team;
    return true;
}

void CQvnUser::ReevaluarNivelManager()
{
    if (!m_pEquipo)
        return;
    if (m_pEquipo->SuperaObjetivo())
        m_fNivelManager = std::max(0.0f, m_fNivelManager - 1.0f);
    else if (m_pEquipo->CumpleOldObjetivo())
        m_fNivelManager = std::max(0.0f, m_fNivelManager - 0.5f);
    else
        m_fNivelManager = std::min(kMaxNivel, m_fNivelManager + 1.0f);
}

bool CQvnUser::CheckDespidos(CQvEString& text)
{
    if (!m_pEquipo || !g_pQvnMain)
        return false;
    CQvnCompeticion* liga = g_pQvnMain->GetLiga(m_pEquipo->m_iPais);
    // A competition that is no league holds no groups to drop out of.
    auto* grupos = dynamic_cast<CQvnLiga*>(liga);
    if (grupos && !grupos->GetGroupEquipo(m_pEquipo))
    {
        text = Translate("GAMEOVER_DESCENSO");
        CQvnMoral::ModificarAbandonoUsuario(m_pEquipo);
        return true;
    }
    if (m_pSIP && QvnAssistantPort().CheckDespidos(m_pSIP, text))
    {
        CQvnMoral::ModificarAbandonoUsuario(m_pEquipo);
        return true;
    }
    return false;
}

void CQvnUser::NotificarIngresosTV()
{
    if (!m_pSIP || !m_pEquipo || !g_pQvnMain)
        return;
    // The places of the last season are kept by the home country's league.
    auto* liga = dynamic_cast<CQvnLiga*>(g_pQvnMain->GetLiga(kPaisLigaPrincipal));
    if (!liga)
        return;
    const SPrevSeason prev = liga->GetPrevSeason(m_pEquipo);
    CQvnJParam params;
    int32_t place = 0;
    CQvnFinanzasEquipo* finances = m_pEquipo->GetFinanzas();
    params.GetChild("money")->SetInt64(finances ? finances->GetIngresoTVAcumuladoTotal(place) : 0);
    const std::vector<std::pair<CQvEString, CQvEString>> texts = {
        {"DIVISION", FormatNumero(Translate("SCR_CLASIFICACION_TITLE"), prev.m_iDivision + 1)},
        {"POSITION", CQvEString::FromFormat("%d", prev.m_iPosicion + 1)}};
    QvnAssistantPort().AddMessage(m_pSIP, kMensajeIngresosTV, params, texts);
}

void CQvnUser::Save(CQvnJObject* node) const
{
    node->GetChild("userid")->SetUInt(m_uUserId);
    node->GetChild("name")->SetString(m_sName);
    // The profile is found again by its id text.
    if (m_pProfile)
        node->GetChild("profile")->SetString(m_pProfile->GetUuid());
    // A user who kept no club is written with the id of no team.
    node->GetChild("equipo_id")->SetUInt(m_pEquipo ? static_cast<uint32_t>(m_pEquipo->m_iId) : QVN_NO_TEAM_ID);
    node->GetChild("nivel_manager")->SetFloat(m_fNivelManager);
    node->GetChild("temporada_equipo")->SetUInt(m_uTemporadaEquipo);
    node->GetChild("desafio")->SetBool(m_bDesafio);
    for (const auto& staff : kStaffKeys)
    {
        CQvnJObject* child = node->GetChild(staff.key);
        if (m_apEmpleados[staff.index])
            m_apEmpleados[staff.index]->Serialize(child);
    }
    m_tStats.Save(node->GetChild("stats"));
    m_tSponsor.Serialize(node->GetChild("sponsor"));
    m_pValoracion->Save(node->GetChild("valoracion"));
    CQvnJObject* sip = node->GetChild("SIP");
    if (m_pSIP)
        QvnAssistantPort().Save(m_pSIP, sip);
    node->GetChild("params")->CopyFrom(m_tParams);
}

bool CQvnUser::Load(CQvnJObject* node)
{
    m_uUserId = node->GetChild("userid")->GetUInt();
    const CQvEString uuid = node->GetChild("profile")->GetString();
    m_pProfile = g_pQvnMain && !uuid.IsEmpty() ? g_pQvnMain->FindProfile(uuid) : nullptr;

    const uint32_t teamId = node->GetChild("equipo_id")->GetUInt();
    CQvnEquipo* team = nullptr;
    if (teamId != QVN_NO_TEAM_ID && g_pQvnMain)
    {
        if (teamId > static_cast<uint32_t>(INT32_MAX))
            TracePrintf("#!ERROR: [User] equipo_id %u fuera de rango", teamId);
        else
            team = g_pQvnMain->GetEquipo(static_cast<int32_t>(teamId));
    }

    m_sName = node->GetChild("name")->GetString();
    const float nivel = node->GetChild("nivel_manager")->GetFloat();
    m_fNivelManager = std::isfinite(nivel) ? std::clamp(nivel, 0.0f, kMaxNivel) : 0.0f;
    m_uTemporadaEquipo = node->GetChild("temporada_equipo")->GetUInt();
    m_bDesafio = node->GetChild("desafio")->GetBool();

    bool ok = true;
    if (team)
    {
        if (SetEquipo(team))
        {
            team->SetUserManaged();
        }
        else
        {
            // Two users cannot share a club: this one keeps none.
            m_pEquipo = nullptr;
            ok = false;
        }
    }
    else
    {
        m_pEquipo = nullptr;
    }

    for (const auto& staff : kStaffKeys)
    {
        if (m_apEmpleados[staff.index])
            m_apEmpleados[staff.index]->Deserialize(node->GetChild(staff.key));
    }
    m_tStats.Load(node->GetChild("stats"));
    if (m_tSponsor.Deserialize(node->GetChild("sponsor")))
        m_tSponsor.ReassignSponsors();
    m_pValoracion->Load(node->GetChild("valoracion"), this);
    if (m_pSIP)
        QvnAssistantPort().Load(m_pSIP, node->GetChild("SIP"));
    CQvnJObject* params = node->GetChild("params");
    m_tParams.CopyFrom(*params);
    return ok;
}

// --- Staff -------------------------------------------------------------------------

float CalcularCalidadEmpleadoInicial(CQvnEquipo* team)
{
    const float q = team ? team->GetCalidad() : 0.0f;
    const bool top = team && team->m_uDivision == 0;
    if (top)
    {
        if (q >= 0.8f)
            return 0.7f + 0.09f * QvnRandomUnit15();
        float base = 0.0f;
        if (q >= 0.76f)
            base = 0.6f;
        else if (q >= 0.72f)
            base = 0.4f;
        else if (q >= 0.67f)
            base = 0.3f;
        return 0.19f * QvnRandomUnit15() + base;
    }
    if (q >= 0.64f)
        return 0.2f + 0.29f * QvnRandomUnit15();
    if (q >= 0.6f)
        return 0.1f + 0.29f * QvnRandomUnit15();
    return 0.29f * QvnRandomUnit15();
}

void CQvnUser::CreateInitialStaff()
{
    const int32_t pais = m_pEquipo ? m_pEquipo->m_iPais : 246;
    for (uint32_t t = 0; t < NUM_TIPOS_STAFF; ++t)
    {
        SQvnEmpleadoDatos data;
        data.type = t;
        data.quality = CalcularCalidadEmpleadoInicial(m_pEquipo);
        if (g_pQvnMain)
            g_pQvnMain->GetRandomName(data.name, pais, 4);
        data.salary = SueldoEmpleado(t, data.quality);
        data.specialty = static_cast<int32_t>(DrawMod(kEspecialidades[t]));
        if (m_apEmpleados[t])
            SetDatosEmpleado(m_apEmpleados[t], data);
        if (t == EMPLEADO_EQUIPO_TECNICO)
            GetParam("employees")->GetChild("equipo_tecnico_initial_level")->SetFloat(data.quality);
    }
}

SQvnEmpleadoDatos CQvnUser::CrearEmpleado(uint32_t tipo, int32_t especialidad, float hint) const
{
    const float base = hint < 0.4f ? 0.0f : (hint < 0.6f ? 0.2f : 0.6f);
    SQvnEmpleadoDatos data;
    data.type = tipo;
    data.quality = base + 0.4f * QvnRandomUnit15();
    data.salary = SueldoEmpleado(tipo, data.quality);
    if (g_pQvnMain)
        g_pQvnMain->GetRandomName(data.name, m_pEquipo ? m_pEquipo->m_iPais : 246, 4);
    data.specialty = especialidad;
    return data;
}

SQvnEmpleadoDatos CQvnUser::CrearEmpleadoAleatorio(uint32_t tipo, int32_t especialidad) const
{
    return CrearEmpleado(tipo, especialidad, QvnRandomUnit15());
}

void CQvnUser::LimpiarOfertasEmpleados()
{
    for (auto& list : m_aOfertas)
        list.clear();
}

void CQvnUser::GenerarOfertasEmpleados()
{
    const float hints[3] = {0.1f, 0.5f, 0.9f};
    for (uint32_t t = 0; t < NUM_TIPOS_STAFF; ++t)
    {
        std::vector<SQvnEmpleadoDatos>& list = m_aOfertas[t];
        const uint32_t n = kEspecialidades[t];

        // The first candidate of each band, bands in order.
        std::vector<SQvnEmpleadoDatos> kept;
        for (int32_t band = 0; band < 4; ++band)
        {
            auto it = std::find_if(list.begin(), list.end(),
                                   [band](const SQvnEmpleadoDatos& e) { return Banda(e.quality) == band; });
            if (it != list.end())
                kept.push_back(*it);
        }
        list.swap(kept);

        bool covered[3] = {false, false, false};
        for (const SQvnEmpleadoDatos& e : list)
        {
            switch (Banda(e.quality))
            {
            case 0: covered[0] = true; break;
            case 1: (covered[0] ? covered[1] : covered[0]) = true; break;
            case 2: covered[1] = true; break;
            default: covered[2] = true; break;
            }
        }

        int32_t s = static_cast<int32_t>(DrawMod(n));
        for (int32_t range = 0; range < 3; ++range)
        {
            if (covered[range])
                continue;
            list.push_back(CrearEmpleado(t, s, hints[range]));
            s = static_cast<int32_t>(DrawMod(n));
        }
        for (int extra = 0; extra < 2; ++extra)
        {
            const int32_t next = static_cast<int32_t>((static_cast<uint32_t>(list.back().specialty) + 1) % n);
            list.push_back(CrearEmpleadoAleatorio(t, next));
        }
    }
}

int64_t CQvnUser::GetCosteDespido(uint32_t tipo) const
{
    if (tipo >= NUM_TIPOS_STAFF || !m_apEmpleados[tipo])
        return 0;
    const int64_t salary = m_apEmpleados[tipo]->GetDatos().sueldo;
    if (!g_pQvnMain)
        return salary;
    CQvnCalendario& calendar = g_pQvnMain->m_tCalendario;
    const int32_t w = calendar.GetSemanaActual();
    const int32_t total = calendar.GetTotalSemanas();
    if (total == 0)
        return salary;
    const double paid = static_cast<double>(w) / static_cast<double>(total) * static_cast<double>(salary);
    return salary - static_cast<int64_t>(std::trunc(paid));
}

bool CQvnUser::IntercambiarEmpleados(uint32_t tipo, uint32_t candidato)
{
    if (tipo >= NUM_TIPOS_STAFF || candidato >= m_aOfertas[tipo].size())
        return false;
    const SQvnEmpleadoDatos data = m_aOfertas[tipo][candidato];
    m_pValoracion->ModificarCreditoSolicitado();
    const int64_t cost = GetCosteDespido(tipo);
    if (m_pEquipo)
        PagarDespido(m_pEquipo, cost);
    if (m_apEmpleados[tipo])
        SetDatosEmpleado(m_apEmpleados[tipo], data);
    m_aOfertas[tipo].erase(m_aOfertas[tipo].begin() + candidato);
    if (m_pEquipo && (tipo == EMPLEADO_PREPARADOR_FISICO || tipo == EMPLEADO_DIRECTOR_DEPORTIVO))
        OnNuevoEmpleado(m_pEquipo, tipo);
    return true;
}
