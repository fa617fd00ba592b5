-- The rival-scouting screens' Lua halves ("Scr_VerRival", "Scr_VerRivalPrevio",
-- "Scr_VerRivalPartido"): a pitch beside the rival's starters on which each
-- starter has a circle at his demarcation; the program lights the circle of
-- the row under the mouse ("ShowCircle", with the 1-based row) and puts them
-- all out ("HideCircle").

local WHITE = Color.New(1, 1, 1, 1)
local PITCH_X, PITCH_Y, PITCH_W, PITCH_H = 1230, 132, 480, 720

-- Where each demarcation stands on the pitch, from the left touch line (0) and the own goal line (0).
local PLACES = {
    [0x1] = { 0.5, 0.06 }, [0x2] = { 0.88, 0.22 }, [0x4] = { 0.12, 0.22 }, [0x8] = { 0.5, 0.16 },
    [0x10] = { 0.36, 0.22 }, [0x20] = { 0.64, 0.22 }, [0x40] = { 0.82, 0.5 }, [0x80] = { 0.62, 0.38 },
    [0x100] = { 0.5, 0.86 }, [0x200] = { 0.5, 0.5 }, [0x400] = { 0.18, 0.5 }, [0x800] = { 0.86, 0.76 },
    [0x1000] = { 0.5, 0.68 }, [0x2000] = { 0.14, 0.76 }, [0x4000] = { 0.5, 0.36 }, [0x8000] = { 0.7, 0.66 },
    [0x10000] = { 0.3, 0.66 }, [0x20000] = { 0.38, 0.38 },
}

local function Circle(pitch, index, demarcacion)
    local place = PLACES[demarcacion] or { 0.5, 0.5 }
    local circle = UIElement.New(PITCH_W * place[1] - 18, PITCH_H * (1 - place[2]) - 18, 36, 36, tostring(index))
    circle.name = "rival_circle_" .. index
    local on = circle:SetImageUnique("on")
    on.paint = 14
    on.color = Color.New(0.6039216, 0.03921569, 0.007843138, 1)
    on.borderWidth = 0
    circle:SetTextParamsTtf("LatoBlack", 16, WHITE)
    circle.visible = false
    pitch:AddElement(circle)
end

for _, name in ipairs({ "Scr_VerRival", "Scr_VerRivalPrevio", "Scr_VerRivalPartido" }) do
    local Scr = UI.Screen(name)

    function Scr:Init()
        local screen = qvn.GetScreen(name)
        local rival = qvn.GetCurrentEquipoRival()
        if not screen or not rival then
            return
        end
        local pitch = UIElement.New(Vector2.New(PITCH_X, PITCH_Y), PITCH_W, PITCH_H)
        pitch.name = "rival_pitch"
        local on = pitch:SetImageUnique("on")
        on.paint = 14
        on.color = Color.New(0.09, 0.27, 0.12, 0.9)
        on.borderWidth = 0
        screen:AddElement(pitch)
        self.pitch = pitch
        for i = 0, math.min(rival.numJugadores, 11) - 1 do
            Circle(pitch, i + 1, rival.tactica:GetDemarcacionParaIndice(i))
        end
    end

    function Scr:ShowCircle(row)
        self:HideCircle()
        local circle = self.pitch and self.pitch:GetChild("rival_circle_" .. tostring(row))
        if circle then
            circle.visible = true
        end
    end

    function Scr:HideCircle()
        local pitch = self.pitch
        if not pitch then
            return
        end
        for i = 1, 11 do
            local circle = pitch:GetChild("rival_circle_" .. i)
            if circle then
                circle.visible = false
            end
        end
    end
end

-- The shield viewer: the shield of each club of the manager's group, its name under it, six a row.
local Visor = UI.Screen("Scr_VisorEscudos")
function Visor:Init()
    local screen = qvn.GetScreen("Scr_VisorEscudos")
    local equipo = qvn.GetCurrentEquipo()
    local liga = equipo and Liga.Get(equipo.pais)
    if not screen or not liga then
        return
    end
    for i, club in ipairs(liga:GetEquipos(equipo.division, equipo.group)) do
        local x, y = 164 + ((i - 1) % 6) * 260, 130 + math.floor((i - 1) / 6) * 200
        local shield = UIShield.New(club)
        shield.name = "visor_escudo_" .. i
        shield:SetRelPosition(Vector2.New(x + 120 - shield.width / 2, y))
        screen:AddElement(shield)
        local tag = UIElement.New(Vector2.New(x, y + 140), 240, 40, club.nombre)
        tag.name = "visor_club_" .. i
        tag:SetTextParamsTtf("LatoRegular", 18, WHITE)
        tag:SetTextGravity(1, 1)
        tag.enabled = false
        screen:AddElement(tag)
    end
end
