#pragma once
// What a played fixture leaves on the human managers of its clubs: career
// record, discipline message and valuation. The game core sits above the
// match records and installs the call when the program starts; until then a
// fixture leaves nothing on them.
class CQvnPartido;

struct SQvnPartidoManager
{
    // For the manager of the club on that side of a fixture just played.
    void (*pfnResultado)(CQvnPartido* fixture, bool local) = nullptr;
};

SQvnPartidoManager& QvnPartidoManager();
