-- The injuries screen's Lua half: the rows of the injured table (name, line,
-- the days out, a treat button) and the treatment places (the treated
-- player and an untreat button). The buttons tell the program through the
-- table's events "tratar_lesionado" and "destratar_tratado", with the
-- player's squad index in the table's attribute "Titularidad".
local C = require("screens.QvnClubScreens")

local SLOT_FREE = Color.New(0, 0, 0, 0.5)
local SLOT_TAKEN = Color.New(0.08, 0.25, 0.28, 0.95)

local function Tell(element, event, jugador)
    local tabla = C.TableOf(element)
    if tabla and jugador then
        tabla:SetAttr("Titularidad", jugador.titularidad)
        tabla:ExecuteCallback(event)
    end
end

UI.TableFills.TableFillRow.CQvnUILesionadosDescriptor = function(row, element, isFrame, jugador, equipo, status)
    if not jugador then
        return
    end
    if isFrame then
        element.name = "lesionado_" .. jugador.id
    end
    C.Cell(element, "dorsal", 100, 40, tostring(jugador.dorsal))
    C.Cell(element, "nombre", 150, 300, jugador.nombre, C.WHITE)
    C.Cell(element, "demarcacion", 460, 160, qvn.GetNombrePosicion(jugador.posicion))
    C.Cell(element, "dias", 630, 170, status and status.text or tostring(jugador.diasLesionado), C.RED, 14)
    if isFrame then
        C.Button(element, "tratar_" .. jugador.id, 820, 4, 110, 29, C.T("SCR_LESIONADOS_TRATAR"), function()
            Tell(element, "tratar_lesionado", jugador)
        end)
    end
end

UI.TableFills.TableFillRow.CQvnUITratadosDescriptor = function(row, element, isFrame, jugador, slot)
    C.Panel(element, 0, 0, element.width, element.height, jugador and SLOT_TAKEN or SLOT_FREE)
    if not jugador then
        C.Label(element, 12, 50, C.T("SCR_LESIONADOS_PLAZA_LIBRE"), 14, C.DIM)
        return
    end
    local number = C.Label(element, 10, 8, tostring(jugador.dorsal), 24, C.WHITE, "LatoBlack")
    local name = C.Label(element, 10, 48, jugador.nombre, 13, C.GREY)
    name.width = element.width - 16
    name:ShortenCaption()
    C.Label(element, 10, 70, tostring(jugador.diasLesionado) .. " " .. C.T("SCR_LESIONADOS_DIAS"), 13, C.RED)
    if isFrame then
        name.name = "tratado_" .. jugador.id
        number.name = "tratado_dorsal_" .. slot
        C.Button(element, "destratar_" .. slot, 10, 94, 124, 24, C.T("SCR_LESIONADOS_DESTRATAR"), function()
            Tell(element, "destratar_tratado", jugador)
        end)
    end
end
