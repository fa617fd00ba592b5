#include "game/QvnValoracion.h"

#include <algorithm>
#include <cmath>

#include "core/QvETrace.h"
#include "game/QvnUser.h"
#include "gamedata/QvnJObject.h"

namespace {
constexpr float kAumento[10] = {0.8f, 1.0f, 1.2f, 1.4f, 1.6f, 1.7f, 1.8f, 1.9f, 2.0f, 2.0f};
constexpr float kDisminucion[10] = {1.2f, 1.0f, 0.8f, 0.6f, 0.4f, 0.3f, 0.2f, 0.1f, 0.1f, 0.1f};

const char* const kListas[3] = {"valoracion_publico", "valoracion_manager", "valoracion_directiva"};

// A rating read from a save stays a rating.
float Sane(float v)
{
    if (!std::isfinite(v))
        return 0.0f;
    return std::clamp(v, 0.0f, 1.0f);
}
} // namespace

CQvnValoracion::CQvnValoracion(CQvnUser* owner) : m_iActual(0), m_pOwner(owner)
{
    Restart(m_arrPublico);
    Restart(m_arrDirectiva);
    Restart(m_arrManager);
}

void CQvnValoracion::Restart(TQvEDArray<float>& serie)
{
    serie.SetCountZeroed(0, false);
    serie.SetCountZeroed(NUM_SLOTS, true);
    serie[0] = 0.5f;
}

float CQvnValoracion::GetFactorAumento(int32_t tier) { return tier >= 0 && tier < 10 ? kAumento[tier] : 1.0f; }

float CQvnValoracion::GetFactorDisminucion(int32_t tier) { return tier >= 0 && tier < 10 ? kDisminucion[tier] : 1.0f; }

int32_t CQvnValoracion::GetTier() const
{
    CQvnEquipo* team = m_pOwner ? m_pOwner->GetEquipo() : nullptr;
    return team ? team->GetTipo() : -1;
}

void CQvnValoracion::Aumentar(float amount, ESerie serie)
{
    float& v = Serie(serie)[m_iActual];
    v = std::min(1.0f, v + GetFactorAumento(GetTier()) * amount);
}

void CQvnValoracion::Disminuir(float amount, ESerie serie)
{
    float& v = Serie(serie)[m_iActual];
    v = std::max(0.0f, v - GetFactorDisminucion(GetTier()) * amount);
}

// Board first, then fans; a positive amount raises, a negative one lowers,
// zero leaves the series alone.
void CQvnValoracion::Change(float directiva, float publico)
{
    if (directiva > 0.0f)
        Aumentar(directiva, SERIE_DIRECTIVA);
    else if (directiva < 0.0f)
        Disminuir(-directiva, SERIE_DIRECTIVA);
    if (publico > 0.0f)
        Aumentar(publico, SERIE_PUBLICO);
    else if (publico < 0.0f)
        Disminuir(-publico, SERIE_PUBLICO);
}

void CQvnValoracion::ModificarCreditoSolicitado() { Change(-0.02f, 0.0f); }
void CQvnValoracion::ModificarSaldoPositivo() { Change(0.005f, 0.0f); }
void CQvnValoracion::ModificarSaldoNegativo() { Change(-0.03f, 0.0f); }
void CQvnValoracion::ModificarPartidoGanado() { Change(0.015f, 0.02f); }
void CQvnValoracion::ModificarPartidoPerdido() { Change(-0.015f, -0.01f); }
void CQvnValoracion::ModificarPartidoEmpatado() { Change(0.0f, 0.005f); }
void CQvnValoracion::ModificarVictoriaAnteGrande() { Change(0.02f, 0.025f); }
void CQvnValoracion::ModificarVictoriaDerbi() { Change(0.03f, 0.025f); }
void CQvnValoracion::ModificarDerrotaDerbi() { Change(-0.025f, -0.03f); }
void CQvnValoracion::ModificarDerrotaUltimoMinuto() { Change(-0.015f, 0.0f); }
void CQvnValoracion::ModificarVentaJugador() { Change(0.015f, -0.015f); }
void CQvnValoracion::ModificarCompraJugador() { Change(-0.01f, 0.015f); }
void CQvnValoracion::ModificarFichajeRango8() { Change(0.015f, 0.015f); }
void CQvnValoracion::ModificarVentaDestacada() { Change(0.03f, -0.03f); }
void CQvnValoracion::ModificarCompraDestacada() { Change(0.04f, 0.06f); }
void CQvnValoracion::ModificarFinalGanada() { Change(0.08f, 0.10f); }
void CQvnValoracion::ModificarTitulo() { Change(0.10f, 0.15f); }
void CQvnValoracion::ModificarFinalPerdida() { Change(0.05f, 0.08f); }
void CQvnValoracion::ModificarEliminatoriaSuperada() { Change(0.03f, 0.05f); }

void CQvnValoracion::ModificarAscenso()
{
    Aumentar(0.06f, SERIE_DIRECTIVA);
    Aumentar(0.04f, SERIE_DIRECTIVA);
}

void CQvnValoracion::ModificarDescenso() { Change(-0.20f, -0.20f); }
void CQvnValoracion::ModificarZonaDescenso() { Change(-0.03f, -0.02f); }
void CQvnValoracion::ModificarGradaEdificada() { Change(0.03f, 0.02f); }
void CQvnValoracion::ModificarInstalacionEdificada() { Change(0.005f, 0.005f); }
void CQvnValoracion::ModificarInstalacionDestruida() { Change(-0.01f, -0.01f); }

void CQvnValoracion::AvanzarMes()
{
    TQvEDArray<float>* series[3] = {&m_arrPublico, &m_arrDirectiva, &m_arrManager};
    if (m_iActual < NUM_SLOTS - 1)
    {
        ++m_iActual;
        for (TQvEDArray<float>* s : series)
            (*s)[m_iActual] = (*s)[m_iActual - 1];
        return;
    }
    for (TQvEDArray<float>* s : series)
    {
        for (int32_t k = 0; k < NUM_SLOTS - 1; ++k)
            (*s)[k] = (*s)[k + 1];
    }
}

void CQvnValoracion::ResetPublico()
{
    Restart(m_arrPublico);
    m_iActual = 0;
}

void CQvnValoracion::ResetDirectiva()
{
    Restart(m_arrDirectiva);
    m_iActual = 0;
}

void CQvnValoracion::Save(CQvnJObject* node) const
{
    const TQvEDArray<float>* series[3] = {&m_arrPublico, &m_arrManager, &m_arrDirectiva};
    for (int32_t l = 0; l < 3; ++l)
    {
        CQvnJObject* lista = node->GetChild(kListas[l]);
        for (int32_t i = 0; i < NUM_SLOTS; ++i)
            lista->GetItem(i)->SetFloat((*series[l])[i]);
    }
    node->GetChild("semana_actual")->SetUInt(static_cast<uint32_t>(m_iActual));
}

void CQvnValoracion::Load(CQvnJObject* node, CQvnUser* owner)
{
    TQvEDArray<float>* series[3] = {&m_arrPublico, &m_arrManager, &m_arrDirectiva};
    for (int32_t l = 0; l < 3; ++l)
    {
        CQvnJObject* lista = node->GetChild(kListas[l]);
        const uint32_t n = std::min<uint32_t>(lista->GetNumChildren(), NUM_SLOTS);
        for (uint32_t i = 0; i < n; ++i)
            (*series[l])[i] = Sane(lista->GetChildAt(i)->GetFloat());
    }
    const uint32_t actual = node->GetChild("semana_actual")->GetUInt();
    if (actual < static_cast<uint32_t>(NUM_SLOTS))
    {
        m_iActual = static_cast<int32_t>(actual);
    }
    else
    {
        TracePrintf("#!ERROR: [Valoracion] semana_actual %u fuera de rango; se usa la %d", actual, NUM_SLOTS - 1);
        m_iActual = NUM_SLOTS - 1;
    }
    m_pOwner = owner;
}
