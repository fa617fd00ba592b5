#pragma once
// What a fixture asks of the competition it belongs to, and of the game's
// managers after it was played. The competitions and the game sit above the
// match records and install their ports when the program starts; until then a
// fixture has no competition and every call answers "none".
#include <cstdint>

#include "core/QvEString.h"
#include "core/QvnPort.h"

class CQvnPartido;

class IQvnPartidoCompeticion
{
public:
    virtual ~IQvnPartidoCompeticion() = default;

    // Whether the fixture's competition key names a competition of the game.
    virtual bool Tiene(const CQvnPartido* /*fixture*/) { return false; }
    // Tells the competition that the fixture (or one of its periods) was played.
    virtual void OnJugado(CQvnPartido* /*fixture*/) {}
    // The competition is a main one (not auxiliary, not a league) and has finished.
    virtual bool Terminada(const CQvnPartido* /*fixture*/) { return false; }
    // Queues the day loop's end-of-competition step for the fixture's
    // competition and that division.
    virtual void PushFinal(const CQvnPartido* /*fixture*/, int32_t /*division*/) {}
    virtual CQvnPartido* PartidoIda(CQvnPartido* /*fixture*/) { return nullptr; }
    virtual CQvEString PartidoInfo(CQvnPartido* /*fixture*/) { return CQvEString(); }
    // Appends a step to the day loop's queue.
    virtual void PushEvento(int32_t /*type*/, void* /*data*/, int32_t /*value*/, int32_t /*value2*/) {}
};

// After a played fixture of a competition: the managers' results in it, for
// their career records.
class IQvnPartidoResultados
{
public:
    virtual ~IQvnPartidoResultados() = default;
    virtual void ResultadosUsuarios(CQvnPartido* /*fixture*/) {}
};

inline IQvnPartidoCompeticion& QvnPartidoCompeticion() { return TQvnPort<IQvnPartidoCompeticion>::Get(); }
// The caller keeps ownership; null puts the "none" answers back.
inline void QvnSetPartidoCompeticion(IQvnPartidoCompeticion* port) { TQvnPort<IQvnPartidoCompeticion>::Set(port); }
inline IQvnPartidoResultados& QvnPartidoResultados() { return TQvnPort<IQvnPartidoResultados>::Get(); }
inline void QvnSetPartidoResultados(IQvnPartidoResultados* port) { TQvnPort<IQvnPartidoResultados>::Set(port); }
