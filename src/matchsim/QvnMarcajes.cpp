#include "matchsim/QvnMarcajes.h"

#include <algorithm>
#include <cstdlib>

#include "club/QvnEquipo.h"
#include "club/QvnJugador.h"
#include "club/QvnTactica.h"
#include "club/ports/QvnWorldPort.h"
#include "gamedata/QvnCompSaved.h"
#include "gamedata/QvnJObject.h"
#include "matchsim/QvnPartido.h"

namespace {
// Demarcations of the defensive block, whose marking weighs two thirds.
bool Defensiva(int32_t d)
{
    switch (d)
    {
    case 0x2:
    case 0x4:
    case 0x8:
    case 0x10:
    case 0x20:
    case 0x80:
    case 0x4000:
    case 0x20000: return true;
    default: return false;
    }
}

bool Vale(const CQvnMarcajes::SMarcaje& m, const CQvnPartido* partido)
{
    CQvnJugador* a = m.marcador;
    CQvnJugador* b = m.marcado;
    if (!a || !b || !a->CanPlayPartido(partido) || !b->CanPlayPartido(partido))
        return false;
    const int32_t ia = a->GetTitularidad(), ib = b->GetTitularidad();
    if (ia < 0 || ia > 10 || ib < 0 || ib > 10)
        return false;
    CQvnEquipo* ea = a->GetEquipo();
    CQvnEquipo* eb = b->GetEquipo();
    if (!ea || !eb)
        return false;
    int32_t xa = 0, ya = 0, xb = 0, yb = 0;
    ea->GetTactica().GetCasilla(ia, xa, ya);
    eb->GetTactica().GetCasilla(ib, xb, yb);
    return std::abs(xa + xb - 11) <= 1 && std::abs(ya + yb - 10) <= 1;
}

float Optimo(CQvnEquipo* e, CQvnJugador* j)
{
    const float o = e ? e->GetRendimientoOptimoJugador(j) : 0.0f;
    return o == 0.0f ? 1.0f : o;
}
} // namespace

bool CQvnMarcajes::EsLocal(const CQvnJugador* jugador) const
{
    CQvnEquipo* h = m_pPartido ? m_pPartido->GetEquipoLocal() : nullptr;
    return h && h->ContieneJugador(jugador);
}

void CQvnMarcajes::AddMarcaje(CQvnJugador* marcador, CQvnJugador* marcado)
{
    (EsLocal(marcador) ? m_arrLocal : m_arrVisitante).push_back({marcador, marcado});
}

void CQvnMarcajes::RemoveMarcaje(CQvnJugador* marcador, CQvnJugador* marcado)
{
    const SMarcaje m{marcador, marcado};
    for (TLista* l : {&m_arrLocal, &m_arrVisitante})
        l->erase(std::remove(l->begin(), l->end(), m), l->end());
}

void CQvnMarcajes::RemoveMarcajeMarcador(CQvnJugador* jugador)
{
    for (TLista* l : {&m_arrLocal, &m_arrVisitante})
        l->erase(std::remove_if(l->begin(), l->end(), [jugador](const SMarcaje& m) { return m.marcador == jugador; }),
                 l->end());
}

void CQvnMarcajes::RemoveMarcajesMarcado(CQvnJugador* jugador)
{
    for (TLista* l : {&m_arrLocal, &m_arrVisitante})
        l->erase(std::remove_if(l->begin(), l->end(), [jugador](const SMarcaje& m) { return m.marcado == jugador; }),
                 l->end());
}

void CQvnMarcajes::Validar()
{
    for (TLista* l : {&m_arrLocal, &m_arrVisitante})
        l->erase(std::remove_if(l->begin(), l->end(), [this](const SMarcaje& m) { return !Vale(m, m_pPartido); }),
                 l->end());
}

const CQvnMarcajes::TLista& CQvnMarcajes::GetMarcajes(bool local)
{
    Validar();
    return local ? m_arrLocal : m_arrVisitante;
}

bool CQvnMarcajes::IsMarcado(CQvnJugador* jugador)
{
    if (Vacias())
        return false;
    Validar();
    const TLista& l = EsLocal(jugador) ? m_arrVisitante : m_arrLocal;
    return std::any_of(l.begin(), l.end(), [jugador](const SMarcaje& m) { return m.marcado == jugador; });
}

bool CQvnMarcajes::IsMarcador(CQvnJugador* jugador)
{
    if (Vacias())
        return false;
    Validar();
    const TLista& l = EsLocal(jugador) ? m_arrLocal : m_arrVisitante;
    return std::any_of(l.begin(), l.end(), [jugador](const SMarcaje& m) { return m.marcador == jugador; });
}

CQvnMarcajes::SMarcaje CQvnMarcajes::GetMarcajeJugadorMarcador(CQvnJugador* jugador)
{
    if (Vacias())
        return {};
    Validar();
    for (const SMarcaje& m : EsLocal(jugador) ? m_arrLocal : m_arrVisitante)
        if (m.marcador == jugador)
            return m;
    return {};
}

CQvnMarcajes::TLista CQvnMarcajes::GetMarcajesJugadorMarcado(CQvnJugador* jugador)
{
    Validar();
    TLista out;
    for (const SMarcaje& m : EsLocal(jugador) ? m_arrVisitante : m_arrLocal)
        if (m.marcado == jugador)
            out.push_back(m);
    return out;
}

float CQvnMarcajes::GetRendimientoComoMarcador(CQvnJugador* marcador)
{
    CQvnEquipo* e = marcador->GetEquipo();
    const float v = e ? e->GetRendimientoJugador(marcador) : 0.0f;
    CQvnJugador* p = GetMarcajeJugadorMarcador(marcador).marcado;
    if (!p)
        return v;
    CQvnEquipo* ep = p->GetEquipo();
    const float r = (ep ? ep->GetRendimientoJugador(p) : 0.0f) / Optimo(ep, p);
    const int32_t dem = e ? e->GetTactica().GetDemarcacionParaIndice(marcador->GetTitularidad()) : 0;
    const float g = Defensiva(dem) ? 2.0f / 3.0f : 1.0f / 3.0f;
    return v - v * r * g;
}

float CQvnMarcajes::GetRendimientoComoMarcado(CQvnJugador* marcado)
{
    CQvnEquipo* e = marcado->GetEquipo();
    float result = e ? e->GetRendimientoJugador(marcado) : 0.0f;
    const TLista pares = GetMarcajesJugadorMarcado(marcado);
    CQvnEquipo* primero = pares.empty() ? nullptr : pares[0].marcador->GetEquipo();
    for (size_t i = 0; i < pares.size(); ++i)
    {
        CQvnJugador* m = pares[i].marcador;
        const float rend = primero ? primero->GetRendimientoJugador(m) : 0.0f;
        const float r = rend / Optimo(primero, m);
        const int32_t dem = primero ? primero->GetTactica().GetDemarcacionParaIndice(m->GetTitularidad()) : 0;
        const float g = (i == 0 && Defensiva(dem)) ? 2.0f / 3.0f : 1.0f / 3.0f;
        result -= rend * g * r;
    }
    return result;
}

void CQvnMarcajes::Save(CQvnJObject* node) const
{
    static const char* const kClaves[2] = {"marcajes_local", "marcajes_visitante"};
    const TLista* listas[2] = {&m_arrLocal, &m_arrVisitante};
    for (int i = 0; i < 2; ++i)
    {
        if (listas[i]->empty())
            continue;
        CQvnJObject* arr = node->AddChild(kClaves[i]);
        for (const SMarcaje& m : *listas[i])
        {
            CQvnJObject* item = arr->AddItem();
            item->AddChild("marcador")->SetUInt(m.marcador ? m.marcador->m_uId : 0u);
            item->AddChild("marcado")->SetUInt(m.marcado ? m.marcado->m_uId : 0u);
        }
    }
}

void CQvnMarcajes::Load(CQvnJObject* node, CQvnPartido* owner)
{
    m_pPartido = owner;
    static const char* const kClaves[2] = {"marcajes_local", "marcajes_visitante"};
    TLista* listas[2] = {&m_arrLocal, &m_arrVisitante};
    for (int i = 0; i < 2; ++i)
    {
        CQvnJObject* arr = QvnCompSaved::Find(node, kClaves[i]);
        const uint32_t n = arr ? arr->GetNumChildren() : 0;
        for (uint32_t k = 0; k < n; ++k)
        {
            CQvnJObject* item = arr->GetChildAt(k);
            CQvnJObject* a = QvnCompSaved::Find(item, "marcador");
            CQvnJObject* b = QvnCompSaved::Find(item, "marcado");
            SMarcaje m{a ? QvnWorldPort().GetJugador(a->GetUInt()) : nullptr,
                       b ? QvnWorldPort().GetJugador(b->GetUInt()) : nullptr};
            listas[i]->push_back(m);
        }
    }
}
