// An offer's model: states, texts, log and saved form.
#include "club/QvnOferta.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "club/QvnCalendarPort.h"
#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnMessagePort.h"
#include "club/QvnMoney.h"
#include "club/QvnOfertaTextos.h"
#include "club/QvnWorldPort.h"
#include "core/QvETranslate.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"

using QvnCompSaved::As;
using QvnCompSaved::Find;
using QvnCompSaved::IsText;
using QvnCompSaved::Read;
using QvnCompSaved::ReadNumber;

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

void CQvnOferta::Serialize(CQvnJObject* node) const
{
    node->GetChild("equipo")->SetUInt(m_uEquipo);
    node->GetChild("jugador")->SetUInt(m_uJugador);
    node->GetChild("renovacion")->SetBool(m_bRenovacion);
    node->GetChild("cant_equipo")->SetInt64(m_iCantEquipo);
    node->GetChild("ficha")->SetInt64(m_iFicha);
    node->GetChild("rescision")->SetInt64(m_iRescision);
    node->GetChild("years")->SetInt(m_iYears);
    node->GetChild("inmediata")->SetBool(m_bInmediata);
    node->GetChild("analisis")->SetBool(m_bAnalisis);
    node->GetChild("state")->SetInt(m_iState);
    node->GetChild("weeks")->SetInt(m_iWeeks);
    CQvnJObject* jugadores = node->GetChild("jugadores");
    jugadores->Reset();
    for (uint32_t id : m_arrJugadores)
        jugadores->AddItem()->SetUInt(id);
    node->GetChild("cesion")->SetBool(m_bCesion);
    node->GetChild("aceptada_eq")->SetInt64(m_iAceptadaEq);
    CQvnJObject* events = node->GetChild("events");
    events->Reset();
    for (const SEvent& e : m_arrEvents)
    {
        CQvnJObject* item = events->AddItem();
        item->GetChild("text")->SetString(e.text);
        item->GetChild("date")->SetDate(e.date);
    }
}

namespace {
// Numbers never come from a text node: that would parse saved text.
int64_t LeerDinero(CQvnJObject* node, const char* name) { return QvnDineroLeido(ReadNumber<int64_t>(node, name)); }
} // namespace

void CQvnOferta::Deserialize(CQvnJObject* node)
{
    m_uEquipo = ReadNumber<uint32_t>(node, "equipo");
    m_uJugador = ReadNumber<uint32_t>(node, "jugador");
    m_bRenovacion = Read<bool>(node, "renovacion");
    m_iCantEquipo = LeerDinero(node, "cant_equipo");
    m_iFicha = LeerDinero(node, "ficha");
    m_iRescision = LeerDinero(node, "rescision");
    m_iYears = static_cast<int32_t>(ReadNumber<uint32_t>(node, "years", 1));
    m_bInmediata = Read<bool>(node, "inmediata", true);
    m_bAnalisis = Read<bool>(node, "analisis");
    m_iState = static_cast<int32_t>(ReadNumber<uint32_t>(node, "state"));
    m_iWeeks = static_cast<int32_t>(ReadNumber<uint32_t>(node, "weeks"));
    m_bCesion = Read<bool>(node, "cesion");
    m_iAceptadaEq = LeerDinero(node, "aceptada_eq");
    m_arrJugadores.SetCount(0);
    if (CQvnJObject* jugadores = Find(node, "jugadores"))
        for (uint32_t i = 0; i < jugadores->GetNumChildren(); ++i)
        {
            CQvnJObject* item = jugadores->GetChildAt(i);
            if (item && !IsText(item))
                m_arrJugadores.Append(item->GetUInt());
        }
    m_arrEvents.SetCount(0);
    if (CQvnJObject* events = Find(node, "events"))
        for (uint32_t i = 0; i < events->GetNumChildren(); ++i)
        {
            CQvnJObject* item = events->GetChildAt(i);
            SEvent e;
            CQvnJObject* text = Find(item, "text");
            if (text && IsText(text))
                e.text = text->GetString();
            e.date = As<CQvnDate>(Find(item, "date"), e.date);
            m_arrEvents.Append(e);
        }
}
