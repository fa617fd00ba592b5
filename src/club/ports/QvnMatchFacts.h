#pragma once
// What the club model reads of a match that the simulation plays: who took
// part and who was booked or sent off. The match simulation fills it as the
// match goes; the club model only reads it.
#include <algorithm>
#include <vector>

class CQvnJugador;

// The card events of one footballer in a match.
struct SQvnTarjetasPartido
{
    bool bExpulsado = false; // among the sent-off footballers of either side
    bool bRoja = false;      // among the red-card events of either side
    bool bAmarilla = false;  // among the yellow-card events of either side
};

struct SQvnMatchFacts
{
    // Who took part (started, came on or finished a period), held once the
    // line-ups are final; empty until then.
    std::vector<const CQvnJugador*> participantes;
    bool bParticipantesFijos = false;
    // Footballers of either side sent off, shown a red card, shown a yellow card.
    std::vector<const CQvnJugador*> expulsados, rojas, amarillas;

    bool HaParticipado(const CQvnJugador* jugador) const { return Contiene(participantes, jugador); }
    SQvnTarjetasPartido GetTarjetas(const CQvnJugador* jugador) const
    {
        return {Contiene(expulsados, jugador), Contiene(rojas, jugador), Contiene(amarillas, jugador)};
    }

private:
    static bool Contiene(const std::vector<const CQvnJugador*>& lista, const CQvnJugador* jugador)
    {
        return std::find(lista.begin(), lista.end(), jugador) != lista.end();
    }
};
