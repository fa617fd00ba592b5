#pragma once
// A manager's three ratings (fans, board, manager), 0 to 1, one slot per
// month of the season. Events move the fans' and the board's ratings by
// fixed amounts scaled by the tier of the manager's team.
#include <cstdint>

#include "core/QvEDArray.h"

class CQvnJObject;
class CQvnUser;

class CQvnValoracion
{
public:
    static constexpr int32_t NUM_SLOTS = 12;

    enum ESerie : int32_t
    {
        SERIE_PUBLICO = 0,
        SERIE_DIRECTIVA = 1
    };

    explicit CQvnValoracion(CQvnUser* owner = nullptr);

    float GetValoracionPublico() const { return m_arrPublico[m_iActual]; }
    float GetValoracionDirectiva() const { return m_arrDirectiva[m_iActual]; }
    float GetValoracionManager() const { return m_arrManager[m_iActual]; }
    const TQvEDArray<float>& GetHistorialValoracionPublico() const { return m_arrPublico; }
    const TQvEDArray<float>& GetHistorialValoracionDirectiva() const { return m_arrDirectiva; }
    const TQvEDArray<float>& GetHistorialValoracionManager() const { return m_arrManager; }
    int32_t GetSemanaActual() const { return m_iActual; }
    CQvnUser* GetOwner() const { return m_pOwner; }
    void SetOwner(CQvnUser* owner) { m_pOwner = owner; }

    static float GetFactorAumento(int32_t tier);
    static float GetFactorDisminucion(int32_t tier);

    void Aumentar(float amount, ESerie serie);
    void Disminuir(float amount, ESerie serie);

    void ModificarCreditoSolicitado();
    void ModificarSaldoPositivo();
    void ModificarSaldoNegativo();
    void ModificarPartidoGanado();
    void ModificarPartidoPerdido();
    void ModificarPartidoEmpatado();
    void ModificarVictoriaAnteGrande();
    void ModificarVictoriaDerbi();
    void ModificarDerrotaDerbi();
    void ModificarDerrotaUltimoMinuto();
    void ModificarVentaJugador();
    void ModificarCompraJugador();
    void ModificarFichajeRango8();
    void ModificarVentaDestacada();
    void ModificarCompraDestacada();
    void ModificarFinalGanada();
    void ModificarTitulo();
    void ModificarFinalPerdida();
    void ModificarEliminatoriaSuperada();
    void ModificarAscenso();
    void ModificarDescenso();
    void ModificarZonaDescenso();
    void ModificarGradaEdificada();
    void ModificarInstalacionEdificada();
    void ModificarInstalacionDestruida();

    void AvanzarMes();
    void ResetPublico();
    void ResetDirectiva();

    void Save(CQvnJObject* node) const;
    void Load(CQvnJObject* node, CQvnUser* owner);

private:
    int32_t GetTier() const;
    TQvEDArray<float>& Serie(ESerie serie) { return serie == SERIE_PUBLICO ? m_arrPublico : m_arrDirectiva; }
    void Change(float directiva, float publico);
    static void Restart(TQvEDArray<float>& serie);

    TQvEDArray<float> m_arrPublico;
    TQvEDArray<float> m_arrDirectiva;
    TQvEDArray<float> m_arrManager;
    int32_t m_iActual;
    CQvnUser* m_pOwner;
};
