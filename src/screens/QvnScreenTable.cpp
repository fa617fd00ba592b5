#include "screens/QvnScreenTable.h"

#include <cstring>

#include "core/QvETrace.h"
#include "core/QvnScreenName.h"
#include "screens/scr/QvnScrAlineacion.h"
#include "screens/scr/QvnScrBusquedaJugadores.h"
#include "screens/scr/QvnScrCalendario.h"
#include "screens/scr/QvnScrClasificacion.h"
#include "screens/scr/QvnScrComienzoLiga.h"
#include "screens/scr/QvnScrCortinilla.h"
#include "screens/scr/QvnScrCredits.h"
#include "screens/scr/QvnScrCuidadoLesiones.h"
#include "screens/scr/QvnScrDiaPartido.h"
#include "screens/scr/QvnScrDireccionDeportiva.h"
#include "screens/scr/QvnScrDorsales.h"
#include "screens/scr/QvnScrEditor.h"
#include "screens/scr/QvnScrEmpleados.h"
#include "screens/scr/QvnScrEntrenamiento.h"
#include "screens/scr/QvnScrEntrenamientoColectivo.h"
#include "screens/scr/QvnScrEquiposEnCompeticiones.h"
#include "screens/scr/QvnScrEstadio.h"
#include "screens/scr/QvnScrEstadisticas.h"
#include "screens/scr/QvnScrFinalCompeticion.h"
#include "screens/scr/QvnScrFinalPartido.h"
#include "screens/scr/QvnScrFinalTemporada.h"
#include "screens/scr/QvnScrFinanzas.h"
#include "screens/scr/QvnScrGameOver.h"
#include "screens/scr/QvnScrGoleadores.h"
#include "screens/scr/QvnScrHistorialManager.h"
#include "screens/scr/QvnScrJuntaDirectiva.h"
#include "screens/scr/QvnScrJuveniles.h"
#include "screens/scr/QvnScrLoadPartida.h"
#include "screens/scr/QvnScrMapaEquipos.h"
#include "screens/scr/QvnScrMercado.h"
#include "screens/scr/QvnScrMitadPartido.h"
#include "screens/scr/QvnScrNuevaPartida.h"
#include "screens/scr/QvnScrOfertasManager.h"
#include "screens/scr/QvnScrOpciones.h"
#include "screens/scr/QvnScrPantallaInicio.h"
#include "screens/scr/QvnScrPenaltis.h"
#include "screens/scr/QvnScrPerfiles.h"
#include "screens/scr/QvnScrPlantilla.h"
#include "screens/scr/QvnScrPretemporada.h"
#include "screens/scr/QvnScrPrevioPartido.h"
#include "screens/scr/QvnScrProgresoTemporadas.h"
#include "screens/scr/QvnScrPromocion.h"
#include "screens/scr/QvnScrResultados.h"
#include "screens/scr/QvnScrResumenJornada.h"
#include "screens/scr/QvnScrSorteoCompeticiones.h"
#include "screens/scr/QvnScrTacticas.h"
#include "screens/scr/QvnScrTacticasAvanzadas.h"
#include "screens/scr/QvnScrTest.h"
#include "screens/scr/QvnScrTiradores.h"
#include "screens/scr/QvnScrVerRival.h"
#include "screens/scr/QvnScrVisorEscudos.h"

namespace {
struct SScreenClass
{
    const char* m_szName;
    CQvnUIScreen* (*m_pfnCreate)(const char* name);
};

// By name; a class that serves several names is told its own.
const SScreenClass kScreenClasses[] = {
    {QvnScreenName::kDiaPartido, [](const char*) -> CQvnUIScreen* { return new CQvnScrDiaPartido; }},
    {QvnScreenName::kPantallaInicio, [](const char*) -> CQvnUIScreen* { return new CQvnScrPantallaInicio; }},
    {QvnScreenName::kNuevaPartida, [](const char*) -> CQvnUIScreen* { return new CQvnScrNuevaPartida; }},
    {QvnScreenName::kPretemporada, [](const char*) -> CQvnUIScreen* { return new CQvnScrPretemporada; }},
    {QvnScreenName::kAlineacion, [](const char* name) -> CQvnUIScreen* { return new CQvnScrAlineacion(name); }},
    {QvnScreenName::kTacticas, [](const char* name) -> CQvnUIScreen* { return new CQvnScrTacticas(name); }},
    {QvnScreenName::kAlineacionPartido, [](const char* name) -> CQvnUIScreen* { return new CQvnScrAlineacion(name); }},
    {QvnScreenName::kTacticasPartido, [](const char* name) -> CQvnUIScreen* { return new CQvnScrTacticas(name); }},
    {QvnScreenName::kVerRivalPartido, [](const char* name) -> CQvnUIScreen* { return new CQvnScrVerRival(name); }},
    {QvnScreenName::kAlineacionPrevio, [](const char* name) -> CQvnUIScreen* { return new CQvnScrAlineacion(name); }},
    {QvnScreenName::kTacticasPrevio, [](const char* name) -> CQvnUIScreen* { return new CQvnScrTacticas(name); }},
    {QvnScreenName::kVerRivalPrevio, [](const char* name) -> CQvnUIScreen* { return new CQvnScrVerRival(name); }},
    {QvnScreenName::kTacticasAvanzadas, [](const char*) -> CQvnUIScreen* { return new CQvnScrTacticasAvanzadas; }},
    {QvnScreenName::kMitadPartido, [](const char*) -> CQvnUIScreen* { return new CQvnScrMitadPartido; }},
    {QvnScreenName::kFinalPartido, [](const char*) -> CQvnUIScreen* { return new CQvnScrFinalPartido; }},
    {QvnScreenName::kPrevioPartido, [](const char*) -> CQvnUIScreen* { return new CQvnScrPrevioPartido; }},
    {QvnScreenName::kComienzoLiga, [](const char*) -> CQvnUIScreen* { return new CQvnScrComienzoLiga; }},
    {QvnScreenName::kEquiposEnCompeticiones,
     [](const char*) -> CQvnUIScreen* { return new CQvnScrEquiposEnCompeticiones; }},
    {QvnScreenName::kFinalCompeticion, [](const char*) -> CQvnUIScreen* { return new CQvnScrFinalCompeticion; }},
    {QvnScreenName::kFinalTemporada, [](const char*) -> CQvnUIScreen* { return new CQvnScrFinalTemporada; }},
    {QvnScreenName::kPromocion, [](const char*) -> CQvnUIScreen* { return new CQvnScrPromocion; }},
    {QvnScreenName::kSorteoCompeticiones, [](const char*) -> CQvnUIScreen* { return new CQvnScrSorteoCompeticiones; }},
    {QvnScreenName::kCalendario, [](const char*) -> CQvnUIScreen* { return new CQvnScrCalendario; }},
    {QvnScreenName::kResultados, [](const char*) -> CQvnUIScreen* { return new CQvnScrResultados; }},
    {QvnScreenName::kClasificacion, [](const char*) -> CQvnUIScreen* { return new CQvnScrClasificacion; }},
    {QvnScreenName::kFinanzas, [](const char*) -> CQvnUIScreen* { return new CQvnScrFinanzas; }},
    {QvnScreenName::kVerRival, [](const char* name) -> CQvnUIScreen* { return new CQvnScrVerRival(name); }},
    {QvnScreenName::kBusquedaJugadores, [](const char*) -> CQvnUIScreen* { return new CQvnScrBusquedaJugadores; }},
    {QvnScreenName::kMapaEquipos, [](const char*) -> CQvnUIScreen* { return new CQvnScrMapaEquipos; }},
    {QvnScreenName::kTiradores, [](const char*) -> CQvnUIScreen* { return new CQvnScrTiradores; }},
    {QvnScreenName::kEstadisticas, [](const char*) -> CQvnUIScreen* { return new CQvnScrEstadisticas; }},
    {QvnScreenName::kEntrenamiento, [](const char*) -> CQvnUIScreen* { return new CQvnScrEntrenamiento; }},
    {QvnScreenName::kEntrenamientoColectivo,
     [](const char*) -> CQvnUIScreen* { return new CQvnScrEntrenamientoColectivo; }},
    {QvnScreenName::kCuidadoLesiones, [](const char*) -> CQvnUIScreen* { return new CQvnScrCuidadoLesiones; }},
    {QvnScreenName::kJuntaDirectiva, [](const char*) -> CQvnUIScreen* { return new CQvnScrJuntaDirectiva; }},
    {QvnScreenName::kEstadio, [](const char*) -> CQvnUIScreen* { return new CQvnScrEstadio; }},
    {QvnScreenName::kEmpleados, [](const char*) -> CQvnUIScreen* { return new CQvnScrEmpleados; }},
    {QvnScreenName::kHistorialManager, [](const char*) -> CQvnUIScreen* { return new CQvnScrHistorialManager; }},
    {QvnScreenName::kGameOver, [](const char*) -> CQvnUIScreen* { return new CQvnScrGameOver; }},
    {QvnScreenName::kMercado, [](const char*) -> CQvnUIScreen* { return new CQvnScrMercado; }},
    {QvnScreenName::kDireccionDeportiva, [](const char*) -> CQvnUIScreen* { return new CQvnScrDireccionDeportiva; }},
    {QvnScreenName::kPlantilla, [](const char*) -> CQvnUIScreen* { return new CQvnScrPlantilla; }},
    {QvnScreenName::kJuveniles, [](const char*) -> CQvnUIScreen* { return new CQvnScrJuveniles; }},
    {QvnScreenName::kGoleadores, [](const char*) -> CQvnUIScreen* { return new CQvnScrGoleadores; }},
    {QvnScreenName::kProgresoTemporadas, [](const char*) -> CQvnUIScreen* { return new CQvnScrProgresoTemporadas; }},
    {QvnScreenName::kDorsales, [](const char*) -> CQvnUIScreen* { return new CQvnScrDorsales; }},
    {QvnScreenName::kOpciones, [](const char*) -> CQvnUIScreen* { return new CQvnScrOpciones; }},
    {QvnScreenName::kEditor, [](const char*) -> CQvnUIScreen* { return new CQvnScrEditor; }},
    {QvnScreenName::kCortinilla, [](const char*) -> CQvnUIScreen* { return new CQvnScrCortinilla; }},
    {QvnScreenName::kCredits, [](const char*) -> CQvnUIScreen* { return new CQvnScrCredits; }},
    {QvnScreenName::kPenaltis, [](const char*) -> CQvnUIScreen* { return new CQvnScrPenaltis; }},
    {QvnScreenName::kOfertasManager, [](const char*) -> CQvnUIScreen* { return new CQvnScrOfertasManager; }},
    {QvnScreenName::kResumenJornada, [](const char*) -> CQvnUIScreen* { return new CQvnScrResumenJornada; }},
    {QvnScreenName::kPerfiles, [](const char*) -> CQvnUIScreen* { return new CQvnScrPerfiles; }},
    {QvnScreenName::kTest, [](const char*) -> CQvnUIScreen* { return new CQvnScrTest; }},
    {QvnScreenName::kVisorEscudos, [](const char*) -> CQvnUIScreen* { return new CQvnScrVisorEscudos; }},
    {QvnScreenName::kLoadPartida,
     [](const char* name) -> CQvnUIScreen* { return new CQvnScrLoadPartida(name, false); }},
    {QvnScreenName::kSavePartida, [](const char* name) -> CQvnUIScreen* { return new CQvnScrLoadPartida(name, true); }},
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
