#pragma once
// The screens' names: the game core registers its screens under them, the
// screens ask for one another by them, and the scripts name a screen's Lua
// half by the same text. kSimulador is the 3-D match; kCartera and
// kCampeonesDeCompeticiones have a title or a navigation kind but no screen.
namespace QvnScreenName {
inline constexpr char kAlineacion[] = "Scr_Alineacion";
inline constexpr char kAlineacionPartido[] = "Scr_AlineacionPartido";
inline constexpr char kAlineacionPrevio[] = "Scr_AlineacionPrevio";
inline constexpr char kBusquedaJugadores[] = "Scr_BusquedaJugadores";
inline constexpr char kCalendario[] = "Scr_Calendario";
inline constexpr char kCampeonesDeCompeticiones[] = "Scr_CampeonesDeCompeticiones";
inline constexpr char kCartera[] = "Scr_Cartera";
inline constexpr char kClasificacion[] = "Scr_Clasificacion";
inline constexpr char kComienzoLiga[] = "Scr_ComienzoLiga";
inline constexpr char kCortinilla[] = "Scr_Cortinilla";
inline constexpr char kCredits[] = "Scr_Credits";
inline constexpr char kCuidadoLesiones[] = "Scr_CuidadoLesiones";
inline constexpr char kDiaPartido[] = "Scr_DiaPartido";
inline constexpr char kDireccionDeportiva[] = "Scr_DireccionDeportiva";
inline constexpr char kDorsales[] = "Scr_Dorsales";
inline constexpr char kEditor[] = "Scr_Editor";
inline constexpr char kEmpleados[] = "Scr_Empleados";
inline constexpr char kEntrenamiento[] = "Scr_Entrenamiento";
inline constexpr char kEntrenamientoColectivo[] = "Scr_EntrenamientoColectivo";
inline constexpr char kEquiposEnCompeticiones[] = "Scr_EquiposEnCompeticiones";
inline constexpr char kEstadio[] = "Scr_Estadio";
inline constexpr char kEstadisticas[] = "Scr_Estadisticas";
inline constexpr char kFinalCompeticion[] = "Scr_FinalCompeticion";
inline constexpr char kFinalPartido[] = "Scr_FinalPartido";
inline constexpr char kFinalTemporada[] = "Scr_FinalTemporada";
inline constexpr char kFinanzas[] = "Scr_Finanzas";
inline constexpr char kGameOver[] = "Scr_GameOver";
inline constexpr char kGoleadores[] = "Scr_Goleadores";
inline constexpr char kHistorialManager[] = "Scr_HistorialManager";
inline constexpr char kJuntaDirectiva[] = "Scr_JuntaDirectiva";
inline constexpr char kJuveniles[] = "Scr_Juveniles";
inline constexpr char kLoadPartida[] = "Scr_LoadPartida";
inline constexpr char kMapaEquipos[] = "Scr_MapaEquipos";
inline constexpr char kMercado[] = "Scr_Mercado";
inline constexpr char kMitadPartido[] = "Scr_MitadPartido";
inline constexpr char kNuevaPartida[] = "Scr_NuevaPartida";
inline constexpr char kOfertasManager[] = "Scr_OfertasManager";
inline constexpr char kOpciones[] = "Scr_Opciones";
inline constexpr char kPantallaInicio[] = "Scr_PantallaInicio";
inline constexpr char kPenaltis[] = "Scr_Penaltis";
inline constexpr char kPerfiles[] = "Scr_Perfiles";
inline constexpr char kPlantilla[] = "Scr_Plantilla";
inline constexpr char kPretemporada[] = "Scr_Pretemporada";
inline constexpr char kPrevioPartido[] = "Scr_PrevioPartido";
inline constexpr char kProgresoTemporadas[] = "Scr_ProgresoTemporadas";
inline constexpr char kPromocion[] = "Scr_Promocion";
inline constexpr char kResultados[] = "Scr_Resultados";
inline constexpr char kResumenJornada[] = "Scr_ResumenJornada";
inline constexpr char kSavePartida[] = "Scr_SavePartida";
inline constexpr char kSimulador[] = "Scr_Simulador";
inline constexpr char kSorteoCompeticiones[] = "Scr_SorteoCompeticiones";
inline constexpr char kTacticas[] = "Scr_Tacticas";
inline constexpr char kTacticasAvanzadas[] = "Scr_TacticasAvanzadas";
inline constexpr char kTacticasPartido[] = "Scr_TacticasPartido";
inline constexpr char kTacticasPrevio[] = "Scr_TacticasPrevio";
inline constexpr char kTest[] = "Scr_Test";
inline constexpr char kTiradores[] = "Scr_Tiradores";
inline constexpr char kVerRival[] = "Scr_VerRival";
inline constexpr char kVerRivalPartido[] = "Scr_VerRivalPartido";
inline constexpr char kVerRivalPrevio[] = "Scr_VerRivalPrevio";
inline constexpr char kVisorEscudos[] = "Scr_VisorEscudos";
} // namespace QvnScreenName
