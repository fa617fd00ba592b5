// Saved form of the managed club's ledger.
#include "club/QvnClubHost.h"
#include "club/QvnFinanzasEquipoJugador.h"
#include "club/QvnJugador.h"
#include "club/QvnMoney.h"
#include "gamedata/QvnJObject.h"

namespace {
// Readers never add the keys they look for to the tree they read.
CQvnJObject* Hijo(CQvnJObject* n, const char* clave) { return n ? n->FindChild(CQvnJObject::HashKey(clave)) : nullptr; }

CQvnJObject* Item(CQvnJObject* n, uint32_t i) { return n ? n->FindChild(i) : nullptr; }

uint32_t NumItems(CQvnJObject* n) { return n ? n->GetNumChildren() : 0; }

int64_t LeerInt64(CQvnJObject* n) { return n ? QvnDineroLeido(n->GetInt64()) : 0; }

uint32_t LeerUInt(CQvnJObject* n) { return n ? n->GetUInt() : 0; }

int64_t LeerInt64(CQvnJObject* n, const char* clave) { return LeerInt64(Hijo(n, clave)); }

uint32_t LeerUInt(CQvnJObject* n, const char* clave) { return LeerUInt(Hijo(n, clave)); }

void EscribirInternacional(CQvnJObject* n, const SIngresoInternacional& r)
{
    n->AddChild("internacional_ganado")->SetInt64(r.ganado);
    n->AddChild("internacional_empatado")->SetInt64(r.empatado);
    n->AddChild("internacional_perdido")->SetInt64(r.participacion);
}

SIngresoInternacional LeerInternacional(CQvnJObject* n)
{
    SIngresoInternacional r;
    r.ganado = LeerInt64(n, "internacional_ganado");
    r.empatado = LeerInt64(n, "internacional_empatado");
    r.participacion = LeerInt64(n, "internacional_perdido");
    return r;
}

void EscribirArray64(CQvnJObject* n, const int64_t* v, uint32_t cuantos)
{
    for (uint32_t i = 0; i < cuantos; ++i)
        n->AddItemAt(static_cast<int32_t>(i))->SetInt64(v[i]);
}

void LeerArray64(CQvnJObject* n, int64_t* v, uint32_t cuantos)
{
    for (uint32_t i = 0; i < cuantos; ++i)
        v[i] = LeerInt64(Item(n, i));
}

uint32_t IdJugador(const CQvnJugador* j) { return j ? j->m_uId : 0; }

CQvnJugador* BuscarJugador(CQvnJObject* n, const char* clave)
{
    const uint32_t id = LeerUInt(n, clave);
    return id ? QvnClubHost().GetJugador(id) : nullptr;
}

void EscribirSemana(CQvnJObject* n, const SQvnIngresosGastosSemana& s)
{
    n->AddChild("ingresos_acumulados")->SetInt64(s.ingresos);
    n->AddChild("gastos_acumulados")->SetInt64(s.gastos);
    n->AddChild("despido_jugadores")->SetInt64(s.despidoJugadores);
    n->AddChild("primas_jugadores")->SetInt64(s.primas);
    n->AddChild("despido_empleados")->SetInt64(s.despidoEmpleados);
    CQvnJObject* creditos = n->AddChild("credito");
    for (uint32_t k = 0; k < QVN_NUM_CREDITOS; ++k)
    {
        const SCredito& c = s.creditos[k];
        CQvnJObject* o = creditos->AddItemAt(static_cast<int32_t>(k));
        o->AddChild("credito_vacio")->SetBool(c.vacio != 0);
        o->AddChild("credito_cantidad")->SetInt64(c.cantidad);
        o->AddChild("credito_cantidad_devolver")->SetInt64(c.pendiente);
        o->AddChild("credito_cantidad_pagada")->SetInt64(c.ultimoPago);
        o->AddChild("credito_semanas_restantes")->SetUInt(c.semanasRestantes);
        o->AddChild("credito_semanas_totales")->SetUInt(c.semanasTotales);
        o->AddChild("credito_cantidad_acumulada")->SetInt64(c.acumulado);
    }
    CQvnJObject* ingresoCredito = n->AddChild("ingreso_credito");
    for (uint32_t k = 0; k < QVN_NUM_CREDITOS; ++k)
    {
        CQvnJObject* o = ingresoCredito->AddItemAt(static_cast<int32_t>(k));
        o->AddChild("cantidad_credito")->SetInt64(s.ingresoCredito[k].cantidad);
        o->AddChild("semanas_credito")->SetUInt(s.ingresoCredito[k].semanas);
    }
    CQvnJObject* gastoCredito = n->AddChild("gasto_credito");
    for (uint32_t k = 0; k < QVN_NUM_CREDITOS; ++k)
    {
        CQvnJObject* o = gastoCredito->AddItemAt(static_cast<int32_t>(k));
        o->AddChild("cantidad_credito")->SetInt64(s.gastoCredito[k].cantidad);
        o->AddChild("semanas_credito")->SetUInt(s.gastoCredito[k].semanas);
    }
    CQvnJObject* taquilla = n->AddChild("ingreso_taquilla");
    for (uint32_t i = 0; i < QVN_NUM_COMPETICIONES_FINANZAS; ++i)
    {
        CQvnJObject* o = taquilla->AddItemAt(static_cast<int32_t>(i));
        o->AddChild("taquilla_precio")->SetInt64(s.taquilla[i].cantidad);
        o->AddChild("taquilla_vendidas")->SetUInt(s.taquilla[i].asientos);
    }
    EscribirArray64(n->AddChild("ingreso_cafeteria"), s.cafeteria, QVN_NUM_COMPETICIONES_FINANZAS);
    EscribirArray64(n->AddChild("ingreso_merchandising"), s.merchandising, QVN_NUM_COMPETICIONES_FINANZAS);
    EscribirArray64(n->AddChild("ingreso_vallas"), s.vallas, QVN_NUM_COMPETICIONES_FINANZAS);
    EscribirInternacional(n->AddChild("ingreso_SupercopaEuropea"), s.internacional[E_INTERNACIONAL_SUPERCOPA]);
    EscribirInternacional(n->AddChild("ingreso_LigaEuropa"), s.internacional[E_INTERNACIONAL_LIGA]);
    EscribirInternacional(n->AddChild("ingreso_CopaEuropea"), s.internacional[E_INTERNACIONAL_COPA]);
    CQvnJObject* ventas = n->AddChild("ingreso_venta_jug");
    for (uint32_t i = 0; i < s.ventas.count; ++i)
    {
        CQvnJObject* o = ventas->AddItemAt(static_cast<int32_t>(i));
        o->AddChild("venta_jug_id")->SetUInt(s.ventas[i].idJugador);
        o->AddChild("venta_equipo_id")->SetUInt(s.ventas[i].idEquipo);
        o->AddChild("venta_dinero")->SetInt64(s.ventas[i].cantidad);
        o->AddChild("venta_es_venta")->SetBool(s.ventas[i].venta);
    }
    n->AddChild("ingreso_TV")->SetInt64(s.tv);
    n->AddChild("ultima_posicion")->SetUInt(s.ultimaPosicion);
    CQvnJObject* sponsor = n->AddChild("ingreso_sponsor");
    sponsor->AddChild("championships")->SetInt64(s.sponsor.campeonatos);
    sponsor->AddChild("weekly_objective")->SetInt64(s.sponsor.objetivoSemanal);
    sponsor->AddChild("daily_victory")->SetInt64(s.sponsor.victoriaDiaria);
    sponsor->AddChild("tshirt")->SetInt64(s.sponsor.camiseta);
    CQvnJObject* salarios = n->AddChild("gasto_salario_jug");
    for (uint32_t i = 0; i < s.salarios.count; ++i)
    {
        CQvnJObject* o = salarios->AddItemAt(static_cast<int32_t>(i));
        o->AddChild("salario_jug_id")->SetUInt(IdJugador(s.salarios[i].jugador));
        o->AddChild("salario_cantidad")->SetInt64(s.salarios[i].cantidad);
    }
    CQvnJObject* contratos = n->AddChild("gasto_contrato_jug");
    for (uint32_t i = 0; i < s.contratos.count; ++i)
    {
        CQvnJObject* o = contratos->AddItemAt(static_cast<int32_t>(i));
        o->AddChild("contrato_jug_id")->SetUInt(IdJugador(s.contratos[i].jugador));
        o->AddChild("contrato_equ_id")->SetUInt(s.contratos[i].idEquipo);
        o->AddChild("contrato_cantidad")->SetInt64(s.contratos[i].cantidad);
    }
    EscribirArray64(n->AddChild("gasto_salario_emp"), s.salarioEmpleados, QVN_NUM_TIPOS_EMPLEADO);
    CQvnJObject* estadio = n->AddChild("gasto_estadio");
    for (uint32_t i = 0; i < s.estadio.count; ++i)
    {
        CQvnJObject* o = estadio->AddItemAt(static_cast<int32_t>(i));
        o->AddChild("concepto")->SetString(s.estadio[i].concepto);
        o->AddChild("gasto")->SetInt64(s.estadio[i].cantidad);
    }
    CQvnJObject* lesiones = n->AddChild("gasto_lesion");
    for (uint32_t i = 0; i < s.lesiones.count; ++i)
    {
        CQvnJObject* o = lesiones->AddItemAt(static_cast<int32_t>(i));
        o->AddChild("lesiones_jug_id")->SetUInt(IdJugador(s.lesiones[i].jugador));
        o->AddChild("lesiones_lesion")->SetInt(s.lesiones[i].lesion);
        o->AddChild("lesiones_dinero")->SetInt64(s.lesiones[i].cantidad);
    }
}

void LeerSemana(CQvnJObject* n, SQvnIngresosGastosSemana& s)
{
    s.despidoJugadores = LeerInt64(n, "despido_jugadores");
    s.despidoEmpleados = LeerInt64(n, "despido_empleados");
    s.ingresos = LeerInt64(n, "ingresos_acumulados");
    s.gastos = LeerInt64(n, "gastos_acumulados");
    s.primas = LeerInt64(n, "primas_jugadores");
    CQvnJObject* creditos = Hijo(n, "credito");
    CQvnJObject* ingresoCredito = Hijo(n, "ingreso_credito");
    CQvnJObject* gastoCredito = Hijo(n, "gasto_credito");
    for (uint32_t k = 0; k < QVN_NUM_CREDITOS; ++k)
    {
        CQvnJObject* o = Item(creditos, k);
        SCredito& c = s.creditos[k];
        CQvnJObject* vacio = Hijo(o, "credito_vacio");
        c.vacio = (!vacio || vacio->GetBool()) ? 1 : 0;
        c.cantidad = LeerInt64(o, "credito_cantidad");
        c.pendiente = LeerInt64(o, "credito_cantidad_devolver");
        c.ultimoPago = LeerInt64(o, "credito_cantidad_pagada");
        c.semanasRestantes = LeerUInt(o, "credito_semanas_restantes");
        c.semanasTotales = LeerUInt(o, "credito_semanas_totales");
        c.acumulado = LeerInt64(o, "credito_cantidad_acumulada");
        s.ingresoCredito[k].cantidad = LeerInt64(Item(ingresoCredito, k), "cantidad_credito");
        s.ingresoCredito[k].semanas = LeerUInt(Item(ingresoCredito, k), "semanas_credito");
        s.gastoCredito[k].cantidad = LeerInt64(Item(gastoCredito, k), "cantidad_credito");
        s.gastoCredito[k].semanas = LeerUInt(Item(gastoCredito, k), "semanas_credito");
    }
    CQvnJObject* taquilla = Hijo(n, "ingreso_taquilla");
    for (uint32_t i = 0; i < QVN_NUM_COMPETICIONES_FINANZAS; ++i)
    {
        s.taquilla[i].cantidad = LeerInt64(Item(taquilla, i), "taquilla_precio");
        s.taquilla[i].asientos = LeerUInt(Item(taquilla, i), "taquilla_vendidas");
    }
    LeerArray64(Hijo(n, "ingreso_cafeteria"), s.cafeteria, QVN_NUM_COMPETICIONES_FINANZAS);
    LeerArray64(Hijo(n, "ingreso_merchandising"), s.merchandising, QVN_NUM_COMPETICIONES_FINANZAS);
    LeerArray64(Hijo(n, "ingreso_vallas"), s.vallas, QVN_NUM_COMPETICIONES_FINANZAS);
    s.internacional[E_INTERNACIONAL_SUPERCOPA] = LeerInternacional(Hijo(n, "ingreso_SupercopaEuropea"));
    s.internacional[E_INTERNACIONAL_LIGA] = LeerInternacional(Hijo(n, "ingreso_LigaEuropa"));
    s.internacional[E_INTERNACIONAL_COPA] = LeerInternacional(Hijo(n, "ingreso_CopaEuropea"));
    CQvnJObject* ventas = Hijo(n, "ingreso_venta_jug");
    for (uint32_t i = 0; i < NumItems(ventas); ++i)
    {
        CQvnJObject* o = ventas->GetChildAt(i);
        SIngresoVentaCesion v;
        v.idJugador = LeerUInt(o, "venta_jug_id");
        v.jugador = BuscarJugador(o, "venta_jug_id");
        v.idEquipo = LeerUInt(o, "venta_equipo_id");
        v.cantidad = LeerInt64(o, "venta_dinero");
        CQvnJObject* venta = Hijo(o, "venta_es_venta");
        v.venta = venta && venta->GetBool();
        s.ventas.Append(v);
    }
    s.tv = LeerInt64(n, "ingreso_TV");
    s.ultimaPosicion = LeerUInt(n, "ultima_posicion");
    CQvnJObject* sponsor = Hijo(n, "ingreso_sponsor");
    s.sponsor.campeonatos = LeerInt64(sponsor, "championships");
    s.sponsor.objetivoSemanal = LeerInt64(sponsor, "weekly_objective");
    s.sponsor.victoriaDiaria = LeerInt64(sponsor, "daily_victory");
    s.sponsor.camiseta = LeerInt64(sponsor, "tshirt");
    CQvnJObject* salarios = Hijo(n, "gasto_salario_jug");
    for (uint32_t i = 0; i < NumItems(salarios); ++i)
    {
        CQvnJObject* o = salarios->GetChildAt(i);
        SGastoSalarioJugador g;
        g.jugador = BuscarJugador(o, "salario_jug_id");
        g.cantidad = LeerInt64(o, "salario_cantidad");
        g.fichaAnual = g.jugador ? g.jugador->m_iFicha : 0;
        s.salarios.Append(g);
    }
    CQvnJObject* contratos = Hijo(n, "gasto_contrato_jug");
    for (uint32_t i = 0; i < NumItems(contratos); ++i)
    {
        CQvnJObject* o = contratos->GetChildAt(i);
        SGastoContratoJugador g;
        g.jugador = BuscarJugador(o, "contrato_jug_id");
        g.idEquipo = LeerUInt(o, "contrato_equ_id");
        g.cantidad = LeerInt64(o, "contrato_cantidad");
        s.contratos.Append(g);
    }
    LeerArray64(Hijo(n, "gasto_salario_emp"), s.salarioEmpleados, QVN_NUM_TIPOS_EMPLEADO);
    CQvnJObject* estadio = Hijo(n, "gasto_estadio");
    for (uint32_t i = 0; i < NumItems(estadio); ++i)
    {
        CQvnJObject* o = estadio->GetChildAt(i);
        SGastoEstadio g;
        CQvnJObject* concepto = Hijo(o, "concepto");
        if (concepto && (concepto->GetType() == CQvnJObject::E_TEXT || concepto->GetType() == CQvnJObject::E_HASHED))
            g.concepto = concepto->GetString();
        g.cantidad = LeerInt64(o, "gasto");
        s.estadio.Append(g);
    }
    CQvnJObject* lesiones = Hijo(n, "gasto_lesion");
    for (uint32_t i = 0; i < NumItems(lesiones); ++i)
    {
        CQvnJObject* o = lesiones->GetChildAt(i);
        SGastoLesiones g;
        g.jugador = BuscarJugador(o, "lesiones_jug_id");
        CQvnJObject* lesion = Hijo(o, "lesiones_lesion");
        g.lesion = lesion ? lesion->GetInt() : 0;
        g.cantidad = LeerInt64(o, "lesiones_dinero");
        s.lesiones.Append(g);
    }
}
} // namespace

void CQvnFinanzasEquipoJugador::Serialize(CQvnJObject* node)
{
    if (!node)
        return;
    node->AddChild("ingresos_acumulados")->SetInt64(m_iIngresos);
    node->AddChild("gastos_acumulados")->SetInt64(m_iGastos);
    node->AddChild("dinero_caja")->SetInt64(m_iDineroCaja);
    node->AddChild("caja_inicial")->SetInt64(m_iCajaInicial);
    node->AddChild("mes_actual")->SetUInt(m_uMesActual);
    CQvnJObject* caja = node->AddChild("caja_mensual");
    for (uint32_t i = 0; i < m_arrCajaMensual.count; ++i)
        caja->AddItemAt(static_cast<int32_t>(i))->SetInt64(m_arrCajaMensual[i]);
    CQvnJObject* semanas = node->AddChild("tFinanzasSemana");
    for (uint32_t w = 0; w < m_arrSemanas.count; ++w)
        EscribirSemana(semanas->AddItemAt(static_cast<int32_t>(w)), m_arrSemanas[w]);
}

void CQvnFinanzasEquipoJugador::Deserialize(CQvnJObject* node)
{
    if (!node)
        return;
    m_iIngresos = LeerInt64(node, "ingresos_acumulados");
    m_iGastos = LeerInt64(node, "gastos_acumulados");
    m_iDineroCaja = LeerInt64(node, "dinero_caja");
    m_iCajaInicial = LeerInt64(node, "caja_inicial");
    // The month counter never passes the twelve slots it indexes.
    m_uMesActual = LeerUInt(node, "mes_actual");
    if (m_uMesActual > QVN_NUM_MESES)
        m_uMesActual = QVN_NUM_MESES;
    // The twelve month slots stay: a shorter array fills the first ones, a
    // longer one is cut.
    CQvnJObject* caja = Hijo(node, "caja_mensual");
    m_arrCajaMensual.Free();
    m_arrCajaMensual.SetCountZeroed(QVN_NUM_MESES, true);
    for (uint32_t i = 0; i < QVN_NUM_MESES && i < NumItems(caja); ++i)
        m_arrCajaMensual[i] = LeerInt64(Item(caja, i));
    CQvnJObject* semanas = Hijo(node, "tFinanzasSemana");
    m_arrSemanas.Free();
    for (uint32_t w = 0; w < NumItems(semanas); ++w)
    {
        m_arrSemanas.Append(SQvnIngresosGastosSemana());
        LeerSemana(Item(semanas, w), m_arrSemanas[m_arrSemanas.count - 1]);
    }
    // Every operation reads the first record: a node without weeks still
    // leaves one.
    if (m_arrSemanas.count == 0)
        m_arrSemanas.Append(SQvnIngresosGastosSemana());
}
