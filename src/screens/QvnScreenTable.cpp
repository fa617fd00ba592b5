#include "screens/QvnScreenTable.h"

#include <cstring>

#include "core/QvETrace.h"
#include "core/QvnScreenName.h"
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
template <class T> CQvnUIScreen* Plain(const char*) { return new T; }
// A class that serves several names is told its own.
template <class T> CQvnUIScreen* Named(const char* name) { return new T(name); }

struct SScreenRow
{
    const char* m_szName;
    EQvnNavKind m_eNav;
    CQvnUIScreen* (*m_pfnCreate)(const char* name);
};

// One row a screen: its name, how the navigation bar serves it, its class.
const SScreenRow kScreens[] = {
    {QvnScreenName::kDiaPartido, EQvnNavKind::Hub, &Plain<CQvnScrDiaPartido>},
    {QvnScreenName::kPantallaInicio, EQvnNavKind::Menu, &Plain<CQvnScrPantallaInicio>},
    {QvnScreenName::kNuevaPartida, EQvnNavKind::NewGame, &Plain<CQvnScrNuevaPartida>},
    {QvnScreenName::kPretemporada, EQvnNavKind::Continue, &Plain<CQvnScrPretemporada>},
    {QvnScreenName::kAlineacion, EQvnNavKind::Menu, &Named<CQvnScrAlineacion>},
    {QvnScreenName::kTacticas, EQvnNavKind::Menu, &Named<CQvnScrTacticas>},
    {QvnScreenName::kAlineacionPartido, EQvnNavKind::MatchTeam, &Named<CQvnScrAlineacion>},
    {QvnScreenName::kTacticasPartido, EQvnNavKind::MatchTeam, &Named<CQvnScrTacticas>},
    {QvnScreenName::kVerRivalPartido, EQvnNavKind::MatchTeam, &Named<CQvnScrVerRival>},
    {QvnScreenName::kAlineacionPrevio, EQvnNavKind::MatchTeam, &Named<CQvnScrAlineacion>},
    {QvnScreenName::kTacticasPrevio, EQvnNavKind::MatchTeam, &Named<CQvnScrTacticas>},
    {QvnScreenName::kVerRivalPrevio, EQvnNavKind::MatchTeam, &Named<CQvnScrVerRival>},
    {QvnScreenName::kTacticasAvanzadas, EQvnNavKind::Menu, &Plain<CQvnScrTacticasAvanzadas>},
    {QvnScreenName::kMitadPartido, EQvnNavKind::MatchBreak, &Plain<CQvnScrMitadPartido>},
    {QvnScreenName::kFinalPartido, EQvnNavKind::Continue, &Plain<CQvnScrFinalPartido>},
    {QvnScreenName::kPrevioPartido, EQvnNavKind::MatchBreak, &Plain<CQvnScrPrevioPartido>},
    {QvnScreenName::kComienzoLiga, EQvnNavKind::Continue, &Plain<CQvnScrComienzoLiga>},
    {QvnScreenName::kEquiposEnCompeticiones, EQvnNavKind::Continue, &Plain<CQvnScrEquiposEnCompeticiones>},
    {QvnScreenName::kFinalCompeticion, EQvnNavKind::Continue, &Plain<CQvnScrFinalCompeticion>},
    {QvnScreenName::kFinalTemporada, EQvnNavKind::Continue, &Plain<CQvnScrFinalTemporada>},
    {QvnScreenName::kPromocion, EQvnNavKind::Continue, &Plain<CQvnScrPromocion>},
    {QvnScreenName::kSorteoCompeticiones, EQvnNavKind::Continue, &Plain<CQvnScrSorteoCompeticiones>},
    {QvnScreenName::kCalendario, EQvnNavKind::Menu, &Plain<CQvnScrCalendario>},
    {QvnScreenName::kResultados, EQvnNavKind::Menu, &Plain<CQvnScrResultados>},
    {QvnScreenName::kClasificacion, EQvnNavKind::Menu, &Plain<CQvnScrClasificacion>},
    {QvnScreenName::kFinanzas, EQvnNavKind::Menu, &Plain<CQvnScrFinanzas>},
    {QvnScreenName::kVerRival, EQvnNavKind::Menu, &Named<CQvnScrVerRival>},
    {QvnScreenName::kBusquedaJugadores, EQvnNavKind::Menu, &Plain<CQvnScrBusquedaJugadores>},
    {QvnScreenName::kMapaEquipos, EQvnNavKind::Back, &Plain<CQvnScrMapaEquipos>},
    {QvnScreenName::kTiradores, EQvnNavKind::Menu, &Plain<CQvnScrTiradores>},
    {QvnScreenName::kEstadisticas, EQvnNavKind::Menu, &Plain<CQvnScrEstadisticas>},
    {QvnScreenName::kEntrenamiento, EQvnNavKind::Menu, &Plain<CQvnScrEntrenamiento>},
    {QvnScreenName::kEntrenamientoColectivo, EQvnNavKind::Menu, &Plain<CQvnScrEntrenamientoColectivo>},
    {QvnScreenName::kCuidadoLesiones, EQvnNavKind::Menu, &Plain<CQvnScrCuidadoLesiones>},
    {QvnScreenName::kJuntaDirectiva, EQvnNavKind::Menu, &Plain<CQvnScrJuntaDirectiva>},
    {QvnScreenName::kEstadio, EQvnNavKind::Menu, &Plain<CQvnScrEstadio>},
    {QvnScreenName::kEmpleados, EQvnNavKind::Menu, &Plain<CQvnScrEmpleados>},
    {QvnScreenName::kHistorialManager, EQvnNavKind::Menu, &Plain<CQvnScrHistorialManager>},
    {QvnScreenName::kGameOver, EQvnNavKind::Continue, &Plain<CQvnScrGameOver>},
    {QvnScreenName::kMercado, EQvnNavKind::Menu, &Plain<CQvnScrMercado>},
    {QvnScreenName::kDireccionDeportiva, EQvnNavKind::Menu, &Plain<CQvnScrDireccionDeportiva>},
    {QvnScreenName::kPlantilla, EQvnNavKind::Menu, &Plain<CQvnScrPlantilla>},
    {QvnScreenName::kJuveniles, EQvnNavKind::Menu, &Plain<CQvnScrJuveniles>},
    {QvnScreenName::kGoleadores, EQvnNavKind::Menu, &Plain<CQvnScrGoleadores>},
    {QvnScreenName::kProgresoTemporadas, EQvnNavKind::Continue, &Plain<CQvnScrProgresoTemporadas>},
    {QvnScreenName::kDorsales, EQvnNavKind::Menu, &Plain<CQvnScrDorsales>},
    {QvnScreenName::kOpciones, EQvnNavKind::Menu, &Plain<CQvnScrOpciones>},
    {QvnScreenName::kEditor, EQvnNavKind::Menu, &Plain<CQvnScrEditor>},
    {QvnScreenName::kCortinilla, EQvnNavKind::Back, &Plain<CQvnScrCortinilla>},
    {QvnScreenName::kCredits, EQvnNavKind::Menu, &Plain<CQvnScrCredits>},
    {QvnScreenName::kPenaltis, EQvnNavKind::Menu, &Plain<CQvnScrPenaltis>},
    {QvnScreenName::kOfertasManager, EQvnNavKind::Continue, &Plain<CQvnScrOfertasManager>},
    {QvnScreenName::kResumenJornada, EQvnNavKind::Continue, &Plain<CQvnScrResumenJornada>},
    {QvnScreenName::kPerfiles, EQvnNavKind::Menu, &Plain<CQvnScrPerfiles>},
    {QvnScreenName::kTest, EQvnNavKind::Menu, &Plain<CQvnScrTest>},
    {QvnScreenName::kVisorEscudos, EQvnNavKind::Menu, &Plain<CQvnScrVisorEscudos>},
    {QvnScreenName::kLoadPartida, EQvnNavKind::Menu,
     [](const char* name) -> CQvnUIScreen* { return new CQvnScrLoadPartida(name, false); }},
    {QvnScreenName::kSavePartida, EQvnNavKind::Menu,
     [](const char* name) -> CQvnUIScreen* { return new CQvnScrLoadPartida(name, true); }},
    // A step of the season's end that has no screen of its own.
    {QvnScreenName::kCampeonesDeCompeticiones, EQvnNavKind::Continue, nullptr},
};

const SScreenRow* Find(const char* name)
{
    for (const SScreenRow& row : kScreens)
        if (name && std::strcmp(row.m_szName, name) == 0)
            return &row;
    return nullptr;
}
} // namespace

CQvnUIScreen* QvnCreateScreen(const char* name)
{
    const SScreenRow* row = Find(name);
    if (row && row->m_pfnCreate)
        return row->m_pfnCreate(row->m_szName);
    TracePrintf("#![Pantallas] La pantalla '%s' no tiene clase", name ? name : "");
    return nullptr;
}

EQvnNavKind QvnNavKindOf(const char* name)
{
    const SScreenRow* row = Find(name);
    return row ? row->m_eNav : EQvnNavKind::Menu;
}
