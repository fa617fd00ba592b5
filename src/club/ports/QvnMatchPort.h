#pragma once
// The match as the club model sees it: the current match, a fixture seen
// from one of its clubs, the facts the simulation records of a match, and the
// match scene's colour variants.
#include <cstdint>

#include "club/ports/QvnMatchFacts.h"
#include "core/QvEDArray.h"
#include "core/QvnPort.h"

class CQvnEquipo;
class CQvnJugador;
class CQvnPartido;

// A fixture as one of its clubs sees it.
struct SQvnDatosEncuentro
{
    CQvnEquipo* rival = nullptr;
    bool local = false;
    uint32_t flags = 0;          // the fixture's kind flags
    int32_t golesIdaPropios = 0; // first leg of a two-legged tie
    int32_t golesIdaRival = 0;
    int32_t golesPropios = 0; // this fixture so far
    int32_t golesRival = 0;
};

// One entry of the match scene's weighted colour list.
struct SQvnVarianteColor
{
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
    float extra = 0.0f;
    float peso = 0.0f;
};

class IQvnMatchPort
{
public:
    virtual ~IQvnMatchPort() = default;

    virtual const CQvnPartido* GetPartidoActual() { return nullptr; }
    // Key of the current match's competition; null when no match is set.
    virtual const char* GetCompeticionPartidoActual() { return nullptr; }
    // Whether the club's side of the current match already lost a footballer
    // to a red card or an injury.
    virtual bool HayBajaEnPartidoActual(CQvnEquipo* /*equipo*/) { return false; }
    // A fixture's competition key (null without one).
    virtual const char* GetCompeticionPartido(const CQvnPartido* /*partido*/) { return nullptr; }
    // The fixture seen from the club; false when the club does not play it.
    virtual bool GetDatosEncuentro(const CQvnPartido* /*partido*/, CQvnEquipo* /*equipo*/, SQvnDatosEncuentro& /*out*/)
    {
        return false;
    }
    // The facts the simulation records of the fixture; null without one.
    virtual const SQvnMatchFacts* GetHechosPartido(const CQvnPartido* /*partido*/) { return nullptr; }
    // The value of a footballer who marks or is man-marked in a match, in
    // place of his performance; false when he does neither.
    virtual bool GetRendimientoMarcaje(const CQvnPartido* /*partido*/, const CQvnJugador* /*jugador*/, float& /*valor*/)
    {
        return false;
    }
    // The colour list held by the match scene's object of the footballers'
    // variants (the scene makes that object when there is none).
    virtual void GetVariantesColor(TQvEDArray<SQvnVarianteColor>& /*out*/) {}
    // Stage of the current match (0 final, 1 semi-final, ..., 13 none).
    virtual int32_t GetFasePartidoActual() { return 13; }
};

inline IQvnMatchPort& QvnMatchPort() { return TQvnPort<IQvnMatchPort>::Get(); }
inline void QvnSetMatchPort(IQvnMatchPort* port) { TQvnPort<IQvnMatchPort>::Set(port); }
