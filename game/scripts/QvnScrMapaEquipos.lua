-- The team map's browser, which both the map screen and the preseason's club
-- selector build on the map element: the country list
-- ("dropdown_countries"), the close button ("close"), the country's name
-- ("label_country"), the six competition buttons ("comp_0" to "comp_5") and
-- thirty places for clubs ("team_shield_0" to "_29", each with its name
-- "team_name_0" to "_29"). The program finds them by name, fills them and
-- handles their clicks. AddTeamQuality writes a club's quality into a frame
-- (the shields' tooltip).
require("QvnUI")

local Pre = UI.Screen("Scr_Pretemporada")
UI.Screen("Scr_MapaEquipos")

local Parts = require("QvnScreenParts")
local WHITE, BLUE, Label = Parts.WHITE, Parts.BLUE, Parts.Label

local COLUMNS, ROWS = 6, 5
local CELL_W, CELL_H = 123, 136

function Pre.InitSelectorEquipos(map)
    if not map then
        return
    end
    local back = Parts.Panel(map, 1080, 112, 790, 930, Color.New(0, 0, 0, 0.73333335))
    back.name = "fondo_selector"
    back.enabled = false

    local country = Label(map, 1104, 128, "", 40, WHITE, "LatoBlack")
    country.name = "label_country"
    country.width = 560
    country.height = 48

    local close = UIBoxButton.New(Parts.T("SCR_MAPA_EQUIPOS_CERRAR"), false, false, EIcon.E_CLOSE)
    close.name = "close"
    close:SetRelPosition(Vector2.New(1846 - close.width, 130))
    map:AddElement(close)

    local list = UIDropdown.New(360, 360, 420)
    list.name = "dropdown_countries"
    list:SetRelPosition(Vector2.New(1104, 192))
    map:AddElement(list)

    for i = 0, 5 do
        local button = UIBoxButton.New("", false, false)
        button.name = "comp_" .. i
        button:SetAttr("index", i)
        button.width = 118
        button:SetRelPosition(Vector2.New(1104 + i * 124, 252))
        map:AddElement(button)
    end

    local clubs = UIElement.New(1104, 312, COLUMNS * CELL_W, ROWS * CELL_H, "")
    clubs.name = "equipos"
    map:AddElement(clubs)
    for n = 0, COLUMNS * ROWS - 1 do
        local x = (n % COLUMNS) * CELL_W
        local y = math.floor(n / COLUMNS) * CELL_H
        local shield = UIElement.New(x + (CELL_W - 84) / 2, y + 4, 84, 84, "")
        shield.name = "team_shield_" .. n
        shield.visible = false
        clubs:AddElement(shield)
        local name = Label(clubs, x + 2, y + 92, "", 13, WHITE, "LatoBlack")
        name.name = "team_name_" .. n
        name.width = CELL_W - 4
        name.height = 36
        name:SetTextGravity(1, 2)
    end
end

-- A club's quality in the frame: its name, then its tier and its squad's quality from y on.
function AddTeamQuality(frame, equipo, x, y)
    if not frame or not equipo then
        return
    end
    Label(frame, x or 0, 0, string.upper(equipo.nombre or ""), 18, WHITE, "LatoBlack")
    local tier = string.sub("ABCDEFGHIJ", (equipo.tipo or 0) + 1, (equipo.tipo or 0) + 1)
    local quality = math.floor((equipo.calidad or 0) * 100 + 0.5)
    Label(frame, x or 0, y or 40, tier .. "  " .. tostring(quality), 16, BLUE)
end
