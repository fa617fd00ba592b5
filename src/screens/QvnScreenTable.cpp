#include "screens/QvnScreenTable.h"

#include <cstring>

#include "core/QvETrace.h"
#include "screens/scr/QvnScrBusquedaJugadores.h"
#include "screens/scr/QvnScrCredits.h"
#include "screens/scr/QvnScrDireccionDeportiva.h"
#include "screens/scr/QvnScrEditor.h"
#include "screens/scr/QvnScrLoadPartida.h"
#include "screens/scr/QvnScrMapaEquipos.h"
#include "screens/scr/QvnScrMercado.h"
#include "screens/scr/QvnScrNuevaPartida.h"
#include "screens/scr/QvnScrOfertasManager.h"
#include "screens/scr/QvnScrOpciones.h"
#include "screens/scr/QvnScrPantallaInicio.h"
#include "screens/scr/QvnScrPerfiles.h"
#include "screens/scr/QvnScrTest.h"
#include "screens/scr/QvnScrVisorEscudos.h"
#include "screens/scr/club/QvnScrAlineacion.h"
#include "screens/scr/club/QvnScrCuidadoLesiones.h"
#include "screens/scr/club/QvnScrDorsales.h"
#include "screens/scr/club/QvnScrEmpleados.h"
#include "screens/scr/club/QvnScrEntrenamiento.h"
#include "screens/scr/club/QvnScrEntrenamientoColectivo.h"
#include "screens/scr/club/QvnScrEstadio.h"
#include "screens/scr/club/QvnScrFinanzas.h"
#include "screens/scr/club/QvnScrJuntaDirectiva.h"
#include "screens/scr/club/QvnScrJuveniles.h"
#include "screens/scr/club/QvnScrPlantilla.h"
#include "screens/scr/club/QvnScrTacticas.h"
#include "screens/scr/club/QvnScrTacticasAvanzadas.h"
#include "screens/scr/match/QvnScrCortinilla.h"
#include "screens/scr/match/QvnScrDiaPartido.h"
#include "screens/scr/match/QvnScrFinalPartido.h"
#include "screens/scr/match/QvnScrMitadPartido.h"
#include "screens/scr/match/QvnScrPenaltis.h"
#include "screens/scr/match/QvnScrPrevioPartido.h"
#include "screens/scr/match/QvnScrResultados.h"
#include "screens/scr/match/QvnScrResumenJornada.h"
#include "screens/scr/match/QvnScrTiradores.h"
#include "screens/scr/match/QvnScrVerRival.h"
#include "screens/scr/season/QvnScrCalendario.h"
#include "screens/scr/season/QvnScrClasificacion.h"
#include "screens/scr/season/QvnScrComienzoLiga.h"
#include "screens/scr/season/QvnScrEquiposEnCompeticiones.h"
#include "screens/scr/season/QvnScrEstadisticas.h"
#include "screens/scr/season/QvnScrFinalCompeticion.h"
#include "screens/scr/season/QvnScrFinalTemporada.h"
#include "screens/scr/season/QvnScrGameOver.h"
#include "screens/scr/season/QvnScrGoleadores.h"
#include "screens/scr/season/QvnScrHistorialManager.h"
#include "screens/scr/season/QvnScrPretemporada.h"
#include "screens/scr/season/QvnScrProgresoTemporadas.h"
#include "screens/scr/season/QvnScrPromocion.h"
#include "screens/scr/season/QvnScrSorteoCompeticiones.h"

namespace {
struct SScreenClass
{
    const char* m_szName;
    CQvnUIScreen* (*m_pfnCreate)(const char* name);
};

// By name; a class that serves several names is told its own.
const SScreenClass kScreenClasses[] = {
    {"Scr_DiaPartido", [](const char*) -> CQvnUIScreen* { return new CQvnScrDiaPartido; }},
    {"Scr_PantallaInicio", [](const char*) -> CQvnUIScreen* { return new CQvnScrPantallaInicio; }},
    {"Scr_NuevaPartida", [](const char*) -> CQvnUIScreen* { return new CQvnScrNuevaPartida; }},
    {"Scr_Pretemporada", [](const char*) -> CQvnUIScreen* { return new CQvnScrPretemporada; }},
    {"Scr_Alineacion", [](const char* name) -> CQvnUIScreen* { return new CQvnScrAlineacion(name); }},
    {"Scr_Tacticas", [](const char* name) -> CQvnUIScreen* { return new CQvnScrTacticas(name); }},
    {"Scr_AlineacionPartido", [](const char* name) -> CQvnUIScreen* { return new CQvnScrAlineacion(name); }},
    {"Scr_TacticasPartido", [](const char* name) -> CQvnUIScreen* { return new CQvnScrTacticas(name); }},
    {"Scr_VerRivalPartido", [](const char* name) -> CQvnUIScreen* { return new CQvnScrVerRival(name); }},
    {"Scr_AlineacionPrevio", [](const char* name) -> CQvnUIScreen* { return new CQvnScrAlineacion(name); }},
    {"Scr_TacticasPrevio", [](const char* name) -> CQvnUIScreen* { return new CQvnScrTacticas(name); }},
    {"Scr_VerRivalPrevio", [](const char* name) -> CQvnUIScreen* { return new CQvnScrVerRival(name); }},
    {"Scr_TacticasAvanzadas", [](const char*) -> CQvnUIScreen* { return new CQvnScrTacticasAvanzadas; }},
    {"Scr_MitadPartido", [](const char*) -> CQvnUIScreen* { return new CQvnScrMitadPartido; }},
    {"Scr_FinalPartido", [](const char*) -> CQvnUIScreen* { return new CQvnScrFinalPartido; }},
    {"Scr_PrevioPartido", [](const char*) -> CQvnUIScreen* { return new CQvnScrPrevioPartido; }},
    {"Scr_ComienzoLiga", [](const char*) -> CQvnUIScreen* { return new CQvnScrComienzoLiga; }},
    {"Scr_EquiposEnCompeticiones", [](const char*) -> CQvnUIScreen* { return new CQvnScrEquiposEnCompeticiones; }},
    {"Scr_FinalCompeticion", [](const char*) -> CQvnUIScreen* { return new CQvnScrFinalCompeticion; }},
    {"Scr_FinalTemporada", [](const char*) -> CQvnUIScreen* { return new CQvnScrFinalTemporada; }},
    {"Scr_Promocion", [](const char*) -> CQvnUIScreen* { return new CQvnScrPromocion; }},
    {"Scr_SorteoCompeticiones", [](const char*) -> CQvnUIScreen* { return new CQvnScrSorteoCompeticiones; }},
    {"Scr_Calendario", [](const char*) -> CQvnUIScreen* { return new CQvnScrCalendario; }},
    {"Scr_Resultados", [](const char*) -> CQvnUIScreen* { return new CQvnScrResultados; }},
    {"Scr_Clasificacion", [](const char*) -> CQvnUIScreen* { return new CQvnScrClasificacion; }},
    {"Scr_Finanzas", [](const char*) -> CQvnUIScreen* { return new CQvnScrFinanzas; }},
    {"Scr_VerRival", [](const char* name) -> CQvnUIScreen* { return new CQvnScrVerRival(name); }},
    {"Scr_BusquedaJugadores", [](const char*) -> CQvnUIScreen* { return new CQvnScrBusquedaJugadores; }},
    {"Scr_MapaEquipos", [](const char*) -> CQvnUIScreen* { return new CQvnScrMapaEquipos; }},
    {"Scr_Tiradores", [](const char*) -> CQvnUIScreen* { return new CQvnScrTiradores; }},
    {"Scr_Estadisticas", [](const char*) -> CQvnUIScreen* { return new CQvnScrEstadisticas; }},
    {"Scr_Entrenamiento", [](const char*) -> CQvnUIScreen* { return new CQvnScrEntrenamiento; }},
    {"Scr_EntrenamientoColectivo", [](const char*) -> CQvnUIScreen* { return new CQvnScrEntrenamientoColectivo; }},
    {"Scr_CuidadoLesiones", [](const char*) -> CQvnUIScreen* { return new CQvnScrCuidadoLesiones; }},
    {"Scr_JuntaDirectiva", [](const char*) -> CQvnUIScreen* { return new CQvnScrJuntaDirectiva; }},
    {"Scr_Estadio", [](const char*) -> CQvnUIScreen* { return new CQvnScrEstadio; }},
    {"Scr_Empleados", [](const char*) -> CQvnUIScreen* { return new CQvnScrEmpleados; }},
    {"Scr_HistorialManager", [](const char*) -> CQvnUIScreen* { return new CQvnScrHistorialManager; }},
    {"Scr_GameOver", [](const char*) -> CQvnUIScreen* { return new CQvnScrGameOver; }},
    {"Scr_Mercado", [](const char*) -> CQvnUIScreen* { return new CQvnScrMercado; }},
    {"Scr_DireccionDeportiva", [](const char*) -> CQvnUIScreen* { return new CQvnScrDireccionDeportiva; }},
    {"Scr_Plantilla", [](const char*) -> CQvnUIScreen* { return new CQvnScrPlantilla; }},
    {"Scr_Juveniles", [](const char*) -> CQvnUIScreen* { return new CQvnScrJuveniles; }},
    {"Scr_Goleadores", [](const char*) -> CQvnUIScreen* { return new CQvnScrGoleadores; }},
    {"Scr_ProgresoTemporadas", [](const char*) -> CQvnUIScreen* { return new CQvnScrProgresoTemporadas; }},
    {"Scr_Dorsales", [](const char*) -> CQvnUIScreen* { return new CQvnScrDorsales; }},
    {"Scr_Opciones", [](const char*) -> CQvnUIScreen* { return new CQvnScrOpciones; }},
    {"Scr_Editor", [](const char*) -> CQvnUIScreen* { return new CQvnScrEditor; }},
    {"Scr_Cortinilla", [](const char*) -> CQvnUIScreen* { return new CQvnScrCortinilla; }},
    {"Scr_Credits", [](const char*) -> CQvnUIScreen* { return new CQvnScrCredits; }},
    {"Scr_Penaltis", [](const char*) -> CQvnUIScreen* { return new CQvnScrPenaltis; }},
    {"Scr_OfertasManager", [](const char*) -> CQvnUIScreen* { return new CQvnScrOfertasManager; }},
    {"Scr_ResumenJornada", [](const char*) -> CQvnUIScreen* { return new CQvnScrResumenJornada; }},
    {"Scr_Perfiles", [](const char*) -> CQvnUIScreen* { return new CQvnScrPerfiles; }},
    {"Scr_Test", [](const char*) -> CQvnUIScreen* { return new CQvnScrTest; }},
    {"Scr_VisorEscudos", [](const char*) -> CQvnUIScreen* { return new CQvnScrVisorEscudos; }},
    {"Scr_LoadPartida", [](const char* name) -> CQvnUIScreen* { return new CQvnScrLoadPartida(name, false); }},
    {"Scr_SavePartida", [](const char* name) -> CQvnUIScreen* { return new CQvnScrLoadPartida(name, true); }},
};
} // namespace

CQvnUIScreen* QvnCreateScreen(const char* name)
{
    for (const SScreenClass& c : kScreenClasses)
        if (name && std::strcmp(c.m_szName, name) == 0)
            return c.m_pfnCreate(c.m_szName);
    TracePrintf("#![Pantallas] La pantalla '%s' no tiene clase", name ? name : "");
    return nullptr;
}
