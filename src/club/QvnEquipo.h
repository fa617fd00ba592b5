#pragma once
// One club of the game: identity, country and league place, squad and youth
// squad (whose order is the line-up), tactic, takers, treatment list,
// finances and the link to the manager who runs it. The club does not own
// its footballers; the game's main object does.
#include <cstdint>
#include <map>
#include <vector>

#include "Lua/QvnScriptObject.h"
#include "Lua/QvnStats.h"
#include "club/QvnCalidadesPlantilla.h"
#include "club/QvnEntrenamientoColectivo.h"
#include "club/QvnPlazasDemarcacion.h"
#include "club/QvnTactica.h"
#include "club/QvnValueCache.h"
#include "club/offers/QvnIndiceTransferibles.h"
#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/math/QvEMath.h"

namespace pugi {
class xml_node;
}

class CQvnJugador;
class CQvnOferta;
class CQvnUser;
class CQvnStadium;
class CQvnFinanzasEquipo;
class CQvnPartido;
class CQvnCompeticion;
class CQvnJObject;
class CQvnFicheroDBT;
class CQvnEffectList;
class CQvnFormaLote;
class CLuaParams;

enum E_TIPO_LANZAMIENTO : int32_t
{
    E_TIPO_LANZAMIENTO_PENALTIS = 0,
    E_TIPO_LANZAMIENTO_FALTADIRECTA = 1,
    E_TIPO_LANZAMIENTO_FALTAIZQ = 2,
    E_TIPO_LANZAMIENTO_FALTADER = 3,
    E_TIPO_LANZAMIENTO_CORNERIZQ = 4,
    E_TIPO_LANZAMIENTO_CORNERDER = 5,
    E_TIPO_LANZAMIENTO_SIZE = 6,
};

enum E_TIPO_ENTRENAMIENTO : int32_t
{
    E_TIPO_ENTRENAMIENTO_PORTERO = 0,
    E_TIPO_ENTRENAMIENTO_PASE,
    E_TIPO_ENTRENAMIENTO_REGATE,
    E_TIPO_ENTRENAMIENTO_VELOCIDAD,
    E_TIPO_ENTRENAMIENTO_DEFENSA,
    E_TIPO_ENTRENAMIENTO_TIROS,
    E_TIPO_ENTRENAMIENTO_SIZE,
};

enum E_TIPO_EQUIPO : int32_t
{
    E_TIPO_EQUIPO_A = 0,
    E_TIPO_EQUIPO_B,
    E_TIPO_EQUIPO_C,
    E_TIPO_EQUIPO_D,
    E_TIPO_EQUIPO_E,
    E_TIPO_EQUIPO_F,
    E_TIPO_EQUIPO_G,
    E_TIPO_EQUIPO_H,
    E_TIPO_EQUIPO_I,
    E_TIPO_EQUIPO_J,
};

inline constexpr int32_t QVN_PAIS_NINGUNO = 246;

class CQvnEquipo
{
public:
    static constexpr int kNumLanzadores = 5;
    static constexpr int kMaxJugadoresFichero = 40;

    // Kits and shield layout: three kits of three garments, the shield and
    // the shirt strips the screens derive from the home shirt.
    struct SLayout
    {
        struct SPrenda
        {
            CQvEString sTemplate{"KitPlayerTemplateAA"};
            CQvEColor colA{1, 0, 0, 1};
            CQvEColor colB{0, 1, 0, 1};
            CQvEColor colC{0, 0, 1, 1};
        };
        // A saved-game summary's shield.
        struct SEscudoResumen
        {
            CQvEString sFrame, sBackground, sBorder, sTemplate;
            uint32_t colA = 0, colB = 0, colC = 0;
        };

        void Serialize(CQvnJObject* node) const;
        void Deserialize(CQvnJObject* node);
        void ReadKit(const pugi::xml_node& element);
        void ReadShield(const pugi::xml_node& element);
        void SetShieldFromSummary(const SEscudoResumen& summary);
        void UpdateStripTemplates();
        CQvEString GetShirtsPreviewTemplate(bool keeper, bool home, CQvEColor& a, CQvEColor& b, CQvEColor& c) const;
        void GetKeeperShirt(CQvEString& name, CQvEColor& a, CQvEColor& b, CQvEColor& c) const;
        void SetBasicKit(const uint32_t colours[9], const char* const templates[3]);
        static std::vector<CQvEColor> GetTemplateColors(const CQvEString& name, const CQvEColor& a, const CQvEColor& b);

        SPrenda homeShirt, homeShorts, homeSocks;
        SPrenda awayShirt, awayShorts, awaySocks;
        SPrenda keeperShirt, keeperShorts, keeperSocks;
        CQvEString sShieldBackground{"ShieldBackgroundAA"};
        CQvEString sShieldBorder{"ShieldBorderAA"};
        CQvEString sShieldTemplate{"ShieldTemplateAA"};
        CQvEString sShieldFrame{"ShieldFrameAA"};
        CQvEColor shieldColA{1, 0, 0, 1}, shieldColB{0, 1, 0, 1}, shieldColC{0, 0, 1, 1}, shieldColD{1, 1, 1, 1};
        CQvEString sStripSuffix1{"AA"}, sStripSuffix2{"AA"};
        CQvEColor stripColA{1, 0, 0, 1}, stripColB{0, 1, 0, 1}, stripColC{0, 0, 1, 1};
        CQvEString sShortStrip1{"ShirtStripShortTemplateAA"}, sLongStrip1{"ShirtStripLongTemplateAA"};
        CQvEString sShortStrip2{"ShirtStripShortTemplateAA"}, sLongStrip2{"ShirtStripLongTemplateAA"};
        CQvEColor stripTemplateColA{1, 0, 0, 1}, stripTemplateColB{0, 1, 0, 1}, stripTemplateColC{0, 0, 1, 1};
    };

    explicit CQvnEquipo(int32_t id);
    ~CQvnEquipo();
    CQvnEquipo(const CQvnEquipo&) = delete;
    CQvnEquipo& operator=(const CQvnEquipo&) = delete;

    // --- Team data file
    bool LoadEquipo(CQvnFicheroDBT& file);
    // Registration of a club read from its file: contracts, roles, quality.
    // Null when the file was refused.
    static CQvnEquipo* RegistrarEquipo(CQvnFicheroDBT& file, int32_t id);

    // --- Saved data
    bool Serialize(CQvnJObject* node) const;
    bool Deserialize(CQvnJObject* node);

    // --- Management
    void SetUserManaged();
    void SetNoUser();
    bool IsUserManaged() const { return m_pUser != nullptr; }
    CQvnUser* GetUser() const { return m_pUser; }
    void SetUser(CQvnUser* user) { m_pUser = user; }
    double GetPresupuestoInicial() const { return m_dPresupuestoInicial; }
    CQvnFinanzasEquipo* GetFinanzas() const { return m_pFinanzas; }
    // Tells one finance object of the club from the next: a new number each
    // time the object is replaced, unique across clubs, so a script's handle
    // taken before a change of management sees that it no longer holds.
    uint64_t GetSerieFinanzas() const { return m_uSerieFinanzas; }
    bool BeginLuaEvent(const char* name, CLuaParams& call);
    static void AsignarEquipoAleatorio(CQvnUser* user);
    static void CacheCalidadEquipos();

    // --- Events of the calendar and matches
    void OnMonthChange();
    void OnWeekChange();
    void OnStartTemporada();
    void OnEndTemporada();
    void OnDiaPartido();
    void OnEndPartido(CQvnPartido* partido);
    // The league position (-1: none) the footballers' weekly updates read:
    // no match is played while they run, so it is asked of the league once.
    int32_t GetPosicionLigaSemana();

    // --- Squad order and line-up
    CQvnJugador* GetJugadorPorTitularidad(uint32_t indice) const;
    int32_t GetTitularidadJugador(const CQvnJugador* jugador) const;
    void SwapTitularidades(CQvnJugador* a, CQvnJugador* b);
    void SetTitularidadesFromEsquema();
    uint32_t GetNumJugadores() const { return m_arrJugadores.count; }
    uint32_t GetNumJugadoresSuplentes() const;
    uint32_t GetNumJugadoresNoConvocados() const;
    void AddJugador(CQvnJugador* jugador);
    void AddJugadorJuvenil(CQvnJugador* jugador);
    bool RemoveJugador(CQvnJugador* jugador);
    bool EstaEnJuveniles(const CQvnJugador* jugador) const;
    bool ContieneJugador(const CQvnJugador* jugador) const;
    CQvnJugador* GetJugadorPorDorsal(uint32_t dorsal, bool juvenil) const;
    CQvnJugador* GetJugadorPorID(uint32_t id, int32_t* indice = nullptr) const;
    CQvnEquipo* GetFilial() const;
    bool ContainsJugadorTratamiento(const CQvnJugador* jugador, int32_t* indice = nullptr) const;
    bool IsTratamientoLleno() const;
    void AddJugadorTratamiento(CQvnJugador* jugador);
    void QuitarJugadorTratamiento(CQvnJugador* jugador);
    void SetMaxTratamiento(int32_t n);
    CQvnJugador* GetIdolo();
    CQvnOferta* GetOfertaJugador(const CQvnJugador* jugador, bool conAnalisis, int32_t* indice = nullptr) const;
    uint32_t GetNumExtracomunitarios(bool conOfertas) const;
    uint32_t GetPlazasExtracomunitarios() const;
    void GetCompeticionList(TQvEDArray<CQvnCompeticion*>& out);
    void SetPrimaPartido(int64_t prima);
    void OnJugadorContratado(CQvnJugador* jugador);
    static uint32_t ContarLesionados(const TQvEDArray<CQvnJugador*>& lista);
    static void ResetCalidades();
    static void LimpiarCaches();

    // --- Set-piece takers
    CQvnJugador* GetLanzador(int32_t tipo, int32_t posicion) const;
    void SetLanzador(int32_t tipo, CQvnJugador* jugador, int32_t posicion);
    uint32_t GetNumLanzadores(int32_t tipo) const;
    bool IsLanzador(int32_t tipo, const CQvnJugador* jugador) const;
    int32_t GetPosicionLanzador(int32_t tipo, const CQvnJugador* jugador) const;
    void QuitarLanzador(int32_t tipo, const CQvnJugador* jugador);
    static int32_t GetParametroLanzamiento(CQvnJugador* jugador, int32_t tipo);

    // --- Quality and performance
    float GetCalidad();
    float GetCalidadMovil();
    // The moving quality made from a quality already read.
    float CalidadMovilDe(float calidad) const { return m_pUser ? calidad : (calidad + m_fCalidadDB) * 0.5f; }
    float GetCalidadLinea(int32_t linea);
    bool GetMejoresLinea(int32_t linea, TQvEDArray<CQvnJugador*>& lista, uint32_t& plazas,
                         const CQvnJugador* jugador = nullptr);
    float GetCalidadPlantilla();
    static int CompararCalidadMovil(CQvnEquipo* a, CQvnEquipo* b);

private:
    // A line's quality as last worked out, with the footballers it read, the
    // quality of each and his value cache's generation then: it holds while
    // each one would give that quality again. The sum of the best qualities
    // depends only on which qualities the line holds, not on squad order.
    struct SFirmaLinea
    {
        const CQvnJugador* jugador;
        uint32_t id;
        uint32_t generacion;
        float calidad;
        // His cache held this quality at that generation: while it is
        // untouched, reading it again gives the same.
        bool guardada;
    };
    struct SCalidadLineaGuardada
    {
        bool valida = false;
        float valor = 0.0f;
        std::vector<SFirmaLinea> firma;
    };
    SCalidadLineaGuardada m_aCalidadLinea[QVN_POS_NUMDEPOSICIONES];
    // The quality last given when every line's footballers gave theirs from
    // their caches: it holds while no footballer's key field, no value cache
    // anywhere and not the squad's list changed since it was read (the
    // counters taken before the reading).
    struct SCalidadQuieta
    {
        bool valida = false;
        float valor = 0.0f;
        uint64_t epocaCampos = 0;
        uint64_t epocaCaches = 0;
        std::vector<const CQvnJugador*> plantilla;
    };
    SCalidadQuieta m_tCalidadQuieta;
    // Set while the footballers' weekly updates run; the position once read.
    bool m_bPosicionLigaSemana = false;
    bool m_bPosicionLigaLeida = false;
    int32_t m_iPosicionLigaSemana = -1;
    // The kept sums of the lines in `lineas` (a set of bits) that still
    // hold, in one walk of the squad; sets the bit of each in `validas`.
    void LeerCalidadLineas(uint32_t lineas, uint32_t& validas, float* sumas);
    // Works out a line's sum of the best qualities and keeps it.
    float CalcularCalidadLinea(int32_t linea);
    // The quality from the lines' kept sums, those that no longer hold
    // worked out again.
    float LeerCalidad();

public:
    uint32_t GetBucket();
    const TQvEDArray<CQvnJugador*>& GetJuvenilesBucket(uint32_t bucket);
    float GetRendimientoJugadorEnDemarcacion(CQvnJugador* jugador, int32_t demarcacion, bool sinLesionados,
                                             bool conBono);
    // GetRendimientoJugadorEnDemarcacion(jugador, demarcaciones[i], true,
    // true) into valores[i] for n demarcations, what does not depend on the
    // demarcation (form, cover, fatigue) read once.
    void GetRendimientosEnDemarcaciones(CQvnJugador* jugador, const int32_t* demarcaciones, uint32_t n, float* valores);
    // What a caller that reads the whole squad while nothing of the club
    // moves reads once: the form's card bonus through a run of form reads,
    // and each starter's rank for the cover bonus, which holds while his
    // value cache is untouched.
    struct SLecturaPlantilla
    {
        explicit SLecturaPlantilla(CQvnFormaLote& f) : formas(f) {}
        CQvnFormaLote& formas;
        const CQvnJugador* jugador[11] = {};
        uint32_t generacion[11] = {};
        int32_t rango[11] = {};
    };
    void GetRendimientosEnDemarcaciones(CQvnJugador* jugador, const int32_t* demarcaciones, uint32_t n, float* valores,
                                        SLecturaPlantilla& lectura);

private:
    void RendimientosEnDemarcaciones(CQvnJugador* jugador, const int32_t* demarcaciones, uint32_t n, float* valores,
                                     SLecturaPlantilla* lectura);
    float BonoCobertura(CQvnJugador* jugador, SLecturaPlantilla* lectura);

public:
    float GetRendimientoJugador(CQvnJugador* jugador);
    float GetRendimientoOptimoJugador(CQvnJugador* jugador);
    float GetRendimientoDefensa(const CQvnPartido* partido = nullptr);
    float GetRendimientoMediocampo(const CQvnPartido* partido = nullptr);
    float GetRendimientoDelantera(const CQvnPartido* partido = nullptr);
    float GetRendimientoTitulares(const CQvnPartido* partido = nullptr);
    // The same, handing back the starters' availability it read
    // (CQvnTactica::MascaraDisponibles) for the caller's other questions.
    float GetRendimientoTitulares(const CQvnPartido* partido, uint32_t& disponibles);
    // The first starters' values as GetRendimientoJugador reads them, by
    // index, all at once; the count (0 while the line-up cache is off).
    uint32_t GetRendimientosJugadoresTitulares(float* valores);
    // The substitutes' values, at the squad's places from the starters' count
    // up to hasta, each as GetRendimientoJugador reads it; that count.
    uint32_t GetRendimientosSuplentes(float* valores, uint32_t hasta);
    float GetPuntuacionModificadores();
    // --- Individual training groups
    bool IsJugadorEnEntrenamiento(int32_t grupo, const CQvnJugador* jugador, int32_t* indice = nullptr) const;
    bool IsJugadorEntrenando(const CQvnJugador* jugador) const;
    bool IsEntrenamientoLleno(int32_t grupo) const;
    void AddJugadorEntrenamiento(int32_t grupo, CQvnJugador* jugador);
    void QuitarJugadorGrupo(int32_t grupo, CQvnJugador* jugador);
    void QuitarJugadorEntrenamiento(CQvnJugador* jugador);
    void SetCapacidadEntrenamiento(int32_t grupo, uint32_t n);
    void SetCapacidadesEntrenamiento();
    void GetCuotasEntrenamiento(uint32_t& porteros, uint32_t& defensas, uint32_t& medios, uint32_t& delanteros);
    void AsignarEntrenamientoAutomatico();
    // The same with the form read through a run of this club's form reads.
    void AsignarEntrenamientoAutomatico(CQvnFormaLote& formas);

    float GetCapacidadDelantera();
    float GetCapacidadDefensa();
    // Both at once.
    void GetCapacidades(float& ataque, float& defensa);
    float GetCapacidadMediocampo();
    float GetProporcionDelantera();
    // The attack's share from both capacities already read.
    static float ProporcionDelantera(float ataque, float defensa);
    float GetProporcionDefensa();
    float GetProporcionMediocampo();
    bool EncajaEnEstiloJuego(CQvnJugador* jugador) const;
    bool DestacaEnEstiloJuego(CQvnJugador* jugador);
    float GetInteresJugador(CQvnJugador* jugador);
    static float AplicarEfectoFloat(CQvnEffectList* efectos, const char* nombre, float valor);

    // --- Injuries
    static void GenerarLesion(int32_t& tipo, int32_t& dias, bool sinEnfermedad, CQvnJugador* jugador);
    static void SortearLesionesSemana(TQvEDArray<CQvnJugador*>& lista);
    // The same with the form read through a run of their club's form reads.
    static void SortearLesionesSemana(TQvEDArray<CQvnJugador*>& lista, CQvnFormaLote& formas);

    // --- Tactic, tier, youth (their own work)
    CQvnTactica& GetTactica() { return m_tTactica; }
    void SetTactica(const CQvnTactica& tactica);
    int32_t GetTipo();
    void ActualizarPlantillaJuveniles();

    // --- Season life: tier and objectives, squad refresh and youth intake
    int32_t GetTipoObjetivo();
    int32_t GetObjetivo();
    CQvEString GetObjetivoText();
    CQvEString GetObjetivoTextShort();
    int32_t GetObjetivoCopa();
    int32_t GetObjetivoEuropa(int32_t tipoCompeticion);
    int32_t CalcularDiferenciaObjetivo();
    bool CumpleObjetivo();
    bool CumpleOldObjetivo();
    bool SuperaObjetivo();
    int32_t GetZone();
    int32_t GetResultadoTemporadaAnterior();
    void ResetObjetivo() { m_iTipoObjetivo = -1; }
    // The {lo, hi} places of a tier in a playable country; false elsewhere.
    static bool GetRangoTipo(int32_t pais, int32_t tipo, uint32_t& lo, uint32_t& hi);
    void ActualizarPlantilla();
    CQvnJugador* CubrirVacante(int32_t linea, const TQvEDArray<int32_t>& demarcaciones, uint32_t bucket);
    CQvnJugador* IncorporarJuvenil(int32_t linea, const TQvEDArray<int32_t>& demarcaciones, bool senior, int32_t modo);
    // The bucket of a youth intake drawn around the club's bucket.
    int32_t SortearBucketJuvenil();
    // Whether the club still has a match ahead.
    bool IsActivo();
    // The budget amount of a club's quality for a draw r; the top band
    // starts above `umbral` (0.85 when the file is read, 0.84 at a season's end).
    static int64_t GetImportePresupuesto(float calidad, uint32_t r, float umbral);

    // --- Value cache
    bool GetCachedValue(const char* name, int32_t& value) const;
    void SetCachedValue(const char* name, const void* value, uint32_t size);
    void ClearCache();

    // --- Fields (saved keys beside them)
    CQvnValueCache m_tCache;
    int32_t m_iId;                      // id
    int32_t m_iParent = 0;              // parent
    CQvEString m_sNombreLargo;          // nombre_largo
    CQvEString m_sCiudad;               // ciudad
    CQvEString m_sNombreEstadio;        // nombre_estadio
    CQvEString m_sNombreEntrenador;     // nombre_entrenador
    int32_t m_iAforo = 0;               // aforo
    int32_t m_iPais = QVN_PAIS_NINGUNO; // pais
    int16_t m_iFundacion = 0;
    TQvEDArray<CQvnJugador*> m_arrJugadores; // jugadores
    // Next to the squad: the signing search reads both of every club.
    CQvnIndiceTransferibles m_tTransferibles;
    TQvEDArray<CQvnJugador*> m_arrJuveniles; // juveniles
    TQvEDArray<uint32_t> m_arrIdsFichero;
    CQvnPlazasDemarcacion m_mapDemarcaciones;
    TQvEDArray<CQvnJugador*> m_aAvisosEntrenamiento[E_TIPO_ENTRENAMIENTO_SIZE];
    uint8_t m_uDivision = 0;        // division
    uint8_t m_uGroup = 0;           // group
    int64_t m_iPrimaPartido = 0;    // prima_partido
    CQvnTactica m_tTactica;         // tactica
    CQvnStats* m_pStats = nullptr;  // stats (script side)
    int32_t m_iPartidosJugados = 0; // partidos_jugados
    bool m_bLanzadoresPendientes = true;
    TQvEDArray<CQvnOferta*> m_arrOfertas;
    int32_t m_iTipo = -1;         // tipo
    int32_t m_iTipoObjetivo = -1; // tipo_objetivo
    int32_t m_iOldTipo = -1;      // old_tipo
    int32_t m_iOldObjetivo = -1;
    uint32_t m_uPosicionCalidad = 0; // posicion_calidad
    CQvnUser* m_pUser = nullptr;
    CQvnStadium* m_pStadium = nullptr;         // stadium
    CQvnFinanzasEquipo* m_pFinanzas = nullptr; // finanzas
    uint64_t m_uSerieFinanzas = 0;
    double m_dPresupuestoInicial = 0.0;                                   // presupuestoInicial
    CQvnEntrenamientoColectivo m_tEntrenamientoColectivo;                 // entrenamiento_colectivo
    TQvEDArray<CQvnJugador*> m_aLanzadores[E_TIPO_LANZAMIENTO_SIZE];      // lanzadores
    TQvEDArray<CQvnJugador*> m_aEntrenamiento[E_TIPO_ENTRENAMIENTO_SIZE]; // entrenamiento
    uint32_t m_aCapacidadEntrenamiento[E_TIPO_ENTRENAMIENTO_SIZE] = {6, 6, 6, 6, 6, 6};
    TQvEDArray<CQvnJugador*> m_arrTratamiento; // tratamiento
    int32_t m_iMaxTratamientoSize = 5;         // max_tratamiento_size
    float m_fCalidadPreparador = 0.0f;         // calidad_preparador
    float m_fCalidadDB = 0.0f;                 // calidad_db
    float m_fCalidad = -1.0f;                  // stored quality, negative: compute
    CQvnJugador* m_pIdolo = nullptr;           // idolo
    TQvEDArray<TQvEDArray<CQvnJugador*>> m_arrJuvenilesBucket;
    SLayout m_tLayout;       // layout
    uint8_t m_uCambiado = 0; // squad changed (managed clubs)
    CQvnCalidadesPlantilla m_tCalidadesPlantilla;

private:
    void Subscribe();
    void Unsubscribe();
    void NuevasFinanzas(CQvnFinanzasEquipo* finanzas);
    float GetBonoCobertura(CQvnJugador* jugador);
    // The line-up's defence, midfield and attack from the starters' values.
    void RendimientoZonas(const float* valores, uint32_t n, float& defensa, float& medio, float& delantera);
    uint32_t NumTitulares() const;
    uint32_t PosicionCalidad(const TQvEDArray<CQvnEquipo*>& grupo);
    bool m_bSubscribed = false;

    // --- Line-up performance, kept while nothing it reads changes
public:
    // Off: every read works the starters' performance out again.
    bool m_bCacheRendimiento = true;

private:
    // What one starter's performance reads, field by field: what his
    // teammates' values read of him too, and what only his own value reads.
    struct SClaveComun
    {
        const CQvnJugador* jugador;
        int32_t demarcacion; // of his index in the tactic
        uint32_t generacion; // of his value cache
        int32_t equipo, pos;
        int32_t demarcaciones[4];
        uint8_t act[6];
        int32_t mod[6];
        bool juvenil;
        bool volatil; // his own value is never kept
    };
    struct SClavePropia
    {
        float moral[4];
        int32_t modMoral[4];
        uint32_t tope, forma;
    };
    // The parts of a footballer's value besides his morale.
    struct SComponentes
    {
        float c, d, u, b; // quality, demarcation cost, form, cover bonus
    };
    struct SCacheRendimiento
    {
        SComponentes comp[11];
        bool valido = false;
        uint32_t n = 0;
        SClaveComun comun[11];
        SClavePropia propia[11];
        // The tactic's scheme when the key was read: a scheme of the table
        // gives each index the same demarcation as then.
        int32_t esquema = QVN_ESQ_PERSONALIZADO;
        // The footballers' key fields' counter (club/QvnCampoClave.h) when
        // they were last found as the key holds them.
        uint64_t epoca = 0;
        // The same for their morale and form (the key's own parts).
        uint64_t epocaPropia = 0;
        // The value caches' epoch (club/QvnValueCache.h) when the
        // footballers' generations and switches were last found as kept.
        uint64_t epocaCaches = 0;
        float valor[11];
        int32_t rango[11];      // without idol status, for the fatigue factor
        uint32_t volatiles = 0; // the key's starters whose value is never kept, by place
    };
    SCacheRendimiento m_tCacheRendimiento;
    // The last zones and capacities worked out on a scheme of the table, with
    // what they were worked out from (the scheme's cells are the table's).
    struct SZonasLeidas
    {
        int32_t esquema = QVN_ESQ_PERSONALIZADO; // none kept
        uint32_t n = 0;
        uint32_t valores[11] = {}; // the values' bits
        float defensa = 0.0f, medio = 0.0f, delantera = 0.0f;
    };
    SZonasLeidas m_tZonasLeidas;
    struct SCapacidadesLeidas
    {
        int32_t esquema = QVN_ESQ_PERSONALIZADO; // none kept
        uint32_t n = 0;
        int32_t rol[11] = {};
        float ataque = 0.0f, defensa = 0.0f;
    };
    SCapacidadesLeidas m_tCapacidadesLeidas;
    // The substitutes' values before fatigue, kept as the starters' are, each
    // with his own key (who stands before him decides his place).
    static constexpr uint32_t kSuplentesGuardados = 7;
    struct SCacheSuplentes
    {
        bool valido = false;
        uint32_t nt = 0, n = 0;
        const CQvnJugador* titulares[11];
        SClaveComun comun[kSuplentesGuardados];
        SClavePropia propia[kSuplentesGuardados];
        SComponentes comp[kSuplentesGuardados];
        float valor[kSuplentesGuardados];
        int32_t rango[kSuplentesGuardados];
        bool guardado[kSuplentesGuardados] = {};
        // The counters read before the last read's checks.
        uint64_t epoca = 0, epocaCaches = 0;
    };
    SCacheSuplentes m_tCacheSuplentes;
    static void LeerClaveComun(SClaveComun& c, const CQvnJugador* j, int32_t demarcacion);
    // Every field of c against j as he is now, his cache's too.
    static bool ClaveComunDe(const SClaveComun& c, const CQvnJugador* j, int32_t id);
    // The fields only (club, line, youth flag, demarcations, attributes).
    static bool CamposComunesIguales(const SClaveComun& c, const CQvnJugador* j);
    // His morale and form against p (and his form alone).
    static bool PropiaIgual(const SClavePropia& p, const CQvnJugador* j, bool& mismaForma);
    uint32_t RendimientosTitulares(float* valores, const CQvnPartido* partido);
    bool ClaveTitulares(SClaveComun* comun, SClavePropia* propia, uint32_t n);
    static void LeerClavePropia(SClavePropia& p, const CQvnJugador* j);
    // What ClaveTitulares checks of the starters before it builds a key
    // (besides the club being the game's).
    bool TitularesPropios(uint32_t n) const;
    // Whether the kept key's shared part, and starter i's own part (and his
    // form alone), still match the starters as they are.
    bool ClaveComunIgual(uint32_t n);
    bool ClavePropiaIgual(uint32_t i, bool& mismaForma) const;
    // Performance before the fatigue factor.
    float RendimientoDescansado(CQvnJugador* jugador, int32_t demarcacion, bool sinLesionados, bool conBono);
    int32_t DemarcacionIndice(CQvnJugador* jugador) const;
    SComponentes Componentes(CQvnJugador* jugador, int32_t demarcacion, bool conBono);
    // What the starters' bonuses read of each other, read once for all of
    // them (only for a line-up of this club's own footballers).
    struct SLineaTitulares
    {
        uint32_t n = 0;
        int32_t linea[11];    // line of the index's demarcation
        int32_t rango[11];    // with idol status
        bool desenvuelve[11]; // he plays his index's demarcation
    };
    void LeerLineaTitulares(SLineaTitulares& t);
    // Componentes of a starter of this club with conBono, from that table.
    SComponentes ComponentesTitular(CQvnJugador* jugador, int32_t demarcacion, const SLineaTitulares& t);
    // The line-up's value from the starters' values, by zone.
    float MediaZonas(const float* valores, uint32_t n, bool simetrica);
    float Combinar(CQvnJugador* jugador, const SComponentes& k);
    // The same with his morale without the demarcation's modifier read.
    float Combinar(CQvnJugador* jugador, const SComponentes& k, float moral);

public:
    // The starters' table kept across a run of performance reads, read
    // again when a starter, his value cache or his index's demarcation moved.
    struct STitularesLeidos
    {
        bool leida = false;
        SLineaTitulares linea;
        const CQvnJugador* jugador[11];
        uint32_t generacion[11];
        int32_t demarcacion[11];
    };
    // GetRendimientoJugadorEnDemarcacion(jugador, demarcacion, true, true)
    // with the starters' table read once for the whole run.
    float GetRendimientoJugadorEnDemarcacion(CQvnJugador* jugador, int32_t demarcacion, STitularesLeidos& t);

private:
    bool TitularesLeidosValidos(const STitularesLeidos& t) const;
    // Takes him out of every training group, in one walk; true when he was
    // in one (his training flag is the caller's).
    bool QuitarDeGruposEntrenamiento(CQvnJugador* jugador);
};

// Smallest squared L*a*b* distance between a colour of one list and one of
// the other; the largest float when either list is empty.
float GetDistanciaColores(const std::vector<CQvEColor>& p, const std::vector<CQvEColor>& q);

// The team as the scripts see it.
inline SQvnScriptObject ScriptObjectOf(CQvnEquipo* team) { return {team, "Equipo"}; }
