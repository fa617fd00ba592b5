-- The set-piece takers screen's tables: the squad's rows (the starters and
-- the rest) and each kind's five slots, which show their taker's number and
-- name, or the place's number while it is empty.

local GREY = Color.New(0.8666667, 0.8666667, 0.8666667, 1)
local DIM = Color.New(0.45, 0.45, 0.45, 1)

local function Cell(parent, name, x, y, width, height, text, size, colour)
    local cell = UIElement.New(x, y, width, height, text or "")
    cell.name = name
    cell.enabled = false
    cell:SetTextParamsTtf("LatoRegular", size or 16, colour or GREY)
    cell:SetTextGravity(16, 1)
    parent:AddElement(cell)
    return cell
end

-- A squad row: shirt number, name and position.
UI.TableFills.TableFillRow.CQvnUITiradoresDescriptor = function(row, element, isFrame, jugador)
    if not jugador then
        return
    end
    Cell(element, "dorsal", 93, 0, 40, 37, tostring(jugador.dorsal))
    Cell(element, "nombre", 138, 0, 300, 37, jugador.nombre)
    Cell(element, "posicion", 450, 0, 200, 37, qvn.GetNombrePosicion(jugador.posicion))
end

-- A slot: the place's number, and the taker's shirt number and name under it.
UI.TableFills.TableFillRow.CQvnUILanzamientosDescriptor = function(row, element, isFrame, jugador, plaza)
    local back = element:SetImageUnique("on")
    back.paint = 14
    back.color = jugador and Color.New(0.16, 0.16, 0.16, 1) or Color.New(0.08, 0.08, 0.08, 1)
    back.borderWidth = 0
    Cell(element, "plaza", 6, 4, 115, 24, tostring((plaza or 0) + 1), 18, jugador and GREY or DIM)
    if jugador then
        Cell(element, "dorsal", 6, 36, 115, 28, tostring(jugador.dorsal), 22)
        local name = Cell(element, "nombre", 6, 70, 115, 28, jugador.nombre, 14)
        name:ShortenCaption(115)
    end
end
