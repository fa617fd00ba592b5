#pragma once
// What a played fixture leaves on the human managers of its clubs: career
// record, discipline message and valuation. The game core sits above the
// match records and installs this port when the program starts; until then a
// fixture leaves nothing on them.
#include "core/QvnPort.h"

class CQvnPartido;

class IQvnPartidoManager
{
public:
    virtual ~IQvnPartidoManager() = default;
    // For the manager of the club on that side of a fixture just played.
    virtual void Resultado(CQvnPartido* /*fixture*/, bool /*local*/) {}
};

inline IQvnPartidoManager& QvnPartidoManager() { return TQvnPort<IQvnPartidoManager>::Get(); }
// The caller keeps ownership; null puts the "nothing" answer back.
inline void QvnSetPartidoManager(IQvnPartidoManager* port) { TQvnPort<IQvnPartidoManager>::Set(port); }
