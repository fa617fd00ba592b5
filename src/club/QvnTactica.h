#pragma once
// A team's tactic: the formation (a predefined scheme or a custom one drawn
// on the tactics pitch), play style, modifiers and balance; plus the fixed
// tables of demarcations, lines, pitch cells and roles that every other part
// of the game reads.
#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"

class CQvEString;
class CQvnEquipo;
class CQvnJugador;
struct SSancion;
class CQvnJObject;

// Playing positions, one bit each so that a footballer's set is a mask.
enum E_DEMARCACION : int32_t
{
    QVN_DEMARCACION_PORTERO = 0x1,
    QVN_DEMARCACION_LATERALDERECHO = 0x2,
    QVN_DEMARCACION_LATERALIZQUIERDO = 0x4,
    QVN_DEMARCACION_LIBERO = 0x8,
    QVN_DEMARCACION_CENTRALIZQUIERDO = 0x10,
    QVN_DEMARCACION_CENTRALDERECHO = 0x20,
    QVN_DEMARCACION_INTERIORDERECHO = 0x40,
    QVN_DEMARCACION_PIVOTEDERECHO = 0x80,
    QVN_DEMARCACION_DELANTEROCENTRO = 0x100,
    QVN_DEMARCACION_MEDIOCENTROORGANIZADOR = 0x200,
    QVN_DEMARCACION_INTERIORIZQUIERDO = 0x400,
    QVN_DEMARCACION_EXTREMODERECHO = 0x800,
    QVN_DEMARCACION_MEDIAPUNTACENTRO = 0x1000,
    QVN_DEMARCACION_EXTREMOIZQUIERDO = 0x2000,
    QVN_DEMARCACION_MEDIOCENTRODEFENSIVO = 0x4000,
    QVN_DEMARCACION_MEDIAPUNTADERECHO = 0x8000,
    QVN_DEMARCACION_MEDIAPUNTAIZQUIERDO = 0x10000,
    QVN_DEMARCACION_PIVOTEIZQUIERDO = 0x20000,
    QVN_DEMARCACION_INDEFINIDA = 0x40000,
};
inline constexpr int32_t QVN_NUM_DEMARCACIONES = 18;

// Lines of the team.
enum E_POSICION : int32_t
{
    QVN_POS_POR = 0,
    QVN_POS_DEF = 1,
    QVN_POS_MED = 2,
    QVN_POS_DEL = 3,
    QVN_POS_NUMDEPOSICIONES = 4,
};

enum E_ROL : int32_t
{
    E_ROL_PORTERO = 0,
    E_ROL_PORTERO_ADELANTADO,
    E_ROL_CARRILERO,
    E_ROL_SOLO_DEFENSA,
    E_ROL_SUBIR_AL_ATAQUE,
    E_ROL_MARCADOR,
    E_ROL_ATACANTE,
    E_ROL_DEFENSIVO,
    E_ROL_ORGANIZADOR,
    E_ROL_PIVOTE_DEFENSIVO,
    E_ROL_SEGUNDA_PUNTA,
    E_ROL_ARIETE,
    E_ROL_OFENSIVO,
    E_ROL_RECUPERADOR,
    E_ROL_TODO_TERRENO,
    E_ROL_REMATADOR,
    E_ROL_ASISTENTE,
    E_ROL_CON_LLEGADA,
    E_ROL_PASADOR,
    E_ROL_LIBRE,
    QVN_ROL_SIZE = 20,
};

enum QVN_ESQUEMA : int32_t
{
    QVN_ESQPREDEF_433 = 0,
    QVN_ESQPREDEF_442,
    QVN_ESQPREDEF_343,
    QVN_ESQPREDEF_352,
    QVN_ESQPREDEF_532,
    QVN_ESQPREDEF_541,
    QVN_ESQPREDEF_424,
    QVN_ESQPREDEF_523,
    QVN_ESQPREDEF_451,
    QVN_ESQPREDEF_3331,
    QVN_ESQPREDEF_4231,
    QVN_ESQPREDEF_4321,
    QVN_ESQPREDEF_4141,
    QVN_ESQPREDEF_4411,
    QVN_ESQ_PERSONALIZADO = 14,
    QVN_ESQPREDEF_NUMESQ = 15,
};

enum E_ESTILO_JUEGO : int32_t
{
    E_ESTILO_JUEGO_POSESION = 0,
    E_ESTILO_JUEGO_CONTRA_ATAQUE,
    E_ESTILO_JUEGO_DIRECTO,
    E_ESTILO_JUEGO_MIXTO,
    E_ESTILO_JUEGO_PERSONALIZADO = 4,
    E_ESTILO_JUEGO_SIZE,
};

enum E_EQUILIBRIO_TACTICA : int32_t
{
    E_EQUILIBRIO_OFENSIVO_TOTAL = 0,
    E_EQUILIBRIO_OFENSIVO_PLUS,
    E_EQUILIBRIO_OFENSIVO,
    E_EQUILIBRIO_DEFENSIVO,
    E_EQUILIBRIO_DEFENSIVO_PLUS,
    E_EQUILIBRIO_TACTICA_SIZE = 5,
};

enum E_MOD_ENTRADA : int32_t
{
    E_MOD_ENTRADA_AGRESIVAS = 0,
    E_MOD_ENTRADA_NORMAL = 1
};
enum E_MOD_CORNER : int32_t
{
    E_MOD_CORNER_EN_CORTO = 0,
    E_MOD_CORNER_PRIMER_PALO = 1,
    E_MOD_CORNER_SEGUNDO_PALO = 2
};
enum E_MOD_MARCAJES : int32_t
{
    E_MOD_MARCAJES_INDIVIDUAL = 0,
    E_MOD_MARCAJES_ZONAL = 1
};
enum E_MOD_AVANZADO_PRESION : int32_t
{
    E_MOD_AVANZADO_PRESION_CAMPO_CONTRARIO = 0,
    E_MOD_AVANZADO_PRESION_MEDIO_CAMPO = 1,
    E_MOD_AVANZADO_PRESION_DEFENSA = 2,
};
enum E_MOD_AVANZADO_PASE : int32_t
{
    E_MOD_AVANZADO_PASE_CORTO_SEGURO = 0,
    E_MOD_AVANZADO_PASE_AL_HUECO = 1,
    E_MOD_AVANZADO_PASE_LARGO = 2,
};
enum E_MOD_AVANZADO_TIRO : int32_t
{
    E_MOD_AVANZADO_TIRO_AREA = 0,
    E_MOD_AVANZADO_TIRO_MEDIA_DISTANCIA = 1,
    E_MOD_AVANZADO_TIRO_LARGO = 2,
};
enum E_MOD_AVANZADO_CONDUCCION : int32_t
{
    E_MOD_AVANZADO_CONDUCCION_A_MENUDO = 0,
    E_MOD_AVANZADO_CONDUCCION_A_VECES = 1,
    E_MOD_AVANZADO_CONDUCCION_NUNCA = 2,
};
enum E_MOD_AVANZADO_DESPEJE : int32_t
{
    E_MOD_AVANZADO_DESPEJE_BALON_JUGADO = 0,
    E_MOD_AVANZADO_DESPEJE_BALON_LARGO = 1,
};
enum E_MOD_AVANZADO_FINALIZACION : int32_t
{
    E_MOD_AVANZADO_FINALIZACION_PASE_AL_AREA = 0,
    E_MOD_AVANZADO_FINALIZACION_PARED = 1,
    E_MOD_AVANZADO_FINALIZACION_TIRO = 2,
};
enum E_MOD_AVANZADO_PORTERO : int32_t
{
    E_MOD_AVANZADO_PORTERO_SAQUE_CORTO = 0,
    E_MOD_AVANZADO_PORTERO_SAQUE_LARGO = 1,
};

// A cell of the tactics pitch: column x 0..11 (own goal line to the
// opponent's), row y 0..10 (left touchline to right).
struct TPlayerPos
{
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const TPlayerPos& o) const { return x == o.x && y == o.y; }
};

// The nine tactical modifiers, in their fixed order.
struct TTacticMod
{
    int32_t entrada = 0;
    int32_t corneres = 0;
    int32_t marcajes = 0;
    int32_t presion = 0;
    int32_t pases = 0;
    int32_t tiro = 0;
    int32_t conduccion = 0;
    int32_t despejes = 0;
    int32_t finalizacion = 0;

    int32_t Get(int i) const;
    void Set(int i, int32_t value);
};

// Where the tactics pitch is drawn: length, width and orientation.
struct SQvnCampo
{
    float fLargo;
    float fAncho;
    bool bOrientacion;
};

struct SQvnPosCampo
{
    float x = 0.0f;
    float y = 0.0f;
};

class CQvnTactica
{
public:
    static constexpr int kNumIndices = 11;
    static constexpr int kNumZonas = 7;

    CQvnTactica();
    explicit CQvnTactica(CQvnEquipo* owner);
    CQvnTactica(const CQvnTactica& other);
    ~CQvnTactica();
    CQvnTactica& operator=(const CQvnTactica& other);

    // --- Formation
    void InitWithPredefinedEsquema(int32_t esquema, const SQvnCampo& campo);
    void GetCasilla(int32_t indice, int32_t& x, int32_t& y) const;
    int32_t GetCasillaX(int32_t indice) const;
    int32_t GetCasillaY(int32_t indice) const;
    int32_t GetDemarcacionParaIndice(int32_t indice) const;
    int32_t GetNumDefensas() const;
    int32_t GetNumMedios() const;
    int32_t GetNumDelanteros() const;
    int32_t GetPosicionParaIndice(int32_t indice) const;
    void SetPosicion(int32_t x, int32_t y, int32_t indice);
    void SetCasillaPersonalizada(int32_t x, int32_t y, int32_t indice);
    bool IsMismoEsquemaPersonalizado(uint32_t a, uint32_t b) const;
    bool IsSimetrica() const;
    // With the starters' availability already read (MascaraDisponibles).
    bool IsSimetrica(uint32_t disponibles) const;
    bool IsEsquemaDescompensado() const;
    int32_t GetNumZonasVacias() const;
    int32_t GetNumZonasVacias(uint32_t disponibles) const;
    // Bit i: the starter at index i may play the current match.
    uint32_t MascaraDisponibles() const;
    bool IsZonaOcupada(int32_t zona) const;

    // --- Play styles
    TTacticMod GetTacticMod(int32_t estilo) const;
    void SetTacticMod(int32_t estilo, int32_t entrada, int32_t corneres, int32_t marcajes, int32_t presion,
                      int32_t pases, int32_t tiro, int32_t conduccion, int32_t despejes, int32_t finalizacion);
    int32_t GetEstiloMasParecido() const;

    // --- Saved data (managed teams only)
    bool Serialize(CQvnJObject* node) const;
    bool Deserialize(CQvnJObject* node);

    // --- Custom formations
    uint32_t GetNumEsquemasPersonalizados() const { return m_arrTacticaPers.count; }
    // Null past the end of the list.
    const TQvEDArray<TPlayerPos>* GetEsquemaPersonalizado(uint32_t i) const;

    CQvnEquipo* GetEquipo() const { return m_pEquipo; }
    void SetEquipo(CQvnEquipo* owner) { m_pEquipo = owner; }

    // --- Fixed tables
    static void GetCasillaFromEsquema(int32_t esquema, int32_t indice, int32_t& x, int32_t& y);
    static int32_t GetDemarcacionFromEsquema(int32_t esquema, int32_t indice);
    static SQvnPosCampo GetPosicionCampo(int32_t x, int32_t y, const SQvnCampo& campo);
    static void GetModificadoresEstilo(int32_t estilo, int32_t& entrada, int32_t& corneres, int32_t& marcajes,
                                       int32_t& presion, int32_t& pases, int32_t& tiro, int32_t& conduccion,
                                       int32_t& despejes, int32_t& finalizacion);

    static int32_t GetDemarcacionFromCasilla(int32_t x, int32_t y);
    static int32_t GetPosicionFromDemarcacion(int32_t demarcacion);
    static int32_t GetPosicionFromCasilla(int32_t x, int32_t y);
    static int32_t GetRolFromCodigo(int32_t codigo);
    static int32_t GetTendenciaRol(int32_t rol);
    static int32_t GetRolDemarcacion(int32_t demarcacion, int32_t tendencia);
    static void GetRolesDemarcacion(int32_t demarcacion, TQvEDArray<int32_t>& roles);
    static CQvEString GetTextoRol(int32_t rol);
    static int32_t GetEsfuerzoRol(int32_t demarcacion, int32_t rol);
    // Index 0..17 of a one-bit demarcation, -1 for any other value.
    static int32_t GetIndiceDemarcacion(int32_t demarcacion);

    // --- Fields (saved under the keys named beside them)
    SQvnPosCampo m_aPosCampo[kNumIndices];                    // pos_campo
    int32_t m_iNumPredefEsquema = QVN_ESQPREDEF_433;          // num_predef_esquema
    int32_t m_iEsquemaBD = QVN_ESQPREDEF_433;                 // last data-file scheme
    int32_t m_iEstiloJuego = E_ESTILO_JUEGO_POSESION;         // estilo_juego
    int32_t m_iEstiloJuegoPers = 0;                           // estilo_juego_pers
    int32_t m_iModEntrada = 0;                                // mod_entrada
    int32_t m_iModCorneres = 0;                               // mod_corneres
    int32_t m_iModMarcajes = 0;                               // mod_marcajes
    int32_t m_iModPresion = 0;                                // mod_presion
    int32_t m_iModPases = 0;                                  // mod_pases
    int32_t m_iModTiro = 0;                                   // mod_tiro
    int32_t m_iModConduccion = 0;                             // mod_conduccion
    int32_t m_iModDespejes = 0;                               // mod_despejes
    int32_t m_iModFinalizacion = 0;                           // mod_finalizacion
    int32_t m_iEquilibrioTactica = E_EQUILIBRIO_TACTICA_SIZE; // equilibrio_tactica
    uint32_t m_uEsquemaPersSel = 0;                           // esquema_pers_sel
    TQvEDArray<TQvEDArray<TPlayerPos>> m_arrTacticaPers;      // tactica_pers
    TQvEDArray<CQvEString> m_arrNombrePers;                   // nombre_pers
    TTacticMod m_aModTacticos[E_ESTILO_JUEGO_SIZE];           // mod_tacticos
    TPlayerPos m_aCasillasPers[kNumIndices];                  // current custom cells

private:
    void InitDefaults();
    // The cell of an index in the selected custom formation; (0, 0) when the
    // selection or the index lies outside it.
    TPlayerPos GetCasillaPersonalizada(int32_t indice) const;
    int32_t ContarLineaPersonalizada(int32_t linea) const;
    bool PuedeJugarPartidoActual(int32_t indice) const;

    CQvnEquipo* m_pEquipo = nullptr;

    // The starters' suspension entries for the competition last asked, read
    // again only when the footballer or his entries change; a copy starts
    // without them.
    struct SDisponibleLeido
    {
        const CQvnJugador* jugador = nullptr;
        uint64_t version = 0;
        const SSancion* sancion = nullptr;
    };
    struct SDisponiblesLeidos
    {
        SDisponiblesLeidos() = default;
        SDisponiblesLeidos(const SDisponiblesLeidos&) {}
        SDisponiblesLeidos& operator=(const SDisponiblesLeidos&) { return *this; }
        CQvEString competicion;
        bool valida = false;
        bool conSanciones = false; // the competition is not a friendly
        SDisponibleLeido indice[kNumIndices];
    };
    mutable SDisponiblesLeidos m_tDisponibles;
};
