#pragma once
// One footballer of the game world: identity and physique, six attributes
// with their training bonus, demarcations and role, contract, injury,
// suspensions per competition, offers, and his morale, fatigue, form and
// rating points. The game's main object owns every footballer; clubs and
// offers refer to him.
#include <cstdint>
#include <map>

#include "Lua/QvnEffectList.h"
#include "Lua/QvnScriptObject.h"
#include "Lua/QvnStats.h"
#include "club/QvnCampoClave.h"
#include "club/QvnCansancio.h"
#include "club/QvnMoral.h"
#include "club/QvnTactica.h"
#include "club/QvnValueCache.h"
#include "club/offers/QvnIndiceTransferibles.h"
#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "gamedata/QvnDate.h"

class CQvnEquipo;
class CQvnOferta;
class CQvnPartido;
class CQvnJObject;
class CQvnFicheroDBT;
class CQvnTraits;
class CLuaParams;

// Attributes in their fixed order.
enum E_PARAMETRO : int32_t
{
    E_PARAM_VELOCIDAD = 0,
    E_PARAM_DEFENSA,
    E_PARAM_PASE,
    E_PARAM_REGATE,
    E_PARAM_TIRO,
    E_PARAM_AGRESIVIDAD,
    E_PARAM_SIZE,
};

// Injury types; 19 is no injury.
enum E_LESION : int32_t
{
    QVN_LESION_SOBRECARGA_MUSCULAR = 0,
    QVN_LESION_CONMOCION_CEREBRAL,
    QVN_LESION_GASTROENTERITIS,
    QVN_LESION_GRIPE,
    QVN_LESION_ESGUINCE_DE_TOBILLO,
    QVN_LESION_ROTURA_FIBRILAR,
    QVN_LESION_DISTENSION_DE_LIGAMENTOS,
    QVN_LESION_DESGARRO_MUSCULAR,
    QVN_LESION_SOBRECARGAR_EN_LOS_GEMELOS,
    QVN_LESION_CONTRACTURA_EN_LAS_CERVICALES,
    QVN_LESION_ESTIRAMIENTO_EN_EL_ABDUCTOR,
    QVN_LESION_ROTURA_EN_EL_MENISCO,
    QVN_LESION_ROTURA_TENDON_DE_AQUILES,
    QVN_LESION_FRACTURA_HUESOS_PROPIOS_NARIZ,
    QVN_LESION_ESGUINCE_DE_RODILLA,
    QVN_LESION_FRACTURA_ABIERTA_TIBIA_PERONE,
    QVN_LESION_ROTURA_LIGAMENTOS_CRUZADOS,
    QVN_LESION_TRIADA,
    QVN_LESION_LUXACION_CLAVICULA = 18,
    QVN_LESION_SIN_LESION = 19,
    QVN_LESION_SIZE,
};

// Rank categories.
enum E_RANK : int32_t
{
    E_RANK_ESTRELLA_MUNDIAL = 0,
    E_RANK_CRACK,
    E_RANK_PORTERO_CRACK,
    E_RANK_AS,
    E_RANK_SUPERCLASE,
    E_RANK_JUGON,
    E_RANK_PORTERO_PORTERAZO,
    E_RANK_IDOLO,
    E_RANK_JOVEN_PROMESA,
    E_RANK_JUVENIL,
    E_RANK_VETERANO,
    E_RANK_NORMAL,
    E_RANK_PORTERO_NORMAL,
    E_RANK_SIZE,
};

class CQvnJugador;

// One attribute.
struct SParametro
{
    uint8_t db = 50; // potential, from the data file
    // Both read by a club's kept line-up performance.
    TQvnCampoClave<uint8_t> act = 0; // current value
    TQvnCampoClave<int32_t> mod = 0; // training bonus, 0..8
    int32_t semanas = 0;             // training week counter, -3..5
    int32_t tipo = 1;                // 0 speed, 1..4 the others
    CQvnJugador* owner = nullptr;
};

// Suspension record of one competition.
struct SSancion
{
    int32_t reason = 0;       // 0 second yellow, 1 red, 2 accumulated yellows
    uint32_t jornadas = 0;    // matches still to miss, the last one played included
    uint32_t amarillas = 0;   // yellow cards counted toward the next ban
    bool primer_ciclo = true; // still in the first yellow-card cycle
};

class CQvnJugador
{
public:
    static constexpr int kNumDemarcaciones = 4;

    CQvnJugador();
    ~CQvnJugador();
    CQvnJugador(const CQvnJugador&) = delete;
    CQvnJugador& operator=(const CQvnJugador&) = delete;

    // The initialiser of a footballer read from a team file or generated.
    void Init(uint32_t id, int32_t equipo);
    // Reads the 29-line block of the team data file; false (with a trace
    // line naming the file's line) when the file ends inside the block.
    bool LoadJugador(CQvnFicheroDBT& file);

    // --- Saved data
    void Serialize(CQvnJObject* node) const;
    // Reads every saved key back; missing keys read as 0, false or empty
    // unless a default applies.
    void Deserialize(CQvnJObject* node);

    // --- Plain accessors
    uint32_t GetEdad() const;
    CQvnEquipo* GetEquipo() const;
    CQvnEquipo* GetEquipoCedente() const;
    int32_t GetTitularidad();
    uint32_t GetVelocidad(bool entrenado = true);
    uint32_t GetDefensa(bool entrenado = true);
    uint32_t GetPase(bool entrenado = true);
    uint32_t GetRegate(bool entrenado = true);
    uint32_t GetTiro(bool entrenado = true);
    uint32_t GetAgresividad();
    // The effective attribute of kind 0..5.
    // Inline: every quality read sums several of them.
    uint32_t GetParametro(int32_t tipo, bool entrenado = true)
    {
        if (tipo < 0 || tipo >= E_PARAM_SIZE)
            return 0;
        const SParametro& p = m_aParametros[tipo];
        int32_t v = p.act + (entrenado ? static_cast<int32_t>(p.mod) : 0);
        if (v > 99)
            v = 99;
        if (v < 0)
            v = 0;
        return m_tEfectos.IsEmpty() ? static_cast<uint32_t>(v) : EfectoParametro(tipo, static_cast<uint32_t>(v));
    }
    bool SeDesenvuelveEnDemarcacion(int32_t demarcacion) const;
    bool AddDemarcacion(int32_t demarcacion);
    int32_t GetDemarcacion(int32_t indice = 0) const;
    int32_t GetDefaultDemarcacion() const { return GetDemarcacion(0); }
    bool GetFlagDemarcacionActual();
    float GetRendimiento();
    float GetRendimientoDemarcacionDefault();
    int32_t ElegirVariante() const;

    // --- Injuries
    void SetLesion(float dias, int32_t tipo);
    float ActualizarLesion();
    uint32_t GetDiasLesionado();
    uint32_t GetSemanasLesionado();
    bool IsLesionado() const { return m_fSemanasLesionado > 0.0f; }

    // --- Suspensions and eligibility
    void AddTarjetas(uint32_t rojas, uint32_t amarillas, const char* competicion);
    void ActualizarSancion(const char* competicion);
    void ClearSanciones();
    bool IsSancionado(const char* competicion);
    SSancion& GetSancion(const char* competicion);
    bool CanPlay(const char* competicion);
    // The same with whether suspensions count in that competition (not in
    // friendlies) worked out by the caller, who asks for many footballers.
    bool CanPlay(const char* competicion, bool conSanciones);
    bool CanPlayPartido(const CQvnPartido* partido);
    int32_t IsExpulsadoPartido(const CQvnPartido* partido) const;
    // The competition's entry once CanPlay has read it (null before), and
    // what tells whether entries found so far still stand: it changes
    // whenever entries are dropped (an entry's values are read through it).
    const SSancion* GetSancionLeida(const char* competicion) { return BuscarSancion(competicion); }
    uint64_t GetVersionSanciones() const { return m_uVersionSanciones; }

    // --- Scripts
    // Pushes self as "Jugador", its "CallEvent", self and the event name.
    bool BeginLuaEvent(const char* name, CLuaParams& call);

    // --- Value cache
    bool GetCachedValue(const char* name, int32_t& value) const;
    bool GetCachedFloat(const char* name, float& value) const;
    void SetCachedValue(const char* name, const void* value, uint32_t size);
    void ClearCache();

    // Asks for the script records (statistics and traits) of a run of
    // footballers ahead of their calls: the pointers, the handles and the
    // script tables in three rounds, each round's misses overlapping. Only
    // a hint.
    static void AnticiparScripts(CQvnJugador* const* desde, CQvnJugador* const* hasta);

    // --- Quality, rank and valuation
    float GetCalidad(int32_t demarcacion = QVN_DEMARCACION_INDEFINIDA, bool entrenado = true, bool fromDB = false);
    // The quality GetCalidad would give from what is kept, without working
    // it out: false when none is kept for that demarcation.
    bool GetCalidadGuardada(int32_t demarcacion, bool entrenado, float& q) const;
    // GetCalidad(demarcaciones[i], true) into calidades[i] for n
    // demarcations, his attributes read once.
    void GetCalidadesEntrenado(const int32_t* demarcaciones, uint32_t n, float* calidades);
    int32_t GetRank(bool sinIdolo = false);
    static const char* GetRankName(int32_t categoria);
    CQvEString GetRankText();
    CQvEString GetRankSubText();
    bool IsIdolo();
    bool IsParametroImportante(int32_t tipo, bool demarcacionAlineacion);
    float GetModificadorMoralPorDemarcacion(int32_t demarcacion) const;
    void GetDatosContratoBase(int64_t& ficha, int64_t& clausula, int32_t& anyos);
    int64_t GetFichaBase();
    int64_t GetClausulaBase();
    int32_t GetAnyosContratoBase();
    float GetCalidadReferencia();
    int64_t GetFichaEsperada(CQvnEquipo* equipo);
    int64_t GetFichaPorCalidad(float referencia);
    int64_t GetClausulaEsperada(CQvnEquipo* equipo);
    int64_t GetCotizacionBase(CQvnEquipo* equipo);
    int64_t GetCotizacion(CQvnEquipo* equipo = nullptr);
    // His price at that club and at his own, as two reads of the above give.
    void GetCotizaciones(CQvnEquipo* equipo, int64_t& enEquipo, int64_t& enSuEquipo);
    // True when, without working them out, his price at `equipo` is known
    // to be at least his price at his own club, and that one not negative
    // (false: unknown).
    bool CotizacionNoMenorQueLaSuya(CQvnEquipo* equipo);

    // --- Fatigue and form
    uint32_t GetFormaEfectiva();
    // The fatigue of n training sessions held in a match week: half as much
    // in good form.
    void AplicarCansancioEntrenamiento(uint32_t n);
    CQvnCansancio& GetCansancio() { return m_tCansancio; }
    CQvnEstadoForma& GetEstadoForma() { return m_tEstadoForma; }
    CQvnMoral& GetMoral() { return m_tMoral; }

    // --- Club changes and offers
    // The move to another club (0: the free agents), or between the squad
    // and the youth squad of his club.
    void SetEquipo(int32_t equipo, bool juvenil, CQvnOferta* oferta, bool quitarOfertas);
    void AddOferta(CQvnOferta* oferta, bool yaEnlazada);
    void RemoveOferta(CQvnOferta* oferta);
    void RemoveOfertas(bool tambienAnalisis);
    void CancelarOfertasImplicado(CQvnOferta* excepto);
    void FreeOfertas();
    CQvnOferta* GetOfertaAceptada() const;
    bool TieneRenovacionPendiente() const;
    // An offer of his own club still being sent or weighed by him.
    bool TieneOfertaPropia() const;
    uint32_t GetNumOfertas(bool propioEquipo, bool aceptadas) const;
    void SetTransferible(bool v);
    void SetCedible(bool v);
    float GetInteresEquipo(CQvnEquipo* equipo, bool bajo, bool moralNeutra);
    // The same for a caller that asks about one club many times while
    // nothing of it changes: its moving quality is read into *calidadMovil
    // when that is negative, and taken from there after.
    float GetInteresEquipo(CQvnEquipo* equipo, bool bajo, bool moralNeutra, float* calidadMovil);
    // Contract seasons left (a youth footballer: until he is 22, at least 1).
    int32_t GetYearsContrato();
    // The week's step of his offers: negotiated, closed ones dropped, an
    // accepted one carried out.
    void ProcesarOfertasSemana();
    // Rebuilds his offers from their saved items.
    void LeerOfertas(CQvnJObject* ofertas);
    // --- Season life: periodic updates, evolution and generation
    void OnWeekChange();
    // The same within his club's weekly walk of its squad, whose form reads
    // share one run.
    void OnWeekChange(CQvnFormaLote& formas);
    void OnMonthChange();
    void OnStartTemporada();
    void OnEndTemporada();
    void OnDiaPartido();
    // The same, for a squad walked by its club: whether that club plays on
    // (IsActivo) is asked once for all its injured (-1 until asked).
    void OnDiaPartido(const CQvnEquipo* club, int32_t& clubActivo);
    // The same with his club as GetEquipo gives it, already looked up.
    void OnDiaPartido(CQvnEquipo* equipo, const CQvnEquipo* club, int32_t& clubActivo);
    void OnEndPartido(CQvnPartido* partido);
    // The fixture's competition key and kind (-2 until asked), read once for
    // a club's whole squad.
    struct SCompeticionPartido
    {
        const char* clave = nullptr;
        int32_t tipo = -2;
    };
    // The same, for a squad walked by its club.
    void OnEndPartido(CQvnPartido* partido, SCompeticionPartido& competicion);
    bool EntrenarParametro(int32_t tipo);
    void DesentrenarParametro(int32_t tipo);
    void CerrarEstadisticasEquipo();
    void Evolucionar(bool inicial);
    void GenerateFromCopy(uint32_t id, CQvnJugador* original, bool aLibres);
    void Rejuvenecer();
    // Clears his statistics, history, traits and effects (a new person);
    // `leido`: read anew from a data file (his statistics' clear may then be
    // no call, CQvnStats::LimpiarNuevo).
    void LimpiarScripts(bool leido = false);
    // A new person: LimpiarScripts, and no offers or club interests left.
    void OlvidarPasado();
    // Share of the squad places of each club bucket, and the footballers of
    // each bucket, best first.
    static void ComputeDistribucionEquipos();
    static void ComputeBuckets();
    static const float* GetDistribucionEquipos();
    static const TQvEDArray<CQvnJugador*>& GetListaBucket(uint32_t bucket);

    // The line of his first demarcation.
    int32_t GetPosicion() const { return m_iPos; }
    bool IsPortero() const { return m_iPos == QVN_POS_POR; }

    // --- Fields (saved keys beside them)
    // First, beside the cache's switch and generation: the squad walks read
    // these four of every footballer.
    uint32_t m_uId = 0; // id
    // These three and the youth flag: a club's kept line-up performance
    // reads them (club/QvnCampoClave.h).
    TQvnCampoClave<int32_t> m_iEquipo = 0;                       // equipo
    TQvnCampoClave<int32_t> m_iPos = QVN_POS_POR;                // pos
    TQvnCampoClave<int32_t> m_aDemarcaciones[kNumDemarcaciones]; // demarcaciones
    // Every availability check reads it first.
    float m_fSemanasLesionado = 0.0f; // semanas_lesionado (days left)
    CQvnValueCache m_tCache;
    // Right after the kept values: a quality worked out reads them.
    SParametro m_aParametros[E_PARAM_SIZE];
    // Right after the attributes: a rank worked out reads them with these
    // (whether he is the club's idol).
    uint16_t m_uPais = 0;         // pais
    int32_t m_iIncorporacion = 0; // contrato.incorporacion
    // A match's every step reads these of each starter: kept together, a
    // few cache lines a footballer.
    CQvnEffectList m_tEfectos;
    CQvnEffectList* m_pEfectosGrupo = nullptr; // the managing user's profile effects
    CQvnMoral m_tMoral;                        // moral
    CQvnCansancio m_tCansancio;                // cansancio
    CQvnEstadoForma m_tEstadoForma;            // EF
    int32_t m_iRol = E_ROL_PASADOR;            // rol
    TQvnCampoClave<bool> m_bJuvenil = false;   // juvenil

private:
    // Unique in the game: a footballer made where another was freed never
    // shows that one's.
    uint64_t m_uVersionSanciones = NuevaVersionSanciones();

public:
    CQvEString m_sNombreC;              // nombrec
    CQvEString m_sNombreL;              // nombrel
    uint8_t m_uAltura = 180;            // altura, cm
    uint8_t m_uPeso = 75;               // peso, kg
    uint8_t m_uColorPiel = 0;           // color_piel
    uint8_t m_uTipoPelo = 0;            // tipo_pelo
    uint8_t m_uColorPelo = 0;           // color_pelo
    bool m_bExtracomunitario = false;   // extracomunitario
    CQvnDate m_tFechaNac;               // fecha_nac
    int32_t m_iCedente = 0;             // cedente (the signing search reads these by the birth date)
    bool m_bCedible = false;            // cedible
    CQvnTransferible m_bTransferible;   // transferible
    CQvnDate m_tFechaNacDB;             // as read from the team file
    uint8_t m_uDorsal = 0;              // dorsal
    int32_t m_aModificadoresDB[4] = {}; // pase, tiro, conduccion, portero from the file
    int32_t m_iExtraA = 0;
    int32_t m_iModificadorPase = 0;       // modificador_pase
    int32_t m_iModificadorTiro = 0;       // modificador_tiro
    int32_t m_iModificadorConduccion = 2; // modificador_conduccion
    int32_t m_iExtraB = 0;
    int32_t m_iExtraC = 0;
    int32_t m_iModificadorPortero = 0;             // modificador_portero
    CQvnStats* m_pStats = nullptr;                 // stats (script side; may be null without scripts)
    TQvEDArray<CQvnOferta*> m_arrOfertas;          // ofertas, owned
    TQvEDArray<CQvnOferta*> m_arrOfertasImplicado; // not owned
    TQvEDArray<float> m_arrInteresEq;              // interes_eq
    CQvnLuaObject* m_pHistorial = nullptr;         // historial (script side)
    CQvnTraits* m_pTraits = nullptr;               // traits (script side)
    // Entries are dropped only through ClearSanciones: availability checks
    // keep pointers to them while GetVersionSanciones stays the same.
    std::map<CQvEString, SSancion> m_mapSanciones; // sancion
    uint32_t m_uBucket = 0;
    float m_fSemanasLesionadoTranscurridas = 0.0f;                       // semanas_lesionado_transcurridas
    float m_fSemanasLesionadoTotal = 0.0f;                               // semanas_lesionado_total
    int32_t m_iLesion = QVN_LESION_SIN_LESION;                           // lesion
    CQvnDate m_tLastUpdateLesion;                                        // last_update_lesion
    CQvnDate m_tLastPaymentLesion;                                       // last_payment_lesion
    CQvnPuntuacionJugador m_tPuntuacion;                                 // puntuacion
    uint32_t m_uOriginalId = 0;                                          // original_id
    int32_t m_aParamEvol[E_PARAM_SIZE] = {100, 100, 100, 100, 100, 100}; // *_param_evol
    int32_t m_aDemarcacionesDB[kNumDemarcaciones] = {};
    bool m_aFlagsDemarcacion[kNumDemarcaciones] = {};
    int64_t m_iFicha = 0;     // contrato.ficha
    int64_t m_iRescision = 0; // contrato.rescision
    int32_t m_iFin = 0;       // contrato.fin

private:
    // The value through the scripts' rule of the attribute.
    uint32_t EfectoParametro(int32_t tipo, uint32_t valor);
    // Keeps a quality worked out for demarcation d.
    void GuardarCalidad(int32_t d, bool entrenado, float q);
    int64_t CotizacionBase(CQvnEquipo* equipo, int64_t fichaBase);
    float FactorCotizacion();
    int32_t GetDemarcacionAlineacion();
    int32_t StatsGet(const char* key);
    // The competition's entry, or null, without building a key.
    SSancion* BuscarSancion(const char* competicion);
    static uint64_t NuevaVersionSanciones();
};

// Creates a footballer from the team file being read and adds him to the
// game; null (with the two trace lines) when his id is already taken or his
// block is damaged.
CQvnJugador* QvnLoadJugador(CQvnFicheroDBT& file, uint32_t id, int32_t equipo);
// Creates and reads a footballer without adding him to the game (the club
// reader adds its footballers once the whole file has been read); null when
// the block is damaged.
CQvnJugador* QvnLeerJugador(CQvnFicheroDBT& file, uint32_t id, int32_t equipo);

// A contract season read from a file, kept within the years a date holds so
// that seasons can be subtracted from one another.
inline int32_t QvnTemporadaLeida(int64_t temporada)
{
    return static_cast<int32_t>(temporada < INT16_MIN ? INT16_MIN : (temporada > INT16_MAX ? INT16_MAX : temporada));
}

// A bell-shaped value in -1..1 (0 outside), and an integer in a..b around
// their middle.
float RandomGaussiana();
int32_t RandomCampana(int32_t a, int32_t b);

// The pool of footballer slots: blocks of 1,024 taken in order, released
// all at once.
CQvnJugador* QvnNewJugador();
void QvnReservePoolJugadores(uint32_t count);
void QvnReleasePoolJugadores();

// The player as the scripts see it.
inline SQvnScriptObject ScriptObjectOf(CQvnJugador* player) { return {player, "Jugador"}; }
