-- The transfer market's Lua half: the rows of the market table (the
-- footballer, his position, age, club, quality, wage, release clause, his live
-- offers and weeks on the market) and its header. The program builds the
-- table, the filter and the pointed-row panel, and opens the player window on
-- a click.
require("QvnUI")

local Scr = UI.Screen("Scr_Mercado")

local Parts = require("QvnScreenParts")
local WHITE, GREY, BLUE, T = Parts.WHITE, Parts.GREY, Parts.BLUE, Parts.T

local function Cell(parent, x, width, text, colour, font, size)
    local label = UILabel.New(text or "")
    label:SetTextParamsTtf(font or "LatoRegular", size or 18, colour or GREY)
    label:SetRelPosition(Vector2.New(x, 0))
    label.width = width
    label.height = parent.height
    label:SetTextGravity(16, 1)
    label.enabled = false
    parent:AddElement(label)
    return label
end

-- The columns: x, width, the header's key and the field its header sorts by.
local COLUMNS = {
    {x = 16, width = 330, key = "SCR_MERCADO_COL_NOMBRE", field = "nombre"},
    {x = 350, width = 90, key = "SCR_MERCADO_COL_DEMARCACION", field = "demarcacion"},
    {x = 444, width = 60, key = "SCR_MERCADO_COL_EDAD", field = "edad"},
    {x = 508, width = 250, key = "SCR_MERCADO_COL_EQUIPO", field = "equipo"},
    {x = 762, width = 80, key = "SCR_MERCADO_COL_CALIDAD", field = "calidad"},
    {x = 846, width = 140, key = "SCR_MERCADO_COL_FICHA", field = "ficha"},
    {x = 990, width = 140, key = "SCR_MERCADO_COL_CLAUSULA", field = "rescision"},
    {x = 1134, width = 60, key = "SCR_MERCADO_COL_OFERTAS", field = "ofertas"},
    {x = 1198, width = 70, key = "SCR_MERCADO_COL_SEMANAS", field = "semanas"},
}

local function Money(amount)
    amount = math.floor((amount or 0) / 1000 + 0.5)
    return tostring(amount) .. " K"
end

UI.TableFills.TableFillHeader.CQvnUITablaDescriptorMercado = function(tabla)
    if not tabla then
        return
    end
    -- The program lists the market by position: the arrow starts on that column.
    for _, column in ipairs(COLUMNS) do
        Parts.SortHeader(tabla, column.x, column.width, string.upper(T(column.key)), column.field, BLUE, "LatoBlack", 16)
    end
    tabla:SetDefaultCampo(1, true)
end

UI.TableFills.TableFillRow.CQvnUITablaDescriptorMercado = function(row, element, isRow, jugador, ofertas, semanas)
    if not jugador then
        return
    end
    if not isRow then
        return
    end
    element.name = "fila_mercado_" .. row
    local back = UIElement.New(0, 0, element.width, element.height, "")
    local on = back:SetImageUnique("on")
    on.paint = 14
    on.color = (row % 2 == 0) and Color.New(0, 0, 0, 0.55) or Color.New(0, 0, 0, 0.35)
    on.borderWidth = 0
    back.enabled = false
    element:AddElement(back)
    local equipo = jugador.equipo
    local contrato = jugador.contrato
    local texts = {
        {jugador.nombre, WHITE, "LatoBlack"},
        {qvn.GetNombrePosicion(jugador.posicion)},
        {tostring(jugador.edad)},
        {equipo and equipo.nombre or ""},
        {tostring(math.floor((jugador.calidad or 0) * 100 + 0.5))},
        {Money(contrato and contrato.fichaAnual)},
        {Money(contrato and contrato.clausulaRescision)},
        {tostring(ofertas or 0), (ofertas or 0) > 0 and BLUE or GREY},
        {tostring(semanas or 0)},
    }
    -- Each cell named after its column's field, as its header is.
    for i, column in ipairs(COLUMNS) do
        local text = texts[i]
        Cell(element, column.x, column.width, text[1], text[2], text[3]).name = column.field
    end
end

