-- The manager-offers screen's Lua half: the rows of the two club lists (the
-- offers and the manager's own club) and of the chosen slot, and the text that
-- tells him when nobody calls. The program draws the offers, runs the drags
-- and takes the club in the slot on continue. Each row's "escudo" gets the
-- club's shield from the program.
require("QvnUI")

local Scr = UI.Screen("Scr_OfertasManager")

local Parts = require("QvnScreenParts")
local WHITE, GREY, BLUE, T, Label = Parts.WHITE, Parts.GREY, Parts.BLUE, Parts.T, Parts.Label

local function Panel(parent, width, height, colour)
    local panel = Parts.Panel(parent, 0, 0, width, height, colour)
    panel.enabled = false
    return panel
end

-- The club's card in a row: its shield's place, its name, its country and division, its tier.
local function ClubCard(element, equipo, width, height, highlighted)
    Panel(element, width, height, highlighted and Color.New(0.18, 0.05, 0.05, 0.9) or Color.New(0.08, 0.08, 0.08, 0.9))
    local holder = UIElement.New(16, (height - 80) / 2, 80, 80, "")
    holder.name = "escudo"
    holder.enabled = false
    element:AddElement(holder)
    Label(element, 112, height / 2 - 30, string.upper(equipo.nombre or ""), 24, WHITE, "LatoBlack")
    local division = T("SCR_MAPA_EQUIPOS_DIVISION_" .. ((equipo.division or 0) + 1))
    Label(element, 112, height / 2 + 6, qvn.GetNombrePais(equipo.pais) .. " - " .. division, 18, GREY)
end

-- Nobody calls: the notice in the current-club panel shows only when both lists are empty.
function Scr:Init()
    local screen = qvn.GetScreen("Scr_OfertasManager")
    if not screen then
        return
    end
    local none = screen:GetChild("sin_oferta")
    if none then
        none.visible = (screen:GetAttr("num_ofertas", "number") or 0) == 0 and (screen:GetAttr("mantiene", "number") or 0) == 0
    end
end

UI.TableFills.TableFillRow.CQvnUISelOfertaDescriptor = function(row, element, isRow, equipo, draggable)
    if not equipo then
        return
    end
    if isRow then
        element.name = "oferta_" .. equipo.id
    end
    ClubCard(element, equipo, element.width, element.height, not draggable)
end

UI.TableFills.TableFillRow.CQvnUISlotOfertaDescriptor = function(row, element, isRow, empty, wait, slot, equipo,
                                                                  profileName, noClub, noChoice)
    if isRow then
        element.name = "slot_oferta"
    end
    if empty or not equipo then
        Panel(element, 342, 91, Color.New(0, 0, 0, 0.35))
        Label(element, 16, 32, T("SCR_OFERTAS_MANAGER_ARRASTRA"), 18, GREY)
        return
    end
    ClubCard(element, equipo, 342, 91, false)
    if profileName and profileName ~= "" then
        Label(element, 112, 4, profileName, 14, BLUE)
    end
end
