-- Small builders the screens' Lua halves share: the interface's colours, a
-- translated text, a label sized to its text and a flat panel with its thin
-- border.
--
--     local Parts = require("QvnScreenParts")
--     Parts.Label(screen, 20, 10, Parts.T("SCR_PRETEMPORADA_TITULO"), 26, Parts.WHITE, "LatoBlack")
local Parts = {}

Parts.WHITE = Color.New(1, 1, 1, 1)
Parts.GREY = Color.New(0.8666667, 0.8666667, 0.8666667, 1)
Parts.BLUE = Color.New(0.0902, 0.6745, 0.8157, 1)
Parts.BORDER = Color.New(0.10980393, 0.10980393, 0.10980393, 1)

function Parts.T(key)
    return qvn.Translate(key)
end

-- A label of the text at (x, y) of the parent, sized to its text; it takes no clicks.
function Parts.Label(parent, x, y, text, size, colour, font)
    local label = UILabel.New(text or "")
    label:SetTextParamsTtf(font or "LatoRegular", size or 18, colour or Parts.GREY)
    label:ResizeToCaption()
    label:SetRelPosition(Vector2.New(x, y))
    label.enabled = false
    parent:AddElement(label)
    return label
end

-- A box of the colour with the thin dark border, added to the parent.
function Parts.Panel(parent, x, y, width, height, colour)
    local panel = UIElement.New(x, y, width, height, "")
    local on = panel:SetImageUnique("on")
    on.paint = 14
    on.color = colour
    on.borderWidth = 1
    on.colBorder = Parts.BORDER
    parent:AddElement(panel)
    return panel
end

-- A column header of a table, named "cabecera_<field>", that sorts the table by the field when clicked
-- (the table gives it its hover look and puts the sort arrow at its right edge). Without a field it is a
-- caption only.
function Parts.SortHeader(tabla, x, width, text, field, colour, font, size)
    local header = UIElement.New(x, 0, width, 35, text or "")
    header:SetTextParamsTtf(font or "LatoRegular", size or 14, colour or Parts.GREY)
    header:SetTextGravity(16, 1)
    header.enabled = false
    tabla:AddElement(header)
    if field then
        header.name = "cabecera_" .. field
        tabla:AddCampo(header, field)
    end
    return header
end

return Parts
