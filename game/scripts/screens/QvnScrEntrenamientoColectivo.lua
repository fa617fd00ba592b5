-- The collective-training screen's Lua half: its heading and the faces of
-- the session cards and places. A normal card shows its day (the day of the
-- month and the weekday); an extra card shows that it is one; a used card is
-- dimmed. A place shows the day of its session, or that it is free.
local C = require("screens.QvnClubScreens")

local CARD = Color.New(0.1, 0.25, 0.15, 0.95)
local CARD_EXTRA = Color.New(0.3, 0.22, 0.05, 0.95)
local USED = Color.New(0.1, 0.1, 0.1, 0.6)
local FREE = Color.New(0, 0, 0, 0.5)

local function WeekdayText(weekday)
    return C.T("SCR_ENTRENAMIENTO_COLECTIVO_DIA_" .. tostring(weekday or 7))
end

local Scr = UI.Screen("Scr_EntrenamientoColectivo")
function Scr:Init()
    local screen = C.Screen("Scr_EntrenamientoColectivo")
    if not screen then
        return
    end
    local heading = C.Label(screen, 182, 240, string.upper(C.T("SCR_ENTRENAMIENTO_COLECTIVO_SESIONES")), 28,
        C.WHITE, "LatoBlack")
    heading.name = "colectivo_titulo"
end

UI.TableFills.TableFillRow.CQvnUIEntrenamientoSesionDescriptor = function(row, element, isFrame, extra, used, day,
                                                                           weekday, position)
    C.Panel(element, 0, 0, element.width, element.height, used and USED or (extra and CARD_EXTRA or CARD))
    if isFrame then
        element.name = extra and ("colectivo_carta_extra_" .. (used and "usada" or "libre"))
            or ("colectivo_carta_dia_" .. tostring(position))
    end
    if extra then
        C.Label(element, 10, 30, C.T("SCR_ENTRENAMIENTO_COLECTIVO_EXTRA"), 16, used and C.DIM or C.WHITE, "LatoBlack")
        return
    end
    C.Label(element, 10, 8, tostring(day), 28, used and C.DIM or C.WHITE, "LatoBlack")
    C.Label(element, 10, 52, WeekdayText(weekday), 14, used and C.DIM or C.GREY)
end

UI.TableFills.TableFillRow.CQvnUIEntrenamientoColectivoDescriptor = function(row, element, isFrame, extra, assigned,
                                                                              day, weekday, position)
    C.Panel(element, 0, 0, element.width, element.height, assigned and (extra and CARD_EXTRA or CARD) or FREE)
    if not assigned then
        C.Label(element, 12, 48, C.T("SCR_ENTRENAMIENTO_COLECTIVO_LIBRE"), 14, C.DIM)
        return
    end
    if extra then
        C.Label(element, 12, 44, C.T("SCR_ENTRENAMIENTO_COLECTIVO_EXTRA"), 18, C.WHITE, "LatoBlack")
    elseif day then
        C.Label(element, 12, 10, tostring(day), 32, C.WHITE, "LatoBlack")
        C.Label(element, 12, 64, WeekdayText(weekday), 14, C.GREY)
    end
end
