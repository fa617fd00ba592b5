#pragma once
// The game's world as the club model sees it: its footballers and clubs,
// countries and names, and the global data and stadium facilities.
#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvENombreFijo.h"
#include "core/QvEString.h"
#include "core/QvnPort.h"

class CQvnEquipo;
class CQvnJugador;

class IQvnWorldPort
{
public:
    virtual ~IQvnWorldPort() = default;

    virtual CQvnJugador* GetJugador(uint32_t /*id*/) { return nullptr; }
    // Adds a footballer to the world's map; false when the id is taken.
    virtual bool InsertJugador(CQvnJugador* /*jugador*/) { return false; }
    // Every footballer of the game, in id order.
    virtual void GetJugadores(TQvEDArray<CQvnJugador*>& /*out*/) {}
    virtual CQvnEquipo* GetEquipo(int32_t /*id*/) { return nullptr; }
    // Adds a club read from its team file to the world (id 0: the free-agents
    // team), which owns it from then on; false leaves it to the caller.
    virtual bool InsertEquipo(CQvnEquipo* /*equipo*/) { return false; }
    // Every club of the game in id order, the free-agents team excluded.
    virtual void GetEquipos(TQvEDArray<CQvnEquipo*>& /*out*/) {}
    virtual CQvnEquipo* GetEquipoLibre() { return nullptr; }

    // Country index of a two-letter code: 246 for an empty code, 0 for an
    // unknown one.
    virtual int32_t GetPaisFromCodigo(const char* codigo);
    // Identifier text of the local country (the names' language).
    virtual CQvEString GetIdentificadorPaisLocal() { return CQvEString("ES"); }
    // The setting "pais_local".
    virtual int32_t GetPaisLocal() { return 0; }
    // Counts one more footballer of a country for the new-game generator.
    virtual void AddPesoPais(int32_t /*pais*/) {}
    // The 246 country weights of generated footballers.
    virtual void GetPesosPais(TQvEDArray<float>& /*out*/) {}
    // A random person's name of that country (style 5).
    virtual CQvEString GetRandomName(int32_t /*pais*/) { return CQvEString("Jugador"); }
    // Long name of a line of the pitch (goalkeeper, defence, ...).
    virtual CQvEString GetNombrePosicionLargo(int32_t /*posicion*/) { return CQvEString(); }

    // Fitness-coach quality of a computer club from its quality and division.
    virtual float GetCalidadPreparador(float calidad, int32_t /*division*/) { return calidad; }
    // The club's place among the clubs of its country (its bucket), 9 by default.
    virtual uint32_t GetBucketEquipo(CQvnEquipo* /*equipo*/) { return 9; }
    // The career's difficulty (0 the easiest).
    virtual int32_t GetDificultad() { return 0; }

    // Stadium facilities ("dep_piscina", ...), 0 when absent.
    virtual int32_t GetNivelInstalacion(CQvnEquipo* /*equipo*/, CQvENombreFijo /*instalacion*/) { return 0; }
    // The club's stadium object runs a script method (errors go to the
    // script host).
    virtual void LlamarEstadio(CQvnEquipo* /*equipo*/, const char* /*metodo*/) {}
};

inline IQvnWorldPort& QvnWorldPort() { return TQvnPort<IQvnWorldPort>::Get(); }
inline void QvnSetWorldPort(IQvnWorldPort* port) { TQvnPort<IQvnWorldPort>::Set(port); }
