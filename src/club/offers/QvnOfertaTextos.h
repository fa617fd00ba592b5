#pragma once
// Helpers shared by the offer sources: filled-in texts and the assistant
// messages that offers raise.
#include <cstdint>
#include <initializer_list>

#include "club/ports/QvnMessagePort.h"
#include "core/QvEString.h"

class CQvnEquipo;
class CQvnJugador;

// The translated text of a key with its placeholders ("%s", "%d", with or
// without flags) replaced in order by the values; "%%" stays one "%". The
// table's text is never used as a printf format.
CQvEString QvnTextoOferta(const char* clave, std::initializer_list<CQvEString> valores = {});
CQvEString QvnTextoNumero(int64_t n);

// A club run by a manager.
bool QvnEsHumano(const CQvnEquipo* equipo);
// Raises a message about the footballer for the club's manager; nothing for
// a club without one.
void QvnMensajeOferta(CQvnEquipo* equipo, int32_t mensaje, CQvnJugador* jugador,
                      std::initializer_list<SQvnParametroMensaje> extra = {});
