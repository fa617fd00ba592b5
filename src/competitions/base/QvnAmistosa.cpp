#include "competitions/base/QvnAmistosa.h"

#include "matchsim/QvnPartido.h"

void CQvnAmistosa::OnPartidoJugado(CQvnPartido* fixture) { fixture->SetEstado(CQvnPartido::ESTADO_JUGADO, false); }
