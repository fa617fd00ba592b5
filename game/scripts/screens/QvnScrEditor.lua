-- The team editor's Lua half: the country filter "countryFilter" (one button
-- per country of the game's list, in its order, and a last one for every
-- club) and the rows of the club and squad tables. The program builds the
-- rest of the screen.
require("QvnUI")

local Scr = UI.Screen("Scr_Editor")
local WHITE = Color.New(1, 1, 1, 1)

function Scr:Init()
    local screen = qvn.GetScreen("Scr_Editor")
    if not screen then
        return
    end
    local filter = UIBoxFilter.New(6, true)
    filter.name = "countryFilter"
    local countries = qvn.GetPaisesSeleccionables()
    for i, pais in ipairs(countries) do
        local button = filter:AddOption(qvn.GetNombrePais(pais))
        button.name = "editor_pais_" .. i
    end
    local all = filter:AddOption(qvn.Translate("SCR_EDITOR_TODOS"))
    all.name = "editor_pais_todos"
    filter.selected = 0
    filter:SetRelPosition(Vector2.New(40, 168))
    screen:AddElement(filter)
    -- The clubs' shields are looked at from the team editor.
    UI.OpenerButton(screen, "abrir_visor_escudos", 1500, 104,
        qvn.Translate("SCR_EDITOR_VISOR_ESCUDOS"), "Scr_VisorEscudos")
end

local function Label(parent, x, y, text, size)
    local label = UILabel.New(text or "")
    label:SetTextParamsTtf("LatoRegular", size, WHITE)
    label:ResizeToCaption()
    label:SetRelPosition(Vector2.New(x, y))
    label.enabled = false
    parent:AddElement(label)
    return label
end

local function Shade(element)
    local back = UIElement.New(0, 0, element.width, element.height - 2, "")
    local on = back:SetImageUnique("on")
    on.paint = 14
    on.color = Color.New(0, 0, 0, 0.6)
    on.borderWidth = 0
    back.enabled = false
    element:AddElement(back)
end

UI.TableFills.TableFillRow.CQvnUITablaDescEquiposEdit = function(row, element, isRow, equipo)
    if isRow then
        element.name = "editor_equipo_" .. row
    end
    Shade(element)
    if equipo then
        Label(element, 12, 8, equipo.nombre, 18).name = "editor_equipo_nombre"
    end
end

UI.TableFills.TableFillRow.CQvnUITablaDescriptorPlantillaEdit = function(row, element, isRow, jugador)
    Shade(element)
    if jugador then
        Label(element, 12, 8, jugador.nombre, 18)
    end
end
