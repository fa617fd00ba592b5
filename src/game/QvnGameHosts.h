#pragma once
// The answers the game core gives the club model and the competitions: the
// date, the clubs, players and managers of the main object, and the
// calendar that files their fixtures. The main object installs them while it
// lives.
#include "club/QvnClubHost.h"
#include "competitions/base/QvnCompServicios.h"

class CQvnMain;

class CQvnClubHostMain : public IQvnClubHost
{
public:
    explicit CQvnClubHostMain(CQvnMain& main) : m_tMain(main) {}

    CQvnDate GetFechaActual() override;
    int32_t GetTemporadaActual() override;
    CQvnJugador* GetJugador(uint32_t id) override;
    bool InsertJugador(CQvnJugador* jugador) override;
    CQvnEquipo* GetEquipo(int32_t id) override;
    void GetEquipos(TQvEDArray<CQvnEquipo*>& out) override;
    CQvnEquipo* GetEquipoLibre() override;
    CQvnEmpleado* GetEmpleadoUsuario(CQvnUser* user, int32_t tipo) override;
    int32_t GetNumUsuarios() override;
    int32_t GetTipoCompeticion(const char* clave) override;
    bool InsertEquipo(CQvnEquipo* equipo) override;
    void SetEquipoUsuario(CQvnUser* user, CQvnEquipo* equipo) override;
    void CreateInitialStaff(CQvnUser* user) override;
    void SetNivelManager(CQvnUser* user, float nivel) override;
    void SetParametroUsuario(CQvnUser* user, const char* grupo, const char* clave, int32_t valor) override;
    void GetCompeticionesEquipo(CQvnEquipo* equipo, TQvEDArray<CQvnCompeticion*>& out) override;
    void GetEquiposLigas(TQvEDArray<CQvnEquipo*>& out) override;
    const CQvnPartido* GetPartidoActual() override;
    const char* GetCompeticionPartidoActual() override;
    const char* GetCompeticionProximoPartido(CQvnEquipo* equipo) override;
    // The global data's answers.
    int32_t GetTemporadaInicial() override;
    int32_t GetPaisFromCodigo(const char* codigo) override;
    CQvEString GetIdentificadorPaisLocal() override;
    void AddPesoPais(int32_t pais) override;
    uint32_t GetBucketEquipo(CQvnEquipo* equipo) override;

private:
    CQvnMain& m_tMain;
};

class CQvnCompHostMain : public IQvnCompHost
{
public:
    explicit CQvnCompHostMain(CQvnMain& main) : m_tMain(main) {}

    CQvnLiga* GetLiga(int32_t country) override;
    CQvnCompeticion* GetCompeticion(const char* key) override;
    CQvnEquipo* GetEquipoUsuario(int32_t index) override;
    CQvnEquipo* GetCurrentEquipo() override;
    void OnPartidoCreado(CQvnPartido* fixture) override;
    void RegistrarEventoDia(const CQvnDate& date, const char* name) override;
    void QuitarEventoDia(const CQvnDate& date, const char* name) override;
    CQvnStadium* GetEstadioEquipo(int32_t id) override;
    void PushEvento(int32_t type, void* data, int32_t value, int32_t value2) override;
    void QuitarPartido(CQvnPartido* fixture) override;
    void GetPartidosDia(const CQvnDate& date, std::vector<CQvnPartido*>& out) override;

private:
    CQvnMain& m_tMain;
};
