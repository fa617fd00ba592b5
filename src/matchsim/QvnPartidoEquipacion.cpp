// Which kit the away club wears: its second kit when its first looks too
// much like the home club's first kit and the second one looks less so.
#include "club/QvnEquipo.h"
#include "core/math/QvEColorDifference.h"
#include "matchsim/QvnPartido.h"

namespace {
// The colours a shirt shows for its template.
std::vector<CQvEColor> Colores(const CQvnEquipo::SLayout::SPrenda& camiseta)
{
    return CQvnEquipo::SLayout::GetTemplateColors(camiseta.sTemplate, camiseta.colA, camiseta.colB);
}
} // namespace

float CQvnPartido::GetDistanciaColores(const std::vector<CQvEColor>& a, const std::vector<CQvEColor>& b)
{
    if (a.empty() || b.empty())
        return 3.4028235e38f;
    float total = 0.0f;
    for (const CQvEColor& x : a)
    {
        float suma = 0.0f;
        for (const CQvEColor& y : b)
            suma += ColorDistanceSq(x, y);
        total += suma / static_cast<float>(b.size());
    }
    return total / static_cast<float>(a.size());
}

bool CQvnPartido::CalcularCambioEquipacion() const
{
    const CQvnEquipo* h = GetEquipoLocal();
    const CQvnEquipo* a = GetEquipoVisitante();
    if (!h || !a)
        return false;
    const std::vector<CQvEColor> local = Colores(h->m_tLayout.homeShirt);
    const float d1 = GetDistanciaColores(local, Colores(a->m_tLayout.homeShirt));
    const float d2 = GetDistanciaColores(local, Colores(a->m_tLayout.awayShirt));
    return d1 < 800.0f && d1 < d2;
}

void CQvnPartido::ElegirEquipacionVisitante() { m_aiEquipacion[1] = CalcularCambioEquipacion() ? 1 : 0; }
