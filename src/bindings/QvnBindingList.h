#pragma once
// Every Lua group of the program, in the order it registers (no group queues
// itself from a static initialiser): the model's classes, then the
// interface's; a library
// before the enumerations that file into it ("UI" before "UI.DialogType"),
// a base class before the classes derived from it. A row names the group's
// register function, which its binding file defines, and the Lua name of
// its base class (nullptr: none). A new group is one row here; the list
// declares the function and installs the rows.
#define QVN_BINDING_GROUPS(X)                                                                                          \
    /* QvnEnums, QvnWrapCompeticion, QvnWrapJugador: the model's enumerations */                                       \
    X(QvnRegisterEnums, nullptr)                                                                                       \
    X(QvnRegisterCompetitionEnums, nullptr)                                                                            \
    X(QvnRegisterPlayerRank, nullptr)                                                                                  \
    /* QvnWrapUtils */                                                                                                 \
    X(QvnRegisterUtils, nullptr)                                                                                       \
    /* QvnWrapEquipo */                                                                                                \
    X(QvnRegisterEquipo, nullptr)                                                                                      \
    X(QvnRegisterEntrenamientoColectivo, nullptr)                                                                      \
    X(QvnRegisterItMapEquipos, nullptr)                                                                                \
    /* QvnWrapPartidoParte */                                                                                          \
    X(QvnRegisterPartePartido, nullptr)                                                                                \
    X(QvnRegisterEventoPartido, nullptr)                                                                               \
    X(QvnRegisterEventoCambio, nullptr)                                                                                \
    X(QvnRegisterMarcajes, nullptr)                                                                                    \
    X(QvnRegisterMarcajeIndividual, nullptr)                                                                           \
    /* QvnWrapCompeticion */                                                                                           \
    X(QvnRegisterCompeticion, nullptr)                                                                                 \
    X(QvnRegisterLiga, "Competicion")                                                                                  \
    X(QvnRegisterCopa, "Competicion")                                                                                  \
    X(QvnRegisterPairing, nullptr)                                                                                     \
    X(QvnRegisterStage, nullptr)                                                                                       \
    X(QvnRegisterTournament, nullptr)                                                                                  \
    X(QvnRegisterLeagueGroup, nullptr)                                                                                 \
    X(QvnRegisterEquipoLiga, nullptr)                                                                                  \
    X(QvnRegisterDraw, nullptr)                                                                                        \
    X(QvnRegisterDrawDescriptor, nullptr)                                                                              \
    X(QvnRegisterLigaEuropa, "Competicion")                                                                            \
    X(QvnRegisterCopaEuropa, "Competicion")                                                                            \
    /* QvnWrapProfile */                                                                                               \
    X(QvnRegisterProfileSeason, nullptr)                                                                               \
    X(QvnRegisterProfileCycle, nullptr)                                                                                \
    X(QvnRegisterProfile, nullptr)                                                                                     \
    /* QvnWrapBox2 */                                                                                                  \
    X(QvnRegisterBox2, nullptr)                                                                                        \
    /* QvnWrapEffectList */                                                                                            \
    X(QvnRegisterEventFunction, nullptr)                                                                               \
    X(QvnRegisterEffectList, nullptr)                                                                                  \
    /* QvnWrapJugadorContrato */                                                                                       \
    X(QvnRegisterJugadorContrato, nullptr)                                                                             \
    X(QvnRegisterItMapJugadores, nullptr)                                                                              \
    X(QvnRegisterEstadoForma, nullptr)                                                                                 \
    /* QvnWrapFinanzasRegistros */                                                                                     \
    X(QvnRegisterIngresosGastos, nullptr)                                                                              \
    X(QvnRegisterIngresoVentaCesion, nullptr)                                                                          \
    X(QvnRegisterCredito, nullptr)                                                                                     \
    X(QvnRegisterGastoSalarioJugador, nullptr)                                                                         \
    X(QvnRegisterGastoContratoJugador, nullptr)                                                                        \
    X(QvnRegisterGastoLesion, nullptr)                                                                                 \
    X(QvnRegisterGastoEstadio, nullptr)                                                                                \
    X(QvnRegisterIngresoTaquilla, nullptr)                                                                             \
    X(QvnRegisterIngresoInternacional, nullptr)                                                                        \
    X(QvnRegisterIngresoSponsor, nullptr)                                                                              \
    X(QvnRegisterIngresoCredito, nullptr)                                                                              \
    X(QvnRegisterGastoCredito, nullptr)                                                                                \
    X(QvnRegisterGastoSalarioEmpleado, nullptr)                                                                        \
    /* QvnWrapPartido */                                                                                               \
    X(QvnRegisterPartido, nullptr)                                                                                     \
    /* QvnWrapEmpleados */                                                                                             \
    X(QvnRegisterEmpleado, nullptr)                                                                                    \
    X(QvnRegisterTecnico, "Empleado")                                                                                  \
    X(QvnRegisterPreparador, "Empleado")                                                                               \
    X(QvnRegisterMedico, "Empleado")                                                                                   \
    X(QvnRegisterDirector, "Empleado")                                                                                 \
    /* QvnWrapUser */                                                                                                  \
    X(QvnRegisterUser, nullptr)                                                                                        \
    X(QvnRegisterUserValoracion, nullptr)                                                                              \
    /* QvnWrapSIP */                                                                                                   \
    X(QvnRegisterSIP, nullptr)                                                                                         \
    X(QvnRegisterSIPMessage, nullptr)                                                                                  \
    X(QvnRegisterSteam, nullptr)                                                                                       \
    /* QvnWrapVector */                                                                                                \
    X(QvnRegisterVector2, nullptr)                                                                                     \
    /* QvnWrapJugador */                                                                                               \
    X(QvnRegisterJugador, nullptr)                                                                                     \
    /* QvnWrapCalendario */                                                                                            \
    X(QvnRegisterCalendario, nullptr)                                                                                  \
    /* QvnWrapMain */                                                                                                  \
    X(QvnRegisterMain, nullptr)                                                                                        \
    /* QvnWrapFinanzas */                                                                                              \
    X(QvnRegisterFinanzas, nullptr)                                                                                    \
    /* QvnWrapTactica */                                                                                               \
    X(QvnRegisterTactica, nullptr)                                                                                     \
    X(QvnRegisterPlayerPos, nullptr)                                                                                   \
    /* QvnWrapColor */                                                                                                 \
    X(QvnRegisterColor, nullptr)                                                                                       \
    /* QvnWrapMoral */                                                                                                 \
    X(QvnRegisterMoral, nullptr)                                                                                       \
    /* QvnWrapPuntuacionFutbolista */                                                                                  \
    X(QvnRegisterPuntuacionFutbolista, nullptr)                                                                        \
    /* QvnWrapCansancio */                                                                                             \
    X(QvnRegisterCansancio, nullptr)                                                                                   \
    /* QvnWrapDate */                                                                                                  \
    X(QvnRegisterDate, nullptr)                                                                                        \
    /* QvnLua2JObject */                                                                                               \
    X(QvnRegisterLua2JObject, nullptr)                                                                                 \
    /* QvnWrapUI */                                                                                                    \
    X(QvnRegisterUI, nullptr)                                                                                          \
    X(QvnRegisterUIQvn, nullptr)                                                                                       \
    X(QvnRegisterQvnImageAtlas, nullptr)                                                                               \
    /* QvnWrapUIAnim */                                                                                                \
    X(QvnRegisterAnim, nullptr)                                                                                        \
    X(QvnRegisterAnimSequencer, nullptr)                                                                               \
    X(QvnRegisterAnimSequencerSequencial, "AnimSequencer")                                                             \
    X(QvnRegisterAnimSequencerParallel, "AnimSequencer")                                                               \
    X(QvnRegisterAnimSequencerLoop, "AnimSequencer")                                                                   \
    X(QvnRegisterAnimSequencerAtomic, "AnimSequencer")                                                                 \
    X(QvnRegisterAnimPropertyBase, nullptr)                                                                            \
    X(QvnRegisterAnimCallback, nullptr)                                                                                \
    /* QvnWrapUIControls */                                                                                            \
    X(QvnRegisterUIButton, "UIElement")                                                                                \
    X(QvnRegisterUICheckBox, "UIElement")                                                                              \
    X(QvnRegisterUIFrame, "UIElement")                                                                                 \
    X(QvnRegisterUIIcon, "UIElement")                                                                                  \
    X(QvnRegisterUILabel, "UIElement")                                                                                 \
    X(QvnRegisterUIInputText, "UIElement")                                                                             \
    X(QvnRegisterUIWindow, "UIElement")                                                                                \
    X(QvnRegisterUIMovie, "UIElement")                                                                                 \
    /* QvnWrapUIControlsQvn */                                                                                         \
    X(QvnRegisterUIScreen, "UIElement")                                                                                \
    X(QvnRegisterUICompositeButton, "UIButton")                                                                        \
    X(QvnRegisterEStyle, nullptr)                                                                                      \
    X(QvnRegisterUIRoundButton, "UICompositeButton")                                                                   \
    X(QvnRegisterEIcon, nullptr)                                                                                       \
    X(QvnRegisterUIBoxButton, "UIButton")                                                                              \
    X(QvnRegisterUIAccordion, "UIElement")                                                                             \
    X(QvnRegisterUIBoxFilter, "UIElement")                                                                             \
    X(QvnRegisterUIShine, "UIElement")                                                                                 \
    X(QvnRegisterUIDropdown, "UIElement")                                                                              \
    X(QvnRegisterUIEditLabel, "UIElement")                                                                             \
    X(QvnRegisterUIEditPlayerName, "UIEditLabel")                                                                      \
    X(QvnRegisterUIInputOption, "UILabel")                                                                             \
    X(QvnRegisterUIInputMoney, "UILabel")                                                                              \
    X(QvnRegisterUIInputPlayer, "UILabel")                                                                             \
    X(QvnRegisterUIScrollFrame, "UIFrame")                                                                             \
    X(QvnRegisterUIFilterSelector, "UIElement")                                                                        \
    X(QvnRegisterUILockedFrame, "UIElement")                                                                           \
    X(QvnRegisterUIProgressCircle, "UIElement")                                                                        \
    X(QvnRegisterUIProgressPower, "UIElement")                                                                         \
    X(QvnRegisterUIProgressGradient, "UIElement")                                                                      \
    X(QvnRegisterUIShieldType, nullptr)                                                                                \
    X(QvnRegisterUIShield, "UIIcon")                                                                                   \
    X(QvnRegisterUISlider, "UIElement")                                                                                \
    X(QvnRegisterUIHeaderType, nullptr)                                                                                \
    X(QvnRegisterUIFrameType, nullptr)                                                                                 \
    X(QvnRegisterUITableFrame, "UIFrame")                                                                              \
    X(QvnRegisterUIDialogType, nullptr)                                                                                \
    X(QvnRegisterUIDialog, "UIWindow")                                                                                 \
    X(QvnRegisterUIInputDialog, "UIWindow")                                                                            \
    X(QvnRegisterUIMiniCampo, "UIIcon")                                                                                \
    X(QvnRegisterUIMiniShirt, "UIElement")                                                                             \
    X(QvnRegisterUIBigShirt, "UIElement")                                                                              \
    X(QvnRegisterUIMoral, "UIElement")                                                                                 \
    X(QvnRegisterUITeamBackFrame, "UIIcon")                                                                            \
    X(QvnRegisterUITeamDetailFrame, "UIIcon")                                                                          \
    X(QvnRegisterUIMediaJugador, "UIElement")                                                                          \
    X(QvnRegisterUITeamTagStyle, nullptr)                                                                              \
    X(QvnRegisterUITeamTag, "UIFrame")                                                                                 \
    X(QvnRegisterUITeamTagOld, "UIElement")                                                                            \
    X(QvnRegisterUISelectorEquipo, "UIElement")                                                                        \
    X(QvnRegisterUITabla, "UIElement")                                                                                 \
    X(QvnRegisterUIPropBar, "UIElement")                                                                               \
    X(QvnRegisterUIFlag, "UIIcon")                                                                                     \
    X(QvnRegisterUITFrameWindow, "UIWindow")                                                                           \
    X(QvnRegisterPlayerWindowWrapper, "UITFrameWindow")                                                                \
    X(QvnRegisterUIFinanceGraph, "UIElement")                                                                          \
    X(QvnRegisterUIBoxWindow, "UIWindow")                                                                              \
    X(QvnRegisterUIRowFrame, "UIFrame")                                                                                \
    X(QvnRegisterUICampoDemarcaciones, "UIElement")                                                                    \
    /* QvnWrapUIElement */                                                                                             \
    X(QvnRegisterEAlign, nullptr)                                                                                      \
    X(QvnRegisterUIElement, nullptr)                                                                                   \
    X(QvnRegisterUIPosHelper, nullptr)                                                                                 \
    X(QvnRegisterUIImageHelper, nullptr)                                                                               \
    /* QvnWrapUIImage */                                                                                               \
    X(QvnRegisterPaint, nullptr)                                                                                       \
    X(QvnRegisterUIImage, nullptr)

#define QVN_DECLARE_BINDING_GROUP(fn, base) void fn();
QVN_BINDING_GROUPS(QVN_DECLARE_BINDING_GROUP)
#undef QVN_DECLARE_BINDING_GROUP
