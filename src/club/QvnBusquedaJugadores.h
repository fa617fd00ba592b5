#pragma once
// One scouting assignment of a manager's sporting director: the criteria,
// its state and countdown, and the footballers it found.
#include <cstdint>

#include "club/QvnTactica.h"
#include "core/QvEDArray.h"
#include "core/QvEString.h"

class CQvnJObject;
class CQvnJugador;
class CQvnUser;

class CQvnBusquedaJugadores
{
public:
    enum EEstado : int32_t
    {
        E_INACTIVA = 0,
        E_BUSCANDO = 1,
        E_TERMINADA = 2,
    };

    void Iniciar();
    void Cancelar();
    // The weekly step; true when the search is done.
    bool AvanzarSemana(CQvnUser* user);
    void Finalizar(CQvnUser* user);
    void Buscar(CQvnUser* user, TQvEDArray<CQvnJugador*>& resultado, uint32_t& total);
    bool Cumple(CQvnJugador* jugador);
    // Most footballers a search run by that manager's director returns.
    static uint32_t GetLimiteResultados(CQvnUser* user);
    // The star band of a quality on the 0..100 scale: lo < q <= hi.
    static void GetBandaEstrellas(int32_t estrellas, bool portero, float& lo, float& hi);

    void Serialize(CQvnJObject* node) const;
    void Deserialize(CQvnJObject* node);

    int32_t m_iEdadMin = 0;                              // edad_min
    int32_t m_iEdadMax = 100;                            // edad_max
    int32_t m_iEstrellasMin = 0;                         // calidad_estrellas_min
    int32_t m_iEstrellasMax = 5;                         // calidad_estrellas_max
    int32_t m_iDemarcacion = QVN_DEMARCACION_INDEFINIDA; // demarcacion
    int32_t m_iPos = QVN_POS_NUMDEPOSICIONES;            // pos
    int64_t m_iRescisionMin = 0;                         // rescision_min
    int64_t m_iRescisionMax = 9999999999LL;              // rescision_max
    bool m_bLastYear = false;                            // last_year
    bool m_bMarket = false;                              // market
    bool m_bLigaMyDiv = true;                            // liga_my_div
    bool m_bLigaOtherDivs = false;                       // liga_other_divs
    bool m_bLigaOtras = false;                           // liga_otras
    bool m_bComunitarios = true;                         // comunitarios
    bool m_bExtracomunitarios = false;                   // extracomunitarios
    bool m_bLibres = false;                              // libres
    CQvEString m_sTrait;                                 // trait
    int32_t m_iEstado = E_INACTIVA;                      // state
    int32_t m_iSemanas = 0;                              // weeks
    uint32_t m_uTotal = 0;                               // total
    TQvEDArray<CQvnJugador*> m_arrEncontrados;           // encontrados
};
