-- What the Lua halves of the club's staff screens (squad, training,
-- collective training, injuries, staff, finances, board) draw alike: texts,
-- labels, flat panels, a row's text cells and the table a row belongs to.
require("QvnUI")

local M = {}

M.GREY = Color.New(0.8666667, 0.8666667, 0.8666667, 1)
M.WHITE = Color.New(1, 1, 1, 1)
M.DIM = Color.New(0.55, 0.55, 0.55, 1)
M.RED = Color.New(1, 0.25, 0.2, 1)
M.GREEN = Color.New(0.35, 0.82, 0.47, 1)

-- The texts and labels are the screens' shared ones.
local Parts = require("QvnScreenParts")
M.T = Parts.T
M.Label = Parts.Label
M.SortHeader = Parts.SortHeader

-- A flat panel of the colour, without border, that takes no clicks.
function M.Panel(parent, x, y, width, height, colour)
    local panel = UIElement.New(x, y, width, height, "")
    local on = panel:SetImageUnique("on")
    on.paint = 14
    on.color = colour
    on.borderWidth = 0
    panel.enabled = false
    parent:AddElement(panel)
    return panel
end

-- A text cell of a row, left to right from x, as high as the row.
function M.Cell(row, name, x, width, text, colour, size)
    local cell = UIElement.New(x, 0, width, row.height, text or "")
    cell.name = name
    cell:SetTextParamsTtf("LatoRegular", size or 16, colour or M.GREY)
    cell:SetTextGravity(16, 1)
    cell.enabled = false
    row:AddElement(cell)
    return cell
end

-- The table a row element lies in (its rows may sit in the table's scroll frame).
function M.TableOf(element)
    local e = element
    while e do
        if e:HasAttr("is_table") then
            return e
        end
        e = e.parent
    end
    return nil
end

-- A small flat button with a caption; `onClick` runs on a click.
function M.Button(parent, name, x, y, width, height, text, onClick)
    local button = UIElement.New(x, y, width, height, text or "")
    button.name = name
    local on = button:SetImageUnique("on")
    on.paint = 14
    on.color = Color.New(0.6, 0.04, 0.01, 1)
    on.borderWidth = 0
    button:SetTextParamsTtf("LatoRegular", 14, M.WHITE)
    button.OnClick = onClick
    parent:AddElement(button)
    return button
end

-- The screen's object, or nil before the program made it.
function M.Screen(name)
    return qvn.GetScreen(name)
end

return M
