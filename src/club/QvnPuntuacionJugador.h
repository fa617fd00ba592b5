#pragma once
// A footballer's rating points: those of the match being played and his
// season totals per kind of competition, with the rated matches behind them.
#include <cstdint>
#include <vector>

class CQvnJObject;
class CQvnJugador;
class CQvnEquipo;

class CQvnPuntuacionJugador
{
public:
    bool GetCalificacion() const { return !m_bSinCalificar; }
    void SetCalificacion(bool calificado) { m_bSinCalificar = !calificado; }
    int32_t GetPuntuacion(bool temporada, int32_t tipo) const;
    void SetPuntuacion(int32_t valor, bool temporada, int32_t tipo);
    void SumarPuntos(int32_t n, bool temporada, int32_t tipo);
    void RestarPuntos(int32_t n, bool temporada, int32_t tipo) { SumarPuntos(-n, temporada, tipo); }
    int32_t GetPuntuacionMedia() const;
    float GetPuntuacionMediaLiga(int32_t tipo) const;
    bool GetCalificacionMedia() const { return m_iEvaluaciones != 0; }
    void PrepararPartido();
    void AcumularPartido(int32_t tipo);
    void ResetTemporada();
    void SetPuntuacionEquipo(int32_t base) { m_iPuntuacionEquipo = base; }

    void Save(CQvnJObject* node) const;
    void Load(CQvnJObject* node);
    bool Serialize(CQvnJObject* node) const
    {
        Save(node);
        return node != nullptr;
    }
    bool Deserialize(CQvnJObject* node)
    {
        Load(node);
        return node != nullptr;
    }

    // --- Rules on one footballer (all on the match points)
    static void AjustarPorRendimiento(CQvnJugador* j);
    // The same with his club's starters' values already read (nt of them,
    // GetRendimientosJugadoresTitulares).
    static void AjustarPorRendimiento(CQvnJugador* j, const float* titulares, uint32_t nt);
    // Rated: he played at least kMinutosCalificado minutes.
    static void CalificarPorMinutos(CQvnJugador* j, int32_t minutos);
    static constexpr int32_t kMinutosCalificado = 20;
    static void SumarPuntosCalificado(CQvnJugador* j, int32_t n);
    static void BonusGolDecisivo(CQvnJugador* j);
    static void PenalizarAmarilla(CQvnJugador* j);
    static void PenalizarRoja(CQvnJugador* j);
    static void PenalizarSustitucion(CQvnJugador* j);
    static void PenalizarFallo(CQvnJugador* j);
    static void BonusAccion(CQvnJugador* j);

    // --- Rules on a fixture, given by its clubs and line-ups
    // Team-result base of each side's participants from the tiers and score.
    static void PuntosEquipo(CQvnEquipo* local, CQvnEquipo* visitante, int32_t golesLocal, int32_t golesVisitante,
                             const std::vector<CQvnJugador*>& participantesLocal,
                             const std::vector<CQvnJugador*>& participantesVisitante);
    // Both values of the team-result base (home, away).
    static void CalcularPuntosEquipo(int32_t tipoLocal, int32_t tipoVisitante, int32_t golesLocal,
                                     int32_t golesVisitante, int32_t& baseLocal, int32_t& baseVisitante);
    static void MejorPeorPartido(CQvnEquipo* local, CQvnEquipo* visitante);
    static void PenalizarDerrotaLocal(const std::vector<CQvnJugador*>& alineados);
    static void BonusPorteriaCero(CQvnEquipo* equipo, std::vector<CQvnJugador*> titulares, int32_t veces);

    int32_t m_iPuntuacionPartido = 0;
    int32_t m_iPuntuacionLigaLocal = 0;
    int32_t m_iPuntuacionCopaLocal = 0;
    int32_t m_iPuntuacionCopaLocal2 = 0;
    int32_t m_iPuntuacionLigaEuropea = 0;
    int32_t m_iPuntuacionCopaEuropea = 0;
    int32_t m_iPuntuacionAmistosa = 0;
    int32_t m_iPuntuacionEquipo = 0;
    bool m_bSinCalificar = true;
    int32_t m_iEvaluaciones = 0;
    int32_t m_iEvaluacionesLigaLocal = 0;
    int32_t m_iEvaluacionesCopaLocal = 0;
    int32_t m_iEvaluacionesCopaLocal2 = 0;
    int32_t m_iEvaluacionesLigaEuropea = 0;
    int32_t m_iEvaluacionesCopaEuropea = 0;
    int32_t m_iEvaluacionesAmistosa = 0;
    int32_t m_iMaximo = 10;

private:
    int32_t* Total(int32_t tipo);
    int32_t* Evaluaciones(int32_t tipo);
    const int32_t* Total(int32_t tipo) const { return const_cast<CQvnPuntuacionJugador*>(this)->Total(tipo); }
};
