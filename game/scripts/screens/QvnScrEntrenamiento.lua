-- The training screen's Lua half: the rows of its tables. The program builds
-- the six group panels, their places and the two squad tables; a squad row
-- shows the player and an injury that keeps him out, a place shows its player or that
-- it is free.
local C = require("screens.QvnClubScreens")

local PLACE_FREE = Color.New(0, 0, 0, 0.5)
local PLACE_TAKEN = Color.New(0.12, 0.2, 0.3, 0.9)

local function SquadRow(row, element, isFrame, jugador, equipo)
    if not jugador then
        return
    end
    if isFrame then
        element.name = "entrenar_jugador_" .. jugador.id
    end
    C.Cell(element, "dorsal", 20, 40, tostring(jugador.dorsal))
    C.Cell(element, "nombre", 70, 300, jugador.nombre, C.WHITE)
    C.Cell(element, "demarcacion", 380, 170, qvn.GetNombreDemarcacion(jugador.defaultDemarcacion))
    if jugador.diasLesionado > 0 then
        C.Cell(element, "lesion", 560, 190, C.T("SCR_ENTRENAMIENTO_LESIONADO"), C.RED, 14)
    end
end

UI.TableFills.TableFillRow.CQvnUIPlantillaDescriptor = SquadRow

UI.TableFills.TableFillHeader.CQvnUIPlantillaDescriptor = function(tabla)
    local header = UIElement.New(20, 0, 500, 35, string.upper(C.T("SCR_ENTRENAMIENTO_PLANTILLA")))
    header:SetTextParamsTtf("LatoRegular", 14, C.DIM)
    header:SetTextGravity(16, 1)
    header.enabled = false
    tabla:AddElement(header)
end

-- A place: a box, the player's short name and number on it, or "free".
UI.TableFills.TableFillRow.CQvnUIEntrenamientoEspecificoDescriptor = function(row, element, isFrame, jugador, plaza,
                                                                               grupo)
    C.Panel(element, 0, 0, element.width, element.height, jugador and PLACE_TAKEN or PLACE_FREE)
    if not jugador then
        C.Label(element, 10, 34, C.T("SCR_ENTRENAMIENTO_PLAZA_LIBRE"), 14, C.DIM)
        return
    end
    local number = C.Label(element, 8, 6, tostring(jugador.dorsal), 22, C.WHITE, "LatoBlack")
    local name = C.Label(element, 8, 50, jugador.nombre, 13, C.GREY)
    name.width = element.width - 12
    name:ShortenCaption()
    if isFrame then
        name.name = "entrenando_" .. jugador.id
        number.name = "entrenando_dorsal_" .. grupo .. "_" .. plaza
    end
end
