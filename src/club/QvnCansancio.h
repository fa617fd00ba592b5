#pragma once
// A footballer's physical state: fatigue, which builds up with matches and
// training and lowers his performance above a threshold, and form, 0 to 99,
// which matches, injuries and good teammates move.
#include <cmath>
#include <cstdint>
#include <limits>

#include "club/QvnCampoClave.h"

class CQvnEquipo;
class CQvnFormaLote;
class CQvnJObject;
class CQvnJugador;

// Fatigue levels that the injury risk reads.
enum E_TIPO_CANSANCIO : int32_t
{
    E_TIPO_CANSANCIO_0 = 0,
    E_TIPO_CANSANCIO_1,
    E_TIPO_CANSANCIO_2,
    E_TIPO_CANSANCIO_3,
};

class CQvnCansancio
{
public:
    CQvnCansancio() = default;
    explicit CQvnCansancio(CQvnJugador* owner) : m_pJugador(owner) {}
    // Back to a rested state for the owner given.
    void Reset(CQvnJugador* owner);

    // Inline: the starters' values read it at every step of a match.
    float GetValor()
    {
        // A usual value (finite, within bounds) is itself: one test.
        if (m_fCansancio <= 9999999.0f && m_fCansancio >= -std::numeric_limits<float>::max())
            return m_fCansancio;
        if (std::isnan(m_fCansancio))
            return 0.0f;
        if (m_fCansancio > 9999999.0f)
        {
            m_fCansancio = 0.0f;
            return 0.0f;
        }
        if (std::isinf(m_fCansancio))
            return 0.0f;
        return m_fCansancio;
    }
    void Increase(float x);
    // The same with the owner's matches played already read (a whole
    // simulated period reads them once: they change only after a match).
    // Inline: every starter's fatigue step of a match comes here.
    void Increase(float x, int32_t partidosJugados)
    {
        const float veces = partidosJugados == -1 ? 1.0f : static_cast<float>(partidosJugados + 1);
        m_fCansancio += m_fFactor * x * veces;
    }
    int32_t GetPartidosJugados() const;
    void Decrease(float x);
    // Whether no Decrease can change it: none at all (not a negative zero).
    bool SinCansancio() const { return m_fCansancio == 0.0f && !std::signbit(m_fCansancio); }
    void MultiplicarFactor(float x) { m_fFactor *= x; }
    float GetFactor() const { return m_fFactor; }
    float GetFactorRendimiento();
    // The same for a footballer of that rank (without idol status).
    float GetFactorRendimiento(int32_t rango)
    {
        const float c = GetValor();
        float t1 = 600.0f, t2 = 700.0f, t3 = 800.0f;
        switch (rango)
        {
        case 0: t1 = 1400.0f, t2 = 1500.0f, t3 = 1600.0f; break; // world star
        case 1: t1 = 1200.0f, t2 = 1300.0f, t3 = 1400.0f; break; // crack
        case 3: t1 = 1000.0f, t2 = 1100.0f, t3 = 1200.0f; break; // ace
        case 4: t1 = 800.0f, t2 = 900.0f, t3 = 1000.0f; break;   // super-class
        default: break;
        }
        if (c > t3)
            return 0.7f;
        if (c > t2)
            return 0.8f;
        if (c > t1)
            return 0.9f;
        return 1.0f;
    }
    // The fatigue level 0..3 of the value.
    int32_t GetTipo();
    void OnWeekChange();
    // The same with the owner's matches played already read.
    void OnWeekChange(int32_t partidosJugados);

    bool Serialize(CQvnJObject* node) const;
    bool Deserialize(CQvnJObject* node, CQvnJugador* owner);

    static void RecuperarPartido(CQvnJugador* jugador);
    static void DescansoAleatorioPrePartido(CQvnEquipo* equipo);
    static void DescansoAleatorioPostPartido(CQvnEquipo* equipo);
    static void AddCansancioMinutos(CQvnJugador* jugador, float t);
    static void AddCansancioEsfuerzo(CQvnJugador* jugador, float t);
    static void AddCansancioRol(CQvnJugador* jugador, float n);
    static void AddCansancioFinal(CQvnJugador* jugador, float n);
    // What the match increases multiply: his effective form to the power
    // -1.47, and the effort of his line-up place.
    static float GetFactorForma(CQvnJugador* jugador);
    // The same with his form read through a run of his club's forms.
    static float GetFactorForma(CQvnJugador* jugador, CQvnFormaLote& formas);
    static int32_t GetEsfuerzo(CQvnJugador* jugador);
    // Both for a footballer whose club (GetEquipo) the caller has at hand.
    static float GetFactorForma(CQvnJugador* jugador, CQvnEquipo* equipo, CQvnFormaLote& formas);
    static int32_t GetEsfuerzo(CQvnJugador* jugador, CQvnEquipo* equipo);
    // The form's factor of the starter at place indice of the club that
    // formas was last prepared for (CQvnFormaLote::GetFormaEfectivaTitular).
    static float GetFactorFormaTitular(CQvnJugador* jugador, CQvnFormaLote& formas, uint32_t indice);

    float m_fCansancio = 0.0f; // cansancio
    CQvnJugador* m_pJugador = nullptr;
    uint32_t m_uPartidos = 0; // partidos
    float m_fFactor = 1.0f;

private:
    static void DescansoAleatorio(CQvnEquipo* equipo, int32_t k);
};

class CQvnEstadoForma
{
public:
    CQvnEstadoForma() = default;
    // Value 68..72 drawn from the game's generator, not training.
    void Reset(CQvnJugador* owner);

    uint32_t GetBonoCartas();
    // min(value + card bonus, 99): what the scripts read as the form.
    uint32_t GetValorConBono();
    // His form with a card bonus read elsewhere, capped as the above.
    uint32_t ConBono(uint32_t bono) const;
    void Modificar(int32_t delta);
    static void PasoEntrenamiento(CQvnJugador* jugador);
    // The same with his form read through a run of his club's form reads.
    static void PasoEntrenamiento(CQvnJugador* jugador, CQvnFormaLote& formas);
    // And with his matches played already read.
    static void PasoEntrenamiento(CQvnJugador* jugador, CQvnFormaLote& formas, int32_t partidosJugados);

    bool Serialize(CQvnJObject* node) const;
    bool Deserialize(CQvnJObject* node, CQvnJugador* owner);

    TQvnCampoPropio<uint32_t> m_uValorEstadoForma = 70; // valor_estado_forma (club/QvnCampoClave.h)
    bool m_bEntrenando = false;                         // entrenando
    CQvnJugador* m_pJugador = nullptr;

private:
    int32_t GetSuelo() const;
};

// The form of many footballers of one club read in a row, as
// CQvnJugador::GetFormaEfectiva gives it: each teammate's part of the card
// bonus is read once, and again only when he, his value cache or his
// place's demarcation moved.
class CQvnFormaLote
{
public:
    CQvnFormaLote() = default;
    // fija: nothing of the club moves during the run (its starters, their
    // places, their ranks), so a teammate's part is read once, unchecked.
    explicit CQvnFormaLote(bool fija) : m_bFija(fija) {}

    uint32_t GetFormaEfectiva(CQvnJugador* jugador);
    // His teammates' card bonus; a new run reads every teammate.
    uint32_t GetBonoCartas(CQvnJugador* jugador);
    // Both for a footballer whose club (GetEquipo) the caller has at hand.
    uint32_t GetFormaEfectiva(CQvnJugador* jugador, CQvnEquipo* equipo);
    uint32_t GetBonoCartas(CQvnJugador* jugador, CQvnEquipo* equipo);
    // For a run kept between passes over one club: every starter's part read
    // again where his footballer, his place or his kept values changed, and
    // the parts summed, so that the pass's questions are answered from the
    // sums (nothing of the club moves during a pass).
    void Preparar(CQvnEquipo* equipo);
    // After Preparar, for the starter at place indice of that club (the
    // caller walks the places): his effective form, and his place's
    // demarcation, without looking his place up.
    uint32_t GetFormaEfectivaTitular(CQvnJugador* jugador, uint32_t indice);
    int32_t GetDemarcacionTitular(uint32_t indice) const { return m_aPartes[indice].demarcacion; }

private:
    struct SParte
    {
        const CQvnJugador* jugador = nullptr;
        uint32_t generacion = 0;
        int32_t demarcacion = 0;
        int32_t aporte = 0; // 0 none, 1 to every line (ace), 2 to his line
        int32_t linea = 0;  // of the demarcation
        bool leida = false;
    };
    // A part read as it stands now.
    static void Leer(SParte& p, CQvnJugador* c, int32_t d);

    const CQvnEquipo* m_pEquipo = nullptr;
    bool m_bFija = false;
    SParte m_aPartes[11];
    // The table scheme every part's demarcation was last found under (the
    // custom one: none), so that a run on the same one need not ask again.
    int32_t m_iEsquema = -1;
    int32_t m_iPartesEsquema = 0; // the places it holds for
    // The sums of the last Preparar: aces, and superclasses per line.
    bool m_bPreparada = false;
    int32_t m_iAses = 0;
    int32_t m_aSuperclases[4] = {};
    // Whether those sums are of the parts as they stand, over that many places.
    bool m_bSumadas = false;
    int32_t m_iPartesSumadas = 0;
};
