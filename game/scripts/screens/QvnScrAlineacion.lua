-- The line-up screens' Lua halves ("Scr_Alineacion", "Scr_AlineacionPrevio",
-- "Scr_AlineacionPartido"): the line of how the eleven divide over defence,
-- midfield and attack, the fade of the substitutions box at a break of a
-- match, and the object of the starters' performance bars that the program
-- resets on every build and fills once the starters' table is built. The program calls "Init" and "OnUpdateProportions"; it
-- sets the field "enPartido" before "Init".

local GREY = Color.New(0.8666667, 0.8666667, 0.8666667, 1)

-- The object the program asks to reset and to fill the starters' performance bars: the row fill draws each
-- bar at its share, so a build leaves nothing to carry over.
local function NewAnimRendimiento()
    local anim = {}
    function anim:reset() end
    function anim:fillRendimientos() end
    return anim
end

-- "DEF n  MED n  DEL n" of the current eleven, under the starters.
local function Proportions(screen)
    local equipo = qvn.GetCurrentEquipo()
    local old = screen and screen:GetChild("lineup_proportions")
    if not screen or not equipo then
        return
    end
    local counts = { 0, 0, 0 }
    for i = 1, 10 do
        local j = equipo:GetJugadorPorTitularidad(i)
        if j and j.posicion >= 1 and j.posicion <= 3 then
            counts[j.posicion] = counts[j.posicion] + 1
        end
    end
    local text = string.format("%s %d   %s %d   %s %d", qvn.Translate("SCR_ALINEACION_DEFENSAS"), counts[1],
        qvn.Translate("SCR_ALINEACION_MEDIOS"), counts[2], qvn.Translate("SCR_ALINEACION_DELANTEROS"), counts[3])
    -- In the room between the starters and the substitutes, level with the numbers: higher up it lay under
    -- the header.
    local label = old or UIElement.New(Vector2.New(705, 556), 600, 30)
    label.name = "lineup_proportions"
    label.caption = text
    label:SetTextParamsTtf("LatoRegular", 18, GREY)
    label:SetTextGravity(16, 1)
    if not old then
        screen:AddElement(label)
    end
end

for _, name in ipairs({ "Scr_Alineacion", "Scr_AlineacionPrevio", "Scr_AlineacionPartido" }) do
    local Scr = UI.Screen(name)
    Scr.AnimRendimiento = Scr.AnimRendimiento or NewAnimRendimiento()

    function Scr:Init()
        local screen = qvn.GetScreen(name)
        if not screen then
            return
        end
        Proportions(screen)
        -- At a break the box of the substitutions left fades in.
        local panel = self.enPartido and screen:GetChild("cambios_panel")
        if panel then
            local steps = AnimSequencerParallel.New()
            AnimSequencerParallel.Add(steps, UI.FadeInRecursive(panel, nil):Time(0.5))
            panel:LuaAnimate(steps)
        end
    end

    function Scr:OnUpdateProportions()
        Proportions(qvn.GetScreen(name))
    end
end
