-- The line-up screens' tables and windows as the program asks the scripts to
-- fill them: the starters, substitutes, left-out and rival tables, the
-- demarcation window's list, and the shirt-number window's buttons.

-- The tables' fill functions by kind and descriptor class, for UI.TableCall.
UI.TableFills = UI.TableFills or { TableFillRow = {}, TableFillHeader = {}, TableFillTabla = {} }
if not UI.TableCall then
    UI.TableCall = function(kind, class)
        local fills = UI.TableFills[kind]
        return fills and fills[class]
    end
end

local ROW_HEIGHT = 37
local GREY = Color.New(0.8666667, 0.8666667, 0.8666667, 1)
local RED = Color.New(1, 0.25, 0.2, 1)

-- A text cell of a row, left to right from x; it takes no input, so that a press on the row picks the row up.
local function Cell(row, name, x, width, text, colour, size)
    local cell = UIElement.New(x, 0, width, ROW_HEIGHT, text or "")
    cell.name = name
    cell.enabled = false
    cell:SetTextParamsTtf("LatoRegular", size or 16, colour or GREY)
    cell:SetTextGravity(16, 1)
    row:AddElement(cell)
    return cell
end

-- A player's row: shirt number, name, the demarcation he plays, his status; from x0 on, narrower when compact
-- (the starters' rows keep their left part for the slot's demarcation and their right for the bar).
local function PlayerRow(row, element, isFrame, jugador, equipo, status, x0, compact)
    if not jugador then
        return
    end
    local x = x0 or 93
    Cell(element, "dorsal", x, 40, tostring(jugador.dorsal))
    Cell(element, "nombre", x + 45, compact and 210 or 260, jugador.nombre)
    Cell(element, "demarcacion", x + (compact and 260 or 310), compact and 60 or 180, "")
    if status then
        local colour = (status.semanas ~= 0) and RED or GREY
        local cell = Cell(element, "estado", x + (compact and 330 or 500), compact and 200 or 260, status.text, colour,
            14)
        cell:SetAttr("icon", status.icon)
        cell:SetAttr("arrow", status.arrow)
    end
end

for _, class in ipairs({ "CQvnUITablaDescriptorSuplentesModular", "CQvnUITablaDescriptorNoConvocadosModular" }) do
    UI.TableFills.TableFillRow[class] = function(row, element, isFrame, jugador, equipo, status)
        PlayerRow(row, element, isFrame, jugador, equipo, status)
    end
end

-- The starters' rows (the line-up's and a rival's) begin after the slot's demarcation.
local STARTERS_X = 318
UI.TableFills.TableFillRow.CQvnUITablaDescriptorTitularesRival = function(row, element, isFrame, jugador, equipo, status)
    PlayerRow(row, element, isFrame, jugador, equipo, status, STARTERS_X, true)
end

-- The starters' rows also carry the bar of how the player performs in his slot ("rendimiento_progBar"),
-- beside which the line-up screen puts its labels; its fill is the share, grown by the screen's animation.
local BAR_X, BAR_WIDTH = 860, 100
UI.TableFills.TableFillRow.CQvnUITablaDescriptorTitularesModular = function(row, element, isFrame, jugador, equipo,
                                                                            status)
    PlayerRow(row, element, isFrame, jugador, equipo, status, STARTERS_X, true)
    if not jugador or not equipo then
        return
    end
    local bar = UIElement.New(BAR_X, 14, BAR_WIDTH, 8, "")
    bar.name = "rendimiento_progBar"
    bar.enabled = false
    local back = bar:SetImageUnique("on")
    back.paint = 14
    back.color = Color.New(0.2, 0.2, 0.2, 1)
    back.borderWidth = 0
    local share = math.max(0, math.min(1, equipo:GetRendimientoJugador(jugador)))
    local fill = UIElement.New(0, 0, BAR_WIDTH * share, 8, "")
    fill.name = "rendimiento_fill"
    fill.enabled = false
    local on = fill:SetImageUnique("on")
    on.paint = 14
    on.color = Color.New(0.18824, 0.69412, 0.17255, 1)
    on.borderWidth = 0
    fill:SetAttr("share", math.floor(share * 100 + 0.5))
    bar:AddElement(fill)
    element:AddElement(bar)
end

-- The demarcation window's rows: the player, and whether he starts.
UI.TableFills.TableFillRow.CQvnUITablaDescWinDemarcacion = function(row, element, isFrame, jugador, demarcacion,
                                                                    titular)
    if not jugador then
        return
    end
    Cell(element, "dorsal", 20, 40, tostring(jugador.dorsal))
    Cell(element, "nombre", 65, 300, jugador.nombre)
    if titular then
        Cell(element, "titular", 380, 60, "XI")
    end
end

-- The shirt-number window: a grid of buttons "dorsal_0" (number 1) onwards.
local NUMBERS = 40
local COLUMNS = 10
function CreateDorsalesWin(window)
    window.width = 20 + COLUMNS * 44
    window.height = 60 + math.ceil(NUMBERS / COLUMNS) * 44
    for n = 0, NUMBERS - 1 do
        local x = 20 + (n % COLUMNS) * 44
        local y = 50 + math.floor(n / COLUMNS) * 44
        local button = UIElement.New(x, y, 40, 40, tostring(n + 1))
        button.name = "dorsal_" .. n
        button:SetAttr("index", n)
        button:SetTextParamsTtf("LatoBlack", 18, GREY)
        window:AddElement(button)
    end
end
