#pragma once
// What a fixture asks of the competition it belongs to. The competitions sit
// above the match records and install these calls when the program starts;
// until then a fixture has no competition and every call answers "none".
#include <cstdint>

#include "core/QvEString.h"

class CQvnPartido;

struct SQvnPartidoCompeticion
{
    // Whether the fixture's competition key names a competition of the game.
    bool (*pfnTiene)(const CQvnPartido* fixture) = nullptr;
    // Tells the competition that the fixture (or one of its periods) was played.
    void (*pfnOnJugado)(CQvnPartido* fixture) = nullptr;
    // The competition is a main one (not auxiliary, not a league) and has finished.
    bool (*pfnTerminada)(const CQvnPartido* fixture) = nullptr;
    // Queues the day loop's end-of-competition step for the fixture's
    // competition and that division.
    void (*pfnPushFinal)(const CQvnPartido* fixture, int32_t division) = nullptr;
    CQvnPartido* (*pfnPartidoIda)(CQvnPartido* fixture) = nullptr;
    CQvEString (*pfnPartidoInfo)(CQvnPartido* fixture) = nullptr;
    // After a played fixture: the managers' results in its competition, for
    // their career records (the game installs it).
    void (*pfnResultadosUsuarios)(CQvnPartido* fixture) = nullptr;
    // Appends a step to the day loop's queue.
    void (*pfnPushEvento)(int32_t type, void* data, int32_t value, int32_t value2) = nullptr;
};

SQvnPartidoCompeticion& QvnPartidoCompeticion();
