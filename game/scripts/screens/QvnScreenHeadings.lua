-- The Lua halves of the small screens whose content is the scripts' own: a
-- heading at the top of the canvas, built when the screen is built ("Init")
-- or entered ("OnScreenEnter"), as the program calls them. The later screens
-- give them their content; the heading is what a player finds meanwhile.

local headings = {
    Scr_Penaltis = {key = "SCR_NAV_PENALTIS", on = "OnScreenEnter"},
}

-- The heading "heading" on the screen, in capitals, built anew on each entry.
local function AddHeading(name, key)
    local screen = qvn.GetScreen(name)
    if not screen then
        return
    end
    local heading = UIElement.New(Vector2.New(160, 120), 1600, 80)
    heading.name = "heading"
    heading.caption = string.upper(qvn.Translate(key))
    heading:SetTextParamsTtf("LatoBlack", 48, Color.New(1, 1, 1, 1))
    heading:SetTextGravity(16, 1)
    screen:AddElement(heading)
end

for name, heading in pairs(headings) do
    local screen = UI.Screen(name)
    screen[heading.on] = function(self)
        AddHeading(name, heading.key)
    end
end
