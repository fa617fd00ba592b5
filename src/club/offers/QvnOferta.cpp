// An offer's model: states, texts, log and saved form.
#include "club/offers/QvnOferta.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnMoney.h"
#include "club/QvnSavedWalk.h"
#include "club/offers/QvnOfertaTextos.h"
#include "club/ports/QvnCalendarPort.h"
#include "club/ports/QvnMessagePort.h"
#include "club/ports/QvnWorldPort.h"
#include "core/QvETranslate.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"

CQvEString QvnTextoNumero(int64_t n) { return CQvEString::FromFormat("%lld", static_cast<long long>(n)); }

CQvEString QvnTextoOferta(const char* clave, std::initializer_list<CQvEString> valores)
{
    const char* texto = Translate(clave);
    if (!texto)
        texto = clave;
    std::string out;
    const CQvEString* siguiente = valores.begin();
    for (const char* p = texto; *p; ++p)
    {
        if (*p != '%')
        {
            out += *p;
            continue;
        }
        if (p[1] == '%')
        {
            out += '%';
            ++p;
            continue;
        }
        // A placeholder: flags, width and length letters, then its kind.
        const char* q = p + 1;
        while (*q && std::strchr("-+ #0123456789.lhLqjzt", *q))
            ++q;
        if (!*q || !std::strchr("sdiuxXfgeEc", *q))
        {
            out += *p;
            continue;
        }
        if (siguiente != valores.end())
        {
            out += siguiente->c_str();
            ++siguiente;
        }
        p = q;
    }
    return CQvEString(out.c_str());
}

bool QvnEsHumano(const CQvnEquipo* equipo) { return equipo && equipo->IsUserManaged(); }

void QvnMensajeOferta(CQvnEquipo* equipo, int32_t mensaje, CQvnJugador* jugador,
                      std::initializer_list<SQvnParametroMensaje> extra)
{
    if (!QvnEsHumano(equipo))
        return;
    TQvEDArray<SQvnParametroMensaje> params;
    for (const SQvnParametroMensaje& p : extra)
        params.Append(p);
    QvnMessagePort().AddMensajeJugador(equipo->GetUser(), mensaje, jugador, params);
}

CQvEString CQvnOferta::FormatDinero(int64_t amount)
{
    std::string out;
    uint64_t v;
    if (amount < 0)
    {
        out = "-";
        v = 0 - static_cast<uint64_t>(amount);
    }
    else
        v = static_cast<uint64_t>(amount);
    const CQvEString s = Translate("CURRENCY_THOUSAND_SEP");
    const CQvEString c = Translate("CURRENCY_SYMBOL");
    const unsigned long long u = v % 1000, t = v / 1000 % 1000, m = v / 1000000 % 1000, b = v / 1000000000;
    char buf[160];
    if (b > 0)
        std::snprintf(buf, sizeof buf, "%llu%s%03llu%s%03llu%s%03llu%s", b, s.c_str(), m, s.c_str(), t, s.c_str(), u,
                      c.c_str());
    else if (m > 0)
        std::snprintf(buf, sizeof buf, "%llu%s%03llu%s%03llu%s", m, s.c_str(), t, s.c_str(), u, c.c_str());
    else if (t > 0)
        std::snprintf(buf, sizeof buf, "%llu%s%03llu%s", t, s.c_str(), u, c.c_str());
    else
        std::snprintf(buf, sizeof buf, "%llu%s", u, c.c_str());
    out += buf;
    return CQvEString(out.c_str());
}

void CQvnOferta::AddEvent(const CQvEString& text)
{
    SEvent e;
    e.date = QvnCalendarPort().GetFechaActual();
    e.text = text;
    m_arrEvents.Append(e);
}

CQvEString CQvnOferta::GetTextoEstado() const
{
    switch (m_iState)
    {
    case STATE_ENVIANDO: return Translate("OFERTA_ESTADO_ENVIANDO");
    case STATE_EVAL_EQUIPO: return Translate(m_bCesion ? "OFERTA_ESTADO_EVAL_EQ_CESION" : "OFERTA_ESTADO_EVAL_EQ");
    case STATE_EVAL_JUGADOR: return Translate("OFERTA_ESTADO_EVAL_JUG");
    case STATE_RECHAZA_EQUIPO:
        return Translate(m_bCesion ? "OFERTA_ESTADO_RECHAZA_EQ_CESION" : "OFERTA_ESTADO_RECHAZA_EQ");
    case STATE_RECHAZA_JUGADOR:
        return Translate(m_bCesion ? "OFERTA_ESTADO_RECHAZA_JUG_CESION" : "OFERTA_ESTADO_RECHAZA_JUG");
    case STATE_RECHAZA_OTRA: return Translate("OFERTA_ESTADO_RECHAZA_OTRA");
    case STATE_MEJORABLE: return Translate("OFERTA_ESTADO_MEJORABLE");
    case STATE_ACEPTADA: return Translate("OFERTA_ESTADO_ACEPTADA");
    case STATE_ANA_CONVERSANDO:
        return QvnTextoOferta(m_iWeeks == 1 ? "OFERTA_ESTADO_ANA_CONVERSANDO" : "OFERTA_ESTADO_ANA_CONVERSANDO_S",
                              {QvnTextoNumero(m_iWeeks)});
    case STATE_ANA_ECONOMICOS: return Translate("OFERTA_ESTADO_ANA_ECONOMICOS");
    case STATE_ANA_MAS_INFO:
    {
        const CQvnJugador* j = Jugador();
        if (j && j->m_bTransferible)
            return Translate("OFERTA_ESTADO_ANA_MAS_INFO_TR");
        if (j && j->m_bCedible)
            return Translate("OFERTA_ESTADO_ANA_MAS_INFO_CD");
        return Translate("OFERTA_ESTADO_ANA_MAS_INFO");
    }
    default: return CQvEString();
    }
}

CQvEString CQvnOferta::GetTextoEstadoEquipo() const
{
    if (m_bAnalisis)
        return CQvEString();
    if (m_iState == STATE_ENVIANDO || m_iState == STATE_EVAL_EQUIPO || m_iState == STATE_RECHAZA_EQUIPO)
        return GetTextoEstado();
    return Translate("OFERTA_ESTADO_ACEPTADA_EQ");
}

CQvEString CQvnOferta::GetTextoEstadoJugador() const
{
    if (m_bAnalisis || m_iState == STATE_ENVIANDO || m_iState == STATE_EVAL_EQUIPO || m_iState == STATE_RECHAZA_EQUIPO)
        return CQvEString();
    if (m_iState == STATE_ACEPTADA)
        return Translate("OFERTA_ESTADO_ACEPTADA_JUG");
    return GetTextoEstado();
}

CQvnJugador* CQvnOferta::Jugador() const { return QvnWorldPort().GetJugador(m_uJugador); }

CQvnEquipo* CQvnOferta::Comprador() const { return QvnWorldPort().GetEquipo(static_cast<int32_t>(m_uEquipo)); }

namespace {
// An offer is written and read by one walk over its keys (Offer below), so
// each key is stated once; the walk runs with the saved-form writer or
// reader (club/QvnSavedWalk.h). Numbers never come from a text node: that
// would parse saved text.

// A list of ids; an item of text is no id.
template <class Io, class A> void Ids(Io& io, CQvnJObject* n, const char* key, A& ids)
{
    if constexpr (Io::kReads)
    {
        ids.SetCount(0);
        CQvnJObject* list = io.Node(n, key);
        for (uint32_t i = 0; i < QvnCompSaved::NumChildren(list); ++i)
        {
            CQvnJObject* item = list->GetChildAt(i);
            if (item && !QvnCompSaved::IsText(item))
                ids.Append(item->GetUInt());
        }
    }
    else
        io.List(n, key, ids, [&io](CQvnJObject* item, const uint32_t& id) { io.UInt(item, nullptr, id); });
}

// The offer's keys in writing order (O is the offer, const when written).
template <class Io, class O> void Offer(Io& io, CQvnJObject* node, O& o)
{
    io.UInt(node, "equipo", o.m_uEquipo);
    io.UInt(node, "jugador", o.m_uJugador);
    io.Bool(node, "renovacion", o.m_bRenovacion, false);
    io.Money(node, "cant_equipo", o.m_iCantEquipo);
    io.Money(node, "ficha", o.m_iFicha);
    io.Money(node, "rescision", o.m_iRescision);
    io.Int(node, "years", o.m_iYears, 1);
    io.Bool(node, "inmediata", o.m_bInmediata, true);
    io.Bool(node, "analisis", o.m_bAnalisis, false);
    io.Int(node, "state", o.m_iState, 0);
    io.Int(node, "weeks", o.m_iWeeks, 0);
    Ids(io, node, "jugadores", o.m_arrJugadores);
    io.Bool(node, "cesion", o.m_bCesion, false);
    io.Money(node, "aceptada_eq", o.m_iAceptadaEq);
    io.List(node, "events", o.m_arrEvents, [&io](CQvnJObject* item, auto& e) {
        io.String(item, "text", e.text);
        io.Date(item, "date", e.date, e.date);
    });
}
} // namespace

void CQvnOferta::Serialize(CQvnJObject* node) const
{
    CQvnSavedWriter io;
    Offer(io, node, *this);
}

void CQvnOferta::Deserialize(CQvnJObject* node)
{
    CQvnSavedReader io(true);
    Offer(io, node, *this);
}
