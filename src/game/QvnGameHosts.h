#pragma once
// The answers the game core gives the club model and the competitions: the
// date, the clubs, players and managers of the main object, and the
// calendar that files their fixtures. The main object installs them while it
// lives.
#include "club/ports/QvnClubPorts.h"
#include "competitions/base/QvnCompServicios.h"

class CQvnMain;

class CQvnClubHostMain : public IQvnCalendarPort,
                         public IQvnWorldPort,
                         public IQvnCompetitionPort,
                         public IQvnMatchPort,
                         public IQvnManagerPort,
                         public IQvnBoardPort,
                         public IQvnSponsorPort,
                         public IQvnMessagePort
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
    int32_t GetPaisCompeticion(const char* clave) override;
    int32_t GetIdCompeticion(const char* clave) override;
    bool InsertEquipo(CQvnEquipo* equipo) override;
    void SetEquipoUsuario(CQvnUser* user, CQvnEquipo* equipo) override;
    void CreateInitialStaff(CQvnUser* user) override;
    void SetNivelManager(CQvnUser* user, float nivel) override;
    void SetParametroUsuario(CQvnUser* user, const char* grupo, const char* clave, int32_t valor) override;
    void GetCompeticionesEquipo(CQvnEquipo* equipo, TQvEDArray<CQvnCompeticion*>& out) override;
    void GetEquiposLigas(TQvEDArray<CQvnEquipo*>& out) override;
    const CQvnPartido* GetPartidoActual() override;
    const char* GetCompeticionPartidoActual() override;
    int32_t GetFasePartidoActual() override;
    const char* GetCompeticionProximoPartido(CQvnEquipo* equipo) override;
    // The global data's answers.
    int32_t GetTemporadaInicial() override;
    int32_t GetPaisFromCodigo(const char* codigo) override;
    CQvEString GetIdentificadorPaisLocal() override;
    void AddPesoPais(int32_t pais) override;
    uint32_t GetBucketEquipo(CQvnEquipo* equipo) override;
    // Managers' parameters; a null group is the top level.
    void SetParametroUsuarioUInt(CQvnUser* user, const char* grupo, const char* clave, uint32_t valor) override;
    uint32_t GetParametroUsuario(CQvnUser* user, const char* grupo, const char* clave) override;
    float GetValoracionPublicoUsuario(CQvnUser* user) override;
    void ActualizarCicloUsuario(CQvnUser* user) override;
    void SetParametroUsuarioBool(CQvnUser* user, const char* clave, bool valor) override;
    CQvnEquipo* GetEquipoDeUsuario(CQvnUser* user) override;
    void OnUsuarioSinEquipo(CQvnUser* user) override;
    // Offers and club changes.
    CQvnUser* GetUsuarioActual() override;
    CQvnUser* GetUsuario(int32_t index) override;
    int32_t GetDificultad() override;
    void AddMensajeJugador(CQvnUser* user, int32_t mensaje, CQvnJugador* jugador,
                           const TQvEDArray<SQvnParametroMensaje>& extra) override;
    void ModificarValoracionUsuario(CQvnUser* user, E_VALORACION_OFERTA cambio) override;
    void SetEstadisticaUsuario(CQvnUser* user, const char* clave, int32_t valor) override;
    void ContarGolUsuarios(CQvnEquipo* anota, CQvnEquipo* encaja) override;
    CQvEString GetNombrePosicionLargo(int32_t posicion) override;
    bool JuegaLigaPais(CQvnEquipo* equipo) override;
    CQvnTraits* GetRasgosPerfil(CQvnUser* user) override;
    CQvnEffectList* GetEfectosPerfil(CQvnUser* user) override;
    // Season life: leagues, managers and their assistants.
    uint32_t GetTotalSemanas() override;
    uint32_t GetSemanaActual() override;
    bool PartidosDelDiaTomados() override;
    bool IsPaisConLiga(int32_t pais) override;
    bool GetEquiposGrupoLiga(CQvnEquipo* equipo, TQvEDArray<CQvnEquipo*>& out) override;
    int32_t GetObjetivoGrupoLiga(CQvnEquipo* equipo, uint32_t posicion) override;
    int32_t GetDistanciaObjetivo(CQvnEquipo* equipo, bool anterior) override;
    int32_t GetZonaEquipo(CQvnEquipo* equipo) override;
    void GetPrevSeason(CQvnEquipo* equipo, int32_t& division, int32_t& grupo, int32_t& posicion) override;
    int32_t GetPosicionLiga(CQvnEquipo* equipo) override;
    int32_t GetJornadasRestantesGrupo(CQvnEquipo* equipo) override;
    int32_t GetJornadaLiga(int32_t pais) override;
    int32_t GetSemanaActualLiga(int32_t pais) override;
    int32_t GetJornadaActualLiga(const char* clave) override;
    uint32_t GetPosicionEquipoLiga(const char* clave, CQvnEquipo* equipo, int32_t jornada) override;
    bool CopaTieneFase(int32_t pais, int32_t fase) override;
    int32_t GetPaisLocal() override;
    int32_t GetNivelInstalacion(CQvnEquipo* equipo, CQvENombreFijo instalacion) override;
    void LlamarEstadio(CQvnEquipo* equipo, const char* metodo) override;
    CQvEString GetRandomName(int32_t pais) override;
    void GetPesosPais(TQvEDArray<float>& out) override;
    bool TieneTraitPerfil(CQvnUser* user, const char* trait) override;
    void AddMensaje(CQvnUser* user, int32_t mensaje, const SQvnMensaje& params) override;
    void AddMensajeDinero(CQvnUser* user, int32_t mensaje, int64_t dinero, const char* competicion) override;
    void EnvejecerMensajes(CQvnUser* user) override;
    bool IsPantallaDelegada(CQvnUser* user, const char* pantalla) override;
    void ValoracionNuevoMes(CQvnUser* user) override;
    void ValoracionSemana(CQvnUser* user, bool conDinero) override;
    void ValoracionNuevaTemporada(CQvnUser* user) override;
    void SponsorLlamar(CQvnUser* user, const char* metodo) override;
    bool SponsorHasSponsor(CQvnUser* user) override;
    int64_t SponsorImporte(CQvnUser* user, const char* metodo) override;
    const char* GetCompeticionPartido(const CQvnPartido* partido) override;
    const SQvnMatchFacts* GetHechosPartido(const CQvnPartido* partido) override;
    bool GetDatosEncuentro(const CQvnPartido* partido, CQvnEquipo* equipo, SQvnDatosEncuentro& out) override;
    bool HayBajaEnPartidoActual(CQvnEquipo* equipo) override;
    bool GetRendimientoMarcaje(const CQvnPartido* partido, const CQvnJugador* jugador, float& valor) override;
    void GetJugadores(TQvEDArray<CQvnJugador*>& out) override;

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
    bool IsFastDebugSkip() override;
    void OnPartidoCreado(CQvnPartido* fixture) override;
    void RegistrarEventoDia(const CQvnDate& date, const char* name) override;
    void QuitarEventoDia(const CQvnDate& date, const char* name) override;
    CQvnStadium* GetEstadioEquipo(int32_t id) override;
    int32_t GetEquipoEstadio(const CQvnStadium* stadium) override;
    CQvnStadium* ChooseStadium(const std::vector<CQvnEquipo*>& teams, int32_t n) override;
    void PushEvento(int32_t type, void* data, int32_t value, int32_t value2) override;
    void QuitarPartido(CQvnPartido* fixture) override;
    void GetPartidosDia(const CQvnDate& date, std::vector<CQvnPartido*>& out) override;
    // The club's own objectives.
    int32_t GetObjetivoEquipo(CQvnEquipo* team, bool lastSeason) override;
    int32_t GetObjetivoCopa(CQvnEquipo* team) override;
    int32_t GetObjetivoEuropa(CQvnEquipo* team, int32_t type) override;
    void ModificarValoracion(CQvnEquipo* team, E_VALORACION_LIGA change) override;
    // The assistant's messages and the clubs' prize money.
    void AddMensajeUsuario(int32_t id) override;
    void AddMensajeEquipo(CQvnEquipo* team, int32_t id, const char* competition) override;
    void AddPremioCompeticion(CQvnEquipo* team, int32_t kind, const char* key) override;

private:
    CQvnMain& m_tMain;
};
