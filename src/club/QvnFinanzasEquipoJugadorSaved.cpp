// Saved form of the managed club's ledger.
#include "club/QvnFinanzasEquipoJugador.h"
#include "club/QvnJugador.h"
#include "club/QvnSavedWalk.h"
#include "club/ports/QvnWorldPort.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"

using QvnCompSaved::NumChildren;

namespace {
// The ledger is written and read by one walk over its keys (Ledger below),
// so each key is stated once; the walk runs with the saved-form writer or
// reader (club/QvnSavedWalk.h).

// A footballer is saved as his id (0 for none).
template <class Io, class J> void Footballer(Io& io, CQvnJObject* n, const char* key, J& j)
{
    uint32_t id = j ? j->m_uId : 0u;
    io.UInt(n, key, id);
    if constexpr (Io::kReads)
        j = id ? QvnWorldPort().GetJugador(id) : nullptr;
}

// Amounts under their indices.
template <class Io, class V> void Amounts(Io& io, CQvnJObject* n, const char* key, V* v, uint32_t count)
{
    CQvnJObject* a = io.Node(n, key);
    for (uint32_t i = 0; i < count; ++i)
        io.Money(io.Item(a, i), nullptr, v[i]);
}

template <class Io, class R> void International(Io& io, CQvnJObject* n, R& r)
{
    io.Money(n, "internacional_ganado", r.ganado);
    io.Money(n, "internacional_empatado", r.empatado);
    io.Money(n, "internacional_perdido", r.participacion);
}

// The loans' weekly income or expense slots.
template <class Io, class C> void CreditSlots(Io& io, CQvnJObject* n, const char* key, C* slots)
{
    CQvnJObject* a = io.Node(n, key);
    for (uint32_t k = 0; k < QVN_NUM_CREDITOS; ++k)
    {
        CQvnJObject* o = io.Item(a, k);
        io.Money(o, "cantidad_credito", slots[k].cantidad);
        io.UInt(o, "semanas_credito", slots[k].semanas);
    }
}

// One week's record (S is the record, const when written).
template <class Io, class S> void Week(Io& io, CQvnJObject* n, S& s)
{
    io.Money(n, "ingresos_acumulados", s.ingresos);
    io.Money(n, "gastos_acumulados", s.gastos);
    io.Money(n, "despido_jugadores", s.despidoJugadores);
    io.Money(n, "primas_jugadores", s.primas);
    io.Money(n, "despido_empleados", s.despidoEmpleados);
    CQvnJObject* creditos = io.Node(n, "credito");
    for (uint32_t k = 0; k < QVN_NUM_CREDITOS; ++k)
    {
        auto& c = s.creditos[k];
        CQvnJObject* o = io.Item(creditos, k);
        // A slot without its flag is empty.
        io.Bool(o, "credito_vacio", c.vacio, true);
        io.Money(o, "credito_cantidad", c.cantidad);
        io.Money(o, "credito_cantidad_devolver", c.pendiente);
        io.Money(o, "credito_cantidad_pagada", c.ultimoPago);
        io.UInt(o, "credito_semanas_restantes", c.semanasRestantes);
        io.UInt(o, "credito_semanas_totales", c.semanasTotales);
        io.Money(o, "credito_cantidad_acumulada", c.acumulado);
    }
    CreditSlots(io, n, "ingreso_credito", s.ingresoCredito);
    CreditSlots(io, n, "gasto_credito", s.gastoCredito);
    CQvnJObject* taquilla = io.Node(n, "ingreso_taquilla");
    for (uint32_t i = 0; i < QVN_NUM_COMPETICIONES_FINANZAS; ++i)
    {
        CQvnJObject* o = io.Item(taquilla, i);
        io.Money(o, "taquilla_precio", s.taquilla[i].cantidad);
        io.UInt(o, "taquilla_vendidas", s.taquilla[i].asientos);
    }
    Amounts(io, n, "ingreso_cafeteria", s.cafeteria, QVN_NUM_COMPETICIONES_FINANZAS);
    Amounts(io, n, "ingreso_merchandising", s.merchandising, QVN_NUM_COMPETICIONES_FINANZAS);
    Amounts(io, n, "ingreso_vallas", s.vallas, QVN_NUM_COMPETICIONES_FINANZAS);
    International(io, io.Node(n, "ingreso_SupercopaEuropea"), s.internacional[E_INTERNACIONAL_SUPERCOPA]);
    International(io, io.Node(n, "ingreso_LigaEuropa"), s.internacional[E_INTERNACIONAL_LIGA]);
    International(io, io.Node(n, "ingreso_CopaEuropea"), s.internacional[E_INTERNACIONAL_COPA]);
    io.List(n, "ingreso_venta_jug", s.ventas, [&io](CQvnJObject* o, auto& v) {
        io.UInt(o, "venta_jug_id", v.idJugador);
        if constexpr (Io::kReads)
            v.jugador = v.idJugador ? QvnWorldPort().GetJugador(v.idJugador) : nullptr;
        io.UInt(o, "venta_equipo_id", v.idEquipo);
        io.Money(o, "venta_dinero", v.cantidad);
        io.Bool(o, "venta_es_venta", v.venta, false);
    });
    io.Money(n, "ingreso_TV", s.tv);
    io.UInt(n, "ultima_posicion", s.ultimaPosicion);
    CQvnJObject* sponsor = io.Node(n, "ingreso_sponsor");
    io.Money(sponsor, "championships", s.sponsor.campeonatos);
    io.Money(sponsor, "weekly_objective", s.sponsor.objetivoSemanal);
    io.Money(sponsor, "daily_victory", s.sponsor.victoriaDiaria);
    io.Money(sponsor, "tshirt", s.sponsor.camiseta);
    io.List(n, "gasto_salario_jug", s.salarios, [&io](CQvnJObject* o, auto& g) {
        Footballer(io, o, "salario_jug_id", g.jugador);
        io.Money(o, "salario_cantidad", g.cantidad);
        if constexpr (Io::kReads)
            g.fichaAnual = g.jugador ? g.jugador->m_iFicha : 0;
    });
    io.List(n, "gasto_contrato_jug", s.contratos, [&io](CQvnJObject* o, auto& g) {
        Footballer(io, o, "contrato_jug_id", g.jugador);
        io.UInt(o, "contrato_equ_id", g.idEquipo);
        io.Money(o, "contrato_cantidad", g.cantidad);
    });
    Amounts(io, n, "gasto_salario_emp", s.salarioEmpleados, QVN_NUM_TIPOS_EMPLEADO);
    io.List(n, "gasto_estadio", s.estadio, [&io](CQvnJObject* o, auto& g) {
        io.String(o, "concepto", g.concepto);
        io.Money(o, "gasto", g.cantidad);
    });
    io.List(n, "gasto_lesion", s.lesiones, [&io](CQvnJObject* o, auto& g) {
        Footballer(io, o, "lesiones_jug_id", g.jugador);
        io.Int(o, "lesiones_lesion", g.lesion);
        io.Money(o, "lesiones_dinero", g.cantidad);
    });
}

} // namespace

// The whole ledger: totals, the twelve month slots and the weeks.
template <class Io, class Self> void CQvnFinanzasEquipoJugador::Ledger(Io& io, CQvnJObject* node, Self& l)
{
    io.Money(node, "ingresos_acumulados", l.m_iIngresos);
    io.Money(node, "gastos_acumulados", l.m_iGastos);
    io.Money(node, "dinero_caja", l.m_iDineroCaja);
    io.Money(node, "caja_inicial", l.m_iCajaInicial);
    io.UInt(node, "mes_actual", l.m_uMesActual);
    // The month counter never passes the twelve slots it indexes.
    if constexpr (Io::kReads)
        if (l.m_uMesActual > QVN_NUM_MESES)
            l.m_uMesActual = QVN_NUM_MESES;
    CQvnJObject* caja = io.Node(node, "caja_mensual");
    if constexpr (Io::kReads)
    {
        // The twelve month slots stay: a shorter array fills the first ones,
        // a longer one is cut.
        l.m_arrCajaMensual.Free();
        l.m_arrCajaMensual.SetCountZeroed(QVN_NUM_MESES, true);
        for (uint32_t i = 0; i < QVN_NUM_MESES && i < NumChildren(caja); ++i)
            io.Money(io.Item(caja, i), nullptr, l.m_arrCajaMensual[i]);
    }
    else
    {
        for (uint32_t i = 0; i < l.m_arrCajaMensual.count; ++i)
            io.Money(io.Item(caja, i), nullptr, l.m_arrCajaMensual[i]);
    }
    CQvnJObject* semanas = io.Node(node, "tFinanzasSemana");
    if constexpr (Io::kReads)
    {
        l.m_arrSemanas.Free();
        for (uint32_t w = 0; w < NumChildren(semanas); ++w)
        {
            l.m_arrSemanas.Append(SQvnIngresosGastosSemana());
            Week(io, io.Item(semanas, w), l.m_arrSemanas[l.m_arrSemanas.count - 1]);
        }
        // Every operation reads the first record: a node without weeks
        // still leaves one.
        if (l.m_arrSemanas.count == 0)
            l.m_arrSemanas.Append(SQvnIngresosGastosSemana());
    }
    else
    {
        for (uint32_t w = 0; w < l.m_arrSemanas.count; ++w)
            Week(io, io.Item(semanas, w), l.m_arrSemanas[w]);
    }
}

void CQvnFinanzasEquipoJugador::Serialize(CQvnJObject* node)
{
    if (!node)
        return;
    CQvnSavedWriter io;
    Ledger(io, node, *this);
}

void CQvnFinanzasEquipoJugador::Deserialize(CQvnJObject* node)
{
    if (!node)
        return;
    CQvnSavedReader io;
    Ledger(io, node, *this);
}
