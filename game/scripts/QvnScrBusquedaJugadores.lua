-- The player search's Lua half: the rows of its two tables, the results of
-- the sporting director's search and the manager's tracking list (the
-- footballer, his position, age, club, quality, wage and release clause),
-- and their headers. The program builds the screen, the criteria and the
-- drags between the tables.
require("QvnUI")

UI.Screen("Scr_BusquedaJugadores")

local Parts = require("QvnScreenParts")
local WHITE, GREY, BLUE, T = Parts.WHITE, Parts.GREY, Parts.BLUE, Parts.T

-- The columns: x, width, the header's key (the market's texts) and the field its header sorts by.
local COLUMNS = {
    {x = 16, width = 330, key = "SCR_MERCADO_COL_NOMBRE", field = "nombre"},
    {x = 350, width = 100, key = "SCR_MERCADO_COL_DEMARCACION", field = "demarcacion"},
    {x = 454, width = 60, key = "SCR_MERCADO_COL_EDAD", field = "edad"},
    {x = 518, width = 260, key = "SCR_MERCADO_COL_EQUIPO", field = "equipo"},
    {x = 782, width = 80, key = "SCR_MERCADO_COL_CALIDAD", field = "calidad"},
    {x = 866, width = 140, key = "SCR_MERCADO_COL_FICHA", field = "ficha"},
    {x = 1010, width = 150, key = "SCR_MERCADO_COL_CLAUSULA", field = "rescision"},
}

-- A cell named after its column's field, as its header is.
local function Cell(parent, column, text, colour, font, size)
    local label = UILabel.New(text or "")
    label.name = column.field
    label:SetTextParamsTtf(font or "LatoRegular", size or 18, colour or GREY)
    label:SetRelPosition(Vector2.New(column.x, 0))
    label.width = column.width
    label.height = parent.height
    label:SetTextGravity(16, 1)
    label.enabled = false
    parent:AddElement(label)
    return label
end

local function Money(amount)
    amount = math.floor((amount or 0) / 1000 + 0.5)
    return tostring(amount) .. " K"
end

local function Header(tabla)
    if not tabla then
        return
    end
    for _, column in ipairs(COLUMNS) do
        Parts.SortHeader(tabla, column.x, column.width, string.upper(T(column.key)), column.field, BLUE, "LatoBlack", 16)
    end
end

-- A row of either table, named by the table's prefix and its index.
local function Row(prefix)
    return function(row, element, isRow, jugador)
        if not jugador or not isRow then
            return
        end
        element.name = prefix .. row
        local back = UIElement.New(0, 0, element.width, element.height, "")
        local on = back:SetImageUnique("on")
        on.paint = 14
        on.color = (row % 2 == 0) and Color.New(0, 0, 0, 0.55) or Color.New(0, 0, 0, 0.35)
        on.borderWidth = 0
        back.enabled = false
        element:AddElement(back)
        local equipo = jugador.equipo
        local contrato = jugador.contrato
        Cell(element, COLUMNS[1], jugador.nombre, WHITE, "LatoBlack")
        Cell(element, COLUMNS[2], qvn.GetNombrePosicion(jugador.posicion))
        Cell(element, COLUMNS[3], tostring(jugador.edad))
        Cell(element, COLUMNS[4], equipo and equipo.nombre or "")
        Cell(element, COLUMNS[5], tostring(math.floor((jugador.calidad or 0) * 100 + 0.5)))
        Cell(element, COLUMNS[6], Money(contrato and contrato.fichaAnual))
        Cell(element, COLUMNS[7], Money(contrato and contrato.clausulaRescision))
    end
end

UI.TableFills.TableFillHeader.CQvnUITablaDescBusquedaJugadores = Header
UI.TableFills.TableFillHeader.CQvnUITablaDescTracking = Header
UI.TableFills.TableFillRow.CQvnUITablaDescBusquedaJugadores = Row("fila_busqueda_")
UI.TableFills.TableFillRow.CQvnUITablaDescTracking = Row("fila_tracking_")
