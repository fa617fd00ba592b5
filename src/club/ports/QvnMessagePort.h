#pragma once
// The managers' assistants as the club model sees them: the messages it
// raises for a manager and the screens he delegated.
#include <cstdint>

#include "core/QvEDArray.h"
#include "core/QvEString.h"
#include "core/QvnPort.h"

class CQvnJugador;
class CQvnUser;

// A text parameter of an assistant message.
struct SQvnParametroMensaje
{
    const char* clave = "";
    CQvEString valor;
};

// The parameters of one assistant message.
struct SQvnMensaje
{
    TQvEDArray<uint32_t> jugadores;         // "players"
    TQvEDArray<CQvEString> nombres, textos; // named texts ("TRAINING", ...)
    TQvEDArray<CQvEString> nombresDinero;   // 64-bit amounts ("money", ...)
    TQvEDArray<int64_t> importes;
    void AddText(const char* nombre, const CQvEString& texto)
    {
        nombres.Append(CQvEString(nombre));
        textos.Append(texto);
    }
    void AddDinero(const char* nombre, int64_t importe)
    {
        nombresDinero.Append(CQvEString(nombre));
        importes.Append(importe);
    }
};

class IQvnMessagePort
{
public:
    virtual ~IQvnMessagePort() = default;

    // Raises an assistant message for the manager.
    virtual void AddMensaje(CQvnUser* /*user*/, int32_t /*mensaje*/, const SQvnMensaje& /*params*/) {}
    // Raises assistant message number `mensaje` for the manager with the
    // parameters "money" and "COMPETITION" (the competition's display name).
    virtual void AddMensajeDinero(CQvnUser* /*user*/, int32_t /*mensaje*/, int64_t /*dinero*/,
                                  const char* /*competicion*/)
    {
    }
    // Raises an assistant message about a footballer for the manager, with
    // further text parameters ("TEAM", "POSITION", "SEASONS", "YEAR").
    virtual void AddMensajeJugador(CQvnUser* /*user*/, int32_t /*mensaje*/, CQvnJugador* /*jugador*/,
                                   const TQvEDArray<SQvnParametroMensaje>& /*extra*/)
    {
    }
    // The assistant ages its messages by one step.
    virtual void EnvejecerMensajes(CQvnUser* /*user*/) {}
    // Whether the manager has delegated that screen to his assistant.
    virtual bool IsPantallaDelegada(CQvnUser* /*user*/, const char* /*pantalla*/) { return false; }
};

inline IQvnMessagePort& QvnMessagePort() { return TQvnPort<IQvnMessagePort>::Get(); }
inline void QvnSetMessagePort(IQvnMessagePort* port) { TQvnPort<IQvnMessagePort>::Set(port); }
