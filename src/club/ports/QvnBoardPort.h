#pragma once
// The board's and the fans' valuation of a human manager, as the club model
// moves it: through the market and week by week.
#include <cstdint>

#include "core/QvnPort.h"

class CQvnUser;

// Valuation changes of a manager through the market.
enum E_VALORACION_OFERTA : int32_t
{
    E_VALORACION_FICHAJE = 0,      // board -0.01, fans +0.015
    E_VALORACION_FICHAJE_ESTRELLA, // board +0.04, fans +0.06
    E_VALORACION_VENTA,            // board +0.015, fans -0.015
    E_VALORACION_VENTA_ESTRELLA,   // board +0.03, fans -0.03
    E_VALORACION_JOVEN_PROMESA,    // board +0.015, fans +0.015
};

class IQvnBoardPort
{
public:
    virtual ~IQvnBoardPort() = default;

    // Lowers the board's valuation of the manager for the current week by
    // that amount, to 0 at least.
    virtual void ReducirValoracionUsuario(CQvnUser* /*user*/, float /*cantidad*/) {}
    // Changes the manager's valuation for a signing or a sale.
    virtual void ModificarValoracionUsuario(CQvnUser* /*user*/, E_VALORACION_OFERTA /*cambio*/) {}
    // The manager's valuation record: a new month, a week with or without
    // money, a new season (both series reset), the current value as the base
    // of the next season.
    virtual void ValoracionNuevoMes(CQvnUser* /*user*/) {}
    virtual void ValoracionSemana(CQvnUser* /*user*/, bool /*conDinero*/) {}
    virtual void ValoracionNuevaTemporada(CQvnUser* /*user*/) {}
    virtual void ValoracionBaseTemporada(CQvnUser* /*user*/) {}
};

inline IQvnBoardPort& QvnBoardPort() { return TQvnPort<IQvnBoardPort>::Get(); }
inline void QvnSetBoardPort(IQvnBoardPort* port) { TQvnPort<IQvnBoardPort>::Set(port); }
