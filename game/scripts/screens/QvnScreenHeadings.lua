-- The Lua halves of the small screens whose content is the scripts' own: a
-- heading at the top of the canvas, built when the screen is built ("Init")
-- or entered ("OnScreenEnter"), as the program calls them. The later screens
-- give them their content; the heading is what a player finds meanwhile.

local headings = {
    Scr_TacticasAvanzadas = {key = "SCR_NAV_TACTICAS", on = "OnScreenEnter"},
    Scr_Goleadores = {key = "SCR_NAV_GOLEADORES", on = "OnScreenEnter"},
    Scr_ProgresoTemporadas = {key = "SCR_NAV_PROGRESO_TEMPORADA", on = "OnScreenEnter"},
    Scr_Dorsales = {key = "SCR_NAV_DORSALES", on = "OnScreenEnter"},
    Scr_Penaltis = {key = "SCR_NAV_PENALTIS", on = "OnScreenEnter"},
    Scr_Perfiles = {key = "SCR_PERFILES_TITULO", on = "Init"},
    Scr_GameOver = {key = "SCR_GAMEOVER_TITULO", on = "Init"},
    Scr_HistorialManager = {key = "SCR_NAV_HIST_MANAGER", on = "Init"},
    Scr_ResumenJornada = {key = "SCR_NAV_RESUMEN_JORNADA", on = "Init"},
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
